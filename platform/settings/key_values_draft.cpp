#include "platform/settings/key_values_draft.h"

#include <vector>

#include "platform/settings/packed_values.h"

namespace fen::platform {

namespace {

uint64_t NumberBytes(uint64_t number) {
    uint64_t bytes = 1;
    while (number >= 0x80) {
        number >>= 7;
        ++bytes;
    }
    return bytes;
}

}  // namespace

bool KeyValuesDraft::NameLess::operator()(std::string_view a, std::string_view b) const {
    return PackedValues::CompareNames(a, b) < 0;
}

uint64_t KeyValuesDraft::PackedSizeOf(std::string_view name, uint32_t type, size_t dataSize) {
    return NumberBytes(name.size()) + NumberBytes(type) + NumberBytes(dataSize) + name.size() +
           dataSize;
}

bool KeyValuesDraft::Load(int64_t keyId, std::string_view packed) {
    Clear();
    if (!PackedValues::IsValid(packed)) return false;
    // The values come in order: each goes at the end.
    PackedValues::ForEach(packed, [this](const SettingsValueView& value) {
        Values.emplace_hint(Values.end(), std::string(value.Name),
                            Value{value.Type, std::string(value.Data)});
    });
    KeyId = keyId;
    Size = packed.size();
    return true;
}

void KeyValuesDraft::Clear() {
    KeyId = 0;
    Dirty = false;
    Size = 0;
    Values.clear();
}

void KeyValuesDraft::Write(std::span<const SettingsValueView> writes) {
    for (const SettingsValueView& write : writes) {
        const auto found = Values.find(write.Name);
        if (found == Values.end()) {
            Values.emplace(std::string(write.Name), Value{write.Type, std::string(write.Data)});
            Size += PackedSizeOf(write.Name, write.Type, write.Data.size());
            Dirty = true;
            continue;
        }
        Value& value = found->second;
        if (value.Type == write.Type && value.Data == write.Data) continue;
        Size -= PackedSizeOf(found->first, value.Type, value.Data.size());
        Size += PackedSizeOf(found->first, write.Type, write.Data.size());
        value.Type = write.Type;
        value.Data.assign(write.Data);
        Dirty = true;
    }
}

bool KeyValuesDraft::Find(std::string_view name, SettingsValueView& found) const {
    const auto at = Values.find(name);
    if (at == Values.end()) return false;
    found = {at->first, at->second.Type, at->second.Data};
    return true;
}

bool KeyValuesDraft::Remove(std::string_view name) {
    const auto found = Values.find(name);
    if (found == Values.end()) return false;
    Size -= PackedSizeOf(found->first, found->second.Type, found->second.Data.size());
    Values.erase(found);
    Dirty = true;
    return true;
}

void KeyValuesDraft::Pack(std::string& out) const {
    std::vector<SettingsValueView> views;
    views.reserve(Values.size());
    for (const auto& [name, value] : Values)
        views.push_back({name, value.Type, value.Data});
    // The map keeps the names in order and each once, as Pack wants them.
    PackedValues::Pack(views, out);
}

}  // namespace fen::platform
