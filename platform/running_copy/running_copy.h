#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fen::platform {

// A later launch of the program finds the copy that already runs by the pair of window class
// and title, the way a global window search would. Here the running copy listens on a local
// socket named from the user id and that pair, in a folder only the user can enter; both ends
// check that the other runs as the same user.

// What the running copy does for a later launch. Requests carry no parameters: a pointer or a
// number from another process means nothing here, so only whole messages from the allowed set
// pass.
struct RunningCopyHandlers {
    std::vector<uint32_t> AllowedMessages;
    // Runs the message to its end before the later launch hears that it was handled.
    std::function<void(uint32_t message)> Deliver;
    std::function<void()> BringToForeground;
};

// How long a later launch waits for each answer of the running copy. A copy that does not answer
// in time counts as gone, so that a hung or crashed copy never blocks a new start. The running
// copy may be inside a save that waits up to the settings store's busy timeout (5 s) for
// another program's lock; the wait covers that with room to spare, so that a busy copy is not
// taken for a hung one and a second window started beside it.
constexpr std::chrono::milliseconds RunningCopyAnswerWait{8000};

// A connection from a later launch to the running copy.
class RunningCopyLink {
    friend struct RunningCopyLinkMaker;

public:
    // The running copy for this user and pair, or none when nothing answers (no socket, a stale
    // socket left by a crash, a copy that stays silent or runs as another user).
    static std::optional<RunningCopyLink> Find(
        std::u16string_view className, std::u16string_view title,
        std::chrono::milliseconds wait = RunningCopyAnswerWait);

    RunningCopyLink(RunningCopyLink&& other) noexcept;
    RunningCopyLink& operator=(RunningCopyLink&& other) noexcept;
    RunningCopyLink(const RunningCopyLink&) = delete;
    RunningCopyLink& operator=(const RunningCopyLink&) = delete;
    ~RunningCopyLink();

    // Returns once the running copy has handled the message; false when it refused it or did
    // not answer in time.
    bool SendMessage(uint32_t message);
    bool BringToForeground();

private:
    RunningCopyLink(int socket, std::chrono::milliseconds wait) : Socket(socket), Wait(wait) {}
    bool Ask(std::string_view request);

    int Socket = -1;
    std::chrono::milliseconds Wait;
};

// Only one process at a time may own the window of the pair: the owner holds a lock beside the
// socket for its whole life, so that a launch knows an owner exists even while that owner is
// still starting, is stopped, or has every connection slot taken, and nobody but the owner ever
// replaces the socket.
//
// Given the settings store's path, the owner also holds a lock on a file beside the store (the
// store's real path with ".window" added), which names its socket. Two launches that reach the
// runtime folder by different paths, or of which one cannot use it and falls back to the
// temporary folder, still meet at the store: a later launch hands over to the socket the file
// names. When no file can be made beside the store, the runtime folder's lock alone decides.
enum class LaunchStanding {
    Owner,        // this process holds the claim now; it builds the window and publishes it
    HandOver,     // another process owns the pair and answered: talk to it through Link
    OwnerSilent,  // another process owns the pair but did not answer within the wait
    NoFolder,     // no private folder for the claim; Problem says why
};

struct LaunchClaim {
    LaunchStanding Standing = LaunchStanding::NoFolder;
    std::optional<RunningCopyLink> Link;
    // For NoFolder: a sentence for the user naming the folder and what is wrong with it.
    std::string Problem;
};

// Claims the pair for this process, or finds the process that owns it. Needs nothing of Qt, so
// it can run before anything is built. While the owner is starting or busy, asking is repeated:
// an owner that listens gets `wait` to answer, one that does not listen yet (still building its
// window) four times as long; an owner that ends meanwhile leaves the claim to this process.
LaunchClaim ClaimOrFindRunningCopy(std::u16string_view className, std::u16string_view title,
                                   std::chrono::milliseconds wait = RunningCopyAnswerWait,
                                   std::string_view storePath = {});

// Makes this process the running copy for the pair. Needs the Qt application object. Claims the
// pair first when this process does not hold it yet; false when another process holds it. A
// socket left by an owner that crashed is replaced: holding the claim proves nobody serves it.
bool PublishRunningCopy(std::u16string_view className, std::u16string_view title,
                        RunningCopyHandlers handlers, std::string_view storePath = {});

// The file beside the store whose lock ties the window to it; empty without a store path.
std::string StoreClaimPath(std::string_view storePath);

// Stops answering later launches, removes the socket and gives up the claim. The program calls it
// when its message loop has ended; tests call it between cases.
void StopPublishingRunningCopy();

// The socket's path: $XDG_RUNTIME_DIR when it is a private folder of this user, otherwise a
// private folder under the temporary directory. Empty when no safe folder can be had.
std::string RunningCopyAddress(std::u16string_view className, std::u16string_view title);

}  // namespace fen::platform
