# Compiler settings shared by every target: each target links fen_options PRIVATE.

add_library(fen_warnings INTERFACE)
target_compile_options(fen_warnings INTERFACE
  -Wall                 # the usual suspects
  -Wextra               # unused parameters, sign/unsigned comparisons, missing initialisers
  -Wpedantic            # no compiler extensions slip in
  -Wshadow              # a local that hides another is a bug waiting to happen
  -Wnon-virtual-dtor    # our classes are plain; a virtual needs a virtual destructor
  -Wold-style-cast      # casts we mean are named casts
  -Wcast-align          # misaligned reads of stored byte buffers
  -Woverloaded-virtual  # Qt subclasses in the platform layer
  -Wimplicit-fallthrough
  -Werror               # warnings are errors
  # No -Wnull-dereference: with optimisation GCC 12 reports paths inside Qt's own inline
  # headers (QWidget, QLocalSocket) that no caller can reach.
  -Wno-restrict         # GCC 12 at -O3 misreports std::string's own copies (GCC bug 105329)
)

add_library(fen_sanitizers INTERFACE)
if(FENNIMORE_SANITIZE)
  target_compile_options(fen_sanitizers INTERFACE
    -fsanitize=address,undefined
    -fno-sanitize-recover=undefined  # an undefined behaviour fails the test instead of a log line
    -fno-omit-frame-pointer)         # readable stacks in reports
  target_link_options(fen_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

add_library(fen_options INTERFACE)
target_link_libraries(fen_options INTERFACE fen_warnings fen_sanitizers)
