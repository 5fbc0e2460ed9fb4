#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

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

}  // namespace

int RunList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool byName = false;
    for (const std::string& arg : args) {
        if (arg != "--by-name") {
            err << "fennimore-cli list: unknown argument \"" << arg
                << "\"\nusage: fennimore-cli list [--by-name]\n";
            return ExitUsage;
        }
        byName = true;
    }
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
    for (const ReminderEntry* entry : entries) {
        AppendLine(text, *entry, monthFirst);
        if (text.size() < Piece) continue;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
        err << "fennimore-cli list: the list could not be written\n";
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace fen
