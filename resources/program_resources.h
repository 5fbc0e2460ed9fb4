#pragma once

namespace fen {

// Registers every resource of the program (menus, dialog templates, accelerators, bitmaps,
// icons) with the platform. Called once by the program before its first window, and by tests.
void RegisterProgramResources();

}  // namespace fen
