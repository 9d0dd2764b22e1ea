# The code and name matcher and the related-security lookups: part of qel_datastore.
include_guard(GLOBAL)
target_sources(qel_datastore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/codematcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classify/relatedstocks.cpp)
