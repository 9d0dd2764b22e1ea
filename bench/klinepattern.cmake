# K-line pattern recognition over 5,000 securities of 500 day bars, against the trend figures
# ("ZXNH") alone that every recognition computes first.
qel_bench(bench_klinepattern SOURCES ${CMAKE_CURRENT_LIST_DIR}/klinepattern_bench.cpp LIBS qel_formula)
add_dependencies(bench_klinepattern qel_vandel_formulas)
target_compile_definitions(bench_klinepattern PRIVATE QEL_PROGRAM_DIR="${QEL_PROGRAM_DIR}")
