#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "cli/command_line.h"
#include "cli/json_text.h"
#include "cli/store_access.h"
#include "cli/store_commands.h"
#include "data/entry_order.h"
#include "data/entry_store.h"
#include "data/occurrence_calendar.h"
#include "data/reminder_entry.h"
#include "list/row_text.h"
#include "platform/settings/settings_store.h"

namespace fen {

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// Backslash, TAB, line feed and carriage return are escaped so that an entry is one line.
void AppendField(std::string& line, std::string_view text) {
    while (!text.empty()) {
        const size_t special = text.find_first_of("\\\t\n\r");
        line.append(text.substr(0, special));
        if (special == std::string_view::npos) return;
        switch (text[special]) {
            case '\\':
                line += "\\\\";
                break;
            case '\t':
                line += "\\t";
                break;
            case '\n':
                line += "\\n";
                break;
            default:
                line += "\\r";
                break;
        }
        text.remove_prefix(special + 1);
    }
}

// The marks exactly as the row painter draws them: by the exact value of ScheduleFlags.
const char* Marks(const ReminderEntry& entry) {
    if (entry.Type == EntryType::Birthday) {
        switch (entry.ScheduleFlags) {
            case ScheduleCard:
                return "card";
            case ScheduleGift:
                return "gift";
            case ScheduleCard | ScheduleGift:
                return "card,gift";
            default:
                return "-";
        }
    }
    return entry.ScheduleFlags == ScheduleTask ? "task" : "-";
}

void AppendLine(std::string& out, const ReminderEntry& entry, bool monthFirst) {
    const bool birthday = entry.Type == EntryType::Birthday;
    AppendField(out, entry.EntryKey.ToUtf8());
    out += '\t';
    out += birthday ? "Birthday" : "Occasion";
    out += '\t';
    AppendField(out, (birthday ? entry.DisplayName() : entry.Description).ToUtf8());
    out += '\t';
    AppendField(out, DateText(entry, monthFirst).ToUtf8());
    out += '\t';
    AppendField(out, DaysPhrase(entry).ToUtf8());
    out += '\t';
    out += Marks(entry);
    out += '\n';
}

// One JSON object per entry, one per line, inside an array. "years" is the age or the number
// of years at the next occurrence, null when the year is unknown. Marks are read as the row
// painter reads them, so a combination it does not draw is false here too.
void AppendJson(std::string& out, const ReminderEntry& entry, bool monthFirst, bool first) {
    const bool birthday = entry.Type == EntryType::Birthday;
    const std::string_view marks = Marks(entry);
    const bool yearKnown = entry.DOBYear != 0;
    out += first ? "\n  " : ",\n  ";
    out += "{\"key\": " + JsonString(entry.EntryKey.ToUtf8());
    out += ", \"type\": ";
    out += birthday ? "\"birthday\"" : "\"occasion\"";
    out +=
        ", \"name\": " + JsonString((birthday ? entry.DisplayName() : entry.Description).ToUtf8());
    out += ", \"date\": " + JsonString(DateText(entry, monthFirst).ToUtf8());
    out += ", \"days\": " + std::to_string(entry.DaysToGo);
    out += ", \"years\": " + (yearKnown ? std::to_string(entry.AgeAtNext) : std::string("null"));
    out += ", \"phrase\": " + JsonString(DaysPhrase(entry).ToUtf8());
    out += ", \"card\": ";
    out += marks.find("card") != std::string_view::npos ? "true" : "false";
    out += ", \"gift\": ";
    out += marks.find("gift") != std::string_view::npos ? "true" : "false";
    out += ", \"task\": ";
    out += marks == "task" ? "true" : "false";
    out += '}';
}

}  // namespace

int RunList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    constexpr std::string_view Usage = "list [--by-name] [--format=text|json]";
    constexpr CommandOption Options[] = {{"--by-name", false}, {"--format", true}};
    CommandLine line;
    if (!line.Parse(args, Options)) return UsageError(err, line.Error(), Usage);
    if (!line.Operands().empty())
        return UsageError(err, "unexpected argument \"" + line.Operands()[0] + "\"", Usage);
    const std::string format = line.Value("--format", "text");
    if (format != "text" && format != "json")
        return UsageError(err, "unknown format \"" + format + "\"", Usage);
    const bool byName = line.Has("--by-name");
    const bool json = format == "json";
    if (!SettingsStoreReadable(err)) return ExitFailed;
    EntryStore store;
    // An empty list would read as "no reminders"; a store that fails part-way says so instead.
    if (!store.LoadAll()) {
        err << "fennimore-cli list: " << platform::SettingsStorePath()
            << " could not be read completely; nothing was listed\n";
        return ExitFailed;
    }
    // The store keeps its entries by priority already.
    std::vector<const ReminderEntry*> entries;
    entries.reserve(static_cast<size_t>(store.Count()));
    for (int32_t i = 0; i < store.Count(); ++i)
        entries.push_back(store.At(i));
    if (byName) SortEntries(entries, EntryOrder::ByName);
    // The locale's date order is asked once for the whole listing.
    const bool monthFirst = IsMonthFirstLocale();
    // Written in pieces, so that a long list never sits in memory as one text.
    constexpr size_t Piece = 64 * 1024;
    std::string text;
    text.reserve(Piece + 1024);
    if (json) text += '[';
    for (const ReminderEntry* entry : entries) {
        if (json) {
            AppendJson(text, *entry, monthFirst, entry == entries.front());
        } else {
            AppendLine(text, *entry, monthFirst);
        }
        if (text.size() < Piece) continue;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    }
    if (json) text += entries.empty() ? "]\n" : "\n]\n";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
        err << ErrorPrefix << "the list could not be written\n";
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace fen
