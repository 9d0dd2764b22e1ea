# The broker web pages, the custom-sector list and colours and the small settings files: part of
# qel_appcore.
include_guard(GLOBAL)
target_sources(qel_appcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/settings/brokerpages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings/sectorlist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings/smallfiles.cpp)
