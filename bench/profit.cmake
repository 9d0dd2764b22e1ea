# The profit-and-loss chart's curves of one mouse-move repaint (four curves, 1,000 columns, four
# legs, one of a later month; target under 10 ms) against a plain loop of the same payoffs.
qel_bench(bench_profit SOURCES ${CMAKE_CURRENT_LIST_DIR}/profit_bench.cpp LIBS qel_options)
