#pragma once

#include <cstdint>
#include <optional>

// How long a write waits for another process's lock before it reports Busy; nullopt restores
// the normal timeout. Only testing/ (settings_guard.h) changes it: the program never does.
namespace fen::platform::internal {

void OverrideBusyTimeout(std::optional<int> milliseconds);

// The most bytes the store's connection takes in one value (SQLite's length limit), so that a
// test can reach it with little data; nullopt restores SQLite's own. Takes effect when the
// connection is next opened.
void OverrideLengthLimit(std::optional<int> bytes);

// How many writes so far gave up after waiting the whole busy timeout; only testing/ asks.
int32_t BusyWaitCount();

}  // namespace fen::platform::internal
