# The extended host's bodies.
target_sources(qel_wire PRIVATE wireext.cpp)
