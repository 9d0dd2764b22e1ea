# The extended host: its requests and answers, the connect dialog and the base-file refresh.
target_sources(qel_comm PRIVATE hqextans.cpp hqextlists.cpp dsconnect.cpp basefilerefresh.cpp)
target_link_libraries(qel_comm PRIVATE PkgConfig::NETTLE)
# The extended host's connect dialog is still here, beside the connect road that opens it.
target_link_libraries(qel_comm PRIVATE qel_ctl)
