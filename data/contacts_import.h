#pragma once

#include <cstdint>

#include "base/wide_string.h"

namespace fen {

class EntryStore;

// Copies the birthdays of the user's contacts into the store as birthday entries and returns
// how many new entries were saved. A contact named like an existing birthday gives that entry
// its date instead; the store is not re-sorted. Returns 0 when the contacts cannot be opened.
// A change the settings store did not take is not kept in memory either; unsaved, when given,
// receives how many there were (new entries and refreshed dates), so the caller can say so.
// refreshed, when given, receives how many existing birthdays took a contact's date and were
// saved, so that the caller can tell a run that saved nothing from one that saved some.
int32_t ImportContacts(EntryStore& store, int32_t* unsaved = nullptr, int32_t* refreshed = nullptr);

// What the user is told after an import of count new entries: "No contacts have been
// imported", "1 contact has been imported", "12 contacts have been imported".
WideString ImportedContactsMessage(int32_t count);

// The warning after an import in which the settings store refused unsaved changes (at least
// one) and took saved: "No contact could be saved ..." when it took none, else how many were
// refused.
WideString UnsavedContactsMessage(int32_t unsaved, int32_t saved);

}  // namespace fen
