#pragma once

namespace fen {

class MainWindow;

// A seam for the end-to-end tests, which cannot read the screen: when FENNIMORE_STATE_REPORT
// names a file, the main window writes what it shows there after each message it handles — the
// rows in list order, the selection, the sort mode and the menu items' check marks and greying.
// The file is replaced whole, so a reader never sees half of it. Without the variable nothing
// is written.
void WriteStateReport(const MainWindow& window);

}  // namespace fen
