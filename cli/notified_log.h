#pragma once

#include <set>
#include <string>

namespace fen {

// Which notifications were already shown today, so that running the reminder check again on
// the same day (a timer and a log-in, a user at the terminal) does not repeat them. Kept in its
// own file outside the settings store: line one is the date, every further line one
// notification. A file from another day counts as empty.
class NotifiedLog {
public:
    // $XDG_STATE_HOME/fennimore/notified, else ~/.local/state/fennimore/notified; empty when
    // neither XDG_STATE_HOME nor HOME is set.
    static std::string DefaultPath();

    // A missing file is an empty log. A file that cannot be read fails with a sentence for the
    // user in error; the log is then empty.
    bool Load(const std::string& path, const std::string& today, std::string& error);

    bool Contains(const std::string& notification) const;
    void Add(const std::string& notification);

    // Writes the log atomically, creating its folder (mode 0700) when missing.
    bool Save(std::string& error) const;

private:
    std::string Path;
    std::string Today;
    std::set<std::string> Shown;
};

}  // namespace fen
