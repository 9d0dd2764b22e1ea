# The timed refreshes and the refresh dialogs 525 and 526: their own target, since they send
# through the protocol object (qel_comm links qel_datastore) and run dialogs of the control layer.
add_library(qel_storerefresh STATIC
  ${CMAKE_CURRENT_LIST_DIR}/classify/timedrefresh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync/refreshrun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync/refreshdlgs.cpp)
target_link_libraries(qel_storerefresh PUBLIC qel_comm qel_datastore qel_ctl qel_docview
                      qel_appcore)
