fen_add_benchmark(NAME occurrence_calendar_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/occurrence_calendar_bench.cpp LIBS fen_data)
