# The entry commands end to end: the real program under a private X server (xvfb-run), driven
# with xdotool through its editors, menus and message boxes, its store checked with
# fennimore-cli. Helpers shared with the other end-to-end scripts are in e2e_lib.sh.
if(TARGET fennimore AND TARGET fennimore-cli)
  add_test(NAME entry_commands_e2e
    COMMAND xvfb-run -a -n 120 -s "-screen 0 1024x768x24"
            ${CMAKE_CURRENT_LIST_DIR}/entry_commands_e2e.sh
            $<TARGET_FILE:fennimore> $<TARGET_FILE:fennimore-cli>
            ${CMAKE_CURRENT_LIST_DIR}/fixtures/main_window_store.reg)
  set_tests_properties(entry_commands_e2e PROPERTIES TIMEOUT 400 LABELS e2e)
endif()
