# fennimore-cli upcoming and export-ics: what is due today as text or desktop notifications,
# and the entries as an iCalendar file. (atomic_file.cpp is listed by cli.cmake.)
if(FEN_PHASE STREQUAL "sources")
  find_package(Qt6 REQUIRED COMPONENTS DBus)
  list(APPEND FEN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/upcoming_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/notified_log.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_notifier.cpp)
  list(APPEND FEN_LIBS Qt6::DBus)
else()
  fen_add_test(NAME notified_log_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/notified_log_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/notified_log.cpp
            ${CMAKE_CURRENT_LIST_DIR}/atomic_file.cpp
    LIBS fen_base)
endif()
