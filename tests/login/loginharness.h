// The login windows' side of the login road for the tests: a CLoginHost that records the status
// texts and boxes, keeps the road's timers on an event loop of the test thread (the UI thread of
// the road), takes the connections' answers over to it, and starts each attempt on the current
// host of the list in effect as the windows' start road does.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comm/hostconnect.h"
#include "comm/hostsink.h"
#include "comm/hqprotocol.h"
#include "login/logincontroller.h"
#include "platform/win/winuser.h"

class CLoginHarness : public CHostSink, public CLoginHost {
 public:
  enum Outcome { kFailed = 0, kLoggedIn = 1, kCancelled = -1, kStuck = -2 };

  CLoginHarness();   // both connections, the protocol object and the controller
  ~CLoginHarness() override;

  std::string user = "alice";
  std::string password = "s3cret";
  // The answer to the question before another host is tried.
  int questionAnswer = IDOK;
  // Called on the road's thread after each status text (e.g. to cancel at a given step).
  std::function<void(const std::string&)> onStatus;
  // Called on the receive thread for answers that are not the login's.
  std::function<void(const wire::AnswerHead&)> onOtherAnswer;

  CLoginController& Ctl() { return *m_ctl; }
  // Runs one login as if OK was pressed, until it ends; kStuck after maxMs.
  int Run(int maxMs);
  // Esc: the window's cancel, as a message of its own on the road's thread.
  void PostCancel() {
    Post([this] { m_ctl->OnCancel(); });
  }

  std::vector<std::string> status;   // status texts in order (GB)
  std::vector<std::string> boxes;    // message boxes in order
  std::map<std::string, int> attempts;   // "address:port" -> attempts started
  int questions = 0;

  // CHostSink
  void DeliverAnswer(int nConnect, const wire::AnswerHead& head) override;
  void PostConnectResult(int nConnect, int nCode) override;
  void MainConnectionLost(BOOL) override {}
  void HostInitialising(int) override {}

  // CLoginHost
  void SetStatusText(const char* text) override;
  int ShowMessage(const char* text, UINT style) override;
  void StartTimer(UINT id, UINT ms) override;
  void StopTimer(UINT id) override;
  void EnableLoginInputs(BOOL enable) override;
  void FocusOk() override {}
  void RequestLoginAgain() override;
  void RefreshHostChoice() override {}
  void LoginSucceeded() override;
  void LoginCancelled() override;
  void GetLoginUser(CString& u, CString& p) override {
    u = user.c_str();
    p = password.c_str();
  }

 private:
  struct Timer {
    int periodMs = 0;
    std::chrono::steady_clock::time_point due;
  };
  void Post(std::function<void()> fn);
  void StartAttempt();
  void End(int outcome);

  std::mutex m_lock;
  std::condition_variable m_cv;
  std::deque<std::function<void()>> m_events;
  std::map<UINT, Timer> m_timers;
  bool m_done = false;
  int m_outcome = kStuck;
  CHostConnect* m_conn[2] = {nullptr, nullptr};
  CHqProtocol* m_proto = nullptr;
  std::unique_ptr<CLoginController> m_ctl;
};
