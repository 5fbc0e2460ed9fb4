# What is due today: entries close enough to show, and card, gift and task reminders.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES ${CMAKE_CURRENT_LIST_DIR}/upcoming.cpp)
else()
  fen_add_test(NAME upcoming_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/upcoming_test.cpp
    LIBS fen_data)
endif()
