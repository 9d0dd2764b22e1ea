# The extended K-line page and the day-statistics cache of a security.
target_sources(qel_wire PRIVATE wirebars.cpp)
