# Local date and the user's short date format.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES ${CMAKE_CURRENT_LIST_DIR}/clock.cpp)
else()
  fen_add_test(NAME clock_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/clock_test.cpp LIBS fen_platform)
endif()
