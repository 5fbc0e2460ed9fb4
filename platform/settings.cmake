# The settings store on SQLite and its text export and import.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/unicode_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_store_watch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/registry_text.cpp)
else()
  fen_add_test(NAME settings_store_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_store_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/registry_text_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/settings_store_watch_test.cpp
    LIBS fen_platform SQLite::SQLite3)
endif()
