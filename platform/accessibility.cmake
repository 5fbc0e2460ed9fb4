# What assistive technology sees of the windows that draw themselves: owner-drawn lists as
# lists of rows, the bar's buttons as menu buttons, the top-level windows as frames.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/accessibility.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_accessible.cpp
    ${CMAKE_CURRENT_LIST_DIR}/row_accessible.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_button_accessible.cpp
    ${CMAKE_CURRENT_LIST_DIR}/check_item_accessible.cpp
    ${CMAKE_CURRENT_LIST_DIR}/labelled_combo_accessible.cpp)
endif()
if(NOT FEN_PHASE STREQUAL "sources")
  fen_add_test(NAME accessibility_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/accessibility_test.cpp
    LIBS fen_platform Qt6::Widgets)
endif()
