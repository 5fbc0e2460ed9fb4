#include "platform/contacts/contacts_service.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/calendar_date.h"
#include "formats/vcard_reader.h"
#include "platform/contacts/contacts_file.h"
#include "platform/contacts/overrides.h"

namespace fen::platform {

using formats::ReadVCards;
using formats::VCardContact;

struct ContactsSession {
    QString Source;
};

struct ContactsFolder {
    QString Source;
};

// One card as the items keep it: its first name and then its last name lie at Names.
struct StoredCard {
    const char16_t* Names = nullptr;
    uint32_t FirstLength = 0;
    uint32_t LastLength = 0;
    std::optional<CalendarDate> Birthday;
};

// The names in blocks that never move once written and a small record per card: a large
// address book then takes a few large allocations instead of two per card, far less memory,
// and no copying as it grows.
struct ContactItems {
    std::deque<StoredCard> Cards;
    std::vector<SkippedContactsFile> Skipped;
    // Few cards hold an anniversary: kept apart by card index (0-based, ascending), so the
    // cards without one cost nothing.
    std::vector<std::pair<uint32_t, CalendarDate>> Anniversaries;

    void Keep(const VCardContact& card) {
        const size_t units = card.FirstName.size() + card.LastName.size();
        if (NameBlocks.empty() || units > BlockUnits - BlockUsed) {
            BlockUnits = std::max(units, NameBlockUnits);
            NameBlocks.push_back(std::make_unique_for_overwrite<char16_t[]>(BlockUnits));
            BlockUsed = 0;
        }
        char16_t* names = NameBlocks.back().get() + BlockUsed;
        std::copy(card.LastName.begin(), card.LastName.end(),
                  std::copy(card.FirstName.begin(), card.FirstName.end(), names));
        BlockUsed += units;
        if (card.Anniversary || card.AnniversaryUnreadable) {
            Anniversaries.emplace_back(static_cast<uint32_t>(Cards.size()),
                                       card.Anniversary.value_or(UnreadableContactBirthday));
        }
        Cards.push_back({names, static_cast<uint32_t>(card.FirstName.size()),
                         static_cast<uint32_t>(card.LastName.size()),
                         card.BirthdayUnreadable ? UnreadableContactBirthday : card.Birthday});
    }

private:
    static constexpr size_t NameBlockUnits = size_t{1} << 16;
    std::vector<std::unique_ptr<char16_t[]>> NameBlocks;
    size_t BlockUnits = 0;
    size_t BlockUsed = 0;
};

// Points into its items, which outlive it.
struct ContactItem {
    const StoredCard& Card;
    int32_t Index = 0;
    // The card's anniversary, or nothing.
    std::optional<CalendarDate> Anniversary;
};

namespace {

// Days of the year 2400 stand in for a birthday without a year: every day exists in it, and
// the entry rules turn any year after 2099 into "unknown".
constexpr int32_t YearlessYear = 2400;

ContactDate ContactDateOf(const std::optional<CalendarDate>& date) {
    if (!date) return MakeContactDate(NoContactBirthday);
    if (date->Year == 0) return MakeContactDate({YearlessYear, date->Month, date->Day});
    return MakeContactDate(*date);
}

#if FEN_TEST_SEAMS
struct Faults {
    std::optional<ContactsStep> Step;
    int32_t OnlyIndex = 0;
};

Faults& CurrentFaults() {
    static Faults faults;
    return faults;
}

bool Fails(ContactsStep step, int32_t index = 0) {
    const Faults& faults = CurrentFaults();
    if (faults.Step != step) return false;
    return faults.OnlyIndex == 0 || faults.OnlyIndex == index;
}

int32_t& LiveObjects() {
    static int32_t count = 0;
    return count;
}
#else
// Outside the tests no step fails on purpose.
constexpr bool Fails(ContactsStep /*step*/, int32_t /*index*/ = 0) {
    return false;
}
#endif

template <typename T>
T* HandOut(T* object) {
#if FEN_TEST_SEAMS
    ++LiveObjects();
#endif
    return object;
}

template <typename T>
void GiveBack(T* object) {
    if (!object) return;
#if FEN_TEST_SEAMS
    --LiveObjects();
#endif
    delete object;
}

ContactsSourceAsker& Asker() {
    static ContactsSourceAsker asker;
    return asker;
}

ContactsServerReader& ServerReader() {
    static ContactsServerReader reader;
    return reader;
}

std::string& LogOnProblem() {
    static std::string problem;
    return problem;
}

std::optional<std::string>& ProcessSource() {
    static std::optional<std::string> path;
    return path;
}

const int64_t AutomationEpoch = DayNumber({1899, 12, 30});
// The serials of the years a birthday may be read in, 100 .. 9999.
const int64_t FirstSerial = DayNumber({100, 1, 1}) - AutomationEpoch;
const int64_t LastSerial = DayNumber({9999, 12, 31}) - AutomationEpoch;

QString FromLocalPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

bool SourceExists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

std::optional<QString> ReadRememberedSource() {
    const std::string path = RememberedContactsSourceFile();
    if (path.empty()) return std::nullopt;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Only the line end goes: a path may end in a space.
    QByteArray line = file.readLine(64 * 1024);
    if (line.endsWith('\n')) line.chop(1);
    if (line.isEmpty()) return std::nullopt;
    return QString::fromUtf8(line);
}

// A failed write only means that the user is asked again next time.
void RememberSource(const QString& path) {
    const QString file = QString::fromStdString(RememberedContactsSourceFile());
    if (file.isEmpty()) return;
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return;
    QSaveFile save(file);
    if (!save.open(QIODevice::WriteOnly)) return;
    save.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    save.write(path.toUtf8() + '\n');
    save.commit();
}

std::optional<std::string> AskForSource() {
    if (Asker()) return Asker()();
    return std::nullopt;
}

bool IsServer(const QString& source) {
    return IsContactsServerAddress(source.toStdString());
}

struct FoundSource {
    QString Path;  // a file, a folder or a server address
    bool Remember = false;
};

// A path the user named, made absolute; a server address as it was given.
std::optional<FoundSource> Named(const std::string& text) {
    if (IsContactsServerAddress(text)) return FoundSource{QString::fromStdString(text), true};
    const QString path = QFileInfo(FromLocalPath(text)).absoluteFilePath();
    if (!SourceExists(path)) return std::nullopt;
    return FoundSource{path, true};
}

std::optional<FoundSource> FindSource() {
    if (ProcessSource()) return Named(*ProcessSource());
    if (const char* variable = std::getenv("FENNIMORE_CONTACTS"); variable && *variable) {
        const QString path = FromLocalPath(variable);
        if (!IsServer(path) && !SourceExists(path)) return std::nullopt;
        return FoundSource{path, false};
    }
    if (const std::optional<QString> remembered = ReadRememberedSource()) {
        if (IsServer(*remembered) || SourceExists(*remembered))
            return FoundSource{*remembered, false};
    }
    const std::optional<std::string> answer = AskForSource();
    if (!answer || answer->empty()) return std::nullopt;
    return Named(*answer);
}

// The local folder that holds a server's cards, or nothing with LogOnProblem() set.
std::optional<ServerContacts> ReadServer(const QString& address) {
    if (!ServerReader()) {
        LogOnProblem() = "This program cannot read contacts from a server.";
        return std::nullopt;
    }
    std::string problem;
    std::optional<ServerContacts> contacts = ServerReader()(address.toStdString(), problem);
    if (!contacts) LogOnProblem() = problem;
    return contacts;
}

bool IsVCardFile(const QFileInfo& info) {
    const QString suffix = info.suffix();
    return suffix.compare(QLatin1String("vcf"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("vcard"), Qt::CaseInsensitive) == 0;
}

// The files of a source in a stable order: a file on its own, or every .vcf below a folder
// sorted by path. Links to folders are not followed, so a link cycle cannot trap the search.
QStringList SourceFiles(const QString& source) {
    const QFileInfo info(source);
    if (!info.isDir()) return {source};
    QStringList files;
    QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (IsVCardFile(it.fileInfo())) files.push_back(it.filePath());
    }
    files.sort();
    return files;
}

// Whether a folder holds a vCard file anywhere below it, as SourceFiles finds them.
bool HoldsVCardFiles(const QString& folder) {
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (IsVCardFile(it.fileInfo())) return true;
    }
    return false;
}

void AppendCardsOf(const QString& path, ContactItems& items) {
    const std::string localPath = QFile::encodeName(path).toStdString();
    std::string bytes;
    std::string reason;
    if (!ReadContactsFile(localPath, bytes, reason)) {
        items.Skipped.push_back({localPath, reason});
        return;
    }
    ReadVCards(bytes, [&items](VCardContact&& card) { items.Keep(card); });
}

}  // namespace

ContactsSession* ContactsLogOn() {
    LogOnProblem().clear();
    if (Fails(ContactsStep::LogOn)) return nullptr;
    const std::optional<FoundSource> source = FindSource();
    if (!source) return nullptr;
    if (!IsServer(source->Path)) {
        // A folder without cards is a wrong choice, not a source to come back to.
        if (QFileInfo(source->Path).isDir() && !HoldsVCardFiles(source->Path)) {
            LogOnProblem() = "There are no vCard files (.vcf) in " +
                             QFile::encodeName(source->Path).toStdString() + ".";
            return nullptr;
        }
        if (source->Remember) RememberSource(source->Path);
        return HandOut(new ContactsSession{source->Path});
    }
    const std::optional<ServerContacts> contacts = ReadServer(source->Path);
    if (!contacts) return nullptr;
    const QString address = QString::fromStdString(contacts->Address);
    if (source->Remember || (!address.isEmpty() && address != source->Path))
        RememberSource(address.isEmpty() ? source->Path : address);
    return HandOut(new ContactsSession{FromLocalPath(contacts->Folder)});
}

void ContactsLogOff(ContactsSession* session) {
    GiveBack(session);
}

ContactsFolder* GetContactsFolder(ContactsSession* session) {
    if (!session || Fails(ContactsStep::Folder)) return nullptr;
    return HandOut(new ContactsFolder{session->Source});
}

void ReleaseContactsFolder(ContactsFolder* folder) {
    GiveBack(folder);
}

ContactItems* GetContactItems(ContactsFolder* folder) {
    if (!folder || Fails(ContactsStep::Items)) return nullptr;
    auto* items = new ContactItems;
    for (const QString& path : SourceFiles(folder->Source))
        AppendCardsOf(path, *items);
    return HandOut(items);
}

std::vector<SkippedContactsFile> GetSkippedContactsFiles(const ContactItems* items) {
    if (!items) return {};
    return items->Skipped;
}

void ReleaseContactItems(ContactItems* items) {
    GiveBack(items);
}

std::optional<int32_t> GetContactCount(const ContactItems* items) {
    if (!items || Fails(ContactsStep::Count)) return std::nullopt;
    return static_cast<int32_t>(items->Cards.size());
}

ContactItem* GetContactItem(const ContactItems* items, int32_t index) {
    if (!items || Fails(ContactsStep::Item, index)) return nullptr;
    if (index < 1 || static_cast<size_t>(index) > items->Cards.size()) return nullptr;
    const auto at = static_cast<uint32_t>(index - 1);
    const auto found = std::lower_bound(
        items->Anniversaries.begin(), items->Anniversaries.end(), at,
        [](const std::pair<uint32_t, CalendarDate>& held, uint32_t i) { return held.first < i; });
    std::optional<CalendarDate> anniversary;
    if (found != items->Anniversaries.end() && found->first == at) anniversary = found->second;
    return HandOut(new ContactItem{items->Cards[at], index, anniversary});
}

void ReleaseContactItem(ContactItem* item) {
    GiveBack(item);
}

std::optional<std::u16string> GetContactFirstName(const ContactItem* item) {
    if (!item || Fails(ContactsStep::FirstName, item->Index)) return std::nullopt;
    return std::u16string(item->Card.Names, item->Card.FirstLength);
}

std::optional<std::u16string> GetContactLastName(const ContactItem* item) {
    if (!item || Fails(ContactsStep::LastName, item->Index)) return std::nullopt;
    return std::u16string(item->Card.Names + item->Card.FirstLength, item->Card.LastLength);
}

std::optional<ContactDate> GetContactBirthday(const ContactItem* item) {
    if (!item || Fails(ContactsStep::Birthday, item->Index)) return std::nullopt;
    return ContactDateOf(item->Card.Birthday);
}

std::optional<ContactDate> GetContactAnniversary(const ContactItem* item) {
    if (!item || Fails(ContactsStep::Anniversary, item->Index)) return std::nullopt;
    return ContactDateOf(item->Anniversary);
}

std::optional<CalendarDate> ConvertContactDate(ContactDate date) {
    if (Fails(ContactsStep::DateConversion)) return std::nullopt;
    if (date.Serial < FirstSerial || date.Serial > LastSerial) return std::nullopt;
    return DateOfDayNumber(date.Serial + AutomationEpoch);
}

ContactDate MakeContactDate(CalendarDate date) {
    return {DayNumber(date) - AutomationEpoch};
}

void SetContactsSourceAsker(ContactsSourceAsker asker) {
    Asker() = std::move(asker);
}

void SetContactsServerReader(ContactsServerReader reader) {
    ServerReader() = std::move(reader);
}

bool IsContactsServerAddress(const std::string& source) {
    const QString text = QString::fromStdString(source);
    return text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
}

std::string ContactsLogOnProblem() {
    return LogOnProblem();
}

void SetContactsSourceForProcess(std::optional<std::string> path) {
    ProcessSource() = std::move(path);
}

std::string RememberedContactsSourceFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/') return std::string(config) + "/fennimore/contacts-source";
    const char* home = std::getenv("HOME");
    // Without a home there is nowhere of the user's own to keep the choice.
    if (!home || *home != '/') return {};
    return std::string(home) + "/.config/fennimore/contacts-source";
}

}  // namespace fen::platform

#if FEN_TEST_SEAMS
namespace fen::platform::internal {

void OverrideContactsFailure(std::optional<ContactsStep> step, int32_t onlyIndex) {
    CurrentFaults() = {step, onlyIndex};
}

int32_t LiveContactsObjects() {
    return LiveObjects();
}

}  // namespace fen::platform::internal
#endif
