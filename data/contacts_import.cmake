# Birthdays from the user's contacts into the store.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES ${CMAKE_CURRENT_LIST_DIR}/contacts_import.cpp)
else()
  fen_add_test(NAME contacts_import_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/contacts_import_test.cpp
    LIBS fen_data fen_platform SQLite::SQLite3)
  if(TARGET contacts_import_test)
    target_compile_definitions(contacts_import_test PRIVATE
      FEN_VCARD_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures/vcards")
  endif()
endif()
