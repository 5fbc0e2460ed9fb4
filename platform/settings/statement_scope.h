#pragma once

#include <sqlite3.h>

namespace fen::platform {

// Resets a statement after use so that it holds no read lock between calls, and lets go of
// its bound values, which are bound without a copy (store_sqlite.h).
class StatementScope {
public:
    explicit StatementScope(sqlite3_stmt* statement) : Held(statement) {}
    ~StatementScope() {
        if (!Held) return;
        sqlite3_reset(Held);
        sqlite3_clear_bindings(Held);
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    sqlite3_stmt* Held;
};

}  // namespace fen::platform
