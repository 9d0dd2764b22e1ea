# The login's records that the connections, the store and the settings read below the login: the
# rights record and its checks. Their files live with the login (login/), compiled into qel_appcore.
include_guard(GLOBAL)
target_sources(qel_appcore PRIVATE ${CMAKE_SOURCE_DIR}/login/rightsrecord.cpp)
