#pragma once

#include <string>

#include "cli/command_line.h"
#include "sync/dav_client.h"
#include "sync/server_login.h"

namespace fen {

// The options of every command that talks to a server.
inline constexpr CommandOption ServerOptions[] = {
    {"--user", true},             // the user name (also "https://NAME@host/")
    {"--password-stdin", false},  // the password is the first line of standard input
    {"--ca-file", true},          // PEM certificate authorities trusted besides the system's
};
inline constexpr const char* ServerOptionsUsage =
    "[--user NAME] [--password-stdin] [--ca-file FILE]";

// Where to connect and with what. A password read from standard input or typed at the terminal
// is kept in the secret store once the server has accepted it (KeepAcceptedPassword).
struct ServerAccess {
    sync::ServerAddress Address;
    sync::DavOptions Options;
    bool PasswordGiven = false;  // read from stdin or typed, not from the secret store
};

// Fills access for the server address text from the command's options: the user from --user
// or the address; the password from standard input (--password-stdin), else the secret store,
// else asked at the terminal without echo. False with problem (a sentence for the user, never
// holding the password) when the address is wrong or no password can be had.
bool ResolveServerAccess(const std::string& text, const CommandLine& line, ServerAccess& access,
                         std::string& problem);

// After the server accepted a password given on this run, keeps it in the secret store. Returns
// a warning for the user when it could not be kept, else empty.
std::string KeepAcceptedPassword(const ServerAccess& access);

}  // namespace fen
