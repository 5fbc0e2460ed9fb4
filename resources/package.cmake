# The copyright and change log that every Debian package carries in its doc folder; installed
# by `cmake --install` too, where they tell the same.
if(FEN_PHASE STREQUAL "sources")
  set(_fen_changelog ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz)
  add_custom_command(OUTPUT ${_fen_changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/debian
    COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
            ${_fen_changelog}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog VERBATIM)
  add_custom_target(fen_package_files ALL DEPENDS ${_fen_changelog})
else()
  set(_fen_docdir ${CMAKE_INSTALL_DATADIR}/doc/fennimore)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz
    DESTINATION ${_fen_docdir})
endif()
