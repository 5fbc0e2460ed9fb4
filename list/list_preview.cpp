// Shows the reminder list in a window with a few birthdays and occasions, one selected, so that
// its rows can be looked at (and captured under Xvfb). Not part of the program.

#include <memory>
#include <string>
#include <vector>

#include "base/wide_string.h"
#include "data/occurrence_calendar.h"
#include "data/reminder_entry.h"
#include "list/reminder_list_view.h"
#include "platform/window/graphics.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "resources/bitmap_resources.h"

namespace {

using fen::EntryType;
using fen::ReminderEntry;
using fen::WideString;
using fen::platform::WindowHandle;

// Stays null until the list window exists and is cleared after the loop; size messages outside
// that span get default handling.
fen::ReminderListView* PreviewList = nullptr;

intptr_t FrameProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Keeps the list filling the frame: lParam carries the new client width in its low word and
    // the height in its high word.
    if (message == fen::platform::MsgSize && PreviewList) {
        const auto size = static_cast<uintptr_t>(lParam);
        PreviewList->MoveTo(0, 0, static_cast<int32_t>(fen::platform::LowWord(size)),
                            static_cast<int32_t>(fen::platform::HighWord(size)));
        return 0;
    }
    if (message == fen::platform::MsgDestroy) {
        // Closing the frame ends RunMessageLoop in main, which returns its result.
        fen::platform::PostQuitMessage(0);
        return 0;
    }
    return fen::platform::DefaultWindowProc(window, message, wParam, lParam);
}

// Unlike the golden test's entries, these pass through SetBirthday, Normalise and
// UpdateNextOccurrence instead of having their fields set directly.
std::unique_ptr<ReminderEntry> Birthday(const char* first, const char* last, int32_t day,
                                        int32_t month, int32_t year, bool card, bool gift) {
    auto entry = std::make_unique<ReminderEntry>(EntryType::Birthday, WideString(u"#0"));
    entry->SetBirthday(WideString::FromUtf8(first), WideString::FromUtf8(last), day, month, year,
                       card, gift);
    entry->Normalise();
    fen::UpdateNextOccurrence(*entry);
    return entry;
}

std::unique_ptr<ReminderEntry> Occasion(const char* description, int32_t day, int32_t month,
                                        int32_t year, bool task) {
    auto entry = std::make_unique<ReminderEntry>(EntryType::Occasion, WideString(u"#0"));
    entry->SetOccasion(WideString::FromUtf8(description), day, month, year, task, 0,
                       WideString(u"Book a table"));
    entry->Normalise();
    fen::UpdateNextOccurrence(*entry);
    return entry;
}

}  // namespace

int main(int argc, char** argv) {
    namespace platform = fen::platform;
    platform::InitialisePlatform(argc, argv);
    fen::RegisterBitmapResources();
    fen::ReminderListView::RegisterListClass(platform::CurrentInstance());
    platform::WindowClass frameClass;
    frameClass.Name = u"ListPreviewFrame";
    frameClass.Proc = FrameProc;
    frameClass.Background = 0xF0F0F0;
    platform::RegisterWindowClass(frameClass);

    // Declared before the list, so the entries outlive the rows that point at them.
    std::vector<std::unique_ptr<ReminderEntry>> entries;
    entries.push_back(Birthday("Ann & Bob", "Carter", 5, 3, 1974, true, true));
    entries.push_back(
        Birthday("Maximilian", "Featherstonehaugh-Worthington", 29, 2, 0, true, false));
    entries.push_back(Birthday("Zoe", "Quill", 17, 12, 2001, false, true));
    entries.push_back(Birthday("adam", "", 1, 1, 0, false, false));
    entries.push_back(Occasion("Wedding anniversary", 14, 6, 2015, true));
    entries.push_back(Occasion("Company founded", 2, 9, 0, false));
    entries.push_back(Occasion("First flat", 30, 11, 2025, true));

    const platform::FontHandle normal = platform::CreateFont({u"System", 13, 400});
    const platform::FontHandle bold = platform::CreateFont({u"System", 13, 700});
    // The view keeps these fonts; they are deleted only after the message loop has ended.
    fen::ReminderListView list(fen::ListFonts{normal, bold});
    const WindowHandle frame = platform::CreateWindow(
        u"ListPreviewFrame", u"Reminders list preview", 0, platform::DefaultPosition,
        platform::DefaultPosition, 240, 268, WindowHandle::None, 0);
    // Sized to the frame's client area; later sizes arrive through FrameProc.
    list.Create(frame, platform::CurrentInstance(), platform::GetClientRect(frame));
    // Set only after Create, so no size message reaches a list whose window does not yet exist.
    PreviewList = &list;
    list.ClearRows();
    for (const auto& entry : entries)
        list.AddRow(entry.get());
    // Sorting also sends the sort-mode message to the frame, which default handling absorbs.
    list.SortByPriority();
    // An optional first argument picks the selected row; SelectRow asserts an index from -1 to 6
    // for these seven entries, and std::stoi throws on text that is not a number.
    list.Select(argc > 1 ? std::stoi(argv[1]) : 2);
    platform::ShowWindow(frame, platform::ShowShow);
    const int32_t result = platform::RunMessageLoop(platform::AcceleratorTable::None);
    PreviewList = nullptr;
    platform::DeleteFont(normal);
    platform::DeleteFont(bold);
    return result;
}
