/*
 * Reads and writes registry text. ParseRegistryText refuses UTF-16 without a mark, turns the file
 * into UTF-8 text, splits it into trimmed and numbered lines, checks the header, and joins hex
 * data lines that continue with "\". It then hands each logical line to Parser, which tracks the
 * current key and passes each RegistryChange to the sink. The vector overload collects changes
 * through such a sink and drops them all on failure. FormatRegistryText drives RegistryTextWriter
 * over a key tree.
 */
#include "formats/registry_text.h"

#include <algorithm>
#include <cstring>

#include "formats/registry_text_writer.h"
#include "formats/unicode_text.h"

namespace fen::formats {

namespace {

constexpr std::string_view Header = "Windows Registry Editor Version 5.00";
constexpr std::string_view RootName = "HKEY_CURRENT_USER";
// --- Reading -------------------------------------------------------------------------------

// Registry text never holds a zero byte; UTF-16 without its byte order mark is full of them,
// every other byte. Told apart, the user hears what to do instead of "expected header".
bool LooksLikeUtf16WithoutMark(std::string_view bytes) {
    // At most the first 512 bytes, rounded down to an even count so that the bytes pair up as
    // UTF-16 units; zeros are counted separately at even and odd offsets.
    const size_t sample = std::min<size_t>(bytes.size(), 512) & ~size_t{1};
    if (sample < 2) return false;
    size_t zeroEven = 0;
    size_t zeroOdd = 0;
    for (size_t i = 0; i < sample; ++i) {
        if (bytes[i] != '\0') continue;
        (i % 2 == 0 ? zeroEven : zeroOdd) += 1;
    }
    const size_t pairs = sample / 2;
    // True when more than half the units have a zero in the same position; ASCII text in UTF-16LE,
    // for example, has a zero at every odd offset, so zeroOdd equals pairs.
    return zeroOdd * 2 > pairs || zeroEven * 2 > pairs;
}

// The file's text as UTF-8: UTF-8 input (its mark dropped) is used where it lies, UTF-16 is
// converted into utf8, which then holds it.
bool DecodeFile(std::string_view bytes, std::string& utf8, std::string_view& text) {
    // FF FE is the UTF-16LE byte order mark. An odd byte count cannot hold whole units and is
    // refused.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        if (bytes.size() % 2 != 0) return false;
        std::u16string units((bytes.size() - 2) / 2, u'\0');
        std::memcpy(units.data(), bytes.data() + 2, bytes.size() - 2);
        if (!Utf16ToUtf8(units, utf8)) return false;
        // text then points into utf8, so utf8 must stay alive as long as text is used;
        // ParseRegistryText keeps it alive for the whole reading.
        text = utf8;
        return true;
    }
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // Checked a line at a time: a file of hundreds of megabytes converted whole would take
    // twice its size again.
    std::u16string check;
    for (size_t start = 0; start < bytes.size();) {
        size_t end = bytes.find('\n', start);
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        // check is only scratch space and just the success counts. Cutting after '\n' never splits
        // a UTF-8 sequence, since 0x0A never occurs inside one.
        if (!Utf8ToUtf16(bytes.substr(start, end - start), check)) return false;
        start = end;
    }
    // No copy is made: text views the caller's bytes, with any UTF-8 mark already skipped.
    text = bytes;
    return true;
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Reads a quoted text at the start of rest; on success rest holds what follows it.
bool ReadQuoted(std::string_view& rest, std::string& text) {
    if (rest.empty() || rest.front() != '"') return false;
    text.clear();
    for (size_t i = 1; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"') {
            rest.remove_prefix(i + 1);
            return true;
        }
        if (c == '\\') {
            if (i + 1 >= rest.size() || (rest[i + 1] != '\\' && rest[i + 1] != '"')) return false;
            text += rest[++i];
            continue;
        }
        text += c;
    }
    return false;
}

bool HexDigit(char c, uint32_t& value) {
    if (c >= '0' && c <= '9') {
        value = static_cast<uint32_t>(c - '0');
        return true;
    }
    if (c >= 'a' && c <= 'f') {
        value = static_cast<uint32_t>(c - 'a' + 10);
        return true;
    }
    if (c >= 'A' && c <= 'F') {
        value = static_cast<uint32_t>(c - 'A' + 10);
        return true;
    }
    return false;
}

// Allows one to eight digits, so the value always fits in 32 bits. "1e" gives 30, and "123456789"
// is refused.
bool ParseHexNumber(std::string_view digits, uint32_t& value) {
    if (digits.empty() || digits.size() > 8) return false;
    value = 0;
    for (const char c : digits) {
        uint32_t digit = 0;
        if (!HexDigit(c, digit)) return false;
        value = value * 16 + digit;
    }
    return true;
}

bool ParseHexBytes(std::string_view text, std::string& data) {
    data.clear();
    text = TrimSpaces(text);
    // Data that is empty or only blanks gives zero bytes and succeeds, as with "hex(7):" followed
    // by nothing.
    if (text.empty()) return true;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string_view item = TrimSpaces(text.substr(
            start, comma == std::string_view::npos ? text.size() - start : comma - start));
        uint32_t value = 0;
        // Each item must be exactly two digits after trimming, so "1" or "001" fails, and a
        // trailing comma leaves an empty last item that fails too.
        if (item.size() != 2 || !ParseHexNumber(item, value)) return false;
        data.push_back(static_cast<char>(value));
        if (comma == std::string_view::npos) return true;
        start = comma + 1;
    }
}

// Both sides go through AsciiLower before comparing, so the prefix test ignores case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           AsciiLower(text.substr(0, prefix.size())) == AsciiLower(prefix);
}

// Keeps state from line to line: CurrentPath of the last section, HaveKey after a key that is
// being created, and InDeletedKey after one being deleted. Values are accepted only while HaveKey
// is set. Take is held by reference, so the sink must outlive the Parser.
class Parser {
public:
    explicit Parser(const RegistryChangeSink& take) : Take(take) {}

    bool Line(std::string_view line, std::string& problem) {
        // Lines arrive already trimmed; blank lines and lines starting with ';' produce no change,
        // and the first character decides what kind of line it is.
        if (line.empty() || line.front() == ';') return true;
        if (line.front() == '[') return Section(line, problem);
        if (line.front() == '"' || line.front() == '@') return Value(line, problem);
        problem = "a line that is neither a key nor a value";
        return false;
    }

private:
    bool Section(std::string_view line, std::string& problem) {
        // rfind takes the last "]", so a "]" inside the name stays part of it; only spaces or tabs
        // may follow the last one.
        const size_t close = line.rfind(']');
        if (close == std::string_view::npos || !TrimSpaces(line.substr(close + 1)).empty()) {
            problem = "a key without its closing \"]\"";
            return false;
        }
        std::string_view path = line.substr(1, close - 1);
        const bool remove = !path.empty() && path.front() == '-';
        if (remove) path.remove_prefix(1);
        // The root name, compared without regard to case, must be followed by "\" or end the path.
        // That is why "HKEY_CURRENT_USERS\A" is refused.
        if (!StartsWithNoCase(path, RootName) ||
            (path.size() > RootName.size() && path[RootName.size()] != '\\')) {
            problem = "a key outside HKEY_CURRENT_USER";
            return false;
        }
        // Drops the root and its backslash; for the bare root, min stops at the end and leaves an
        // empty path, which stands for the root itself.
        path.remove_prefix(std::min(path.size(), RootName.size() + 1));
        if (!Utf8ToUtf16(path, CurrentPath)) {
            problem = "a key name that is not valid text";
            return false;
        }
        // A section for the root itself may create it, but deleting it is refused.
        if (remove && CurrentPath.empty()) {
            problem = "deleting HKEY_CURRENT_USER itself";
            return false;
        }
        // After a deleted key, values are refused until a later section creates a key.
        HaveKey = !remove;
        InDeletedKey = remove;
        RegistryChange change;
        change.What = remove ? RegistryChange::Kind::DeleteKey : RegistryChange::Kind::CreateKey;
        change.Path = CurrentPath;
        // Stopped clears problem, so the caller ends the reading with no error text.
        if (!Take(change)) return Stopped(problem);
        return true;
    }

    bool Value(std::string_view line, std::string& problem) {
        if (!HaveKey) {
            problem = InDeletedKey ? "a value inside a key that is being deleted"
                                   : "a value before the first key";
            return false;
        }
        std::string_view rest = line;
        std::string name;
        // "@" stands for the default value, whose name stays empty.
        if (rest.front() == '@') {
            rest.remove_prefix(1);
        } else if (!ReadQuoted(rest, name)) {
            problem = "a value name without its closing quote or with a bad escape";
            return false;
        }
        rest = TrimSpaces(rest);
        if (rest.empty() || rest.front() != '=') {
            problem = "a value without \"=\"";
            return false;
        }
        rest = TrimSpaces(rest.substr(1));
        RegistryChange change;
        change.Path = CurrentPath;
        if (!Utf8ToUtf16(name, change.Name)) {
            problem = "a value name that is not valid text";
            return false;
        }
        if (!Data(rest, change, problem)) return false;
        if (!Take(change)) return Stopped(problem);
        return true;
    }

    // Fills What, Type and Data. A lone "-" deletes the value; the other forms set it.
    static bool Data(std::string_view rest, RegistryChange& change, std::string& problem) {
        if (rest == "-") {
            change.What = RegistryChange::Kind::DeleteValue;
            return true;
        }
        change.What = RegistryChange::Kind::SetValue;
        if (!rest.empty() && rest.front() == '"') {
            std::string text;
            if (!ReadQuoted(rest, text) || !TrimSpaces(rest).empty()) {
                problem = "a text value without its closing quote or with a bad escape";
                return false;
            }
            std::u16string units;
            if (!Utf8ToUtf16(text, units)) {
                problem = "a text value that is not valid text";
                return false;
            }
            // Text is stored as its UTF-16 units plus a terminating zero unit, so "x" becomes four
            // bytes.
            units.push_back(u'\0');
            change.Type = RegistryTypeText;
            change.Data.assign(reinterpret_cast<const char*>(units.data()), units.size() * 2);
            return true;
        }
        if (StartsWithNoCase(rest, "dword:")) {
            uint32_t number = 0;
            if (!ParseHexNumber(rest.substr(6), number)) {
                problem = "a dword that is not one to eight hex digits";
                return false;
            }
            change.Type = RegistryTypeNumber;
            // The number's four bytes are stored in memory order, so on a little-endian machine
            // "dword:0000001E" gives 1e 00 00 00.
            change.Data.assign(reinterpret_cast<const char*>(&number), 4);
            return true;
        }
        if (StartsWithNoCase(rest, "hex:")) {
            // "hex:" gives type 3, while "hex(N):" reads N in hex, so "hex(7):" gives type 7 and
            // "hex(b):" gives type 11.
            change.Type = 3;
            rest.remove_prefix(4);
        } else if (StartsWithNoCase(rest, "hex(")) {
            const size_t close = rest.find("):");
            if (close == std::string_view::npos ||
                !ParseHexNumber(rest.substr(4, close - 4), change.Type)) {
                problem = "a hex(N) type that is not a hex number";
                return false;
            }
            rest.remove_prefix(close + 2);
        } else {
            problem = "value data that is not \"text\", dword:, hex: or hex(N):";
            return false;
        }
        if (!ParseHexBytes(rest, change.Data)) {
            problem = "hex data that is not two-digit bytes separated by commas";
            return false;
        }
        return true;
    }

    // The sink asked for no more changes; the reading ends there, with no line at fault.
    static bool Stopped(std::string& problem) {
        problem.clear();
        return false;
    }

    const RegistryChangeSink& Take;
    std::u16string CurrentPath;
    bool HaveKey = false;
    bool InDeletedKey = false;
};

// Only lines for values whose data starts with "hex" may continue onto the next line; a text value
// that ends in "\" is not joined to anything.
bool IsHexValue(std::string_view line) {
    std::string name;
    if (line.empty()) return false;
    if (line.front() == '@') {
        line.remove_prefix(1);
    } else if (!ReadQuoted(line, name)) {
        return false;
    }
    line = TrimSpaces(line);
    if (line.empty() || line.front() != '=') return false;
    return StartsWithNoCase(TrimSpaces(line.substr(1)), "hex");
}

std::string LineError(size_t line, const std::string& problem) {
    return "line " + std::to_string(line) + ": " + problem;
}

}  // namespace

// Stops at the first key that BeginKey refuses. The result of AddValue is not checked because a
// failed writer refuses every later call and Finish then reports the failure.
bool FormatRegistryText(std::string_view rootPath, std::span<const RegistryKey> tree,
                        std::string& text, std::string& error) {
    RegistryTextWriter writer(rootPath);
    for (const RegistryKey& key : tree) {
        if (!writer.BeginKey(key.Path)) break;
        for (const RegistryValue& value : key.Values)
            writer.AddValue(value.Name, value.Type, value.Data);
    }
    const bool written = writer.Finish();
    text = writer.Text();
    error = writer.Error();
    return written;
}

bool ParseRegistryText(std::string_view bytes, const RegistryChangeSink& take, std::string& error) {
    error.clear();
    // Either UTF-16 mark counts here, so a big-endian file with its mark is not reported as
    // markless; DecodeFile then decides about it.
    const bool hasMark =
        bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF");
    if (!hasMark && LooksLikeUtf16WithoutMark(bytes)) {
        error =
            "the file is UTF-16 without a byte order mark; save it as UTF-8, or as "
            "UTF-16LE with a byte order mark";
        return false;
    }
    std::string converted;
    std::string_view text;
    if (!DecodeFile(bytes, converted, text)) {
        error = "the file is neither UTF-8 nor UTF-16LE with a byte order mark";
        return false;
    }
    // The lines are taken one at a time, trimmed, with their numbers.
    size_t next = 0;
    size_t lineNumber = 0;
    bool more = true;
    // Each call takes the text up to the next "\n", drops a trailing "\r" and trims spaces and
    // tabs. more turns false after the last piece, so text ending in "\n" yields one final empty
    // line. lineNumber counts every line, blank ones included.
    auto nextLine = [&](std::string_view& line) {
        if (!more) return false;
        size_t end = text.find('\n', next);
        if (end == std::string_view::npos) {
            end = text.size();
            more = false;
        }
        line = text.substr(next, end - next);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = TrimSpaces(line);
        next = end + 1;
        ++lineNumber;
        return true;
    };
    std::string_view line;
    bool found = false;
    // Skips blank lines before the header. If only blank lines exist, such as "\n\n" read as three
    // empty lines, the file counts as empty.
    while ((found = nextLine(line)) && line.empty()) {
    }
    if (!found) {
        error = "the file is empty";
        return false;
    }
    if (line != Header) {
        error = LineError(lineNumber, "expected \"" + std::string(Header) + "\"");
        return false;
    }
    Parser parser(take);
    std::string logical;
    while (nextLine(line)) {
        // Errors name the line where a joined value starts. Continuation lines still advance
        // lineNumber, so a fault on the next value names its own line correctly.
        const size_t first = lineNumber;
        logical = line;
        // Hex data may go on over lines that end in "\".
        std::string_view following;
        // Each "\" at the end is dropped and the next trimmed line, with its indent removed by
        // trimming, is appended, so "hex:01,ff,\" followed by "  10" becomes "hex:01,ff,10". If
        // the file ends right after a "\", the backslash stays and the hex data is refused.
        while (IsHexValue(logical) && !logical.empty() && logical.back() == '\\' &&
               nextLine(following)) {
            logical.pop_back();
            logical += following;
        }
        std::string problem;
        if (!parser.Line(logical, problem)) {
            // An empty problem means the sink stopped the reading, so error stays empty.
            if (!problem.empty()) error = LineError(first, problem);
            return false;
        }
    }
    return true;
}

bool ParseRegistryText(std::string_view bytes, std::vector<RegistryChange>& changes,
                       std::string& error) {
    changes.clear();
    // A change a line at most: room made once instead of the changes moved at every growth.
    changes.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    const bool read = ParseRegistryText(
        bytes,
        [&changes](RegistryChange& change) {
            changes.push_back(std::move(change));
            return true;
        },
        error);
    // On failure, changes read from earlier lines are dropped as well, so the caller gets either
    // all of them or none.
    if (!read) changes.clear();
    return read;
}

}  // namespace fen::formats
