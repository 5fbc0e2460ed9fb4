# The list control and its row painter.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/reminder_list_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/row_painter.cpp)
endif()
