/*
 * Remembers which notification texts were already shown on one day, in a text file whose first
 * line is that day and whose every further line is one escaped notification. Load must come first:
 * it sets the path and the day that Save later writes back. Load keeps the file's lines only when
 * their day is today, so a file from another day counts as empty. Contains and Add work on escaped
 * forms, so a text with line breaks stays one line.
 */
#include "cli/notified_log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "cli/atomic_file.h"

namespace fen {
namespace {

// One notification per line: line breaks inside one are written as "\n", and a backslash
// as "\\".
std::string Escape(const std::string& text) {
    // Each escape is a backslash plus one character and a lone backslash never remains, so two
    // different texts never give the same line. For example, "a", line feed, "b" becomes "a\nb"
    // written as four characters.
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// A variable set to an empty string counts as unset. An empty result makes Save fail with its
// message.
std::string NotifiedLog::DefaultPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state) return std::string(state) + "/fennimore/notified";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/state/fennimore/notified";
    return {};
}

// All three fields are reset before any file access, so a reused object never keeps an earlier
// day's set.
bool NotifiedLog::Load(const std::string& path, const std::string& today, std::string& error) {
    Path = path;
    Today = today;
    Shown.clear();
    std::error_code code;
    // A file that is absent (and not merely unreadable) is an empty log. When the existence check
    // itself fails, the open below decides.
    if (!std::filesystem::exists(path, code) && !code) return true;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Could not read " + path + "; notifications shown earlier today may repeat.";
        return false;
    }
    std::string line;
    // An empty file or one headed by another day loads as an empty log without error, and the next
    // Save overwrites it with today's header.
    if (!std::getline(in, line) || line != today) return true;
    while (std::getline(in, line)) {
        if (!line.empty()) Shown.insert(line);
    }
    return true;
}

bool NotifiedLog::Contains(const std::string& notification) const {
    return Shown.count(Escape(notification)) != 0;
}

void NotifiedLog::Add(const std::string& notification) {
    Shown.insert(Escape(notification));
}

bool NotifiedLog::Save(std::string& error) const {
    if (Path.empty()) {
        error = "No place to record shown notifications: neither XDG_STATE_HOME nor HOME is set.";
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(Path).parent_path();
    std::error_code code;
    // Only a folder created here gets mode 0700; an existing one keeps its mode, and a failure to
    // set the mode is ignored.
    if (!folder.empty() && !std::filesystem::is_directory(folder, code)) {
        std::filesystem::create_directories(folder, code);
        if (code) {
            error = "Could not create " + folder.string() + ": " + code.message() + ".";
            return false;
        }
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, code);
    }
    // Shown is a std::set, so lines are written in sorted order rather than the order they were
    // added.
    std::ostringstream out;
    out << Today << '\n';
    for (const std::string& line : Shown)
        out << line << '\n';
    return WriteFileAtomically(Path, out.str(), error);
}

}  // namespace fen
