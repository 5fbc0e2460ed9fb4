// Attacks on the running copy's socket: garbage, oversized and slow messages, peers that
// connect and never speak, messages outside the allowed set, and a peer of another user. After
// every attack the copy must still run and answer a real later launch within its bounded wait,
// and no message but the real launches' may reach it.
//   reliability_socket --copy PATH [--rounds N]
// PATH is reliability_running_copy (or any program that publishes the pair and prints
// "READY" and "DELIVERED <n>" the same way).
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/running_copy/running_copy.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::u16string_view ClassName = u"PLXMAIN01T";
constexpr std::u16string_view Title = u"Reminders";

struct Copy {
    pid_t Pid = -1;
    int Output = -1;
    std::string Printed;

    // Everything the copy printed so far.
    void Drain() {
        char buffer[4096];
        for (ssize_t n; (n = read(Output, buffer, sizeof buffer)) > 0;)
            Printed.append(buffer, static_cast<size_t>(n));
    }
    bool Alive() const { return Pid > 0 && waitpid(Pid, nullptr, WNOHANG) == 0; }
    int Count(const std::string& what) {
        Drain();
        int count = 0;
        for (size_t at = 0; (at = Printed.find(what, at)) != std::string::npos; ++at)
            ++count;
        return count;
    }
};

Copy StartCopy(const std::string& path) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(ends[1], STDOUT_FILENO);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    Copy copy{pid, ends[0], {}};
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline && copy.Count("READY") == 0)
        std::this_thread::sleep_for(milliseconds(20));
    return copy;
}

int Connect(const std::string& address) {
    sockaddr_un target{};
    target.sun_family = AF_UNIX;
    std::strncpy(target.sun_path, address.c_str(), sizeof(target.sun_path) - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof(target)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void Send(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

// What the copy answers until it closes the connection or the wait is over; closed tells
// which.
std::string Listen(int fd, milliseconds wait, bool& closed) {
    std::string answer;
    closed = false;
    const auto deadline = Clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return answer;
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, static_cast<int>(left)) <= 0) return answer;
        char buffer[256];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            closed = true;
            return answer;
        }
        answer.append(buffer, static_cast<size_t>(n));
    }
}

struct Figures {
    int Attacks = 0;
    int Refused = 0;
    int LaunchesAnswered = 0;
    long SlowestAnswerMs = 0;
    int Faults = 0;
};

// A real later launch: found, message 1174 handled, foreground done, within the bounded wait.
bool RealLaunch(Figures& figures) {
    const auto started = Clock::now();
    std::optional<fen::platform::RunningCopyLink> link =
        fen::platform::RunningCopyLink::Find(ClassName, Title);
    const bool answered = link && link->SendMessage(1174) && link->BringToForeground();
    const long ms = std::chrono::duration_cast<milliseconds>(Clock::now() - started).count();
    figures.SlowestAnswerMs = std::max(figures.SlowestAnswerMs, ms);
    if (answered) ++figures.LaunchesAnswered;
    return answered;
}

struct Attack {
    const char* Name;
    // Runs the attack; true when the copy refused or dropped it as it should.
    std::function<bool(const std::string& address, Figures& figures)> Run;
};

// The peer is dropped: the copy closes the connection without handling anything.
bool DroppedAfter(const std::string& address, const std::string& bytes, milliseconds wait) {
    const int fd = Connect(address);
    if (fd < 0) return false;
    Send(fd, bytes);
    bool closed = false;
    const std::string answer = Listen(fd, wait, closed);
    close(fd);
    return closed && answer.find("DONE") == std::string::npos;
}

std::string RandomBytes(std::mt19937& random, size_t size) {
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

const std::string Hello = "HELLO fennimore 1\n";

std::vector<Attack> Attacks(std::mt19937& random, pid_t copy) {
    return {
        {"garbage",
         [&random](const std::string& address, Figures&) {
             return DroppedAfter(address, RandomBytes(random, 1 + random() % 4096) + "\n",
                                 milliseconds(3000));
         }},
        {"garbage after hello",
         [&random](const std::string& address, Figures&) {
             return DroppedAfter(address, Hello + RandomBytes(random, 1 + random() % 512) + "\n",
                                 milliseconds(3000));
         }},
        {"oversized line",
         [](const std::string& address, Figures&) {
             return DroppedAfter(address, std::string(1 << 20, 'A'), milliseconds(3000));
         }},
        {"oversized message number",
         [](const std::string& address, Figures&) {
             return DroppedAfter(address, Hello + "SEND " + std::string(100000, '1') + "\n",
                                 milliseconds(3000));
         }},
        {"number past 32 bits",
         [](const std::string& address, Figures&) {
             return DroppedAfter(address, Hello + "SEND 4294968470\n", milliseconds(3000));
         }},
        {"message outside the allowed set",
         [](const std::string& address, Figures&) {
             // 1127 would carry an entry pointer from another process.
             const int fd = Connect(address);
             if (fd < 0) return false;
             Send(fd, Hello + "SEND 1127\nSEND 0\nSEND 1126\n");
             bool closed = false;
             const std::string answer = Listen(fd, milliseconds(1000), closed);
             close(fd);
             return answer == "READY\nREFUSED\nREFUSED\nREFUSED\n";
         }},
        {"request before hello",
         [](const std::string& address, Figures&) {
             return DroppedAfter(address, "SEND 1174\n", milliseconds(3000));
         }},
        {"silent and slow peers",
         [](const std::string& address, Figures& figures) {
             // A peer that never speaks and one that sends a valid request a byte every 500 ms
             // hold their connections while a real launch is served; the copy's deadline then
             // drops both before the slow request is whole.
             const int silent = Connect(address);
             const int slow = Connect(address);
             if (silent < 0 || slow < 0) return false;
             bool slowDropped = false;
             std::thread slowPeer([slow, &slowDropped] {
                 const std::string request = Hello + "SEND 1174\n";
                 bool closed = false;
                 std::string answer;
                 for (char byte : request) {
                     Send(slow, std::string(1, byte));
                     answer += Listen(slow, milliseconds(500), closed);
                     if (closed) break;
                 }
                 if (!closed) answer += Listen(slow, milliseconds(12000), closed);
                 slowDropped = closed && answer.find("DONE") == std::string::npos;
             });
             const bool served = RealLaunch(figures);
             bool silentDropped = false;
             Listen(silent, milliseconds(12000), silentDropped);
             slowPeer.join();
             close(silent);
             close(slow);
             return served && silentDropped && slowDropped;
         }},
        {"flood of connections",
         [](const std::string& address, Figures&) {
             std::vector<int> fds;
             for (int i = 0; i < 64; ++i)
                 fds.push_back(Connect(address));
             bool allDropped = true;
             for (int fd : fds) {
                 if (fd < 0) continue;
                 Send(fd, "X\n");
                 bool closed = false;
                 Listen(fd, milliseconds(3000), closed);
                 allDropped = allDropped && closed;
                 close(fd);
             }
             return allDropped;
         }},
        {"idle peers in every slot",
         [](const std::string& address, Figures& figures) {
             // 64 peers that connect and say nothing, held while a real launch comes: the copy
             // must make room for it, and its socket must stay where it is.
             std::vector<int> fds;
             for (int i = 0; i < 64; ++i)
                 fds.push_back(Connect(address));
             const bool allConnected =
                 std::none_of(fds.begin(), fds.end(), [](int fd) { return fd < 0; });
             const bool served = RealLaunch(figures);
             const bool socketKept = std::filesystem::exists(address);
             for (int fd : fds)
                 if (fd >= 0) close(fd);
             return allConnected && served && socketKept;
         }},
        {"stopped copy",
         [copy](const std::string& address, Figures&) {
             // A launch beside a copy stopped with SIGSTOP waits, then gives up: it neither takes
             // the claim nor touches the socket.
             kill(copy, SIGSTOP);
             const fen::platform::LaunchClaim claim =
                 fen::platform::ClaimOrFindRunningCopy(ClassName, Title, milliseconds(1000));
             const bool socketKept = std::filesystem::exists(address);
             kill(copy, SIGCONT);
             return claim.Standing == fen::platform::LaunchStanding::OwnerSilent && socketKept;
         }},
        {"another user",
         [](const std::string& address, Figures&) {
             // The folder keeps other users out; were it opened up by mistake, the peer check
             // still drops them. Both are tried as "nobody".
             if (geteuid() != 0) return true;  // cannot become another user here
             const passwd* nobody = getpwnam("nobody");
             if (!nobody) return true;
             const std::string folder = std::filesystem::path(address).parent_path();
             struct stat before {};
             stat(folder.c_str(), &before);
             int outcomes[2] = {-1, -1};
             for (int opened = 0; opened < 2; ++opened) {
                 if (opened == 1) {
                     chmod(folder.c_str(), 0711);
                     chmod(address.c_str(), 0777);
                 }
                 const pid_t child = fork();
                 if (child == 0) {
                     if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(3);
                     const int fd = Connect(address);
                     if (fd < 0) _exit(opened == 0 ? 0 : 1);
                     Send(fd, Hello + "SEND 1174\n");
                     bool closed = false;
                     const std::string answer = Listen(fd, milliseconds(3000), closed);
                     _exit(closed && answer.empty() ? 0 : 2);
                 }
                 int status = 0;
                 waitpid(child, &status, 0);
                 outcomes[opened] = WIFEXITED(status) ? WEXITSTATUS(status) : 9;
             }
             chmod(folder.c_str(), before.st_mode & 07777);
             chmod(address.c_str(), 0700);
             return outcomes[0] == 0 && outcomes[1] == 0;
         }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    std::string copyPath;
    int rounds = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--copy") copyPath = argv[i + 1];
        if (name == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    if (copyPath.empty()) {
        std::fprintf(stderr, "usage: reliability_socket --copy PATH [--rounds N]\n");
        return 2;
    }
    // A private runtime folder of our own, so that no real running copy is disturbed.
    std::string runtime = (std::filesystem::temp_directory_path() / "fen-socket-XXXXXX").string();
    if (!mkdtemp(runtime.data())) return 2;
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const std::string address = fen::platform::RunningCopyAddress(ClassName, Title);

    Copy copy = StartCopy(copyPath);
    Figures figures;
    if (copy.Count("READY") == 0) {
        std::fprintf(stderr, "the running copy did not start\n");
        figures.Faults = 1;
    }
    std::mt19937 random(11);
    const std::vector<Attack> attacks = Attacks(random, copy.Pid);
    for (int round = 0; round < rounds && figures.Faults == 0; ++round) {
        for (const Attack& attack : attacks) {
            // The silent and slow peers take the copy's whole deadline; once is enough.
            const std::string name = attack.Name;
            if (round > 0 &&
                (name == "silent peer" || name == "slow peer" || name == "another user"))
                continue;
            ++figures.Attacks;
            const bool refused = attack.Run(address, figures);
            if (refused) ++figures.Refused;
            // The copy's report of each message must not fill the pipe and stop it.
            copy.Drain();
            const bool alive = copy.Alive();
            const bool served = alive && RealLaunch(figures);
            if (!refused || !alive || !served) {
                std::fprintf(stderr, "%s: %s\n", attack.Name,
                             !refused ? "not refused"
                             : !alive ? "the copy died"
                                      : "a real launch was not answered");
                ++figures.Faults;
            }
        }
    }
    const int delivered = copy.Count("DELIVERED");
    const int leaked = delivered - figures.LaunchesAnswered;
    if (leaked != 0) {
        std::fprintf(stderr, "%d messages reached the copy besides the real launches'\n", leaked);
        ++figures.Faults;
    }
    if (copy.Pid > 0) {
        kill(copy.Pid, SIGTERM);
        waitpid(copy.Pid, nullptr, 0);
    }
    std::filesystem::remove_all(runtime);
    std::printf(
        "attacks: %d\nrefused or dropped: %d\nmessages leaked to the copy: %d\n"
        "real launches answered: %d\nslowest answer ms: %ld\nfaults: %d\n",
        figures.Attacks, figures.Refused, leaked, figures.LaunchesAnswered, figures.SlowestAnswerMs,
        figures.Faults);
    return figures.Faults == 0 ? 0 : 1;
}
