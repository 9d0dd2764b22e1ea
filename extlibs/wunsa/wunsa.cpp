// The data engine's fetch-data handles: each request on a worker thread and a connection of its
// own to the broker (TLS off the loopback), the answer kept for the handle and posted to its
// window; the module waits for its workers before it is released.
#include "extlibs/wunsa/wunsa.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <json/json.h>

#include "extlibs/jelk/jobtls.h"
#include "extlibs/jelk/jobwire.h"
#include "extlibs/jelk/serviceresult.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/dlgtemplate.h"
#include "platform/net/tcp.h"
#include "platform/sys/codepage.h"
#include "platform/sys/profile.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/winapi.h"

struct OptModuleCallbacks;

namespace {

constexpr size_t kMaxText = 4000;
constexpr int kConnectMs = 8000;
constexpr int kAnswerMs = 15000;

std::mutex g_lock;
std::condition_variable g_idle;
std::string g_connectCfg;   // under g_lock; empty before Wunsa_Init
int g_workers = 0;          // under g_lock

// A failure as the engine answers it: [[-1, "text"]].
std::string Failure(const char* gbText) { return jobwire::ServiceResult(-1, gbText); }

// One request to the broker: its result text.
std::string Exchange(const std::string& cfg, const std::string& category, std::string params) {
  char addr[64] = {};
  GetPrivateProfileStringA("BROKER", "IPAddress01", "", addr, sizeof addr, cfg.c_str());
  int port = (int)GetPrivateProfileIntA("BROKER", "Port01", 7730, cfg.c_str());
  if (!addr[0] || port <= 0 || port > 65535) return Failure("没有配置交易服务器");
  int err = 0;
  SOCKET s = QelConnectTcp(addr, port, kConnectMs, nullptr, &err);
  if (s == INVALID_SOCKET) return Failure("无法连接交易服务器");
  std::unique_ptr<jobwire::Channel> channel;
  if (!IsLoopbackHost(addr)) {
    std::string why;
    channel = TlsConnect((int)s, addr, std::string(), kConnectMs, &why);
    if (!channel) {
      closesocket(s);
      return Failure("无法与交易服务器建立安全连接");
    }
  } else {
    channel = jobwire::PlainChannel((int)s);
  }
  jobwire::Request r;
  r.kind = jobwire::kJob;
  r.seq = 1;
  r.function = jobwire::kFnPreLoginService;
  // The parameters may carry a code: a secret, wiped after sending.
  r.fields = {{jobwire::kFieldServiceCategory, category, false},
              {jobwire::kFieldServiceParams, std::move(params), true}};
  std::vector<uint8_t> frame = jobwire::EncodeRequest(r);
  jobwire::Wipe(&r.fields[1].text);
  std::vector<uint8_t> body;
  jobwire::Answer a;
  bool ok = jobwire::SendFrame(*channel, frame) && jobwire::ReadFrame(*channel, &body, kAnswerMs) &&
            jobwire::DecodeAnswer(body.data(), body.size(), &a) && a.seq == r.seq;
  std::fill(frame.begin(), frame.end(), 0);
  channel->Shutdown();
  if (!ok) return Failure("交易服务器应答有误");
  if (a.error) return Failure(a.errorText.c_str());
  return a.Get(0, jobwire::kFieldServiceResult);
}

// The outside-account sign-in: its session text, what it signed in and, once checked, the
// unified account's bound trade accounts.
struct Bound {
  std::string account;
  int kind = 0, hostType = 0;
};
struct SignIn {
  std::string token, unifiedId, userId;
  int kind = -1;
  bool checked = false;
  std::vector<Bound> accounts;
};
std::mutex g_signInLock;
SignIn g_signIn;   // under g_signInLock

// The cloud message service answers for the signed-in account: its query goes with the session.
std::string WireParams(const std::string& category, std::string params) {
  if (category != "ZXG.CLOUD_MESSAGE_QUERY") return params;
  Json::Value o(Json::objectValue);
  {
    std::lock_guard<std::mutex> hold(g_signInLock);
    o["token"] = g_signIn.token;
  }
  o["query"] = params;
  jobwire::Wipe(&params);
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  return Json::writeString(w, o);
}

// What a handle and its worker share: the answer, and whether the handle still wants it.
struct Shared {
  std::mutex lock;
  bool running = false;
  bool released = false;
  bool answered = false;
  std::string result;
};

class CFetchData final : public IFetchData {
 public:
  CFetchData(HWND wnd, UINT message) : m_wnd(wnd), m_message(message), m_shared(std::make_shared<Shared>()) {}
  ~CFetchData() override {
    std::lock_guard<std::mutex> hold(m_shared->lock);
    m_shared->released = true;
    jobwire::Wipe(&m_shared->result);
  }

  BOOL SendRequest(const char* category, const char* params) override {
    std::string cfg;
    if (!Begin(category, params, &cfg)) return FALSE;
    std::shared_ptr<Shared> shared = m_shared;
    HWND wnd = m_wnd;
    UINT message = m_message;
    LPARAM self = reinterpret_cast<LPARAM>(static_cast<IFetchData*>(this));
    std::thread([shared, wnd, message, self, cfg, c = std::string(category), p = std::string(params)]() mutable {
      std::string result = Exchange(cfg, c, WireParams(c, std::move(p)));
      jobwire::Wipe(&p);
      Finish(shared.get(), std::move(result), wnd, message, self);
    }).detach();
    return TRUE;
  }

  BOOL SendRequestWait(const char* category, const char* params) override {
    std::string cfg;
    if (!Begin(category, params, &cfg)) return FALSE;
    Finish(m_shared.get(), Exchange(cfg, category, WireParams(category, params)), nullptr, 0, 0);
    return TRUE;
  }

  int GetResultCount() override {
    std::lock_guard<std::mutex> hold(m_shared->lock);
    return m_shared->answered ? 1 : 0;
  }

  int GetResultText(int count, char* text, int size) override {
    std::lock_guard<std::mutex> hold(m_shared->lock);
    if (text && size > 0) text[0] = 0;
    if (!m_shared->answered || count < 1) return 0;
    int n = (int)m_shared->result.size();
    if (text && n < size) std::memcpy(text, m_shared->result.c_str(), (size_t)n + 1);
    return n;
  }

 private:
  // A request admitted: the texts within their sizes, the engine started, none running; counted
  // as a worker until Finish.
  bool Begin(const char* category, const char* params, std::string* cfg) {
    if (!category || !params || std::strlen(category) > 64 || std::strlen(params) > kMaxText) return false;
    {
      std::lock_guard<std::mutex> hold(g_lock);
      if (g_connectCfg.empty()) return false;
      *cfg = g_connectCfg;
      ++g_workers;
    }
    std::lock_guard<std::mutex> hold(m_shared->lock);
    if (m_shared->running) {
      std::lock_guard<std::mutex> g(g_lock);
      --g_workers;
      return false;
    }
    m_shared->running = true;
    m_shared->answered = false;
    jobwire::Wipe(&m_shared->result);
    return true;
  }
  // The answer kept while the handle wants it (and posted when a window waits for it).
  static void Finish(Shared* shared, std::string result, HWND wnd, UINT message, LPARAM self) {
    {
      std::lock_guard<std::mutex> hold(shared->lock);
      shared->running = false;
      if (!shared->released) {
        shared->result = std::move(result);
        shared->answered = true;
        if (message) ::PostMessage(wnd, message, 0, self);
      }
    }
    std::lock_guard<std::mutex> hold(g_lock);
    if (--g_workers == 0) g_idle.notify_all();
  }

  HWND m_wnd;
  UINT m_message;
  std::shared_ptr<Shared> m_shared;
};

// ---- Outside-account sign-in ----------------------------------------------------------------

constexpr size_t kHeadExtra = 325, kHeadExtraSize = 511;
constexpr size_t kHeadUnified = 837, kHeadUnifiedSize = 31;
constexpr size_t kHeadUser = 869, kHeadUserSize = 63;
constexpr size_t kHeadIndex = 1467, kHeadCount = 1470;
constexpr int kIdcLogin = 1001, kIdcPassword = 1002;

std::string ConnectCfg() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_connectCfg;
}

bool ParseJson(const std::string& text, Json::Value* out) {
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string errors;
  return r->parse(text.data(), text.data() + text.size(), out, &errors) && out->isArray() && out->size() >= 1 &&
         (*out)[0].isArray() && (*out)[0].size() >= 1 && (*out)[0][0].isInt();
}

std::string Cell(const Json::Value& root, Json::ArrayIndex row, Json::ArrayIndex column) {
  if (root.size() <= row || !root[row].isArray() || root[row].size() <= column) return std::string();
  const Json::Value& v = root[row][column];
  return v.isString() ? v.asString() : v.isIntegral() ? std::to_string(v.asInt64()) : std::string();
}

void PutText(BYTE* head, size_t offset, size_t size, const std::string& text) {
  std::memset(head + offset, 0, size);
  std::memcpy(head + offset, text.data(), std::min(text.size(), size - 1));
}

void PutWord(BYTE* at, int value) {
  const WORD v = static_cast<WORD>(value);
  std::memcpy(at, &v, sizeof v);
}

// The prompt for the outside account: caption, two labels, two edits, OK and Cancel.
std::vector<BYTE> PromptTemplate() {
  return QelMakeDialogTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 186, 78,
                               u"外部帳號登錄", u"宋體", 9,
                               {{0, 10, 12, 40, 10, 0xFFFF, 0x82, u"帳號"},
                                {WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 52, 10, 124, 13, kIdcLogin, 0x81, u""},
                                {0, 10, 32, 40, 10, 0xFFFF, 0x82, u"密碼"},
                                {WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, 52, 30, 124, 13, kIdcPassword,
                                 0x81, u""},
                                {WS_TABSTOP | BS_DEFPUSHBUTTON, 70, 54, 50, 15, IDOK, 0x80, u"確定"},
                                {WS_TABSTOP, 126, 54, 50, 15, IDCANCEL, 0x80, u"取消"}});
}

struct Prompt {
  std::string login, password;
};

// Asks for the outside account; false when cancelled or left empty.
bool AskOutsideAccount(Prompt* p) {
  const INT_PTR r = QelRunTextDialog(PromptTemplate(), GetActiveWindow(),
                                     {{kIdcLogin, &p->login}, {kIdcPassword, &p->password}});
  return r == IDOK && !p->login.empty() && !p->password.empty();
}

void ShowRefusal(const Json::Value& root) {
  const std::string reason = QelFromUtf8(Cell(root, 0, 1), CP_GB);
  if (!reason.empty())
    MessageBoxA(GetActiveWindow(), QelGbToDisplay(reason.c_str()).c_str(), "", MB_OK | MB_ICONWARNING);
}

// Signs in at the broker with the outside account: the head filled (status 1) and the session
// kept; status 0 when refused. -1 before Wunsa_Init.
int SignInOutside(int kind, const char* login, const char* password, BYTE* head) {
  std::memset(head, 0, kWunsaHeadSize);
  {
    std::lock_guard<std::mutex> hold(g_signInLock);
    jobwire::Wipe(&g_signIn.token);
    g_signIn = SignIn();
  }
  const std::string cfg = ConnectCfg();
  if (cfg.empty() || !login || !password) return -1;
  Json::Value o(Json::objectValue);
  o["kind"] = kind;
  o["login"] = login;
  o["password"] = password;
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  std::string params = Json::writeString(w, o);
  o["password"] = "";
  const std::string result = Exchange(cfg, "TP:SignIn", params);
  jobwire::Wipe(&params);
  Json::Value root;
  if (!ParseJson(result, &root) || root[0][0].asInt() != 0 || Cell(root, 1, 0).empty() ||
      Cell(root, 1, 2).empty()) {
    if (root.isArray()) ShowRefusal(root);
    return 0;
  }
  SignIn s;
  s.unifiedId = Cell(root, 1, 0);
  s.userId = Cell(root, 1, 1);
  s.token = Cell(root, 1, 2);
  s.kind = kind;
  PutWord(head, 1);
  PutText(head, kHeadExtra, kHeadExtraSize, s.token);
  PutText(head, kHeadUnified, kHeadUnifiedSize, s.unifiedId);
  PutText(head, kHeadUser, kHeadUserSize, s.userId);
  std::lock_guard<std::mutex> hold(g_signInLock);
  g_signIn = std::move(s);
  return 0;
}

}  // namespace

QEL_EXPORT int TPAddin_SynCall(const char* name, int kind, const void* request, int requestLen, void* answer,
                               int* answerLen, int reserved) {
  (void)kind;
  (void)reserved;
  if (!name || std::strcmp(name, "TPAddinLoginQEL") != 0 || !request || requestLen < 4 || !answer ||
      !answerLen || *answerLen < kWunsaHeadSize)
    return -1;
  WORD accountKind = 0;
  std::memcpy(&accountKind, static_cast<const BYTE*>(request) + 2, sizeof accountKind);
  BYTE* head = static_cast<BYTE*>(answer);
  std::memset(head, 0, kWunsaHeadSize);
  *answerLen = kWunsaHeadSize;
  Prompt p;
  if (!AskOutsideAccount(&p)) return 0;
  const int r = SignInOutside(accountKind, p.login.c_str(), p.password.c_str(), head);
  jobwire::Wipe(&p.password);
  return r < 0 ? -1 : 0;
}

QEL_EXPORT int CheckTPLogin(HWND owner, int kind, const char* account, const char* branchNo,
                            const char* branchId, const char* credential, const char* password) {
  (void)owner;
  (void)account;
  (void)branchNo;
  (void)branchId;
  (void)password;
  std::string token;
  {
    std::lock_guard<std::mutex> hold(g_signInLock);
    if (g_signIn.token.empty() || !credential || g_signIn.token != credential || g_signIn.kind != kind) return -1;
    token = g_signIn.token;
  }
  const std::string cfg = ConnectCfg();
  if (cfg.empty()) return -1;
  Json::Value o(Json::objectValue);
  o["kind"] = kind;
  o["token"] = token;
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  const std::string result = Exchange(cfg, "TP:Check", Json::writeString(w, o));
  Json::Value root;
  if (!ParseJson(result, &root) || root[0][0].asInt() != 0 || root.size() < 2) return -1;
  std::vector<Bound> accounts;
  for (Json::ArrayIndex i = 2; i < root.size() && accounts.size() < static_cast<size_t>(kWunsaMaxRecords); ++i) {
    Bound b;
    b.account = Cell(root, i, 0);
    b.kind = std::atoi(Cell(root, i, 1).c_str());
    b.hostType = std::atoi(Cell(root, i, 2).c_str());
    if (!b.account.empty()) accounts.push_back(std::move(b));
  }
  std::lock_guard<std::mutex> hold(g_signInLock);
  if (g_signIn.token != token) return -1;   // signed in afresh meanwhile
  g_signIn.accounts = std::move(accounts);
  g_signIn.checked = true;
  return 0;
}

QEL_EXPORT int GetCheckResult(int, int, int, void* head, int headLen) {
  if (!head || headLen < kWunsaHeadSize) return -1;
  std::lock_guard<std::mutex> hold(g_signInLock);
  if (!g_signIn.checked) return -1;
  BYTE* h = static_cast<BYTE*>(head);
  PutWord(h, 1);
  PutText(h, kHeadExtra, kHeadExtraSize, g_signIn.token);
  PutText(h, kHeadUnified, kHeadUnifiedSize, g_signIn.unifiedId);
  PutText(h, kHeadUser, kHeadUserSize, g_signIn.userId);
  PutWord(h + kHeadIndex, 0);
  PutWord(h + kHeadCount, static_cast<int>(g_signIn.accounts.size()));
  BYTE* records = h + kWunsaHeadSize;
  std::memset(records, 0, static_cast<size_t>(kWunsaMaxRecords) * kWunsaRecordSize);
  for (size_t i = 0; i < g_signIn.accounts.size(); ++i) {
    BYTE* r = records + i * kWunsaRecordSize;
    PutWord(r + 17, g_signIn.accounts[i].hostType);
    PutWord(r + 19, g_signIn.accounts[i].kind);
    PutText(r, 21, 62, g_signIn.accounts[i].account);
  }
  return 0;
}

QEL_EXPORT BOOL Wunsa_Init(const char* programDir, const char* userDir, int flag,
                           const OptModuleCallbacks* callbacks) {
  (void)userDir;
  (void)flag;
  (void)callbacks;
  if (!programDir || !programDir[0]) return FALSE;
  std::string dir = programDir;
  if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
  std::lock_guard<std::mutex> hold(g_lock);
  g_connectCfg = dir + "Connect.cfg";
  return TRUE;
}

QEL_EXPORT void Wunsa_Exit() {
  {
    std::lock_guard<std::mutex> signIn(g_signInLock);
    jobwire::Wipe(&g_signIn.token);
    g_signIn = SignIn();
  }
  std::unique_lock<std::mutex> hold(g_lock);
  g_connectCfg.clear();
  // The workers run this module's code: it stays until they have ended (each bounded by its
  // connect and answer time-outs).
  g_idle.wait(hold, [] { return g_workers == 0; });
}

QEL_EXPORT IFetchData* CreateFetchDataHandle_TA(HWND wnd, UINT message) {
  {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_connectCfg.empty()) return nullptr;
  }
  return new CFetchData(wnd, message);
}

QEL_EXPORT void DeleteFetchDataHandle(IFetchData* handle) { delete static_cast<CFetchData*>(handle); }

QEL_EXPORT const char* GetThisMoudleVersion() { return "1.00"; }
