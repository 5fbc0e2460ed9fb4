#pragma once

#include <functional>
#include <string>
#include <vector>

// Where the desktop services answer by themselves instead of starting a program. Empty, and
// programs start, until testing/ (test_seams.h) fills it; only the library's build for the
// tests has it (FEN_TEST_SEAMS, cmake/FenFolder.cmake).
namespace fen::platform {

// While set, StartProgram records instead of starting and returns the starter's answer.
using ProgramStarter =
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

namespace internal {
ProgramStarter& ProgramStarterOverride();
}  // namespace internal

}  // namespace fen::platform
