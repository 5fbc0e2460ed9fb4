# The list's arithmetic: hit test, rows to paint, scrolling and keys.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES ${CMAKE_CURRENT_LIST_DIR}/list_geometry.cpp)
else()
  fen_add_test(NAME list_geometry_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/list_geometry_test.cpp LIBS fen_list)
endif()
