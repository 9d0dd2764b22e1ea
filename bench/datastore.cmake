# The data store: loading the code tables of 10,000 securities, and lookups by code.
qel_bench(bench_datastore SOURCES ${CMAKE_CURRENT_LIST_DIR}/datastore_bench.cpp LIBS qel_datastore)
