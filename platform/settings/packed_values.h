#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/settings_store.h"

namespace fen::platform {

// The values of one key, kept together in one blob of the key's row so that a pass over many
// keys reads one row per key instead of one per value. Values follow each other ordered by
// name as SQLite's NOCASE collation orders names (ASCII letters folded, then bytes), each as
// its name's length, its type and its data's length (unsigned LEB128, at most 32 bits each),
// then the name and the data. At most one value per name, without regard to case.
class PackedValues {
public:
    // Whether packed is well formed: every length inside the blob, names in order and unique.
    static bool IsValid(std::string_view packed);

    // Calls visit for each value in order, with views into packed. Stops and returns false at
    // the first malformed part.
    template <typename Visit>
    static bool ForEach(std::string_view packed, Visit&& visit) {
        SettingsValueView value;
        size_t at = 0;
        while (at < packed.size()) {
            if (!Next(packed, at, value)) return false;
            visit(value);
        }
        return true;
    }

    // Calls visit for the values of packed that can be read, in order: up to the first
    // malformed part, and each only when its name comes after the last one visited (a repeated
    // or misplaced name is passed over). Returns IsValid(packed): whether nothing was passed
    // over. This is how the values of a damaged key are read.
    template <typename Visit>
    static bool ForEachReadable(std::string_view packed, Visit&& visit) {
        SettingsValueView value;
        std::string_view previous;
        bool first = true;
        bool whole = true;
        size_t at = 0;
        while (at < packed.size()) {
            if (!Next(packed, at, value)) return false;
            if (!first && CompareNames(previous, value.Name) >= 0) {
                whole = false;
                continue;
            }
            previous = value.Name;
            first = false;
            visit(value);
        }
        return whole;
    }

    // The values of packed as views into it, in order, replacing what values held; false when
    // packed is not valid (IsValid), with values then holding what ForEachReadable reads.
    static bool Unpack(std::string_view packed, std::vector<SettingsValueView>& values);

    // The value named name (without regard to ASCII case); false when there is none or packed
    // is malformed (malformed is told apart by IsValid).
    static bool Find(std::string_view packed, std::string_view name, SettingsValueView& found);

    // packed with writes applied in turn into out: a value of a name already there takes the
    // new type and data and keeps the name's stored case; a new name takes its place in order.
    // False, with out unspecified, when packed is not valid or a value is too large to pack:
    // broken values are never written back.
    static bool Merge(std::string_view packed, std::span<const SettingsValueView> writes,
                      std::string& out);

    // values packed into out, as they come: they must be in order with each name once. False
    // when a value is too large to pack.
    static bool Pack(std::span<const SettingsValueView> values, std::string& out);

    // packed without the value named name into out; false when packed is not valid. removed
    // tells whether there was such a value.
    static bool Remove(std::string_view packed, std::string_view name, std::string& out,
                       bool& removed);

    // Orders names as the NOCASE collation does: negative, zero or positive.
    static int CompareNames(std::string_view a, std::string_view b);

private:
    static bool Next(std::string_view packed, size_t& at, SettingsValueView& value);
};

}  // namespace fen::platform
