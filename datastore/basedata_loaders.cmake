# The small data holders and the base-data loaders with their marks (base.dbf through Hestel).
target_sources(qel_datastore PRIVATE
  basedata/extralists.cpp
  basedata/baseloaders.cpp)
target_link_libraries(qel_datastore PRIVATE qel_hestel)
