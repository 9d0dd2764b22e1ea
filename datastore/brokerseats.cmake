# The HK broker seat tables.
target_sources(qel_datastore PRIVATE sync/brokerseats.cpp)
