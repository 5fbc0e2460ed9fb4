#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace fen {

// fennimore-cli upcoming [--format=text|tsv] [--notify]: what is due today, as text, as
// tab-separated lines, or as desktop notifications not yet shown today. args are those after
// the subcommand's name. Returns the process exit code: 0 done (also when nothing is due),
// 1 failed, 2 bad arguments.
int RunUpcoming(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// fennimore-cli export-ics [FILE]: every entry as a yearly event of an iCalendar file, written
// to FILE (replaced atomically) or to standard output when FILE is absent or "-".
int RunExportIcs(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fen
