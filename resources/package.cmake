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
if(FEN_PHASE STREQUAL "tests" AND FENNIMORE_TESTS)
  # The package of this build (its sanitizer flags aside, the package that scripts/package
  # makes): lintian, its contents, and an install, run and purge in a throw-away copy.
  add_test(NAME debian_package
    COMMAND sh -c "rm -rf \"$1\" && cpack -G DEB --config \"$0/CPackConfig.cmake\" -B \"$1\" >/dev/null && \"$2\" \"$1\"/fennimore_*.deb"
            ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/package_test
            ${CMAKE_SOURCE_DIR}/scripts/check-package)
  # Mostly waiting on dpkg and lintian: started first, it runs beside the other tests instead
  # of after them.
  set_tests_properties(debian_package PROPERTIES RESOURCE_LOCK fen_install COST 1000)
endif()
