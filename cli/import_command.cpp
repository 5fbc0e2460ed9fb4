#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "cli/command_line.h"
#include "cli/companion_text.h"
#include "cli/exit_codes.h"
#include "cli/store_access.h"
#include "cli/store_commands.h"
#include "data/entry_store.h"
#include "formats/registry_text.h"
#include "platform/contacts/contacts_file.h"
#include "platform/settings/registry_transfer.h"
#include "platform/settings/settings_transaction.h"

namespace fen {

namespace {


// Far above any store's export, and a bound for a pipe that never ends.
constexpr int64_t RegistryFileSizeLimit = int64_t{1} << 30;
constexpr std::u16string_view TooLarge = FEN_TR("Companion", "it is larger than 1 GB");

constexpr std::u16string_view CannotBeMade = FEN_TR("Companion", "%1 cannot be made: %2");
constexpr std::u16string_view ExpectedOneFile = FEN_TR("Companion", "expected one FILE");
constexpr std::u16string_view NothingImported = FEN_TR("Companion", "nothing was imported");
constexpr std::u16string_view NothingRestored = FEN_TR("Companion", "nothing was restored");

using formats::RegistryChange;
using platform::SettingsStatus;

// Reads FILE, or standard input for "-"; only a regular file, and never more than the limit.
bool ReadInput(const std::string& path, std::string& bytes, std::string& reason) {
    if (path == "-")
        return platform::ReadBoundedDescriptor(STDIN_FILENO, RegistryFileSizeLimit,
                                               Tr(TooLarge).c_str(), bytes, reason);
    return platform::ReadBoundedFile(path, RegistryFileSizeLimit, Tr(TooLarge).c_str(), bytes,
                                     reason);
}

// Reads FILE and checks all of it before the store is touched; false after saying why. Each
// change is handed to take as it is read and none is kept, so that a large file costs its text
// and no memory per change.
bool ReadAndCheck(const std::string& path, std::string& bytes,
                  const formats::RegistryChangeSink& take, std::string_view nothing,
                  std::ostream& err) {
    std::string reason;
    if (!ReadInput(path, bytes, reason)) {
        err << ErrorPrefix << TrFill(FEN_TR("Companion", "cannot read %1: %2"), {path, reason})
            << '\n';
        return false;
    }
    std::string error;
    if (!formats::ParseRegistryText(bytes, take, error)) {
        err << ErrorPrefix << path << ": " << error << "; " << nothing << '\n';
        return false;
    }
    return true;
}

std::u16string Lower(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& unit : lower) {
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + 32);
    }
    return lower;
}

// The entry key a path lies in ("#5" for the application key's "#5" and anything below it), or
// nothing for a path outside the entries.
std::optional<std::u16string> EntryKeyOf(std::u16string_view path) {
    const std::u16string prefix = Lower(ApplicationKey) + u"\\";
    if (path.size() <= prefix.size() || Lower(path.substr(0, prefix.size())) != prefix)
        return std::nullopt;
    const std::u16string_view rest = path.substr(prefix.size());
    return std::u16string(rest.substr(0, rest.find(u'\\')));
}

WideString TextOf(const std::string& data) {
    std::u16string units(data.size() / 2, u'\0');
    std::memcpy(units.data(), data.data(), units.size() * 2);
    return WideString(std::u16string_view(units).substr(0, units.find(u'\0')));
}

// Who an entry is: its type and the name the duplicate test compares.
struct Identity {
    EntryType Type = EntryType::None;
    WideString Name;
    bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const ReminderEntry& entry) {
    return {entry.Type, entry.Type == EntryType::Birthday ? entry.DisplayName() : entry.Description};
}

// The entry each key of the file describes, from the values it sets, as loading would read it,
// gathered one change at a time. A key the file deletes somewhere is the file's to replace and
// is left out.
class FileEntries {
public:
    void Take(const RegistryChange& change) {
        const std::optional<std::u16string> key = EntryKeyOf(change.Path);
        if (!key) return;
        std::u16string lower = Lower(*key);
        // Only the entry key's own values name it; a key below it is no entry's.
        const bool onEntryKey = change.Path.size() == ApplicationKey.size() + 1 + key->size();
        Seen& seen = Keys[std::move(lower)];
        if (change.What == RegistryChange::Kind::DeleteKey) seen.Deleted = true;
        if (change.What != RegistryChange::Kind::SetValue || !onEntryKey) return;
        const std::u16string name = Lower(change.Name);
        const bool text = change.Type == formats::RegistryTypeText;
        if (name == u"type" && text) {
            const WideString type = TextOf(change.Data);
            seen.Type = type == WideString(u"Birthday")   ? EntryType::Birthday
                        : type == WideString(u"Occasion") ? EntryType::Occasion
                                                          : EntryType::None;
        } else if (name == u"firstname" && text) {
            seen.FirstName = TextOf(change.Data);
        } else if (name == u"lastname" && text) {
            seen.LastName = TextOf(change.Data);
        } else if (name == u"description" && text) {
            seen.Description = TextOf(change.Data);
        }
    }

    // Each key (lower case) with the entry it holds, nothing for a key without a type. Takes
    // what was gathered, one key at a time, so that the two never sit in memory together.
    std::map<std::u16string, std::optional<Identity>> Take() {
        std::map<std::u16string, std::optional<Identity>> result;
        while (!Keys.empty()) {
            auto node = Keys.extract(Keys.begin());
            Seen& seen = node.mapped();
            if (seen.Deleted) continue;
            if (seen.Type == EntryType::None) {
                result.emplace_hint(result.end(), std::move(node.key()), std::nullopt);
                continue;
            }
            ReminderEntry entry(seen.Type, {});
            entry.FirstName = std::move(seen.FirstName);
            entry.LastName = std::move(seen.LastName);
            entry.Description = std::move(seen.Description);
            entry.Normalise();
            result.emplace_hint(result.end(), std::move(node.key()), IdentityOf(entry));
        }
        return result;
    }

private:
    struct Seen {
        EntryType Type = EntryType::None;
        bool Deleted = false;
        WideString FirstName;
        WideString LastName;
        WideString Description;
    };
    std::map<std::u16string, Seen> Keys;
};

int64_t KeyNumber(std::u16string_view key) {
    if (key.size() < 2 || key[0] != u'#' || key.size() > 11) return 0;
    int64_t number = 0;
    for (const char16_t unit : key.substr(1)) {
        if (unit < u'0' || unit > u'9') return 0;
        number = number * 10 + (unit - u'0');
    }
    return number;
}

struct ImportCounts {
    int Added = 0;
    int Updated = 0;
    int Renumbered = 0;
};

// The stored key each key of the file (lower case) lands on where that is not its own.
using KeyMoves = std::map<std::u16string, std::u16string>;

// Points every key of the file at the stored key it is to land on: its own when that is free
// or holds the same entry, the stored entry's key when the store holds the same entry under
// another, and a free key when its own holds another entry. Runs inside the import's
// transaction, so that what it reads stays true until the changes are stored.
bool PlaceEntries(FileEntries& file, KeyMoves& moved, ImportCounts& counts) {
    EntryStore stored;
    if (!stored.LoadAll()) return false;
    std::map<std::u16string, Identity> storedAt;
    std::map<std::u16string, std::u16string> keyOfEntry;  // by type and name
    int64_t highest = 0;
    auto nameKey = [](const Identity& identity) {
        return std::u16string(1, static_cast<char16_t>(u'0' + static_cast<int>(identity.Type))) +
               std::u16string(identity.Name.View());
    };
    for (int32_t i = 0; i < stored.Count(); ++i) {
        const ReminderEntry& entry = *stored.At(i);
        const std::u16string key(entry.EntryKey.View());
        storedAt.emplace(Lower(key), IdentityOf(entry));
        keyOfEntry.emplace(nameKey(IdentityOf(entry)), key);
        highest = std::max(highest, KeyNumber(key));
    }
    const std::map<std::u16string, std::optional<Identity>> fileEntries = file.Take();
    for (const auto& [lower, identity] : fileEntries)
        highest = std::max(highest, KeyNumber(lower));

    for (const auto& [lower, identity] : fileEntries) {
        const auto there = storedAt.find(lower);
        if (there != storedAt.end() && (!identity || there->second == *identity)) {
            ++counts.Updated;
            continue;
        }
        if (identity) {
            if (const auto same = keyOfEntry.find(nameKey(*identity)); same != keyOfEntry.end()) {
                moved.emplace(lower, same->second);
                ++counts.Updated;
                continue;
            }
        }
        if (there == storedAt.end()) {
            ++counts.Added;
            continue;
        }
        moved.emplace(lower, u"#" + std::u16string(WideString::FromNumber(static_cast<int32_t>(
                                        std::min<int64_t>(++highest, INT32_MAX)))
                                        .View()));
        ++counts.Renumbered;
    }
    return true;
}

// Puts the change where PlaceEntries placed its key.
void MoveChange(const KeyMoves& moved, RegistryChange& change) {
    if (moved.empty()) return;
    const std::optional<std::u16string> key = EntryKeyOf(change.Path);
    if (!key) return;
    const auto found = moved.find(Lower(*key));
    if (found == moved.end()) return;
    change.Path.replace(ApplicationKey.size() + 1, key->size(), found->second);
}

// $XDG_STATE_HOME/fennimore/backups, made private when missing; empty when it cannot be had.
std::string BackupFolder(std::string& reason) {
    std::string state;
    if (const char* set = std::getenv("XDG_STATE_HOME"); set && *set == '/') {
        state = set;
    } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
        state = std::string(home) + "/.local/state";
    } else {
        reason = Tr(FEN_TR("Companion", "neither XDG_STATE_HOME nor HOME is set"));
        return {};
    }
    std::string folder = state;
    for (const char* part : {"", "/fennimore", "/backups"}) {
        folder += part;
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = TrFill(CannotBeMade, {folder, std::strerror(errno)});
            return {};
        }
    }
    return folder;
}

// Writes the store as it is now to a new file of the backup folder, named by the local date
// and time, readable by the user alone; the file's path, or empty with the reason.
std::string WriteBackup(std::string& reason) {
    const std::string folder = BackupFolder(reason);
    if (folder.empty()) return {};
    std::string text;
    std::string error;
    if (platform::ExportRegistryText(ApplicationKey, text, error) != SettingsStatus::Ok) {
        reason = TrFill(FEN_TR("Companion", "the settings store cannot be read: %1"), {error});
        return {};
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    for (int attempt = 1; attempt < 100; ++attempt) {
        std::string path = folder + "/settings-" + stamp;
        if (attempt > 1) path += "-" + std::to_string(attempt);
        path += ".reg";
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            reason = TrFill(CannotBeMade, {path, std::strerror(errno)});
            return {};
        }
        size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = write(fd, text.data() + written, text.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            written += static_cast<size_t>(n);
        }
        const bool whole = written == text.size() && fsync(fd) == 0;
        const int problem = errno;
        close(fd);
        if (whole) return path;
        reason =
            TrFill(FEN_TR("Companion", "%1 cannot be written: %2"), {path, std::strerror(problem)});
        unlink(path.c_str());
        return {};
    }
    reason = TrFill(FEN_TR("Companion", "too many backups in %1 this second"), {folder});
    return {};
}

}  // namespace

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    if (!line.Parse(args, {})) return UsageError(err, line.Error(), "import FILE");
    if (line.Operands().size() != 1) return UsageError(err, Tr(ExpectedOneFile), "import FILE");
    const std::string& path = line.Operands()[0];
    // The file is read twice: once to check it and learn its entries, once to store it.
    std::string bytes;
    FileEntries file;
    const auto learn = [&file](RegistryChange& change) {
        file.Take(change);
        return true;
    };
    if (!ReadAndCheck(path, bytes, learn, Tr(NothingImported), err)) return ExitFailed;
    if (!SettingsStoreReadable(err)) return ExitFailed;
    // Where each entry lands is decided and its values stored in one transaction: nobody can
    // take a key in between.
    platform::SettingsTransaction write(platform::SettingsCurrentUser, u"");
    std::string error;
    ImportCounts counts;
    KeyMoves moved;
    SettingsStatus status = write.Begun();
    if (status == SettingsStatus::Ok && !PlaceEntries(file, moved, counts))
        status = SettingsStatus::Failed;
    if (status == SettingsStatus::Ok) {
        status = platform::ApplyRegistryChanges(
            [&bytes, &moved, &error](const formats::RegistryChangeSink& store) {
                return formats::ParseRegistryText(
                    bytes,
                    [&moved, &store](RegistryChange& change) {
                        MoveChange(moved, change);
                        return store(change);
                    },
                    error);
            },
            error);
    }
    if (status == SettingsStatus::Ok) status = write.Commit();
    if (status != SettingsStatus::Ok) {
        err << ErrorPrefix << (error.empty() ? platform::SettingsStatusText(status) : error) << "; "
            << Tr(NothingImported) << '\n';
        return ExitFailed;
    }
    const std::string added = std::to_string(counts.Added);
    const std::string updated = std::to_string(counts.Updated);
    if (counts.Renumbered == 0) {
        out << TrFill(FEN_TR("Companion", "%1 added, %2 updated, 0 renumbered"), {added, updated})
            << '\n';
        return ExitOk;
    }
    out << TrCount(FEN_TR_N("Companion",
                            "%1 added, %2 updated, %n renumbered (their keys held other entries)"),
                   u"%1 added, %2 updated, %n renumbered (their keys held other entries)",
                   counts.Renumbered, {added, updated})
        << '\n';
    return ExitOk;
}

int RunRestore(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    if (!line.Parse(args, {})) return UsageError(err, line.Error(), "restore FILE");
    if (line.Operands().size() != 1) return UsageError(err, Tr(ExpectedOneFile), "restore FILE");
    const std::string& path = line.Operands()[0];
    // The file is read twice: once to check it, once to store it.
    std::string bytes;
    const auto check = [](RegistryChange&) { return true; };
    if (!ReadAndCheck(path, bytes, check, Tr(NothingRestored), err)) return ExitFailed;
    if (!SettingsStoreReadable(err)) return ExitFailed;
    // The backup is the store as the restore replaces it: both happen inside one transaction.
    platform::SettingsTransaction write(platform::SettingsCurrentUser, u"");
    std::string error;
    std::string backup;
    SettingsStatus status = write.Begun();
    if (status == SettingsStatus::Ok) {
        backup = WriteBackup(error);
        if (backup.empty()) {
            err << ErrorPrefix
                << TrFill(
                       FEN_TR("Companion", "no backup could be written (%1); nothing was restored"),
                       {error})
                << '\n';
            return ExitFailed;
        }
        const SettingsStatus removed =
            platform::DeleteSettingsKey(platform::SettingsCurrentUser, ApplicationKey);
        if (removed != SettingsStatus::Ok && removed != SettingsStatus::NotFound)
            status = removed;
    }
    if (status == SettingsStatus::Ok) {
        status = platform::ApplyRegistryChanges(
            [&bytes, &error](const formats::RegistryChangeSink& store) {
                return formats::ParseRegistryText(bytes, store, error);
            },
            error);
    }
    if (status == SettingsStatus::Ok) status = write.Commit();
    if (status != SettingsStatus::Ok) {
        err << ErrorPrefix << (error.empty() ? platform::SettingsStatusText(status) : error) << "; "
            << Tr(NothingRestored) << '\n';
        return ExitFailed;
    }
    out << TrFill(FEN_TR("Companion", "Restored from %1. The entries it replaced are in %2"),
                  {path, backup})
        << '\n';
    return ExitOk;
}

}  // namespace fen
