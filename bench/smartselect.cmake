# The smart selection over 5,000 securities of 500 day bars, against a reopen within the hour
# that reads the results back from the cache.
qel_bench(bench_smartselect SOURCES ${CMAKE_CURRENT_LIST_DIR}/smartselect_bench.cpp LIBS qel_formula)
add_dependencies(bench_smartselect qel_vandel_formulas)
target_compile_definitions(bench_smartselect PRIVATE QEL_PROGRAM_DIR="${QEL_PROGRAM_DIR}")
