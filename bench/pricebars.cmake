# The K-line price bars over 2,000 candles and the market profile into 1600x900, against QPainter
# drawing the same candles and letters.
qel_bench(bench_pricebars SOURCES ${CMAKE_CURRENT_LIST_DIR}/pricebars_bench.cpp LIBS qel_kline qel_wnd Qt6::Gui)
target_compile_definitions(bench_pricebars PRIVATE QEL_PROGRAM_DIR="${QEL_PROGRAM_DIR}")
add_dependencies(bench_pricebars qel_vandel_formulas)
