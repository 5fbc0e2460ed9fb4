# fennimore-cli: the subcommand table and the commands on the settings store.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_access.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/import_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/atomic_file.cpp)
endif()
