# fennimore-cli: the subcommand table and the commands on the settings store.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_access.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/import_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/atomic_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/json_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_command.cpp)
endif()
if(FEN_PHASE STREQUAL "tests")
  fen_add_test(NAME cli_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/cli_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/store_access.cpp
            ${CMAKE_CURRENT_LIST_DIR}/list_command.cpp
            ${CMAKE_CURRENT_LIST_DIR}/export_command.cpp
            ${CMAKE_CURRENT_LIST_DIR}/import_command.cpp
            ${CMAKE_CURRENT_LIST_DIR}/atomic_file.cpp
            ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
            ${CMAKE_CURRENT_LIST_DIR}/json_text.cpp
    LIBS fen_data fen_list fen_platform)
  if(TARGET cli_test)
    target_compile_definitions(cli_test PRIVATE FENNIMORE_CLI="$<TARGET_FILE:fennimore-cli>"
                                                FENNIMORE_VERSION="${PROJECT_VERSION}")
    add_dependencies(cli_test fennimore-cli)
  endif()
endif()
