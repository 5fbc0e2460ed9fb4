/*
 * Tests how a launch finds or claims the one running copy for a class name and title pair, over a
 * Unix socket in a private runtime folder. Each test gets a fresh runtime folder from
 * RuntimeFolderGuard and publishes a copy on this thread with Recorder handlers. It then runs the
 * later launch on another thread through RunLaterLaunch, or in a forked process, while this thread
 * pumps Qt events so the published copy can answer. Raw socket helpers act as stale sockets,
 * silent listeners and malformed peers. The recorded events show which requests reached the copy,
 * and in what order.
 */
#include "platform/running_copy/running_copy.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/runtime_folder_guard.h"

namespace fen::platform {
namespace {

// The pair that names the copy; the address test below checks that both appear in the socket path.
constexpr std::u16string_view ClassName = u"PLXMAIN01T";
constexpr std::u16string_view Title = u"Reminders";
// The message the Recorder's handlers let through; it is recorded as the text "1174".
constexpr uint32_t ResetView = 1174;

// One QCoreApplication for the whole test program, built on first call. argc and argv are static
// because QCoreApplication needs them to stay valid for its lifetime.
QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "running_copy_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs a later launch on its own thread while this thread serves the running copy's events.
void RunLaterLaunch(const std::function<void()>& launch) {
    // The application must exist before processEvents is called below.
    App();
    std::atomic<bool> finished = false;
    // The lambda captures finished by reference; the join below keeps it alive until the thread
    // ends.
    std::thread thread([&] {
        launch();
        finished = true;
    });
    // Pumping events with a 10 ms cap lets the published copy accept and answer while the launch
    // blocks on its socket. Joining at once would leave a launch that waits for a reply unserved.
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    thread.join();
}

// The socket address of a running copy's path.
sockaddr_un SocketAddress(const std::string& address) {
    sockaddr_un target{};
    target.sun_family = AF_UNIX;
    // target was zero-initialised and strncpy copies at most one byte less than sun_path, so an
    // overlong path is cut short but stays terminated.
    std::strncpy(target.sun_path, address.c_str(), sizeof(target.sun_path) - 1);
    return target;
}

// Connects without speaking any protocol; gives the connected descriptor, or -1 after closing the
// socket when connect fails.
int RawConnect(const std::string& address) {
    sockaddr_un target = SocketAddress(address);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof(target)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// What a peer reads back within the time given, until the other end stops talking.
std::string ReadAll(int fd, int waitMs) {
    std::string data;
    pollfd entry{fd, POLLIN, 0};
    char buffer[256];
    // Each poll waits up to waitMs for more data, so the read ends after one quiet interval; a
    // read of 0 (peer closed) or an error ends it sooner.
    while (poll(&entry, 1, waitMs) > 0) {
        ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n <= 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    return data;
}

// Handlers that record what reached the running copy, in order.
struct Recorder {
    std::mutex Lock;
    std::vector<std::string> Events;

    // The first member lists ResetView, the one message the tests expect to get through. The
    // handlers capture this, so the Recorder must outlive the published copy.
    RunningCopyHandlers Handlers() {
        return {{ResetView},
                [this](uint32_t message) { Add(std::to_string(message)); },
                [this] { Add("foreground"); }};
    }
    void Add(std::string event) {
        // Handlers run on the thread serving events while launches call Snapshot from other
        // threads, hence the lock.
        std::lock_guard<std::mutex> hold(Lock);
        Events.push_back(std::move(event));
    }
    // Returns a copy taken under the lock, so callers compare it without holding the lock.
    std::vector<std::string> Snapshot() {
        std::lock_guard<std::mutex> hold(Lock);
        return Events;
    }
};

// With a fresh runtime folder and nothing published, Find must report no copy.
TEST(RunningCopyTest, NothingAnswersWhenNoCopyRuns) {
    RuntimeFolderGuard folder{"running-copy"};
    EXPECT_FALSE(RunningCopyLink::Find(ClassName, Title));
}

TEST(RunningCopyTest, AddressIsPrivateAndNamedFromUserAndPair) {
    RuntimeFolderGuard folder{"running-copy"};
    // The path must start with XDG_RUNTIME_DIR (rfind with position 0 is a starts-with test) and
    // hold the uid, class name and title, so copies of other users or pairs never share it.
    std::string address = RunningCopyAddress(ClassName, Title);
    EXPECT_NE(address.find("fennimore-" + std::to_string(getuid()) + "-PLXMAIN01T-Reminders"),
              std::string::npos);
    EXPECT_EQ(address.rfind(getenv("XDG_RUNTIME_DIR"), 0), 0u);
}

TEST(RunningCopyTest, SocketLeftByACrashIsNotACopyAndIsReplaced) {
    RuntimeFolderGuard folder{"running-copy"};
    std::string address = RunningCopyAddress(ClassName, Title);
    // A bound socket closed without unlinking is what a killed copy leaves behind.
    sockaddr_un target = SocketAddress(address);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&target), sizeof(target)), 0);
    listen(fd, 1);
    // Closing without unlinking leaves the socket file in place; connecting to it is refused
    // because nothing listens.
    close(fd);
    ASSERT_TRUE(std::filesystem::exists(address));

    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(RunningCopyLink::Find(ClassName, Title));
    // A refused connect must be noticed at once, within a second, rather than waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));

    Recorder recorder;
    App();
    // Publishing must take over the leftover path, which a later launch then proves by finding the
    // new copy.
    ASSERT_TRUE(PublishRunningCopy(ClassName, Title, recorder.Handlers()));
    bool found = false;
    RunLaterLaunch([&] { found = RunningCopyLink::Find(ClassName, Title).has_value(); });
    EXPECT_TRUE(found);
}

TEST(RunningCopyTest, SilentListenerCountsAsGone) {
    RuntimeFolderGuard folder{"running-copy"};
    std::string address = RunningCopyAddress(ClassName, Title);
    sockaddr_un target = SocketAddress(address);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&target), sizeof(target)), 0);
    listen(fd, 1);  // accepts connections in the kernel but never answers: a hung copy
    // With a 200 ms bound, Find must give up on a listener that never answers rather than report a
    // copy.
    EXPECT_FALSE(RunningCopyLink::Find(ClassName, Title, std::chrono::milliseconds(200)));
    close(fd);
}

TEST(RunningCopyTest, HandOverRunsTheMessageBeforeTheForegroundRequest) {
    RuntimeFolderGuard folder{"running-copy"};
    Recorder recorder;
    App();
    ASSERT_TRUE(PublishRunningCopy(ClassName, Title, recorder.Handlers()));
    bool sent = false;
    bool raised = false;
    size_t seenAfterSend = 0;
    RunLaterLaunch([&] {
        auto link = RunningCopyLink::Find(ClassName, Title);
        if (!link) return;
        sent = link->SendMessage(ResetView);
        // Sampled right after SendMessage returns: a count of 1 shows that the send waits for the
        // handler to run, not just for the bytes to leave.
        seenAfterSend = recorder.Snapshot().size();
        raised = link->BringToForeground();
    });
    EXPECT_TRUE(sent);
    EXPECT_TRUE(raised);
    EXPECT_EQ(seenAfterSend, 1u) << "the send returned before the message was handled";
    // The message must be handled first, then the foreground request.
    EXPECT_EQ(recorder.Snapshot(), (std::vector<std::string>{"1174", "foreground"}));
}

TEST(RunningCopyTest, MessagesOutsideTheAllowedSetAreRefused) {
    RuntimeFolderGuard folder{"running-copy"};
    Recorder recorder;
    App();
    ASSERT_TRUE(PublishRunningCopy(ClassName, Title, recorder.Handlers()));
    // Starts true, so a launch that finds no link also fails the check below; only a refused send
    // turns it false.
    bool sent = true;
    RunLaterLaunch([&] {
        auto link = RunningCopyLink::Find(ClassName, Title);
        if (link) sent = link->SendMessage(1127);  // would carry an entry pointer
    });
    EXPECT_FALSE(sent);
    // The refused message must never reach the handler.
    EXPECT_TRUE(recorder.Snapshot().empty());
}

TEST(RunningCopyTest, HostilePeersAreDroppedAndTheCopyKeepsServing) {
    struct Case {
        const char* Name;
        std::string Bytes;
    };
    // Each case breaks the line format these bytes are built around ("HELLO fennimore 1", then
    // "SEND n"). The length 29 in the last case keeps the NUL that a plain literal would stop at:
    // 18 bytes of greeting line, 7 for "SEND 11", one NUL and 3 for "74\n".
    const Case cases[] = {
        {"garbage", "GET / HTTP/1.0\r\n\r\n"},
        {"oversized line", std::string(4096, 'A')},
        {"send without greeting", "SEND 1174\n"},
        {"parameters smuggled", "HELLO fennimore 1\nSEND 1174 99\n"},
        {"number too long", "HELLO fennimore 1\nSEND 11740000000000\n"},
        {"wrong greeting", "HELLO other 1\nSEND 1174\n"},
        {"nul in line", std::string("HELLO fennimore 1\nSEND 11\0"
                                    "74\n",
                                    29)},
    };
    RuntimeFolderGuard folder{"running-copy"};
    Recorder recorder;
    App();
    ASSERT_TRUE(PublishRunningCopy(ClassName, Title, recorder.Handlers()));
    std::string address = RunningCopyAddress(ClassName, Title);

    // A peer that connects and never speaks holds one slot and must not block the others.
    int silent = -1;
    // The silent peer connects from another thread so the copy can accept it while this thread
    // pumps events; it stays open through every case.
    RunLaterLaunch([&] { silent = RawConnect(address); });

    for (const Case& c : cases) {
        std::string answer;
        RunLaterLaunch([&] {
            int fd = RawConnect(address);
            if (fd < 0) return;
            ssize_t ignored = write(fd, c.Bytes.data(), c.Bytes.size());
            (void)ignored;
            // 300 ms of quiet ends the read; a peer the copy drops gives end of file sooner.
            answer = ReadAll(fd, 300);
            close(fd);
        });
        // No malformed peer may get "DONE" back.
        EXPECT_EQ(answer.find("DONE"), std::string::npos) << c.Name;
    }
    EXPECT_TRUE(recorder.Snapshot().empty());

    // After all of them, a proper launch is still served, and only its message is recorded.
    bool sent = false;
    RunLaterLaunch([&] {
        auto link = RunningCopyLink::Find(ClassName, Title);
        if (link) sent = link->SendMessage(ResetView);
    });
    EXPECT_TRUE(sent);
    EXPECT_EQ(recorder.Snapshot(), std::vector<std::string>{"1174"});
    // The silent peer is closed only now, so it held its connection through every case.
    if (silent >= 0) close(silent);
}

// Another process that claims the pair and holds it until told to end, as a copy that is
// starting, stopped or busy would: it never answers on the socket.
class ClaimingProcess {
public:
    // Forks a child that claims the pair, reports 'Y' or 'N' through the ready pipe, then blocks
    // on the release pipe. The parent waits for that byte, so Claimed is settled when the
    // constructor returns. If pipe fails, Pid stays -1 and Claimed stays false.
    ClaimingProcess() {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        Pid = fork();
        if (Pid == 0) {
            close(ready[0]);
            close(release[1]);
            const bool owner =
                ClaimOrFindRunningCopy(ClassName, Title).Standing == LaunchStanding::Owner;
            const char answer = owner ? 'Y' : 'N';
            ssize_t ignored = write(ready[1], &answer, 1);
            char byte = 0;
            // Blocks until the parent closes its write end, at which point read returns 0.
            ignored = read(release[0], &byte, 1);
            (void)ignored;
            // _exit skips the exit handlers and static destructors that the forked copy of the
            // test program would otherwise run.
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        char answer = 0;
        // A child that ends before writing gives a short read, and Claimed stays false.
        Claimed = read(ready[0], &answer, 1) == 1 && answer == 'Y';
        close(ready[0]);
        Release = release[1];
    }
    ~ClaimingProcess() { End(); }
    // Closing Release ends the child's read, and waitpid reaps the child. Pid -1 afterwards makes
    // a second call, such as the destructor's, do nothing.
    void End() {
        if (Pid <= 0) return;
        close(Release);
        waitpid(Pid, nullptr, 0);
        Pid = -1;
    }
    bool Claimed = false;

private:
    pid_t Pid = -1;
    int Release = -1;
};

TEST(RunningCopyTest, AClaimedPairIsNeverTakenOverAndPassesOnWhenItsOwnerEnds) {
    RuntimeFolderGuard folder{"running-copy"};
    ClaimingProcess owner;
    ASSERT_TRUE(owner.Claimed);
    App();
    Recorder recorder;
    // While another process holds the claim, publishing here must fail.
    EXPECT_FALSE(PublishRunningCopy(ClassName, Title, recorder.Handlers()))
        << "a second process published beside the owner";
    const auto started = std::chrono::steady_clock::now();
    // The owner never answers, so the claim waits out its 300 ms bound and reports OwnerSilent.
    // The 250 ms floor below leaves room for timer slack.
    LaunchClaim claim = ClaimOrFindRunningCopy(ClassName, Title, std::chrono::milliseconds(300));
    EXPECT_EQ(claim.Standing, LaunchStanding::OwnerSilent);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(250))
        << "a silent owner is waited for";
    owner.End();
    // Once the owner process has exited, its claim is gone and this process becomes Owner.
    EXPECT_EQ(ClaimOrFindRunningCopy(ClassName, Title).Standing, LaunchStanding::Owner);
    EXPECT_TRUE(PublishRunningCopy(ClassName, Title, recorder.Handlers()));
}

TEST(RunningCopyTest, ALaunchIsServedWhileIdlePeersHoldConnections) {
    RuntimeFolderGuard folder{"running-copy"};
    Recorder recorder;
    App();
    ASSERT_TRUE(PublishRunningCopy(ClassName, Title, recorder.Handlers()));
    const std::string address = RunningCopyAddress(ClassName, Title);
    std::vector<int> idle;
    RunLaterLaunch([&] {
        // 64 connections that never speak, opened from another thread so the copy can accept them
        // while this thread pumps events.
        for (int i = 0; i < 64; ++i)
            idle.push_back(RawConnect(address));
    });
    bool sent = false;
    RunLaterLaunch([&] {
        std::optional<RunningCopyLink> link = RunningCopyLink::Find(ClassName, Title);
        if (link) sent = link->SendMessage(ResetView);
    });
    EXPECT_TRUE(sent);
    EXPECT_EQ(recorder.Snapshot(), std::vector<std::string>{"1174"});
    // The copy must serve a real launch despite the idle peers and must not treat its own busy
    // socket as left over.
    EXPECT_TRUE(std::filesystem::exists(address)) << "the live copy's socket was removed";
    for (int fd : idle)
        if (fd >= 0) close(fd);
}

// Both folders are unusable: the runtime folder has mode 0755, and the fennimore-<uid> path under
// TMPDIR is a plain file. Problem must give both reasons in that order, joined by "; ".
TEST(RunningCopyTest, NoPrivateFolderIsToldWithTheReasons) {
    RuntimeFolderGuard folder{"running-copy"};
    const std::string runtime = getenv("XDG_RUNTIME_DIR");
    const std::string open = runtime + "/open";
    const std::string tmp = runtime + "/tmp";
    std::filesystem::create_directories(tmp);
    std::filesystem::create_directory(open);
    std::filesystem::permissions(open, std::filesystem::perms(0755));
    std::ofstream(tmp + "/fennimore-" + std::to_string(getuid()));
    std::optional<std::string> savedTmp;
    // Only TMPDIR is saved and restored here, around the claim.
    if (const char* old = getenv("TMPDIR")) savedTmp = old;
    setenv("XDG_RUNTIME_DIR", open.c_str(), 1);
    setenv("TMPDIR", tmp.c_str(), 1);

    LaunchClaim claim = ClaimOrFindRunningCopy(ClassName, Title);

    if (savedTmp)
        setenv("TMPDIR", savedTmp->c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(claim.Standing, LaunchStanding::NoFolder);
    EXPECT_EQ(claim.Problem, open + " can be entered by other users; " + tmp + "/fennimore-" +
                                 std::to_string(getuid()) + " is not a folder");
}

// The later launch of the test below, in a process of its own: it does nothing unless that
// test started it.
TEST(RunningCopyTest, LaterLaunchStandIn) {
    // Returns at once unless the environment variable set by the test below is present, so an
    // ordinary run passes it.
    const char* store = getenv("FEN_LATER_LAUNCH_STORE");
    if (!store) return;
    // The 8 s bound gives the parent, which pumps events while it waits, time to answer.
    LaunchClaim claim =
        ClaimOrFindRunningCopy(ClassName, Title, std::chrono::milliseconds(8000), store);
    // 10 plus the standing tells the parent which standing came back; 0 or 1 reports the send.
    if (claim.Standing != LaunchStanding::HandOver)
        _exit(10 + static_cast<int>(claim.Standing));
    _exit(claim.Link->SendMessage(ResetView) ? 0 : 1);
}

// Two launches meet at the store whatever runtime folder each can use: the later one hands over
// to the window that holds the store, through a link to the runtime folder, from a folder of
// its own, from the temporary folder when its runtime folder is open to others, and through a
// link to the store's folder.
TEST(RunningCopyTest, ALaterLaunchFindsTheStoresWindowFromAnyRuntimeFolder) {
    RuntimeFolderGuard folder{"running-copy"};
    const std::string runtime = getenv("XDG_RUNTIME_DIR");
    const std::string stores = runtime + "/stores";
    std::filesystem::create_directories(stores + "/real");
    // stores/link points to stores/real, so the last case names the same store by another path.
    std::filesystem::create_directory_symlink(stores + "/real", stores + "/link");
    const std::string store = stores + "/real/settings.sqlite3";
    App();
    Recorder recorder;
    // Publishing with the store's path is what lets launches from every runtime folder below find
    // this copy.
    ASSERT_TRUE(PublishRunningCopy(ClassName, Title, recorder.Handlers(), store));

    struct Case {
        const char* Name;
        std::string Runtime;
        std::string Store;
    };
    const std::string elsewhere = runtime + "/elsewhere";
    const std::string open = runtime + "/open";
    const std::string tmp = runtime + "/tmp";
    // A symlink beside the runtime folder, not inside it, that points to it.
    const std::string link = runtime + "-link";
    std::filesystem::create_directory_symlink(runtime, link);
    std::filesystem::create_directory(elsewhere);
    // elsewhere and tmp are private (0700); open at 0755 is not, so that case must turn to TMPDIR.
    std::filesystem::permissions(elsewhere, std::filesystem::perms(0700));
    std::filesystem::create_directory(open);
    std::filesystem::permissions(open, std::filesystem::perms(0755));
    std::filesystem::create_directory(tmp);
    std::filesystem::permissions(tmp, std::filesystem::perms(0700));
    const Case cases[] = {
        {"runtime folder through a link", link, store},
        {"another private runtime folder", elsewhere, store},
        {"runtime folder open to others, so the temporary one", open, store},
        {"the store through a link to its folder", elsewhere, stores + "/link/settings.sqlite3"},
    };
    for (const Case& c : cases) {
        // A launch is a process of its own, which knows nothing of this one's claims: this
        // test program again, running only the stand-in below.
        const pid_t child = fork();
        if (child == 0) {
            setenv("XDG_RUNTIME_DIR", c.Runtime.c_str(), 1);
            setenv("TMPDIR", tmp.c_str(), 1);
            setenv("FEN_LATER_LAUNCH_STORE", c.Store.c_str(), 1);
            // /proc/self/exe runs this test program again, and the filter runs only
            // LaterLaunchStandIn; _exit(127) reports a failed exec.
            execl("/proc/self/exe", "running_copy_test",
                  "--gtest_filter=RunningCopyTest.LaterLaunchStandIn", nullptr);
            _exit(127);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        // waitpid with WNOHANG, polled while events are pumped, lets this process's copy answer
        // the child; a blocking waitpid would leave it unserved.
        while (waitpid(child, &status, WNOHANG) == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << c.Name << ": exit " << WEXITSTATUS(status) << " (10 owner, 12 silent)";
    }
    // One ResetView per case, each recorded once.
    EXPECT_EQ(recorder.Snapshot(), std::vector<std::string>(std::size(cases), "1174"));
    // The link sits beside the runtime folder rather than in it; it is removed here.
    std::filesystem::remove(link);
}

}  // namespace
}  // namespace fen::platform
