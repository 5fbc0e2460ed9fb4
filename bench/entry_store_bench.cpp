// LoadAll and AllocateEntryKey on a store of 100,000 entries.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/entry_store.h"
#include "platform/settings/settings_store.h"
#include "testing/settings_guard.h"

namespace fen {
namespace {

// Keys #1 to #100000 are written, so LoadAll must find exactly this many entries and the next key
// is #100001.
constexpr int EntryCount = 100000;

void Put(platform::SettingsKey key, std::u16string_view name, const WideString& text) {
    // Text sizes are in bytes and include the terminating zero, so the size is (Length + 1) * 2.
    // Data() always ends in that zero.
    platform::WriteSettingsValue(key, name, platform::SettingsTypeText, text.Data(),
                                 static_cast<uint32_t>((text.Length() + 1) * 2));
}

void Put(platform::SettingsKey key, std::u16string_view name, int32_t number) {
    // Numbers are written as their four raw bytes.
    platform::WriteSettingsValue(key, name, platform::SettingsTypeNumber, &number, 4);
}

// One store for the whole program, filled in one transaction: half birthdays, half occasions,
// dates spread over the year.
const platform::SettingsGuard& FilledStore() {
    // The lambda runs once, on the first call. The guard is never deleted, so the filled store
    // lasts through every benchmark of the run.
    static const platform::SettingsGuard* store = [] {
        auto* guard = new platform::SettingsGuard();
        platform::SettingsKey application = 0;
        platform::CreateSettingsKey(platform::SettingsCurrentUser, ApplicationKey,
                                    platform::SettingsAccessAll, application);
        for (int i = 1; i <= EntryCount; ++i) {
            platform::SettingsKey key = 0;
            const WideString name = WideString(u"#") + WideString::FromNumber(i);
            platform::CreateSettingsKey(application, name.View(), platform::SettingsAccessAll, key);
            const bool birthday = i % 2 == 0;
            Put(key, u"Type", WideString(birthday ? u"Birthday" : u"Occasion"));
            if (birthday) {
                // i * 7919 % 100003 scatters the numbers in the names so that name order differs
                // from key order. For example, i = 2 gives 15838.
                Put(key, u"FirstName",
                    WideString(u"Person ") + WideString::FromNumber(i * 7919 % 100003));
                Put(key, u"LastName", WideString(u"Example"));
            } else {
                Put(key, u"Description", WideString(u"Occasion ") + WideString::FromNumber(i));
            }
            Put(key, u"DOBDay", 1 + i % 28);
            Put(key, u"DOBMonth", 1 + i % 12);
            Put(key, u"DOBYear", birthday ? 1950 + i % 60 : 0);
            Put(key, u"Schedule", birthday ? i % 4 : (i % 3 == 0 ? 4 : 0));
            if (!birthday) {
                Put(key, u"SchedulePeriod", 7);
                Put(key, u"TaskText", WideString(u"Task"));
            }
            platform::CloseSettingsKey(key);
        }
        platform::CloseSettingsKey(application);
        return guard;
    }();
    return *store;
}

void LoadAll(benchmark::State& state) {
    // Called before the timed loop so that filling the store on the first call is never measured.
    FilledStore();
    for (auto _ : state) {
        auto store = std::make_unique<EntryStore>();
        store->LoadAll();
        if (store->Count() != EntryCount) state.SkipWithError("the store did not load fully");
        benchmark::DoNotOptimize(store->At(0));
        // Freeing the entries is the store's end, not its load: it is left out of the time.
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadAll)->Unit(benchmark::kMillisecond);

void AllocateEntryKey(benchmark::State& state) {
    FilledStore();
    EntryStore store;
    for (auto _ : state) {
        const WideString key = store.AllocateEntryKey();
        // The same key is expected on every iteration, since nothing here saves an entry under it.
        if (!(key == WideString(u"#100001"))) state.SkipWithError("unexpected key");
        benchmark::DoNotOptimize(key.Data());
    }
}
BENCHMARK(AllocateEntryKey)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fen
