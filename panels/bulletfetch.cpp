// The scrolling-comment fetch: its settings, request 9571, the answer into the list and the worker
// thread with its own connection to the cooperating hosts.
#include "panels/bulletfetch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "comm/commentwire.h"
#include "comm/proxy.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "platform/wnd/winapi.h"
#include "records/stockrecs.h"
#include "comm/wire/wireformat.h"
#include "comm/workerstop.h"
#include "platform/sys/clock.h"
#include "platform/sys/profile.h"

// Polls a comment host on a worker thread and keeps the latest answer for the current security in
// a shared list. The UI thread publishes the security, the switch, the host state and the view
// under one lock; the worker reads them through hooks on each turn, sends a request, stores the
// answer under the list's own lock and posts a message to the view. The id and total of one answer
// go into the next request and start again from zero when the security changes. A change of host
// travels back through an atomic, which the next publish takes and saves.
BulletSettings g_BulletSettings;

namespace {

// Milliseconds. The same security is asked for at most every 15 seconds, and a connection without
// a request for more than 40 seconds is closed.
constexpr DWORD kPollEvery = 15000, kIdleClose = 40000, kConnectWait = 2000, kConnectTimeout = 5000;
constexpr DWORD kReadTimeout = 7000;

// Guards both g_target and g_state. It is held only while copying, never across network calls.
std::mutex g_targetLock;
BulletTarget g_target;
// What the UI thread publishes beside the target.
struct BulletState {
  BOOL enabled = FALSE, online = FALSE;
  HWND view = nullptr;
};
BulletState g_state;
// -1 means no change is waiting; a later choice replaces one not yet taken.
std::atomic<int> g_pendingHost{-1};
std::unique_ptr<CBulletFetcher> g_fetcher;

// Writes the low byte first whatever the machine's own order: 9571, hex 2563, becomes the bytes 63
// 25.
void Put16(BYTE* p, int v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
}
void Put32(BYTE* p, LONG v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(static_cast<DWORD>(v) >> (8 * i));
}
LONG Get32(const BYTE* p) {
  // The top byte is widened to DWORD before the shift, since shifting it as an int could run into
  // the sign bit.
  return static_cast<LONG>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24);
}

// One answer of the comment host, whose answers are not trusted: a body that would inflate beyond
// the buffer is refused before inflating. The body length, 0 for nothing usable, -1 when the
// connection cannot go on.
int ReadBulletAnswer(CHqSocket& sock, std::vector<BYTE>* body) {
  return ReadCommentAnswer(sock, body, kBulletAnswerMax, kReadTimeout);
}

}  // namespace

void LoadBulletSettings() {
  BulletSettings& s = g_BulletSettings;
  const char* cfg = g_ConnectCfg;
  s.onlyZst = static_cast<int>(GetPrivateProfileInt("Trans", "PsShow_OnlyZst", 0, cfg));
  s.breedType = static_cast<int>(GetPrivateProfileInt("Trans", "PsShow_BreedType", 0, cfg));
  s.contentType = static_cast<int>(GetPrivateProfileInt("Trans", "PsShow_ContentType", 0, cfg));
  s.instant = static_cast<int>(GetPrivateProfileInt("Trans", "PsShow_Instant", 0, cfg));
  s.speedStyle = static_cast<int>(GetPrivateProfileInt("Trans", "speedstyle", 0, cfg));
  s.colorStyle = static_cast<int>(GetPrivateProfileInt("Trans", "colorstyle", 0, cfg));
  std::lock_guard<std::mutex> hold(g_BulletComments.lock);
  // Room for all 50 records, 50 x 240 = 12000 bytes, is made at once; count alone tells how many
  // are valid.
  g_BulletComments.comments.assign(static_cast<size_t>(kBulletMaxRecords) * kBulletCommentSize, 0);
  g_BulletComments.count = 0;
}

void FreeBulletCommentList() {
  std::lock_guard<std::mutex> hold(g_BulletComments.lock);
  // Swapping with a temporary gives the memory back, whereas clear() would keep the capacity.
  std::vector<char>().swap(g_BulletComments.comments);
  g_BulletComments.count = 0;
  g_BulletComments.security = -1;
}

void BuildBulletRequest(BYTE* out, short market, const char* code, LONG lastId, LONG lastTotal, const char* broker) {
  std::memset(out, 0, kBulletRequestSize);
  // The length leaves out the first 10 bytes: 68 - 10 = 58, written twice.
  Put16(out + 6, kBulletRequestSize - 10);
  Put16(out + 8, kBulletRequestSize - 10);
  Put16(out + 10, kFuncBulletComments);
  Put16(out + 12, market);
  // Copies at most 8 bytes without a terminator; the memset has already zeroed what a shorter code
  // leaves.
  if (code) std::memcpy(out + 14, code, std::min<size_t>(std::strlen(code), 8));
  Put32(out + 41, kBulletMaxRecords);
  Put32(out + 45, lastId);
  Put32(out + 49, lastTotal);
  if (broker) std::memcpy(out + 57, broker, std::min<size_t>(std::strlen(broker), 10));
}

int StoreBulletAnswer(const BYTE* body, int length, int security, BOOL onlyLater, BulletCommentList* list,
                      LONG* total, LONG* lastId) {
  if (!body || length < 6 || !list) return -1;
  // The count is read as a signed 16-bit number, so the bytes FF FF give -1 and are treated as an
  // empty answer.
  const int count = static_cast<short>(body[0] | body[1] << 8);
  const LONG sum = Get32(body + 2);
  if (total) *total = sum;
  std::lock_guard<std::mutex> hold(list->lock);
  list->security = security;
  list->total = sum;
  if (count <= 0) {
    list->count = 0;
    return 0;
  }
  // The count in the answer is not taken at its word: a body of 966 bytes holds (966 - 6) / 240 =
  // 4 records even if it announces 50, and a partial record at the end is dropped.
  const int n = std::min({count, kBulletMaxRecords, (length - 6) / kBulletCommentSize});
  // Needed when the list was freed or never loaded, since the loop below writes straight into the
  // buffer.
  if (list->comments.size() < static_cast<size_t>(kBulletMaxRecords) * kBulletCommentSize)
    list->comments.assign(static_cast<size_t>(kBulletMaxRecords) * kBulletCommentSize, 0);
  for (int i = 0; i < n; ++i) {
    char* c = list->comments.data() + static_cast<size_t>(i) * kBulletCommentSize;
    std::memcpy(c, body + 6 + static_cast<size_t>(i) * kBulletCommentSize, kBulletCommentSize);
    // These terminators bound the strings even when the host fills a field completely; 227 is the
    // last byte before the speed at 228.
    c[6 + 21] = 0;     // code
    c[37 + 48] = 0;    // user
    c[227] = 0;        // text
  }
  list->count = onlyLater ? 0 : n;
  if (n > 0 && lastId) *lastId = Get32(reinterpret_cast<const BYTE*>(list->comments.data()) + static_cast<size_t>(n - 1) * kBulletCommentSize);
  return n;
}

void PublishBulletTarget(const BulletTarget& target) {
  std::lock_guard<std::mutex> hold(g_targetLock);
  g_target = target;
}

BulletTarget PublishedBulletTarget() {
  std::lock_guard<std::mutex> hold(g_targetLock);
  return g_target;
}

CBulletFetcher::CBulletFetcher(const HostList& list, Hooks hooks) : hosts(list), m_hooks(std::move(hooks)) {
  RegisterWorkerSocket(&m_sock);
}

CBulletFetcher::~CBulletFetcher() {
  // The worker must be joined before the socket is unregistered and destroyed, because it uses the
  // socket until it ends.
  Stop();
  UnregisterWorkerSocket(&m_sock);
}

void CBulletFetcher::Close() {
  m_sock.Close();
  connected = FALSE;
}

BOOL CBulletFetcher::Connect() {
  Close();
  if (hosts.nCount <= 0) return FALSE;
  // The index comes with the copied host list and may be out of range, so it is clamped before it
  // is used.
  hosts.nCurrent = static_cast<short>(std::clamp<int>(hosts.nCurrent, 0, hosts.nCount - 1));
  auto attempt = [&](const HostInfo& h) {
    if (g_ProxySettings.bUseProxy) {
      // Works on a private copy of the proxy settings and wipes it whether or not the attempt
      // succeeds.
      ProxySettings proxy = g_ProxySettings;
      const int r = ConnectThroughProxy(m_sock, proxy, h.Address, h.nPort, kConnectTimeout, &m_stop, nullptr);
      WipeProxySettings(&proxy);
      return r == kProxyOk;
    }
    return m_sock.Connect(h.Address, h.nPort, kConnectTimeout, &m_stop) == 0;
  };
  if (attempt(hosts.Hosts[hosts.nCurrent])) return connected = TRUE;
  m_sock.Close();
  // Wraps round, so of three hosts number 2 is followed by 0, and a single host is simply tried
  // again. The choice is reported before the attempt and kept if it fails, so the next call starts
  // from there.
  hosts.nCurrent = static_cast<short>((hosts.nCurrent + 1) % hosts.nCount);
  if (m_hooks.hostChosen) m_hooks.hostChosen(hosts.nCurrent);
  if (attempt(hosts.Hosts[hosts.nCurrent])) return connected = TRUE;
  m_sock.Close();
  return connected = FALSE;
}

// Marks the shared list as belonging to no security, so readers take nothing from it. With current
// at -1 the next valid target counts as new and is polled without waiting out the 15 seconds.
void CBulletFetcher::Clear() {
  {
    std::lock_guard<std::mutex> hold(list->lock);
    list->security = -1;
  }
  current = -1;
}

DWORD CBulletFetcher::Turn(DWORD now) {
  // Unsigned subtraction stays right when the tick count wraps: from FFFFFFF0 to 10 (hex) is 32
  // ms. The test comes before the switch is checked, so a connection left idle by switching
  // comments off is still closed.
  if (connected && now - lastPoll > kIdleClose) {
    Close();
    Clear();
  }
  if (m_hooks.enabled && !m_hooks.enabled()) return 0;
  const BulletTarget t = m_hooks.target ? m_hooks.target() : BulletTarget{};
  const bool home = t.market == 0 || t.market == 1;
  // A hook that is not set does not hold up polling. Breed type 1 leaves only securities of
  // markets 0 and 1 that are not indexes.
  if ((m_hooks.hostOnline && !m_hooks.hostOnline()) || t.index < 0 ||
      (g_BulletSettings.breedType == 1 && (t.isIndex || !home))) {
    Clear();
    return 0;
  }
  if (!connected && !Connect()) return kConnectWait;
  if (t.index == current && now - lastPoll < kPollEvery) return 0;
  // Set before sending, so a failed request also counts and the same security waits its full
  // interval.
  lastPoll = now;
  if (t.index != current) {
    // A total of zero also marks the first answer for this security, which the onlyLater test
    // below depends on.
    lastId = lastTotal = 0;
    current = t.index;
    std::lock_guard<std::mutex> hold(list->lock);
    list->total = 0;
  }
  BYTE request[kBulletRequestSize];
  BuildBulletRequest(request, t.market, t.code, lastId, lastTotal, broker ? broker : g_QSID);
  ++polls;
  if (m_sock.SendAll(request, sizeof request, kReadTimeout) != 0) {
    Close();
    return 0;
  }
  std::vector<BYTE> body;
  const int n = ReadBulletAnswer(m_sock, &body);
  // A negative result ends the connection; an answer too short to use only skips this turn.
  if (n < 0) {
    Close();
    return 0;
  }
  if (n < 6) return 0;
  const LONG previous = lastTotal;
  // Applies only to the first answer: setting 1 holds back an index's existing comments, setting 2
  // those of any security. Their last id is still kept for the next request.
  const BOOL onlyLater =
      previous == 0 && ((g_BulletSettings.instant == 1 && t.isIndex) || g_BulletSettings.instant == 2) ? TRUE : FALSE;
  const int stored = StoreBulletAnswer(body.data(), n, t.index, onlyLater, list, &lastTotal, &lastId);
  if (stored > 0 && m_hooks.notify) m_hooks.notify();
  return 0;
}

void CBulletFetcher::Start() {
  if (m_thread.joinable()) return;
  // Cleared before the thread is created; a flag left from an earlier Stop would end the loop at
  // once.
  m_stop = false;
  m_thread = std::thread([this] {
    while (!m_stop) {
      // Sleeps in slices of 100 ms so that Stop is noticed quickly. The 2000 ms asked for after a
      // failed connect add 20 more slices.
      for (int i = 0; i < 10 && !m_stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (m_stop) break;
      const DWORD wait = Turn(GetTickCount());
      for (DWORD w = 0; w < wait && !m_stop; w += 100) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    Close();
  });
}

// The flag is set before the shutdown so that a worker coming back from a socket call sees it and
// leaves. A hook must not call this, since the worker would then join itself.
void CBulletFetcher::Stop() {
  m_stop = true;
  m_sock.Shutdown();
  if (m_thread.joinable()) m_thread.join();
  Close();
}

void StartBulletFetchThread() {
  if (g_fetcher) return;
  CBulletFetcher::Hooks hooks;
  hooks.target = PublishedBulletTarget;
  hooks.enabled = [] {
    std::lock_guard<std::mutex> hold(g_targetLock);
    return g_state.enabled;
  };
  hooks.hostOnline = [] {
    std::lock_guard<std::mutex> hold(g_targetLock);
    return g_state.online;
  };
  hooks.hostChosen = NoteBulletHostChosen;
  hooks.notify = [] {
    HWND view;
    {
      std::lock_guard<std::mutex> hold(g_targetLock);
      view = g_state.view;
    }
    // Posted outside the lock and without waiting; a SendMessage could deadlock with a view's
    // thread that is waiting in Stop.
    if (view) ::PostMessage(view, kMsgBulletComments, 0, 0);
  };
  // The fetcher works on its own copy of the host list, so its moves reach the shared list only
  // through PublishBulletState.
  g_fetcher = std::make_unique<CBulletFetcher>(g_HostLists[kListCoo], std::move(hooks));
  g_fetcher->Start();
}

void NoteBulletHostChosen(int host) { g_pendingHost = host; }

void StopBulletFetchThread() {
  if (!g_fetcher) return;
  g_fetcher->Stop();
  g_fetcher.reset();
}

void PublishBulletState(int security, BOOL online, HWND view) {
  // Without a known security the target keeps index -1, which makes the worker clear the list.
  BulletTarget t;
  const StockInfo* s = g_pHqDataMgr && security >= 0 ? g_pHqDataMgr->GetStockByIndex(security) : nullptr;
  if (s) {
    t.index = security;
    t.market = s->nMarket;
    std::snprintf(t.code, sizeof t.code, "%s", s->Code);
    t.isIndex = IsIndexStock(s);
  }
  {
    std::lock_guard<std::mutex> hold(g_targetLock);
    g_target = t;
    g_state.enabled = UserSettings.PopScreen_Show ? TRUE : FALSE;
    g_state.online = online && g_pHqDataMgr ? TRUE : FALSE;
    g_state.view = view;
  }
  // Reads and resets in one step, so a choice is stored once and one made just afterwards waits
  // for the next call.
  const int chosen = g_pendingHost.exchange(-1);
  if (chosen >= 0) {
    HostList& list = g_HostLists[kListCoo];
    if (chosen < list.nCount) list.nCurrent = static_cast<short>(chosen);
    char v[16];
    std::snprintf(v, sizeof v, "%d", chosen);
    WritePrivateProfileString("OTHERHOST", "CooDSPrimaryHost", v, g_ConnectCfg);
  }
}
