// The contacts import must stay usable for large address books: 10,000 cards into a store that
// already holds 10,000 entries in under 3 s, and reading cards with 40 KB photos linear in the
// number of cards (compare the per-card times of the sizes; the fit is printed as BigO). A
// damaged card whose name runs on in separators must cost time linear in its size, too.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/contacts_import.h"
#include "data/entry_store.h"
#include "formats/vcard_reader.h"
#include "platform/contacts/contacts_service.h"
#include "platform/settings/settings_store.h"
#include "testing/contacts_guards.h"
#include "testing/settings_guard.h"

namespace {

constexpr double ImportBudgetSeconds = 3.0;

std::string Card(int64_t number, const std::string& extra = {}) {
    char head[256];
    std::snprintf(head, sizeof head,
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Family%lld;Given%lld;;;\r\n"
                  "FN:Given%lld Family%lld\r\nBDAY:19%02lld-%02lld-%02lld\r\n",
                  static_cast<long long>(number), static_cast<long long>(number),
                  static_cast<long long>(number), static_cast<long long>(number),
                  static_cast<long long>(50 + number % 50), static_cast<long long>(number % 12 + 1),
                  static_cast<long long>(number % 28 + 1));
    std::string card(head);
    card += extra;
    card += "END:VCARD\r\n";
    return card;
}

// 40 KB of base64, folded at 75 columns as address books write it.
std::string Photo() {
    std::string line = "PHOTO;ENCODING=b;TYPE=JPEG:";
    std::string photo;
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 40 * 1024; ++i) {
        line.push_back(alphabet[static_cast<size_t>(i * 7 % 64)]);
        if (line.size() == 75) {
            photo += line + "\r\n";
            line.clear();
            line.push_back(' ');
        }
    }
    return photo + line + "\r\n";
}

// Existing entries are written in one transaction (the application key held open), so that
// the setup does not dominate the run; the import itself saves each entry as the program does.
void FillStore(int64_t count) {
    fen::EntryStore store;
    fen::platform::SettingsKey application = 0;
    fen::platform::CreateSettingsKey(fen::platform::SettingsCurrentUser, fen::ApplicationKey,
                                     fen::platform::SettingsAccessAll, application);
    for (int64_t i = 0; i < count; ++i) {
        fen::ReminderEntry* entry =
            store.CreateBirthday(fen::WideString(u"#") + fen::WideString::FromNumber(i + 1));
        entry->SetBirthday(fen::WideString::FromUtf8("Stored" + std::to_string(i)), u"Person",
                           static_cast<int32_t>(i % 28 + 1), static_cast<int32_t>(i % 12 + 1), 1980,
                           false, false);
        store.SaveEntry(entry);
    }
    fen::platform::CloseSettingsKey(application);
}

// A private store and configuration with a contacts file of the given cards as the source;
// card(i) numbers the i-th card.
class ImportSetup {
public:
    template <typename Number>
    ImportSetup(int64_t cards, Number card)
        : Config("XDG_CONFIG_HOME", Settings.FolderPath()),
          Path(Settings.FolderPath() + "/contacts.vcf") {
        {
            std::ofstream file(Path, std::ios::binary);
            for (int64_t i = 0; i < cards; ++i)
                file << Card(card(i));
        }
        fen::platform::SetContactsSourceForProcess(Path);
    }

private:
    fen::platform::SettingsGuard Settings;
    fen::platform::EnvironmentGuard Config;
    fen::platform::ContactsServiceGuard Service;
    std::string Path;
};

void BM_ImportIntoFullStore(benchmark::State& state) {
    // One card in ten names an entry of the import itself again: a duplicate to refresh.
    const ImportSetup setup(state.range(0), [](int64_t i) { return i % 10 == 9 ? i - 1 : i; });
    FillStore(state.range(1));

    for (auto _ : state) {
        fen::EntryStore store;
        store.LoadAll();
        const auto start = std::chrono::steady_clock::now();
        const int32_t imported = fen::ImportContacts(store);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        state.counters["imported"] = imported;
        state.counters["seconds"] = took.count();
        if (took.count() > ImportBudgetSeconds) {
            std::fprintf(stderr, "import took %.2f s\n", took.count());
            state.SkipWithError("import over its 3 s budget");
        }
    }
}
BENCHMARK(BM_ImportIntoFullStore)
    ->Args({10000, 10000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Reads data once per iteration; the size argument is the complexity's N.
void ReadAll(benchmark::State& state, const std::string& data) {
    for (auto _ : state) {
        const auto contacts = fen::formats::ReadVCards(data);
        benchmark::DoNotOptimize(contacts.data());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(data.size()));
}

// A large address book into an empty store, then the same book again, when every card is a
// duplicate that only refreshes its entry's date. Goal: each run in at most 1.5 s for 100,000
// cards (counters first_seconds and again_seconds).
void BM_ImportTwice(benchmark::State& state) {
    const ImportSetup setup(state.range(0), [](int64_t i) { return i; });
    for (auto _ : state) {
        double seconds[2] = {0, 0};
        int32_t imported[2] = {0, 0};
        for (int run = 0; run < 2; ++run) {
            fen::EntryStore store;
            store.LoadAll();
            const auto start = std::chrono::steady_clock::now();
            imported[run] = fen::ImportContacts(store);
            seconds[run] =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.SetIterationTime(seconds[0] + seconds[1]);
        state.counters["first_seconds"] = seconds[0];
        state.counters["again_seconds"] = seconds[1];
        state.counters["first_imported"] = imported[0];
        state.counters["again_imported"] = imported[1];
    }
}
BENCHMARK(BM_ImportTwice)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ReadCardsWithPhotos(benchmark::State& state) {
    static const std::string photo = Photo();
    std::string data;
    data.reserve(static_cast<size_t>(state.range(0)) * (photo.size() + 200));
    for (int64_t i = 0; i < state.range(0); ++i)
        data += Card(i, photo);
    ReadAll(state, data);
}
BENCHMARK(BM_ReadCardsWithPhotos)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// "N:Doe;Ann" followed by the given number of megabytes of ";" on the same line.
void BM_ReadNameOfSeparators(benchmark::State& state) {
    const std::string data = "BEGIN:VCARD\r\nN:Doe;Ann" +
                             std::string(static_cast<size_t>(state.range(0)) << 20, ';') +
                             "\r\nBDAY:19700301\r\nEND:VCARD\r\n";
    ReadAll(state, data);
}
BENCHMARK(BM_ReadNameOfSeparators)
    ->Arg(1)
    ->Arg(10)
    ->Arg(40)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
