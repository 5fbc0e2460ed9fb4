#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/translatable.h"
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
// is kept in the secret store once the server has accepted it (KeepAcceptedAccess).
struct ServerAccess {
    sync::ServerAddress Address;
    sync::DavOptions Options;
    bool PasswordGiven = false;  // read from stdin or typed, not from the secret store
    bool AuthorityGiven = false;  // --ca-file, not the one kept from an earlier run
};

// Fills access for the server address text from the command's options: the user from --user
// or the address; the certificate authority from --ca-file, else the one kept for the server; the password from standard input (--password-stdin), else the secret store,
// else asked at the terminal without echo. False with problem (a sentence for the user, never
// holding the password) when the address is wrong or no password can be had.
bool ResolveServerAccess(const std::string& text, const CommandLine& line, ServerAccess& access,
                         std::string& problem);

// After the server accepted what was given on this run, keeps the password in the secret store
// and a copy of the certificate authority for the next runs (publish from the timer has no
// options). Returns warnings for the user, one sentence each, when something was not kept.
std::vector<std::string> KeepAcceptedAccess(const ServerAccess& access);

// What the user can do about a failure, as words to add to its message (empty, or starting
// with a space): give the user name when a server wants a password and none was named, give
// --ca-file when no known authority issued the certificate.
std::string ServerFailureHint(sync::DavFailure kind, bool unknownAuthority,
                              const ServerAccess& access);

// Said after a certificate no known authority issued (DavError::UnknownAuthority).
inline constexpr std::u16string_view AuthorityHint =
    FEN_TR("Companion",
           "If the server's certificate comes from a certificate authority of your own, give "
           "that authority's certificate with --ca-file FILE; it is kept for the next runs.");

}  // namespace fen
