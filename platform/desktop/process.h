#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fen::platform {

// Starts a program detached, with its arguments as a list: no shell ever sees them. A bare
// name is looked up on PATH. Does not wait; false when it could not be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments);

// Starts a program as StartProgram does and calls `finished` from the event loop with its exit
// code once it ends, or at once with -1 when it could not be started (or ended by a signal).
// Does not wait. A program still running when this process ends is left running.
void StartWatchedProgram(const std::string& program, const std::vector<std::string>& arguments,
                         std::function<void(int exitCode)> finished);

// Why the help page was not shown.
enum class HelpProblem {
    PageNotFound,  // the page is in none of the help folders
    NoOpener,      // xdg-open could not be started
    NoBrowser,     // xdg-open found no program for web pages (its exit code 3)
    OpenerFailed,  // xdg-open failed otherwise; ExitCode says how
};

struct HelpFailure {
    HelpProblem Problem = HelpProblem::PageNotFound;
    int ExitCode = 0;
    // The page's full path; for a page not found, every path it was looked for at, one a line.
    std::u16string Path;
};

using HelpFailureHandler = std::function<void(const HelpFailure&)>;

// Opens the help page in the desktop's default browser. `target` is "file:NAME#ANCHOR" or
// "NAME#ANCHOR"; NAME is looked up in $FENNIMORE_HELP_DIR, beside the executable, in
// ../share/fennimore relative to it, and in the build's resources folder; in each, the page of
// the active catalogue's language (LANGUAGE/NAME) comes before the English one. False when the page
// is not found or no browser could be started. `failed`, when given, hears of every failure:
// at once for those, and from the event loop when xdg-open ends with an error.
bool OpenHelpPage(std::u16string_view target, HelpFailureHandler failed = {});

}  // namespace fen::platform
