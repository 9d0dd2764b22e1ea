# Services of the frame and the views: the update record, the host-list choice and the
# configuration readers, the waits for the sector data, the heartbeat and the morning refresh, and
# the ordered stop of the worker threads.
target_sources(qel_comm PRIVATE autoupflag.cpp configreaders.cpp blockwait.cpp heartbeat.cpp morningfetch.cpp
               workerstop.cpp)
