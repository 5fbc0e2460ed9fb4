// The whole list is recomputed at midnight: 100,000 entries must take well under 20 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "data/occurrence_calendar.h"
#include "data/reminder_entry.h"

namespace {

// The entries are built once, outside the timed loop, so only UpdateNextOccurrence over every
// entry is measured. Days stay within 1 to 28, so each date is valid in every month: i = 30 gives
// day 3, month 7, year 1930.
void BM_UpdateNextOccurrence(benchmark::State& state) {
    std::vector<fen::ReminderEntry> entries;
    entries.reserve(static_cast<size_t>(state.range(0)));
    for (int64_t i = 0; i < state.range(0); ++i) {
        fen::ReminderEntry entry(fen::EntryType::Birthday, fen::WideString(u"#1"));
        entry.DOBDay = static_cast<int32_t>(i % 28 + 1);
        entry.DOBMonth = static_cast<int32_t>(i % 12 + 1);
        entry.DOBYear = static_cast<int32_t>(1900 + i % 200);
        entries.push_back(entry);
    }
    for (auto _ : state) {
        for (fen::ReminderEntry& entry : entries)
            fen::UpdateNextOccurrence(entry);
        // This keeps the updated entries observable so that the loop is not dropped.
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_UpdateNextOccurrence)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
