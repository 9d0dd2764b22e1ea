# One chart frame through the drawing layer against the same frame straight in QPainter
# (1920x1080 memory DC, 2,000 lines, 500 texts, one blit); the program prints the time ratio.
qel_bench(bench_gdi SOURCES ${CMAKE_CURRENT_LIST_DIR}/gdi_bench.cpp LIBS qel_gdi)
