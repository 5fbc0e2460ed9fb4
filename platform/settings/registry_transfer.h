#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/registry_text.h"
#include "platform/settings/settings_store.h"

// Export and import of the settings store in the registry text format (formats/registry_text.h).
namespace fen::platform {

// The key at path (below the current-user root) and everything below it as text. A key that
// does not exist gives the header alone. Fails, with a sentence in error, when the store cannot
// be read or a name cannot be written in the format (a line break in a name). Keys whose values
// cannot be read whole give their values that can be read and Damaged, with error naming them.
SettingsStatus ExportRegistryText(std::u16string_view path, std::string& text, std::string& error);

// The same text handed to sink in pieces as the store is read, so that a large store or value
// never sits in memory as text. A piece is handed on only once there is more than a little
// text, and nothing after a failure; a sink that refuses ends the export with Failed.
using RegistryTextSink = std::function<bool(std::string_view piece)>;
SettingsStatus ExportRegistryText(std::u16string_view path, const RegistryTextSink& sink,
                                  std::string& error);

// Applies the changes in one transaction: all of them are stored, or none.
SettingsStatus ApplyRegistryChanges(const std::vector<formats::RegistryChange>& changes,
                                    std::string& error);

}  // namespace fen::platform
