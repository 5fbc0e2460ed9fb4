#pragma once

#include <optional>
#include <string>

#include "platform/contacts/contacts_service.h"

namespace fen {

// The window's reader of an address book on a server, set as the contacts service's server
// reader at start: the password from the secret store, else asked (and asked again once when
// the server refuses it); the book chosen from a list when there are several; progress while
// the cards come. A password the server took is kept in the secret store.
std::optional<platform::ServerContacts> ReadServerContacts(const std::string& address,
                                                           std::string& problem);

}  // namespace fen
