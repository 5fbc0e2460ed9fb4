#include "platform/running_copy/running_copy.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <thread>
#include <utility>

namespace fen::platform {

namespace {

// The conversation, one short ASCII line each way:
//   later launch: "HELLO fennimore 1"  running copy: "READY"
//   later launch: "SEND <number>"      running copy: "DONE" or "REFUSED"
//   later launch: "FOREGROUND"         running copy: "DONE"
// Anything else, a line longer than MaxLineLength, a peer of another user or one that keeps the
// connection open past ConnectionDeadline is dropped without an answer. When MaxOpenConnections
// are open, a new peer pushes out the oldest: a real launch finishes in milliseconds, so the
// oldest is one that only holds its slot, and idle peers can never lock a launch out.
constexpr std::string_view Hello = "HELLO fennimore 1";
constexpr std::string_view Ready = "READY";
constexpr std::string_view Done = "DONE";
constexpr std::string_view Refused = "REFUSED";
constexpr std::string_view SendPrefix = "SEND ";
constexpr std::string_view Foreground = "FOREGROUND";
constexpr qint64 MaxLineLength = 64;
constexpr int ConnectionDeadlineMs = 10000;
constexpr int MaxOpenConnections = 8;
// Peers that connect while the copy is busy wait in the kernel's queue instead of being refused.
constexpr int ListenBacklog = 128;
// How often a launch asks again while the owner is starting or its queue is full.
constexpr std::chrono::milliseconds RetryPause{20};
// How many answer waits an owner that does not listen yet gets to begin.
constexpr int StartingWaitFactor = 4;

using Clock = std::chrono::steady_clock;

std::string SafeName(std::u16string_view text) {
    std::string name;
    for (char16_t unit : text) {
        bool plain = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') ||
                     (unit >= u'0' && unit <= u'9');
        name += plain ? static_cast<char>(unit) : '_';
    }
    return name;
}

// A folder that nobody but this user can enter or replace; otherwise why not.
std::optional<std::string> FolderProblem(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return path + ": " + std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return path + " is not a folder";
    if (info.st_uid != getuid()) return path + " belongs to another user";
    if ((info.st_mode & 077) != 0) return path + " can be entered by other users";
    return std::nullopt;
}

// $XDG_RUNTIME_DIR when it is private, else a private folder of this user under the temporary
// directory; empty with the reasons in problem when neither can be had.
std::string PrivateFolder(std::string* problem = nullptr) {
    std::string reasons;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::optional<std::string> wrong = FolderProblem(runtime);
        if (!wrong) return runtime;
        reasons = *wrong + "; ";
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string folder =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/fennimore-" + std::to_string(getuid());
    std::optional<std::string> wrong;
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        wrong = folder + " cannot be made: " + std::strerror(errno);
    if (!wrong) wrong = FolderProblem(folder);
    if (!wrong) return folder;
    if (problem) *problem = reasons + *wrong;
    return {};
}

bool PeerIsThisUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == getuid();
}

int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<int64_t>(0, left.count()));
}

bool WaitFor(int socket, short events, Clock::time_point deadline) {
    pollfd entry{socket, events, 0};
    for (;;) {
        int ready = poll(&entry, 1, RemainingMs(deadline));
        if (ready > 0) return (entry.revents & events) != 0;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// A connected socket, -1 when nothing listens there, or -2 when the listener's queue is full
// for now.
int ConnectOnce(const std::string& address) {
    sockaddr_un target{};
    target.sun_family = AF_UNIX;
    if (address.empty() || address.size() >= sizeof(target.sun_path)) return -1;
    std::memcpy(target.sun_path, address.c_str(), address.size() + 1);
    int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) return -1;
    // A local connection is made at once or refused at once: a stale socket file refuses, a
    // live listener with a full queue says to try again.
    if (connect(socket, reinterpret_cast<sockaddr*>(&target), sizeof(target)) == 0) return socket;
    const bool full = errno == EAGAIN;
    close(socket);
    return full ? -2 : -1;
}

int ConnectTo(const std::string& address, Clock::time_point deadline) {
    for (;;) {
        const int socket = ConnectOnce(address);
        if (socket != -2) return socket;
        if (Clock::now() + RetryPause >= deadline) return -1;
        std::this_thread::sleep_for(RetryPause);
    }
}

bool WriteLine(int socket, std::string_view line, Clock::time_point deadline) {
    std::string data(line);
    data += '\n';
    size_t written = 0;
    while (written < data.size()) {
        if (!WaitFor(socket, POLLOUT, deadline)) return false;
        ssize_t n = send(socket, data.data() + written, data.size() - written, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> ReadLine(int socket, Clock::time_point deadline) {
    std::string line;
    while (line.size() < static_cast<size_t>(MaxLineLength)) {
        if (!WaitFor(socket, POLLIN, deadline)) return std::nullopt;
        char unit = 0;
        ssize_t n = recv(socket, &unit, 1, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return std::nullopt;
        if (unit == '\n') return line;
        line += unit;
    }
    return std::nullopt;
}

std::optional<uint32_t> ParseMessageNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    uint32_t value = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(digit - '0');
    }
    return value;
}

// One connection of a later launch, served inside the running copy's event loop.
class Conversation {
public:
    Conversation(QLocalSocket* socket, const RunningCopyHandlers& handlers)
        : Socket(socket), Handlers(handlers) {}

    // Handles every complete line; false when the peer is to be dropped.
    bool HandleInput() {
        // Asked afresh each round: a handler may have run a loop in which the socket went.
        for (QLocalSocket* socket = Socket.data(); socket; socket = Socket.data()) {
            if (!socket->canReadLine()) return socket->bytesAvailable() <= MaxLineLength;
            QByteArray raw = socket->readLine(MaxLineLength + 1);
            if (!raw.endsWith('\n')) return false;
            raw.chop(1);
            if (!HandleLine(std::string_view(raw.constData(), static_cast<size_t>(raw.size()))))
                return false;
        }
        return true;
    }

private:
    bool HandleLine(std::string_view line) {
        if (!Greeted) {
            if (line != Hello) return false;
            Greeted = true;
            return Answer(Ready);
        }
        if (line == Foreground) {
            if (Handlers.BringToForeground) Handlers.BringToForeground();
            return Answer(Done);
        }
        if (!line.starts_with(SendPrefix)) return false;
        std::optional<uint32_t> message = ParseMessageNumber(line.substr(SendPrefix.size()));
        if (!message) return false;
        const auto& allowed = Handlers.AllowedMessages;
        if (std::find(allowed.begin(), allowed.end(), *message) == allowed.end() ||
            !Handlers.Deliver)
            return Answer(Refused);
        // The handler may run a nested event loop; the socket can go away meanwhile.
        Handlers.Deliver(*message);
        return Answer(Done);
    }

    bool Answer(std::string_view reply) {
        QLocalSocket* socket = Socket.data();
        if (!socket) return false;
        std::string line(reply);
        line += '\n';
        socket->write(line.data(), static_cast<qint64>(line.size()));
        socket->flush();
        return true;
    }

    QPointer<QLocalSocket> Socket;
    const RunningCopyHandlers& Handlers;
    bool Greeted = false;
};

class Listener {
public:
    explicit Listener(RunningCopyHandlers handlers) : Handlers(std::move(handlers)) {}

    void Accept(QLocalSocket* socket) {
        if (!PeerIsThisUser(static_cast<int>(socket->socketDescriptor()))) {
            Drop(socket);
            return;
        }
        std::erase_if(Open, [](const QPointer<QLocalSocket>& open) { return open.isNull(); });
        while (static_cast<int>(Open.size()) >= MaxOpenConnections) {
            Drop(Open.front());
            Open.pop_front();
        }
        Open.emplace_back(socket);
        auto conversation = std::make_shared<Conversation>(socket, Handlers);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, conversation] {
            if (!conversation->HandleInput()) Drop(socket);
        });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A peer that connects and never finishes must not hold a slot for ever.
        QTimer::singleShot(ConnectionDeadlineMs, socket, [socket] { Drop(socket); });
    }

private:
    static void Drop(QLocalSocket* socket) {
        if (!socket) return;
        socket->abort();
        socket->deleteLater();
    }

    RunningCopyHandlers Handlers;
    // Oldest first; a peer already gone leaves an empty pointer behind until the next accept.
    std::deque<QPointer<QLocalSocket>> Open;
};

// The claim: an exclusive lock on a file beside the socket, taken without waiting and kept for
// the life of the process (closed on exec, so programs started from the window do not inherit
// it). The kernel gives it up when the process ends however it ends.
struct Claim {
    int Fd = -1;
    std::string Path;
};

Claim& HeldClaim() {
    static Claim claim;
    return claim;
}

// The same kind of claim on the file beside the store.
Claim& HeldStoreClaim() {
    static Claim claim;
    return claim;
}

enum class ClaimResult { Held, Taken, Failed };

ClaimResult TryClaim(const std::string& lockPath, std::string& problem,
                     Claim& claim = HeldClaim()) {
    if (claim.Fd >= 0 && claim.Path == lockPath) return ClaimResult::Held;
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        problem = lockPath + " cannot be opened: " + std::strerror(errno);
        return ClaimResult::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        if (!taken) problem = lockPath + " cannot be locked: " + std::strerror(errno);
        close(fd);
        return taken ? ClaimResult::Taken : ClaimResult::Failed;
    }
    if (claim.Fd >= 0) close(claim.Fd);
    claim = Claim{fd, lockPath};
    return ClaimResult::Held;
}

void ReleaseClaim() {
    for (Claim* claim : {&HeldClaim(), &HeldStoreClaim()}) {
        if (claim->Fd >= 0) close(claim->Fd);
        *claim = Claim{};
    }
}

// Claims the store for this process. A fresh claim empties the file: until this process
// listens, a later launch finds no address there and asks at its own.
ClaimResult TryClaimStore(const std::string& lockPath) {
    if (lockPath.empty()) return ClaimResult::Failed;
    Claim& claim = HeldStoreClaim();
    const bool heldBefore = claim.Fd >= 0 && claim.Path == lockPath;
    std::string ignored;
    const ClaimResult result = TryClaim(lockPath, ignored, claim);
    if (result == ClaimResult::Held && !heldBefore) {
        // Should this fail, an address left by an owner that is gone only costs a later launch
        // one refused connection.
        const int emptied = ftruncate(claim.Fd, 0);
        (void)emptied;
    }
    return result;
}

// The socket the owner of the store's claim named, or empty while it names none. Only a file
// of this user's is believed; the peer's user is checked again when it answers.
std::string OwnerAddress(const std::string& lockPath) {
    const int fd = open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    struct stat info {};
    std::string address;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid()) {
        char buffer[sizeof(sockaddr_un::sun_path)];
        const ssize_t got = pread(fd, buffer, sizeof buffer, 0);
        if (got > 0) address.assign(buffer, static_cast<size_t>(got));
    }
    close(fd);
    if (address.empty() || address.front() != '/' || address.find('\0') != std::string::npos)
        return {};
    return address;
}

// Names this process's socket in the store's claim, which it holds.
void NameAddressBesideStore(const std::string& address) {
    const Claim& claim = HeldStoreClaim();
    if (claim.Fd < 0) return;
    if (ftruncate(claim.Fd, 0) != 0) return;
    const ssize_t written = pwrite(claim.Fd, address.data(), address.size(), 0);
    (void)written;
}

std::string ClaimPath(const std::string& address) {
    return address + ".lock";
}

// Removes a socket file that nobody serves; only the claim's holder may call it.
void RemoveStaleSocket(const std::string& address) {
    struct stat info {};
    if (lstat(address.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) unlink(address.c_str());
}

struct Publication {
    QPointer<QLocalServer> Server;
    std::unique_ptr<Listener> Serving;
};

Publication& CurrentPublication() {
    static Publication publication;
    return publication;
}

}  // namespace

std::string StoreClaimPath(std::string_view storePath) {
    if (storePath.empty()) return {};
    const std::filesystem::path store(storePath);
    std::error_code error;
    // The store's real path: another path to the same file (a link to it or to its folder)
    // comes to the same claim. A store not made yet is named by its real folder.
    std::filesystem::path real = std::filesystem::canonical(store, error);
    if (error) {
        // Made as the store makes its folders, for this user alone.
        std::filesystem::path made;
        for (const std::filesystem::path& part : store.parent_path()) {
            made /= part;
            mkdir(made.c_str(), 0700);
        }
        const std::filesystem::path folder = std::filesystem::canonical(store.parent_path(), error);
        if (error) return {};
        real = folder / store.filename();
    }
    return real.string() + ".window";
}

std::string RunningCopyAddress(std::u16string_view className, std::u16string_view title) {
    std::string folder = PrivateFolder();
    if (folder.empty()) return {};
    return folder + "/fennimore-" + std::to_string(getuid()) + "-" + SafeName(className) + "-" +
           SafeName(title);
}

struct RunningCopyLinkMaker {
    // The running copy at the address after its greeting, or none. reached tells whether
    // anything listened there; from then on the greeting has at most `wait`.
    static std::optional<RunningCopyLink> Greet(const std::string& address,
                                                Clock::time_point deadline,
                                                std::chrono::milliseconds wait, bool& reached) {
        int socket = ConnectTo(address, deadline);
        reached = socket >= 0;
        if (socket < 0) return std::nullopt;
        deadline = std::min(deadline, Clock::now() + wait);
        RunningCopyLink link(socket, wait);
        if (!PeerIsThisUser(socket)) return std::nullopt;
        if (!WriteLine(socket, Hello, deadline)) return std::nullopt;
        std::optional<std::string> reply = ReadLine(socket, deadline);
        if (!reply || *reply != Ready) return std::nullopt;
        return link;
    }
};

std::optional<RunningCopyLink> RunningCopyLink::Find(std::u16string_view className,
                                                     std::u16string_view title,
                                                     std::chrono::milliseconds wait) {
    bool reached = false;
    return RunningCopyLinkMaker::Greet(RunningCopyAddress(className, title), Clock::now() + wait,
                                       wait, reached);
}

LaunchClaim ClaimOrFindRunningCopy(std::u16string_view className, std::u16string_view title,
                                   std::chrono::milliseconds wait, std::string_view storePath) {
    LaunchClaim result;
    std::string folder = PrivateFolder(&result.Problem);
    if (folder.empty()) return result;
    const std::string address = RunningCopyAddress(className, title);
    const std::string storeLock = StoreClaimPath(storePath);
    // An owner that does not listen yet may still be building its window on a busy machine, so
    // it gets longer than one that listens and stays silent, which gets `wait` from the first
    // time it is reached.
    Clock::time_point deadline = Clock::now() + StartingWaitFactor * wait;
    bool listened = false;
    for (;;) {
        // The store first: its owner may serve a socket in another folder than ours.
        std::string target = address;
        const ClaimResult store = TryClaimStore(storeLock);
        if (store == ClaimResult::Taken) {
            if (std::string named = OwnerAddress(storeLock); !named.empty()) target = named;
        } else {
            switch (TryClaim(ClaimPath(address), result.Problem)) {
                case ClaimResult::Held:
                    result.Standing = LaunchStanding::Owner;
                    return result;
                case ClaimResult::Failed:
                    return result;
                case ClaimResult::Taken:
                    break;
            }
        }
        // The owner may not listen yet, may have pushed this peer out, or may be ending.
        const Clock::time_point asked = Clock::now();
        bool reached = false;
        result.Link = RunningCopyLinkMaker::Greet(target, deadline, wait, reached);
        if (result.Link) {
            result.Standing = LaunchStanding::HandOver;
            return result;
        }
        if (reached && !listened) {
            listened = true;
            deadline = std::min(deadline, asked + wait);
        }
        if (Clock::now() + RetryPause >= deadline) {
            result.Standing = LaunchStanding::OwnerSilent;
            return result;
        }
        std::this_thread::sleep_for(RetryPause);
    }
}

RunningCopyLink::RunningCopyLink(RunningCopyLink&& other) noexcept
    : Socket(std::exchange(other.Socket, -1)), Wait(other.Wait) {}

RunningCopyLink& RunningCopyLink::operator=(RunningCopyLink&& other) noexcept {
    if (this == &other) return *this;
    if (Socket >= 0) close(Socket);
    Socket = std::exchange(other.Socket, -1);
    Wait = other.Wait;
    return *this;
}

RunningCopyLink::~RunningCopyLink() {
    if (Socket >= 0) close(Socket);
}

bool RunningCopyLink::Ask(std::string_view request) {
    Clock::time_point deadline = Clock::now() + Wait;
    if (Socket < 0 || !WriteLine(Socket, request, deadline)) return false;
    std::optional<std::string> reply = ReadLine(Socket, deadline);
    return reply && *reply == Done;
}

bool RunningCopyLink::SendMessage(uint32_t message) {
    return Ask(std::string(SendPrefix) + std::to_string(message));
}

bool RunningCopyLink::BringToForeground() {
    return Ask(Foreground);
}

bool PublishRunningCopy(std::u16string_view className, std::u16string_view title,
                        RunningCopyHandlers handlers, std::string_view storePath) {
    if (!QCoreApplication::instance()) return false;
    std::string address = RunningCopyAddress(className, title);
    if (address.empty()) return false;
    Publication& publication = CurrentPublication();
    delete publication.Server.data();
    publication.Serving.reset();
    std::string problem;
    const std::string storeLock = StoreClaimPath(storePath);
    if (TryClaimStore(storeLock) == ClaimResult::Taken) return false;
    if (TryClaim(ClaimPath(address), problem) != ClaimResult::Held) return false;

    // Whatever socket is there was left by an owner that is gone, or the claim were not ours.
    RemoveStaleSocket(address);
    // The server goes with the application object at the latest.
    auto* server = new QLocalServer(QCoreApplication::instance());
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->setListenBacklogSize(ListenBacklog);
    if (!server->listen(QString::fromStdString(address))) {
        delete server;
        return false;
    }
    publication.Serving = std::make_unique<Listener>(std::move(handlers));
    publication.Server = server;
    NameAddressBesideStore(address);
    Listener* listener = publication.Serving.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, listener] {
        while (QLocalSocket* socket = server->nextPendingConnection())
            listener->Accept(socket);
    });
    return true;
}

void StopPublishingRunningCopy() {
    Publication& publication = CurrentPublication();
    // Closing the server removes its socket file.
    delete publication.Server.data();
    publication.Server = nullptr;
    publication.Serving.reset();
    ReleaseClaim();
}

}  // namespace fen::platform
