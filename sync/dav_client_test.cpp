#include "sync/dav_client.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <string>

#include "platform/desktop/application_scope.h"

namespace fen::sync {
namespace {

// The fault stub of the end-to-end tests, on a port of its own, for faults that need small
// bounds to be seen quickly.
class DavClientTest : public ::testing::Test {
protected:
    // QProcess and the client's event loop need an application object for the whole run.
    static void SetUpTestSuite() { static const platform::ApplicationScope application; }

    void SetUp() override {
        Stub.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(FEN_FAULT_STUB)});
        ASSERT_TRUE(Stub.waitForStarted(600000));
        ASSERT_TRUE(Stub.waitForReadyRead(600000));
        const QByteArray line = Stub.readLine().trimmed();
        ASSERT_TRUE(line.startsWith("PORT ")) << line.toStdString();
        Base = "http://127.0.0.1:" + line.mid(5).toStdString() + "/";
    }

    void TearDown() override {
        Stub.kill();
        Stub.waitForFinished(10000);
    }

    void Fault(const std::string& json) {
        DavClient control(Base, {});
        DavResponse response;
        ASSERT_FALSE(control.Send({"POST", "/_stub/fault", {}, json}, response).Failed());
    }

    QProcess Stub;
    std::string Base;
};

TEST_F(DavClientTest, FaultsBecomeTheirKindWithTheServerNamed) {
    // Only the silent server is waited for to the end; every other verdict comes from the
    // answer, so the time allowed is the longest there is and a busy machine changes nothing.
    constexpr int32_t Short = 1500;
    constexpr int32_t Longest = 600000;
    struct Case {
        const char* Name;
        const char* Fault;
        DavFailure Kind;
        int Status;
        int32_t TimeoutMs;
    };
    const Case cases[] = {
        {"precondition failed", R"({"kind":"status","status":412})", DavFailure::Conflict, 412,
         Longest},
        {"server full", R"({"kind":"status","status":507})", DavFailure::Full, 507, Longest},
        {"gone", R"({"kind":"status","status":404})", DavFailure::NotFound, 404, Longest},
        {"endless answer", R"({"kind":"huge-xml"})", DavFailure::TooLarge, 0, Longest},
        {"announced as too large", R"({"kind":"huge-xml","announce":true})", DavFailure::TooLarge,
         0, Longest},
        {"half an answer", R"({"kind":"drop"})", DavFailure::ConnectionLost, 0, Longest},
        {"no answer", R"({"kind":"silent"})", DavFailure::Timeout, 0, Short},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fault(c.Fault);
        const DavOptions options{.User = "alice",
                                 .Password = "pw",
                                 .CaFile = {},
                                 .TimeoutMs = c.TimeoutMs,
                                 .MaxResponseBytes = 1024 * 1024};
        DavClient client(Base, options);
        DavResponse response;
        const DavError error = client.Send(
            {"PUT", "/cal/a.ics", {{"If-Match", "\"1\""}}, "BEGIN:VCALENDAR"}, response);
        EXPECT_EQ(error.Kind, c.Kind) << error.Message;
        EXPECT_EQ(error.Status, c.Status);
        EXPECT_EQ(response.Status, c.Status == 0 ? response.Status : c.Status);
        EXPECT_NE(error.Message.find("the server " + client.ServerName()), std::string::npos)
            << error.Message;
        EXPECT_EQ(error.Message.find("pw"), std::string::npos) << error.Message;
    }
}

// A redirect elsewhere may be followed to read, never to change: the other server would get
// the event's text.
TEST_F(DavClientTest, AChangeIsNotFollowedToAnotherServer) {
    Fault(R"({"kind":"redirect-cross-host"})");
    DavClient client(Base, {});
    DavResponse response;
    const DavError error =
        client.Send({"PUT", "/cal/a.ics", {{"If-None-Match", "*"}}, "BEGIN:VCALENDAR"}, response);
    EXPECT_EQ(error.Kind, DavFailure::ServerError) << error.Message;
    EXPECT_NE(error.Message.find("PUT to another server"), std::string::npos) << error.Message;
    EXPECT_EQ(client.RequestsSent(), 1);
}

// A password goes over plain http only to this computer; elsewhere nothing is sent at all.
TEST_F(DavClientTest, PasswordIsNotSentOverPlainHttpToAnotherComputer) {
    const DavOptions options{.User = "alice", .Password = "pw", .CaFile = {}};
    DavClient client("http://192.0.2.1/", options);
    DavResponse response;
    const DavError error = client.Send({"PROPFIND", "/", {{"Depth", "0"}}, ""}, response);
    EXPECT_EQ(error.Kind, DavFailure::InsecureAddress);
    EXPECT_EQ(client.RequestsSent(), 0);
}

}  // namespace
}  // namespace fen::sync
