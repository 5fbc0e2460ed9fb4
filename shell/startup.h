#pragma once

#include <cstdint>

#include "base/wide_string.h"
#include "platform/window/handles.h"

namespace fen {

class AppContext;

// Either claims the window and creates, sorts and shows it (true), or ends this process (false)
// with the code put in exitCode: 0 after handing over to the copy that owns the window, 1 when
// that copy did not answer or no launch can find another (the user is told). A first launch
// ignores its command line; a later one only asks whether it is empty.
bool StartUp(AppContext& context, platform::InstanceHandle instance, const WideString& commandLine,
             int32_t showMode, int32_t* exitCode = nullptr);

// Delivers messages with the main accelerators until the quit message; returns its exit code.
int32_t RunMainLoop();

// Start-up, then the loop; start-up's exit code when it ends the process. The copy that owned
// the window stops answering later launches once its loop has ended.
int32_t MainEntry(platform::InstanceHandle instance, const WideString& commandLine,
                  int32_t showMode);

}  // namespace fen
