# Application context, main window, start-up, and the `fennimore` executable.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/process_objects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app_context.cpp
    ${CMAKE_CURRENT_LIST_DIR}/main_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/entry_commands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/state_report.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_follower.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startup.cpp)
else()
  add_executable(fennimore ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
  target_link_libraries(fennimore PRIVATE fen_shell fen_options)
  install(TARGETS fennimore RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  fen_add_test(NAME shell_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_context_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/main_window_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/store_follower_test.cpp
    LIBS fen_shell)
endif()
