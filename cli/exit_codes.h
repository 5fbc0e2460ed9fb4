#pragma once

// The companion's exit codes, the same for every command.
namespace fen {

inline constexpr int ExitOk = 0;
// The command could not do what was asked: the store, a file or a server failed, or a rule of
// the entries refused the change.
inline constexpr int ExitFailed = 1;
// The arguments were wrong; nothing was read or changed.
inline constexpr int ExitUsage = 2;

}  // namespace fen
