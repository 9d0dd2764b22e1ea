# The custom layout view with 40 chart cells at 1920x1080: a splitter drop (the split moved, the
# cells placed and painted again) against opening the layout anew.
qel_bench(bench_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/layout_bench.cpp
          LIBS qel_intraday qel_wnd Qt6::Widgets)
target_compile_definitions(bench_layout PRIVATE QEL_PROGRAM_DIR="${QEL_PROGRAM_DIR}")
add_dependencies(bench_layout qel_vandel_formulas)
