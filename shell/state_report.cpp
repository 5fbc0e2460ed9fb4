/*
 * Builds the main window's state as tab-separated lines in memory and hands them to the diagnostic
 * file in one Replace call. The lines come in a fixed order: sort mode, selected key, four menu
 * lines, the day, the scroll position and whether the thumb shows, the timer's recompute count,
 * the follower's reload count, one line per row, then "end". The window, its list view and its
 * follower are only read. When the diagnostic file has no name, nothing is read or formatted.
 */
#include "shell/state_report.h"

#include <iomanip>
#include <sstream>
#include <string>

#include "data/reminder_entry.h"
#include "platform/diagnostics/diagnostic_file.h"
#include "platform/window/menu.h"
#include "platform/window/scroll_bar.h"
#include "resources/shell_resource_ids.h"
#include "shell/main_window.h"

namespace fen {

namespace {

// A function-local static: made on the first report and then shared by every later one.
platform::DiagnosticFile& Report() {
    static platform::DiagnosticFile report("FENNIMORE_STATE_REPORT");
    return report;
}

// Each line has the form "menu\t<id>\tchecked\tgreyed" or "menu\t<id>\tunchecked\tenabled". A
// negative state means the command is not in the menu, and the line then ends in "missing".
std::string MenuLine(platform::MenuHandle menu, uint16_t command) {
    int32_t state = platform::GetMenuItemState(menu, command);
    std::string line = "menu\t" + std::to_string(command) + "\t";
    if (state < 0) return line + "missing";
    line += (state & platform::MenuChecked) ? "checked\t" : "unchecked\t";
    line += (state & platform::MenuGrayed) ? "greyed" : "enabled";
    return line;
}

// Birthdays are named by their display name; every other type is named by its description.
std::string RowName(const ReminderEntry& entry) {
    return (entry.Type == EntryType::Birthday ? entry.DisplayName() : entry.Description).ToUtf8();
}

// The day the list was computed for, as YYYY-MM-DD. Its key is year * 500 + month * 40 + day;
// month * 40 + day runs from 41 to 511, so late December's keys pass the next multiple of 500
// and the year cannot be taken by plain division.
std::string DayText(int32_t dayKey) {
    // Worked example for 31 December 2026: the key is 2026*500 + 12*40 + 31 = 1013511. (1013511 -
    // 41) / 500 gives 2026, and monthDay is 511. (511 - 1) / 40 gives 12, and the day is 511 - 480
    // = 31. For 1 January the key is 1013041, which gives 2026, month 1 and day 1.
    const int32_t year = (dayKey - 41) / 500;
    const int32_t monthDay = dayKey - year * 500;
    const int32_t month = (monthDay - 1) / 40;
    std::ostringstream text;
    text << std::setfill('0') << std::setw(4) << year << "-" << std::setw(2) << month << "-"
         << std::setw(2) << monthDay - month * 40;
    return text.str();
}

}  // namespace

void WriteStateReport(const MainWindow& window) {
    // Returning here keeps every report free of cost when no file is named.
    if (!Report().Named()) return;
    std::ostringstream out;
    {
        const ReminderListView& list = window.List;
        out << "sort\t" << (list.SortMode() == ListSortMode::ByName ? "ByName" : "ByPriority")
            << "\n";
        out << "selected\t" << (window.Selection ? window.Selection->EntryKey.ToUtf8() : "-")
            << "\n";
        platform::MenuHandle menu = window.BarMenu();
        for (uint16_t command :
             {CommandSortByPriority, CommandSortByName, CommandEditReminder, CommandDeleteReminder})
            out << MenuLine(menu, command) << "\n";
        out << "day\t" << DayText(window.DayShown) << "\n";
        // Where the rows are and where the bar's thumb says they are.
        platform::ScrollInfo scroll;
        // Only the position is asked for; the other ScrollInfo fields are left unset.
        scroll.Mask = platform::ScrollMaskPosition;
        platform::GetScrollInfo(list.Window(), platform::ScrollBarVertical, scroll);
        out << "scroll\t" << scroll.Position << "\t"
            << platform::ScrollThumbShown(list.Window(), platform::ScrollBarVertical) << "\n";
        out << "recomputed\t" << window.TimerRecomputes << "\n";
        out << "reloads\t" << window.Follower.Reloads << "\n";
        // One line per row in list order, giving the key, the name and the days to go.
        for (const ReminderEntry* entry : list.Rows())
            out << "row\t" << entry->EntryKey.ToUtf8() << "\t" << RowName(*entry) << "\t"
                << entry->DaysToGo << "\n";
        out << "end\n";
    }
    Report().Replace(out.str());
}

}  // namespace fen
