# One way to register a test or a benchmark, used by every folder.

if(FENNIMORE_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# Environment every test process gets: Qt without a display, and sanitizer settings that
# fail loudly. The leak suppressions only cover system libraries (see the file).
set(FEN_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")

function(fen_add_test)
  if(NOT FENNIMORE_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main fen_options)
  # Settings, XDG and runtime folders in a scratch folder of the process, set before main.
  target_sources(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/testing/scratch_environment.cpp)
  # Discovered tests keep only the first entry of a list-valued ENVIRONMENT, however escaped,
  # so the sanitizer settings are built into the program instead (sanitizer_defaults.cpp).
  if(FENNIMORE_SANITIZE)
    target_sources(${ARG_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
    target_compile_definitions(${ARG_NAME} PRIVATE
      FEN_LSAN_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/cmake/lsan.supp")
  endif()
  # Listing the tests takes a sanitized program's start-up, which on a busy machine is more
  # than CMake's 5 s: the bound is generous so that the suite never fails before it runs.
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 600
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# A test that runs a real program or script as it is, for tests/ and tests/reliability/.
#   fen_add_e2e(NAME name [NEEDS target...] [DISPLAY] COMMAND command args...
#               [TIMEOUT s] [COST c] [LABELS label...] [RESOURCE_LOCK lock] [ENVIRONMENT var=value...])
# NEEDS: registered only when every target named is built. DISPLAY: run under an X server of
# its own (tests/with-private-display), never one another test or run holds. COST: a clean
# build has no timings yet; the longest tests start first so that the suite does not wait for
# one of them at its end.
set(FEN_TEST_TIMEOUT_SCALE 4 CACHE STRING
  "How many times its quiet-machine time limit an end-to-end test may run before it counts as hung")

function(fen_add_e2e)
  if(NOT FENNIMORE_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "DISPLAY" "NAME;TIMEOUT;COST;RESOURCE_LOCK"
    "NEEDS;COMMAND;LABELS;ENVIRONMENT" ${ARGN})
  foreach(target IN LISTS ARG_NEEDS)
    if(NOT TARGET ${target})
      return()
    endif()
  endforeach()
  set(command ${ARG_COMMAND})
  if(ARG_DISPLAY)
    list(PREPEND command ${PROJECT_SOURCE_DIR}/tests/with-private-display)
  endif()
  add_test(NAME ${ARG_NAME} COMMAND ${command})
  # TIMEOUT is what the test needs on a quiet machine. Its waits stretch with the machine's
  # load (tests/e2e_lib.sh), so the limit that catches a hung test allows for that too.
  if(DEFINED ARG_TIMEOUT)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * ${FEN_TEST_TIMEOUT_SCALE}")
  endif()
  foreach(property TIMEOUT COST RESOURCE_LOCK LABELS ENVIRONMENT)
    if(DEFINED ARG_${property})
      set_property(TEST ${ARG_NAME} PROPERTY ${property} ${ARG_${property}})
    endif()
  endforeach()
endfunction()

function(fen_add_benchmark)
  if(NOT FENNIMORE_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main fen_options)
endfunction()
