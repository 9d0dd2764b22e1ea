# The interval statistics' tick cache against fread, and the wave analysis over 10,000 bars.
qel_bench(bench_intervalstat SOURCES ${CMAKE_CURRENT_LIST_DIR}/intervalstat_bench.cpp LIBS qel_kline qel_datastore)
