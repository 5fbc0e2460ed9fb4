#include "data/entry_listing.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "base/wide_string.h"
#include "data/entry_sort_keys.h"
#include "data/occurrence_calendar.h"

namespace fen {

namespace {

// An entry packed: the sort name's length and units first, where the sort reads them; then two
// bytes of day, month, type, whether the key is "#" and a number, the schedule flags (when
// below 7), whether the next occurrence is next year and whether AgeAtNext is kept apart; then
// the year of birth, the flags and AgeAtNext when apart, as variable-length numbers; then the
// key (its number, or its length and UTF-8 bytes). The name is kept as UTF-8 in which a lone
// surrogate takes three bytes of its own, so that any name comes back unit for unit. A
// million entries of ordinary names take some 20 MB.
constexpr uint32_t OccasionBit = 1u << 9;
constexpr uint32_t NumericKeyBit = 1u << 10;
constexpr int FlagsShift = 11;
// Flags of this value or more follow the head.
constexpr uint32_t FlagsApart = 7;
constexpr uint32_t NextYearBit = 1u << 14;
constexpr uint32_t AgeApartBit = 1u << 15;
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
    return static_cast<int32_t>(static_cast<int64_t>(value >> 1) ^
                                -static_cast<int64_t>(value & 1));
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
    explicit UnitReader(std::string_view bytes)
        : At(bytes.data()), End(bytes.data() + bytes.size()) {}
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

EntryListing::EntryListing() : OccurrenceYear(CurrentYear()) {}

void EntryListing::Add(const ReminderEntry& entry) {
    assert(entry.DaysToGo >= 0 && entry.DaysToGo <= 366 && "the next occurrence is within a year");
    assert(entry.DOBDay >= 1 && entry.DOBDay <= 31 && entry.DOBMonth >= 1 && entry.DOBMonth <= 12 &&
           entry.DOBYear >= 0 && "a loaded entry is normalised");
    assert((entry.Type == EntryType::Birthday || entry.Type == EntryType::Occasion) &&
           "a loaded entry has a type");
    std::string& record = Scratch;
    record.clear();
    NameScratch.clear();
    AppendSortName(entry, NameScratch);
    KeyScratch.clear();
    PutUnits(KeyScratch, NameScratch);
    PutNumber(record, KeyScratch.size());
    record += KeyScratch;

    KeyScratch.clear();
    WideString::AppendUtf8(entry.EntryKey.View(), KeyScratch);
    uint64_t number = 0;
    const bool numeric = IsNumericKey(KeyScratch, number);
    const bool flagsApart =
        entry.ScheduleFlags < 0 || static_cast<uint32_t>(entry.ScheduleFlags) >= FlagsApart;
    // The age follows from the year of birth and the year of the next occurrence, which is
    // this year or the next; any other is kept as it is.
    const int64_t occurs = static_cast<int64_t>(entry.DOBYear) + entry.AgeAtNext;
    const bool nextYear = entry.DOBYear != 0 && occurs == OccurrenceYear + 1;
    const bool ageApart =
        entry.DOBYear != 0 ? !nextYear && occurs != OccurrenceYear : entry.AgeAtNext != 0;
    const uint32_t bits =
        static_cast<uint32_t>(entry.DOBDay) | static_cast<uint32_t>(entry.DOBMonth) << 5 |
        (entry.Type == EntryType::Occasion ? OccasionBit : 0) | (numeric ? NumericKeyBit : 0) |
        (flagsApart ? FlagsApart : static_cast<uint32_t>(entry.ScheduleFlags)) << FlagsShift |
        (nextYear ? NextYearBit : 0) | (ageApart ? AgeApartBit : 0);
    record += static_cast<char>(bits & 0xFF);
    record += static_cast<char>(bits >> 8);
    PutNumber(record, PackedYear(entry.DOBYear));
    if (flagsApart) PutSigned(record, entry.ScheduleFlags);
    if (ageApart) PutSigned(record, entry.AgeAtNext);
    if (numeric) {
        PutNumber(record, number);
    } else {
        PutNumber(record, KeyScratch.size());
        record += KeyScratch;
    }
    assert(record.size() <= BlockBytes && "an entry fits in a block");

    const auto days = static_cast<size_t>(entry.DaysToGo);
    if (Days.size() <= days) Days.resize(days + 1);
    Day& day = Days[days];
    if (day.Blocks.empty() || day.Used + record.size() > BlockBytes) {
        day.Blocks.push_back(std::make_unique_for_overwrite<char[]>(BlockBytes));
        day.Used = 0;
    }
    const uint64_t offset = (day.Blocks.size() - 1) * uint64_t{BlockBytes} + day.Used;
    // Some 350,000 entries of one day.
    assert(offset < (uint64_t{1} << OffsetBits) && "a day's entries fit their offsets");
    std::memcpy(day.Blocks.back().get() + day.Used, record.data(), record.size());
    day.Used += static_cast<uint32_t>(record.size());
    Added.push_back(static_cast<uint32_t>(days) << OffsetBits | static_cast<uint32_t>(offset));
}

const char* EntryListing::At(Entry entry) const {
    const uint32_t offset = entry & ((1u << OffsetBits) - 1);
    return Days[entry >> OffsetBits].Blocks[offset / BlockBytes].get() + offset % BlockBytes;
}

bool EntryListing::NameLess(Entry a, Entry b) const {
    // As LowerCaseLess: unit by unit lower-cased, then the shorter first. ASCII bytes are
    // their units; past the first other byte the units are read out.
    const char* x = At(a);
    const char* y = At(b);
    const auto xLength = static_cast<size_t>(GetNumber(x));
    const auto yLength = static_cast<size_t>(GetNumber(y));
    const size_t common = std::min(xLength, yLength);
    size_t i = 0;
    for (; i < common; ++i) {
        const auto p = static_cast<uint8_t>(x[i]);
        const auto q = static_cast<uint8_t>(y[i]);
        if ((p | q) >= 0x80) break;
        if (p == q) continue;
        const char16_t lowerP = Lower(p);
        const char16_t lowerQ = Lower(q);
        if (lowerP != lowerQ) return lowerP < lowerQ;
    }
    if (i == common) return xLength < yLength;
    UnitReader xUnits(std::string_view(x + i, xLength - i));
    UnitReader yUnits(std::string_view(y + i, yLength - i));
    while (!xUnits.AtEnd() && !yUnits.AtEnd()) {
        const char16_t p = Lower(xUnits.Next());
        const char16_t q = Lower(yUnits.Next());
        if (p != q) return p < q;
    }
    return xUnits.AtEnd() && !yUnits.AtEnd();
}

std::vector<EntryListing::Entry> EntryListing::TakeSorted(EntryOrder order) {
    std::vector<Entry> sorted = std::move(Added);
    Added.clear();
    std::sort(sorted.begin(), sorted.end(), [this](Entry a, Entry b) {
        if ((a >> OffsetBits) != (b >> OffsetBits)) return (a >> OffsetBits) < (b >> OffsetBits);
        return NameLess(a, b);
    });
    if (order == EntryOrder::ByName)
        std::sort(sorted.begin(), sorted.end(),
                  [this](Entry a, Entry b) { return NameLess(a, b); });
    return sorted;
}

std::string_view EntryListing::Read(Entry entry, ReminderEntry& shown, std::u16string& name,
                                    std::string& key) const {
    const char* at = At(entry);
    const auto length = static_cast<size_t>(GetNumber(at));
    name.clear();
    UnitReader units(std::string_view(at, length));
    while (!units.AtEnd())
        name += units.Next();
    at += length;
    const uint32_t bits = static_cast<uint32_t>(static_cast<uint8_t>(at[0])) |
                          static_cast<uint32_t>(static_cast<uint8_t>(at[1])) << 8;
    at += 2;
    shown.DOBDay = static_cast<int32_t>(bits & 0x1F);
    shown.DOBMonth = static_cast<int32_t>((bits >> 5) & 0x0F);
    shown.Type = bits & OccasionBit ? EntryType::Occasion : EntryType::Birthday;
    shown.DaysToGo = static_cast<int32_t>(entry >> OffsetBits);
    shown.DOBYear = UnpackedYear(GetNumber(at));
    shown.ScheduleFlags = static_cast<int32_t>((bits >> FlagsShift) & FlagsApart);
    if (static_cast<uint32_t>(shown.ScheduleFlags) == FlagsApart)
        shown.ScheduleFlags = GetSigned(at);
    if (bits & AgeApartBit) {
        shown.AgeAtNext = GetSigned(at);
    } else if (shown.DOBYear != 0) {
        shown.AgeAtNext = OccurrenceYear + (bits & NextYearBit ? 1 : 0) - shown.DOBYear;
    } else {
        shown.AgeAtNext = 0;
    }
    if (bits & NumericKeyBit) {
        key = '#' + std::to_string(GetNumber(at));
        return key;
    }
    const auto keyLength = static_cast<size_t>(GetNumber(at));
    return std::string_view(at, keyLength);
}

}  // namespace fen
