// Several programs on one store at once: two entry writers (as the program saves entries),
// the running copy saving on its event loop, fennimore-cli importing and listing, and a raw
// SQLite writer that holds the write lock for up to 100 ms at a time. Meanwhile a later launch
// asks the running copy every half second. At the end every acknowledged change must be in
// the store, nothing may be torn, every failure must have been reported, and every later
// launch must have been answered within its bounded wait.
//   reliability_contention --driver PATH --copy PATH [--cli PATH] [--seconds N]
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/running_copy/running_copy.h"
#include "platform/settings/settings_store.h"
#include "tests/reliability/change_log.h"

namespace {

using Clock = std::chrono::steady_clock;
using fen::reliability::EntryModel;
using std::chrono::milliseconds;

// In a forked child: becomes the program that args names, or exits with 127.
[[noreturn]] void Exec(const std::vector<std::string>& args) {
    // The argument strings are not modified; the const_cast only fits execv's signature. args[0]
    // must be a path, because execv does not search PATH.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // _exit rather than exit, so the forked copy neither runs the parent's atexit handlers nor
    // flushes the parent's stdio buffers a second time.
    _exit(127);
}

// A started program whose standard output goes to a pipe; Printed gathers everything read from it
// so far.
struct Child {
    pid_t Pid = -1;
    int Output = -1;
    std::string Printed;
    void Drain() {
        char buffer[65536];
        // Reads until a read returns nothing more: on the non-blocking end set by Start it returns
        // at once with what is there, and after Stop makes the end blocking it reads to end of
        // file.
        for (ssize_t n; (n = read(Output, buffer, sizeof buffer)) > 0;)
            Printed.append(buffer, static_cast<size_t>(n));
    }
};

Child Start(const std::vector<std::string>& args) {
    int ends[2];
    // Both ends are close-on-exec; the dup2 in the child makes a copy of the write end without
    // that flag as standard output, so only that descriptor survives execv.
    if (pipe2(ends, O_CLOEXEC) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(ends[1], STDOUT_FILENO);
        Exec(args);
    }
    // The parent closes its copy of the write end so that the read end reports end of file once
    // the child is gone.
    close(ends[1]);
    // Non-blocking, so the main loop can call Drain without waiting for output.
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    return {pid, ends[0], {}};
}

void Stop(Child& child) {
    // SIGKILL ends the program wherever it is, possibly partway through a line; ReplayChanges
    // drops a last line that has no newline.
    kill(child.Pid, SIGKILL);
    waitpid(child.Pid, nullptr, 0);
    // Making the read end blocking again lets Drain read everything left, up to end of file,
    // before the descriptor is closed.
    fcntl(child.Output, F_SETFL, 0);
    child.Drain();
    close(child.Output);
}

// Runs a command to its end; its exit code, -1 when it did not exit normally. What it says on
// standard error is added to errors, so that a reported failure can be shown.
int RunCommand(const std::vector<std::string>& args, const std::string& errors) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        // Standard output is discarded, and standard error is appended to the errors file (created
        // with mode 0600 if missing), so the messages of every command collect in one file.
        const int log = open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(null, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        Exec(args);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A command ended by a signal gives -1, which the caller counts as a failure just like a
    // non-zero exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A foreign program writing the same file with plain SQLite, in a table of its own (it knows
// nothing of ours): each write holds the file's write lock for a random while. Returns the
// last counter it committed.
long RawWriter(const std::string& path, const std::atomic<bool>& stop, long& busy) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return -1;
    }
    // With a 5-second busy timeout, SQLite retries a locked file for up to that long before a
    // statement fails.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS raw_writer(counter INTEGER)", nullptr, nullptr,
                 nullptr);
    // A fixed seed makes the sequence of lock hold times the same on every run.
    std::mt19937 random(5);
    long committed = 0;
    while (!stop) {
        const long next = committed + 1;
        // BEGIN IMMEDIATE takes the write lock at once, so the lock is held across the sleep
        // below; a failure counts as busy and is retried straight away.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            ++busy;
            continue;
        }
        const std::string sql =
            "DELETE FROM raw_writer; INSERT INTO raw_writer VALUES(" + std::to_string(next) + ")";
        const bool written = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        // A sleep of 0 to 99 ms inside the open transaction keeps every other writer waiting on
        // the lock for that long.
        std::this_thread::sleep_for(milliseconds(random() % 100));
        // committed advances only on a successful COMMIT, so it is the value RawCounter must find
        // at the end.
        if (written && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
            committed = next;
        } else {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            ++busy;
        }
        // A pause of 0 to 49 ms between transactions gives the other programs a chance at the
        // lock.
        std::this_thread::sleep_for(milliseconds(random() % 50));
    }
    sqlite3_close_v2(db);
    return committed;
}

long RawCounter(const std::string& path) {
    sqlite3* db = nullptr;
    // Stays -1 when the file cannot be opened, the table is missing or it has no row.
    long counter = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT counter FROM raw_writer", -1, &statement, nullptr);
        if (statement && sqlite3_step(statement) == SQLITE_ROW)
            counter = static_cast<long>(sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return counter;
}

// Returns the Counter value as decimal text, or "absent" or "of another type", so the caller can
// compare it and print it in one step.
std::string ReadCounter(std::u16string_view key) {
    fen::platform::SettingsKey handle = 0;
    if (fen::platform::OpenSettingsKey(fen::platform::SettingsCurrentUser, key, handle) !=
        fen::platform::SettingsStatus::Ok)
        return "absent";
    char buffer[64] = {};
    // One byte less than the buffer is offered, and the read updates size, which is checked
    // against 4 below.
    uint32_t size = sizeof buffer - 1;
    uint32_t type = 0;
    const auto status = fen::platform::ReadSettingsValue(handle, u"Counter", buffer, size, &type);
    fen::platform::CloseSettingsKey(handle);
    if (status != fen::platform::SettingsStatus::Ok) return "absent";
    // Only a number value of exactly four bytes is decoded, by memcpy in host byte order.
    if (type == fen::platform::SettingsTypeNumber && size == 4) {
        uint32_t number = 0;
        std::memcpy(&number, buffer, 4);
        return std::to_string(number);
    }
    return "of another type";
}

}  // namespace

int main(int argc, char** argv) {
    std::string driver, copyPath, cli;
    int seconds = 5;
    // Options come as name and value pairs: an unknown name is skipped together with its value,
    // and a name left without a value at the end is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--driver") driver = argv[i + 1];
        if (name == "--copy") copyPath = argv[i + 1];
        if (name == "--cli") cli = argv[i + 1];
        // The floor of one second means a zero or non-numeric --seconds still runs the loop once.
        if (name == "--seconds") seconds = std::max(1, std::atoi(argv[i + 1]));
    }
    if (driver.empty() || copyPath.empty()) {
        std::fprintf(stderr,
                     "usage: reliability_contention --driver PATH --copy PATH [--cli PATH]"
                     " [--seconds N]\n");
        return 2;
    }
    std::string folder =
        (std::filesystem::temp_directory_path() / "fennimore-contention-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why folder is a modifiable string.
    if (!mkdtemp(folder.data())) return 2;
    const std::string store = folder + "/settings.sqlite3";
    // Both variables are set before any child is forked, so every program started below inherits
    // the same store file and the same socket folder.
    setenv("FENNIMORE_SETTINGS", store.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    // The store exists before the writers start, so that the raw writer finds its tables.
    {
        fen::platform::SettingsKey key = 0;
        fen::platform::CreateSettingsKey(fen::platform::SettingsCurrentUser,
                                         u"Software\\Quillfeather",
                                         fen::platform::SettingsAccessAll, key);
        fen::platform::CloseSettingsKey(key);
    }

    // The running copy is waited for up to 300 times 20 ms, 6 seconds in all, until it prints
    // READY; the harness carries on even if it never does.
    Child copy = Start({copyPath, "--save-every", "25"});
    for (int i = 0; i < 300 && copy.Printed.find("READY") == std::string::npos; ++i) {
        std::this_thread::sleep_for(milliseconds(20));
        copy.Drain();
    }
    std::vector<Child> writers;
    writers.push_back(Start({driver, "1", "1", "--own"}));
    writers.push_back(Start({driver, "500000000", "2", "--own"}));

    std::atomic<bool> stop = false;
    long rawBusy = 0;
    long rawCommitted = 0;
    // rawCommitted and rawBusy are written only by this thread and read only after join, so they
    // need not be atomic.
    std::thread raw([&] { rawCommitted = RawWriter(store, stop, rawBusy); });
    long cliImports = 0, cliImportFailures = 0, cliLists = 0, cliListFailures = 0;
    const std::string cliErrors = folder + "/cli-errors.txt";
    // Repeatedly imports a .reg file that sets CliWriter's Counter to the next import number, then
    // runs a list; each count comes from the commands' exit codes.
    std::thread cliThread([&] {
        if (cli.empty()) return;
        const std::string file = folder + "/counter.reg";
        while (!stop) {
            {
                std::ofstream out(file);
                char number[16];
                // The dword is the next import number in eight hex digits; the third import, for
                // example, writes 00000003.
                std::snprintf(number, sizeof number, "%08lx",
                              static_cast<unsigned long>(cliImports + 1));
                out << "Windows Registry Editor Version 5.00\n\n"
                       "[HKEY_CURRENT_USER\\Software\\Quillfeather\\CliWriter]\n"
                       "\"Counter\"=dword:"
                    << number << "\n";
            }
            // A failed import leaves cliImports unchanged, so the next attempt writes the same
            // number again and the stored Counter can still match cliImports.
            if (RunCommand({cli, "import", file}, cliErrors) == 0) {
                ++cliImports;
            } else {
                ++cliImportFailures;
            }
            (RunCommand({cli, "list"}, cliErrors) == 0 ? cliLists : cliListFailures)++;
        }
    });
    int launches = 0, launchesAnswered = 0;
    long slowestMs = 0;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    // Every half second the children's pipes are emptied so that no child blocks on a full pipe,
    // and a fresh Find asks the running copy.
    while (Clock::now() < end) {
        std::this_thread::sleep_for(milliseconds(500));
        copy.Drain();
        for (Child& writer : writers)
            writer.Drain();
        const auto started = Clock::now();
        ++launches;
        std::optional<fen::platform::RunningCopyLink> link =
            fen::platform::RunningCopyLink::Find(u"PLXMAIN01T", u"Reminders");
        // A launch counts as answered only if the copy is found, takes the message and comes to
        // the foreground; the time measured covers all three.
        if (link && link->SendMessage(1174) && link->BringToForeground()) ++launchesAnswered;
        slowestMs = std::max<long>(
            slowestMs, std::chrono::duration_cast<milliseconds>(Clock::now() - started).count());
    }
    // The threads stop and are joined before the children are killed, and Stop drains each child
    // to end of file before its log is replayed.
    stop = true;
    raw.join();
    cliThread.join();
    for (Child& writer : writers)
        Stop(writer);
    Stop(copy);

    // Every writer's acknowledged entries, and the change each had in flight.
    int faults = 0;
    EntryModel expected;
    std::vector<fen::reliability::Change> inFlight;
    fen::reliability::ChangeCounts counts;
    std::map<std::string, int> owners;
    // The running copy's output is replayed alongside the writers' output; counts add up over all
    // three, while each log gets its own model and generation counter.
    for (Child* child : {&writers[0], &writers[1], &copy}) {
        EntryModel model;
        int64_t next = 0;
        if (auto pending = fen::reliability::ReplayChanges(child->Printed, model, counts, next))
            inFlight.push_back(*pending);
        for (const auto& [key, entry] : model) {
            // A key acknowledged in more than one program's log is reported here, and it is later
            // counted as lost even if the store matches.
            if (++owners[key] > 1)
                std::fprintf(stderr, "%s was acknowledged to two programs\n", key.c_str());
            expected[key] = entry;
        }
    }
    fen::reliability::StoreSnapshot snapshot;
    std::string problem;
    long lost = 0;
    if (!fen::reliability::ReadSnapshot(snapshot, problem)) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        ++faults;
    } else {
        // The union of expected and stored keys catches both an acknowledged entry that is missing
        // and a stored entry that nobody acknowledged.
        std::map<std::string, bool> keys;
        for (const auto& [key, entry] : expected)
            keys[key] = true;
        for (const auto& [key, entry] : snapshot.Entries)
            keys[key] = true;
        for (const auto& [key, unused] : keys) {
            const auto stored = snapshot.Entries.find(key);
            const auto wanted = expected.find(key);
            // Same means absent from both, or present in both with equal entries.
            const bool same =
                (stored == snapshot.Entries.end()) == (wanted == expected.end()) &&
                (stored == snapshot.Entries.end() || stored->second == wanted->second);
            if (same && owners[key] <= 1) continue;
            bool landedInFlight = false;
            for (const auto& change : inFlight) {
                if (change.Key != key) continue;
                const bool absent = stored == snapshot.Entries.end();
                // A mismatch is excused when the store shows this key's in-flight change: its
                // entry for a save, or absence for a delete. When several in-flight changes name
                // the key, the last one decides.
                landedInFlight = change.After ? !absent && stored->second == *change.After : absent;
            }
            // A first save in flight may have gone to a key of its own choosing.
            for (const auto& change : inFlight) {
                // A stored entry that nobody acknowledged is also excused when it equals any
                // in-flight save's entry, whatever key that save named.
                if (wanted == expected.end() && stored != snapshot.Entries.end() && change.After &&
                    stored->second == *change.After)
                    landedInFlight = true;
            }
            if (landedInFlight && owners[key] <= 1) continue;
            std::fprintf(stderr, "lost update at %s\n", key.c_str());
            ++lost;
        }
    }
    const long rawStored = RawCounter(store);
    // The file must hold the raw writer's last commit; if it never committed, nothing is checked.
    if (rawCommitted > 0 && rawStored != rawCommitted) {
        std::fprintf(stderr, "raw writer: committed %ld, stored %ld\n", rawCommitted, rawStored);
        ++lost;
    }
    const std::string cliStored = ReadCounter(u"Software\\Quillfeather\\CliWriter");
    // Each import wrote its own number, so the stored Counter must equal the count of successful
    // imports; a value that is absent or of another type also counts as lost.
    if (cliImports > 0 && cliStored != std::to_string(cliImports)) {
        std::fprintf(stderr, "cli: imported %ld, stored %s\n", cliImports, cliStored.c_str());
        ++lost;
    }
    // A single unanswered launch is a fault, and each lost update adds one more.
    if (launchesAnswered != launches) ++faults;
    faults += static_cast<int>(lost);
    std::printf(
        "seconds: %d\nacknowledged entry saves: %ld\nacknowledged entry deletes: %ld\n"
        "reported entry failures: %ld\nraw SQLite commits: %ld (busy or failed, reported: %ld)\n"
        "cli imports: %ld (failed, reported: %ld)\ncli lists: %ld (failed, reported: %ld)\n"
        "later launches answered: %d of %d, slowest %ld ms\nlost updates: %ld\nfaults: %d\n",
        seconds, counts.AcknowledgedSaves, counts.AcknowledgedDeletes, counts.ReportedFailures,
        rawCommitted, rawBusy, cliImports, cliImportFailures, cliLists, cliListFailures,
        launchesAnswered, launches, slowestMs, lost, faults);
    // Only when some command failed are up to the first five lines of the CLI's standard error
    // shown.
    if (cliImportFailures + cliListFailures > 0) {
        std::ifstream errors(cliErrors);
        std::string line;
        for (int shown = 0; shown < 5 && std::getline(errors, line); ++shown)
            std::printf("fennimore-cli said: %s\n", line.c_str());
    }
    // The temporary folder holds the store, the socket and the CLI files, and all of it is
    // removed; the exit code is 1 when any fault was found.
    std::filesystem::remove_all(folder);
    return faults == 0 ? 0 : 1;
}
