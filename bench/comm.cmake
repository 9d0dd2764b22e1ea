# The codec on snapshot answers of the live demo market: the host's compression (libdeflate) by
# level against zlib's deflate with kept states and against compress2, the program's decoding
# into its store against zlib's uncompress alone, encoding against copying the bytes.
qel_bench(bench_comm SOURCES ${CMAKE_CURRENT_LIST_DIR}/comm_bench.cpp
          LIBS qel_comm qel_wire qel_quotehost PkgConfig::LIBDEFLATE)
