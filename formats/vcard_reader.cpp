#include "formats/vcard_reader.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace fen::formats {

namespace {

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Physical lines of the data; CRLF, LF and a lone CR all end a line. The next CR and the next
// LF are each searched for once and kept until the cursor passes them, so the data is scanned
// once whichever line ends it uses.
class LineCursor {
public:
    explicit LineCursor(std::string_view data)
        : Data(data), NextCr(Find('\r')), NextLf(Find('\n')) {}

    bool Peek(std::string_view& line) {
        if (Pos >= Data.size()) return false;
        line = Data.substr(Pos, LineEnd() - Pos);
        return true;
    }

    bool Next(std::string_view& line) {
        if (!Peek(line)) return false;
        Pos += line.size();
        if (Pos < Data.size() && Data[Pos] == '\r') {
            ++Pos;
            if (Pos < Data.size() && Data[Pos] == '\n') ++Pos;
        } else if (Pos < Data.size() && Data[Pos] == '\n') {
            ++Pos;
        }
        return true;
    }

private:
    size_t Find(char c) const {
        const void* found = std::memchr(Data.data() + Pos, c, Data.size() - Pos);
        return found ? static_cast<size_t>(static_cast<const char*>(found) - Data.data())
                     : Data.size();
    }

    size_t LineEnd() {
        if (NextCr < Pos) NextCr = Find('\r');
        if (NextLf < Pos) NextLf = Find('\n');
        return std::min(NextCr, NextLf);
    }

    std::string_view Data;
    size_t Pos = 0;
    // The first CR and LF at or after some earlier Pos (the size when there is none); searched
    // for again once Pos has passed them.
    size_t NextCr;
    size_t NextLf;
};

// Finds the colon that ends a property's name and parameters, one appended piece at a time:
// a value folded over hundreds of lines (a photo) is then scanned once, not once per line.
class HeadScan {
public:
    void Advance(std::string_view line) {
        while (!Colon && Pos < line.size()) {
            const char c = line[Pos];
            if (c == '"') InQuotes = !InQuotes;
            if (c == ':' && !InQuotes) Colon = Pos;
            ++Pos;
        }
    }
    std::optional<size_t> ColonAt() const { return Colon; }

private:
    size_t Pos = 0;
    bool InQuotes = false;
    std::optional<size_t> Colon;
};

struct Parameter {
    std::string_view Name;  // empty for a bare 2.1 parameter such as "QUOTED-PRINTABLE"
    std::string_view Value;
};

struct PropertyHead {
    std::string_view Group;  // "item1" of "item1.X-ABDATE"; empty when there is none
    std::string_view Name;   // without its group prefix
    std::vector<Parameter> Parameters;

    std::optional<std::string_view> Find(std::string_view name) const {
        for (const Parameter& parameter : Parameters) {
            if (EqualsIgnoringCase(parameter.Name, name)) return parameter.Value;
        }
        return std::nullopt;
    }
    bool HasBare(std::string_view value) const {
        for (const Parameter& parameter : Parameters) {
            if (parameter.Name.empty() && EqualsIgnoringCase(parameter.Value, value)) return true;
        }
        return false;
    }
    bool IsQuotedPrintable() const {
        const std::optional<std::string_view> encoding = Find("ENCODING");
        if (encoding && EqualsIgnoringCase(*encoding, "QUOTED-PRINTABLE")) return true;
        return HasBare("QUOTED-PRINTABLE");
    }
    bool IsBase64() const {
        const std::optional<std::string_view> encoding = Find("ENCODING");
        if (encoding &&
            (EqualsIgnoringCase(*encoding, "B") || EqualsIgnoringCase(*encoding, "BASE64"))) {
            return true;
        }
        return HasBare("BASE64");
    }
};

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Real cards carry a handful of parameters; beyond this many the rest are ignored, so that a
// damaged head of millions of them costs no more memory than its own bytes.
constexpr size_t MaxParameters = 64;

// Splits "group.NAME;PARAM=value;BARE;X=\"a;b\"" into the name and its parameters. Empty
// pieces (";;") carry nothing and are dropped.
PropertyHead ParseHead(std::string_view head) {
    PropertyHead result;
    bool named = false;
    auto take = [&result, &named](std::string_view piece) {
        piece = TrimBlanks(piece);
        if (!named) {
            named = true;
            const size_t dot = piece.rfind('.');
            if (dot != std::string_view::npos) {
                result.Group = piece.substr(0, dot);
                piece.remove_prefix(dot + 1);
            }
            result.Name = piece;
            return;
        }
        if (piece.empty() || result.Parameters.size() >= MaxParameters) return;
        const size_t equals = piece.find('=');
        if (equals == std::string_view::npos) {
            result.Parameters.push_back({{}, piece});
            return;
        }
        result.Parameters.push_back(
            {TrimBlanks(piece.substr(0, equals)), Unquote(TrimBlanks(piece.substr(equals + 1)))});
    };
    size_t start = 0;
    bool inQuotes = false;
    for (size_t i = 0; i < head.size(); ++i) {
        if (head[i] == '"') inQuotes = !inQuotes;
        if (head[i] == ';' && !inQuotes) {
            take(head.substr(start, i - start));
            start = i + 1;
        }
    }
    take(head.substr(start));
    return result;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char upper = AsciiUpper(c);
    if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
    return -1;
}

// Soft line breaks were joined while the line was read; a stray "=" that is not followed by
// two hex digits is kept as it is.
std::string DecodeQuotedPrintable(std::string_view value) {
    std::string bytes;
    bytes.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size() && HexValue(value[i + 1]) >= 0 &&
            HexValue(value[i + 2]) >= 0) {
            bytes.push_back(
                static_cast<char>(HexValue(value[i + 1]) * 16 + HexValue(value[i + 2])));
            i += 2;
            continue;
        }
        if (value[i] == '=' && i + 1 == value.size()) break;
        bytes.push_back(value[i]);
    }
    return bytes;
}

bool IsAscii(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// Charsets that write every ASCII character as its ASCII byte. Text of such bytes alone reads
// the same in each of them, in UTF-8 and in the Windows-1252 fallback, so it needs no decoder.
bool KeepsAscii(std::string_view charset) {
    constexpr std::string_view Iso8859 = "ISO-8859-";
    constexpr std::string_view Windows125 = "WINDOWS-125";
    if (EqualsIgnoringCase(charset, "UTF-8") || EqualsIgnoringCase(charset, "US-ASCII"))
        return true;
    std::string_view digits;
    if (StartsWithIgnoringCase(charset, Iso8859)) digits = charset.substr(Iso8859.size());
    if (StartsWithIgnoringCase(charset, Windows125)) digits = charset.substr(Windows125.size());
    if (digits.empty() || digits.size() > 2) return false;
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Without a CHARSET the text is UTF-8; bytes that are not UTF-8 come from an older 8-bit export,
// read as Windows-1252 rather than turned into replacement characters.
std::u16string DecodeBytes(std::string_view bytes, std::optional<std::string_view> charset) {
    // Most names and every date are plain ASCII: widened as they are.
    if (IsAscii(bytes) && (!charset || KeepsAscii(*charset)))
        return std::u16string(bytes.begin(), bytes.end());
    const QByteArray data =
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (charset) {
        const std::string name(*charset);
        QStringDecoder decoder(name.c_str());
        if (decoder.isValid()) return QString(decoder(data)).toStdU16String();
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(data);
    if (!utf8.hasError()) return text.toStdU16String();
    QStringDecoder legacy("windows-1252");
    if (!legacy.isValid()) return text.toStdU16String();
    return QString(legacy(data)).toStdU16String();
}

// The value of a text property as characters: quoted-printable and CHARSET undone. Values of
// a file that arrived as UTF-16 are UTF-8 already, so only quoted-printable bytes keep their
// CHARSET there.
std::optional<std::u16string> DecodeValue(const PropertyHead& head, std::string_view raw,
                                          bool transcoded) {
    if (head.IsBase64()) return std::nullopt;
    const std::optional<std::string_view> charset = head.Find("CHARSET");
    if (head.IsQuotedPrintable()) return DecodeBytes(DecodeQuotedPrintable(raw), charset);
    return DecodeBytes(raw, transcoded ? std::nullopt : charset);
}

// Escapes of text values; an unknown escape keeps its backslash (2.1 names may hold one).
std::u16string Unescape(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 == text.size()) {
            result.push_back(text[i]);
            continue;
        }
        const char16_t next = text[i + 1];
        if (next == u'n' || next == u'N') {
            result.push_back(u'\n');
        } else if (next == u',' || next == u';' || next == u'\\' || next == u':') {
            result.push_back(next);
        } else {
            result.push_back(u'\\');
            result.push_back(next);
        }
        ++i;
    }
    return result;
}

// The first count components of a structured value, split only on a ";" that no backslash
// escapes; missing ones are empty. What follows them is never copied, however long it is.
std::vector<std::u16string> SplitComponents(std::u16string_view text, size_t count) {
    std::vector<std::u16string> components;
    size_t start = 0;
    for (size_t i = 0; i < text.size() && components.size() < count; ++i) {
        if (text[i] == u'\\') {
            ++i;
            continue;
        }
        if (text[i] == u';') {
            components.push_back(Unescape(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    if (components.size() < count)
        components.push_back(Unescape(text.substr(std::min(start, text.size()))));
    components.resize(count);
    return components;
}

bool HasVisibleText(std::u16string_view text) {
    for (const char16_t unit : text) {
        if (unit != u' ' && unit != u'\t') return true;
    }
    return false;
}

bool IsLeap(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t MonthLength(int32_t month, int32_t year) {
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    if (month == 2) return IsLeap(year) ? 29 : 28;
    return 31;
}

bool ReadDigits(std::u16string_view text, size_t count, int32_t& value) {
    if (text.size() < count) return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        if (text[i] < u'0' || text[i] > u'9') return false;
        value = value * 10 + (text[i] - u'0');
    }
    return true;
}

bool IsTimeText(std::u16string_view text) {
    if (text.empty()) return false;
    for (const char16_t unit : text) {
        const bool digit = unit >= u'0' && unit <= u'9';
        if (!digit && unit != u':' && unit != u'.' && unit != u',' && unit != u'Z' &&
            unit != u'z' && unit != u'+' && unit != u'-') {
            return false;
        }
    }
    return true;
}

std::optional<int32_t> ParseYear(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty() || text.size() > 6) return std::nullopt;
    int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsAnniversaryName(std::string_view name) {
    return EqualsIgnoringCase(name, "ANNIVERSARY") || EqualsIgnoringCase(name, "X-ANNIVERSARY") ||
           EqualsIgnoringCase(name, "X-EVOLUTION-ANNIVERSARY") ||
           EqualsIgnoringCase(name, "X-KADDRESSBOOK-X-ANNIVERSARY");
}

bool ContainsIgnoringCase(std::u16string_view text, std::string_view word) {
    if (word.size() > text.size()) return false;
    for (size_t at = 0; at + word.size() <= text.size(); ++at) {
        size_t i = 0;
        while (i < word.size() && text[at + i] < 0x80 &&
               AsciiUpper(static_cast<char>(text[at + i])) == AsciiUpper(word[i])) {
            ++i;
        }
        if (i == word.size()) return true;
    }
    return false;
}

// A date the card holds: read, or written but naming no day.
struct CardDate {
    std::optional<CalendarDate> Date;
    bool Unreadable = false;

    // The first value that can be read wins; a later readable one still clears an unreadable
    // one written before it.
    void Offer(std::optional<CalendarDate> date) {
        if (Date) return;
        Date = date;
        Unreadable = !date;
    }
};

std::optional<CalendarDate> ParseDateValue(const PropertyHead& head, const std::u16string& text) {
    std::optional<int32_t> omitYear;
    if (const auto omit = head.Find("X-APPLE-OMIT-YEAR")) omitYear = ParseYear(*omit);
    return ParseVCardBirthday(text, omitYear);
}

// Apple's labelled dates: each X-ABDATE and X-ABLABEL pair shares a group ("item3."), and
// either may come first. Only a bounded number of them is kept, so that a damaged card of
// millions costs no memory.
class LabelledDates {
public:
    void Date(std::string_view group, std::optional<CalendarDate> date) {
        if (group.empty() || Dates.size() >= MaxLabelled) return;
        Dates.push_back({std::string(group), date});
    }
    void Label(std::string_view group, std::u16string_view label) {
        if (group.empty() || AnniversaryGroups.size() >= MaxLabelled) return;
        if (ContainsIgnoringCase(label, "anniversary")) AnniversaryGroups.emplace_back(group);
    }
    // The dates labelled as an anniversary, in card order.
    void OfferAnniversaries(CardDate& anniversary) const {
        for (const GroupDate& dated : Dates) {
            const bool labelled = std::any_of(
                AnniversaryGroups.begin(), AnniversaryGroups.end(),
                [&dated](const std::string& g) { return EqualsIgnoringCase(g, dated.Group); });
            if (labelled) anniversary.Offer(dated.Date);
        }
    }

private:
    static constexpr size_t MaxLabelled = 64;
    struct GroupDate {
        std::string Group;
        std::optional<CalendarDate> Date;
    };
    std::vector<GroupDate> Dates;
    std::vector<std::string> AnniversaryGroups;
};

// One card while it is read; the first usable N, FN and BDAY count.
class CardBuilder {
public:
    void Take(const PropertyHead& head, std::string_view raw, bool transcoded) {
        // The anniversary's properties begin with A or X, and N, FN and BDAY do not: most
        // lines of a card then cost one comparison more.
        if (!head.Name.empty() &&
            (AsciiUpper(head.Name.front()) == 'A' || AsciiUpper(head.Name.front()) == 'X')) {
            TakeOtherDate(head, raw, transcoded);
            return;
        }
        if (EqualsIgnoringCase(head.Name, "N") && !HaveName) {
            const std::optional<std::u16string> text = DecodeValue(head, raw, transcoded);
            if (!text) return;
            // Family name and given name come first; the others are not used.
            std::vector<std::u16string> parts = SplitComponents(*text, 2);
            std::u16string family = std::move(parts[0]);
            std::u16string given = std::move(parts[1]);
            if (!HasVisibleText(family) && !HasVisibleText(given)) return;
            Contact.FirstName = std::move(given);
            Contact.LastName = std::move(family);
            HaveName = true;
            return;
        }
        // Once N has given a name, FN is never used: it is not decoded at all.
        if (EqualsIgnoringCase(head.Name, "FN") && !FormattedName && !HaveName) {
            const std::optional<std::u16string> text = DecodeValue(head, raw, transcoded);
            if (!text) return;
            std::u16string name = Unescape(*text);
            if (HasVisibleText(name)) FormattedName = std::move(name);
            return;
        }
        if (EqualsIgnoringCase(head.Name, "BDAY") && !Contact.Birthday) {
            const std::optional<std::u16string> text = DecodeValue(head, raw, transcoded);
            if (!text) return;
            Contact.Birthday = ParseDateValue(head, *text);
            Contact.BirthdayUnreadable = !Contact.Birthday;
        }
    }

    VCardContact Finish() {
        if (!HaveName && FormattedName) Contact.FirstName = std::move(*FormattedName);
        if (!Anniversary.Date) Apple.OfferAnniversaries(Anniversary);
        Contact.Anniversary = Anniversary.Date;
        Contact.AnniversaryUnreadable = Anniversary.Unreadable;
        return std::move(Contact);
    }

private:
    void TakeOtherDate(const PropertyHead& head, std::string_view raw, bool transcoded) {
        const bool named = IsAnniversaryName(head.Name);
        const bool appleDate = EqualsIgnoringCase(head.Name, "X-ABDATE");
        const bool appleLabel = EqualsIgnoringCase(head.Name, "X-ABLABEL");
        if (!named && !appleDate && !appleLabel) return;
        if (named && Anniversary.Date) return;
        const std::optional<std::u16string> text = DecodeValue(head, raw, transcoded);
        if (!text) return;
        if (appleLabel) {
            Apple.Label(head.Group, Unescape(*text));
            return;
        }
        const std::optional<CalendarDate> date = ParseDateValue(head, *text);
        if (named) {
            Anniversary.Offer(date);
            return;
        }
        Apple.Date(head.Group, date);
    }

    VCardContact Contact;
    CardDate Anniversary;
    LabelledDates Apple;
    bool HaveName = false;
    std::optional<std::u16string> FormattedName;
};

bool IsCardBoundary(std::string_view line) {
    return StartsWithIgnoringCase(line, "BEGIN:VCARD") || StartsWithIgnoringCase(line, "END:VCARD");
}

// The next logical line: folded lines (a space or TAB first) are joined without that first
// character, and a quoted-printable value that ends in a soft break "=" takes the next
// physical line as it is. Neither swallows a card boundary, so a broken card cannot hide the
// cards after it. A line that is not continued is handed out where it lies in the data; only a
// joined one is put together in storage.
bool NextLogicalLine(LineCursor& cursor, std::string& storage, std::string_view& line,
                     std::optional<size_t>& colon) {
    std::string_view physical;
    if (!cursor.Next(physical)) return false;
    line = physical;
    bool joined = false;
    auto join = [&storage, &line, &joined]() -> std::string& {
        if (!joined) storage.assign(line);
        joined = true;
        return storage;
    };
    HeadScan scan;
    scan.Advance(line);
    std::optional<bool> qp;
    while (cursor.Peek(physical)) {
        if (!line.empty() && line.back() == '=' && scan.ColonAt() && !IsCardBoundary(physical)) {
            if (!qp) qp = ParseHead(line.substr(0, *scan.ColonAt())).IsQuotedPrintable();
            if (*qp) {
                std::string& text = join();
                text.pop_back();
                text.append(physical);
                line = text;
                cursor.Next(physical);
                continue;
            }
        }
        if (physical.empty() || !IsBlank(physical.front())) break;
        std::string& text = join();
        text.append(physical.substr(1));
        line = text;
        cursor.Next(physical);
        scan.Advance(line);
    }
    colon = scan.ColonAt();
    return true;
}

// UTF-16 files (with a BOM) become UTF-8 so that one reader serves every file; a UTF-8 BOM
// is dropped.
std::string_view PrepareText(std::string_view bytes, std::string& storage, bool& transcoded) {
    transcoded = false;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return bytes.substr(3);
    if (bytes.size() < 2) return bytes;
    const bool littleEndian = bytes.substr(0, 2) == "\xFF\xFE";
    const bool bigEndian = bytes.substr(0, 2) == "\xFE\xFF";
    if (!littleEndian && !bigEndian) return bytes;
    QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    const QByteArray data =
        QByteArray::fromRawData(bytes.data() + 2, static_cast<qsizetype>(bytes.size() - 2));
    const QString text = decoder(data);
    const QByteArray utf8 = text.toUtf8();
    storage.assign(utf8.constData(), static_cast<size_t>(utf8.size()));
    transcoded = true;
    return storage;
}

// About how many cards the text holds, so that the list of them is allocated once instead of
// being moved at every doubling: the cards of most files begin in upper case.
size_t ExpectedCards(std::string_view text) {
    size_t count = 0;
    for (size_t at = text.find("BEGIN:VCARD"); at != std::string_view::npos;
         at = text.find("BEGIN:VCARD", at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

std::optional<CalendarDate> ParseVCardBirthday(std::u16string_view value,
                                               std::optional<int32_t> omitYear) {
    while (!value.empty() && (value.front() == u' ' || value.front() == u'\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == u' ' || value.back() == u'\t'))
        value.remove_suffix(1);
    std::u16string_view date = value;
    const size_t timeAt = value.find_first_of(u"Tt");
    if (timeAt != std::u16string_view::npos) {
        if (!IsTimeText(value.substr(timeAt + 1))) return std::nullopt;
        date = value.substr(0, timeAt);
    }

    CalendarDate result;
    bool yearKnown = true;
    if (date.size() >= 2 && date.substr(0, 2) == u"--") {
        const std::u16string_view rest = date.substr(2);
        yearKnown = false;
        if (rest.size() == 4) {
            if (!ReadDigits(rest, 2, result.Month) || !ReadDigits(rest.substr(2), 2, result.Day)) {
                return std::nullopt;
            }
        } else if (rest.size() == 5 && rest[2] == u'-') {
            if (!ReadDigits(rest, 2, result.Month) || !ReadDigits(rest.substr(3), 2, result.Day)) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    } else if (date.size() == 8) {
        if (!ReadDigits(date, 4, result.Year) || !ReadDigits(date.substr(4), 2, result.Month) ||
            !ReadDigits(date.substr(6), 2, result.Day)) {
            return std::nullopt;
        }
    } else if (date.size() == 10 && date[4] == u'-' && date[7] == u'-') {
        if (!ReadDigits(date, 4, result.Year) || !ReadDigits(date.substr(5), 2, result.Month) ||
            !ReadDigits(date.substr(8), 2, result.Day)) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }

    // There is no year 0000; a card that writes it gives no usable date.
    if (yearKnown && result.Year == 0) return std::nullopt;
    if (yearKnown && omitYear && result.Year == *omitYear) yearKnown = false;
    if (!yearKnown) result.Year = 0;
    if (result.Month < 1 || result.Month > 12) return std::nullopt;
    // Without a year every day that some year has is allowed, 29 February included.
    const int32_t length = MonthLength(result.Month, yearKnown ? result.Year : 2000);
    if (result.Day < 1 || result.Day > length) return std::nullopt;
    return result;
}

std::vector<VCardContact> ReadVCards(std::string_view bytes) {
    std::vector<VCardContact> contacts;
    contacts.reserve(ExpectedCards(bytes));
    ReadVCards(bytes,
               [&contacts](VCardContact&& contact) { contacts.push_back(std::move(contact)); });
    return contacts;
}

void ReadVCards(std::string_view bytes, const std::function<void(VCardContact&&)>& visit) {
    std::string storage;
    bool transcoded = false;
    const std::string_view text = PrepareText(bytes, storage, transcoded);

    std::optional<CardBuilder> card;
    LineCursor cursor(text);
    std::string joined;
    std::string_view view;
    std::optional<size_t> colon;
    while (NextLogicalLine(cursor, joined, view, colon)) {
        if (!colon) continue;
        const PropertyHead head = ParseHead(view.substr(0, *colon));
        const std::string_view raw = view.substr(*colon + 1);
        if (EqualsIgnoringCase(head.Name, "BEGIN") &&
            EqualsIgnoringCase(TrimBlanks(raw), "VCARD")) {
            if (card) visit(card->Finish());
            card.emplace();
            continue;
        }
        if (EqualsIgnoringCase(head.Name, "END") && EqualsIgnoringCase(TrimBlanks(raw), "VCARD")) {
            if (card) visit(card->Finish());
            card.reset();
            continue;
        }
        if (card) card->Take(head, raw, transcoded);
    }
    if (card) visit(card->Finish());
}

}  // namespace fen::formats
