#pragma once

namespace fen::platform {

// Shows the wait cursor over every window of the program for the guard's life, for work that
// keeps the window from answering (reading many files, waiting for another program). Guards
// nest; the last one to go puts the normal cursor back.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Whether a wait cursor is showing.
bool IsWaitCursorShown();

}  // namespace fen::platform
