#pragma once

#include <optional>

// How long a write waits for another process's lock before it reports Busy; nullopt restores
// the normal timeout. Only testing/ (settings_guard.h) changes it: the program never does.
namespace fen::platform::internal {

void OverrideBusyTimeout(std::optional<int> milliseconds);

}  // namespace fen::platform::internal
