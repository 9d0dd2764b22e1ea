# The series requests and answers of the protocol object: K-line, minute lines, auxiliaries,
# ticks, level-2 lists, queues, tick statistics, price-volume tables and downloads.
target_sources(qel_comm PRIVATE hqseriesans.cpp hqseriesdl.cpp)
