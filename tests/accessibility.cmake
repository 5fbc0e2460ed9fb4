# What a screen reader finds in the program: the real program under a private X server and a
# private session bus with the accessibility bus, walked with pyatspi.
if(TARGET fennimore AND TARGET fennimore-cli)
  add_test(NAME accessibility_e2e
    COMMAND xvfb-run -a -n 180 -s "-screen 0 1024x768x24"
            ${CMAKE_CURRENT_LIST_DIR}/accessibility_e2e.sh
            $<TARGET_FILE:fennimore> $<TARGET_FILE:fennimore-cli>
            ${CMAKE_CURRENT_LIST_DIR}/fixtures/main_window_store.reg)
  set_tests_properties(accessibility_e2e PROPERTIES TIMEOUT 300 LABELS e2e)
endif()
