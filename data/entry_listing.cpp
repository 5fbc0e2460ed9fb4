#include "data/entry_listing.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "base/wide_string.h"
#include "data/entry_sort_keys.h"

namespace fen {

namespace {

// An entry packed: three bytes of day, month, type, whether the key is "#" and a number,
// DaysToGo and the schedule flags (when they are below 7), then the year of birth, the flags
// when they are not, and AgeAtNext as variable-length numbers, then the key (its number, or its
// length and UTF-8 bytes) and the sort name's length and units. The name is kept as UTF-8 in
// which a lone surrogate takes three bytes of its own, so that any name comes back unit for
// unit. A million entries take some 22 MB.
constexpr uint32_t NumericKeyBit = 1u << 11;
constexpr int DaysToGoShift = 12;
constexpr int FlagsShift = 21;
// Flags of this value or more follow the head.
constexpr uint32_t FlagsApart = 7;
// Years of birth from 1900 to 2026 take one byte: v = year - 1899; 0 is no year; any other
// year is 128 + year.
constexpr int32_t YearBase = 1899;

uint32_t PackedYear(int32_t year) {
    if (year == 0) return 0;
    if (year > YearBase && year - YearBase < 128) return static_cast<uint32_t>(year - YearBase);
    return 128u + static_cast<uint32_t>(year);
}

int32_t UnpackedYear(uint64_t packed) {
    if (packed == 0) return 0;
    if (packed < 128) return static_cast<int32_t>(packed) + YearBase;
    return static_cast<int32_t>(packed - 128);
}

void PutNumber(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

uint64_t GetNumber(const char*& at) {
    uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<uint8_t>(*at++);
        value |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80) return value;
    }
}

void PutSigned(std::string& out, int32_t value) {
    const auto wide = static_cast<int64_t>(value);
    PutNumber(out, static_cast<uint64_t>((wide << 1) ^ (wide >> 63)));
}

int32_t GetSigned(const char*& at) {
    const uint64_t value = GetNumber(at);
    return static_cast<int32_t>(static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1));
}

void PutUnits(std::string& out, std::u16string_view units) {
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t point = units[i];
        if (point >= 0xD800 && point < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        if (point < 0x80) {
            out += static_cast<char>(point);
        } else if (point < 0x800) {
            out += static_cast<char>(0xC0 | (point >> 6));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            out += static_cast<char>(0xE0 | (point >> 12));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (point >> 18));
            out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        }
    }
}

// The UTF-16 units of a name PutUnits packed, one at a time.
class UnitReader {
public:
    explicit UnitReader(std::string_view bytes) : At(bytes.data()), End(bytes.data() + bytes.size()) {}
    bool AtEnd() const { return Pending == 0 && At == End; }
    char16_t Next() {
        if (Pending != 0) {
            const char16_t unit = Pending;
            Pending = 0;
            return unit;
        }
        const auto lead = static_cast<uint8_t>(*At++);
        if (lead < 0x80) return lead;
        if (lead < 0xE0) return static_cast<char16_t>(((lead & 0x1F) << 6) | Continued());
        if (lead < 0xF0) {
            const uint32_t high = (lead & 0x0F) << 12;
            return static_cast<char16_t>(high | (Continued() << 6) | Continued());
        }
        uint32_t point = (lead & 0x07) << 18;
        point |= Continued() << 12;
        point |= Continued() << 6;
        point |= Continued();
        point -= 0x10000;
        Pending = static_cast<char16_t>(0xDC00 + (point & 0x3FF));
        return static_cast<char16_t>(0xD800 + (point >> 10));
    }

private:
    uint32_t Continued() { return static_cast<uint8_t>(*At++) & 0x3F; }
    const char* At;
    const char* End;
    char16_t Pending = 0;
};

char16_t Lower(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
}

// The fields of a packed entry up to its key.
struct Head {
    uint32_t Bits;
    int32_t Year;
    int32_t Flags;
    int32_t Age;
};

Head ReadHead(const char*& at) {
    Head head{};
    head.Bits = static_cast<uint32_t>(static_cast<uint8_t>(at[0])) |
                static_cast<uint32_t>(static_cast<uint8_t>(at[1])) << 8 |
                static_cast<uint32_t>(static_cast<uint8_t>(at[2])) << 16;
    at += 3;
    head.Year = UnpackedYear(GetNumber(at));
    head.Flags = static_cast<int32_t>(head.Bits >> FlagsShift);
    if (static_cast<uint32_t>(head.Flags) == FlagsApart) head.Flags = GetSigned(at);
    head.Age = GetSigned(at);
    return head;
}

// Past the key; its number when it is "#" and a number, else its UTF-8 text in text.
uint64_t ReadKey(const Head& head, const char*& at, std::string_view& text) {
    if (head.Bits & NumericKeyBit) return GetNumber(at);
    const auto length = static_cast<size_t>(GetNumber(at));
    text = std::string_view(at, length);
    at += length;
    return 0;
}

std::string_view NameBytes(EntryListing::Entry entry) {
    const char* at = entry;
    const Head head = ReadHead(at);
    std::string_view key;
    ReadKey(head, at, key);
    const auto length = static_cast<size_t>(GetNumber(at));
    return std::string_view(at, length);
}

// A key that reads back the same from its number: "#", then digits not starting with 0.
bool IsNumericKey(std::string_view key, uint64_t& number) {
    if (key.size() < 2 || key.size() > 10 || key[0] != '#' || key[1] == '0') return false;
    number = 0;
    for (const char digit : key.substr(1)) {
        if (digit < '0' || digit > '9') return false;
        number = number * 10 + static_cast<uint64_t>(digit - '0');
    }
    return true;
}

}  // namespace

void EntryListing::Add(const ReminderEntry& entry) {
    assert(entry.DaysToGo >= 0 && entry.DaysToGo <= 366 && "the next occurrence is within a year");
    assert(entry.DOBDay >= 1 && entry.DOBDay <= 31 && entry.DOBMonth >= 1 &&
           entry.DOBMonth <= 12 && entry.DOBYear >= 0 && "a loaded entry is normalised");
    std::string& record = Scratch;
    record.clear();
    KeyScratch.clear();
    WideString::AppendUtf8(entry.EntryKey.View(), KeyScratch);
    uint64_t number = 0;
    const bool numeric = IsNumericKey(KeyScratch, number);
    const bool flagsApart =
        entry.ScheduleFlags < 0 || static_cast<uint32_t>(entry.ScheduleFlags) >= FlagsApart;
    const uint32_t bits =
        static_cast<uint32_t>(entry.DOBDay) | static_cast<uint32_t>(entry.DOBMonth) << 5 |
        static_cast<uint32_t>(entry.Type) << 9 | (numeric ? NumericKeyBit : 0) |
        static_cast<uint32_t>(entry.DaysToGo) << DaysToGoShift |
        (flagsApart ? FlagsApart : static_cast<uint32_t>(entry.ScheduleFlags)) << FlagsShift;
    record += static_cast<char>(bits & 0xFF);
    record += static_cast<char>((bits >> 8) & 0xFF);
    record += static_cast<char>(bits >> 16);
    PutNumber(record, PackedYear(entry.DOBYear));
    if (flagsApart) PutSigned(record, entry.ScheduleFlags);
    PutSigned(record, entry.AgeAtNext);
    if (numeric) {
        PutNumber(record, number);
    } else {
        PutNumber(record, KeyScratch.size());
        record += KeyScratch;
    }
    NameScratch.clear();
    AppendSortName(entry, NameScratch);
    KeyScratch.clear();
    PutUnits(KeyScratch, NameScratch);
    PutNumber(record, KeyScratch.size());
    record += KeyScratch;
    assert(record.size() <= BlockBytes && "an entry fits in a block");

    const auto days = static_cast<size_t>(entry.DaysToGo);
    if (Days.size() <= days) Days.resize(days + 1);
    std::vector<Block>& blocks = Days[days].Blocks;
    if (blocks.empty() || blocks.back().Used + record.size() > BlockBytes)
        blocks.push_back({std::make_unique_for_overwrite<char[]>(BlockBytes), 0});
    Block& block = blocks.back();
    std::memcpy(block.Bytes.get() + block.Used, record.data(), record.size());
    block.Used += static_cast<uint32_t>(record.size());
    ++Added;
}

void EntryListing::Key(Entry entry, uint32_t sequence, Keyed& keyed) {
    UnitReader units(NameBytes(entry));
    for (uint64_t& word : keyed.Prefix) {
        word = 0;
        for (int i = 0; i < 4; ++i)
            word = (word << 16) | (units.AtEnd() ? 0u : Lower(units.Next()));
    }
    keyed.At = entry;
    keyed.Sequence = sequence;
}

bool EntryListing::Less(const Keyed& a, const Keyed& b) {
    for (size_t word = 0; word < 2; ++word) {
        if (a.Prefix[word] != b.Prefix[word]) return a.Prefix[word] < b.Prefix[word];
    }
    // As LowerCaseLess: unit by unit lower-cased, then the shorter first.
    UnitReader x(NameBytes(a.At));
    UnitReader y(NameBytes(b.At));
    while (!x.AtEnd() && !y.AtEnd()) {
        const char16_t p = Lower(x.Next());
        const char16_t q = Lower(y.Next());
        if (p != q) return p < q;
    }
    if (x.AtEnd() != y.AtEnd()) return x.AtEnd();
    return a.Sequence < b.Sequence;
}

void EntryListing::SortDay(uint32_t days, std::vector<Keyed>& day) const {
    day.clear();
    uint32_t sequence = 0;
    for (const Block& block : Days[days].Blocks) {
        for (const char* at = block.Bytes.get(); at < block.Bytes.get() + block.Used;) {
            Keyed& keyed = day.emplace_back();
            Key(at, sequence++, keyed);
            // Past the name to the next entry.
            const std::string_view name = NameBytes(at);
            at = name.data() + name.size();
        }
    }
    std::sort(day.begin(), day.end(), Less);
}

std::vector<EntryListing::Entry> EntryListing::Sorted(EntryOrder order) const {
    std::vector<Entry> sorted;
    sorted.reserve(Added);
    ForEachByPriority([&sorted](Entry entry) { sorted.push_back(entry); });
    if (order == EntryOrder::ByPriority) return sorted;
    std::vector<Keyed> keyed(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        Key(sorted[i], static_cast<uint32_t>(i), keyed[i]);
    std::sort(keyed.begin(), keyed.end(), Less);
    for (size_t i = 0; i < keyed.size(); ++i)
        sorted[i] = keyed[i].At;
    return sorted;
}

std::string_view EntryListing::Read(Entry entry, ReminderEntry& shown, std::u16string& name,
                                    std::string& key) {
    const char* at = entry;
    const Head head = ReadHead(at);
    shown.DOBDay = static_cast<int32_t>(head.Bits & 0x1F);
    shown.DOBMonth = static_cast<int32_t>((head.Bits >> 5) & 0x0F);
    shown.Type = static_cast<EntryType>((head.Bits >> 9) & 0x03);
    shown.DaysToGo = static_cast<int32_t>((head.Bits >> DaysToGoShift) & 0x1FF);
    shown.DOBYear = head.Year;
    shown.ScheduleFlags = head.Flags;
    shown.AgeAtNext = head.Age;
    std::string_view text;
    const uint64_t number = ReadKey(head, at, text);
    if (head.Bits & NumericKeyBit) {
        key = '#' + std::to_string(number);
        text = key;
    }
    const auto length = static_cast<size_t>(GetNumber(at));
    name.clear();
    UnitReader units(std::string_view(at, length));
    while (!units.AtEnd())
        name += units.Next();
    return text;
}

}  // namespace fen
