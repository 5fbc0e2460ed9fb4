#pragma once

#include <string>
#include <string_view>

#include "sync/dav_client.h"

namespace fen::sync {

// A server address as the user gives it: "https://alice@dav.example.org/", split into the
// address without the user and the user. A password written into the address is refused: it
// would end up in the remembered source, the shell's history and the process list.
struct ServerAddress {
    std::string Address;  // scheme, host, port and path, no user information
    std::string User;     // from the address; empty when it has none
};
bool SplitServerAddress(std::string_view text, ServerAddress& out, std::string& problem);

// address with user written into it ("https://alice@host/"), as a source is remembered: the
// user name is not secret, and the next run needs it to find the password.
std::string AddressWithUser(std::string_view address, std::string_view user);

// "host" or "host:port" of an address, as messages and dialogs name the server.
std::string ServerName(std::string_view address);

// The name a password is kept under in the secret store: the server's origin and the user,
// so that one password serves both the address book and the calendar on that server.
std::string PasswordName(std::string_view address, std::string_view user);

// The stored password for user on that server; false with problem set when there is none
// (problem empty) or the secret store could not be asked (problem says why).
bool LoadPassword(std::string_view address, std::string_view user, std::string& password,
                  std::string& problem);
// Keeps a password the server has just accepted; false with problem when the store refused.
bool KeepPassword(std::string_view address, std::string_view user, const std::string& password,
                  std::string& problem);

// $XDG_STATE_HOME/fennimore/<sub> (~/.local/state when unset), where the companion keeps what
// it knows of servers; empty when neither XDG_STATE_HOME nor HOME is set.
std::string ServerStateFolder(std::string_view sub);

// Bounds each wait for the secret store; see platform::LimitSecretStoreWait.
void LimitPasswordStoreWait(int32_t milliseconds);

// The certificate authority file that served the server at address (its origin) when it last
// answered, kept as a copy of the user's alone in the state folder
// ($XDG_STATE_HOME/fennimore/authorities, ~/.local/state when unset); empty when none was kept.
std::string RememberedAuthority(std::string_view address);
// Keeps a copy of caFile for the server at address; false with problem when it cannot be
// written. The copy, not the path: the file given may be a temporary one.
bool RememberAuthority(std::string_view address, const std::string& caFile, std::string& problem);

// DavOptions with the defaults, the request timeout from $FENNIMORE_DAV_TIMEOUT (whole seconds,
// 1 .. 600) when set, for slow servers and for tests.
DavOptions DefaultDavOptions();

}  // namespace fen::sync
