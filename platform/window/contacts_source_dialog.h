#pragma once

#include <functional>
#include <optional>
#include <string>

namespace fen::platform {

// Asks the user for a vCard file or a folder of them with a file dialog, where the address of
// an address book on a server (https://...) may be typed instead; the chosen path or address,
// or nothing when the dialog is cancelled or the path does not exist. Needs a running
// QApplication with a screen (offscreen, nothing is asked); the window's contacts log-on uses
// it.
std::optional<std::string> AskForContactsSourceWithDialog();

}  // namespace fen::platform
