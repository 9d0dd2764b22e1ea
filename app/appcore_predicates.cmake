# The rights and edition predicates and their inputs: part of qel_appcore (the security predicates
# and the marks are compiled into qel_datastore, the trading checks into qel_features).
include_guard(GLOBAL)
target_sources(qel_appcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/features/predicates.cpp)
