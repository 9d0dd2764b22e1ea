// The morning refresh over the cooperating host: the keys taken on the UI thread, the batches
// asked over a connection of its own, each answer handed to the UI thread with a sent message.
#include "comm/morningfetch.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/applogs.h"
#include "comm/directhost.h"
#include "comm/hostlist.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "comm/seckeys.h"
#include "comm/startupfetch.h"
#include "comm/wire/wirequotes.h"
#include "datastore/hqdatamgr.h"
#include "platform/wnd/winapi.h"

namespace {

// Fetches statistics for the stored securities in batches on a detached thread, one run at a time.
// The starter gathers the keys, claims the slot and parks them in g_keys; the thread copies them,
// logs in on its own connection and sends each answer to the frame, whose handler passes it to the
// protocol object. g_lock guards g_bRunning and g_keys; g_ended wakes waiters once the slot is
// free.
std::mutex g_lock;
std::condition_variable g_ended;
bool g_bRunning = false;             // the handle slot
std::vector<wire::KeyStamp> g_keys;  // taken by StartStartupFetchThread2 for the thread

void EndSlot() {
  std::lock_guard<std::mutex> g(g_lock);
  g_bRunning = false;
  g_keys.clear();
  g_ended.notify_all();
}

int Fetch(HWND frame, const std::vector<wire::KeyStamp>& keys) {
  char user[wire::kLoginUserField], realm[wire::kMaxRealm + 1], address[64] = {};
  wire::LoginKeys lk;
  int port = 0, entry = 0;
  if (!g_pHqProtocol ||
      !g_pHqProtocol->GetSessionKeys(user, sizeof user, &lk, realm, sizeof realm))
    return 0;
  CDirectHost host;
  bool ok = GetListHost(&g_HostLists[kListCoo], address, sizeof address, &port, &entry, FALSE) &&
            host.Connect(address, port, (DWORD)g_LoginCfg.nLogoTimeOut * 1000, &g_bWorkerStop) == 0 &&
            host.Login(user, realm, lk);
  // The session keys are wiped whether or not the login succeeded, so this must stay ahead of the
  // early return.
  wire::WipeBytes(&lk, sizeof lk);
  if (!ok) {
    g_DebugLog.WriteLog("morning refresh: no login at the cooperating host %s:%d", address, port);
    return 0;
  }
  int answered = 0;
  for (size_t at = 0; at < keys.size() && !g_bWorkerStop.load(); at += kMorningBatch) {
    // The last batch takes what is left: 200 keys go out as 80, 80 and 40.
    size_t n = std::min<size_t>(kMorningBatch, keys.size() - at);
    std::vector<BYTE> body;
    MorningAnswer answer;
    answer.function = wire::kFuncStatBlock;
    if (!wire::EncodeKeyStampRequest(wire::kFuncStatBlock, &keys[at], n, &body) ||
        !host.Ask(body, 0, &answer.body))
      break;
    ++answered;
    // answer lives on this thread's stack, so the call has to block until the frame has used it; a
    // posted message would leave the frame a dangling pointer.
    if (frame && IsWindow(frame)) SendMessage(frame, kMsgMorningData, (WPARAM)&answer, 0);
  }
  host.Close();
  return answered;
}

}  // namespace

BOOL StartStartupFetchThread2(HWND hFrame) {
  if (!g_pHqDataMgr || g_HostLists[kListCoo].nCount <= 0) return FALSE;
  std::vector<wire::KeyStamp> keys;
  int count = g_pHqDataMgr->GetStockCount(10);
  for (int i = 0; i < count; ++i) {
    wire::KeyStamp k;
    if (SecKeyOfStock(g_pHqDataMgr->GetStockByIndex(i), &k.key)) keys.push_back(k);
  }
  if (keys.empty()) return FALSE;
  std::lock_guard<std::mutex> g(g_lock);
  // The test and the claim share one lock, so two callers cannot both start a thread. The new
  // thread needs the same lock to copy g_keys and so waits until this returns.
  if (g_bRunning) return FALSE;
  g_keys.swap(keys);
  g_bRunning = true;
  try {
    std::thread(StartupFetchThread2, (LPVOID)hFrame).detach();
  } catch (...) {
    // No thread exists to call EndSlot, so the slot is given back here; otherwise later starts
    // would be turned away.
    g_bRunning = false;
    g_keys.clear();
    return FALSE;
  }
  return TRUE;
}

DWORD StartupFetchThread2(LPVOID hFrame) {
  std::vector<wire::KeyStamp> keys;
  {
    std::lock_guard<std::mutex> g(g_lock);
    keys = g_keys;
  }
  int answered = Fetch(static_cast<HWND>(hFrame), keys);
  EndSlot();
  return (DWORD)answered;
}

BOOL IsStartupFetch2Running() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_bRunning ? TRUE : FALSE;
}

BOOL WaitStartupFetch2(DWORD dwMs) {
  std::unique_lock<std::mutex> lk(g_lock);
  // Returns at once when the slot is free; the predicate is tested again after a wake, so a
  // spurious one does not end the wait.
  return g_ended.wait_for(lk, std::chrono::milliseconds(dwMs), [] { return !g_bRunning; }) ? TRUE
                                                                                            : FALSE;
}

int OnMorningRefreshData(WPARAM wParam) {
  const MorningAnswer* a = reinterpret_cast<const MorningAnswer*>(wParam);
  if (!a || !g_pHqProtocol) return -1;
  return g_pHqProtocol->ApplyByCodeListBody(a->function, a->body.data(), (int)a->body.size(),
                                            nullptr, 0);
}
