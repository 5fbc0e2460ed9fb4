#include "platform/settings/packed_values.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace fen::platform {

namespace {

constexpr size_t HeaderSize = 12;

uint32_t ReadUint32(const char* at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void AppendUint32(std::string& out, uint32_t value) {
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF),
                           static_cast<char>((value >> 24) & 0xFF)};
    out.append(bytes, sizeof bytes);
}

unsigned char Folded(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + 32) : byte;
}

bool Unpack(std::string_view packed, std::vector<SettingsValueView>& values) {
    values.clear();
    return PackedValues::ForEach(
        packed, [&values](const SettingsValueView& value) { values.push_back(value); });
}

bool Pack(std::span<const SettingsValueView> values, std::string& out) {
    size_t size = 0;
    for (const SettingsValueView& value : values) {
        if (value.Name.size() > UINT32_MAX || value.Data.size() > UINT32_MAX) return false;
        size += HeaderSize + value.Name.size() + value.Data.size();
    }
    out.clear();
    out.reserve(size);
    for (const SettingsValueView& value : values) {
        AppendUint32(out, static_cast<uint32_t>(value.Name.size()));
        AppendUint32(out, value.Type);
        AppendUint32(out, static_cast<uint32_t>(value.Data.size()));
        out += value.Name;
        out += value.Data;
    }
    return true;
}

}  // namespace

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

bool PackedValues::Next(std::string_view packed, size_t& at, SettingsValueView& value) {
    if (packed.size() - at < HeaderSize) return false;
    const uint32_t nameSize = ReadUint32(packed.data() + at);
    const uint32_t type = ReadUint32(packed.data() + at + 4);
    const uint32_t dataSize = ReadUint32(packed.data() + at + 8);
    at += HeaderSize;
    const size_t left = packed.size() - at;
    if (nameSize > left || dataSize > left - nameSize) return false;
    value.Name = packed.substr(at, nameSize);
    value.Type = type;
    value.Data = packed.substr(at + nameSize, dataSize);
    at += size_t{nameSize} + dataSize;
    return true;
}

bool PackedValues::IsValid(std::string_view packed) {
    std::string_view previous;
    bool first = true;
    bool ordered = true;
    const bool whole = ForEach(packed, [&](const SettingsValueView& value) {
        if (!first && CompareNames(previous, value.Name) >= 0) ordered = false;
        previous = value.Name;
        first = false;
    });
    return whole && ordered;
}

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

bool PackedValues::Merge(std::string_view packed, std::span<const SettingsValueView> writes,
                         std::string& out) {
    std::vector<SettingsValueView> values;
    if (!Unpack(packed, values)) return false;
    const auto before = [](const SettingsValueView& value, std::string_view name) {
        return CompareNames(value.Name, name) < 0;
    };
    for (const SettingsValueView& write : writes) {
        const auto at = std::lower_bound(values.begin(), values.end(), write.Name, before);
        if (at != values.end() && CompareNames(at->Name, write.Name) == 0) {
            at->Type = write.Type;
            at->Data = write.Data;
            continue;
        }
        values.insert(at, write);
    }
    return Pack(values, out);
}

bool PackedValues::Remove(std::string_view packed, std::string_view name, std::string& out,
                          bool& removed) {
    std::vector<SettingsValueView> values;
    removed = false;
    if (!Unpack(packed, values)) return false;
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
