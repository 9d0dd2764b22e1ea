// The data engine's fetch-data handles: each request on a worker thread and a connection of its
// own to the broker (TLS off the loopback), the answer kept for the handle and posted to its
// window; the module waits for its workers before it is released.
#include "extlibs/wunsa/wunsa.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "extlibs/jelk/jobtls.h"
#include "extlibs/jelk/jobwire.h"
#include "extlibs/jelk/serviceresult.h"
#include "platform/net/tcp.h"
#include "platform/sys/profile.h"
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
    if (!category || !params || std::strlen(category) > 64 || std::strlen(params) > kMaxText) return FALSE;
    std::string cfg;
    {
      std::lock_guard<std::mutex> hold(g_lock);
      if (g_connectCfg.empty()) return FALSE;
      cfg = g_connectCfg;
      ++g_workers;
    }
    {
      std::lock_guard<std::mutex> hold(m_shared->lock);
      if (m_shared->running) {
        std::lock_guard<std::mutex> g(g_lock);
        --g_workers;
        return FALSE;
      }
      m_shared->running = true;
      m_shared->answered = false;
      jobwire::Wipe(&m_shared->result);
    }
    std::shared_ptr<Shared> shared = m_shared;
    HWND wnd = m_wnd;
    UINT message = m_message;
    LPARAM self = reinterpret_cast<LPARAM>(static_cast<IFetchData*>(this));
    std::thread([shared, wnd, message, self, cfg, c = std::string(category), p = std::string(params)]() mutable {
      std::string result = Exchange(cfg, c, std::move(p));
      jobwire::Wipe(&p);
      {
        std::lock_guard<std::mutex> hold(shared->lock);
        shared->running = false;
        if (!shared->released) {
          shared->result = std::move(result);
          shared->answered = true;
          ::PostMessage(wnd, message, 0, self);
        }
      }
      std::lock_guard<std::mutex> hold(g_lock);
      if (--g_workers == 0) g_idle.notify_all();
    }).detach();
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
  HWND m_wnd;
  UINT m_message;
  std::shared_ptr<Shared> m_shared;
};

}  // namespace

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
