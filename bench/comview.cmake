# The fixed view's 25-cell multi-security K-line screen at 1920x1080: one Page Down with the
# charts taking their bars, against building the screen anew for the same page.
qel_bench(bench_comview SOURCES ${CMAKE_CURRENT_LIST_DIR}/comview_bench.cpp
          LIBS qel_intraday qel_wnd Qt6::Widgets)
target_compile_definitions(bench_comview PRIVATE QEL_PROGRAM_DIR="${QEL_PROGRAM_DIR}")
add_dependencies(bench_comview qel_vandel_formulas)
