#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "tests/reliability/entry_generation.h"

// Reads what a writer printed about its changes ("TRY SAVE <key> <B|O> <generation>" or
// "TRY DEL <key>", each followed by "OK" or "FAIL"; a save's "OK" may name the key the entry
// went to) into the state the store must hold.
namespace fen::reliability {

using EntryModel = std::map<std::string, StoredEntry>;

struct Change {
    std::string Key;
    std::optional<StoredEntry> After;  // nullopt: the key is deleted
};

struct ChangeCounts {
    long AcknowledgedSaves = 0;
    long AcknowledgedDeletes = 0;
    long ReportedFailures = 0;
};

// Applies the acknowledged changes to model and returns the change left in flight, if any.
// nextGeneration ends past every generation the writer tried.
std::optional<Change> ReplayChanges(const std::string& output, EntryModel& model,
                                    ChangeCounts& counts, int64_t& nextGeneration);

}  // namespace fen::reliability
