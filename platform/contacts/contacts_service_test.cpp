#include "platform/contacts/contacts_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "platform/contacts/contacts_file.h"
#include "platform/window/contacts_source_dialog.h"
#include "testing/contacts_guards.h"
#include "testing/window/test_seams.h"

namespace fen::platform {
namespace {

std::string Card(const std::string& family, const std::string& given) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + family + ";" + given + ";;;\r\nEND:VCARD\r\n";
}

void WriteFile(const QString& path, const std::string& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The family names of every contact the source yields, in order, or nothing when the log-on
// fails. Every object is given back.
std::optional<std::vector<std::u16string>> ReadAllLastNames() {
    ContactsSession* session = ContactsLogOn();
    if (!session) return std::nullopt;
    ContactsFolder* folder = GetContactsFolder(session);
    ContactItems* items = GetContactItems(folder);
    std::vector<std::u16string> names;
    const int32_t count = GetContactCount(items).value_or(0);
    for (int32_t i = 1; i <= count; ++i) {
        ContactItem* item = GetContactItem(items, i);
        names.push_back(GetContactLastName(item).value_or(u"?"));
        ReleaseContactItem(item);
    }
    ReleaseContactItems(items);
    ReleaseContactsFolder(folder);
    ContactsLogOff(session);
    return names;
}

// Each test gets its own config folder, and no source from the caller's environment.
class ContactsServiceTest : public ::testing::Test {
protected:
    QTemporaryDir Temp;
    EnvironmentGuard Config{"XDG_CONFIG_HOME", (Temp.path() + "/config").toStdString()};
    EnvironmentGuard Contacts{"FENNIMORE_CONTACTS", std::nullopt};
    ContactsServiceGuard Service;

    std::string PathOf(const char* name) const { return (Temp.path() + "/" + name).toStdString(); }
    std::string Remembered() const {
        QFile file(QString::fromStdString(RememberedContactsSourceFile()));
        if (!file.open(QIODevice::ReadOnly)) return "(none)";
        return file.readAll().trimmed().toStdString();
    }
};

TEST_F(ContactsServiceTest, LogOnFindsTheSourceInOrderAndRemembersTheChoice) {
    WriteFile(Temp.path() + "/env.vcf", Card("Env", "A"));
    WriteFile(Temp.path() + "/asked.vcf", Card("Asked", "A"));
    WriteFile(Temp.path() + "/argument.vcf", Card("Argument", "A"));
    int asked = 0;
    std::optional<std::string> answer;
    SetContactsSourceAsker([&] {
        ++asked;
        return answer;
    });

    // Nothing names a source and the user cancels: a failed log-on, nothing remembered.
    EXPECT_EQ(ReadAllLastNames(), std::nullopt);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Remembered(), "(none)");

    // A path that does not exist is no source either.
    answer = PathOf("missing.vcf");
    EXPECT_EQ(ReadAllLastNames(), std::nullopt);
    EXPECT_EQ(Remembered(), "(none)");

    answer = PathOf("asked.vcf");
    EXPECT_EQ(ReadAllLastNames(), (std::vector<std::u16string>{u"Asked"}));
    EXPECT_EQ(Remembered(), PathOf("asked.vcf"));
    // Asked once: the remembered choice answers from now on.
    EXPECT_EQ(ReadAllLastNames(), (std::vector<std::u16string>{u"Asked"}));
    EXPECT_EQ(asked, 3);

    {
        EnvironmentGuard env("FENNIMORE_CONTACTS", PathOf("env.vcf"));
        EXPECT_EQ(ReadAllLastNames(), (std::vector<std::u16string>{u"Env"}));
        SetContactsSourceForProcess(PathOf("argument.vcf"));
        EXPECT_EQ(ReadAllLastNames(), (std::vector<std::u16string>{u"Argument"}));
        EXPECT_EQ(Remembered(), PathOf("argument.vcf"));
        SetContactsSourceForProcess(std::nullopt);
        // A variable that names nothing fails rather than falling back to something else.
        EnvironmentGuard broken("FENNIMORE_CONTACTS", PathOf("missing.vcf"));
        EXPECT_EQ(ReadAllLastNames(), std::nullopt);
    }
    EXPECT_EQ(asked, 3);

    // The remembered file is gone: the user is asked again.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(PathOf("argument.vcf"))));
    EXPECT_EQ(ReadAllLastNames(), (std::vector<std::u16string>{u"Asked"}));
    EXPECT_EQ(asked, 4);
}

// Without a home of the user's there is nowhere to keep the choice: the log-on still works,
// and the user is asked each time.
TEST_F(ContactsServiceTest, WithoutAHomeTheChoiceIsNotKept) {
    WriteFile(Temp.path() + "/asked.vcf", Card("Asked", "A"));
    EnvironmentGuard config("XDG_CONFIG_HOME", "relative/config");
    EnvironmentGuard home("HOME", std::nullopt);
    EXPECT_EQ(RememberedContactsSourceFile(), "");
    int asked = 0;
    SetContactsSourceAsker([&] {
        ++asked;
        return PathOf("asked.vcf");
    });
    EXPECT_EQ(ReadAllLastNames(), (std::vector<std::u16string>{u"Asked"}));
    EXPECT_EQ(ReadAllLastNames(), (std::vector<std::u16string>{u"Asked"}));
    EXPECT_EQ(asked, 2);
}

TEST_F(ContactsServiceTest, FolderIsSearchedRecursivelyForVCardFilesInPathOrder) {
    const QString root = Temp.path() + "/book";
    WriteFile(root + "/b.vcf", Card("B1", "x") + Card("B2", "x"));
    WriteFile(root + "/a/z.VCF", Card("AZ", "x"));
    WriteFile(root + "/a/notes.txt", Card("Text", "x"));
    WriteFile(root + "/c/d/e.vcf", Card("CDE", "x"));
    WriteFile(root + "/empty.vcf", "");
    ASSERT_TRUE(QDir().mkpath(root + "/nothing"));
    // A link back up the tree must not trap the search.
    ASSERT_TRUE(QFile::link(root, root + "/c/loop"));
    SetContactsSourceForProcess(root.toStdString());

    EXPECT_EQ(ReadAllLastNames(), (std::vector<std::u16string>{u"AZ", u"B1", u"B2", u"CDE"}));
    EXPECT_EQ(LiveContactsObjectsForTesting(), 0);

    // A folder without a vCard file is no source: the log-on says so.
    SetContactsSourceForProcess((root + "/nothing").toStdString());
    EXPECT_EQ(ReadAllLastNames(), std::nullopt);
    EXPECT_EQ(ContactsLogOnProblem(),
              "There are no vCard files (.vcf) in " + (root + "/nothing").toStdString() + ".");
}

// A source that never ends (a pipe nobody writes to, a link to an endless device) or that is
// too large is passed over and named, and the cards beside it are still read.
TEST_F(ContactsServiceTest, FilesThatAreNotRegularOrTooLargeArePassedOverAndNamed) {
    struct Case {
        const char* Name;
        // Makes the source in the folder given and returns the path to import from.
        std::function<QString(const QString& folder)> Make;
        std::vector<std::u16string> LastNames;
        std::vector<std::string> Skipped;  // file name: reason
    };
    const std::vector<Case> cases = {
        {"a named pipe as the source",
         [](const QString& folder) {
             mkfifo((folder + "/pipe.vcf").toLocal8Bit().constData(), 0600);
             return folder + "/pipe.vcf";
         },
         {},
         {"pipe.vcf: it is not a regular file"}},
        {"a link to an endless device in a folder",
         [](const QString& folder) {
             WriteFile(folder + "/a.vcf", Card("Kept", "x"));
             QFile::link("/dev/zero", folder + "/z.vcf");
             return folder;
         },
         {u"Kept"},
         {"z.vcf: it is not a regular file"}},
        {"a file past the size limit",
         [](const QString& folder) {
             QFile big(folder + "/big.vcf");
             if (big.open(QIODevice::WriteOnly)) big.resize(ContactsFileSizeLimit + 1);
             WriteFile(folder + "/c.vcf", Card("Kept", "x"));
             return folder;
         },
         {u"Kept"},
         {"big.vcf: it is larger than 64 MB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir folder;
        SetContactsSourceForProcess(c.Make(folder.path()).toStdString());
        ContactsSession* session = ContactsLogOn();
        ASSERT_NE(session, nullptr);
        ContactsFolder* contactsFolder = GetContactsFolder(session);
        ContactItems* items = GetContactItems(contactsFolder);
        std::vector<std::u16string> names;
        for (int32_t i = 1; i <= GetContactCount(items).value_or(0); ++i) {
            ContactItem* item = GetContactItem(items, i);
            names.push_back(GetContactLastName(item).value_or(u"?"));
            ReleaseContactItem(item);
        }
        std::vector<std::string> skipped;
        for (const SkippedContactsFile& file : GetSkippedContactsFiles(items)) {
            skipped.push_back(
                QFileInfo(QString::fromStdString(file.Path)).fileName().toStdString() + ": " +
                file.Reason);
        }
        ReleaseContactItems(items);
        ReleaseContactsFolder(contactsFolder);
        ContactsLogOff(session);
        EXPECT_EQ(names, c.LastNames);
        EXPECT_EQ(skipped, c.Skipped);
    }
}

TEST_F(ContactsServiceTest, ItemsOutsideOneToCountAndFailedStepsGiveNothing) {
    WriteFile(Temp.path() + "/one.vcf", Card("Smith", "Ann"));
    SetContactsSourceForProcess(PathOf("one.vcf"));
    ContactsSession* session = ContactsLogOn();
    ContactsFolder* folder = GetContactsFolder(session);
    ContactItems* items = GetContactItems(folder);
    ASSERT_EQ(GetContactCount(items), 1);
    EXPECT_EQ(GetContactItem(items, 0), nullptr);
    EXPECT_EQ(GetContactItem(items, 2), nullptr);
    ContactItem* item = GetContactItem(items, 1);
    EXPECT_EQ(GetContactFirstName(item), u"Ann");

    SetContactsFailureForTesting(ContactsStep::LastName, 1);
    EXPECT_EQ(GetContactLastName(item), std::nullopt);
    SetContactsFailureForTesting(ContactsStep::Count);
    EXPECT_EQ(GetContactCount(items), std::nullopt);
    SetContactsFailureForTesting(std::nullopt);

    // Gets on nothing give nothing, and giving back nothing is harmless.
    EXPECT_EQ(GetContactsFolder(nullptr), nullptr);
    EXPECT_EQ(GetContactItems(nullptr), nullptr);
    EXPECT_EQ(GetContactCount(nullptr), std::nullopt);
    EXPECT_EQ(GetContactBirthday(nullptr), std::nullopt);
    ReleaseContactItem(nullptr);
    ContactsLogOff(nullptr);

    ReleaseContactItem(item);
    ReleaseContactItems(items);
    ReleaseContactsFolder(folder);
    ContactsLogOff(session);
    EXPECT_EQ(LiveContactsObjectsForTesting(), 0);
}

TEST(ContactDateTest, BirthdaysConvertBackToTheCardsDay) {
    struct Case {
        const char* Name;
        const char* Bday;  // nullptr: the card has none
        CalendarDate Want;
    };
    const Case cases[] = {
        {"no birthday: a year no import takes", nullptr, {4501, 1, 1}},
        {"unreadable birthday: another year no import takes", "1970-02-30", {4502, 1, 1}},
        {"ordinary", "19700301", {1970, 3, 1}},
        {"the automation epoch", "1899-12-30", {1899, 12, 30}},
        {"year-less lands in 2400", "--0415", {2400, 4, 15}},
        {"year-less 29 February exists in 2400", "--02-29", {2400, 2, 29}},
        {"far future", "9999-12-31", {9999, 12, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir temp;
        const std::string bday = c.Bday ? std::string("BDAY:") + c.Bday + "\r\n" : "";
        WriteFile(temp.path() + "/c.vcf", "BEGIN:VCARD\r\nN:X;Y\r\n" + bday + "END:VCARD\r\n");
        ContactsServiceGuard service;
        SetContactsSourceForProcess((temp.path() + "/c.vcf").toStdString());
        EnvironmentGuard config("XDG_CONFIG_HOME", temp.path().toStdString());
        ContactsSession* session = ContactsLogOn();
        ContactsFolder* folder = GetContactsFolder(session);
        ContactItems* items = GetContactItems(folder);
        ContactItem* item = GetContactItem(items, 1);
        const std::optional<ContactDate> date = GetContactBirthday(item);
        ASSERT_TRUE(date);
        const std::optional<CalendarDate> got = ConvertContactDate(*date);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->Year, c.Want.Year);
        EXPECT_EQ(got->Month, c.Want.Month);
        EXPECT_EQ(got->Day, c.Want.Day);
        ReleaseContactItem(item);
        ReleaseContactItems(items);
        ReleaseContactsFolder(folder);
        ContactsLogOff(session);
    }
    EXPECT_EQ(MakeContactDate({1899, 12, 30}).Serial, 0);
    EXPECT_EQ(MakeContactDate({1900, 3, 1}).Serial, 61);
    // Outside the years 100 .. 9999 there is nothing to convert to.
    EXPECT_EQ(ConvertContactDate(MakeContactDate({99, 12, 31})), std::nullopt);
    EXPECT_EQ(ConvertContactDate(MakeContactDate({10000, 1, 1})), std::nullopt);
    EXPECT_EQ(ConvertContactDate({INT64_MAX}), std::nullopt);
}

// A server address is read by the program's server reader into a folder; it is remembered as
// the reader says (with the user name the server took), and only once it was read.
TEST_F(ContactsServiceTest, ServerAddressIsReadByTheServerReader) {
    WriteFile(Temp.path() + "/copy/a.vcf", Card("Server", "x"));
    WriteFile(Temp.path() + "/file.vcf", Card("File", "x"));
    SetContactsSourceForProcess(PathOf("file.vcf"));
    ASSERT_TRUE(ReadAllLastNames());
    std::vector<std::string> asked;
    std::optional<ServerContacts> answer;
    SetContactsServerReader([&](const std::string& address, std::string& problem) {
        asked.push_back(address);
        if (!answer) problem = "Could not connect to the server dav.example.";
        return answer;
    });

    SetContactsSourceForProcess("https://dav.example/");
    EXPECT_EQ(ReadAllLastNames(), std::nullopt);
    EXPECT_EQ(ContactsLogOnProblem(), "Could not connect to the server dav.example.");
    EXPECT_EQ(Remembered(), PathOf("file.vcf")) << "a failed address is not remembered";

    answer = ServerContacts{PathOf("copy"), "https://bob@dav.example/"};
    EXPECT_EQ(ReadAllLastNames(), (std::vector<std::u16string>{u"Server"}));
    EXPECT_EQ(ContactsLogOnProblem(), "");
    EXPECT_EQ(Remembered(), "https://bob@dav.example/");

    // Next time the remembered address is read again, without being named.
    SetContactsSourceForProcess(std::nullopt);
    EXPECT_EQ(ReadAllLastNames(), (std::vector<std::u16string>{u"Server"}));
    EXPECT_EQ(asked, (std::vector<std::string>{"https://dav.example/", "https://dav.example/",
                                               "https://bob@dav.example/"}));
}

// The window asks with a file dialog; it takes a file or a folder.
TEST_F(ContactsServiceTest, WindowAsksWithTheFileDialog) {
    int argc = 1;
    char name[] = "contacts_service_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    WriteFile(Temp.path() + "/book/one.vcf", Card("Folder", "x"));
    WriteFile(Temp.path() + "/file.vcf", Card("File", "x"));
    std::optional<std::string> answer;
    SetContactsDialogAnswerForTesting([&] { return answer; });

    EXPECT_EQ(AskForContactsSourceWithDialog(), std::nullopt);
    answer = PathOf("missing.vcf");
    EXPECT_EQ(AskForContactsSourceWithDialog(), std::nullopt);
    answer = PathOf("file.vcf");
    EXPECT_EQ(AskForContactsSourceWithDialog(), PathOf("file.vcf"));
    answer = PathOf("book");
    EXPECT_EQ(AskForContactsSourceWithDialog(), PathOf("book"));
    answer = "https://alice@dav.example.org/";
    EXPECT_EQ(AskForContactsSourceWithDialog(), "https://alice@dav.example.org/");
    answer = PathOf("book");

    // The window program's asker: log-on shows the dialog.
    SetContactsSourceAsker(AskForContactsSourceWithDialog);
    EXPECT_EQ(ReadAllLastNames(), (std::vector<std::u16string>{u"Folder"}));
    EXPECT_EQ(Remembered(), PathOf("book"));

    // Without a screen and without an answer the dialog is not shown: nobody could close it.
    SetContactsDialogAnswerForTesting({});
    EXPECT_EQ(AskForContactsSourceWithDialog(), std::nullopt);
}

}  // namespace
}  // namespace fen::platform
