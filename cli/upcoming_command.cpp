#include "cli/upcoming_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <sstream>

#include "cli/atomic_file.h"
#include "cli/calendar_source.h"
#include "cli/command_line.h"
#include "cli/companion_text.h"
#include "cli/exit_codes.h"
#include "cli/json_text.h"
#include "cli/notified_log.h"
#include "cli/store_access.h"
#include "cli/terminal_text.h"
#include "data/entry_store.h"
#include "data/ics_export.h"
#include "data/reminder_entry.h"
#include "data/upcoming.h"
#include "formats/ics_writer.h"
#include "list/row_text.h"
#include "platform/clock/clock.h"
#include "platform/desktop/desktop_notifier.h"
#include "platform/desktop/process.h"

namespace fen {
namespace {

// The window installed beside the companion, so that a notification's action opens the same
// installation's window whatever PATH the session that shows it has; else the one on PATH.
std::string WindowProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path sibling = self.parent_path() / "fennimore";
        if (access(sibling.c_str(), X_OK) == 0) return sibling.string();
    }
    return "fennimore";
}

enum class Format { Text, Tsv, Json };

// The words an item is shown with.
struct ItemText {
    UpcomingKind Id = UpcomingKind::Upcoming;
    std::string Kind;    // "Upcoming", "Card reminder", "Gift reminder", "Task"
    std::string Key;     // the entry's key
    std::string Name;    // display name of a birthday, description of an occasion
    std::string Phrase;  // as the list's row says it
    std::string Task;    // the task's text, for tasks only
    int32_t DaysToGo = 0;
    int32_t Day = 0;
    int32_t Month = 0;
    int32_t Year = 0;  // 0 = unknown
};

ItemText Describe(const UpcomingItem& item) {
    const ReminderEntry& entry = *item.Entry;
    ItemText text;
    const char* kinds[] = {"Upcoming", "Card reminder", "Gift reminder", "Task"};
    text.Id = item.Kind;
    text.Kind = kinds[static_cast<int32_t>(item.Kind)];
    text.Key = entry.EntryKey.ToUtf8();
    text.Name =
        (entry.Type == EntryType::Birthday ? entry.DisplayName() : entry.Description).ToUtf8();
    text.Phrase = DaysPhrase(entry).ToUtf8();
    if (item.Kind == UpcomingKind::Task) text.Task = entry.TaskText.ToUtf8();
    text.DaysToGo = entry.DaysToGo;
    text.Day = entry.DOBDay;
    text.Month = entry.DOBMonth;
    text.Year = entry.DOBYear;
    return text;
}

std::string TsvLine(const ItemText& t) {
    return TerminalText(t.Kind) + '\t' + TerminalText(t.Key) + '\t' + TerminalText(t.Name) + '\t' +
           std::to_string(t.DaysToGo) + '\t' + TerminalText(t.Phrase) + '\t' + TerminalText(t.Task);
}

// One object per item: kind, key, name, days, phrase, and the task's text (null but for tasks).
std::string JsonObject(const ItemText& t) {
    return "{\"kind\": " + JsonString(t.Kind) + ", \"key\": " + JsonString(t.Key) +
           ", \"name\": " + JsonString(t.Name) + JsonDateFields(t.Day, t.Month, t.Year) +
           ", \"days\": " + std::to_string(t.DaysToGo) +
           ", \"phrase\": " + JsonString(t.Phrase) +
           ", \"task\": " + (t.Id == UpcomingKind::Task ? JsonString(t.Task) : "null") + '}';
}

// The kind as a reader is shown it; TSV and JSON keep the English word for scripts.
std::string ShownKind(const ItemText& t) {
    constexpr std::u16string_view kinds[] = {
        FEN_TR("Companion", "Upcoming"), FEN_TR("Companion", "Card reminder"),
        FEN_TR("Companion", "Gift reminder"), FEN_TR("Companion", "Task")};
    return Tr(kinds[static_cast<int32_t>(t.Id)]);
}

// Controls and line breaks inside a name would steer the terminal or split the item.
std::string PlainLine(const ItemText& t) {
    const std::string namePhrase = t.Name + ", " + t.Phrase;
    if (t.Id == UpcomingKind::Upcoming) return t.Name + ": " + t.Phrase;
    if (t.Id != UpcomingKind::Task || t.Task.empty()) return ShownKind(t) + ": " + namePhrase;
    return ShownKind(t) + ": " + t.Task + " (" + namePhrase + ")";
}

std::string TextLine(const ItemText& t) {
    return TerminalText(PlainLine(t));
}

struct Notification {
    std::string Summary;
    std::string Body;
};

Notification NotificationOf(const ItemText& t) {
    if (t.Id == UpcomingKind::Upcoming) return {t.Name, t.Phrase};
    if (t.Id != UpcomingKind::Task || t.Task.empty())
        return {ShownKind(t) + ": " + t.Name, t.Phrase};
    return {ShownKind(t) + ": " + t.Task, t.Name + ", " + t.Phrase};
}

// Loads the store for today, or explains why it cannot be read. A store that does not exist
// yet is empty, with the default settings.
bool LoadStore(EntryStore& store, std::ostream& err) {
    if (!SettingsStoreReadable(err)) return false;
    store.LoadAll();
    TellDamagedEntries(store, err);
    return true;
}

UpcomingSettings SettingsOf(const EntryStore& store) {
    return {store.DisplayPeriod, store.CardReminderPeriod, store.GiftReminderPeriod,
            store.AlwaysDisplayNext};
}

std::vector<const ReminderEntry*> EntriesOf(const EntryStore& store) {
    std::vector<const ReminderEntry*> entries;
    for (int32_t i = 0; i < store.Count(); ++i)
        entries.push_back(store.At(i));
    return entries;
}

std::string IsoDate(platform::CalendarDate date) {
    return WideString::FromNumber(date.Year, 4).ToUtf8() + '-' +
           WideString::FromNumber(date.Month, 2).ToUtf8() + '-' +
           WideString::FromNumber(date.Day, 2).ToUtf8();
}

enum class NotifyMode { Summary, Each };

// More lines would not fit a notification; the count of the rest stands for them.
constexpr size_t SummaryLinesAtMost = 5;

// The notifications for the items not yet shown today: one per item, or one that sums them
// up (an item alone is shown as itself).
std::vector<Notification> NotificationsOf(const std::vector<const ItemText*>& items,
                                          NotifyMode mode) {
    std::vector<Notification> shown;
    if (mode == NotifyMode::Each || items.size() == 1) {
        for (const ItemText* item : items)
            shown.push_back(NotificationOf(*item));
        return shown;
    }
    Notification summary{TrCount(FEN_TR_N("Companion", "%n reminders"), u"%n reminder",
                                 static_cast<int64_t>(items.size())),
                         {}};
    const size_t listed =
        items.size() <= SummaryLinesAtMost ? items.size() : SummaryLinesAtMost - 1;
    for (size_t i = 0; i < listed; ++i)
        summary.Body += (i == 0 ? "" : "\n") + PlainLine(*items[i]);
    if (listed < items.size())
        summary.Body += "\n" + TrCount(FEN_TR_N("Companion", "and %n more"), u"and %n more",
                                       static_cast<int64_t>(items.size() - listed));
    shown.push_back(std::move(summary));
    return shown;
}

// How long the process that sent the notifications waits for a click: until the day they
// are about has ended.
int32_t SecondsLeftToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int32_t passed = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return std::max(60, 24 * 3600 - passed);
}

// Sends the notifications of the items not in the log yet and records them there; the ids
// the service gave them go to ids.
int SendNotifications(platform::DesktopNotifier& notifier,
                      const std::vector<const ItemText*>& fresh, NotifyMode mode,
                      NotifiedLog& log, std::vector<uint32_t>& ids, std::ostream& err) {
    std::string error;
    if (!notifier.Open(error)) {
        err << ErrorPrefix << error << '\n';
        return ExitFailed;
    }
    int result = ExitOk;
    const std::vector<Notification> notifications = NotificationsOf(fresh, mode);
    for (size_t i = 0; i < notifications.size(); ++i) {
        uint32_t id = 0;
        if (!notifier.Notify(notifications[i].Summary, notifications[i].Body, error, &id)) {
            err << ErrorPrefix << error << '\n';
            result = ExitFailed;
            break;
        }
        ids.push_back(id);
        // A summary stands for every item; one of each only for its own.
        if (mode == NotifyMode::Each) {
            log.Add(TsvLine(*fresh[i]));
            continue;
        }
        for (const ItemText* item : fresh)
            log.Add(TsvLine(*item));
    }
    if (!ids.empty() && !log.Save(error)) {
        err << ErrorPrefix << error << ' '
            << Tr(FEN_TR("Companion", "Notifications shown now may be shown again today.")) << '\n';
        result = ExitFailed;
    }
    return result;
}

// Writes all of text to fd, as far as it can.
void WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            return;
        }
    }
}

int NotifyItems(const std::vector<ItemText>& items, NotifyMode mode, std::ostream& err) {
    NotifiedLog log;
    std::string error;
    // A log that cannot be read only means that a notification may show twice.
    if (!log.Load(NotifiedLog::DefaultPath(), IsoDate(platform::LocalToday()), error))
        err << ErrorPrefix << error << '\n';

    std::vector<const ItemText*> fresh;
    for (const ItemText& item : items) {
        if (!log.Contains(TsvLine(item))) fresh.push_back(&item);
    }
    if (fresh.empty()) return ExitOk;

    // A click on a notification is told, hours later perhaps, only to the connection that sent
    // it. So a process of its own sends them and stays to hear the click, and this one returns
    // as soon as they are shown, with what the sender reported. It is made before the session
    // bus is reached: threads do not survive the split.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        err << ErrorPrefix
            << TrFill(FEN_TR("Companion", "could not start the notifications: %1"),
                      {std::strerror(errno)})
            << '\n';
        return ExitFailed;
    }
    err.flush();
    std::cout.flush();
    const pid_t sender = fork();
    if (sender < 0) {
        err << ErrorPrefix
            << TrFill(FEN_TR("Companion", "could not start the notifications: %1"),
                      {std::strerror(errno)})
            << '\n';
        close(report[0]);
        close(report[1]);
        return ExitFailed;
    }
    if (sender > 0) {
        close(report[1]);
        std::string reported;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(report[0], buffer, sizeof buffer);
            if (n > 0) {
                reported.append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                break;
            }
        }
        close(report[0]);
        if (reported.empty()) {
            err << ErrorPrefix << Tr(FEN_TR("Companion", "the notifications could not be sent"))
                << '\n';
            return ExitFailed;
        }
        err << reported.substr(1);
        return reported[0] == '0' ? ExitOk : ExitFailed;
    }

    // The sender: away from the terminal and the caller's session, so that closing either
    // does not end it, and with nothing of theirs held open.
    close(report[0]);
    setsid();
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    std::ostringstream problems;
    std::vector<uint32_t> ids;
    int code = ExitFailed;
    {
        platform::DesktopNotifier notifier;
        code = SendNotifications(notifier, fresh, mode, log, ids, problems);
        WriteAll(report[1], (code == ExitOk ? "0" : "1") + problems.str());
        close(report[1]);
        if (code == ExitOk && notifier.WaitForDefaultAction(SecondsLeftToday()))
            platform::StartProgram(WindowProgram(), {});
    }
    // Nothing of the caller's (its buffers, its exit handlers) is run a second time here.
    _exit(0);
}

}  // namespace

int RunUpcoming(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    constexpr std::string_view Usage = "upcoming [--format=text|tsv|json] [--notify[=each]]";
    constexpr CommandOption Options[] = {{"--format", true}, {"--notify", true, true}};
    CommandLine line;
    if (!line.Parse(args, Options)) return UsageError(err, line.Error(), Usage);
    if (!line.Operands().empty())
        return UsageError(err, TrFill(UnexpectedArgument, {line.Operands()[0]}), Usage);
    const std::string formatName = line.Value("--format", "text");
    Format format = Format::Text;
    if (formatName == "tsv") {
        format = Format::Tsv;
    } else if (formatName == "json") {
        format = Format::Json;
    } else if (formatName != "text") {
        return UsageError(err, TrFill(UnknownFormat, {formatName}), Usage);
    }
    const bool notify = line.Has("--notify");
    const std::string notifyMode = line.Value("--notify");
    if (notifyMode != "" && notifyMode != "each")
        return UsageError(
            err,
            TrFill(FEN_TR("Companion", "--notify takes no value or \"each\", not \"%1\""),
                   {notifyMode}),
            Usage);
    if (format != Format::Text && !notify) UseSourceLanguage();

    EntryStore store;
    if (!LoadStore(store, err)) return ExitFailed;
    std::vector<ItemText> items;
    for (const UpcomingItem& item : CollectUpcoming(EntriesOf(store), SettingsOf(store)))
        items.push_back(Describe(item));

    if (notify)
        return NotifyItems(items, notifyMode == "each" ? NotifyMode::Each : NotifyMode::Summary,
                           err);
    if (format == Format::Json) {
        out << '[';
        for (size_t i = 0; i < items.size(); ++i)
            out << (i == 0 ? "\n  " : ",\n  ") << JsonObject(items[i]);
        out << (items.empty() ? "]\n" : "\n]\n");
    }
    for (const ItemText& item : items) {
        if (format == Format::Tsv) out << TsvLine(item) << '\n';
        if (format == Format::Text) out << TextLine(item) << '\n';
    }
    out.flush();
    if (!out) {
        err << ErrorPrefix << "could not write the list of upcoming reminders.\n";
        return ExitFailed;
    }
    return ExitOk;
}

int RunExportIcs(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    if (!line.Parse(args, {})) return UsageError(err, line.Error(), "export-ics [FILE]");
    if (line.Operands().size() > 1)
        return UsageError(err, "unexpected arguments", "export-ics [FILE]");
    const std::string file = line.Operands().empty() ? "-" : line.Operands()[0];
    CalendarSource source;
    if (!LoadCalendarSource(source, err)) return ExitFailed;
    const std::string ics = ExportIcs(source.Entries, source.Uids, source.Settings(),
                                      formats::IcsUtcStamp(std::time(nullptr)));

    if (file == "-") {
        out << ics;
        out.flush();
        if (out) return ExitOk;
        err << ErrorPrefix << "could not write the calendar to standard output.\n";
        return ExitFailed;
    }
    std::string error;
    if (!WriteFileAtomically(file, ics, error)) {
        err << ErrorPrefix << error << '\n';
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace fen
