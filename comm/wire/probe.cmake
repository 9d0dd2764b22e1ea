# The status probe's codec.
target_sources(qel_wire PRIVATE wireprobe.cpp)
