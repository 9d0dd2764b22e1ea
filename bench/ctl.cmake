# The control layer against Qt's own list widget in the same run: a list of 10,000 rows sorted
# by a column with SortItems, sorted and repainted, filled; and tracking a popup menu with a
# scripted choice.
qel_bench(bench_ctl SOURCES ${CMAKE_CURRENT_LIST_DIR}/ctl_bench.cpp LIBS qel_ctl)
