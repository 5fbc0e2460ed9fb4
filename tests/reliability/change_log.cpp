/*
 * Parses a writer's printed log line by line. The last TRY becomes the pending change, and it is
 * applied to the model only when the next line says OK; FAIL only counts it, and any other line
 * after a TRY drops it without applying it. A final line with no newline is ignored as cut off,
 * and a TRY with no answer yet is returned as the change in flight.
 */
#include "tests/reliability/change_log.h"

#include <algorithm>
#include <sstream>

namespace fen::reliability {

std::optional<Change> ReplayChanges(const std::string& output, EntryModel& model,
                                    ChangeCounts& counts, int64_t& nextGeneration) {
    std::istringstream lines(output);
    std::string line;
    std::optional<Change> pending;
    while (std::getline(lines, line)) {
        if (lines.eof()) break;  // a line without its end was cut by a kill
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "TRY") {
            std::string what;
            Change change;
            words >> what >> change.Key;
            if (what == "SAVE") {
                std::string type;
                StoredEntry entry;
                words >> type >> entry.Generation;
                entry.Type = type == "B" ? EntryType::Birthday : EntryType::Occasion;
                // Every tried save raises nextGeneration, acknowledged or not; for example, a TRY
                // SAVE with generation 7 makes it at least 8 even if that save then fails.
                nextGeneration = std::max(nextGeneration, entry.Generation + 1);
                change.After = entry;
            }
            pending = change;
            continue;
        }
        if (!pending) continue;
        if (verb == "OK") {
            // A save names the key it went to, which a new entry's may differ from.
            std::string key;
            if (words >> key) pending->Key = key;
            if (pending->After) {
                model[pending->Key] = *pending->After;
                ++counts.AcknowledgedSaves;
            } else {
                model.erase(pending->Key);
                ++counts.AcknowledgedDeletes;
            }
        } else if (verb == "FAIL") {
            ++counts.ReportedFailures;
        }
        pending.reset();
    }
    return pending;
}

}  // namespace fen::reliability
