# qel_features: the checks that need the connections and the trading host (the trading-login and
# local-data checks, the help launcher and the cloud host address).
include_guard(GLOBAL)
add_library(qel_features STATIC
  ${CMAKE_CURRENT_LIST_DIR}/features/tradecheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/features/helplaunch.cpp)
target_link_libraries(qel_features PUBLIC qel_comm qel_datastore qel_appcore qel_trade qel_info
                      PRIVATE qel_docview qel_wnd)
