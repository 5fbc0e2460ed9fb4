#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "cli/companion_text.h"
#include "cli/exit_codes.h"
#include "cli/json_text.h"
#include "cli/store_access.h"
#include "cli/store_commands.h"
#include "cli/terminal_text.h"
#include "data/entry_listing.h"
#include "data/entry_marks.h"
#include "data/entry_order.h"
#include "data/entry_store.h"
#include "data/occurrence_calendar.h"
#include "data/reminder_entry.h"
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

// The days phrase goes through the translation catalogue, which costs more than the rest of a
// line, and the date text is put together from pieces; a long list meets the same phrase and
// date again and again. Each text is kept in a slot of a small table by what makes it.
struct TextSlot {
    uint64_t Key = UINT64_MAX;
    WideString Text;
};
constexpr size_t TextSlotCount = 1024;

template <typename Make>
const WideString& Remembered(std::vector<TextSlot>& slots, uint64_t key, const Make& make) {
    assert(slots.size() == TextSlotCount && "the table has its slots");
    TextSlot& slot = slots[(key * 0x9E3779B97F4A7C15ull) >> 54];
    if (slot.Key != key) {
        slot.Key = key;
        slot.Text = make();
    }
    return slot.Text;
}

// DaysPhrase(entry), which depends on the type, AgeAtNext and DaysToGo alone.
const WideString& Phrase(std::vector<TextSlot>& slots, const ReminderEntry& entry) {
    const uint64_t key = static_cast<uint64_t>(entry.Type) << 62 |
                         static_cast<uint64_t>(static_cast<uint32_t>(entry.DaysToGo)) << 32 |
                         static_cast<uint32_t>(entry.AgeAtNext);
    return Remembered(slots, key, [&entry] { return DaysPhrase(entry); });
}

// DateText(entry, monthFirst), which depends on the date alone (monthFirst is one per listing).
const WideString& Date(std::vector<TextSlot>& slots, const ReminderEntry& entry, bool monthFirst) {
    const uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(entry.DOBYear)) << 16 |
                         static_cast<uint64_t>(entry.DOBMonth) << 8 |
                         static_cast<uint64_t>(entry.DOBDay);
    return Remembered(slots, key, [&entry, monthFirst] { return DateText(entry, monthFirst); });
}

// key is the entry key as UTF-8; name the display name of a birthday or an occasion's
// description; date and phrase are DateText(entry) and DaysPhrase(entry); the type and the marks
// come from entry.
void AppendLine(std::string& out, std::string_view key, std::u16string_view name,
                const ReminderEntry& entry, const WideString& date, const WideString& phrase) {
    AppendTerminalText(out, key);
    out += '\t';
    out += entry.Type == EntryType::Birthday ? "Birthday" : "Occasion";
    out += '\t';
    AppendTerminalText(out, name);
    out += '\t';
    AppendTerminalText(out, date.View());
    out += '\t';
    AppendTerminalText(out, phrase.View());
    out += '\t';
    out += Marks(EntryMarks::Of(entry));
    out += '\n';
}

// One JSON object per entry, one per line, inside an array. "years" is the age or the number
// of years at the next occurrence, null when the year is unknown. A mark is true when the row
// painter draws it. key and name as for AppendLine.
void AppendJson(std::string& out, std::string_view key, std::u16string_view name,
                const ReminderEntry& entry, const WideString& date, const WideString& phrase,
                bool first) {
    const bool birthday = entry.Type == EntryType::Birthday;
    const EntryMarks marks = EntryMarks::Of(entry);
    const bool yearKnown = entry.DOBYear != 0;
    out += first ? "\n  " : ",\n  ";
    out += "{\"key\": " + JsonString(std::string(key));
    out += ", \"type\": ";
    out += birthday ? "\"birthday\"" : "\"occasion\"";
    out += ", \"name\": " + JsonString(WideString(name).ToUtf8());
    out += JsonDateFields(entry.DOBDay, entry.DOBMonth, entry.DOBYear);
    out += ", \"date_text\": " + JsonString(date.ToUtf8());
    out += ", \"days\": " + std::to_string(entry.DaysToGo);
    out += ", \"years\": " + (yearKnown ? std::to_string(entry.AgeAtNext) : std::string("null"));
    out += ", \"phrase\": " + JsonString(phrase.ToUtf8());
    out += ", \"card\": ";
    out += marks.Card ? "true" : "false";
    out += ", \"gift\": ";
    out += marks.Gift ? "true" : "false";
    out += ", \"task\": ";
    out += marks.Task ? "true" : "false";
    out += '}';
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
    // Each entry packed as it is read: a ReminderEntry per entry would cost several times the
    // memory and its allocations the most time.
    EntryListing listing;
    EntryStore store;
    const bool complete =
        store.VisitStoredEntries([&listing](const ReminderEntry& entry) { listing.Add(entry); },
                                 [&listing](size_t count) { listing.Reserve(count); });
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
    // The locale's date order is asked once for the whole listing.
    const bool monthFirst = IsMonthFirstLocale();
    // Written in pieces, so that a long list never sits in memory as one text.
    constexpr size_t Piece = 64 * 1024;
    std::string text;
    text.reserve(Piece + 1024);
    ReminderEntry shown(EntryType::Birthday, {});
    std::u16string name;
    std::string keyText;
    std::vector<TextSlot> dates(TextSlotCount);
    std::vector<TextSlot> phrases(TextSlotCount);
    if (json) text += '[';
    bool first = true;
    // As the program does: the store sorts by priority, and By Name sorts that order again.
    for (const EntryListing::Entry listed :
         listing.TakeSorted(byName ? EntryOrder::ByName : EntryOrder::ByPriority)) {
        const std::string_view key = listing.Read(listed, shown, name, keyText);
        if (!search.IsEmpty() &&
            WideString(name).ToLower().View().find(search.View()) == std::u16string_view::npos) {
            continue;
        }
        const WideString& date = Date(dates, shown, monthFirst);
        const WideString& phrase = Phrase(phrases, shown);
        if (json) {
            AppendJson(text, key, name, shown, date, phrase, first);
        } else {
            AppendLine(text, key, name, shown, date, phrase);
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
