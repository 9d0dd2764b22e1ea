# The control layer: a list control of 10,000 rows sorted by a column with SortItems (the goal is
# under 50 ms a sort), filling it, and tracking a popup menu with a scripted choice.
qel_bench(bench_ctl SOURCES ${CMAKE_CURRENT_LIST_DIR}/ctl_bench.cpp LIBS qel_ctl)
