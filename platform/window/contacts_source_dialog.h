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

// Test seam: once the dialog is open, it is answered with the returned path (typed into it and
// confirmed as a user would) or cancelled on nothing. An empty function shows the dialog to the
// user again.
void SetContactsDialogAnswerForTesting(std::function<std::optional<std::string>()> answer);

}  // namespace fen::platform
