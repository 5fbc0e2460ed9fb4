#pragma once

namespace fen {

// Registers menu 102, menu bar 102, the About box 103, accelerator table 3 and the program
// icon with the platform, so that the loaders find them by number.
void RegisterShellResources();

}  // namespace fen
