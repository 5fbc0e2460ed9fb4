/*
 * Writes and checks entries whose stored values are all derived from a single generation number,
 * so a reader can tell a complete save from a torn one. ApplyGeneration fills an entry's fields
 * for a generation before the driver saves it. DecodeEntry recovers the generation from an entry's
 * name text, builds every value that generation must produce with ExpectedValues, and requires the
 * stored values to match exactly in count, type and bytes. ReadSnapshot walks the application
 * key's copied tree and decodes every subkey into a StoredEntry map. ExpectedValues and
 * ApplyGeneration must be changed together.
 */
#include "tests/reliability/entry_generation.h"

#include <cstring>
#include <string_view>

#include "base/wide_string.h"
#include "data/entry_store.h"

namespace fen::reliability {

namespace {

// A non-ASCII letter in every text, so that a save that cut a text at a byte rather than a
// unit would show.
std::string GenerationText(char prefix, int64_t generation) {
    // The prefix is followed by a two-byte UTF-8 sequence and then the decimal generation;
    // GenerationOf relies on this layout.
    return std::string(1, prefix) + "\xC5\x81" + std::to_string(generation);
}

// Days stay within 1 to 28, which is valid in every month. Generation 30 gives day 3, month 2 (1 +
// 30/28) and year 1930.
int32_t Day(int64_t generation) {
    return static_cast<int32_t>(1 + generation % 28);
}
int32_t Month(int64_t generation) {
    return static_cast<int32_t>(1 + (generation / 28) % 12);
}
int32_t Year(int64_t generation) {
    return static_cast<int32_t>(1900 + generation % 200);
}

// Includes the terminating unit, because stored text is compared byte for byte with it. "Birthday"
// gives 9 units, which is 18 bytes.
std::string TextBytes(const std::string& utf8) {
    const WideString text = WideString::FromUtf8(utf8);
    return std::string(reinterpret_cast<const char*>(text.Data()),
                       static_cast<size_t>(text.Length() + 1) * 2);
}

// Four bytes in host byte order, matching the memcpy compare of stored numbers.
std::string NumberBytes(int32_t value) {
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

struct ExpectedValue {
    const char* Name;
    uint32_t Type;
    std::string Data;
};

// Birthdays have seven values and occasions have eight. DecodeEntry rejects any other count, so a
// value added to an entry's save needs an entry here.
std::vector<ExpectedValue> ExpectedValues(EntryType type, int64_t generation) {
    if (type == EntryType::Birthday) {
        return {{"Type", 1, TextBytes("Birthday")},
                {"FirstName", 1, TextBytes(GenerationText('F', generation))},
                {"LastName", 1, TextBytes(GenerationText('L', generation))},
                {"DOBDay", 4, NumberBytes(Day(generation))},
                {"DOBMonth", 4, NumberBytes(Month(generation))},
                {"DOBYear", 4, NumberBytes(Year(generation))},
                {"Schedule", 4, NumberBytes(static_cast<int32_t>(generation % 4))}};
    }
    return {{"Type", 1, TextBytes("Occasion")},
            {"Description", 1, TextBytes(GenerationText('D', generation))},
            {"DOBDay", 4, NumberBytes(Day(generation))},
            {"DOBMonth", 4, NumberBytes(Month(generation))},
            {"DOBYear", 4, NumberBytes(Year(generation))},
            {"Schedule", 4, NumberBytes(static_cast<int32_t>((generation % 2) * ScheduleTask))},
            {"SchedulePeriod", 4, NumberBytes(static_cast<int32_t>(1 + generation % 30))},
            {"TaskText", 1, TextBytes(GenerationText('T', generation))}};
}

const platform::SettingsValueCopy* FindValue(const platform::SettingsKeyCopy& key,
                                             std::string_view name) {
    for (const auto& value : key.Values) {
        if (value.Name == name) return &value;
    }
    return nullptr;
}

// The generation a stored text names, from the digits after its two-byte letter.
std::optional<int64_t> GenerationOf(const platform::SettingsValueCopy* value, char prefix) {
    // The byte count must be even to split into 16-bit units. The unit check below then requires
    // at least prefix, letter, one digit and terminator, which is 8 bytes.
    if (!value || value->Data.size() < 4 || value->Data.size() % 2 != 0) return std::nullopt;
    std::u16string units(value->Data.size() / 2, u'\0');
    std::memcpy(units.data(), value->Data.data(), value->Data.size());
    if (units.size() < 4 || units[0] != static_cast<char16_t>(prefix)) return std::nullopt;
    int64_t generation = 0;
    // Starts after the prefix and the letter, and stops before the last unit, which is taken as
    // the terminator and not checked. For example, units "F", letter, "1", "7" and the terminator
    // give 17.
    for (size_t i = 2; i + 1 < units.size(); ++i) {
        if (units[i] < u'0' || units[i] > u'9') return std::nullopt;
        generation = generation * 10 + (units[i] - u'0');
    }
    return generation;
}

}  // namespace

void ApplyGeneration(ReminderEntry& entry, int64_t generation) {
    if (entry.Type == EntryType::Birthday) {
        entry.SetBirthday(WideString::FromUtf8(GenerationText('F', generation)),
                          WideString::FromUtf8(GenerationText('L', generation)), Day(generation),
                          Month(generation), Year(generation), (generation & 1) != 0,
                          (generation & 2) != 0);
        return;
    }
    entry.SetOccasion(WideString::FromUtf8(GenerationText('D', generation)), Day(generation),
                      Month(generation), Year(generation), generation % 2 != 0,
                      static_cast<int32_t>(1 + generation % 30),
                      WideString::FromUtf8(GenerationText('T', generation)));
}

std::optional<StoredEntry> DecodeEntry(const platform::SettingsKeyCopy& subkey,
                                       std::string& problem) {
    const platform::SettingsValueCopy* type = FindValue(subkey, "Type");
    StoredEntry stored;
    std::optional<int64_t> generation;
    // The type must match the exact stored bytes, terminator included. Any other value leaves the
    // generation unset and fails below.
    if (type && type->Data == TextBytes("Birthday")) {
        stored.Type = EntryType::Birthday;
        generation = GenerationOf(FindValue(subkey, "FirstName"), 'F');
    } else if (type && type->Data == TextBytes("Occasion")) {
        stored.Type = EntryType::Occasion;
        generation = GenerationOf(FindValue(subkey, "Description"), 'D');
    }
    if (!generation) {
        problem = subkey.Path + ": no type or name of a generation";
        return std::nullopt;
    }
    stored.Generation = *generation;
    const std::vector<ExpectedValue> expected = ExpectedValues(stored.Type, stored.Generation);
    // A count mismatch catches extra or missing values before the per-value comparison, which only
    // looks up expected names.
    if (subkey.Values.size() != expected.size()) {
        problem = subkey.Path + ": " + std::to_string(subkey.Values.size()) + " values, " +
                  std::to_string(expected.size()) + " expected";
        return std::nullopt;
    }
    for (const ExpectedValue& want : expected) {
        const platform::SettingsValueCopy* value = FindValue(subkey, want.Name);
        if (!value || value->Type != want.Type || value->Data != want.Data) {
            problem = subkey.Path + ": " + want.Name + " is not of generation " +
                      std::to_string(stored.Generation) + " (torn save)";
            return std::nullopt;
        }
    }
    return stored;
}

// Resets the snapshot first, so a failure or an early return leaves no stale entries.
bool ReadSnapshot(StoreSnapshot& snapshot, std::string& problem) {
    snapshot = {};
    std::vector<platform::SettingsKeyCopy> tree;
    const platform::SettingsStatus status =
        platform::CopySettingsTree(platform::SettingsCurrentUser, ApplicationKey, tree);
    // A store that was never written counts as empty, not as an error.
    if (status == platform::SettingsStatus::NotFound) return true;
    if (status != platform::SettingsStatus::Ok) {
        problem = std::string("the store cannot be read: ") + platform::SettingsStatusText(status);
        return false;
    }
    if (tree.empty()) return true;
    const platform::SettingsValueCopy* modified = FindValue(tree.front(), "Modified");
    // True only when the application key's "Modified" value is exactly the 4-byte number 1.
    snapshot.Modified = modified && modified->Data == NumberBytes(1);
    for (size_t i = 1; i < tree.size(); ++i) {
        // The first copy is the application key itself; entry paths hold no backslash, so one that
        // does lies below an entry.
        if (tree[i].Path.find('\\') != std::string::npos) {
            problem = tree[i].Path + ": a key below an entry";
            return false;
        }
        std::optional<StoredEntry> entry = DecodeEntry(tree[i], problem);
        if (!entry) return false;
        snapshot.Entries.emplace(tree[i].Path, *entry);
    }
    return true;
}

}  // namespace fen::reliability
