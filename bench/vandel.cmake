# The formula engine against hand-written loops of the same work (bench/vandel_bench.cpp says
# which); prints the time ratios, the compile time of the shipped formulas and the stop latency.
qel_bench(bench_vandel SOURCES ${CMAKE_CURRENT_LIST_DIR}/vandel_bench.cpp LIBS qel_vandel)
target_compile_definitions(bench_vandel PRIVATE QEL_PROGRAM_DIR="${QEL_PROGRAM_DIR}")
add_dependencies(bench_vandel qel_vandel_formulas)
