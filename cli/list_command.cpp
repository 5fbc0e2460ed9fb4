#include <algorithm>
#include <cassert>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "cli/command_line.h"
#include "cli/companion_text.h"
#include "cli/exit_codes.h"
#include "cli/json_text.h"
#include "cli/store_access.h"
#include "cli/store_commands.h"
#include "cli/terminal_text.h"
#include "data/entry_marks.h"
#include "data/entry_order.h"
#include "data/entry_sort_keys.h"
#include "data/entry_store.h"
#include "data/occurrence_calendar.h"
#include "data/reminder_entry.h"
#include "data/text_chunks.h"
#include "list/row_text.h"
#include "platform/settings/settings_store.h"

namespace fen {

namespace {


// The marks the row painter draws, "-" for none.
const char* Marks(const EntryMarks& marks) {
    if (marks.Card && marks.Gift) return "card,gift";
    if (marks.Card) return "card";
    if (marks.Gift) return "gift";
    return marks.Task ? "task" : "-";
}

// key is the entry key as UTF-8; name the display name of a birthday or an occasion's
// description; the date, the days phrase and the marks come from entry.
void AppendLine(std::string& out, std::string_view key, std::u16string_view name,
                const ReminderEntry& entry, bool monthFirst) {
    AppendTerminalText(out, key);
    out += '\t';
    out += entry.Type == EntryType::Birthday ? "Birthday" : "Occasion";
    out += '\t';
    AppendTerminalText(out, name);
    out += '\t';
    AppendTerminalText(out, DateText(entry, monthFirst).View());
    out += '\t';
    AppendTerminalText(out, DaysPhrase(entry).View());
    out += '\t';
    out += Marks(EntryMarks::Of(entry));
    out += '\n';
}

// One JSON object per entry, one per line, inside an array. "years" is the age or the number
// of years at the next occurrence, null when the year is unknown. A mark is true when the row
// painter draws it. key and name as for AppendLine.
void AppendJson(std::string& out, std::string_view key, std::u16string_view name,
                const ReminderEntry& entry, bool monthFirst, bool first) {
    const bool birthday = entry.Type == EntryType::Birthday;
    const EntryMarks marks = EntryMarks::Of(entry);
    const bool yearKnown = entry.DOBYear != 0;
    out += first ? "\n  " : ",\n  ";
    out += "{\"key\": " + JsonString(std::string(key));
    out += ", \"type\": ";
    out += birthday ? "\"birthday\"" : "\"occasion\"";
    out += ", \"name\": " + JsonString(WideString(name).ToUtf8());
    out += JsonDateFields(entry.DOBDay, entry.DOBMonth, entry.DOBYear);
    out += ", \"date_text\": " + JsonString(DateText(entry, monthFirst).ToUtf8());
    out += ", \"days\": " + std::to_string(entry.DaysToGo);
    out += ", \"years\": " + (yearKnown ? std::to_string(entry.AgeAtNext) : std::string("null"));
    out += ", \"phrase\": " + JsonString(DaysPhrase(entry).ToUtf8());
    out += ", \"card\": ";
    out += marks.Card ? "true" : "false";
    out += ", \"gift\": ";
    out += marks.Gift ? "true" : "false";
    out += ", \"task\": ";
    out += marks.Task ? "true" : "false";
    out += '}';
}

// What a line needs beyond the key, the name and the days to go, which live in shared
// buffers: the loaded entry's fields, in types just wide enough for what a loaded (so
// normalised) entry holds, since every byte here is paid for 100,000 times.
struct ListedEntry {
    uint32_t KeyAt;
    uint16_t KeyLength;
    int16_t DOBYear;
    uint8_t DOBDay;
    uint8_t DOBMonth;
    uint8_t Type;
    int32_t ScheduleFlags;
    int32_t AgeAtNext;
};

ListedEntry Listed(const ReminderEntry& entry, uint32_t keyAt, size_t keyLength) {
    assert(keyLength <= UINT16_MAX && "a key name has at most 255 units");
    assert(entry.DOBYear >= 0 && entry.DOBYear <= 2099 && "a loaded entry is normalised");
    assert(entry.DOBDay >= 1 && entry.DOBDay <= 31 && entry.DOBMonth >= 1 && entry.DOBMonth <= 12 &&
           "a loaded entry is normalised");
    return {keyAt,
            static_cast<uint16_t>(keyLength),
            static_cast<int16_t>(entry.DOBYear),
            static_cast<uint8_t>(entry.DOBDay),
            static_cast<uint8_t>(entry.DOBMonth),
            static_cast<uint8_t>(entry.Type),
            entry.ScheduleFlags,
            entry.AgeAtNext};
}

}  // namespace

int RunList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    constexpr std::string_view Usage = "list [--by-name] [--search TEXT] [--format=text|json]";
    constexpr CommandOption Options[] = {
        {"--by-name", false}, {"--format", true}, {"--search", true}};
    CommandLine line;
    if (!line.Parse(args, Options)) return UsageError(err, line.Error(), Usage);
    if (!line.Operands().empty())
        return UsageError(err, TrFill(UnexpectedArgument, {line.Operands()[0]}), Usage);
    const std::string format = line.Value("--format", "text");
    if (format != "text" && format != "json")
        return UsageError(err, TrFill(UnknownFormat, {format}), Usage);
    const bool byName = line.Has("--by-name");
    const bool json = format == "json";
    if (json) UseSourceLanguage();
    // Compared without regard to case, as the names are sorted.
    const WideString search = WideString::FromUtf8(line.Value("--search")).ToLower();
    if (!SettingsStoreReadable(err)) return ExitFailed;
    // The entries as the store loads them, but kept only as far as a line needs them: a
    // ReminderEntry per entry would cost several times the memory and its allocations the
    // most time.
    std::vector<ListedEntry> listed;
    EntrySortKeys keys;
    TextChunks<char> entryKeys;
    EntryStore store;
    std::string utf8Key;
    const bool complete = store.VisitStoredEntries(
        [&](const ReminderEntry& entry) {
            utf8Key.clear();
            WideString::AppendUtf8(entry.EntryKey.View(), utf8Key);
            listed.push_back(Listed(entry, entryKeys.Add(utf8Key), utf8Key.size()));
            keys.Add(entry);
        },
        [&](size_t count) {
            listed.reserve(count);
            keys.Reserve(count);
        });
    // An empty list would read as "no reminders"; a store that fails part-way says so instead.
    if (!complete) {
        err << "fennimore-cli list: "
            << TrFill(FEN_TR("Companion", "%1 could not be read completely; nothing was listed"),
                      {platform::SettingsStorePath()})
            << '\n';
        return ExitFailed;
    }
    // Damage stays with its entry: the others are listed, and the damaged ones named.
    TellDamagedEntries(store, err);
    // As the program does: the store sorts by priority, and By Name sorts that order again.
    std::vector<uint32_t> order = keys.Sorted(EntryOrder::ByPriority);
    if (byName) {
        const std::vector<uint32_t> byPriority = std::move(order);
        order = keys.Sorted(EntryOrder::ByName, byPriority);
    }
    // The locale's date order is asked once for the whole listing.
    const bool monthFirst = IsMonthFirstLocale();
    // Written in pieces, so that a long list never sits in memory as one text.
    constexpr size_t Piece = 64 * 1024;
    std::string text;
    text.reserve(Piece + 1024);
    ReminderEntry shown(EntryType::Birthday, {});
    if (json) text += '[';
    bool first = true;
    for (const uint32_t index : order) {
        if (!search.IsEmpty() &&
            WideString(keys.SortName(index)).ToLower().View().find(search.View()) ==
                std::u16string_view::npos) {
            continue;
        }
        const ListedEntry& entry = listed[index];
        shown.Type = static_cast<EntryType>(entry.Type);
        shown.DOBDay = entry.DOBDay;
        shown.DOBMonth = entry.DOBMonth;
        shown.DOBYear = entry.DOBYear;
        shown.ScheduleFlags = entry.ScheduleFlags;
        shown.DaysToGo = keys.DaysToGo(index);
        shown.AgeAtNext = entry.AgeAtNext;
        const std::string_view key = entryKeys.At(entry.KeyAt, entry.KeyLength);
        if (json) {
            AppendJson(text, key, keys.SortName(index), shown, monthFirst, first);
        } else {
            AppendLine(text, key, keys.SortName(index), shown, monthFirst);
        }
        first = false;
        if (text.size() < Piece) continue;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    }
    if (json) text += first ? "]\n" : "\n]\n";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
        err << ErrorPrefix << Tr(FEN_TR("Companion", "the list could not be written")) << '\n';
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace fen
