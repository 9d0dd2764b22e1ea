# The window layer's message paths: SendMessage through a message map, a menu command with its
# update check, posting and pumping, SendMessage from a worker, mouse input translation, timers on
# the test clock, and an invalidate-paint cycle of a full-screen view.
qel_bench(bench_wnd SOURCES ${CMAKE_CURRENT_LIST_DIR}/wnd_bench.cpp LIBS qel_wnd)
