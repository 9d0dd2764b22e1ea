// The worker sockets' registry and the ordered stop of the worker threads.
#include "comm/workerstop.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "app/applogs.h"
#include "comm/basefilerefresh.h"
#include "comm/heartbeat.h"
#include "comm/hqsocket.h"
#include "comm/morningfetch.h"
#include "comm/startupfetch.h"

namespace {

std::mutex g_lock;
std::vector<const CHqSocket*> g_sockets;

}  // namespace

void RegisterWorkerSocket(const CHqSocket* sock) {
  if (!sock) return;
  std::lock_guard<std::mutex> g(g_lock);
  if (std::find(g_sockets.begin(), g_sockets.end(), sock) == g_sockets.end()) g_sockets.push_back(sock);
}

void UnregisterWorkerSocket(const CHqSocket* sock) {
  std::lock_guard<std::mutex> g(g_lock);
  g_sockets.erase(std::remove(g_sockets.begin(), g_sockets.end(), sock), g_sockets.end());
}

void ShutdownWorkerSockets() {
  // Held while shutting: a socket's owner unregisters before the socket goes.
  std::lock_guard<std::mutex> g(g_lock);
  for (const CHqSocket* s : g_sockets) s->Shutdown();
}

int WorkerSocketCount() {
  std::lock_guard<std::mutex> g(g_lock);
  return static_cast<int>(g_sockets.size());
}

int StopWorkerThreads(DWORD waitMs) {
  g_bWorkerStop = true;
  ShutdownWorkerSockets();
  int left = 0;
  auto note = [&left](BOOL ended, const char* name) {
    if (ended) return;
    ++left;
    g_DebugLog.WriteLog("shut-down: %s did not end in time", name);
  };
  if (IsHeartbeatRunning()) note(StopHeartbeatThread(waitMs), "the heartbeat thread");
  if (IsStartupFetchRunning()) note(WaitStartupFetch(waitMs), "the start-up fetch thread");
  if (IsStartupFetch2Running()) note(WaitStartupFetch2(waitMs), "the morning fetch thread");
  // The comment fetch thread belongs to the panels: the close stops it right after these.
  if (IsBaseFileRefreshRunning()) note(WaitBaseFileRefresh(waitMs), "the base-file refresh thread");
  return left;
}
