# The snapshot, sorted-page, ranking, main-force, detail and supplementary bodies.
target_sources(qel_wire PRIVATE wirequotes.cpp)
