#pragma once

#include <string>
#include <string_view>

namespace fen::platform {

// A diagnostic file: written only when the environment variable given names a path, for
// scripts that cannot read the screen (FENNIMORE_STATE_REPORT, FENNIMORE_MESSAGE_LOG). Since the
// path comes from the environment, it is written only where that is safe: its folder belongs
// to the user and no one else may write to it, the file is never reached through a symbolic
// link, a file already there must be a regular file of the user's with no second name, and a
// new file can be read by the user alone. Any other path is refused: nothing is written, and
// standard error says why, once.
class DiagnosticFile {
public:
    explicit DiagnosticFile(const char* variable);

    // Whether the variable names a path.
    bool Named() const { return !Path.empty(); }

    // Puts text in place of the file's content whole: written to a new file in the same folder
    // and renamed over the path, so that a reader never sees half of it.
    bool Replace(std::string_view text);
    // Adds text at the file's end.
    bool Append(std::string_view text);

private:
    bool Refuse(const std::string& why);

    std::string Variable;
    std::string Path;
    bool Told = false;
};

}  // namespace fen::platform
