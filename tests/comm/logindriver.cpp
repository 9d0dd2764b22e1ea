// The test login driver: the login's answer handling step by step, its timers 256, 257 and 258,
// the host walk, and small stand-ins for the data synchronisation (file steps, code-table files,
// base-data and ex-rights batches).
#include "tests/comm/logindriver.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/editions.h"
#include "comm/loginconfig.h"
#include "comm/requester.h"
#include "comm/wire/wirecodes.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"

namespace {

// Runs a client login on the thread that calls Run, which takes queued closures and due timers one
// at a time. Connect results and the login's answers reach that thread through Post. OnAnswer
// decodes each answer by its kind and usually sends the next request through Send, going from the
// login through file steps and code tables to the base-data and ex-rights batches. A failed
// connect or a time-out tries the next host through TryNextQuoteHost and StartAttempt, while a
// refusal by the host ends the run. End records the outcome and stops the loop.
constexpr int kTimerConnect = 256, kTimerFirstAnswer = 257, kTimerStep = 258;
// A requester id holds this kind in its top six bits above a sequence of 1 to 1023, so the first
// id sent is 6 * 1024 + 1 = 6145. DeliverAnswer uses the kind to pick out the login's answers.
constexpr int kLoginViewKind = 6;

struct StepDef {
  const char* name;
  const char* remote;
  const char* local;   // under the user folder
};
// Steps are addressed by row index (13, 0 and the list in NextStepAfter), so moving a row changes
// which file a step loads. The row order is not the download order.
const StepDef kSteps[15] = {
    {"券商信息文件", "customcfg_qel.zip", "customcfg_qel.zip"},
    {"概念板块", "block_gn.dat", "hq_cache\\block_gn.dat"},
    {"风格板块", "block_fg.dat", "hq_cache\\block_fg.dat"},
    {"指数板块", "block_zs.dat", "hq_cache\\block_zs.dat"},
    {"行业板块", "qelhy.cfg", "hq_cache\\qelhy.cfg"},
    {"指数数据", "qelzsbase.cfg", "hq_cache\\qelzsbase.cfg"},
    {"", "", ""},
    {"信息文件", "zhb.zip", "hq_cache\\zhb.zip"},
    {"机构数据文件", "jg.zip", "hq_cache\\jg.zip"},
    {"券商趋势导航信息", "xml/morl_qs.xml", "morl_qs.xml"},
    {"缓冲信息文件", "", ""},
    {"缓冲信息文件", "", ""},
    {"中证数据", "infoharbor_csi.zip", "hq_cache\\infoharbor_csi.zip"},
    {"特别品种数据", "infoharbor_spec.cfg", "hq_cache\\infoharbor_spec.cfg"},
    {"大数据功能设置", "bi/bigdata.zip", "bigdata.zip"},
};

std::string Fmt(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* fmt, ...) {
  // A longer text is cut to 511 characters and still ends in a null.
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

// The folder and `rel` are joined without a separator, so g_UserDir has to end in one.
std::string UserPath(const char* rel) { return QelOsPath(std::string(g_UserDir) + rel); }

const char* Prefix(int market) { return market == 0 ? "sz" : "sh"; }

}  // namespace

// Both connections and the protocol object are published through the program's globals, so a
// second driver alive at the same time would replace the first one's pointers.
CLoginDriver::CLoginDriver() {
  m_conn[0] = new CHostConnect(FALSE, this);
  m_conn[1] = new CHostConnect(TRUE, this);
  g_pHostConnect[kQuoteHost] = m_conn[0];
  g_pHostConnect[kExtHost] = m_conn[1];
  m_proto = new CHqProtocol;
  m_proto->Init();
  g_pHqProtocol = m_proto;
}

CLoginDriver::~CLoginDriver() {
  {
    // A receive thread may be waiting in DeliverAnswer with no loop left to serve it. Setting
    // m_done first wakes it before the connections are deleted.
    std::lock_guard<std::mutex> g(m_lock);
    m_done = true;
  }
  m_cv.notify_all();
  delete m_conn[0];
  delete m_conn[1];
  g_pHostConnect[kQuoteHost] = g_pHostConnect[kExtHost] = nullptr;
  g_pHqProtocol = nullptr;
  delete m_proto;
}

// May be called from any thread; the closures run later on Run's thread, in the order posted.
void CLoginDriver::Post(std::function<void()> fn) {
  std::lock_guard<std::mutex> g(m_lock);
  m_events.push_back(std::move(fn));
  m_cv.notify_all();
}

// Runs on the receive thread. Answers to other requesters go straight to onOtherAnswer there,
// while the login's are queued for Run's thread and hold the receive thread until OnAnswer has run
// or the run has ended.
void CLoginDriver::DeliverAnswer(int nConnect, const wire::AnswerHead& head) {
  if (nConnect != kQuoteHost) return;
  if (RequesterType(head.requesterId) != kLoginViewKind) {
    if (onOtherAnswer) onOtherAnswer(head);
    return;
  }
  bool handled = false;
  Post([this, head, &handled] {
    OnAnswer(head);
    std::lock_guard<std::mutex> g(m_lock);
    handled = true;
    m_cv.notify_all();
  });
  std::unique_lock<std::mutex> lk(m_lock);
  m_cv.wait(lk, [&] { return handled || m_done; });
}

void CLoginDriver::PostConnectResult(int nConnect, int nCode) {
  if (nConnect == kQuoteHost) Post([this, nCode] { OnConnect(nCode); });
}

// Setting an id again restarts its timer. A timer repeats until KillTimer removes it. m_timers is
// touched on Run's thread alone, so Post is the way in from other threads.
void CLoginDriver::SetTimer(int id, int ms) {
  Timer t;
  t.periodMs = ms;
  t.due = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  m_timers[id] = t;
}

void CLoginDriver::KillTimer(int id) { m_timers.erase(id); }

// Returns the outcome given to End, or kStuck when maxMs passes first. Statuses, boxes, attempts
// and counters are not cleared, so they add up over several runs of one driver.
int CLoginDriver::Run(int maxMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_events.clear();
    m_done = false;
  }
  m_outcome = kStuck;
  m_walk = LoginHostWalk();
  Post([this] { StartAttempt(); });
  for (;;) {
    std::function<void()> fn;
    int timer = 0;
    {
      std::unique_lock<std::mutex> lk(m_lock);
      if (m_done) break;
      // Sleep until the earliest of the deadline and the timers' due times, unless an event or the
      // end of the run comes sooner.
      auto next = deadline;
      for (auto& [id, t] : m_timers) {
        if (t.due < next) next = t.due;
      }
      m_cv.wait_until(lk, next, [&] { return !m_events.empty() || m_done; });
      if (m_done) break;
      if (!m_events.empty()) {
        fn = std::move(m_events.front());
        m_events.pop_front();
      } else {
        // Timers and the deadline are looked at only when no event is waiting, so an answer
        // already queued goes ahead of a time-out that fell due meanwhile.
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        for (auto& [id, t] : m_timers) {
          if (t.due <= now) {
            timer = id;
            // Counted from the old due time and not from now, so a late tick does not shift the
            // following ones.
            t.due += std::chrono::milliseconds(t.periodMs);
            break;
          }
        }
      }
    }
    // Called without m_lock held, because handlers call Post and End, which take this
    // non-recursive mutex themselves.
    if (fn) fn();
    if (timer) OnTimer(timer);
  }
  m_timers.clear();
  {
    std::lock_guard<std::mutex> g(m_lock);
    // Leaving at the deadline does not pass through End, so the flag is set here too and releases
    // a receive thread still waiting in DeliverAnswer.
    m_done = true;
    m_events.clear();
  }
  m_cv.notify_all();
  return m_outcome;
}

// ---- Connecting, the host walk and the timers.

void CLoginDriver::StartAttempt() {
  // ResetLoginState: tables rewritten by an unfinished attempt are made stale again.
  for (int m = 0; m < 2; ++m) {
    m_count[m] = m_received[m] = 0;
    if (m_codeTablesDirty) {
      if (FILE* f = std::fopen(UserPath(Fmt("hq_cache\\%sm.tnf", Prefix(m)).c_str()).c_str(), "r+b")) {
        // Overwrites the 40-byte address at the head of the file and leaves the rest. IsTnfCurrent
        // then finds no match with the host, and the next login fetches the tables again.
        BYTE zero[40] = {};
        std::fwrite(zero, 1, sizeof zero, f);
        std::fclose(f);
      }
    }
  }
  m_codeTablesDirty = false;
  m_step = -1;
  m_financePos = m_financeTotal = m_financeDone = m_gbbqTotal = m_gbbqDone = 0;
  HostList& list = g_HostLists[kListHq];
  const HostInfo& h = list.Hosts[list.nCurrent];
  m_conn[0]->SetHost(h.Address, h.nPort);
  m_conn[0]->SetConnectTimeout((DWORD)opt.connectTimeoutMs);
  ++attempts[Fmt("%s:%d", h.Address, h.nPort)];
  Status("正在连接到主站,请稍等...");
  SetTimer(kTimerConnect, opt.connectTimeoutMs);
  KillTimer(kTimerFirstAnswer);
  KillTimer(kTimerStep);
  // A connect refused at once posts no result, so the connect timer is removed and the next host
  // tried from here.
  if (!m_conn[0]->Connect()) {
    KillTimer(kTimerConnect);
    m_retryGuard = false;
    Status(Fmt("不能连接!请检查网络或通讯设置中更换主站(Err:%d)", m_conn[0]->GetLastSocketError()));
    if (!TryNextQuoteHost()) End(kFailed);
  }
}

// Returns false when the walk has no further host, and the caller then ends the run. The new
// attempt is posted and not called, so the current handler finishes first and failing hosts do not
// nest calls.
bool CLoginDriver::TryNextQuoteHost() {
  if (m_retryGuard) return false;
  m_retryGuard = true;
  int step = NextLoginHost(&g_HostLists[kListHq], &m_walk, opt.reConnectNum, opt.areaCount,
                           opt.area);
  m_retryGuard = false;
  if (step == kHostWalkEnd) return false;
  Post([this] { StartAttempt(); });
  return true;
}

void CLoginDriver::OnConnect(int code) {
  KillTimer(kTimerConnect);
  // The host must be of the kind this connection expects before the request thread starts; either
  // failure counts as a failed connect and moves on to the next host.
  if (!ConnectHostKind(kQuoteHost, code) || !m_conn[0]->StartReqThread()) {
    std::string text = m_conn[0]->GetStatusText();
    m_conn[0]->Close();
    Status(text);
    if (!TryNextQuoteHost()) End(kFailed);
    return;
  }
  SetTimer(kTimerFirstAnswer, opt.connectTimeoutMs);
  m_awaitingFirst = true;
  // The account is stored, read back in the form GetHqLoginUser gives it, and cleared at once; the
  // request is built from the two local buffers.
  SetHqLoginAccount(opt.user.c_str(), opt.password.c_str());
  char user[64], password[64];
  GetHqLoginUser(user, sizeof user, password, sizeof password, FALSE);
  ClearHqLoginAccount();
  if (opt.loginFunction == wire::kFuncLogin) {
    Send(wire::kKindLogin, [&] { return m_proto->ReqLogin(g_CloudQSID, user, password, TRUE); });
  } else if (opt.loginFunction == wire::kFuncCheckUser) {
    Send(wire::kKindCheckUser, [&] { return m_proto->ReqCheckUser(user, password); });
  } else {
    Send(wire::kKindLogin, [&] { return m_proto->ReqLoginAlt(user, password); });
  }
}

void CLoginDriver::OnTimer(int id) {
  // The connect and first-answer timers are one-shot, since they are killed on their first tick.
  if (id == kTimerConnect || id == kTimerFirstAnswer) {
    KillTimer(id);
    m_awaitingFirst = false;
    m_conn[0]->Close();
    Status("连接超时!请检查网络或通讯设置中更换主站");
    if (!TryNextQuoteHost()) End(kFailed);
  } else if (id == kTimerStep) {
    // OnAnswer sets the count back to zero, so the third silent tick gives up. With 20000 ms ticks
    // that is 40 to 60 seconds after the last answer, depending on where in a tick it arrived.
    if (++m_silence < 3) return;
    KillTimer(kTimerStep);
    m_conn[0]->Close();
    g_bDataReqTimedOut = 1;
    Status("数据请求超时!");
    if (!TryNextQuoteHost()) End(kFailed);
  }
}

// The requester id and answer kind must be in g_CurRequest before `build` runs, because the
// connection stamps them into the request header and the answer comes back under them. Only
// requests whose builder succeeds are counted.
void CLoginDriver::Send(WORD kind, const std::function<BOOL()>& build) {
  NextRequesterId(&m_requester, kLoginViewKind);
  g_CurRequest.answerKind = kind;
  if (build()) ++requestsSent;
}

// For refusals and failed saves: the run ends here without trying another host.
void CLoginDriver::CloseFail(const std::string& text) {
  m_conn[0]->Close();
  Status(text);
  End(kFailed);
}

void CLoginDriver::FirstDataRequest() {
  Status("初始化数据...");
  Send(wire::kKindLoginInfo, [&] { return m_proto->ReqLoginInfo(); });
}

// ---- The answers.

void CLoginDriver::OnAnswer(const wire::AnswerHead& head) {
  if (m_done) return;
  // The first answer of an attempt swaps the one-shot timer for the repeating step timer, which
  // then watches the rest of the login.
  if (m_awaitingFirst) {
    KillTimer(kTimerFirstAnswer);
    m_awaitingFirst = false;
    SetTimer(kTimerStep, opt.stepTickMs);
  }
  m_silence = 0;
  char message[128] = {};
  switch (head.answerKind) {
    case wire::kKindCheckUser: {
      // Here zero means accepted, the opposite of the login answer below, so the value starts at 1
      // and stays a refusal unless the host clears it.
      BYTE result = 1;
      if (m_proto->GetCheckUserAns(&result, message) && result == 0) {
        FirstDataRequest();
      } else {
        CloseFail("请求被拒绝!");
      }
      break;
    }
    case wire::kKindLogin: {
      BYTE result = 0, auth = 0;
      // Two login functions share this answer kind, so the decoder is chosen by the function that
      // was requested.
      int ok = opt.loginFunction == wire::kFuncLogin
                   ? m_proto->GetLoginAns(&result, message, &auth)
                   : m_proto->GetLoginAltAns(&result, message, &auth);
      if (!ok || result == 0) {
        CloseFail(message);
      } else if (auth) {
        Box("连接被拒绝,行情主站需要进行身份验证!\n\n请使用[交易验证]方式登录客户端.");
        CloseFail("连接被拒绝,行情主站需要进行身份验证!");
      } else {
        FirstDataRequest();
      }
      break;
    }
    case wire::kKindLoginInfo: {
      BOOL refused = FALSE;
      if (!m_proto->GetLoginInfoAns(&m_stamps[0], &m_stamps[1], &m_stamps[2], &m_stamps[3],
                                    &refused)) {
        if (refused)
          Box("主站拒绝提供服务!可能原因:\n1.您用的版本与服务器不匹配 \n2.服务器端太忙 \n3.网络其它原因,请检查通讯设置.");
        CloseFail("连接失败!");
        break;
      }
      Status("提取通行证信息...");
      Send(wire::kKindUserVerify, [&] { return m_proto->ReqUserVerify(5.891f); });
      break;
    }
    case wire::kKindUserVerify:
      if (m_proto->GetUserVerifyAns(message, FALSE)) {
        StartStep(13);
      } else {
        Box(message);
        CloseFail(message);
      }
      break;
    case wire::kKindFileInfo:
      // 1 means the step is over, whether the file was stored, already current or not to be had; 0
      // means a chunk request is on its way. A file that fails therefore does not stop the login.
      if (OnFileInfo() == 1) NextStepAfter(m_step);
      break;
    case wire::kKindFileChunk:
      if (OnFileChunk() == 1) NextStepAfter(m_step);
      break;
    case wire::kKindRemoteMsgCfg:
      m_proto->GetRemoteMsgCfgAns();
      Send(wire::kKindNotice, [&] { return m_proto->ReqNotice(); });
      break;
    case wire::kKindNotice:
      m_proto->GetNoticeAns();
      Status("提取通告...");
      Send(wire::kKindSessionInfo, [&] { return m_proto->ReqSessionInfo(); });
      break;
    case wire::kKindSessionInfo:
      m_proto->GetSessionInfoAns();
      // One stale table is enough to fetch both markets again, Shenzhen first. With both current
      // the login ends here, without base data or ex-rights.
      if (!IsTnfCurrent(0) || !IsTnfCurrent(1)) {
        Status("传输深圳初始化数据");
        Send(wire::kKindCodeInfoSz, [&] { return m_proto->ReqCodeTableInfo(0, 0, ServerDate); });
      } else {
        FinishLogin();
      }
      break;
    case wire::kKindCodeInfoSz:
    case wire::kKindCodeInfoSh: {
      int m = head.answerKind == wire::kKindCodeInfoSz ? 0 : 1;
      int count = m_proto->GetCodeTableInfoAns();
      // A table this short is taken as bad data from the host, and the run ends as cancelled
      // without walking on.
      if (count < 100) {
        Box(Fmt("INF数据有问题!(站点:%s[%d])\r\n请在通讯设置中更换主站", m_conn[0]->GetAddress(),
                m_conn[0]->GetPort()));
        m_conn[0]->Close();
        Status("登录取消...");
        End(kCancelled);
        break;
      }
      m_count[m] = count;
      m_received[m] = 0;
      // Both buffers get their full size before the first page, because the pages are decoded
      // straight into m_recs at the position reached so far.
      m_recs[m].assign((size_t)count * wire::kCodeRecSize, 0);
      m_stocks[m].assign((size_t)count, StockInfo{});
      Send(m == 0 ? wire::kKindCodePageSz : wire::kKindCodePageSh,
           [&] { return m_proto->ReqCodeTable(m, 0); });
      Status(m == 0 ? "传输深圳初始化数据" : "传输上海初始化数据");
      break;
    }
    case wire::kKindCodePageSz:
    case wire::kKindCodePageSh: {
      int m = head.answerKind == wire::kKindCodePageSz ? 0 : 1;
      int n = m_proto->GetCodeTableAns(m_recs[m].data() + (size_t)m_received[m] * wire::kCodeRecSize,
                                       m_count[m] - m_received[m]);
      // An empty page would request the same position for ever, and it would leave the table
      // incomplete, so it ends the login.
      if (n <= 0) {
        CloseFail("连接失败!");
        break;
      }
      m_received[m] += n;
      Status(Fmt(m == 0 ? "传输深圳初始化数据%3d%%" : "传输上海初始化数据%3d%%",
                 m_received[m] * 100 / m_count[m]));
      if (m_received[m] < m_count[m]) {
        int from = m_received[m];
        Send(head.answerKind, [&] { return m_proto->ReqCodeTable(m, from); });
      } else if (m == 0) {
        Send(wire::kKindCodeInfoSh, [&] { return m_proto->ReqCodeTableInfo(1, 0, ServerDate); });
        Status("传输上海初始化数据");
      } else {
        CodeTablesStep();
      }
      break;
    }
    case wire::kKindBaseData:
      m_financeDone += m_proto->GetBaseListAns(StockCount(0), StockCount(1), Stocks(0), Stocks(1));
      // While another batch goes out, its answer leads back here. Once none is left, the tables
      // are saved with the base data filled in, and the ex-rights follow.
      if (BaseBatch()) break;
      Status("正在将更新结果存盘...");
      if (!WriteTnf(0) || !WriteTnf(1)) {
        CloseFail("数据存盘失败!");
        break;
      }
      Status("更新权息资料库");
      if (!GbbqBatch()) FinishLogin();
      break;
    case wire::kKindExRights: {
      int served = 0;
      if (!m_proto->GetExRightsAns(&served, StockCount(0), StockCount(1), Stocks(0), Stocks(1))) {
        CloseFail("权息资料库不能存盘!");
        break;
      }
      m_gbbqDone += served;
      // A batch that served nothing ends the loop, since asking again would bring no progress.
      if (served == 0 || !GbbqBatch()) FinishLogin();
      break;
    }
    default:
      break;
  }
}

// ---- Download steps.

void CLoginDriver::StartStep(int entry) {
  m_step = entry;
  Status(Fmt("更新%s...", kSteps[entry].name));
  Send(wire::kKindFileInfo, [&] { return m_proto->ReqFileInfo(kSteps[entry].remote); });
}

// The order is 13, 0, then the remote messages, notice and session information. Once new code
// tables are stored, step 1 starts and the list below is followed; after its last entry come the
// base data and ex-rights, each left out when no record needs it.
void CLoginDriver::NextStepAfter(int entry) {
  static const int kAfterTables[] = {1, 2, 3, 4, 5, 12, 7};
  if (entry == 13) {
    StartStep(0);
  } else if (entry == 0) {
    Status("提取远程消息配置...");
    Send(wire::kKindRemoteMsgCfg, [&] { return m_proto->ReqRemoteMsgCfg(); });
  } else {
    for (size_t i = 0; i < sizeof kAfterTables / sizeof kAfterTables[0]; ++i) {
      if (kAfterTables[i] != entry) continue;
      if (i + 1 < sizeof kAfterTables / sizeof kAfterTables[0]) {
        StartStep(kAfterTables[i + 1]);
        return;
      }
      Status("更新基本资料库");
      // Counts the records BaseBatch will ask for, as the base of its percentage.
      m_financeTotal = 0;
      for (int m = 0; m < 2; ++m) {
        for (const StockInfo& s : m_stocks[m]) m_financeTotal += s.nFinanceVer > 0 ? 1 : 0;
      }
      if (!BaseBatch()) {
        Status("更新权息资料库");
        if (!GbbqBatch()) FinishLogin();
      }
      return;
    }
  }
}

int CLoginDriver::OnFileInfo() {
  BYTE flag = 0;
  char md5[33] = {};
  LONG len = m_proto->GetFileInfoAns(&flag, md5);
  if (len <= 0) return 1;
  std::string local = UserPath(kSteps[m_step].local);
  char localMd5[33];
  // An equal length is enough when the host sends no MD5 flag; otherwise the digests must agree
  // too before the download is skipped.
  if (QelGetFileSize(local.c_str()) == len &&
      (!flag || (GetFileMD5Str(local.c_str(), localMd5) && std::strcmp(localMd5, md5) == 0)))
    return 1;
  m_fileLen = len;
  m_fileGot = 0;
  // The extra chunk leaves room for a full-sized chunk to be decoded at any offset up to the
  // announced length.
  m_file.assign((size_t)len + (size_t)wire::kFileChunkSize, 0);
  Send(wire::kKindFileChunk, [&] { return m_proto->ReqFileChunk(kSteps[m_step].remote, 0, 0); });
  return 0;
}

int CLoginDriver::OnFileChunk() {
  LONG offset = 0;
  int n = m_proto->GetFileChunkAns(m_file.data() + m_fileGot, &offset);
  if (n < 0) return 1;
  chunkSizes.push_back(n);
  // More bytes than announced end the step before anything is written, so the local file stays as
  // it was.
  if (m_fileGot + n > m_fileLen) {
    Status(Fmt("读到的长度有问题:nType:%d", m_step));
    return 1;
  }
  m_fileGot += n;
  // A full chunk means there may be more; a shorter one ends the file. With chunks of 1000, a file
  // of 2000 bytes takes three requests, the last bringing 0 bytes.
  if (n >= FileChunkSize()) {
    Status(Fmt("更新%s%3d%%", kSteps[m_step].name, (int)(m_fileGot * 100LL / m_fileLen)));
    LONG next = m_fileGot;
    Send(wire::kKindFileChunk,
         [&] { return m_proto->ReqFileChunk(kSteps[m_step].remote, next, 0); });
    return 0;
  }
  std::string local = UserPath(kSteps[m_step].local);
  if (FILE* f = std::fopen(local.c_str(), "wb")) {
    std::fwrite(m_file.data(), 1, (size_t)m_fileGot, f);
    std::fclose(f);
    char md5[33];
    lastFileMd5 = GetFileMD5Str(local.c_str(), md5) ? md5 : "";
  }
  return 1;
}

// ---- Code tables, base data, ex-rights.

bool CLoginDriver::IsTnfCurrent(int market) const {
  FILE* f = std::fopen(UserPath(Fmt("hq_cache\\%sm.tnf", Prefix(market)).c_str()).c_str(), "rb");
  if (!f) return false;
  BYTE head[50];
  bool ok = std::fread(head, 1, sizeof head, f) == sizeof head;
  std::fclose(f);
  if (!ok) return false;
  char addr[41] = {};
  std::memcpy(addr, head, 40);
  WORD port;
  LONG date, time;
  std::memcpy(&port, head + 40, 2);
  std::memcpy(&date, head + 42, 4);
  std::memcpy(&time, head + 46, 4);
  // Market 0 uses stamps 0 and 1, market 1 uses 2 and 3. The last two digits of the time are
  // ignored: 93015 and 93059 both give 930.
  return std::strcmp(addr, m_conn[0]->GetAddress()) == 0 && port == m_conn[0]->GetPort() &&
         date == m_stamps[market * 2] && time / 100 == m_stamps[market * 2 + 1] / 100;
}

// Writes the head that IsTnfCurrent reads, then the records as they lie in memory, so the layout
// of StockInfo is the file format.
bool CLoginDriver::WriteTnf(int market) {
  FILE* f = std::fopen(UserPath(Fmt("hq_cache\\%sm.tnf", Prefix(market)).c_str()).c_str(), "wb");
  if (!f) return false;
  BYTE head[50] = {};
  std::snprintf(reinterpret_cast<char*>(head), 40, "%.39s", m_conn[0]->GetAddress());
  WORD port = (WORD)m_conn[0]->GetPort();
  std::memcpy(head + 40, &port, 2);
  std::memcpy(head + 42, &m_stamps[market * 2], 4);
  std::memcpy(head + 46, &m_stamps[market * 2 + 1], 4);
  bool ok = std::fwrite(head, 1, sizeof head, f) == sizeof head;
  ok = ok && std::fwrite(m_stocks[market].data(), sizeof(StockInfo), m_stocks[market].size(), f) ==
                 m_stocks[market].size();
  // The file is closed in every case, and a failure on closing counts too, since buffered data may
  // be written only then.
  return std::fclose(f) == 0 && ok;
}

void CLoginDriver::CodeTablesStep() {
  for (int m = 0; m < 2; ++m) {
    for (int i = 0; i < m_count[m]; ++i) {
      StockInfo& s = m_stocks[m][(size_t)i];
      ConvertCodeTableRecord(m_recs[m].data() + (size_t)i * wire::kCodeRecSize, &s);
      s.nMarket = (BYTE)m;
      s.nType = 1;
    }
  }
  if (!WriteTnf(0) || !WriteTnf(1)) {
    Box("数据存盘失败!");
    m_conn[0]->Close();
    End(kCancelled);
    return;
  }
  // From here until FinishLogin the files carry a current head although base data may still be
  // missing. If the attempt breaks off, StartAttempt uses this flag to make them stale.
  m_codeTablesDirty = true;
  StartStep(1);
}

// Sends the next group of records with a finance version and returns false when none is left.
// m_financePos runs over both tables as one list and is kept between calls: with 3 Shenzhen
// records, position 3 is the first of Shanghai.
bool CLoginDriver::BaseBatch() {
  int limit = UseSpecNet ? 20 : 100;
  std::vector<BYTE> entries;
  int total = StockCount(0) + StockCount(1), n = 0;
  for (; m_financePos < total && n < limit; ++m_financePos) {
    int m = m_financePos < StockCount(0) ? 0 : 1;
    const StockInfo& s = m_stocks[m][(size_t)(m ? m_financePos - StockCount(0) : m_financePos)];
    if (s.nFinanceVer <= 0) continue;
    entries.push_back((BYTE)m);
    // An entry is 7 bytes: the market, then six code bytes filled up with zeros and without a
    // terminator. A full batch of 100 takes 700 bytes.
    char code[6] = {};
    std::memcpy(code, s.Code, std::strlen(s.Code) < 6 ? std::strlen(s.Code) : 6);
    entries.insert(entries.end(), code, code + 6);
    ++n;
  }
  if (n == 0) return false;
  Status(Fmt("更新财务资料库%3d%%", m_financeTotal ? m_financeDone * 100 / m_financeTotal : 0));
  Send(wire::kKindBaseData, [&] { return m_proto->ReqFinanceBase(n, entries.data()); });
  return true;
}

// Keeps no position: each call scans both tables from the start and takes the records whose
// nGbbqVer is still above zero, up to the limit.
bool CLoginDriver::GbbqBatch() {
  int limit = UseSpecNet ? 40 : 200;
  std::vector<BYTE> entries;
  int n = 0;
  for (int m = 0; m < 2 && n < limit; ++m) {
    for (const StockInfo& s : m_stocks[m]) {
      if (n >= limit) break;
      if (s.nGbbqVer <= 0) continue;
      entries.push_back((BYTE)m);
      char code[6] = {};
      std::memcpy(code, s.Code, std::strlen(s.Code) < 6 ? std::strlen(s.Code) : 6);
      entries.insert(entries.end(), code, code + 6);
      ++n;
    }
  }
  if (n == 0) return false;
  Status(Fmt("更新权息资料库%3d%%", m_gbbqTotal ? m_gbbqDone * 100 / m_gbbqTotal : 0));
  Send(wire::kKindExRights, [&] { return m_proto->ReqExRightsBase(n, entries.data()); });
  return true;
}

void CLoginDriver::FinishLogin() {
  KillTimer(kTimerStep);
  // The tables are complete now, so a later attempt must not blank their heads.
  m_codeTablesDirty = false;
  Status("登录成功...");
  End(kLoggedIn);
}
