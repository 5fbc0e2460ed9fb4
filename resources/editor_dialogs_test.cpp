/*
 * Checks the editor dialog templates as data, without creating any window. The first test requires
 * all four templates to share one window and to contain no push button. It also requires numbers
 * just outside 104 to 107 to find nothing. The second test requires each month-first layout to
 * differ from its day-first twin only in the date row. TabPosition and ControlById look controls
 * up by id, treating the index in the array as the tab position.
 */
#include "resources/editor_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace fen {
namespace {

using platform::DialogControl;

// Returns the index of the first control with this id, or -1 when no control has it.
int32_t TabPosition(const platform::DialogTemplate& dialog, int32_t id) {
    const auto& controls = dialog.Controls;
    const auto it = std::find_if(controls.begin(), controls.end(),
                                 [id](const DialogControl& c) { return c.Id == id; });
    return it == controls.end() ? -1 : static_cast<int32_t>(it - controls.begin());
}

// Expects the id to be present; the -1 for a missing id is not checked here.
const DialogControl& ControlById(const platform::DialogTemplate& dialog, int32_t id) {
    return dialog.Controls[static_cast<size_t>(TabPosition(dialog, id))];
}

TEST(EditorDialogsTest, EveryTemplateIsTheSameWindow) {
    for (const int32_t id : {104, 105, 106, 107}) {
        const platform::DialogTemplate* dialog = FindEditorDialogTemplate(id);
        ASSERT_NE(dialog, nullptr) << id;
        EXPECT_EQ(dialog->Caption, u"Birthday Item Screen") << id;
        EXPECT_EQ(dialog->FontFace, u"Tahoma") << id;
        EXPECT_EQ(dialog->FontPoints, 8) << id;
        EXPECT_EQ(dialog->Width, 162) << id;
        EXPECT_EQ(dialog->Height, 180) << id;
        EXPECT_EQ(dialog->Style, 0x90C00440u) << id;
        EXPECT_EQ(dialog->ExStyle, 0x80000000u) << id;
        for (const DialogControl& control : dialog->Controls) {
            // The editors have no push button of their own; OK is handled through the caption's OK
            // style instead.
            EXPECT_NE(control.Kind, platform::ControlKind::Button) << id << " has a push button";
        }
    }
    // 103 and 108 are the nearest numbers on either side of the range, so this checks both edges.
    EXPECT_EQ(FindEditorDialogTemplate(103), nullptr);
    EXPECT_EQ(FindEditorDialogTemplate(108), nullptr);
}

// The month-first layouts differ from the day-first ones only in the date row: the month list
// moves to the left and before the day list in the tab order.
TEST(EditorDialogsTest, MonthFirstLayoutsSwapOnlyTheDateRow) {
    struct Case {
        const char* name;
        int32_t dayFirst;
        int32_t monthFirst;
        int32_t dateRowY;
    };
    // dateRowY is the y of both date lists: 50 in the birthday editor and 35 in the occasion
    // editor.
    const Case cases[] = {{"birthday", 104, 106, 50}, {"occasion", 105, 107, 35}};
    for (const Case& c : cases) {
        const auto& dayFirst = *FindEditorDialogTemplate(c.dayFirst);
        const auto& monthFirst = *FindEditorDialogTemplate(c.monthFirst);
        // The index-by-index loop below needs both arrays to have the same length.
        ASSERT_EQ(dayFirst.Controls.size(), monthFirst.Controls.size()) << c.name;

        EXPECT_LT(TabPosition(dayFirst, DayListId), TabPosition(dayFirst, MonthListId)) << c.name;
        EXPECT_LT(TabPosition(monthFirst, MonthListId), TabPosition(monthFirst, DayListId))
            << c.name;
        const DialogControl& day = ControlById(monthFirst, DayListId);
        const DialogControl& month = ControlById(monthFirst, MonthListId);
        // The month list moved to x = 55, and the day list moved to x = 110 to clear the month
        // list's width of 50.
        EXPECT_EQ(std::vector<int32_t>({month.X, month.Y, month.Width, month.Height}),
                  std::vector<int32_t>({55, c.dateRowY, 50, 113}))
            << c.name;
        EXPECT_EQ(std::vector<int32_t>({day.X, day.Y, day.Width, day.Height}),
                  std::vector<int32_t>({110, c.dateRowY, 25, 97}))
            << c.name;
        // In the day-first layout, the day list at 55 is 25 wide, so the month list starts at 85.
        EXPECT_EQ(ControlById(dayFirst, DayListId).X, 55) << c.name;
        EXPECT_EQ(ControlById(dayFirst, MonthListId).X, 85) << c.name;

        // Every control off the date row is the same in both.
        for (size_t i = 0; i < dayFirst.Controls.size(); ++i) {
            const DialogControl& a = dayFirst.Controls[i];
            const DialogControl& b = monthFirst.Controls[i];
            // The two date lists swap indexes between layouts, so at those indexes both a and b
            // are date lists. Skipping on a's id therefore covers b as well.
            if (a.Id == DayListId || a.Id == MonthListId) continue;
            EXPECT_EQ(a.Id, b.Id) << c.name << " control " << i;
            EXPECT_EQ(a.Text, b.Text) << c.name << " control " << i;
            EXPECT_EQ(std::vector<int32_t>({a.X, a.Y, a.Width, a.Height}),
                      std::vector<int32_t>({b.X, b.Y, b.Width, b.Height}))
                << c.name << " control " << i;
        }
    }
}

}  // namespace
}  // namespace fen
