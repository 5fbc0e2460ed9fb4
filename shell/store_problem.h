#pragma once

#include "platform/window/handles.h"

namespace fen {

// Tells the user, in one message box over owner, when the settings store exists but could not
// be read at start (damaged, another program's file, a link to nothing, a folder the program
// cannot use): the list then starts empty, which must not look as if the reminders were lost.
// loaded is what loading the store gave. A store that does not exist yet is no problem. Only
// reads the store. Returns whether it told.
bool TellIfStoreUnreadable(platform::WindowHandle owner, bool loaded);

class EntryStore;

// Tells the user, in one message box over owner, which entries of the loaded store could not
// be read whole (EntryStore::Damaged): they show what could be read, and their keys stay as
// they are until the user saves or deletes them. Returns whether it told.
bool TellIfEntriesDamaged(platform::WindowHandle owner, const EntryStore& store);

}  // namespace fen
