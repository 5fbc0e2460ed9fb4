#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/settings_store.h"

namespace fen::platform {

// The values of one key as a write transaction changes them, held in memory until the key is
// left or the transaction commits: N writes into one key then cost one write of its row instead
// of N, and each write costs the values it changes, not all the key holds. The order and the
// rules of the names are those of PackedValues. A small key (an entry) stays packed, where a
// merge of a few values costs less than an index of them; past SmallBytes its values go into
// one buffer with a hashed index of their names, and are put in order once, when packed.
class KeyValuesDraft {
public:
    // Starts from a key's packed values; false, holding no key, when they are not valid.
    bool Load(int64_t keyId, std::string_view packed);
    // Holds no key any more.
    void Clear();

    // The key held; 0 when none.
    int64_t Key() const { return KeyId; }
    // Whether a write or removal changed anything since Load.
    bool Changed() const { return Dirty; }
    // The size Pack gives.
    uint64_t PackedSize() const { return Size; }

    // Each write in turn: a name already there takes the new type and data and keeps its
    // stored case; a new name takes its place in order.
    void Write(std::span<const SettingsValueView> writes);
    // The value named name, as a view into the draft valid until it next changes.
    bool Find(std::string_view name, SettingsValueView& found) const;
    // Removes the value named name; whether there was one.
    bool Remove(std::string_view name);
    // The values packed as PackedValues reads them.
    void Pack(std::string& out) const;

private:
    // A value in Bytes. A removed one keeps its place in the index, so that its name written
    // again finds it.
    struct Value {
        size_t NameAt = 0;
        uint32_t NameSize = 0;
        uint32_t Type = 0;
        size_t DataAt = 0;
        uint32_t DataSize = 0;
        // The room at DataAt, which a shorter or equal data takes again.
        uint32_t DataRoom = 0;
        bool Gone = false;
    };
    static uint64_t PackedSizeOf(std::string_view name, uint32_t type, size_t dataSize);

    // Packed values past this size are held indexed.
    static constexpr size_t SmallBytes = 4096;
    // Turns the packed values into the indexed ones.
    void MakeIndex();
    std::string_view NameOf(const Value& value) const;
    std::string_view DataOf(const Value& value) const;
    // The slot of name in Slots: one holding its value, or the empty one it would take.
    size_t SlotOf(std::string_view name) const;
    void Add(std::string_view name, uint32_t type, std::string_view data);
    void Grow();
    // Puts the values' bytes anew into Bytes when more than half of it is data overwritten.
    void Compact();

    int64_t KeyId = 0;
    bool Dirty = false;
    uint64_t Size = 0;
    // The values while the key is small, packed; Indexed tells that Values holds them instead.
    std::string Packed;
    std::string Scratch;
    bool Indexed = false;
    std::string Bytes;
    std::vector<Value> Values;
    // Open addressing, a power of two in size: each slot 0 or a place in Values plus one.
    std::vector<uint32_t> Slots;
    // Bytes of Bytes no value uses any more.
    size_t Wasted = 0;
    // Whether Values come in name order, as a load gives them: Pack then need not sort.
    bool InOrder = true;
};

}  // namespace fen::platform
