# The reliability suite (tests/reliability/): crash safety, contention, full and read-only
# storage, hostile input, the window through a year of midnights. Each part registers a short
# form here; the long forms run from tests/reliability/run-long with the same programs.
set(FEN_RELIABILITY_DIR ${CMAKE_CURRENT_LIST_DIR}/reliability)

add_library(fen_reliability_support STATIC ${FEN_RELIABILITY_DIR}/entry_generation.cpp
  ${FEN_RELIABILITY_DIR}/change_log.cpp)
target_link_libraries(fen_reliability_support PUBLIC fen_data PRIVATE fen_options)

add_executable(reliability_crash_driver ${FEN_RELIABILITY_DIR}/crash_driver.cpp)
target_link_libraries(reliability_crash_driver PRIVATE fen_reliability_support fen_options)
add_executable(reliability_crash ${FEN_RELIABILITY_DIR}/crash_harness.cpp)
target_link_libraries(reliability_crash PRIVATE fen_reliability_support fen_options)

add_test(NAME reliability_crash
  COMMAND reliability_crash --driver $<TARGET_FILE:reliability_crash_driver> --kills 15
          --max-delay-ms 150 --seed 11)
set_tests_properties(reliability_crash PROPERTIES
  ENVIRONMENT "${FEN_TEST_ENVIRONMENT}" TIMEOUT 120 LABELS reliability)

fen_add_test(NAME reliability_storage_test SOURCES ${FEN_RELIABILITY_DIR}/storage_faults_test.cpp
  LIBS fen_reliability_support SQLite::SQLite3)

add_executable(reliability_running_copy ${FEN_RELIABILITY_DIR}/running_copy_stand_in.cpp)
target_link_libraries(reliability_running_copy PRIVATE fen_reliability_support Qt6::Core fen_options)
add_executable(reliability_socket ${FEN_RELIABILITY_DIR}/socket_attacks.cpp)
target_link_libraries(reliability_socket PRIVATE fen_platform fen_options)
add_test(NAME reliability_socket
  COMMAND reliability_socket --copy $<TARGET_FILE:reliability_running_copy> --rounds 1)
set_tests_properties(reliability_socket PROPERTIES
  ENVIRONMENT "${FEN_TEST_ENVIRONMENT}" TIMEOUT 120 LABELS reliability)

add_executable(reliability_contention ${FEN_RELIABILITY_DIR}/contention_harness.cpp)
target_link_libraries(reliability_contention PRIVATE fen_reliability_support SQLite::SQLite3
  fen_options)
if(TARGET fennimore-cli)
  set(FEN_RELIABILITY_CLI --cli $<TARGET_FILE:fennimore-cli>)
endif()
add_test(NAME reliability_contention
  COMMAND reliability_contention --driver $<TARGET_FILE:reliability_crash_driver>
          --copy $<TARGET_FILE:reliability_running_copy> ${FEN_RELIABILITY_CLI} --seconds 5)
set_tests_properties(reliability_contention PROPERTIES
  ENVIRONMENT "${FEN_TEST_ENVIRONMENT}" TIMEOUT 120 LABELS reliability)

fen_add_test(NAME reliability_key_collision_test
  SOURCES ${FEN_RELIABILITY_DIR}/key_collision_test.cpp LIBS fen_reliability_support)

# Short fuzz runs of each target, built with clang in a build of their own; skipped without
# clang. The first run builds the targets, so they share one lock.
find_program(FEN_CLANGXX clang++)
if(FEN_CLANGXX)
  foreach(target vcard_reader_fuzz registry_text_fuzz store_loader_fuzz)
    add_test(NAME reliability_fuzz_${target}
      COMMAND ${CMAKE_CURRENT_LIST_DIR}/fuzz/run-target ${target} --seconds 5)
    set_tests_properties(reliability_fuzz_${target} PROPERTIES
      ENVIRONMENT "FEN_FUZZ_BUILD=${CMAKE_BINARY_DIR}/fuzz"
      RESOURCE_LOCK fen_fuzz_build TIMEOUT 600 LABELS "reliability;fuzz")
  endforeach()
endif()

if(TARGET fennimore-cli)
  fen_add_test(NAME reliability_hostile_text_test
    SOURCES ${FEN_RELIABILITY_DIR}/hostile_text_test.cpp
    LIBS fen_reliability_support fen_list fen_resources)
  target_compile_definitions(reliability_hostile_text_test PRIVATE
    FEN_CLI_PATH="$<TARGET_FILE:fennimore-cli>")
  add_dependencies(reliability_hostile_text_test fennimore-cli)
endif()

# The real window under Xvfb through 20 midnights of a clock 43,200 times as fast (a day in 2 s);
# the long form goes through a year and more at a day in 4 s. Beside the other sanitizer tests
# the window may stall for seconds, so the short form lets a new date come up to 20 s late.
if(TARGET fennimore AND TARGET fennimore-cli)
  add_test(NAME reliability_long_run
    COMMAND xvfb-run -a -n 160 -s "-screen 0 1024x768x24" ${FEN_RELIABILITY_DIR}/long_run.sh
            ${CMAKE_BINARY_DIR} 20 43200 2027-12-22 20000)
  set_tests_properties(reliability_long_run PROPERTIES TIMEOUT 240 LABELS "reliability;e2e")
endif()
