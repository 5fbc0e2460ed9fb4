// Full and read-only storage under a program that keeps saving: every write that fails is
// reported (SaveEntry and DeleteEntry return false), every write reported done is stored,
// nothing stored before is damaged, and the store opens and takes changes again once the
// fault is gone. Each case runs the writer in a child process, so that a file size limit or
// another user id stays with it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "data/entry_store.h"
#include "testing/settings_guard.h"
#include "tests/reliability/entry_generation.h"

namespace fen::reliability {
namespace {

using Model = std::map<std::string, StoredEntry>;

// Operations while the fault lasts; FEN_RELIABILITY_OPS raises it for the long run.
int FaultOperations() {
    const char* given = std::getenv("FEN_RELIABILITY_OPS");
    return given ? std::max(1, std::atoi(given)) : 60;
}

constexpr int StoredBefore = 5;
constexpr int SavedAfter = 3;
constexpr const char* TmpfsSize = "size=160k";

// What the writer tells the parent, one line per operation: "S <key> <B|O> <generation> <0|1>"
// or "D <key> <0|1>", and "PHASE <name>" between the phases.
class Report {
public:
    explicit Report(int fd) : Fd(fd) {}
    void Line(const std::string& text) const {
        const std::string line = text + "\n";
        if (write(Fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
    }

private:
    int Fd;
};

struct Counts {
    int Done = 0;
    int Failed = 0;
};

// One save or delete of a random kind; the entry in memory follows what the store took, as
// the window does after reporting a failed write.
bool Operate(EntryStore& store, std::mt19937& random, int64_t& generation, const Report& report) {
    const int roll = static_cast<int>(random() % 100);
    if (store.Count() > 2 && roll < 20) {
        ReminderEntry* entry = store.At(static_cast<int32_t>(random() % store.Count()));
        const bool deleted = store.DeleteEntry(entry);
        report.Line("D " + entry->EntryKey.ToUtf8() + (deleted ? " 1" : " 0"));
        if (deleted) store.RemoveEntry(entry);
        return deleted;
    }
    const bool create = store.Count() < 2 || roll < 70;
    ReminderEntry* entry = nullptr;
    if (create) {
        entry = roll % 2 == 0 ? store.CreateBirthday() : store.CreateOccasion();
    } else {
        entry = store.At(static_cast<int32_t>(random() % store.Count()));
    }
    ApplyGeneration(*entry, generation);
    const bool saved = store.SaveEntry(entry);
    report.Line("S " + entry->EntryKey.ToUtf8() +
                (entry->Type == EntryType::Birthday ? " B " : " O ") + std::to_string(generation) +
                (saved ? " 1" : " 0"));
    ++generation;
    if (!saved && create) store.RemoveEntry(entry);
    if (!saved && !create) store.LoadEntry(entry);
    return saved;
}

struct FaultCase {
    const char* Name;
    // Whether the case can run here; a reason to skip otherwise.
    std::function<std::string(const std::string& folder)> Prepare;
    // In the writer, after the first entries are stored.
    std::function<void(const std::string& folder)> Inject;
    // In the writer, before the last saves.
    std::function<void(const std::string& folder)> Lift;
    // Every write during the fault must fail (read-only), or at least one (full).
    bool AllFail;
    bool AsNobody;
    bool OnTmpfs;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.Name;
}

bool IsRoot() {
    return geteuid() == 0;
}

// Root ignores file modes, so the mode cases write as "nobody" in a folder that user owns.
std::string PrepareAsNobody(const std::string& folder) {
    if (!IsRoot()) return {};
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) return "no user nobody";
    if (chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return "cannot chown";
    return {};
}

void BecomeNobody() {
    if (!IsRoot()) return;
    const passwd* nobody = getpwnam("nobody");
    if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(4);
}

std::string MountTmpfs(const std::string& folder) {
    if (!IsRoot()) return "mounting a tmpfs needs root";
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, TmpfsSize) != 0) return "mount refused";
    return {};
}

const FaultCase FaultCases[] = {
    {"FileSizeLimit",  // RLIMIT_FSIZE: writes past the limit fail with EFBIG
     [](const std::string&) { return std::string(); },
     [](const std::string& folder) {
         signal(SIGXFSZ, SIG_IGN);
         struct stat info {};
         stat((folder + "/settings.sqlite3").c_str(), &info);
         const rlimit limit{static_cast<rlim_t>(info.st_size) + 8192, RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &limit);
     },
     [](const std::string&) {
         const rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &limit);
     },
     false, false, false},
    {"TmpfsFillsUp", MountTmpfs,
     [](const std::string& folder) {
         // A filler file takes all the room but a few pages.
         const std::string filler = folder + "/filler";
         const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
         const std::string block(4096, 'x');
         off_t size = 0;
         for (ssize_t n; (n = write(fd, block.data(), block.size())) > 0;)
             size += n;
         if (ftruncate(fd, std::max<off_t>(0, size - 3 * 4096)) != 0) _exit(6);
         close(fd);
     },
     [](const std::string& folder) { unlink((folder + "/filler").c_str()); }, false, false, true},
    {"TmpfsTurnsReadOnly", MountTmpfs,
     [](const std::string& folder) {
         if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, TmpfsSize) != 0)
             _exit(5);
     },
     [](const std::string& folder) {
         if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT, TmpfsSize) != 0) _exit(5);
     },
     true, false, true},
    {"FileTurnsReadOnly", PrepareAsNobody,
     [](const std::string& folder) { chmod((folder + "/settings.sqlite3").c_str(), 0400); },
     [](const std::string& folder) { chmod((folder + "/settings.sqlite3").c_str(), 0600); }, true,
     true, false},
    {"FolderTurnsReadOnly", PrepareAsNobody,
     [](const std::string& folder) { chmod(folder.c_str(), 0500); },
     [](const std::string& folder) { chmod(folder.c_str(), 0700); }, true, true, false},
};

// The writer: stores a few entries, injects the fault, keeps writing, lifts it, saves again.
[[noreturn]] void RunWriter(const FaultCase& fault, const std::string& folder, int fd) {
    if (fault.AsNobody) BecomeNobody();
    const Report report(fd);
    std::mt19937 random(7);
    int64_t generation = 1;
    EntryStore store;
    store.LoadAll();
    report.Line("PHASE before");
    for (int i = 0; i < StoredBefore; ++i)
        Operate(store, random, generation, report);
    fault.Inject(folder);
    report.Line("PHASE fault");
    int failedInARow = 0;
    for (int i = 0; i < FaultOperations() || (!fault.AllFail && failedInARow == 0 && i < 20000);
         ++i) {
        failedInARow = Operate(store, random, generation, report) ? 0 : failedInARow + 1;
    }
    fault.Lift(folder);
    report.Line("PHASE after");
    for (int i = 0; i < SavedAfter; ++i)
        Operate(store, random, generation, report);
    _exit(0);
}

struct Outcome {
    Model Expected;
    std::map<std::string, Counts> Phases;
};

Outcome Replay(const std::string& output) {
    Outcome outcome;
    std::istringstream lines(output);
    std::string line;
    std::string phase;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind;
        std::string key;
        words >> kind >> key;
        if (kind == "PHASE") {
            phase = key;
            continue;
        }
        int done = 0;
        if (kind == "D") {
            words >> done;
            if (done) outcome.Expected.erase(key);
        } else {
            std::string type;
            StoredEntry entry;
            words >> type >> entry.Generation >> done;
            entry.Type = type == "B" ? EntryType::Birthday : EntryType::Occasion;
            if (done) outcome.Expected[key] = entry;
        }
        (done ? outcome.Phases[phase].Done : outcome.Phases[phase].Failed)++;
    }
    return outcome;
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
        if (statement && sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return result;
}

class ReliabilityStorageTest : public testing::TestWithParam<FaultCase> {};

TEST_P(ReliabilityStorageTest, FailedWritesAreReportedAndNothingStoredIsLost) {
    const FaultCase& fault = GetParam();
    platform::SettingsGuard settings;
    const std::string folder = settings.FolderPath();
    const std::string skip = fault.Prepare(folder);
    if (!skip.empty()) GTEST_SKIP() << skip;
    struct Unmount {
        std::string Folder;
        bool Mounted;
        ~Unmount() {
            if (Mounted) umount2(Folder.c_str(), MNT_DETACH);
        }
    } unmount{folder, fault.OnTmpfs};

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        RunWriter(fault, folder, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;

    const Outcome outcome = Replay(output);
    const auto phase = [&outcome](const char* name) {
        const auto found = outcome.Phases.find(name);
        return found == outcome.Phases.end() ? Counts{} : found->second;
    };
    EXPECT_EQ(phase("before").Failed, 0);
    EXPECT_EQ(phase("after").Failed, 0) << "the store does not take changes after the fault";
    if (fault.AllFail) {
        EXPECT_EQ(phase("fault").Done, 0) << "a write reported done on read-only storage";
    }
    EXPECT_GT(phase("fault").Failed, 0) << "the fault never showed";
    std::printf("%s: %d writes failed and were reported, %d done during the fault\n", fault.Name,
                phase("fault").Failed, phase("fault").Done);

    StoreSnapshot snapshot;
    std::string problem;
    ASSERT_TRUE(ReadSnapshot(snapshot, problem)) << problem;
    EXPECT_EQ(snapshot.Entries, outcome.Expected);
    EXPECT_EQ(IntegrityCheck(settings.Path()), "ok");
    std::string detail;
    EXPECT_EQ(platform::CheckSettingsStore(detail), platform::SettingsStatus::Ok) << detail;
}

INSTANTIATE_TEST_SUITE_P(Faults, ReliabilityStorageTest, testing::ValuesIn(FaultCases),
                         [](const auto& row) { return std::string(row.param.Name); });

}  // namespace
}  // namespace fen::reliability
