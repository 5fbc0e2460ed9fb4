# fennimore-cli import-contacts [PATH]: birthdays from vCard files into the store.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES ${CMAKE_CURRENT_LIST_DIR}/import_contacts_command.cpp)
else()
  fen_add_test(NAME import_contacts_command_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/import_contacts_command_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/import_contacts_command.cpp
    LIBS fen_data fen_platform SQLite::SQLite3)
endif()
