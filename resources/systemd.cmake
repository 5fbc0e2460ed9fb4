# The systemd user timer and service that run "fennimore-cli upcoming --notify" once a day and
# after log-in. The unit is written at install time so that it names the binary under the
# prefix actually installed to (cmake --install --prefix). The timer is enabled for every user
# through timers.target.wants unless FENNIMORE_ENABLE_USER_TIMER is OFF; one user opts out with
# "systemctl --user mask fennimore-upcoming.timer".
if(FEN_PHASE STREQUAL "sources")
  option(FENNIMORE_ENABLE_USER_TIMER "Enable the daily reminder timer for every user" ON)
  set(_fen_units ${CMAKE_CURRENT_LIST_DIR}/systemd)
  install(CODE "
    set(_unit_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/user\")
    set(FEN_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    message(STATUS \"Installing: \${_unit_dir}/fennimore-upcoming.service\")
    configure_file(\"${_fen_units}/fennimore-upcoming.service.in\"
                   \"\${_unit_dir}/fennimore-upcoming.service\" @ONLY)
    message(STATUS \"Installing: \${_unit_dir}/fennimore-upcoming.timer\")
    file(COPY \"${_fen_units}/fennimore-upcoming.timer\" DESTINATION \"\${_unit_dir}\")
  " COMPONENT systemd)
  if(FENNIMORE_ENABLE_USER_TIMER)
    install(CODE "
      set(_wants \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/timers.target.wants\")
      file(MAKE_DIRECTORY \"\${_wants}\")
      file(CREATE_LINK ../fennimore-upcoming.timer \"\${_wants}/fennimore-upcoming.timer\" SYMBOLIC)
    " COMPONENT systemd)
  endif()
elseif(FENNIMORE_TESTS AND FENNIMORE_ENABLE_USER_TIMER)
  add_test(NAME systemd_units_install
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/systemd_install_test
            -P ${CMAKE_CURRENT_LIST_DIR}/systemd/check_install.cmake)
endif()
