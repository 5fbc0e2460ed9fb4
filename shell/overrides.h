#pragma once

// Where a test observes the process-wide teardown. Empty unless a test sets it; only the
// library's build for the tests has it (FEN_TEST_SEAMS, cmake/FenFolder.cmake).
namespace fen {

// Told of each step of the teardown as it happens (NoteTeardownStep).
using TeardownObserver = void (*)(const char* step);

namespace internal {
TeardownObserver& TeardownObserverOverride();
}  // namespace internal

}  // namespace fen
