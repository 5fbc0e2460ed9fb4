# The entry record and its calendar.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/calendar_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reminder_entry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/occurrence_calendar.cpp)
else()
  fen_add_test(NAME reminder_entry_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/reminder_entry_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/occurrence_calendar_test.cpp
    LIBS fen_data)
endif()
