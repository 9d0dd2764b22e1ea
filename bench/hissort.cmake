# The history indicator sort: MACD of 5,000 securities of 1,000 day bars at one day on three
# workers against one worker, and against a hand-written loop of the same three outputs.
qel_bench(bench_hissort SOURCES ${CMAKE_CURRENT_LIST_DIR}/hissort_bench.cpp LIBS qel_grid)
add_dependencies(bench_hissort qel_vandel_formulas)
target_compile_definitions(bench_hissort PRIVATE QEL_PROGRAM_DIR="${QEL_PROGRAM_DIR}")
