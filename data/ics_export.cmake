# The entries as an iCalendar file; the tests read it back with libical.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ics_export.cpp)
elseif(FENNIMORE_TESTS)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBICAL REQUIRED IMPORTED_TARGET libical)
  fen_add_test(NAME ics_export_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ics_export_test.cpp
    LIBS fen_data PkgConfig::LIBICAL)
endif()
