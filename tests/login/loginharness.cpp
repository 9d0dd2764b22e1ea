// The tests' login window: an event loop with the road's timers, the answers handed over from
// the receive thread and waited for, and the attempts started on the current host.
#include "tests/login/loginharness.h"

#include <cstdio>
#include <memory>

#include "comm/hostlist.h"
#include "comm/loginconfig.h"
#include "comm/requester.h"

CLoginHarness::CLoginHarness() {
  m_conn[0] = new CHostConnect(FALSE, this);
  m_conn[1] = new CHostConnect(TRUE, this);
  g_pHostConnect[kQuoteHost] = m_conn[0];
  g_pHostConnect[kExtHost] = m_conn[1];
  m_proto = new CHqProtocol;
  m_proto->Init();
  g_pHqProtocol = m_proto;
  m_ctl = std::make_unique<CLoginController>(this, TRUE);
}

CLoginHarness::~CLoginHarness() {
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_done = true;
  }
  m_cv.notify_all();
  delete m_conn[0];
  delete m_conn[1];
  g_pHostConnect[kQuoteHost] = g_pHostConnect[kExtHost] = nullptr;
  m_ctl.reset();
  g_pHqProtocol = nullptr;
  delete m_proto;
}

void CLoginHarness::Post(std::function<void()> fn) {
  std::lock_guard<std::mutex> g(m_lock);
  m_events.push_back(std::move(fn));
  m_cv.notify_all();
}

void CLoginHarness::DeliverAnswer(int nConnect, const wire::AnswerHead& head) {
  if (nConnect != kQuoteHost) return;
  if (RequesterType(head.requesterId) != CLoginController::kLoginViewKind) {
    if (onOtherAnswer) onOtherAnswer(head);
    return;
  }
  // As the window's sent message: the receive thread waits until the road handled the answer.
  // The flag is shared: the road may end the login inside the handler, and the receive thread
  // then goes on before the handler has set it.
  auto handled = std::make_shared<bool>(false);
  Post([this, handled] {
    m_ctl->OnHostAnswer(kQuoteHost);
    std::lock_guard<std::mutex> g(m_lock);
    *handled = true;
    m_cv.notify_all();
  });
  std::unique_lock<std::mutex> lk(m_lock);
  m_cv.wait(lk, [&] { return *handled || m_done; });
}

void CLoginHarness::PostConnectResult(int nConnect, int nCode) {
  Post([this, nConnect, nCode] { m_ctl->OnConnectResult(nCode, nConnect); });
}

void CLoginHarness::SetStatusText(const char* text) {
  status.emplace_back(text ? text : "");
  if (onStatus) onStatus(status.back());
}

int CLoginHarness::ShowMessage(const char* text, UINT style) {
  if ((style & MB_OKCANCEL) != 0) {
    ++questions;
    return questionAnswer;
  }
  boxes.emplace_back(text ? text : "");
  return IDOK;
}

void CLoginHarness::StartTimer(UINT id, UINT ms) {
  Timer t;
  t.periodMs = (int)ms;
  t.due = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  m_timers[id] = t;
}

void CLoginHarness::StopTimer(UINT id) { m_timers.erase(id); }

void CLoginHarness::EnableLoginInputs(BOOL enable) {
  // Inputs enabled again: the login is over without success.
  if (enable) End(kFailed);
}

void CLoginHarness::RequestLoginAgain() {
  Post([this] { StartAttempt(); });
}

void CLoginHarness::LoginSucceeded() {
  m_ctl->LoginSucceededBase();
  End(kLoggedIn);
}

void CLoginHarness::LoginCancelled() {
  status.emplace_back("登录取消...");
  End(kCancelled);
}

void CLoginHarness::End(int outcome) {
  m_outcome = outcome;
  m_timers.clear();
  std::lock_guard<std::mutex> g(m_lock);
  m_done = true;
  m_cv.notify_all();
}

void CLoginHarness::StartAttempt() {
  m_ctl->ResetLoginState();
  HostList& list = g_HostLists[m_ctl->ListInEffect()];
  const HostInfo& h = list.Hosts[list.nCurrent];
  char key[96];
  std::snprintf(key, sizeof key, "%s:%d", h.Address, h.nPort);
  ++attempts[key];
  SetHqLoginAccount(user.c_str(), password.c_str());
  m_ctl->SetQuoteHost(h.Address, h.Name, h.nPort);
  SetStatusText("正在连接到主站,请稍等...");
  m_ctl->ConnectQuoteHost();
}

int CLoginHarness::Run(int maxMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_events.clear();
    m_done = false;
  }
  m_outcome = kStuck;
  m_ctl->BeginLogin();
  Post([this] { StartAttempt(); });
  for (;;) {
    std::function<void()> fn;
    UINT timer = 0;
    {
      std::unique_lock<std::mutex> lk(m_lock);
      if (m_done) break;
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
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        for (auto& [id, t] : m_timers) {
          if (t.due <= now) {
            timer = id;
            t.due += std::chrono::milliseconds(t.periodMs);
            break;
          }
        }
      }
    }
    if (fn) fn();
    if (timer) m_ctl->OnLoginTimer(timer);
  }
  m_timers.clear();
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_done = true;
    m_events.clear();
  }
  m_cv.notify_all();
  return m_outcome;
}
