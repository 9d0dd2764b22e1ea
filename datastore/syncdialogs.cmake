# The ex-rights query dialog, beside the synchronisation it reads after.
target_sources(qel_storesync PRIVATE sync/gbbqquery.cpp)
target_link_libraries(qel_storesync PUBLIC qel_ctl)
