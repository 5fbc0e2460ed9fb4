#include "sync/address_book_sync.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "platform/desktop/application_scope.h"

namespace fen::sync {
namespace {

// A real Radicale through the tests' harness (tests/radicale_server.py).
class AddressBookSyncTest : public ::testing::Test {
protected:
    // QProcess and the client's event loop need an application object for the whole run.
    static void SetUpTestSuite() { static const platform::ApplicationScope application; }

    static QString Harness(const QStringList& args) {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"),
                      QStringList{QStringLiteral(FEN_RADICALE_HARNESS)} + args);
        process.waitForFinished(120000);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    void SetUp() override { Url = Harness({"start", Dir.path()}).toStdString(); }
    void TearDown() override { Harness({"stop", Dir.path()}); }

    QTemporaryDir Dir;
    std::string Url;
};

// Cards with large photos: an answer over the bound is asked for again in smaller parts.
TEST_F(AddressBookSyncTest, LargeCardsAreFetchedInSmallerParts) {
    const std::string photo(3000, 'A');
    QFile cards(Dir.path() + "/cards.vcf");
    ASSERT_TRUE(cards.open(QIODevice::WriteOnly));
    for (int i = 0; i < 10; ++i) {
        cards.write(("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u" + std::to_string(i) + "\r\nN:Lee" +
                     std::to_string(i) + ";Bo;;;\r\nFN:Bo Lee" + std::to_string(i) +
                     "\r\nBDAY:1980-05-05\r\nNOTE:" + photo + "\r\nEND:VCARD\r\n")
                        .c_str());
    }
    cards.close();
    Harness({"put", Dir.path(), "/alice/book/", cards.fileName()});

    AddressBookFetch fetch;
    fetch.Address = Url;
    fetch.Options.User = "alice";
    fetch.Options.Password = "secret";
    // Three cards fit in one answer, ten do not.
    fetch.Options.MaxResponseBytes = 12 * 1024;
    AddressBookCopy copy;
    const DavError error = FetchAddressBook(fetch, copy);
    ASSERT_FALSE(error.Failed()) << error.Message;
    EXPECT_EQ(copy.CardsFetched, 10);
    EXPECT_EQ(QDir(QString::fromStdString(copy.Folder)).entryList(QDir::Files).size(), 10);
    // The sync report, the refused multiget of ten, then parts of at most three.
    EXPECT_GE(Harness({"count", Dir.path(), "REPORT"}).toInt(), 1 + 1 + 4);
}

}  // namespace
}  // namespace fen::sync
