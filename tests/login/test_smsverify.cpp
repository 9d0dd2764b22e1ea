// The SMS verification dialog over the data engine Wunsa.dll and a broker that answers its
// requests as a test sets: the unbound phone, the send and its countdown, the check, two sends
// pending at once, and answers the dialog must not act on.
#include <QApplication>
#include <gtest/gtest.h>
#include <json/json.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "app/applogs.h"
#include "app/util/tradstr.h"
#include "extlibs/jelk/jobwire.h"
#include "login/smsverifydlg.h"
#include "platform/ctl/ctltest.h"
#include "platform/net/tcp.h"
#include "platform/wnd/winapi.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"
#include "tests/login/windowfixture.h"

namespace {

Json::Value Parse(const std::string& text) {
  Json::Value root;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errors;
  reader->parse(text.data(), text.data() + text.size(), &root, &errors);
  return root;
}

// The broker as the data engine sees it: each service request on its connection answered with
// what `answer` gives; the requests kept; answers held while the gate is shut.
class EngineBroker {
 public:
  std::function<std::string(const std::string& category, const Json::Value& params)> answer;

  bool Start() {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(m_fd, (sockaddr*)&a, sizeof a) != 0 || ::listen(m_fd, 16) != 0) return false;
    ::getsockname(m_fd, (sockaddr*)&a, &len);
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { Run(); });
    return true;
  }
  void Stop() {
    m_stop = true;
    Open(true);
    if (m_thread.joinable()) m_thread.join();
    if (m_fd >= 0) ::close(m_fd);
  }
  int Port() const { return m_port; }
  void Open(bool open) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_open = open;
    m_wake.notify_all();
  }
  std::vector<std::pair<std::string, std::string>> Requests() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_requests;
  }

 private:
  void Run() {
    while (!m_stop) {
      pollfd p{m_fd, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int c = ::accept(m_fd, nullptr, nullptr);
      if (c < 0) continue;
      std::thread([this, c] { Serve(c); }).detach();
      ++m_served;
    }
    while (m_done < m_served) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void Serve(int c) {
    std::vector<uint8_t> body;
    jobwire::Request r;
    if (jobwire::ReadFrame(c, &body, 5000) && jobwire::DecodeRequest(body.data(), body.size(), &r)) {
      std::string category, params;
      for (const auto& f : r.fields) {
        if (f.id == jobwire::kFieldServiceCategory) category = f.text;
        if (f.id == jobwire::kFieldServiceParams) params = f.text;
      }
      Json::Value root = Parse(params);
      {
        std::unique_lock<std::mutex> hold(m_lock);
        m_requests.emplace_back(category, params);
        m_wake.wait(hold, [this] { return m_open; });
      }
      jobwire::Answer a;
      a.seq = r.seq;
      a.function = r.function;
      a.AddRow({{jobwire::kFieldServiceResult, answer(category, root.isArray() ? root[0] : Json::Value())}});
      jobwire::SendFrame(c, jobwire::EncodeAnswer(a));
    }
    ::close(c);
    ++m_done;
  }

  int m_fd = -1, m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_served{0}, m_done{0};
  std::thread m_thread;
  std::mutex m_lock;
  std::condition_variable m_wake;
  bool m_open = true;
  std::vector<std::pair<std::string, std::string>> m_requests;
};

class SmsDialog : public LoginWindowTest {
 protected:
  void SetUp() override {
    LoginWindowTest::SetUp();
    m_broker.answer = [](const std::string& category, const Json::Value& p) -> std::string {
      if (category == "SMS:SendYZM") return "[[0,\"sent\"]]";
      return p["yzm"].asString() == "12345" ? "[[0,\"ok\"]]" : "[[4,\"wrong\"]]";
    };
    ASSERT_TRUE(m_broker.Start());
    std::ofstream(m_root + "/Connect.cfg", std::ios::app)
        << "[BROKER]\r\nIPAddress01=127.0.0.1\r\nPort01=" << m_broker.Port() << "\r\n";
    QelFlushProfileCache();
    // The engine from the build, started from this program folder (it reads its Connect.cfg).
    std::filesystem::create_symlink(std::string(QEL_PROGRAM_DIR) + "/Wunsa.dll", m_root + "/Wunsa.dll");
    SetModuleHostDirs(g_ProgramDir, g_UserDir);
  }
  void TearDown() override {
    FreeOptModule(kOptTPEngine);
    m_broker.Stop();
    SetModuleHostDirs("", "");
    LoginWindowTest::TearDown();
  }
  // Runs the dialog for the phone id; `drive` acts on it as the user does.
  INT_PTR Run(const char* phone, std::function<void(CSmsVerifyDlg*)> drive, std::string* code = nullptr) {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(CSmsVerifyDlg::IDD, [&](CWnd* d) { drive(static_cast<CSmsVerifyDlg*>(d)); });
    CSmsVerifyDlg dlg;
    dlg.m_strMobile = phone;
    dlg.m_strPrompt = "您的帐号已锁定";
    dlg.m_strSecond = "验证码5分钟内有效";
    dlg.m_nResendPeriod = 300;
    INT_PTR r = dlg.DoModal();
    if (code) *code = dlg.m_strCode;
    return r;
  }
  static std::string Text(CWnd* d, int id) {
    char t[256] = {};
    d->GetDlgItemText(id, t, sizeof t);
    return t;
  }
  static bool Enabled(CWnd* d, int id) { return d->GetDlgItem(id)->IsWindowEnabled(); }
  // Pumps (bounded) until the condition holds.
  static bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < 4000; ++i) {
      if (done()) return true;
      QelTest::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  static std::string Trad(const char* gb) { return ToTradStr(gb); }
  static void TypeCode(CSmsVerifyDlg* d, const char* code) { d->SetDlgItemText(CSmsVerifyDlg::kIdcCode, code); }

  EngineBroker m_broker;
};

TEST_F(SmsDialog, WithoutABoundNumberBothButtonsAreOff) {
  std::string status;
  bool send = true, ok = true;
  Run("", [&](CSmsVerifyDlg* d) {
    status = Text(d, CSmsVerifyDlg::kIdcSendStatus);
    send = Enabled(d, CSmsVerifyDlg::kIdcSend);
    ok = Enabled(d, IDOK);
  });
  EXPECT_EQ(Trad("您尚未绑定手机号"), status);
  EXPECT_FALSE(send);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(m_broker.Requests().empty());
}

// A refused send: "验证码发送失败", and the button counts down from 5 to 2 before it is back.
TEST_F(SmsDialog, AFailedSendCountsDownFromFive) {
  m_broker.answer = [](const std::string&, const Json::Value&) { return std::string("[[1,\"no\"]]"); };
  std::vector<std::string> labels;
  bool disabled = false, enabledAfter = false;
  std::string status;
  Run("T1", [&](CSmsVerifyDlg* d) {
    ASSERT_TRUE(Until([&] { return !Text(d, CSmsVerifyDlg::kIdcSendStatus).empty(); }));
    d->KillTimer(CSmsVerifyDlg::kTimerCountdown);   // the test runs the seconds itself
    status = Text(d, CSmsVerifyDlg::kIdcSendStatus);
    disabled = !Enabled(d, CSmsVerifyDlg::kIdcSend);
    labels.push_back(Text(d, CSmsVerifyDlg::kIdcSend));
    for (int i = 0; i < 4; ++i) {
      d->SendMessage(WM_TIMER, CSmsVerifyDlg::kTimerCountdown, 0);
      labels.push_back(Text(d, CSmsVerifyDlg::kIdcSend));
    }
    enabledAfter = Enabled(d, CSmsVerifyDlg::kIdcSend);
  });
  EXPECT_EQ(Trad("验证码发送失败"), status);
  EXPECT_TRUE(disabled);
  std::vector<std::string> want = {Trad("重新发送(5)"), Trad("重新发送(4)"), Trad("重新发送(3)"),
                                   Trad("重新发送(2)"), Trad("获取验证码")};
  EXPECT_EQ(want, labels);
  EXPECT_TRUE(enabledAfter);
  EXPECT_EQ(-1, g_SmsSendStamp);
}

// The main road: the send at the start and one more pending at once, each answer matched to its
// handle; a good send starts the 300-s countdown; a wrong code "验证失败", a code with JSON's own
// characters stays one field, the right one ends the dialog with IDOK.
TEST_F(SmsDialog, TheRightCodeEndsTheDialog) {
  ASSERT_EQ(1, g_DebugLog.Open(1, g_ProgramDir, "qelw"));
  m_broker.Open(false);
  size_t pendingBoth = 0, pendingAfter = 9;
  std::string sent, second, label, wrong;
  std::string code;
  INT_PTR r = Run("T2", [&](CSmsVerifyDlg* d) {
    ASSERT_TRUE(Until([&] { return m_broker.Requests().size() == 1; }));
    d->SendMessage(WM_COMMAND, MAKEWPARAM(CSmsVerifyDlg::kIdcSend, BN_CLICKED), 0);
    ASSERT_TRUE(Until([&] { return m_broker.Requests().size() == 2; }));
    pendingBoth = d->PendingCount();
    m_broker.Open(true);
    ASSERT_TRUE(Until([&] { return d->PendingCount() == 0; }));
    pendingAfter = d->PendingCount();
    sent = Text(d, CSmsVerifyDlg::kIdcSendStatus);
    second = Text(d, CSmsVerifyDlg::kIdcSecondStatus);
    d->KillTimer(CSmsVerifyDlg::kTimerCountdown);
    label = Text(d, CSmsVerifyDlg::kIdcSend);
    TypeCode(d, "54321");
    d->SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(Until([&] { return !Text(d, CSmsVerifyDlg::kIdcCheckStatus).empty(); }));
    wrong = Text(d, CSmsVerifyDlg::kIdcCheckStatus);
    TypeCode(d, "1\"2,3}");
    d->SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(Until([&] { return m_broker.Requests().size() == 4 && d->PendingCount() == 0; }));
    TypeCode(d, "12345");
    d->SendMessage(WM_COMMAND, IDOK, 0);
    Until([&] { return !::IsWindow(d->GetSafeHwnd()) || !d->IsWindowVisible(); });
  }, &code);
  EXPECT_EQ(2u, pendingBoth);
  EXPECT_EQ(0u, pendingAfter);
  EXPECT_EQ(Trad("验证码已发往手机"), sent);
  EXPECT_EQ(Trad("验证码5分钟内有效"), second);
  // The 300-s countdown (a second may have passed before the test read it).
  std::string prefix = Trad("重新发送(");
  ASSERT_EQ(0u, label.rfind(prefix, 0)) << label;
  EXPECT_GE(std::atoi(label.c_str() + prefix.size()), 295);
  EXPECT_EQ(Trad("验证失败"), wrong);
  EXPECT_EQ(IDOK, r);
  EXPECT_EQ("12345", code);
  auto requests = m_broker.Requests();
  ASSERT_EQ(5u, requests.size());
  // The send as the engine takes it.
  Json::Value send = Parse(requests[0].second);
  EXPECT_EQ("SMS:SendYZM", requests[0].first);
  EXPECT_EQ("T2", send[0]["phoneid"].asString());
  EXPECT_EQ("5", send[0]["yzm_len"].asString());
  EXPECT_EQ("qel", send[0]["remark"].asString());
  EXPECT_NE(std::string::npos, send[0]["yzm_content"].asString().find("[%s]"));
  // The odd code is one member of the check, whole.
  Json::Value check = Parse(requests[3].second);
  ASSERT_TRUE(check.isArray());
  EXPECT_EQ("SMS:CheckYZM", requests[3].first);
  EXPECT_EQ(4u, check[0].size());
  EXPECT_EQ("1\"2,3}", check[0]["yzm"].asString());
  EXPECT_EQ("300", check[0]["expire"].asString());
  // The log has the requests with the phone id masked, never a code.
  g_DebugLog.Close();
  std::string log;
  for (const auto& f : std::filesystem::directory_iterator(m_root)) {
    if (f.path().filename().string().rfind("qelw", 0) != 0) continue;
    std::ifstream in(f.path(), std::ios::binary);
    log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_NE(std::string::npos, log.find("CallTQL_SMS:CheckYZM,SMS:CheckYZM,")) << log;
  EXPECT_NE(std::string::npos, log.find("SendYZM_Param:")) << log;
  for (const char* secret : {"12345", "54321", "1\"2,3}", "1\\\"2,3}", "\"T2\""})
    EXPECT_EQ(std::string::npos, log.find(secret)) << secret << "\n" << log;
}

// Answers the dialog does not act on: one over 1,023 characters, a check whose text is not JSON
// (a failed check), and a message for a handle it never made (not even looked at).
TEST_F(SmsDialog, AnswersOutsideTheRulesChangeNothing) {
  m_broker.answer = [](const std::string& category, const Json::Value&) -> std::string {
    if (category == "SMS:SendYZM") return "[[0,\"" + std::string(1100, 'x') + "\"]]";
    return "not json";
  };
  std::string sendStatus = "?", check;
  bool sendEnabled = false;
  INT_PTR r = Run("T3", [&](CSmsVerifyDlg* d) {
    ASSERT_TRUE(Until([&] { return m_broker.Requests().size() == 1 && d->PendingCount() == 0; }));
    sendStatus = Text(d, CSmsVerifyDlg::kIdcSendStatus);
    sendEnabled = Enabled(d, CSmsVerifyDlg::kIdcSend);
    static char notAHandle[64];
    d->SendMessage(CSmsVerifyDlg::kMsgAnswer, 0, reinterpret_cast<LPARAM>(notAHandle));
    TypeCode(d, "12345");
    d->SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(Until([&] { return !Text(d, CSmsVerifyDlg::kIdcCheckStatus).empty(); }));
    check = Text(d, CSmsVerifyDlg::kIdcCheckStatus);
    d->EndDialog(IDCANCEL);
  });
  EXPECT_EQ("", sendStatus);
  EXPECT_TRUE(sendEnabled);
  EXPECT_EQ(Trad("验证失败"), check);
  EXPECT_EQ(IDCANCEL, r);
}

}  // namespace
