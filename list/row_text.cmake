# The texts of a list row: the days phrase and the date.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES ${CMAKE_CURRENT_LIST_DIR}/row_text.cpp)
else()
  fen_add_test(NAME row_text_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/row_text_test.cpp LIBS fen_list)
endif()
