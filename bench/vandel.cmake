# The formula engine against hand-written loops of the same formulas (MACD, steady and on freshly
# loaded bars, and MA over 1,000,000 bars; HHV(C,BARPOS) over 100,000); prints the time ratios.
qel_bench(bench_vandel SOURCES ${CMAKE_CURRENT_LIST_DIR}/vandel_bench.cpp LIBS qel_vandel)
