# The small application features: the manifests, the viewing history, the notice and help files,
# URL encoding and the cloud-data and tab-bar files in qel_appcore; the HTTP client (qel_appnet);
# the version notice and the status dialog, which read the connections (qel_appfeatures).
include_guard(GLOBAL)
target_sources(qel_appcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/util/urlencode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util/listtotext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/features/manifest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/features/usagestat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/features/notefile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/features/funchelp.cpp)
target_link_libraries(qel_appcore PUBLIC qel_glimra qel_ctl)

add_library(qel_appnet STATIC ${CMAKE_CURRENT_LIST_DIR}/net/httphelpers.cpp)
target_link_libraries(qel_appnet PUBLIC qel_appcore PRIVATE CURL::libcurl)

add_library(qel_appfeatures STATIC
  ${CMAKE_CURRENT_LIST_DIR}/features/versionnotice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/features/sysstatus.cpp)
target_link_libraries(qel_appfeatures PUBLIC qel_comm qel_datastore qel_appcore qel_ctl qel_trade)
