# The cost distribution: the first pass over 5,000 bars and a one-bar cursor step from its
# snapshots, each against one plain pass over the bars' volumes.
qel_bench(bench_costdist SOURCES ${CMAKE_CURRENT_LIST_DIR}/costdist_bench.cpp LIBS qel_panels)
