// The reminder list's two costs that must not grow with the list: filling it, and one paint.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/wide_string.h"
#include "data/reminder_entry.h"
#include "list/reminder_list_view.h"
#include "platform/window/graphics.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "resources/bitmap_resources.h"

namespace fen {
namespace {

using platform::WindowHandle;

intptr_t QuietParent(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return platform::DefaultWindowProc(window, message, wParam, lParam);
}

// A 240 x 300 list in a parent window, with `count` entries in store order (by priority).
class ListRig {
public:
    explicit ListRig(int64_t count) {
        RegisterBitmapResources();
        ReminderListView::RegisterListClass(platform::CurrentInstance());
        platform::WindowClass parentClass;
        parentClass.Name = u"ListBenchParent";
        parentClass.Proc = QuietParent;
        platform::RegisterWindowClass(parentClass);
        Parent = platform::CreateWindow(u"ListBenchParent", u"List bench", 0, 0, 0, 240, 300,
                                        WindowHandle::None, 0);
        Fonts.Normal = platform::CreateFont({u"System", 13, 400});
        Fonts.Bold = platform::CreateFont({u"System", 13, 700});
        List = std::make_unique<ReminderListView>(Fonts);
        List->Create(Parent, platform::CurrentInstance(), {0, 0, 240, 300});
        for (int64_t i = 0; i < count; ++i) {
            auto entry = std::make_unique<ReminderEntry>(
                i % 3 == 0 ? EntryType::Occasion : EntryType::Birthday,
                WideString(u"#") + WideString::FromNumber(i + 1));
            // Names in a scattered order, so that sorting by name does real work, and texts of
            // one width whatever the count, so that a paint compares like with like.
            const WideString name =
                WideString(u"Name") + WideString::FromNumber((i * 7919) % 100000, 5);
            entry->FirstName = name;
            entry->Description = name;
            entry->DOBDay = 1 + static_cast<int32_t>(i % 28);
            entry->DOBMonth = 1 + static_cast<int32_t>(i % 12);
            entry->DOBYear = 1950 + static_cast<int32_t>(i % 60);
            entry->DaysToGo = 100 + static_cast<int32_t>(i * 265 / (count + 1));
            entry->AgeAtNext = 20;
            entry->ScheduleFlags = static_cast<int32_t>(i % 4);
            Entries.push_back(std::move(entry));
        }
    }

    ~ListRig() {
        List.reset();
        platform::DestroyWindow(Parent);
        platform::DeleteFont(Fonts.Normal);
        platform::DeleteFont(Fonts.Bold);
    }

    void Fill() {
        List->ClearRows();
        for (const auto& entry : Entries)
            List->AddRow(entry.get());
    }

    WindowHandle Parent = WindowHandle::None;
    ListFonts Fonts;
    std::unique_ptr<ReminderListView> List;
    std::vector<std::unique_ptr<ReminderEntry>> Entries;
};

// Start-up: every store entry added one at a time, then the first paint needs the order.
void BM_FillRows(benchmark::State& state) {
    ListRig rig(state.range(0));
    for (auto _ : state) {
        rig.Fill();
        benchmark::DoNotOptimize(rig.List->Rows().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillRows)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond);

// The refill after an import while sorted by name with a row selected: every addition
// reports the selection again.
void BM_RefillByNameWithSelection(benchmark::State& state) {
    ListRig rig(state.range(0));
    rig.Fill();
    rig.List->SortByName();
    rig.List->Select(static_cast<int32_t>(state.range(0) / 2));
    for (auto _ : state) {
        rig.Fill();
        benchmark::DoNotOptimize(rig.List->SelectedIndex());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefillByNameWithSelection)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond);

// One paint of the whole 300-pixel window, scrolled into the middle of the rows.
void BM_PaintWindow(benchmark::State& state) {
    ListRig rig(state.range(0));
    rig.Fill();
    rig.List->Select(static_cast<int32_t>(state.range(0) / 2));
    platform::UpdateWindow(rig.List->Window());
    for (auto _ : state) {
        platform::InvalidateRect(rig.List->Window(), std::nullopt, true);
        platform::UpdateWindow(rig.List->Window());
    }
}
BENCHMARK(BM_PaintWindow)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fen
