# Stable identities for the subkeys of a key, kept in the settings store beside its keys.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES ${CMAKE_CURRENT_LIST_DIR}/subkey_identities.cpp)
else()
  fen_add_test(NAME subkey_identities_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/subkey_identities_test.cpp
    LIBS fen_platform SQLite::SQLite3)
endif()
