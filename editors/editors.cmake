# The birthday and occasion editors and the pieces they share.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/year_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/task_periods.cpp
    ${CMAKE_CURRENT_LIST_DIR}/day_list_shape.cpp
    ${CMAKE_CURRENT_LIST_DIR}/date_lists.cpp
    ${CMAKE_CURRENT_LIST_DIR}/refresh_day_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/capitalising_edit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor_title_strip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/birthday_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/occasion_dialog.cpp)
else()
  fen_add_test(NAME editors_lists_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/year_list_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/task_periods_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/day_list_shape_test.cpp
    LIBS fen_editors)
  fen_add_test(NAME editor_dialogs_behaviour_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/birthday_dialog_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/occasion_dialog_test.cpp
    LIBS fen_editors)
  # Opens one dialog on the desktop, for screenshots of the layouts.
  if(FENNIMORE_TESTS)
    add_executable(fennimore-editor-preview ${CMAKE_CURRENT_LIST_DIR}/editor_preview.cpp)
    target_link_libraries(fennimore-editor-preview PRIVATE fen_editors fen_options)
  endif()
endif()
