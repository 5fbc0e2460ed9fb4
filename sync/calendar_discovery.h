#pragma once

#include <string>
#include <string_view>

#include "sync/dav_client.h"

namespace fen::sync {

// The calendar publish uses when the user names none, and its colour (RGBA, as CalDAV clients
// write calendar-color).
inline constexpr std::string_view DefaultCalendarName = "Birthdays";
inline constexpr std::string_view DefaultCalendarColour = "#E66100FF";

struct FoundCalendar {
    std::string Url;  // the collection's address, ending in "/"
    std::string Name;
    bool Created = false;  // made by this call with MKCALENDAR
};

// The calendar to publish to, from the client's base address: the address itself when it is
// a calendar and no name is asked for (or it has that name); else the user's calendar named
// name (DefaultCalendarName when empty), by its displayname or the last part of its path,
// among those in the calendar home found through the address, /.well-known/caldav (RFC 6764),
// the current user principal and its calendar-home-set; when there is none of that name, it
// is made there with MKCALENDAR, with that name and DefaultCalendarColour.
DavError FindCalendar(DavClient& client, std::string_view name, FoundCalendar& found);

}  // namespace fen::sync
