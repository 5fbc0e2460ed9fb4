# The window's once-a-second look at an unchanged settings store (a few microseconds).
fen_add_benchmark(NAME store_watch_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/store_watch_bench.cpp
  LIBS fen_data fen_platform)
