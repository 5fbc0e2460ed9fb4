# The window as a desktop user drives it: wheel scrolling and pasting, under a private X server.
if(TARGET fennimore AND TARGET fennimore-cli)
  add_test(NAME desktop_e2e
    COMMAND xvfb-run -a -n 170 -s "-screen 0 1024x768x24"
            ${CMAKE_CURRENT_LIST_DIR}/desktop_e2e.sh
            $<TARGET_FILE:fennimore> $<TARGET_FILE:fennimore-cli>)
  set_tests_properties(desktop_e2e PROPERTIES TIMEOUT 180 LABELS e2e)
endif()
