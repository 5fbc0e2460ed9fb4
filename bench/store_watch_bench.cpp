// The window's once-a-second question to the settings store when nothing changed: one file
// status and one PRAGMA data_version on a store of 1,000 entries.

#include <benchmark/benchmark.h>

#include "data/entry_store.h"
#include "testing/settings_guard.h"
#include "platform/settings/settings_store_watch.h"

namespace fen {
namespace {

void BM_UnchangedStore(benchmark::State& state) {
    platform::SettingsGuard store;
    EntryStore writer;
    for (int i = 0; i < 1000; ++i) {
        ReminderEntry* entry = writer.CreateBirthday();
        entry->SetBirthday(WideString(u"Guest"), WideString::FromNumber(i), 1 + i % 28, 1 + i % 12,
                           1980, false, false);
        writer.SaveEntry(entry);
    }
    platform::SettingsStoreWatch watch;
    for (auto _ : state) {
        if (watch.Changed()) state.SkipWithError("nothing changed, yet the watch said so");
    }
}
BENCHMARK(BM_UnchangedStore);

}  // namespace
}  // namespace fen
