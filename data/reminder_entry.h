#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/wide_string.h"

namespace fen {

enum class EntryType : int32_t { None = 0, Birthday = 1, Occasion = 2 };

enum class ValidationResult : int32_t {
    Ok = 0,
    NoType = 1,
    NameMissing = 2,
    TextTooLong = 3,
    DateInvalid = 4,
    Duplicate = 5,
};

// Bits of ScheduleFlags.
constexpr int32_t ScheduleCard = 1;
constexpr int32_t ScheduleGift = 2;
constexpr int32_t ScheduleTask = 4;

// Names, descriptions and task texts hold at most this many UTF-16 units.
constexpr int32_t MaxTextLength = 30;

// One birthday or yearly occasion. The store owns every entry; the fields are read directly by
// the store, the list and the editors.
class ReminderEntry {
public:
    ReminderEntry(EntryType type, WideString key);

    void SetBirthday(const WideString& firstName, const WideString& lastName, int32_t day,
                     int32_t month, int32_t year, bool cardWanted, bool giftWanted);
    void SetOccasion(const WideString& description, int32_t day, int32_t month, int32_t year,
                     bool taskScheduled, int32_t period, const WideString& taskText);

    // Brings the texts and the date into their invariants; never fails.
    void Normalise();
    // Codes Ok to DateInvalid; Duplicate comes from the store.
    ValidationResult Validate() const;
    WideString DisplayName() const;
    // Whether DisplayName() == name, without putting the name together.
    bool HasDisplayName(std::u16string_view name) const;
    WideString SortName() const;

    WideString EntryKey;
    WideString FirstName;
    WideString LastName;
    WideString Description;
    EntryType Type = EntryType::None;
    int32_t DOBDay = 0;
    int32_t DOBMonth = 0;
    int32_t DOBYear = 0;  // 0 = unknown
    int32_t ScheduleFlags = 0;
    int32_t SchedulePeriod = 0;
    WideString TaskText;
    int32_t DaysToGo = 0;
    int32_t AgeAtNext = 0;
    // Read from the store and carried unchanged; never interpreted or written here.
    int32_t LS1 = 0;
    int32_t LS2 = 0;
};

}  // namespace fen
