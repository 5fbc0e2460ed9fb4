#pragma once

namespace fen {

class MainWindow;

// A diagnostic for scripts, such as the end-to-end tests, that cannot read the screen: when
// FENNIMORE_STATE_REPORT names a file, the main window writes what it shows there after each
// message it handles — the rows in list order, the selection, the sort mode, the menu items'
// check marks and greying, the day the rows were computed for and how many date changes the
// timer recomputed them for. The file is replaced whole, so a reader never sees half of it, and
// only where that is safe (platform::DiagnosticFile). Without the variable nothing is written.
void WriteStateReport(const MainWindow& window);

}  // namespace fen
