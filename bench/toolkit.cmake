# The drawing toolkit: 10,000 numbers coloured against a reference (DrawNumberVsRef) into a
# memory DC, as a quote grid draws them.
qel_bench(bench_toolkit SOURCES ${CMAKE_CURRENT_LIST_DIR}/toolkit_bench.cpp LIBS qel_toolkit)
