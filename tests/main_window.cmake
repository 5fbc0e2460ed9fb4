# The main window end to end: the real program under a private X server (xvfb-run), driven with
# xdotool, its dates fixed with faketime, its store checked with fennimore-cli. Each test under
# xvfb-run starts its search for a free display at a number of its own: two searches from the
# same number at once can both take it, and one program then finds no X server.
if(TARGET fennimore AND TARGET fennimore-cli)
  add_test(NAME main_window_e2e
    COMMAND xvfb-run -a -n 140 -s "-screen 0 1024x768x24"
            ${CMAKE_CURRENT_LIST_DIR}/main_window_e2e.sh
            $<TARGET_FILE:fennimore> $<TARGET_FILE:fennimore-cli>
            ${CMAKE_CURRENT_LIST_DIR}/fixtures/main_window_store.reg)
  set_tests_properties(main_window_e2e PROPERTIES TIMEOUT 240 LABELS e2e)
endif()
