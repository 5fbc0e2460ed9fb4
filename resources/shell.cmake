# The main window's menu, menu bar, About box and accelerators.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/shell_resources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_resources.cpp)
endif()
