#include "platform/settings/key_values_draft.h"

#include <algorithm>
#include <cassert>
#include <cstring>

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

// FNV-1a over the name folded as CompareNames folds it, so that names equal to it hash alike.
uint64_t FoldedHash(std::string_view name) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte + 32);
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

// Overwritten data is put anew into one buffer only past this much, so that a few rewrites of
// a small value do not copy the key's values each time.
constexpr size_t LeastWasteToCompact = 64 * 1024;

}  // namespace

uint64_t KeyValuesDraft::PackedSizeOf(std::string_view name, uint32_t type, size_t dataSize) {
    return NumberBytes(name.size()) + NumberBytes(type) + NumberBytes(dataSize) + name.size() +
           dataSize;
}

bool KeyValuesDraft::Load(int64_t keyId, std::string_view packed) {
    Clear();
    if (!PackedValues::IsValid(packed)) return false;
    KeyId = keyId;
    Packed.assign(packed);
    Size = packed.size();
    if (Size > SmallBytes) MakeIndex();
    return true;
}

void KeyValuesDraft::MakeIndex() {
    Bytes.clear();
    Bytes.reserve(Packed.size());
    Values.clear();
    Slots.clear();
    Wasted = 0;
    InOrder = true;
    // The values come in order and each name once.
    PackedValues::ForEach(Packed, [this](const SettingsValueView& value) {
        Add(value.Name, value.Type, value.Data);
    });
    Packed.clear();
    Packed.shrink_to_fit();
    Indexed = true;
}

void KeyValuesDraft::Clear() {
    KeyId = 0;
    Dirty = false;
    Size = 0;
    Packed.clear();
    Indexed = false;
    Bytes.clear();
    Values.clear();
    Slots.clear();
    Wasted = 0;
    InOrder = true;
}

std::string_view KeyValuesDraft::NameOf(const Value& value) const {
    return std::string_view(Bytes).substr(value.NameAt, value.NameSize);
}

std::string_view KeyValuesDraft::DataOf(const Value& value) const {
    return std::string_view(Bytes).substr(value.DataAt, value.DataSize);
}

size_t KeyValuesDraft::SlotOf(std::string_view name) const {
    // At most half the slots are taken, so the probe meets an empty one.
    const size_t mask = Slots.size() - 1;
    for (size_t slot = FoldedHash(name) & mask;; slot = (slot + 1) & mask) {
        const uint32_t at = Slots[slot];
        if (at == 0 || PackedValues::CompareNames(NameOf(Values[at - 1]), name) == 0) return slot;
    }
}

void KeyValuesDraft::Grow() {
    Slots.assign(std::max<size_t>(64, Slots.size() * 2), 0);
    for (size_t i = 0; i < Values.size(); ++i)
        Slots[SlotOf(NameOf(Values[i]))] = static_cast<uint32_t>(i + 1);
}

void KeyValuesDraft::Add(std::string_view name, uint32_t type, std::string_view data) {
    assert(Values.size() < UINT32_MAX - 1 && "a key holds fewer values than a slot can number");
    if ((Values.size() + 1) * 2 > Slots.size()) Grow();
    const size_t slot = SlotOf(name);
    Value value;
    value.NameAt = Bytes.size();
    value.NameSize = static_cast<uint32_t>(name.size());
    Bytes += name;
    value.Type = type;
    value.DataAt = Bytes.size();
    value.DataSize = value.DataRoom = static_cast<uint32_t>(data.size());
    Bytes += data;
    if (InOrder && !Values.empty() && PackedValues::CompareNames(NameOf(Values.back()), name) >= 0)
        InOrder = false;
    Values.push_back(value);
    Slots[slot] = static_cast<uint32_t>(Values.size());
}

void KeyValuesDraft::Compact() {
    if (Wasted < LeastWasteToCompact || Wasted * 2 < Bytes.size()) return;
    std::string bytes;
    bytes.reserve(Bytes.size() - Wasted);
    for (Value& value : Values) {
        const size_t nameAt = bytes.size();
        bytes += NameOf(value);
        const size_t dataAt = bytes.size();
        bytes += DataOf(value);
        value.NameAt = nameAt;
        value.DataAt = dataAt;
        value.DataRoom = value.DataSize;
    }
    Bytes.swap(bytes);
    Wasted = 0;
}

void KeyValuesDraft::Write(std::span<const SettingsValueView> writes) {
    if (!Indexed) {
        // Valid values and names that differ from each other: the merge cannot fail short of
        // a value too large to pack, which the caller's size check catches first.
        if (!PackedValues::Merge(Packed, writes, Scratch) || Scratch == Packed) return;
        Packed.swap(Scratch);
        Size = Packed.size();
        Dirty = true;
        if (Size > SmallBytes) MakeIndex();
        return;
    }
    for (const SettingsValueView& write : writes) {
        const size_t slot = SlotOf(write.Name);
        if (Slots[slot] == 0) {
            Add(write.Name, write.Type, write.Data);
            Size += PackedSizeOf(write.Name, write.Type, write.Data.size());
            Dirty = true;
            continue;
        }
        Value& value = Values[Slots[slot] - 1];
        if (!value.Gone && value.Type == write.Type && DataOf(value) == write.Data) continue;
        // Names equal without regard to ASCII case are as long as each other.
        if (!value.Gone) Size -= PackedSizeOf(write.Name, value.Type, value.DataSize);
        Size += PackedSizeOf(write.Name, write.Type, write.Data.size());
        // A name written again after its removal takes the case it is written in.
        if (value.Gone)
            std::memmove(Bytes.data() + value.NameAt, write.Name.data(), value.NameSize);
        value.Gone = false;
        value.Type = write.Type;
        value.DataSize = static_cast<uint32_t>(write.Data.size());
        Dirty = true;
        if (write.Data.size() <= value.DataRoom) {
            if (!write.Data.empty())
                std::memmove(Bytes.data() + value.DataAt, write.Data.data(), write.Data.size());
            continue;
        }
        Wasted += value.DataRoom;
        value.DataAt = Bytes.size();
        value.DataRoom = value.DataSize;
        Bytes += write.Data;
        Compact();
    }
}

bool KeyValuesDraft::Find(std::string_view name, SettingsValueView& found) const {
    if (!Indexed) return PackedValues::Find(Packed, name, found);
    const uint32_t at = Slots[SlotOf(name)];
    if (at == 0 || Values[at - 1].Gone) return false;
    const Value& value = Values[at - 1];
    found = {NameOf(value), value.Type, DataOf(value)};
    return true;
}

bool KeyValuesDraft::Remove(std::string_view name) {
    if (!Indexed) {
        bool removed = false;
        if (!PackedValues::Remove(Packed, name, Scratch, removed) || !removed) return false;
        Packed.swap(Scratch);
        Size = Packed.size();
        Dirty = true;
        return true;
    }
    const uint32_t at = Slots[SlotOf(name)];
    if (at == 0 || Values[at - 1].Gone) return false;
    Value& value = Values[at - 1];
    Size -= PackedSizeOf(NameOf(value), value.Type, value.DataSize);
    Wasted += value.DataRoom;
    value.DataSize = value.DataRoom = 0;
    value.Gone = true;
    Dirty = true;
    Compact();
    return true;
}

void KeyValuesDraft::Pack(std::string& out) const {
    if (!Indexed) {
        out = Packed;
        return;
    }
    std::vector<uint32_t> order;
    order.reserve(Values.size());
    for (uint32_t i = 0; i < Values.size(); ++i) {
        if (!Values[i].Gone) order.push_back(i);
    }
    if (!InOrder) {
        std::sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
            return PackedValues::CompareNames(NameOf(Values[a]), NameOf(Values[b])) < 0;
        });
    }
    std::vector<SettingsValueView> views;
    views.reserve(order.size());
    for (const uint32_t i : order)
        views.push_back({NameOf(Values[i]), Values[i].Type, DataOf(Values[i])});
    // Each name is in the index once, so the values come in order with each name once.
    PackedValues::Pack(views, out);
}

}  // namespace fen::platform
