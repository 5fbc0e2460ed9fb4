#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Writes registry text (formats/registry_text.h) a key and a value at a time. With a sink the
// text is handed on in pieces as it grows, also in the middle of a long value, so that a store
// or a value larger than memory comfortably holds never sits in memory as text.
namespace fen::formats {

class RegistryTextWriter {
public:
    // Takes the next piece of text; false when it could not be written, which ends the writing.
    using Sink = std::function<bool(std::string_view piece)>;

    // Sections are written under HKEY_CURRENT_USER\rootPath (UTF-8, "" for the root itself).
    // Without a sink the whole text is kept in Text().
    explicit RegistryTextWriter(std::string_view rootPath, Sink sink = {});

    // Starts the section of the key at path, relative to the root ("" for the root itself).
    // Each call returns false once writing has failed: a name the format cannot hold (a line
    // break), with a sentence in Error(), or a sink that refused.
    bool BeginKey(std::string_view path);
    bool AddValue(std::string_view name, uint32_t type, std::string_view data);
    // Ends the last section and hands on the rest; nothing is handed on after a failure.
    bool Finish();

    const std::string& Text() const { return Out; }
    const std::string& Error() const { return Problem; }

private:
    bool Fail(std::string problem);
    // Hands the text on once it holds a piece; without a sink it is kept.
    bool Spill();
    bool AppendHex(std::string_view data, size_t column);

    std::string Root;
    Sink Destination;
    std::string Out;
    std::string Problem;
    std::string KeyPath;
    bool InKey = false;
    bool Failed = false;
};

}  // namespace fen::formats
