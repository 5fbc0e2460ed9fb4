# What `cmake --install` puts in place for the desktop: the launcher, its metadata, the icon in
# every size the menus ask for, the help page, man pages and shell completions. Every file goes
# through install(FILES) so that install_manifest.txt lists all of them.
if(FEN_PHASE STREQUAL "sources")
  find_program(FEN_RSVG_CONVERT rsvg-convert REQUIRED)
  find_program(FEN_SCDOC scdoc REQUIRED)
  set(FEN_ICON_SIZES 16 22 24 32 48 64 128 256)
  set(_fen_generated "")
  # The PNG icons are drawn from the one SVG, so a change of the picture reaches every size.
  foreach(size ${FEN_ICON_SIZES})
    set(_png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}/fennimore.png)
    add_custom_command(OUTPUT ${_png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}
      COMMAND ${FEN_RSVG_CONVERT} -w ${size} -h ${size} -o ${_png}
              ${CMAKE_CURRENT_LIST_DIR}/desktop/fennimore.svg
      DEPENDS ${CMAKE_CURRENT_LIST_DIR}/desktop/fennimore.svg VERBATIM)
    list(APPEND _fen_generated ${_png})
  endforeach()
  # Man pages are written in scdoc and compressed as Debian wants them (-n: no time stamp).
  foreach(page fennimore.1 fennimore-cli.1)
    set(_man ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${_man}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
      COMMAND sh -c "\"$0\" < \"$1\" | gzip -9n > \"$2\""
              ${FEN_SCDOC} ${CMAKE_CURRENT_LIST_DIR}/man/${page}.scd ${_man}
      DEPENDS ${CMAKE_CURRENT_LIST_DIR}/man/${page}.scd VERBATIM)
    list(APPEND _fen_generated ${_man})
  endforeach()
  add_custom_target(fen_desktop_files ALL DEPENDS ${_fen_generated})

  # Debian's zsh reads vendor-completions; other systems read site-functions.
  set(FENNIMORE_ZSH_COMPLETION_DIR "${CMAKE_INSTALL_DATADIR}/zsh/site-functions" CACHE STRING
    "Where the zsh completion of fennimore-cli is installed, relative to the prefix")
else()
  set(_fen_desktop ${CMAKE_CURRENT_LIST_DIR}/desktop)
  install(FILES ${_fen_desktop}/fennimore.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${_fen_desktop}/org.fennimore.Fennimore.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${_fen_desktop}/fennimore.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size ${FEN_ICON_SIZES})
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}/fennimore.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/pxguide.htm DESTINATION ${CMAKE_INSTALL_DATADIR}/fennimore)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/fennimore.1.gz
                ${CMAKE_CURRENT_BINARY_DIR}/man/fennimore-cli.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set(_fen_completions ${CMAKE_CURRENT_LIST_DIR}/completions)
  install(FILES ${_fen_completions}/fennimore-cli.bash
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME fennimore-cli)
  install(FILES ${_fen_completions}/_fennimore-cli DESTINATION ${FENNIMORE_ZSH_COMPLETION_DIR})
  install(FILES ${_fen_completions}/fennimore-cli.fish
    DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
endif()
if(FEN_PHASE STREQUAL "tests" AND FENNIMORE_TESTS)
  # Both tests install the build; the service written at install time is shared.
  add_test(NAME install_test
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${CMAKE_BINARY_DIR}
            ${CMAKE_CURRENT_BINARY_DIR}/install_test)
  set_tests_properties(install_test PROPERTIES RESOURCE_LOCK fen_install)
endif()
