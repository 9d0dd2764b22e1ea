// The heartbeat thread: a login with the keys of the program's login to the primary quote host
// each verification period; the rights check each rights period.
#include "comm/heartbeat.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/applogs.h"
#include "comm/directhost.h"
#include "comm/hostlist.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "comm/startupfetch.h"
#include "app/rightsrecord.h"

// StartHeartbeatThread claims the slot and launches a detached thread, which sleeps on g_cv until
// the nearer of its two deadlines and leaves its findings in these two atomics. As nothing can
// join the thread, g_bRunning is the sign that it has ended; StopHeartbeatThread waits on g_cv for
// it to clear. g_lock guards the slot, the stop flag and the periods.
std::atomic<int> g_bHeartbeatActive{0};
std::atomic<int> g_bRightsRefused{0};

namespace {

std::mutex g_lock;
std::condition_variable g_cv;
bool g_bRunning = false;   // the handle slot
bool g_bStop = false;
DWORD g_dwVerifyMs = kHeartbeatVerifyMs;
DWORD g_dwRightsMs = kHeartbeatRightsMs;

// The user once more: a connection of its own and the login with the kept keys.
bool VerifyUser() {
  char user[wire::kLoginUserField], realm[wire::kMaxRealm + 1], address[64] = {};
  wire::LoginKeys keys;
  int port = 0;
  // Without kept session keys the check fails before any connection is tried.
  if (!g_pHqProtocol || !g_pHqProtocol->GetSessionKeys(user, sizeof user, &keys, realm,
                                                       sizeof realm))
    return false;
  bool ok = false;
  if (GetPrimaryQuoteHost(address, sizeof address, &port)) {
    CDirectHost host;
    ok = host.Connect(address, port, (DWORD)g_LoginCfg.nLogoTimeOut * 1000, &g_bWorkerStop) == 0 &&
         host.Login(user, realm, keys);
    host.Close();
  }
  wire::WipeBytes(&keys, sizeof keys);
  if (!ok) g_DebugLog.WriteLog("heartbeat: the user was not verified at %s:%d", address, port);
  return ok;
}

}  // namespace

DWORD HeartbeatThread(LPVOID /*pFrame*/) {
  DWORD verifyMs, rightsMs;
  {
    std::lock_guard<std::mutex> g(g_lock);
    verifyMs = g_dwVerifyMs;
    rightsMs = g_dwRightsMs;
  }
  // The first verification is due at once, the first rights check only after a full period.
  auto nextVerify = std::chrono::steady_clock::now();
  auto nextRights = nextVerify + std::chrono::milliseconds(rightsMs);
  for (;;) {
    {
      std::unique_lock<std::mutex> lk(g_lock);
      // StopHeartbeatThread wakes this wait; g_bWorkerStop does not notify g_cv, so during a wait
      // it may be noticed only at the next deadline.
      g_cv.wait_until(lk, std::min(nextVerify, nextRights),
                      [] { return g_bStop || g_bWorkerStop.load(); });
      if (g_bStop || g_bWorkerStop.load()) break;
    }
    auto now = std::chrono::steady_clock::now();
    if (now >= nextVerify) {
      if (VerifyUser()) g_bHeartbeatActive = 1;
      // Counted from the end of the verification, so a slow host cannot make cycles pile up: one
      // taking 7 s starts again after 27 s.
      nextVerify = std::chrono::steady_clock::now() + std::chrono::milliseconds(verifyMs);
    }
    if (now >= nextRights) {
      if (CheckUserRightLetters()) {
        // The frame's timer 5 ends the program on this finding.
        g_bRightsRefused = 1;
        g_DebugLog.WriteLog("heartbeat: a feature in use lacks its rights letter");
      }
      nextRights = now + std::chrono::milliseconds(rightsMs);
    }
  }
  std::lock_guard<std::mutex> g(g_lock);
  g_bRunning = false;
  g_cv.notify_all();
  return 0;
}

BOOL StartHeartbeatThread(void* pFrame, DWORD dwVerifyMs, DWORD dwRightsMs) {
  std::lock_guard<std::mutex> g(g_lock);
  if (g_bRunning) return FALSE;
  g_bRunning = true;
  // An earlier stop leaves the flag set; it is cleared only once the old thread has given up the
  // slot.
  g_bStop = false;
  // Zero selects the default period, which keeps the loop from spinning.
  g_dwVerifyMs = dwVerifyMs ? dwVerifyMs : kHeartbeatVerifyMs;
  g_dwRightsMs = dwRightsMs ? dwRightsMs : kHeartbeatRightsMs;
  try {
    // The new thread blocks on g_lock until this function returns.
    std::thread(HeartbeatThread, pFrame).detach();
  } catch (...) {
    g_bRunning = false;
    return FALSE;
  }
  return TRUE;
}

BOOL StopHeartbeatThread(DWORD dwWaitMs) {
  std::unique_lock<std::mutex> lk(g_lock);
  g_bStop = true;
  g_cv.notify_all();
  // The wait releases g_lock, which the thread needs to clear its slot. After a time-out the stop
  // request stands.
  return g_cv.wait_for(lk, std::chrono::milliseconds(dwWaitMs), [] { return !g_bRunning; })
             ? TRUE
             : FALSE;
}

BOOL IsHeartbeatRunning() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_bRunning ? TRUE : FALSE;
}

// Reading and clearing are one step, so a mark set meanwhile is kept for the next call.
BOOL TakeHeartbeatActivity() { return g_bHeartbeatActive.exchange(0) ? TRUE : FALSE; }
