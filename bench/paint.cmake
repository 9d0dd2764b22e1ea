# The chart's cross-hair moved over a 1600x900 view and shown on the display, with the region of
# the two lines flushed against the whole view flushed; and a full repaint of a 40x12 price grid
# through the layer against the same grid drawn straight with QPainter. Run under xvfb-run with
# QT_QPA_PLATFORM=xcb to count the display's work too (the X server is waited for on each move).
find_library(QEL_XCB_LIB xcb)
qel_bench(bench_paint SOURCES ${CMAKE_CURRENT_LIST_DIR}/paint_bench.cpp LIBS qel_wnd Qt6::Gui)
if(QEL_XCB_LIB)
  target_link_libraries(bench_paint PRIVATE ${QEL_XCB_LIB})
  target_compile_definitions(bench_paint PRIVATE QEL_HAVE_XCB=1)
endif()
