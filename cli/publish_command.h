#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace fen {

// fennimore-cli publish [CALENDAR-URL] [--user NAME] [--password-stdin] [--ca-file FILE]:
// brings a calendar on a CalDAV server in step with the store, one event per entry. Without
// CALENDAR-URL the calendar published to last time. Returns 0 when the calendar is in step,
// 1 when something failed or was left alone, 2 for wrong arguments.
int RunPublish(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fen
