# Host probes, proxies and reconnection.
target_sources(qel_comm PRIVATE
  proxy.cpp
  hostprobe.cpp
  reconnect.cpp
  fasthostdlg.cpp
  hostspeeddlg.cpp
  commsetdlg.cpp)

# The fastest-host wait dialog is a dialog of the control layer.
target_link_libraries(qel_comm PRIVATE qel_ctl)
