fen_add_benchmark(NAME contacts_import_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/contacts_import_bench.cpp LIBS fen_data fen_platform)
