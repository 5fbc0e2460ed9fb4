# Window handle to serving object; header only.
if(FEN_PHASE STREQUAL "tests")
  fen_add_test(NAME handle_map_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/handle_map_test.cpp LIBS fen_base)
endif()
