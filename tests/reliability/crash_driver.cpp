// Saves, edits and deletes entries through EntryStore as fast as it can, and reports on
// standard output each change before it starts and once the store took it:
//   TRY SAVE <key> <B|O> <generation>   then   OK <key it went to> or FAIL
//   TRY DEL <key>                       then   OK or FAIL
// The crash harness kills it at a random moment and compares the store with what was
// acknowledged. Each line leaves in one write(2) to a pipe, so it arrives whole or not at all.
//   reliability_crash_driver <first generation> <seed> [--own]
// With --own it edits and deletes only the entries it created, as one of several programs
// sharing the store would.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "data/entry_store.h"
#include "tests/reliability/entry_generation.h"

namespace {

void Say(const std::string& line) {
    const std::string text = line + "\n";
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(STDOUT_FILENO, text.data() + written, text.size() - written);
        if (n <= 0) std::_Exit(3);
        written += static_cast<size_t>(n);
    }
}

// Keeps the number of entries around a working size, so that keys are both reused after
// deletes and created afresh.
constexpr int32_t FewEntries = 5;
constexpr int32_t ManyEntries = 40;

}  // namespace

int main(int argc, char** argv) {
    const bool ownOnly = argc == 4 && std::string(argv[3]) == "--own";
    if (argc != 3 && !ownOnly) {
        Say("usage: reliability_crash_driver <first generation> <seed> [--own]");
        return 2;
    }
    int64_t generation = std::strtoll(argv[1], nullptr, 10);
    std::mt19937_64 random(std::strtoull(argv[2], nullptr, 10));
    std::uniform_int_distribution<int> percent(0, 99);

    fen::EntryStore store;
    store.LoadAll();
    std::vector<fen::ReminderEntry*> own;
    // The entries this run may edit or delete.
    const auto pickable = [&store, &own, ownOnly] {
        return ownOnly ? static_cast<int32_t>(own.size()) : store.Count();
    };
    const auto pick = [&store, &own, ownOnly, &random](int32_t count) {
        std::uniform_int_distribution<int32_t> index(0, count - 1);
        const int32_t chosen = index(random);
        return ownOnly ? own[static_cast<size_t>(chosen)] : store.At(chosen);
    };
    const auto forget = [&own](fen::ReminderEntry* entry) {
        own.erase(std::remove(own.begin(), own.end(), entry), own.end());
    };
    for (;;) {
        const int roll = percent(random);
        const int32_t count = pickable();
        if (count > FewEntries && (roll < 20 || (count > ManyEntries && roll < 60))) {
            fen::ReminderEntry* entry = pick(count);
            Say("TRY DEL " + entry->EntryKey.ToUtf8());
            const bool deleted = store.DeleteEntry(entry);
            Say(deleted ? "OK" : "FAIL");
            if (deleted) {
                forget(entry);
                store.RemoveEntry(entry);
            }
            continue;
        }
        fen::ReminderEntry* entry = nullptr;
        bool created = false;
        if (count <= FewEntries || roll < 60) {
            entry = roll % 2 == 0 ? store.CreateBirthday() : store.CreateOccasion();
            created = true;
        } else {
            entry = pick(count);
        }
        fen::reliability::ApplyGeneration(*entry, generation);
        const char* type = entry->Type == fen::EntryType::Birthday ? "B" : "O";
        Say("TRY SAVE " + entry->EntryKey.ToUtf8() + " " + type + " " + std::to_string(generation));
        ++generation;
        const bool saved = store.SaveEntry(entry);
        // The store may have moved a new entry to a free key; the answer names where it went.
        Say(saved ? "OK " + entry->EntryKey.ToUtf8() : "FAIL");
        // An edit whose save failed is not what the store holds; forget it as the window
        // would after reporting the failure, by reading the entry back.
        if (saved && created) own.push_back(entry);
        if (!saved && created) store.RemoveEntry(entry);
        if (!saved && !created) store.LoadEntry(entry);
    }
}
