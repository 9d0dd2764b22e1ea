# The intraday chart: cross-hair moves and full repaints over a full-screen chart.
qel_bench(bench_intraday SOURCES ${CMAKE_CURRENT_LIST_DIR}/intraday_bench.cpp LIBS qel_intraday qel_wnd Qt6::Gui)
