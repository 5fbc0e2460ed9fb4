# fennimore-cli upcoming, --notify and export-ics as the real program: a fixture store, the
# date fixed by faketime, a private session bus with a recording notification service.
if(TARGET fennimore-cli)
  find_package(Qt6 REQUIRED COMPONENTS DBus)
  fen_add_test(NAME upcoming_cli_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/upcoming_cli_test.cpp
    LIBS fen_data fen_platform Qt6::Core Qt6::DBus)
  target_compile_definitions(upcoming_cli_test PRIVATE
    FEN_CLI_PATH="$<TARGET_FILE:fennimore-cli>")
  add_dependencies(upcoming_cli_test fennimore-cli)
endif()
