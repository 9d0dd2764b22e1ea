// The probes: per host index a slot with its socket, cancel flag and thread; the probe's exchange
// within one second; the search for the fastest host of a list.
#include "comm/hostprobe.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/applogs.h"
#include "comm/hqsocket.h"
#include "comm/proxy.h"
#include "comm/wire/wirebodies.h"
#include "comm/wire/wirecodes.h"
#include "comm/wire/wireprobe.h"
#include "platform/wnd/winapi.h"

// Measures how quickly the hosts of a list answer and picks the best one. A probe has a
// ProbeState, kept in the slot of its host index; ProbeWith resets the table entry, lets RunProbe
// talk to the host and stores what came back, and only then is the state marked done.
// FindFastestHost starts a thread per host, pumps messages until they end and compares the
// entries. g_slotLock guards the slots and is taken before a state's own mutex; the probe threads
// take just the latter. CAddressProbe runs the same exchange without slot or table.
HostSpeedEntry g_HostSpeed[kMaxListHosts];
int32_t g_bSpeedTestRunning = 0;

namespace {

using Clock = std::chrono::steady_clock;

// What a probe thread shares with the slot; the thread holds it, so a thread left to end by
// itself never touches freed memory.
struct ProbeState {
  CHqSocket sock;
  std::atomic<bool> cancel{false};
  std::mutex m;
  std::condition_variable cv;
  // Written and read under m; set as the probe's last act, after its socket is closed and its
  // table entry stored.
  bool done = false;
};

struct ProbeSlot {
  std::shared_ptr<ProbeState> state;   // the probe under way or the last one
  std::thread thread;
};

std::mutex g_slotLock;
ProbeSlot g_slots[kMaxListHosts];
std::atomic<bool> g_searching{false};

bool ValidIndex(int i) { return i >= 0 && i < kMaxListHosts; }

// Each field is an atomic store of its own, so the entry does not change as one unit; wait for the
// probe to end before relying on the fields together. The probed field is left alone.
void StoreEntry(int i, int32_t load, int32_t capacity, int32_t delay) {
  HostSpeedEntry& e = g_HostSpeed[i];
  std::atomic_ref<int32_t>(e.load).store(load);
  std::atomic_ref<int32_t>(e.capacity).store(capacity);
  std::atomic_ref<int32_t>(e.delay).store(delay);
}

// Whole milliseconds left, cut downwards: 0.6 ms gives 0. Callers take 0 as expired and do not
// pass it on to a socket call.
DWORD Left(Clock::time_point deadline) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return ms <= 0 ? 0 : (DWORD)ms;
}

// One answer frame, header and body, all of it before the deadline.
bool ReadFrameBy(const CHqSocket& sock, Clock::time_point deadline, wire::AnswerHead* h,
                 std::vector<BYTE>* body) {
  BYTE raw[wire::kAnswerHeadSize];
  DWORD left = Left(deadline);
  if (!left || sock.RecvWithin(raw, sizeof raw, left) != 0 ||
      wire::DecodeAnswerHead(raw, sizeof raw, h) != wire::Fault::None)
    return false;
  std::vector<BYTE> wireBody(h->wireLen);
  // The body gets what the header left over: if the header took 300 ms of 1000, about 700 remain.
  // An empty body skips the receive, so a header that came in time is enough.
  if (h->wireLen && (!(left = Left(deadline)) ||
                     sock.RecvWithin(wireBody.data(), wireBody.size(), left) != 0))
    return false;
  return wire::InflateAnswerBody(*h, wireBody.data(), wireBody.size(), body) == wire::Fault::None;
}

// The exchange of one probe on st->sock; 1 with the answer in *a and the delay in *delay.
int RunProbe(ProbeState* st, bool extended, const char* address, int port,
             wire::StatusAnswer* a, int* delay) {
  // The clock starts before the connect, so the delay covers connecting, the greeting, the request
  // and the answer, and all of them share one deadline.
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + std::chrono::milliseconds(kProbeTimeout);
  ProxySettings proxy = g_ProxySettings;
  char msg[256];
  BOOL open = DirectConnect(st->sock, proxy, address, port, kProbeTimeout, msg, sizeof msg,
                            &st->cancel);
  // The local copy of the proxy settings is wiped before the result is looked at, so it goes on
  // failure too.
  WipeProxySettings(&proxy);
  if (!open || st->cancel.load()) return 0;
  DWORD left = Left(deadline);
  wire::AnswerHead h;
  std::vector<BYTE> body;
  wire::HelloBody hello;
  // The greeting must be read before anything is sent. A host of the other kind ends the probe
  // here, since the status function differs between the two.
  if (!left || !ReadFrameBy(st->sock, deadline, &h, &body) || !h.IsHello() ||
      wire::DecodeHello(body.data(), body.size(), &hello) != wire::Fault::None ||
      hello.hostKind != (extended ? 1 : 0))
    return 0;
  const WORD function = extended ? wire::kFuncDsStatusProbe : wire::kFuncStatusProbe;
  std::vector<BYTE> req, frame;
  wire::EncodeStatusProbeRequest(function, &req);
  if (!wire::BuildRequest(&frame, 1, wire::kKindStatusProbe, 1, req.data(), req.size()) ||
      frame.size() != wire::kStatusProbeRequestSize)
    return 0;
  if (!(left = Left(deadline)) || st->sock.SendAll(frame.data(), frame.size(), left) != 0) return 0;
  // The answer must echo the function, requester 1 and the kind of the request; anything else
  // arriving first counts as a failure, not as something to skip.
  if (!ReadFrameBy(st->sock, deadline, &h, &body) || body.size() != wire::kStatusAnswerSize ||
      h.IsError() || h.IsHello() || h.function != function ||
      h.requesterId != 1 || h.answerKind != wire::kKindStatusProbe ||
      wire::DecodeStatusAnswer(body.data(), body.size(), a) != wire::Fault::None)
    return 0;
  // The delay is kept below kProbeUnmeasured, because that value marks a failure in the table.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  *delay = ms < 0 ? 0 : ms >= kProbeUnmeasured ? kProbeUnmeasured - 1 : (int)ms;
  return 1;
}

int ProbeWith(const std::shared_ptr<ProbeState>& st, int nKind, int nIndex) {
  if (!ValidIndex(nIndex) || nKind < 0 || nKind >= kHostListKinds) return 0;
  // Reset before the list is checked, so a failed probe, or an index past the list's end, leaves
  // the entry unmeasured and not with an older result.
  ResetHostSpeed(nIndex);
  // The trade centres are quote hosts (the trading host verifies its accounts there): their status
  // packet is the quote hosts' one.
  const HostList& list = g_HostLists[nKind];
  if (nIndex >= list.nCount) return 0;
  // The probe works on its own copy of the host while it connects and waits.
  HostInfo host = list.Hosts[nIndex];
  wire::StatusAnswer a;
  int delay = kProbeUnmeasured;
  int r = RunProbe(st.get(), IsExtendedHostList(nKind) != FALSE, host.Address, host.nPort, &a,
                   &delay);
  st->sock.Close();
  if (r) StoreEntry(nIndex, a.load, a.capacity, delay);
  return r;
}

}  // namespace

BOOL IsExtendedHostList(int nKind) {
  return nKind == kListDs || nKind == kListDsV || nKind == kListDs2 || nKind == kListCoo;
}

void ResetHostSpeed(int nIndex) {
  if (ValidIndex(nIndex)) StoreEntry(nIndex, -1, 0, kProbeUnmeasured);
}

HostSpeedEntry GetHostSpeed(int nIndex) {
  HostSpeedEntry out{0, -1, 0, kProbeUnmeasured};
  if (!ValidIndex(nIndex)) return out;
  HostSpeedEntry& e = g_HostSpeed[nIndex];
  out.probed = std::atomic_ref<int32_t>(e.probed).load();
  out.load = std::atomic_ref<int32_t>(e.load).load();
  out.capacity = std::atomic_ref<int32_t>(e.capacity).load();
  out.delay = std::atomic_ref<int32_t>(e.delay).load();
  return out;
}

BOOL IsHostSpeedUsable(const HostSpeedEntry& e) {
  return e.delay != kProbeUnmeasured && e.capacity >= 1 && e.capacity <= 500000 && e.load >= 0 &&
         e.load <= 500000;
}

int ProbeHostSpeed(int nKind, int nIndex) {
  if (!ValidIndex(nIndex)) return 0;
  std::shared_ptr<ProbeState> st = std::make_shared<ProbeState>();
  {
    std::lock_guard<std::mutex> g(g_slotLock);
    // CloseProbeSocket reaches this probe unless another one of the index still runs.
    ProbeSlot& slot = g_slots[nIndex];
    // A slot is free when it was never used or its last probe is done. Otherwise this probe still
    // runs, but outside the slot.
    bool free = !slot.state;
    if (!free) {
      std::lock_guard<std::mutex> d(slot.state->m);
      free = slot.state->done;
    }
    if (free) slot.state = st;
  }
  int r = ProbeWith(st, nKind, nIndex);
  // done changes under the mutex that FinishHostProbe waits with, so the wake-up cannot slip
  // between its test and its wait.
  std::lock_guard<std::mutex> d(st->m);
  st->done = true;
  st->cv.notify_all();
  return r;
}

void CloseProbeSocket(int nIndex) {
  if (!ValidIndex(nIndex)) return;
  std::shared_ptr<ProbeState> st;
  {
    std::lock_guard<std::mutex> g(g_slotLock);
    // The shared pointer is copied under the lock and used after it, so the state stays alive even
    // if the slot gets a new one meanwhile.
    st = g_slots[nIndex].state;
  }
  if (!st) return;
  // The flag goes first: the connect is given it and RunProbe tests it right afterwards, which
  // covers a probe that is not yet connected. The probe thread closes the socket itself.
  st->cancel = true;
  st->sock.Shutdown();
}

BOOL StartHostProbe(int nKind, int nIndex) {
  if (!ValidIndex(nIndex)) return FALSE;
  std::lock_guard<std::mutex> g(g_slotLock);
  ProbeSlot& slot = g_slots[nIndex];
  if (slot.state) {
    std::lock_guard<std::mutex> d(slot.state->m);
    if (!slot.state->done) return FALSE;
  }
  // Assigning to a thread object that is still joinable would terminate the program. Joining under
  // g_slotLock cannot deadlock, as the probe thread does not take that lock.
  if (slot.thread.joinable()) slot.thread.join();   // ended: joins at once
  auto st = std::make_shared<ProbeState>();
  try {
    // The thread captures its own reference to the state, which is what allows FinishHostProbe to
    // detach it.
    slot.thread = std::thread([st, nKind, nIndex] {
      ProbeWith(st, nKind, nIndex);
      std::lock_guard<std::mutex> d(st->m);
      st->done = true;
      st->cv.notify_all();
    });
  } catch (...) {
    // The slot still holds its former state, which is done or empty, so a later call can try
    // again.
    return FALSE;
  }
  slot.state = st;
  return TRUE;
}

BOOL HostProbeRunning(int nIndex) {
  if (!ValidIndex(nIndex)) return FALSE;
  std::shared_ptr<ProbeState> st;
  {
    std::lock_guard<std::mutex> g(g_slotLock);
    // After FinishHostProbe this is FALSE even for a detached probe that still runs;
    // StartHostProbe goes by done and keeps refusing the index until that probe ends.
    if (!g_slots[nIndex].thread.joinable()) return FALSE;
    st = g_slots[nIndex].state;
  }
  std::lock_guard<std::mutex> d(st->m);
  return !st->done;
}

void FinishHostProbe(int nIndex, DWORD waitMs) {
  if (!ValidIndex(nIndex)) return;
  CloseProbeSocket(nIndex);
  std::lock_guard<std::mutex> g(g_slotLock);
  ProbeSlot& slot = g_slots[nIndex];
  if (!slot.thread.joinable()) return;
  bool done;
  {
    std::unique_lock<std::mutex> d(slot.state->m);
    // The predicate is tested before waiting, so a probe that is already done costs no time.
    // g_slotLock stays held meanwhile, which blocks work on other slots for up to waitMs.
    done = slot.state->cv.wait_for(d, std::chrono::milliseconds(waitMs),
                                   [&] { return slot.state->done; });
  }
  if (done) {
    slot.thread.join();
  } else {
    slot.thread.detach();
  }
}

int FindFastestHost(int nKind, void (*pump)()) {
  if (nKind < 0 || nKind >= kHostListKinds) return -2;
  const int count = g_HostLists[nKind].nCount;
  if (count <= 0) return -2;
  // exchange claims the search in one step. A pumped message that leads back here therefore gets
  // -3 instead of a second search.
  if (std::atomic_ref<int32_t>(g_bSpeedTestRunning).load() || g_searching.exchange(true))
    return -3;
  std::vector<bool> started(count, false);
  for (int i = 0; i < count && i < kMaxListHosts; ++i) started[i] = StartHostProbe(nKind, i);
  // Each probe ends within its second; the wait allows for a slow start of the threads.
  const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(kProbeTimeout + 2000);
  for (;;) {
    bool running = false;
    for (int i = 0; i < count && !running; ++i) running = started[i] && HostProbeRunning(i);
    if (!running || Clock::now() >= giveUp) break;
    if (pump) {
      pump();
    } else {
      QelPumpMessages();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kFastestPumpMs));
  }
  int best = -1;
  int bestDelay = kProbeUnmeasured;
  for (int i = 0; i < count; ++i) {
    // A host whose probe did not start is left out, since its entry may come from an earlier run.
    if (!started[i]) continue;
    FinishHostProbe(i, 300);
    HostSpeedEntry e = GetHostSpeed(i);
    // The strict comparison keeps the first of equal delays: with 40, 25 and 25 ms, index 1 wins.
    if (IsHostSpeedUsable(e) && e.delay < bestDelay) {
      bestDelay = e.delay;
      best = i;
    }
  }
  g_DebugLog.WriteLog("fastest host of list %d: %d (%d ms)", nKind, best,
                      best >= 0 ? bestDelay : -1);
  g_searching = false;
  return best;
}

// What a CAddressProbe shares with its thread. The initial result is the one a failed probe
// reports.
struct CAddressProbe::Shared {
  ProbeState probe;
  HostSpeedEntry result{1, -1, 0, kProbeUnmeasured};
};

CAddressProbe::CAddressProbe(const char* address, int port, BOOL bExtended)
    : m_shared(std::make_shared<Shared>()) {
  std::shared_ptr<Shared> sh = m_shared;
  // The text is copied because the caller's pointer need not outlive the constructor; null becomes
  // an empty address.
  std::string addr = address ? address : "";
  bool extended = bExtended != FALSE;
  try {
    m_thread = std::thread([sh, addr, port, extended] {
      wire::StatusAnswer a;
      int delay = kProbeUnmeasured;
      int r = RunProbe(&sh->probe, extended, addr.c_str(), port, &a, &delay);
      sh->probe.sock.Close();
      std::lock_guard<std::mutex> g(sh->probe.m);
      if (r) sh->result = HostSpeedEntry{1, a.load, a.capacity, delay};
      sh->probe.done = true;
    });
  } catch (...) {
    std::lock_guard<std::mutex> g(sh->probe.m);
    // Without a thread nobody else would set done, and a caller polling Done would wait forever;
    // Result then reports a failure.
    sh->probe.done = true;
  }
}

CAddressProbe::~CAddressProbe() {
  Cancel();
  if (m_thread.joinable()) m_thread.join();   // a cancelled probe ends within 50 ms
}

BOOL CAddressProbe::Done() const {
  std::lock_guard<std::mutex> g(m_shared->probe.m);
  return m_shared->probe.done;
}

void CAddressProbe::Cancel() {
  m_shared->probe.cancel = true;
  m_shared->probe.sock.Shutdown();
}

HostSpeedEntry CAddressProbe::Result() const {
  std::lock_guard<std::mutex> g(m_shared->probe.m);
  return m_shared->result;
}
