# Condition selection: one kind-1 formula (MACD买入) over 5,000 securities of 500 day bars on five
# workers against one thread, and against a hand-written loop of the same condition.
qel_bench(bench_condselect SOURCES ${CMAKE_CURRENT_LIST_DIR}/condselect_bench.cpp LIBS qel_formula)
add_dependencies(bench_condselect qel_vandel_formulas)
target_compile_definitions(bench_condselect PRIVATE QEL_PROGRAM_DIR="${QEL_PROGRAM_DIR}")
