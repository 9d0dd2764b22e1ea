# The post-login data synchronisation (it drives the quote host's protocol and rewrites base.dbf
# through Hestel), the timed whole-market refreshes and the requests of the refresh dialogs.
target_sources(qel_comm PRIVATE
  sync/postlogin_files.cpp
  sync/postlogin_packages.cpp
  sync/postlogin_tables.cpp
  sync/postlogin_runner.cpp
  sync/timedrefresh.cpp
  sync/refreshrun.cpp)
target_link_libraries(qel_comm PUBLIC qel_hestel qel_glimra qel_umbrel)
