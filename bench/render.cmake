# The K-line indicator painter: MACD, VOL and MA over 2,000 visible bars into a 1600x900 memory DC,
# against the same polylines and sticks drawn with QPainter straight onto an image.
qel_bench(bench_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp LIBS qel_kline qel_wnd Qt6::Gui)
target_compile_definitions(bench_render PRIVATE QEL_PROGRAM_DIR="${QEL_PROGRAM_DIR}")
add_dependencies(bench_render qel_vandel_formulas)
