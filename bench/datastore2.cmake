# The data store's history and ex-rights work: forward adjustment and weekly grouping of 10,000
# day bars.
qel_bench(bench_datastore2 SOURCES ${CMAKE_CURRENT_LIST_DIR}/datastore2_bench.cpp LIBS qel_datastore)
