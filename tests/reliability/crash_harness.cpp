// Kills the crash driver with SIGKILL at random moments and checks the store after every kill:
// it opens, every acknowledged change is in it, the one change in flight is either wholly in it
// or not at all, and no entry holds values of two saves.
//   reliability_crash --driver PATH [--kills N] [--seed S] [--max-delay-ms M] [--store PATH]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/entry_store.h"
#include "tests/reliability/change_log.h"

namespace {

using fen::reliability::Change;
using fen::reliability::StoredEntry;
using State = std::optional<StoredEntry>;  // nullopt: the key holds no entry
using Model = fen::reliability::EntryModel;

// The deadline until the driver's first line: a driver that prints nothing within 20 seconds is
// killed anyway, and that run's output is still replayed.
constexpr std::chrono::seconds StartLimit{20};

// An empty Store makes main create a temporary folder for the store and delete it at the end. A
// given path is used as it is and kept.
struct Options {
    std::string Driver;
    std::string Store;
    int Kills = 20;
    uint64_t Seed = 1;
    int MaxDelayMs = 150;
};

// The counters printed at the end. Faults counts kills whose check failed, not individual
// mismatched keys. InFlightLanded counts keys that matched only the in-flight change's new state.
struct Figures {
    int Kills = 0;
    int KillsInsideAChange = 0;
    int InFlightLanded = 0;
    fen::reliability::ChangeCounts Changes;
    int Faults = 0;
};

// Reads name and value pairs and fails on any unknown name. The final check rejects a name left
// without a value, since an even argc means a dangling argument. It also rejects a driver that was
// not given and a kill count that is not a positive number, for which atoi yields 0. For example,
// "--kills 5" sets Kills to 5, while "--kills" alone fails.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--driver") {
            options.Driver = value;
        } else if (name == "--store") {
            options.Store = value;
        } else if (name == "--kills") {
            options.Kills = std::atoi(value);
        } else if (name == "--seed") {
            options.Seed = std::strtoull(value, nullptr, 10);
        } else if (name == "--max-delay-ms") {
            options.MaxDelayMs = std::atoi(value);
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && !options.Driver.empty() && options.Kills > 0;
}

// Starts the driver, lets it run for delay, kills it and returns everything it printed.
std::string RunAndKill(const Options& options, int64_t generation, uint64_t seed,
                       std::chrono::milliseconds delay) {
    // With O_CLOEXEC the driver does not inherit the read end. dup2 gives the write end to the
    // driver as a stdout that stays open across execl.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        const std::string first = std::to_string(generation);
        const std::string seedText = std::to_string(seed);
        execl(options.Driver.c_str(), options.Driver.c_str(), first.c_str(), seedText.c_str(),
              static_cast<char*>(nullptr));
        // A failed exec ends without a signal, so the check below reports it together with its
        // empty output.
        _exit(127);
    }
    // Only the driver may keep a write end open; otherwise read would never return 0 once the
    // driver dies, and the loop would not end.
    close(pipeEnds[1]);
    std::string output;
    char buffer[65536];
    // The delay counts from the driver's first line, so that a slow start (sanitizers, a busy
    // machine) does not turn every kill into one before the first change.
    auto deadline = std::chrono::steady_clock::now() + StartLimit;
    bool started = false;
    bool killed = false;
    for (;;) {
        if (!killed && std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            killed = true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{pipeEnds[0], POLLIN, 0};
        // Before the kill, poll waits at most until the deadline. After it, poll waits without
        // limit until the pipe reports end of file.
        poll(&entry, 1, killed ? -1 : static_cast<int>(std::max<int64_t>(0, left.count())));
        // A timeout leaves revents at zero; the loop goes back to check the deadline.
        if (!(entry.revents & (POLLIN | POLLHUP))) continue;
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        // Zero means every write end is closed, which happens once the killed driver is gone.
        if (n <= 0) break;
        output.append(buffer, static_cast<size_t>(n));
        if (!started) {
            started = true;
            deadline = std::chrono::steady_clock::now() + delay;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Output from a driver that ended by itself is still returned and replayed.
    if (!killed || !WIFSIGNALED(status)) {
        std::fprintf(stderr, "the driver ended by itself (status %d): %s\n", status,
                     output.c_str());
    }
    return output;
}

// Gives nullopt when the model holds no entry for the key, the same state as an absent entry.
State StateOf(const Model& model, const std::string& key) {
    const auto found = model.find(key);
    if (found == model.end()) return std::nullopt;
    return found->second;
}

std::string Describe(const State& state) {
    if (!state) return "absent";
    return std::string(state->Type == fen::EntryType::Birthday ? "birthday" : "occasion") +
           " of generation " + std::to_string(state->Generation);
}

// Compares the store with the model; the key in flight may hold its old or its new state.
// Afterwards the model is what the store holds.
bool CheckStore(Model& model, const std::optional<Change>& inFlight, Figures& figures, int kill) {
    fen::reliability::StoreSnapshot snapshot;
    std::string problem;
    // Fails on an unreadable store or any torn subkey. The model then keeps its old state.
    if (!fen::reliability::ReadSnapshot(snapshot, problem)) {
        std::fprintf(stderr, "kill %d: %s\n", kill, problem.c_str());
        return false;
    }
    bool good = true;
    // The union of both key sets, so a lost entry and an unexpected entry are both caught.
    std::map<std::string, bool> keys;
    for (const auto& [key, entry] : model)
        keys[key] = true;
    for (const auto& [key, entry] : snapshot.Entries)
        keys[key] = true;
    for (const auto& [key, unused] : keys) {
        const State stored = StateOf(snapshot.Entries, key);
        const State expected = StateOf(model, key);
        if (stored == expected) continue;
        // Only the in-flight key may differ from the model, and only by holding exactly the
        // change's new state. For example, a kill during the save of generation 17 passes with
        // either the previous generation or 17, and nothing else.
        if (inFlight && inFlight->Key == key && stored == inFlight->After) {
            ++figures.InFlightLanded;
            continue;
        }
        std::fprintf(stderr, "kill %d: %s holds %s, acknowledged %s\n", kill, key.c_str(),
                     Describe(stored).c_str(), Describe(expected).c_str());
        good = false;
    }
    // Any stored entry requires the application key's "Modified" value to be 1.
    if (!snapshot.Entries.empty() && !snapshot.Modified) {
        std::fprintf(stderr, "kill %d: entries stored but \"Modified\" is not 1\n", kill);
        good = false;
    }
    // The program's own loader must see the same entries.
    fen::EntryStore store;
    // This is a separate load through EntryStore, compared only by the number of entries.
    store.LoadAll();
    if (store.Count() != static_cast<int32_t>(snapshot.Entries.size())) {
        std::fprintf(stderr, "kill %d: the loader found %d entries, the store holds %zu\n", kill,
                     store.Count(), snapshot.Entries.size());
        good = false;
    }
    // The model takes whatever landed, including an in-flight change or its absence, so the next
    // replay starts from the real store.
    model = snapshot.Entries;
    return good;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: reliability_crash --driver PATH [--kills N] [--seed S]"
                     " [--max-delay-ms M] [--store PATH]\n");
        return 2;
    }
    std::string folder;
    if (options.Store.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fennimore-crash-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return 2;
        folder = pattern;
        options.Store = folder + "/settings.sqlite3";
    }
    // Set before any fork, so every driver inherits the same value.
    setenv("FENNIMORE_SETTINGS", options.Store.c_str(), 1);

    std::mt19937_64 random(options.Seed);
    std::uniform_int_distribution<int> delays(0, options.MaxDelayMs);
    Model model;
    Figures figures;
    // Each run receives it as its first generation, and it is handed to ReplayChanges together
    // with the model.
    int64_t nextGeneration = 1;
    const auto started = std::chrono::steady_clock::now();
    for (int kill = 1; kill <= options.Kills; ++kill) {
        // Each driver's seed is drawn from the harness seed, so the sequence of seeds and delays
        // repeats for a given --seed; only the timing varies.
        const std::string output = RunAndKill(options, nextGeneration, random(),
                                              std::chrono::milliseconds(delays(random)));
        std::optional<Change> inFlight =
            fen::reliability::ReplayChanges(output, model, figures.Changes, nextGeneration);
        ++figures.Kills;
        if (inFlight) ++figures.KillsInsideAChange;
        if (!CheckStore(model, inFlight, figures, kill)) ++figures.Faults;
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started)
            .count();
    std::printf(
        "kills: %d\nkills inside a change: %d\nchanges in flight that landed whole: %d\n"
        "acknowledged saves: %ld\nacknowledged deletes: %ld\nreported failures: %ld\n"
        "entries at the end: %zu\nkills with a lost or torn change: %d\nseconds: %lld\n",
        figures.Kills, figures.KillsInsideAChange, figures.InFlightLanded,
        figures.Changes.AcknowledgedSaves, figures.Changes.AcknowledgedDeletes,
        figures.Changes.ReportedFailures, model.size(), figures.Faults,
        static_cast<long long>(seconds));
    // Only a folder this run created is removed.
    if (!folder.empty()) std::filesystem::remove_all(folder);
    return figures.Faults == 0 ? 0 : 1;
}
