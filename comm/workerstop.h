// The end of the communication's worker threads at shut-down: every socket a worker thread holds
// is registered while it lives, so that the close can shut them all (blocked reads and connects
// return at once) before it waits for each thread in turn; no thread is terminated.
#pragma once

#include "platform/win/wintypes.h"

class CHqSocket;

// A worker's socket for the time it lives (registering twice keeps one entry).
void RegisterWorkerSocket(const CHqSocket* sock);
void UnregisterWorkerSocket(const CHqSocket* sock);
// Every registered socket shut down in both directions (any thread).
void ShutdownWorkerSockets();
// The number of sockets registered now.
int WorkerSocketCount();

// The close's wait for the workers: the stop flag set, their sockets shut, then each thread
// whose slot is held waited for at most waitMs, in this order: the heartbeat, the start-up
// fetch, the start-up fetch over the cooperating host, the base-file refresh. The number of
// threads still running afterwards (each logged by name).
int StopWorkerThreads(DWORD waitMs);
