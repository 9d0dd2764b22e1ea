# Host probes, proxies and reconnection.
target_sources(qel_comm PRIVATE
  proxy.cpp
  hostprobe.cpp
  reconnect.cpp)
