# The arbitrage monitor's vertical panel over a 50-strike month on a full 9,900-row quote table
# (target under 5 ms an answer), on the kept table and on a new one, against a plain loop.
qel_bench(bench_arbitrage SOURCES ${CMAKE_CURRENT_LIST_DIR}/arbitrage_bench.cpp LIBS qel_options)
