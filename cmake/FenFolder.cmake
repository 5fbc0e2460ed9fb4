# fen_library(<target> [TEST_SEAMS] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One folder, one static library; every target includes from the repository root
# ("platform/window/window.h").
#
# TEST_SEAMS: the library has places where a test takes the user's part (its overrides.h). It
# is built twice: <target>_seams with FEN_TEST_SEAMS=1, and <target>_shipped with
# FEN_TEST_SEAMS=0, where those places are compiled out. <target> picks one for each program
# that links it, whatever lies in between: the shipped one for a program marked with
# fen_shipped_program, the one with seams for every other (the tests).
function(fen_library target)
  cmake_parse_arguments(ARG "TEST_SEAMS" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT ARG_TEST_SEAMS)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS} fen_options)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
    return()
  endif()
  foreach(variant seams shipped)
    set(built ${target}_${variant})
    # Built only when a program links it: a build without tests never builds the seams.
    add_library(${built} STATIC EXCLUDE_FROM_ALL ${ARG_SOURCES})
    target_include_directories(${built} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${built} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS} fen_options)
    set_target_properties(${built} PROPERTIES AUTOMOC ON AUTORCC ON)
  endforeach()
  target_compile_definitions(${target}_seams PRIVATE FEN_TEST_SEAMS=1)
  target_compile_definitions(${target}_shipped PRIVATE FEN_TEST_SEAMS=0)
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE
    "$<IF:$<BOOL:$<TARGET_PROPERTY:FEN_SHIPPED>>,${target}_shipped,${target}_seams>")
endfunction()

# fen_shipped_program(<target>): a program that is installed; it links the libraries without
# their test seams (see TEST_SEAMS above).
function(fen_shipped_program target)
  set_target_properties(${target} PROPERTIES FEN_SHIPPED ON)
endfunction()

# fen_header_library(<target> [LIBS ...]): a folder of headers only.
function(fen_header_library target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} INTERFACE ${ARG_LIBS})
endfunction()
