# The systemd user timer and service that run "fennimore-cli upcoming --notify" once a day and
# after log-in. They go where the user manager reads units for the prefix: share/systemd/user
# is read under ~/.local, /usr/local and /usr alike. Installing enables nothing; each user
# turns the timer on with "systemctl --user enable --now fennimore-upcoming.timer".
if(FEN_PHASE STREQUAL "sources")
  set(FENNIMORE_USER_UNIT_DIR "${CMAKE_INSTALL_DATADIR}/systemd/user" CACHE STRING
    "Where the systemd user units are installed, relative to the prefix")
else()
  # The service names the binary under the prefix actually installed to (cmake --install
  # --prefix), so it is written at install time, then installed like any other file.
  set(_fen_service ${CMAKE_CURRENT_BINARY_DIR}/systemd/fennimore-upcoming.service)
  install(CODE "
    set(FEN_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    configure_file(\"${CMAKE_CURRENT_LIST_DIR}/systemd/fennimore-upcoming.service.in\"
                   \"${_fen_service}\" @ONLY)
  " COMPONENT systemd)
  install(FILES ${_fen_service} ${CMAKE_CURRENT_LIST_DIR}/systemd/fennimore-upcoming.timer
    DESTINATION ${FENNIMORE_USER_UNIT_DIR} COMPONENT systemd)
endif()
