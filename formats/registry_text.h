#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
namespace fen::formats {

// Value types the text writes in their own forms; any other is written as hex(N).
inline constexpr uint32_t RegistryTypeText = 1;
inline constexpr uint32_t RegistryTypeNumber = 4;

// One key of a tree to write. Names and paths are UTF-8; a path is relative to the written
// root ("" for the root itself) with "\" between names. Data is the value's stored bytes.
struct RegistryValue {
    std::string Name;
    uint32_t Type = 0;
    std::string Data;
};
struct RegistryKey {
    std::string Path;
    std::vector<RegistryValue> Values;
};

// One change read from a text file. Paths are below the current-user root.
struct RegistryChange {
    enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
    Kind What = Kind::CreateKey;
    std::u16string Path;
    std::u16string Name;
    uint32_t Type = 0;
    std::string Data;
};

// The header and every key of the tree, each key as a section under
// HKEY_CURRENT_USER\rootPath (rootPath UTF-8, "" for the current-user root itself). Fails, with
// a sentence in error, when a name cannot be written in the format (a line break in a name).
bool FormatRegistryText(std::string_view rootPath, std::span<const RegistryKey> tree,
                        std::string& text, std::string& error);

// Reads the whole text before anything is changed; error names the line of the first fault.
bool ParseRegistryText(std::string_view bytes, std::vector<RegistryChange>& changes,
                       std::string& error);

// Takes each change as it is read (it may move from it); false from it ends the reading
// (false, error empty).
using RegistryChangeSink = std::function<bool(RegistryChange&)>;
// The same reading, each change handed to take and none kept, so that a large file costs no
// memory per change: a caller that must not act on a faulty file reads it twice, once to check.
bool ParseRegistryText(std::string_view bytes, const RegistryChangeSink& take,
                       std::string& error);

}  // namespace fen::formats
