# The security predicates, the user's security marks, the names, codes and display helpers and
# the board index: part of qel_datastore.
include_guard(GLOBAL)
target_sources(qel_datastore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/classify/stockpreds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classify/stockmarks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classify/names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classify/boardindex.cpp)
