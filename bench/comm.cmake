# Decoding a stream of compressed snapshot answers (header checks, split, inflate) against zlib's
# uncompress of the same bodies alone.
qel_bench(bench_comm SOURCES ${CMAKE_CURRENT_LIST_DIR}/comm_bench.cpp LIBS qel_wire)
