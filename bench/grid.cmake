# The quote grid: repainting a full page (40 rows of 20 columns) into a memory DC against a plain
# QPainter paint of the same page, and the local sort of 5,000 rows by one column against
# std::stable_sort of the same figures.
qel_bench(bench_grid SOURCES ${CMAKE_CURRENT_LIST_DIR}/grid_bench.cpp LIBS qel_grid Qt6::Gui)
