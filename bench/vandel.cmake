# The formula engine against hand-written loops of the same formulas (MACD and MA over 1,000,000
# bars); the program prints the time ratios.
qel_bench(bench_vandel SOURCES ${CMAKE_CURRENT_LIST_DIR}/vandel_bench.cpp LIBS qel_vandel)
