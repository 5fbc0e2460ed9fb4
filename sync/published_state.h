#pragma once

#include <string>

#include "sync/publish_plan.h"

namespace fen::sync {

// What one settings store has published to one calendar, kept in the user's state folder
// outside the settings store: which events this program created there (so that it never
// deletes anyone else's), under which names, with which ETags and fingerprints (so that a later
// run sends only what changed).
class PublishedState {
public:
    // $XDG_STATE_HOME/fennimore/published/<hash>.json (~/.local/state when XDG_STATE_HOME is
    // unset), the hash taken over the calendar's URL and the settings store's path; empty when
    // neither XDG_STATE_HOME nor HOME is set.
    static std::string PathFor(const std::string& calendarUrl, const std::string& storePath);

    // A missing file is an empty state. A file that cannot be read or is damaged fails with a
    // sentence for the user in error, naming the file: publishing without it would no longer
    // know which events are its own.
    bool Load(const std::string& path, const std::string& calendarUrl, std::string& error);

    // Replaces the file so that a reader sees the old or the new state, never a part; creates
    // its folder (mode 0700) when missing; the file is the user's alone (0600).
    bool Save(std::string& error) const;

    const std::string& Path() const { return FilePath; }

    PublishedEvents Events;  // by UID

private:
    std::string FilePath;
    std::string CalendarUrl;
};

// The calendar publish goes to when none is named: the address (with the user name, never a
// password) kept in $XDG_CONFIG_HOME/fennimore/publish-calendar (~/.config when unset). Empty
// when none was kept.
std::string RememberedCalendar();
// Keeps address for the next run; false with a sentence in error when it cannot be written.
bool RememberCalendar(const std::string& address, std::string& error);

}  // namespace fen::sync
