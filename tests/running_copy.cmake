# One window for the store, end to end: launches racing each other, a copy that is stopped,
# busy with idle peers or without a private folder, the command line that Qt must not read, the
# pop-ups brought forward with the window, and the socket removed at a normal end. The real
# program under a private X server; two small helpers hold idle peers and close the window as a
# window manager would.
if(TARGET fennimore AND TARGET fennimore-cli)
  find_package(X11 REQUIRED)
  add_executable(e2e_idle_peers ${CMAKE_CURRENT_LIST_DIR}/idle_peers.cpp)
  target_link_libraries(e2e_idle_peers PRIVATE fen_platform fen_options)
  add_executable(e2e_close_window ${CMAKE_CURRENT_LIST_DIR}/close_window.cpp)
  target_link_libraries(e2e_close_window PRIVATE X11::X11 fen_options)

  add_test(NAME running_copy_e2e
    COMMAND xvfb-run -a -n 180 -s "-screen 0 1024x768x24"
            ${CMAKE_CURRENT_LIST_DIR}/running_copy_e2e.sh
            $<TARGET_FILE:fennimore> $<TARGET_FILE:fennimore-cli>
            $<TARGET_FILE:e2e_idle_peers> $<TARGET_FILE:e2e_close_window>
            ${CMAKE_CURRENT_LIST_DIR}/fixtures/main_window_store.reg 3)
  set_tests_properties(running_copy_e2e PROPERTIES TIMEOUT 400 LABELS e2e)

  add_test(NAME store_follow_e2e
    COMMAND xvfb-run -a -n 200 -s "-screen 0 1024x768x24"
            ${CMAKE_CURRENT_LIST_DIR}/store_follow_e2e.sh
            $<TARGET_FILE:fennimore> $<TARGET_FILE:fennimore-cli>
            ${CMAKE_CURRENT_LIST_DIR}/fixtures/main_window_store.reg)
  set_tests_properties(store_follow_e2e PROPERTIES TIMEOUT 300 LABELS e2e)
endif()
