// The mail module behind the condition alerts: its settings keep the password protected, a hit
// with the e-mail flag reaches a small SMTP listener, an unreachable server is reported once, and
// a connection without TLS is made only to this machine.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/settings/usersettings.h"
#include "extlibs/vespin/vespinmail.h"
#include "formula/alerts/warnmanager.h"
#include "store2_fixture.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"

namespace fs = std::filesystem;

namespace {

// One SMTP session on 127.0.0.1: every command answered, the whole transcript kept.
class SmtpListener {
 public:
  // Port 0 in the zeroed address lets the system choose a free port, and getsockname reads back
  // which one. Listening starts before the thread does, so a client may connect before accept is
  // reached.
  SmtpListener() {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    listen(m_fd, 1);
    m_thread = std::thread([this] { Serve(); });
  }
  // The shutdown wakes an accept still waiting when no client ever came; without it the join could
  // wait forever.
  ~SmtpListener() {
    shutdown(m_fd, SHUT_RDWR);
    close(m_fd);
    if (m_thread.joinable()) m_thread.join();
  }
  int Port() const { return m_port; }
  // Joining first means the session has ended, so the string is complete and can be read without a
  // lock. A second call finds nothing to join and returns the same text.
  std::string Transcript() {
    if (m_thread.joinable()) m_thread.join();
    return m_transcript;
  }

 private:
  void Serve() {
    const int c = accept(m_fd, nullptr, nullptr);
    if (c < 0) return;
    // The result of write is deliberately dropped: if the client has gone, the next read ends the
    // session.
    auto say = [c](const char* s) { (void)!write(c, s, std::strlen(s)); };
    say("220 test ESMTP\r\n");
    std::string buf;
    bool data = false;
    char chunk[4096];
    for (;;) {
      const ssize_t n = read(c, chunk, sizeof chunk);
      if (n <= 0) break;
      buf.append(chunk, static_cast<size_t>(n));
      // Only what the client sent is kept, exactly as received; the replies are not part of the
      // transcript.
      m_transcript.append(chunk, static_cast<size_t>(n));
      // One read may bring several commands or only part of one, so whole pieces are taken off the
      // front of buf and the rest waits for the next read.
      for (;;) {
        // After DATA the input is message text, not commands, until a line with a single dot. The
        // 5 erased bytes are that terminator, and the loop then returns to reading commands.
        if (data) {
          const size_t end = buf.find("\r\n.\r\n");
          if (end == std::string::npos) break;
          buf.erase(0, end + 5);
          data = false;
          say("250 queued\r\n");
          continue;
        }
        const size_t eol = buf.find("\r\n");
        if (eol == std::string::npos) break;
        const std::string line = buf.substr(0, eol);
        buf.erase(0, eol + 2);
        // The reply offers neither AUTH nor STARTTLS, which the check for the absent password
        // relies on.
        if (line.rfind("EHLO", 0) == 0) say("250-test\r\n250 OK\r\n");
        else if (line.rfind("DATA", 0) == 0) { say("354 go on\r\n"); data = true; }
        else if (line.rfind("QUIT", 0) == 0) { say("221 bye\r\n"); close(c); return; }
        else say("250 OK\r\n");
      }
    }
    close(c);
  }
  int m_fd = -1;
  int m_port = 0;
  std::thread m_thread;
  std::string m_transcript;
};

// Each test gets its own temporary directory holding mail.ini and a copy of the mail module, and a
// manager whose window message and beep are replaced by stubs.
class HitMailTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    LoadStore({Stock("000001", "平安银行", 0, 10)}, {Stock("600000", "浦发银行", 1, 10)});
    SetWarnDefaults(g_Warn, false);
    g_Warn.condHits.clear();
    UserSettings.TjWarnSwitch = 1;
    std::string t = (fs::temp_directory_path() / "qelmailXXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs the string's own writable buffer, and t
    // holds the real name afterwards.
    ASSERT_NE(mkdtemp(t.data()), nullptr);
    m_dir = t + "/";
    fs::create_directories(m_dir + "GNPlugins");
    fs::copy_file(VESPIN_PATH, m_dir + "GNPlugins/Vespin.dll");
    SetModuleHostDirs(m_dir.c_str(), m_dir.c_str());
    m_mgr = std::make_unique<CWarnManager>();
    m_mgr->m_post = [](HWND, UINT, WPARAM, LPARAM) -> BOOL { return TRUE; };
    m_mgr->m_beep = [] {};
    // The window handle is only a non-null number; no window stands behind it, and m_post answers
    // TRUE in its place.
    m_mgr->StartWarnThread(reinterpret_cast<HWND>(0x10), nullptr);
  }
  // The manager goes before the module, and the module is freed before the directory with its file
  // is removed. The global records and the switch are reset so that later tests start without
  // them.
  void TearDown() override {
    m_mgr.reset();
    FreeOptModule(kOptMail);
    SetModuleHostDirs(nullptr, nullptr);
    fs::remove_all(m_dir);
    SetWarnDefaults(g_Warn, false);
    g_Warn.condHits.clear();
    UserSettings.TjWarnSwitch = 0;
    Store2Test::TearDown();
  }
  int Index() { return g_pHqDataMgr->GetIndexByMarketCode("000001", 0); }
  void Quote(float prev, float last) {
    StockInfo* s = g_pHqDataMgr->GetStockByIndex(Index());
    CurrQuote q{};
    q.dwStamp = 1;
    q.fPrevClose = q.fOpen = q.fLow = prev;
    q.fHigh = q.fNow = last;
    g_pHqDataMgr->SetCurrQuote(s->nMarket, s->nRow, &q, nullptr);
  }
  MailSettings Local(int port) {
    MailSettings s;
    s.server = "127.0.0.1";
    s.port = port;
    s.security = MailSecurity::LocalPlain;
    s.from = "radar@example.test";
    // Two recipients separated by a semicolon: the To header must join them with a comma, and the
    // session must name each in its own RCPT command.
    s.to = "me@example.test; you@example.test";
    s.password = "s3cret-Pass";
    s.user = "me";
    s.timeoutSeconds = 5;
    return s;
  }
  std::string m_dir;
  std::unique_ptr<CWarnManager> m_mgr;
};

TEST_F(HitMailTest, SettingsKeepThePasswordProtected) {
  ASSERT_TRUE(SaveMailSettings(m_dir, Local(25)));
  std::ifstream in(m_dir + "mail.ini");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(std::string::npos, text.str().find("s3cret-Pass"));
  EXPECT_NE(std::string::npos, text.str().find("127.0.0.1"));
  const MailSettings back = LoadMailSettings(m_dir);
  EXPECT_EQ("s3cret-Pass", back.password);
  EXPECT_EQ(MailSecurity::LocalPlain, back.security);
  EXPECT_EQ("me@example.test; you@example.test", back.to);

  // Without TLS only to this machine; a header cannot be smuggled in through the subject.
  MailSettings far = Local(25);
  far.server = "mail.example.test";
  EXPECT_NE("", SendMailMessage(far, "a", "b"));
  // The word Bcc may remain inside the subject; what must not appear is a line break before it,
  // since that would start a new header.
  const std::string m = BuildMailMessage(Local(25), "x\r\nBcc: evil@example.test", "body");
  EXPECT_EQ(std::string::npos, m.find("\r\nBcc:"));
  EXPECT_NE(std::string::npos, m.find("To: me@example.test, you@example.test\r\n"));
}

TEST_F(HitMailTest, AHitReachesTheServerAndAnUnreachableOneIsReportedOnce) {
  g_Warn.settings.bMail = 1;
  Quote(10, 11);
  {
    // The block ends the listener before the second half, which needs a server that does not
    // answer.
    SmtpListener smtp;
    ASSERT_TRUE(SaveMailSettings(m_dir, Local(smtp.Port())));
    m_boxes.clear();
    m_mgr->OnCondHit(Index(), 42);
    // This returns only after the session is over, so the checks below see the whole exchange.
    const std::string t = smtp.Transcript();
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_NE(std::string::npos, t.find("MAIL FROM:<radar@example.test>"));
    EXPECT_NE(std::string::npos, t.find("RCPT TO:<me@example.test>"));
    EXPECT_NE(std::string::npos, t.find("RCPT TO:<you@example.test>"));
    // The subject contains Chinese text, so it travels as a MIME encoded word: GB18030 bytes in
    // Base64.
    EXPECT_NE(std::string::npos, t.find("Subject: =?GB18030?B?"));
    EXPECT_EQ(std::string::npos, t.find("s3cret-Pass"));   // no AUTH offered: the password stays home
  }
  // Nothing listens on port 1 of this machine.
  MailSettings gone = Local(1);
  ASSERT_TRUE(SaveMailSettings(m_dir, gone));
  m_boxes.clear();
  const size_t before = g_Warn.condHits.size();
  m_mgr->OnCondHit(Index(), 43);
  // A different kind from the call before, so this is a new hit and not a refused repeat. Both
  // mails fail, yet only the first failure may show a box.
  m_mgr->OnCondHit(Index(), 44);
  ASSERT_EQ(1u, m_boxes.size());
  EXPECT_EQ(before + 2, g_Warn.condHits.size());   // the alerts go on
}

}  // namespace
