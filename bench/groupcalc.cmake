# The group calculator's difference and intersection of two groups of 100,000 securities, against
# one pass that only reads both lists.
qel_bench(bench_groupcalc SOURCES ${CMAKE_CURRENT_LIST_DIR}/groupcalc_bench.cpp LIBS qel_sectors)
