// Saves, edits and deletes entries through EntryStore as fast as it can, and reports on
// standard output each change before it starts and once the store took it:
//   TRY SAVE <key> <B|O> <generation>   then   OK or FAIL
//   TRY DEL <key>                       then   OK or FAIL
// The crash harness kills it at a random moment and compares the store with what was
// acknowledged. Each line leaves in one write(2) to a pipe, so it arrives whole or not at all.
//   reliability_crash_driver <first generation> <seed>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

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
    if (argc != 3) {
        Say("usage: reliability_crash_driver <first generation> <seed>");
        return 2;
    }
    int64_t generation = std::strtoll(argv[1], nullptr, 10);
    std::mt19937_64 random(std::strtoull(argv[2], nullptr, 10));
    std::uniform_int_distribution<int> percent(0, 99);

    fen::EntryStore store;
    store.LoadAll();
    for (;;) {
        const int roll = percent(random);
        const int32_t count = store.Count();
        if (count > FewEntries && (roll < 20 || (count > ManyEntries && roll < 60))) {
            std::uniform_int_distribution<int32_t> pick(0, count - 1);
            fen::ReminderEntry* entry = store.At(pick(random));
            Say("TRY DEL " + entry->EntryKey.ToUtf8());
            const bool deleted = store.DeleteEntry(entry);
            Say(deleted ? "OK" : "FAIL");
            if (deleted) store.RemoveEntry(entry);
            continue;
        }
        fen::ReminderEntry* entry = nullptr;
        bool created = false;
        if (count <= FewEntries || roll < 60) {
            entry = roll % 2 == 0 ? store.CreateBirthday() : store.CreateOccasion();
            created = true;
        } else {
            std::uniform_int_distribution<int32_t> pick(0, count - 1);
            entry = store.At(pick(random));
        }
        fen::reliability::ApplyGeneration(*entry, generation);
        const char* type = entry->Type == fen::EntryType::Birthday ? "B" : "O";
        Say("TRY SAVE " + entry->EntryKey.ToUtf8() + " " + type + " " + std::to_string(generation));
        ++generation;
        const bool saved = store.SaveEntry(entry);
        Say(saved ? "OK" : "FAIL");
        // An edit whose save failed is not what the store holds; forget it as the window
        // would after reporting the failure, by reading the entry back.
        if (!saved && created) store.RemoveEntry(entry);
        if (!saved && !created) store.LoadEntry(entry);
    }
}
