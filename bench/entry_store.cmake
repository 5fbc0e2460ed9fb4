# The entry store on 100,000 entries: LoadAll (goal 0.10 s) and AllocateEntryKey (under 50 ms).
# bench/cli_list.sh times "fennimore-cli list" as a whole process against "remind -n".
fen_add_benchmark(NAME entry_store_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/entry_store_bench.cpp
  LIBS fen_data fen_platform)
