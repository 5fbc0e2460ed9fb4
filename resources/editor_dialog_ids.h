#pragma once

#include <cstdint>

namespace fen {

// Resource numbers of the editor dialog templates.
enum DialogTemplateId : int32_t {
    BirthdayDayFirstTemplate = 104,
    OccasionDayFirstTemplate = 105,
    BirthdayMonthFirstTemplate = 106,
    OccasionMonthFirstTemplate = 107,
};

// Control ids of the two editors. The day, month and year lists and the first check box id are
// shared by both; -1 marks a label nobody addresses.
enum EditorControlId : int32_t {
    NoControlId = -1,
    OkCommandId = 1,
    FirstNameFieldId = 2000,
    LastNameFieldId = 2001,
    DayListId = 2002,
    MonthListId = 2003,
    YearListId = 2004,
    CardCheckBoxId = 2005,
    AddTaskListId = 2005,  // the occasion editor reuses 2005 for its "Add task" list
    GiftCheckBoxId = 2006,
    DescriptionFieldId = 2007,
    TaskCheckBoxId = 2008,
    TaskTextFieldId = 2009,
    TaskTextLabelId = 2010,
    AddTaskLabelId = 2011,
};

}  // namespace fen
