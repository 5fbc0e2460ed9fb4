fen_add_benchmark(NAME list_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/list_bench.cpp LIBS fen_list fen_resources)
