# INI profile calls: repeated reads of one settings file (served from the parsed-file cache),
# path lookup without case, and one write.
qel_bench(bench_profile SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile_bench.cpp LIBS qel_sys)
