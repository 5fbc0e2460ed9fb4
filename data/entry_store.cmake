# The entry store and its persistence in the settings store.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES ${CMAKE_CURRENT_LIST_DIR}/entry_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/entry_order.cpp
    ${CMAKE_CURRENT_LIST_DIR}/entry_sort_keys.cpp)
else()
  fen_add_test(NAME entry_store_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/entry_store_test.cpp
    LIBS fen_data fen_platform SQLite::SQLite3)
  fen_add_test(NAME entry_order_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/entry_order_test.cpp LIBS fen_data)
endif()
