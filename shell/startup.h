#pragma once

#include <cstdint>

#include "base/wide_string.h"
#include "platform/window/handles.h"

namespace fen {

class AppContext;

// Either hands over to the copy that already runs (false: this process ends with 0) or creates,
// sorts and shows the main window (true). A first launch ignores its command line; a later one
// only asks whether it is empty.
bool StartUp(AppContext& context, platform::InstanceHandle instance, const WideString& commandLine,
             int32_t showMode);

// Delivers messages with the main accelerators until the quit message; returns its exit code.
int32_t RunMainLoop();

// Start-up, then the loop; 0 when start-up ends the process.
int32_t MainEntry(platform::InstanceHandle instance, const WideString& commandLine,
                  int32_t showMode);

}  // namespace fen
