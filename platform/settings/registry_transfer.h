#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/registry_text.h"
#include "platform/settings/settings_store.h"

// Export and import of the settings store in the registry text format (formats/registry_text.h).
namespace fen::platform {

// The key at path (below the current-user root) and everything below it as text. A key that
// does not exist gives the header alone. Fails, with a sentence in error, when the store cannot
// be read or a name cannot be written in the format (a line break in a name).
SettingsStatus ExportRegistryText(std::u16string_view path, std::string& text, std::string& error);

// Applies the changes in one transaction: all of them are stored, or none.
SettingsStatus ApplyRegistryChanges(const std::vector<formats::RegistryChange>& changes,
                                    std::string& error);

}  // namespace fen::platform
