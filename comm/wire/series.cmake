# The series bodies: K-line, minute lines, ticks, level-2 lists, queues, downloads.
target_sources(qel_wire PRIVATE wireseries.cpp)
