# The lightning chart: rebuild and paint of 20,000 trades, the cursor's overlay moves.
qel_bench(bench_lightning SOURCES ${CMAKE_CURRENT_LIST_DIR}/lightning_bench.cpp LIBS qel_intraday qel_wnd Qt6::Gui)
