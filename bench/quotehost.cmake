# The quote host's throughput: snapshot batches of 80 securities asked back to back by 1 to 200
# clients over the loopback against the live demo market, and the live market's own Advance.
qel_bench(bench_quotehost SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotehost_bench.cpp
          ${CMAKE_SOURCE_DIR}/tests/quotehost_live/snapclient.cpp
          LIBS qel_quotehost qel_net)
