#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fen::platform {

// What the window asks when contacts come from a server. Each is modal over the active window
// and needs a running QApplication.

struct ServerLogin {
    std::string User;
    std::string Password;
};

// Asks for the user name (filled in with user) and the password for server; nothing when
// cancelled.
std::optional<ServerLogin> AskForServerLogin(std::string_view server, std::string_view user);

// Asks which of the server's address books to import; the chosen name, nothing when cancelled.
std::optional<std::string> AskForAddressBook(std::string_view server,
                                             const std::vector<std::string>& names);

// How far a fetch from server has come, shown only when it lasts longer than half a second.
// The window keeps painting while the fetch waits for the network.
class ServerProgress {
public:
    explicit ServerProgress(std::string_view server);
    ~ServerProgress();
    ServerProgress(const ServerProgress&) = delete;
    ServerProgress& operator=(const ServerProgress&) = delete;

    void Set(int64_t done, int64_t total);

private:
    struct Window;
    std::unique_ptr<Window> Self;
};

}  // namespace fen::platform
