# The reminder list's bitmaps (104-110) and the program icon, as PNGs in a Qt resource file.
# Redraw them with bitmaps/draw_bitmaps.py.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/bitmap_resources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bitmaps/bitmaps.qrc)
else()
  fen_add_test(NAME bitmap_resources_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/bitmap_resources_test.cpp
    LIBS fen_resources fen_platform)
endif()
