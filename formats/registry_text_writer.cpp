#include "formats/registry_text_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "formats/registry_text.h"
#include "formats/unicode_text.h"

namespace fen::formats {

namespace {

constexpr std::string_view Header = "Windows Registry Editor Version 5.00";
constexpr std::string_view RootName = "HKEY_CURRENT_USER";
// Hex data is wrapped before this column, as the classic editor does.
constexpr size_t WrapColumn = 76;
// Large enough that handing on costs little, small enough that it costs no memory to speak of.
constexpr size_t PieceSize = 64 * 1024;

// Appends the text in quotes, with backslashes and quotes escaped.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// A text value that the quoted form gives back byte for byte: UTF-16 units ending in the one
// zero unit, convertible to UTF-8, without line breaks.
bool AsQuotedText(std::string_view data, std::string& utf8) {
    if (data.size() < 2 || data.size() % 2 != 0) return false;
    std::u16string units(data.size() / 2, u'\0');
    std::memcpy(units.data(), data.data(), data.size());
    if (units.back() != u'\0') return false;
    units.pop_back();
    if (units.find(u'\0') != std::u16string::npos) return false;
    if (!Utf16ToUtf8(units, utf8)) return false;
    return !HasLineBreak(utf8);
}

}  // namespace

RegistryTextWriter::RegistryTextWriter(std::string_view rootPath, Sink sink)
    : Root(std::string(RootName) + (rootPath.empty() ? "" : "\\" + std::string(rootPath))),
      Destination(std::move(sink)) {
    Out = std::string(Header) + "\n\n";
}

bool RegistryTextWriter::Fail(std::string problem) {
    Failed = true;
    Problem = std::move(problem);
    return false;
}

bool RegistryTextWriter::Spill() {
    if (!Destination || Out.size() < PieceSize) return true;
    if (!Destination(Out)) return Fail("");
    Out.clear();
    return true;
}

bool RegistryTextWriter::BeginKey(std::string_view path) {
    if (Failed) return false;
    if (InKey) Out += '\n';
    KeyPath = path.empty() ? Root : Root + "\\" + std::string(path);
    if (HasLineBreak(KeyPath)) return Fail("the key " + KeyPath + " has a line break in its name");
    InKey = true;
    Out += '[';
    Out += KeyPath;
    Out += "]\n";
    return Spill();
}

bool RegistryTextWriter::AddValue(std::string_view name, uint32_t type, std::string_view data) {
    if (Failed) return false;
    if (HasLineBreak(name)) return Fail("a value of " + KeyPath + " has a line break in its name");
    const size_t lineStart = Out.size();
    if (name.empty()) {
        Out += '@';
    } else {
        AppendQuoted(Out, name);
    }
    Out += '=';
    std::string text;
    if (type == RegistryTypeText && AsQuotedText(data, text)) {
        AppendQuoted(Out, text);
        Out += '\n';
        return Spill();
    }
    if (type == RegistryTypeNumber && data.size() == 4) {
        uint32_t number = 0;
        std::memcpy(&number, data.data(), 4);
        char digits[16];
        std::snprintf(digits, sizeof digits, "dword:%08x", number);
        Out += digits;
        Out += '\n';
        return Spill();
    }
    if (type == 3) {
        Out += "hex:";
    } else {
        char prefix[24];
        std::snprintf(prefix, sizeof prefix, "hex(%x):", type);
        Out += prefix;
    }
    if (!AppendHex(data, Out.size() - lineStart)) return false;
    Out += '\n';
    return Spill();
}

// Two hex digits a byte, separated by commas; a line that has reached the wrap column ends in
// "\" and the data goes on after two spaces. column is where the first byte starts. Written a
// block at a time straight into the text, which is handed on between blocks.
bool RegistryTextWriter::AppendHex(std::string_view data, size_t column) {
    constexpr char Digits[] = "0123456789abcdef";
    constexpr size_t Block = 16 * 1024;
    // At most seven characters a byte: two digits, a comma and a line's end.
    constexpr size_t MostPerByte = 7;
    size_t i = 0;
    while (i < data.size()) {
        const size_t end = std::min(data.size(), i + Block);
        const size_t at = Out.size();
        Out.resize(at + (end - i) * MostPerByte);
        char* p = Out.data() + at;
        for (; i < end; ++i) {
            const auto byte = static_cast<unsigned char>(data[i]);
            *p++ = Digits[byte >> 4];
            *p++ = Digits[byte & 0xF];
            if (i + 1 == data.size()) continue;
            *p++ = ',';
            column += 3;
            if (column >= WrapColumn) {
                std::memcpy(p, "\\\n  ", 4);
                p += 4;
                column = 2;
            }
        }
        Out.resize(static_cast<size_t>(p - Out.data()));
        if (!Spill()) return false;
    }
    return true;
}

bool RegistryTextWriter::Finish() {
    if (Failed) return false;
    if (InKey) Out += '\n';
    InKey = false;
    if (!Destination || Out.empty()) return true;
    if (!Destination(Out)) return Fail("");
    Out.clear();
    return true;
}

}  // namespace fen::formats
