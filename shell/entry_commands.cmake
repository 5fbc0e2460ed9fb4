# New Birthday, New Occasion, Edit and the contacts import, driven headless through the
# platform's seams. The commands' source is listed with the rest of the shell in shell.cmake.
if(FEN_PHASE STREQUAL "tests")
  fen_add_test(NAME entry_commands_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/entry_commands_test.cpp
    LIBS fen_shell SQLite::SQLite3)
endif()
