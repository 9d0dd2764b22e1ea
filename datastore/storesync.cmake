# The post-login data synchronisation: its own target, since it drives the quote-host protocol
# (qel_comm links qel_datastore) and rewrites base.dbf through Hestel.
add_library(qel_storesync STATIC
  sync/postlogin_files.cpp
  sync/postlogin_packages.cpp
  sync/postlogin_tables.cpp
  sync/postlogin_runner.cpp)
target_link_libraries(qel_storesync PUBLIC qel_comm qel_datastore qel_hestel qel_appcore
                      qel_glimra qel_umbrel qel_sys)
