# The quote host's throughput and CPU: snapshot batches of 80 securities asked back to back by 1
# to 2,000 clients over the loopback against the live demo market, compressed by the host
# (libdeflate) and by zlib; the live market's Advance; the start of 5,000 securities after the
# close and at the open.
qel_bench(bench_quotehost SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotehost_bench.cpp
          ${CMAKE_SOURCE_DIR}/tests/quotehost_live/snapclient.cpp
          LIBS qel_quotehost qel_net)
