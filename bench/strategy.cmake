# Strategy valuation: the screening's strategy 4 over a 50-strike month with two ranges (target
# under 0.5 s) and the figures of 30 visible list rows (target under 10 ms), each against a plain
# loop of the same payoffs and closed forms.
qel_bench(bench_strategy SOURCES ${CMAKE_CURRENT_LIST_DIR}/strategy_bench.cpp LIBS qel_options)
