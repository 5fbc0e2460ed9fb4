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

// Makes this process the running copy for the pair until the Qt application ends. Needs the Qt
// application object. A socket left behind by a crashed copy is replaced; a copy that still
// answers keeps its socket and false is returned (this process then runs unannounced).
bool PublishRunningCopy(std::u16string_view className, std::u16string_view title,
                        RunningCopyHandlers handlers);

// Stops answering later launches and removes the socket (tests; the end of the application does
// it by itself).
void StopPublishingRunningCopy();

// The socket's path: $XDG_RUNTIME_DIR when it is a private folder of this user, otherwise a
// private folder under the temporary directory. Empty when no safe folder can be had.
std::string RunningCopyAddress(std::u16string_view className, std::u16string_view title);

}  // namespace fen::platform
