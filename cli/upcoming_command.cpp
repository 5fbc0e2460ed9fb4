#include "cli/upcoming_command.h"

#include <ctime>
#include <ostream>

#include "cli/atomic_file.h"
#include "cli/calendar_source.h"
#include "cli/command_line.h"
#include "cli/exit_codes.h"
#include "cli/json_text.h"
#include "platform/desktop/desktop_notifier.h"
#include "cli/notified_log.h"
#include "cli/store_access.h"
#include "cli/terminal_text.h"
#include "data/entry_store.h"
#include "data/ics_export.h"
#include "formats/ics_writer.h"
#include "data/reminder_entry.h"
#include "data/upcoming.h"
#include "list/row_text.h"
#include "platform/clock/clock.h"

namespace fen {
namespace {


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

// Controls and line breaks inside a name would steer the terminal or split the item.
std::string TextLine(const ItemText& t) {
    const std::string namePhrase = t.Name + ", " + t.Phrase;
    if (t.Id == UpcomingKind::Upcoming) return TerminalText(t.Name + ": " + t.Phrase);
    if (t.Id != UpcomingKind::Task) return TerminalText(t.Kind + ": " + namePhrase);
    if (t.Task.empty()) return TerminalText("Task: " + namePhrase);
    return TerminalText("Task: " + t.Task + " (" + namePhrase + ")");
}

struct Notification {
    std::string Summary;
    std::string Body;
};

Notification NotificationOf(const ItemText& t) {
    if (t.Id == UpcomingKind::Upcoming) return {t.Name, t.Phrase};
    if (t.Id != UpcomingKind::Task) return {t.Kind + ": " + t.Name, t.Phrase};
    if (t.Task.empty()) return {"Task: " + t.Name, t.Phrase};
    return {"Task: " + t.Task, t.Name + ", " + t.Phrase};
}

// Loads the store for today, or explains why it cannot be read. A store that does not exist
// yet is empty, with the default settings.
bool LoadStore(EntryStore& store, std::ostream& err) {
    if (!SettingsStoreReadable(err)) return false;
    store.LoadAll();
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

int NotifyItems(const std::vector<ItemText>& items, std::ostream& err) {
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

    platform::DesktopNotifier notifier;
    if (!notifier.Open(error)) {
        err << ErrorPrefix << error << '\n';
        return ExitFailed;
    }
    int result = ExitOk;
    int32_t shown = 0;
    for (const ItemText* item : fresh) {
        const Notification n = NotificationOf(*item);
        if (!notifier.Notify(n.Summary, n.Body, error)) {
            err << ErrorPrefix << error << '\n';
            result = ExitFailed;
            break;
        }
        log.Add(TsvLine(*item));
        ++shown;
    }
    if (shown > 0 && !log.Save(error)) {
        err << ErrorPrefix << error << " Notifications shown now may be shown again today.\n";
        result = ExitFailed;
    }
    return result;
}

}  // namespace

int RunUpcoming(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    constexpr std::string_view Usage = "upcoming [--format=text|tsv|json] [--notify]";
    constexpr CommandOption Options[] = {{"--format", true}, {"--notify", false}};
    CommandLine line;
    if (!line.Parse(args, Options)) return UsageError(err, line.Error(), Usage);
    if (!line.Operands().empty())
        return UsageError(err, "unexpected argument \"" + line.Operands()[0] + "\"", Usage);
    const std::string formatName = line.Value("--format", "text");
    Format format = Format::Text;
    if (formatName == "tsv") {
        format = Format::Tsv;
    } else if (formatName == "json") {
        format = Format::Json;
    } else if (formatName != "text") {
        return UsageError(err, "unknown format \"" + formatName + "\"", Usage);
    }
    const bool notify = line.Has("--notify");

    EntryStore store;
    if (!LoadStore(store, err)) return ExitFailed;
    std::vector<ItemText> items;
    for (const UpcomingItem& item : CollectUpcoming(EntriesOf(store), SettingsOf(store)))
        items.push_back(Describe(item));

    if (notify) return NotifyItems(items, err);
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
