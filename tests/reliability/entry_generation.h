#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/reminder_entry.h"
#include "platform/settings/settings_store.h"

// Every save of the reliability drivers writes values that all derive from one number, the
// generation, so that a reader can tell from the stored values alone whether one save landed
// whole: a torn save shows values of two generations, or a value missing.
namespace fen::reliability {

// Fills the entry's fields for the generation; the entry keeps its type.
void ApplyGeneration(ReminderEntry& entry, int64_t generation);

// What one entry's subkey holds, as far as the reliability checks care.
struct StoredEntry {
    EntryType Type = EntryType::None;
    int64_t Generation = -1;
    bool operator==(const StoredEntry&) const = default;
};

// Reads the subkey's raw values. nullopt with a reason in problem when they are not the
// complete values of one save of one generation.
std::optional<StoredEntry> DecodeEntry(const platform::SettingsKeyCopy& subkey,
                                       std::string& problem);

// The whole application key: entry key to its decoded state. Fails, with the reason, when the
// store cannot be read or any subkey is torn.
struct StoreSnapshot {
    std::map<std::string, StoredEntry> Entries;
    bool Modified = false;
};
bool ReadSnapshot(StoreSnapshot& snapshot, std::string& problem);

}  // namespace fen::reliability
