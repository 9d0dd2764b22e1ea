# The option chart windows in an offscreen window over a small 510050 market: a mouse-move
# repaint of the profit-and-loss chart (1,000-pixel plot, four curves, four legs, one of a later
# month; target under 10 ms), a full repaint of the risk window at 1,000 x 700 (under 10 ms) and
# the chart's Recompute (under 20 ms), each against a plain painter or loop of the same curves.
qel_bench(bench_qqcharts SOURCES ${CMAKE_CURRENT_LIST_DIR}/qqcharts_bench.cpp
          LIBS qel_optprofit qel_wnd Qt6::Widgets)
