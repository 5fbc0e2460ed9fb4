/*
 * Builds the four editor dialog templates at compile time and hands them to the platform by
 * number. Small factories make each kind of control with its size and style fixed. Birthday and
 * Occasion put the controls in order around two date-row lists passed in, so the day-first and
 * month-first layouts share every other control. EditorTemplate wraps each control array in the
 * common window: caption, font, size and style. FindEditorDialogTemplate maps a template number to
 * one of the four, and RegisterEditorDialogs passes all four to the platform.
 */
#include "resources/editor_dialogs.h"

#include <array>

#include "platform/language/language.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"

namespace fen {

namespace {

using platform::ControlKind;
using platform::DialogControl;
using platform::DialogTemplate;

// Style bits of the control classes that the platform's enums do not name.
constexpr uint32_t DialogSetFont = 0x0040;
constexpr uint32_t DialogExtraBit = 0x0400;
// Both values are 3: the low style bits mean different things for each control class, so one value
// gives a drop-down list on a list and an auto check box on a check box.
constexpr uint32_t DropDownListBits = 0x0003;
constexpr uint32_t AutoCheckBoxBits = 0x0003;

// Every one of the four templates uses this style; the tests expect 0x90C00440.
constexpr uint32_t DialogStyle = platform::StylePopup | platform::StyleVisible |
                                 platform::StyleCaption | DialogSetFont | DialogExtraBit;
constexpr uint32_t EditStyle = platform::StyleChild | platform::StyleVisible |
                               platform::StyleBorder | platform::StyleTabStop |
                               platform::StyleEditAutoHScroll;
constexpr uint32_t ListStyle = platform::StyleChild | platform::StyleVisible |
                               platform::StyleVScroll | platform::StyleTabStop | DropDownListBits;
constexpr uint32_t CheckStyle =
    platform::StyleChild | platform::StyleVisible | platform::StyleTabStop | AutoCheckBoxBits;
constexpr uint32_t LabelStyle = platform::StyleChild | platform::StyleVisible |
                                platform::StyleGroup | platform::StyleLabelRight;

// These pin each combined style word to a fixed value, so a change in a platform enum that alters
// the bits stops the build instead of silently changing the dialogs.
static_assert(DialogStyle == 0x90C00440);
static_assert(EditStyle == 0x50810080);
static_assert(ListStyle == 0x50210003);
static_assert(CheckStyle == 0x50010003);
static_assert(LabelStyle == 0x50020002);

// Every edit field is 80 by 12 and has no initial text.
constexpr DialogControl Edit(int32_t id, int32_t x, int32_t y) {
    return {id, ControlKind::Edit, {}, x, y, 80, 12, EditStyle, 0};
}
// The day list is 25 wide and the month list 50 wide, so the two layouts must place the second
// list further right when the month comes first.
constexpr DialogControl DayList(int32_t x, int32_t y) {
    return {DayListId, ControlKind::DropDownList, {}, x, y, 25, 97, ListStyle, 0};
}
constexpr DialogControl MonthList(int32_t x, int32_t y) {
    return {MonthListId, ControlKind::DropDownList, {}, x, y, 50, 113, ListStyle, 0};
}
constexpr DialogControl List(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height) {
    return {id, ControlKind::DropDownList, {}, x, y, width, height, ListStyle, 0};
}
// Check boxes sit in the same x = 55 column as the fields, 10 units tall, with a width chosen per
// caption.
constexpr DialogControl Check(int32_t id, std::u16string_view text, int32_t y, int32_t width) {
    return {id, ControlKind::CheckBox, text, 55, y, width, 10, CheckStyle, 0};
}
// Labels span x 8 to 53, ending 2 units left of the field column at 55. Callers place each label 2
// units below its field, for example 22 for a field at 20.
constexpr DialogControl Label(int32_t id, std::u16string_view text, int32_t y) {
    return {id, ControlKind::Label, text, 8, y, 45, 8, LabelStyle, 0};
}

// Birthday editor; the two layouts differ only in the order and place of the day and month
// lists on the date row.
constexpr std::array<DialogControl, 11> Birthday(DialogControl first, DialogControl second) {
    // The position of each control in the array is the order the tests read as tab order, so the
    // date-row arguments decide whether day or month is tabbed to first.
    return {{
        Edit(FirstNameFieldId, 55, 20),
        Edit(LastNameFieldId, 55, 35),
        first,
        second,
        List(YearListId, 55, 65, 45, 108),
        Check(CardCheckBoxId, FEN_TR("Dialog", "Schedule card reminder"), 84, 90),
        Check(GiftCheckBoxId, FEN_TR("Dialog", "Schedule gift reminder"), 98, 100),
        Label(NoControlId, FEN_TR("Dialog", "First Name:"), 22),
        Label(NoControlId, FEN_TR("Dialog", "Last Name:"), 37),
        Label(NoControlId, FEN_TR("Dialog", "Date of Birth:"), 52),
        Label(NoControlId, FEN_TR("Dialog", "Year:"), 67),
    }};
}

// AddTaskListId has the same number as CardCheckBoxId. Within this array it is still unique,
// because the occasion editor has no card check box.
constexpr std::array<DialogControl, 12> Occasion(DialogControl first, DialogControl second) {
    return {{
        Edit(DescriptionFieldId, 55, 20),
        first,
        second,
        List(YearListId, 55, 50, 45, 108),
        // The trailing space is part of the caption.
        Check(TaskCheckBoxId, FEN_TR("Dialog", "Schedule task "), 68, 90),
        Edit(TaskTextFieldId, 55, 82),
        Label(NoControlId, FEN_TR("Dialog", "Description:"), 22),
        Label(NoControlId, FEN_TR("Dialog", "Date:"), 37),
        Label(NoControlId, FEN_TR("Dialog", "Start year:"), 52),
        Label(TaskTextLabelId, FEN_TR("Dialog", "Task text:"), 84),
        List(AddTaskListId, 55, 97, 80, 108),
        Label(AddTaskLabelId, FEN_TR("Dialog", "Add task:"), 99),
    }};
}

// Day-first: the day list covers x 55 to 80, then the month list starts at 85. Month-first: the
// month list covers 55 to 105, then the day list starts at 110.
constexpr auto BirthdayDayFirstControls = Birthday(DayList(55, 50), MonthList(85, 50));
constexpr auto BirthdayMonthFirstControls = Birthday(MonthList(55, 50), DayList(110, 50));
constexpr auto OccasionDayFirstControls = Occasion(DayList(55, 35), MonthList(85, 35));
constexpr auto OccasionMonthFirstControls = Occasion(MonthList(55, 35), DayList(110, 35));

// The template keeps only a span over the control array. The arrays above are namespace-scope
// constants, so the span stays valid for the whole program run.
constexpr DialogTemplate EditorTemplate(std::span<const DialogControl> controls) {
    return {0,
            0,
            162,
            180,
            FEN_TR("Dialog", "Birthday Item Screen"),
            u"Tahoma",
            8,
            DialogStyle,
            platform::DialogExStyleCaptionOk,
            controls};
}

// These objects have static storage, so the pointers that FindEditorDialogTemplate returns never
// dangle.
constexpr DialogTemplate BirthdayDayFirst = EditorTemplate(BirthdayDayFirstControls);
constexpr DialogTemplate BirthdayMonthFirst = EditorTemplate(BirthdayMonthFirstControls);
constexpr DialogTemplate OccasionDayFirst = EditorTemplate(OccasionDayFirstControls);
constexpr DialogTemplate OccasionMonthFirst = EditorTemplate(OccasionMonthFirstControls);

}  // namespace

const platform::DialogTemplate* FindEditorDialogTemplate(int32_t templateId) {
    switch (templateId) {
        case BirthdayDayFirstTemplate:
            return &BirthdayDayFirst;
        case OccasionDayFirstTemplate:
            return &OccasionDayFirst;
        case BirthdayMonthFirstTemplate:
            return &BirthdayMonthFirst;
        case OccasionMonthFirstTemplate:
            return &OccasionMonthFirst;
        default:
            // Any other number, including 103 and 108, is not an editor template.
            return nullptr;
    }
}

void RegisterEditorDialogs() {
    // Each id in this list is one of the switch's four cases, so the dereference below never meets
    // nullptr.
    for (const int32_t id : {BirthdayDayFirstTemplate, OccasionDayFirstTemplate,
                             BirthdayMonthFirstTemplate, OccasionMonthFirstTemplate}) {
        platform::RegisterDialogTemplate(id, *FindEditorDialogTemplate(id));
    }
}

}  // namespace fen
