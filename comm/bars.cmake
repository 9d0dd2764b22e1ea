# The extended K-line page and the day-statistics cache of the protocol object.
target_sources(qel_comm PRIVATE hqbars.cpp)
