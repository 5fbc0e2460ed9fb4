#pragma once

// The main window over four saved entries, shared by the shell's window tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/entry_store.h"
#include "data/occurrence_calendar.h"
#include "testing/window/test_seams.h"
#include "platform/window/window.h"
#include "resources/program_resources.h"
#include "shell/app_context.h"
#include "shell/main_window.h"
#include "shell/startup.h"

namespace fen::testing {

inline std::string Key(const ReminderEntry* entry) {
    return entry ? entry->EntryKey.ToUtf8() : "-";
}

// Saves four entries and starts the program's main window over them; the derived fixture holds
// the guards (settings store, today, runtime folder) that must outlive the window. On 10 March
// 2026: #1 today, #3 in 2 days, #2 in 10 days, #4 in 360 days. By name: Ann Lee, Bob Adams,
// Party & Co, Zoe Brown.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EntryStore writer;
        AddBirthday(writer, u"Ann", u"Lee", 10, 3, 1980);
        AddBirthday(writer, u"Zoe", u"Brown", 20, 3, 1990);
        ReminderEntry* party = writer.CreateOccasion();
        party->SetOccasion(WideString(u"Party & Co"), 12, 3, 2010, true, 7, WideString(u"Cake"));
        ASSERT_TRUE(writer.SaveEntry(party));
        AddBirthday(writer, u"Bob", u"Adams", 5, 3, 0);

        App().Store = std::make_unique<EntryStore>();
        App().DayLoaded = TodayDateKey();
        App().Store->LoadAll();
        RegisterProgramResources();
        ASSERT_TRUE(StartUp(App(), platform::CurrentInstance(), WideString(), platform::ShowShow));
        Window = platform::FindWindow(MainWindowClassName, MainWindowTitle);
        Main = MainWindowMap().Lookup(Window);
        ASSERT_NE(Main, nullptr);
    }

    void TearDown() override {
        platform::DestroyWindow(Window);
        platform::PumpMessages();
    }

    static void AddBirthday(EntryStore& store, const char16_t* first, const char16_t* last,
                            int32_t day, int32_t month, int32_t year) {
        ReminderEntry* entry = store.CreateBirthday();
        entry->SetBirthday(WideString(first), WideString(last), day, month, year, false, false);
        ASSERT_TRUE(store.SaveEntry(entry));
    }

    std::string Rows() const {
        std::string keys;
        for (const ReminderEntry* entry : Main->List.Rows())
            keys += Key(entry) + " ";
        return keys;
    }

    ReminderEntry* Row(const std::string& key) const {
        for (ReminderEntry* entry : Main->List.Rows())
            if (Key(entry) == key) return entry;
        return nullptr;
    }

    platform::WindowHandle Window = platform::WindowHandle::None;
    MainWindow* Main = nullptr;
};

}  // namespace fen::testing
