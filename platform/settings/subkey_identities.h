#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/settings/settings_store.h"

namespace fen::platform {

// A subkey's name (UTF-8, as stored) and its identity.
using SubkeyIdentity = std::pair<std::string, std::string>;

// Stable, globally unique identities for the subkeys of the key at path (below the current-user
// root), for outside programs that must recognise an entry again, such as a calendar that
// matches events by UID. A subkey without one gets a random UUID, kept in a table of the
// store's own beside its keys. A key deleted and created again is a new key and gets a new
// identity, so an identity never passes to another entry. The registry values stay as they
// are and the store's version is unchanged, so a copy of the program that does not know the
// table reads the file unchanged.
//
// No store or no such key gives an empty list. identities comes in no particular order.
// detail receives a sentence naming the file when the store cannot be read or the new
// identities cannot be kept.
SettingsStatus SubkeyIdentities(std::u16string_view path, std::vector<SubkeyIdentity>& identities,
                                std::string& detail);

}  // namespace fen::platform
