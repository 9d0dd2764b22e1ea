# The disk and memory caches of server answers, the data objects around the store and the
# history statistics.
target_sources(qel_datastore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/datacache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dataobjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hisstat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tickcache.cpp)
