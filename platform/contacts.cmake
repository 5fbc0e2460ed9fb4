# The contacts service: the user's contacts are vCard files, one file or a folder of them.
if(FEN_PHASE STREQUAL "sources")
  list(APPEND FEN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/vcard_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/contacts_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/contacts_service.cpp
    ${CMAKE_CURRENT_LIST_DIR}/contacts_source_dialog.cpp)
else()
  fen_add_test(NAME vcard_reader_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/vcard_reader_test.cpp
    LIBS fen_platform)
  if(TARGET vcard_reader_test)
    target_compile_definitions(vcard_reader_test PRIVATE
      FEN_VCARD_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures/vcards"
      FEN_VCARD_CORPUS="${CMAKE_SOURCE_DIR}/tests/fuzz/corpus")
  endif()
  fen_add_test(NAME contacts_service_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/contacts_service_test.cpp
    LIBS fen_platform Qt6::Widgets)
endif()
