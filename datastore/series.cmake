# Merging of downloaded bars into the local history files.
target_sources(qel_datastore PRIVATE hisdownload.cpp hisfiledates.cpp todaydaybar.cpp)
