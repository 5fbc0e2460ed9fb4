# Finding the copy of the program that already runs, across processes of one user.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES ${CMAKE_CURRENT_LIST_DIR}/running_copy.cpp)
else()
  fen_add_test(NAME running_copy_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/running_copy_test.cpp
    LIBS fen_platform Qt6::Core)
endif()
