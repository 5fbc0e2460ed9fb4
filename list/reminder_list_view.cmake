# The list control and its row painter.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/reminder_list_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/row_painter.cpp)
else()
  fen_add_test(NAME reminder_list_view_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/reminder_list_view_test.cpp
    LIBS fen_list fen_resources)
  fen_add_test(NAME list_golden_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/list_golden_test.cpp
    LIBS fen_list fen_resources)
  if(TARGET list_golden_test)
    target_compile_definitions(list_golden_test PRIVATE
      FEN_GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")
  endif()
  fen_add_test(NAME row_painter_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/row_painter_test.cpp
    LIBS fen_list fen_resources)
  if(FENNIMORE_TESTS)
    # Shows the list in a window, to look at it: list_preview [selected row]
    add_executable(list_preview ${CMAKE_CURRENT_LIST_DIR}/list_preview.cpp)
    target_link_libraries(list_preview PRIVATE fen_list fen_resources fen_options)
  endif()
endif()
