# The K-line chart: loading and painting 2,000 day bars with MA, VOL and MACD, a scroll step and a
# crosshair move with the cost panel.
qel_bench(bench_kline SOURCES ${CMAKE_CURRENT_LIST_DIR}/kline_bench.cpp LIBS qel_kline qel_panels qel_wnd Qt6::Gui)
target_compile_definitions(bench_kline PRIVATE QEL_PROGRAM_DIR="${QEL_PROGRAM_DIR}")
add_dependencies(bench_kline qel_vandel_formulas)
