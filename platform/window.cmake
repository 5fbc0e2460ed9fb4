# The window layer on Qt Widgets: windows and messages, painting, scroll bars, dialogs, menus,
# message boxes, tap and hold, programs started, resources by id, the shell's services.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphics.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scroll_bar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_box.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wait_cursor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gesture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/process.cpp
    ${CMAKE_CURRENT_LIST_DIR}/resources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_services.cpp)
  # The help page is found in the source tree when the program runs from a build folder.
  set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/process.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    FEN_SOURCE_RESOURCES_DIR="${CMAKE_SOURCE_DIR}/resources")
else()
  fen_add_test(NAME window_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_test.cpp
    LIBS fen_platform Qt6::Widgets)
  fen_add_test(NAME dialog_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialog_test.cpp
    LIBS fen_platform Qt6::Widgets)
  fen_add_test(NAME shell_services_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_services_test.cpp
    LIBS fen_platform Qt6::Widgets)
  fen_add_test(NAME window_demo_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_demo_test.cpp
    LIBS fen_platform)
  fen_add_test(NAME graphics_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/graphics_test.cpp LIBS fen_platform)
endif()
