# The birthday and occasion editor templates 104 to 107 as data tables.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES ${CMAKE_CURRENT_LIST_DIR}/editor_dialogs.cpp)
else()
  fen_add_test(NAME editor_dialogs_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/editor_dialogs_test.cpp
    LIBS fen_resources)
endif()
