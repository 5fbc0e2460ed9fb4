# The birthday and occasion editors and the pieces they share.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/year_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/task_periods.cpp
    ${CMAKE_CURRENT_LIST_DIR}/day_list_shape.cpp)
else()
  fen_add_test(NAME editors_lists_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/year_list_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/task_periods_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/day_list_shape_test.cpp
    LIBS fen_editors)
endif()
