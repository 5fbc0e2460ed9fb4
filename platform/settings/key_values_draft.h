#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/settings/settings_store.h"

namespace fen::platform {

// The values of one key as a write transaction changes them, held in memory until the key is
// left or the transaction commits: N writes into one key then cost one write of its row instead
// of N, and each write costs the values it changes, not all the key holds. The order and the
// rules of the names are those of PackedValues.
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
    struct Value {
        uint32_t Type = 0;
        std::string Data;
    };
    // Compares names as PackedValues orders them; looks up by view without a copy.
    struct NameLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    static uint64_t PackedSizeOf(std::string_view name, uint32_t type, size_t dataSize);

    int64_t KeyId = 0;
    bool Dirty = false;
    uint64_t Size = 0;
    std::map<std::string, Value, NameLess> Values;
};

}  // namespace fen::platform
