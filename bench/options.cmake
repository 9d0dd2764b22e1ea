# The option library against plain loops in the same run: the greeks of 2,000 contracts (target
# under 2 ms) against a direct closed-form loop, the implied volatility of 2,000 prices (target
# under 10 ms) against a plain bisection.
qel_bench(bench_options SOURCES ${CMAKE_CURRENT_LIST_DIR}/options_bench.cpp LIBS qel_siltor)
