# The HK broker seat tables and the date ranges of the local history files.
target_sources(qel_datastore PRIVATE sync/brokerseats.cpp localdates.cpp)
