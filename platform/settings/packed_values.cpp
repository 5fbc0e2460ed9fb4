/*
 * Reads, writes and edits the blob that packs one key's values. Next decodes one value's three
 * LEB128 numbers and checks its name and data against the bytes left; the ForEach templates drive
 * it, and IsValid, Unpack and Find build on them. Merge and Remove unpack into views over packed,
 * edit that vector and rebuild through Pack. So out must be a different string from packed,
 * because the views point into packed until Pack has copied them.
 */
#include "platform/settings/packed_values.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace fen::platform {

namespace {

// Lengths and types as unsigned LEB128: seven bits a byte, least significant first, the high
// bit set on every byte but the last. A 32-bit number takes at most five bytes.
constexpr size_t MostNumberBytes = 5;

// Example: the bytes 0xAC 0x02 give 0x2C | (0x02 << 7) = 44 + 256 = 300. It fails when the bytes
// run out, or when a fifth byte still has its high bit set. at has moved on even when it fails.
bool ReadNumber(std::string_view packed, size_t& at, uint32_t& number) {
    uint64_t value = 0;
    for (size_t i = 0; i < MostNumberBytes; ++i) {
        if (at >= packed.size()) return false;
        const auto byte = static_cast<unsigned char>(packed[at++]);
        value |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            // Five bytes carry 35 bits, so a value that fits them can still be too large for 32
            // bits.
            if (value > UINT32_MAX) return false;
            number = static_cast<uint32_t>(value);
            return true;
        }
    }
    return false;
}

// The reverse of ReadNumber: 300 gives 0xAC (low seven bits with the high bit set) and then 0x02.
void AppendNumber(std::string& out, uint32_t number) {
    while (number >= 0x80) {
        out += static_cast<char>((number & 0x7F) | 0x80);
        number >>= 7;
    }
    out += static_cast<char>(number);
}

// Only ASCII A to Z fold, down to lower case, as NOCASE does. Bytes of 0x80 and up pass unchanged,
// so a non-ASCII letter compares by its bytes.
unsigned char Folded(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + 32) : byte;
}

}  // namespace

// Once the shorter name's bytes all match, the shorter one comes first: "alph" before "Alpha".
int PackedValues::CompareNames(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned char x = Folded(a[i]);
        const unsigned char y = Folded(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// On success, at moves past the name and the data. On failure, at and value are left part read.
bool PackedValues::Next(std::string_view packed, size_t& at, SettingsValueView& value) {
    uint32_t nameSize = 0;
    uint32_t type = 0;
    uint32_t dataSize = 0;
    if (!ReadNumber(packed, at, nameSize) || !ReadNumber(packed, at, type) ||
        !ReadNumber(packed, at, dataSize)) {
        return false;
    }
    const size_t left = packed.size() - at;
    // nameSize is checked first, so left - nameSize cannot wrap. The sum of the two lengths is
    // never formed before it is checked.
    if (nameSize > left || dataSize > left - nameSize) return false;
    value.Name = packed.substr(at, nameSize);
    value.Type = type;
    value.Data = packed.substr(at + nameSize, dataSize);
    // Widened to size_t before the sum, so two 32-bit lengths added together cannot wrap.
    at += size_t{nameSize} + dataSize;
    return true;
}

bool PackedValues::IsValid(std::string_view packed) {
    return ForEachReadable(packed, [](const SettingsValueView&) {});
}

bool PackedValues::Unpack(std::string_view packed, std::vector<SettingsValueView>& values) {
    values.clear();
    return ForEachReadable(packed,
                           [&values](const SettingsValueView& value) { values.push_back(value); });
}

// Relies on the order: it stops at the first name past the one sought. So a malformed part after
// that point is never seen, and is reported only when the walk reaches it.
bool PackedValues::Find(std::string_view packed, std::string_view name, SettingsValueView& found) {
    SettingsValueView value;
    size_t at = 0;
    while (at < packed.size()) {
        if (!Next(packed, at, value)) return false;
        const int order = CompareNames(value.Name, name);
        if (order < 0) continue;
        if (order > 0) return false;
        found = value;
        return true;
    }
    return false;
}

// The first pass refuses oversized lengths before out is touched. It also reserves a bound: three
// numbers of at most five bytes each, plus the name and the data.
bool PackedValues::Pack(std::span<const SettingsValueView> values, std::string& out) {
    size_t size = 0;
    for (const SettingsValueView& value : values) {
        if (value.Name.size() > UINT32_MAX || value.Data.size() > UINT32_MAX) return false;
        size += 3 * MostNumberBytes + value.Name.size() + value.Data.size();
    }
    out.clear();
    out.reserve(size);
    for (const SettingsValueView& value : values) {
        AppendNumber(out, static_cast<uint32_t>(value.Name.size()));
        AppendNumber(out, value.Type);
        AppendNumber(out, static_cast<uint32_t>(value.Data.size()));
        out += value.Name;
        out += value.Data;
    }
    return true;
}

bool PackedValues::Merge(std::string_view packed, std::span<const SettingsValueView> writes,
                         std::string& out) {
    std::vector<SettingsValueView> values;
    if (!Unpack(packed, values)) return false;
    const auto before = [](const SettingsValueView& value, std::string_view name) {
        return CompareNames(value.Name, name) < 0;
    };
    for (const SettingsValueView& write : writes) {
        // lower_bound needs values sorted, which Unpack gives when it returns true. Names already
        // inserted by earlier writes of this call are found too, so a later write of the same name
        // replaces the earlier one.
        const auto at = std::lower_bound(values.begin(), values.end(), write.Name, before);
        if (at != values.end() && CompareNames(at->Name, write.Name) == 0) {
            at->Type = write.Type;
            at->Data = write.Data;
            continue;
        }
        // A new name keeps the case of its first write. Each insert shifts the values after it.
        values.insert(at, write);
    }
    return Pack(values, out);
}

bool PackedValues::Remove(std::string_view packed, std::string_view name, std::string& out,
                          bool& removed) {
    std::vector<SettingsValueView> values;
    removed = false;
    if (!Unpack(packed, values)) return false;
    // A linear scan, since at most one value can match. When none does, out is packed again
    // unchanged.
    const auto at = std::find_if(values.begin(), values.end(), [name](const SettingsValueView& v) {
        return CompareNames(v.Name, name) == 0;
    });
    if (at != values.end()) {
        values.erase(at);
        removed = true;
    }
    return Pack(values, out);
}

}  // namespace fen::platform
