# The security predicates, the marks and global helpers (app/features) and the names, codes and
# display helpers and the board index (classify/names.cpp,
# classify/boardindex.cpp): part of qel_datastore, which their callers in the store use.
include_guard(GLOBAL)
target_sources(qel_datastore PRIVATE
  ${CMAKE_SOURCE_DIR}/app/features/stockpreds.cpp
  ${CMAKE_SOURCE_DIR}/app/features/marks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classify/names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classify/boardindex.cpp)
# The painters draw through the drawing toolkit (which does not use the store).
target_link_libraries(qel_datastore PUBLIC qel_toolkit)
