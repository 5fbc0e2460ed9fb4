#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fen::platform {

// Starts a program detached, with its arguments as a list: no shell ever sees them. A bare
// name is looked up on PATH. Does not wait; false when it could not be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments);

// Opens the help page in the desktop's default browser. `target` is "file:NAME#ANCHOR" or
// "NAME#ANCHOR"; NAME is looked up in $FENNIMORE_HELP_DIR, beside the executable, in
// ../share/fennimore relative to it, and in the build's resources folder. False when the page
// is not found or no browser could be started.
bool OpenHelpPage(std::u16string_view target);

}  // namespace fen::platform
