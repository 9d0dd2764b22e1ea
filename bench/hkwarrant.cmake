# The warrant analysis and the fund holdings: 5,000 warrants filtered and ordered by implied
# volatility against a plain loop and std::sort of the same figures; the funds holding one
# security among 5,000 funds against a plain scan of the same records.
qel_bench(bench_hkwarrant SOURCES ${CMAKE_CURRENT_LIST_DIR}/hkwarrant_bench.cpp LIBS qel_grid)
