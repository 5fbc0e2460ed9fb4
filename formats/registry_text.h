#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_store.h"

// The classic registry text format for export and import of the settings store:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\...]
//   "Name"="text"
//   "Number"=dword:0000001e
//   "Other"=hex(N):01,02,...
//   "Gone"=-
//   [-HKEY_CURRENT_USER\Software\...\Removed]
//
// Written as UTF-8; read as UTF-8 (with or without a byte order mark) or as UTF-16LE with one.
namespace fen::platform {

// One change read from a text file. Paths are below the current-user root.
struct RegistryChange {
    enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
    Kind What = Kind::CreateKey;
    std::u16string Path;
    std::u16string Name;
    uint32_t Type = 0;
    std::string Data;
};

// The key at path (below the current-user root) and everything below it as text. A key that
// does not exist gives the header alone. Fails, with a sentence in error, when the store cannot
// be read or a name cannot be written in the format (a line break in a name).
SettingsStatus ExportRegistryText(std::u16string_view path, std::string& text, std::string& error);

// Reads the whole text before anything is changed; error names the line of the first fault.
bool ParseRegistryText(std::string_view bytes, std::vector<RegistryChange>& changes,
                       std::string& error);

// Applies the changes in one transaction: all of them are stored, or none.
SettingsStatus ApplyRegistryChanges(const std::vector<RegistryChange>& changes, std::string& error);

}  // namespace fen::platform
