# A local composite index of 300 members computed since 19901219, against reading the members'
# day files alone.
qel_bench(bench_localindex SOURCES ${CMAKE_CURRENT_LIST_DIR}/localindex_bench.cpp LIBS qel_datastore)
