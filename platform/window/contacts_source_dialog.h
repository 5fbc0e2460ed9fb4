#pragma once

#include <functional>
#include <optional>
#include <string>

namespace fen::platform {

// Asks the user for a vCard file or a folder of them with a file dialog; the chosen path, or
// nothing when the dialog is cancelled or the path does not exist. Needs a running
// QApplication with a screen (offscreen, nothing is asked); the window's contacts log-on uses
// it.
std::optional<std::string> AskForContactsSourceWithDialog();

}  // namespace fen::platform
