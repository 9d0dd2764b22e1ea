// The synchronisation test harness: folders, the quote host, the login on a real connection and
// the hand-over of answers to the step runner; zip and DBF writers for the fixtures.
#include "tests/storesync/synchost.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/appdirs.h"
#include "app/editions.h"
#include "comm/loginconfig.h"
#include "comm/requester.h"
#include "comm/wire/wirecodes.h"
#include "datastore/marketclock.h"
#include "extlibs/hestel/hestel.h"
#include "platform/sys/files.h"
#include "platform/wnd/msgbox.h"
#include "quotehost/zipfile.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

namespace {

// Requester kind used for the login requests and the runner alike. DeliverAnswer drops answers
// whose requester id is of another kind.
constexpr int kLoginKind = 6;
// The message-box hook is a lambda without captures, so it reaches the harness through this
// pointer. The harness constructed last receives the boxes.
SyncHarness* g_harness = nullptr;

}  // namespace

// A file that cannot be opened reads as an empty string, so a test that must tell a missing file
// from an empty one also needs fs::exists.
std::string ReadAll(const std::string& osPath) {
  std::ifstream in(osPath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& osPath, const std::string& data) {
  fs::create_directories(fs::path(osPath).parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // a test lets the host read it.
  std::ofstream(osPath, std::ios::binary | std::ios::trunc)
      .write(data.data(), (std::streamsize)data.size());
}

void WriteZip(const std::string& osPath,
              const std::vector<std::pair<std::string, std::string>>& members) {
  fs::create_directories(fs::path(osPath).parent_path());
  std::string error;
  WriteZipFile(osPath, members, &error);
}

void WriteBaseDbf(const std::string& gbPath, const std::vector<std::string>& codes,
                  const std::vector<std::string>& markets) {
  static const char* const kNames[] = {
      "GPDM",   "SC",     "LTAG",  "GXRQ", "SSDATE", "DY",    "HY",    "ZBNB", "ZGB",  "GJG",
      "FQRFRG", "FRG",    "BG",    "HG",   "ZGG",    "ZZC",   "LDZC",  "GDZC", "WXZC", "CQTZ",
      "LDFZ",   "CQFZ",   "ZBGJJ", "JZC",  "ZYSY",   "ZYLY",  "QTLY",  "YYLY", "TZSY", "BTSY",
      "YYWSZ",  "SNSYTZ", "LYZE",  "SHLY", "JLY",    "WFPLY", "TZMGJZ"};
  std::vector<DbfFieldDef> defs;
  for (const char* n : kNames) defs.push_back({n, 'C', std::strcmp(n, "GPDM") == 0 ? 6 : 20, 0});
  DbfInfo info{};
  if (CreateBase(&info, gbPath.c_str(), defs.data(), (int)defs.size()) != HESTEL_OK) return;
  for (const std::string& c : codes) {
    BlankDbf(&info);
    PrevFieldStr(&info, "GPDM", c.c_str());
    // The index comes from the element's address, so c must stay a reference into codes; a copy
    // would give a meaningless offset. With two codes and markets {"0"}, the second record keeps a
    // blank SC.
    const size_t at = static_cast<size_t>(&c - codes.data());
    if (at < markets.size()) PrevFieldStr(&info, "SC", markets[at].c_str());
    PrevFieldStr(&info, "LTAG", "old");
    WriteDbf(&info, -1);
  }
  CloseBase(&info);
}

SyncHarness::SyncHarness(const std::string& root) : m_root(root), m_market(root + "/market") {
  fs::create_directories(User("hq_cache"));
  fs::create_directories(User("tmp"));
  SetTestFolders(m_root, kTestConnectCfg);
  // These globals outlive a harness, and tests change some of them (g_HasXMLFunc, g_bBigData), so
  // each harness sets them anew.
  UseSpecNet = 0;
  g_bDataReqTimedOut = 0;
  ServerDate = 0;
  g_DebugMode = 0;
  g_bBigData = 0;
  g_HasXMLFunc = 0;
  g_OnlyHK = 0;
  g_HasQelGPGrade = 0;
  g_bJyCustomChanged = 0;
  std::string error;
  BuildDemoMarket(m_market, &error);
  m_users.SetParams("qelw-test", wire::kMinLoginIterations);
  // StartAndLogin sends this same name and password.
  m_users.SetUser("alice", "s3cret");
  g_harness = this;
  QelSetMessageBoxHook([](HWND, LPCSTR text, LPCSTR, UINT) {
    g_harness->boxes.push_back(text ? text : "");
    return g_harness->boxAnswer;
  });
  NewRunner();
}

SyncHarness::~SyncHarness() {
  StopHost();
  // The hook goes before g_harness, which it dereferences without a test.
  QelSetMessageBoxHook(nullptr);
  g_harness = nullptr;
}

void SyncHarness::NewRunner() {
  m_runner = std::make_unique<CPostLoginSync>(nullptr, &m_requester, kLoginKind);
  m_runner->onStatus = [this](const char* s) { status.push_back(s); };
}

void SyncHarness::StopHost() {
  Disconnect();
  if (m_host) m_host->Stop();
  m_host.reset();
}

void SyncHarness::Disconnect() {
  if (m_conn[0]) m_conn[0]->Close();
  m_conn[0].reset();
  m_conn[1].reset();
  // The globals borrow objects owned by this harness, so they are cleared whenever those objects
  // go.
  g_pHostConnect[kQuoteHost] = g_pHostConnect[kExtHost] = nullptr;
  g_pHqProtocol = nullptr;
  m_proto.reset();
}

void SyncHarness::PostConnectResult(int nConnect, int nCode) {
  std::lock_guard<std::mutex> g(m_lock);
  if (nConnect == kQuoteHost) m_connectResults.push_back(nCode);
  m_cv.notify_all();
}

// The handler runs under m_lock, so an answer is never processed while Drive is still inside
// start(). The mutex is not recursive: a before callback must not call Drive.
void SyncHarness::DeliverAnswer(int nConnect, const wire::AnswerHead& head) {
  if (nConnect != kQuoteHost || RequesterType(head.requesterId) != kLoginKind) return;
  std::lock_guard<std::mutex> g(m_lock);
  // Counted ahead of before, so swallowed chunks count too: a filter passing chunks while
  // chunkAnswers < 2 lets the first through and swallows the second.
  if (head.answerKind == wire::kKindFileChunk) ++chunkAnswers;
  if (before && !before(head)) return;
  // Answers arriving after Drive has ended, or after a final result, are dropped and cannot
  // overwrite it.
  if (!m_handler || m_haveResult) return;
  int r = m_handler(head);
  if (r != CPostLoginSync::kSyncPending) {
    m_result = r;
    m_haveResult = true;
    m_cv.notify_all();
  }
}

int SyncHarness::Drive(const std::function<int()>& start, int ms) {
  // Held through start(): an answer that comes back at once blocks in DeliverAnswer until wait_for
  // releases the lock.
  std::unique_lock<std::mutex> lk(m_lock);
  m_haveResult = false;
  // Installed before start() so that start() may replace it, as both login steps do.
  m_handler = [this](const wire::AnswerHead& h) { return m_runner->OnAnswer(h); };
  int r = start();
  if (r != CPostLoginSync::kSyncPending) {
    m_handler = nullptr;
    return r;
  }
  bool got = m_cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return m_haveResult; });
  m_handler = nullptr;
  return got ? m_result : -100;
}

bool SyncHarness::StartAndLogin(bool restartHost) {
  Disconnect();
  if (restartHost || !m_host) {
    // The running host holds a pointer to m_folder through its configuration, so it is stopped
    // before the folder is replaced.
    StopHost();
    std::string error;
    m_folder = std::make_unique<CMarketFolder>();
    if (!m_folder->Load(m_market, &error)) return false;
    m_config = QuoteHostConfig();
    m_config.users = &m_users;
    m_config.market = m_folder.get();
    m_config.stats = &m_stats;
    m_host = std::make_unique<CQuoteHost>(m_config);
    // Port 0 lets the system pick a free port. Code tables record host and port, so without
    // keepPort a restarted host on another port makes them stale.
    if (!m_host->Start("127.0.0.1", keepPort ? m_port : 0, &error)) return false;
    m_port = m_host->Port();
  }

  m_conn[0] = std::make_unique<CHostConnect>(FALSE, this);
  m_conn[1] = std::make_unique<CHostConnect>(TRUE, this);
  g_pHostConnect[kQuoteHost] = m_conn[0].get();
  g_pHostConnect[kExtHost] = m_conn[1].get();
  m_proto = std::make_unique<CHqProtocol>();
  m_proto->Init();
  g_pHqProtocol = m_proto.get();

  {
    std::lock_guard<std::mutex> g(m_lock);
    // A code left from an earlier login would satisfy the wait below at once.
    m_connectResults.clear();
  }
  m_conn[0]->SetHost("127.0.0.1", m_host->Port());
  if (!m_conn[0]->Connect()) return false;
  {
    std::unique_lock<std::mutex> lk(m_lock);
    if (!m_cv.wait_for(lk, std::chrono::seconds(5), [&] { return !m_connectResults.empty(); }) ||
        m_connectResults[0] != kConnectOk)
      return false;
  }
  if (!m_conn[0]->StartReqThread()) return false;

  // The login and the login information, as the login window asks them.
  int ok = Drive([&] {
    NextRequesterId(&m_requester, kLoginKind);
    g_CurRequest.answerKind = wire::kKindLogin;
    // Takes the runner's place for this one answer; 1 accepts the login, -1 ends Drive as a
    // failure.
    m_handler = [this](const wire::AnswerHead&) {
      BYTE result = 0, auth = 0;
      char msg[64];
      return m_proto->GetLoginAltAns(&result, msg, &auth) && result == 1 ? 1 : -1;
    };
    return m_proto->ReqLoginAlt("alice", "s3cret") ? (int)CPostLoginSync::kSyncPending : -1;
  });
  if (ok != 1) return false;
  // Asked only after an accepted login. The answer fills stamps, which tests pass to
  // StartCodeTables.
  ok = Drive([&] {
    NextRequesterId(&m_requester, kLoginKind);
    g_CurRequest.answerKind = wire::kKindLoginInfo;
    m_handler = [this](const wire::AnswerHead&) {
      BOOL refused = FALSE;
      return m_proto->GetLoginInfoAns(&stamps[0], &stamps[1], &stamps[2], &stamps[3], &refused)
                 ? 1
                 : -1;
    };
    return m_proto->ReqLoginInfo() ? (int)CPostLoginSync::kSyncPending : -1;
  });
  return ok == 1;
}
