#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/wide_string.h"
#include "platform/contacts/contacts_service.h"
#include "platform/settings/settings_store.h"

namespace fen {

class EntryStore;

// Why a card gave no birthday entry, or, when anniversaries are imported, no anniversary.
enum class SkippedCardReason : int32_t {
    NoBirthday,
    DateUnreadable,
    YearOutOfRange,
    AnniversaryUnreadable,
    AnniversaryYearOutOfRange,
    // An occasion the user made holds the name the anniversary's occasion would have.
    AnniversaryNamedLikeOwn,
};
inline constexpr size_t SkippedCardReasons = 6;

// The value that marks an occasion as one the import made from a contact's anniversary, in
// the entry's subkey beside its own values: the import refreshes such an occasion and leaves
// every other alone. Saves of the entry write only their own values, so the mark stays.
inline constexpr std::u16string_view ContactAnniversaryValue = u"ContactAnniversary";

struct SkippedCard {
    WideString Name;  // as the entry would have shown it
    SkippedCardReason Reason;
};

// What an import could not do, for the caller to tell the user.
struct ContactsImportReport {
    // Changes the settings store did not take (new entries and refreshed dates); none of them
    // is kept in memory either.
    int32_t Unsaved = 0;
    // Existing entries (birthdays, and the import's anniversaries) that took a contact's date
    // and are stored, so that the caller can tell a run that saved nothing from one that saved
    // some.
    int32_t Refreshed = 0;
    // New anniversary occasions that are stored; they are not in the returned count.
    int32_t Anniversaries = 0;
    // The settings store's answer to the first change it did not take; Busy means another
    // program held it for the whole wait, and nothing was saved.
    platform::SettingsStatus Refusal = platform::SettingsStatus::Ok;
    // Contacts files that were not read, each with the reason.
    std::vector<platform::SkippedContactsFile> SkippedFiles;
    // Cards passed over, counted by SkippedCardReason.
    std::array<int32_t, SkippedCardReasons> SkippedCards{};
    // Each card passed over, when the import was asked to name them.
    std::vector<SkippedCard> SkippedCardNames;
};

// Copies the birthdays of the user's contacts into the store as birthday entries and returns
// how many new entries were saved. A contact named like a stored birthday gives that entry its
// date instead; the duplicate test sees what the settings store holds when the import runs,
// including what other programs stored since the store was loaded (those entries are added to
// memory). The store is not re-sorted. Returns 0 when the contacts cannot be opened.
// The import holds the settings store for its whole run, so it waits at most once for another
// program; after the first change the store refuses it tries no more and counts the rest.
// nameSkipped asks for the names of the cards passed over (SkippedCardNames); the counts come
// always.
// anniversaries also makes each contact's anniversary a yearly occasion described by the
// contact's display name (cut to MaxTextLength), with no task. An occasion the import made
// that has this description takes the contact's date, as a birthday does; one the user made
// is never changed, and no second one is made beside it.
int32_t ImportContacts(EntryStore& store, ContactsImportReport* report = nullptr,
                       bool nameSkipped = false, bool anniversaries = false);

// What the user is told after an import of count new entries: "No contacts have been
// imported", "1 contact has been imported", "12 contacts have been imported".
WideString ImportedContactsMessage(int32_t count);

// The line after an import that asked for anniversaries: "No anniversaries have been
// imported", "1 anniversary has been imported", "3 anniversaries have been imported".
WideString ImportedAnniversariesMessage(int32_t count);

// The warning after an import in which the settings store refused unsaved changes (at least
// one) and took saved: "No contact could be saved ..." when it took none, else how many were
// refused.
WideString UnsavedContactsMessage(int32_t unsaved, int32_t saved);

}  // namespace fen
