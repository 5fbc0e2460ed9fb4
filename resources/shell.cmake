# The main window's menu, menu bar, About box and accelerators; the help page and the desktop
# integration that `cmake --install` puts in place.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/shell_resources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_resources.cpp)
else()
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/fennimore.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/pxguide.htm
    DESTINATION ${CMAKE_INSTALL_DATADIR}/fennimore)
  foreach(size 16 32 64)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/bitmaps/icon_109_${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME fennimore.png)
  endforeach()
endif()
