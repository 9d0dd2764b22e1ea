// The agreement page and its browser over a recording host: the status and its descriptor as
// text or as an address in the browser, the consent box, signing and cancelling, an unanswered
// query; the browser over its placeholder, created once, without a context menu, not closed by
// a script, over the web engine and over the rich-text view.
#include <gtest/gtest.h>

#include <httplib.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

#include <chrono>
#include <string>
#include <thread>

#include "addin/core/browserctrl.h"
#include "addin/core/helpers.h"
#include "addin/pages/dlgxyqs.h"
#include "platform/ctl/ctlimpl.h"
#include "platform/sys/codepage.h"
#include "platform/wnd/msgqueue.h"
#include "tests/addin/pagehost.h"

namespace {

using Rows = std::vector<std::map<int, std::string>>;

// Runs the message queue until the condition holds or the time is up. The condition is evaluated
// once more at the end, so one met during the last pump still counts. A condition that is never
// true makes this a plain wait.
template <typename F>
bool PumpUntil(F done, int seconds = 30) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    QelPumpMessages();
  }
  return done();
}

class AgreementTextTest : public PageFixture<CDlgXYQS> {
 protected:
  // The backend preference is static and so shared by the whole process. It is set before a page
  // is opened, and thus before the page can make its browser.
  void SetUp() override {
    PageFixture::SetUp();
    CBrowserCtrl::PreferWebEngine(false);
  }
  // The page, with any browser it made, is destroyed first; then the preference is put back for
  // the tests that follow.
  void TearDown() override {
    PageFixture::TearDown();
    CBrowserCtrl::PreferWebEngine(true);
  }
  // The answer is stored before the page opens because the query is synchronous and needs it at
  // once. It stays stored, so later refreshes get the same status until a test erases it. Returns
  // null if the page could not be opened.
  CDlgXYQS* Status(const char* signedFlag, const char* descriptor) {
    port.answers[1300] = {{{1223, signedFlag}, {251, descriptor}}};
    CDlgXYQS* page = Open("Option.ZDXQXYQS");
    if (page) page->SendMessage(kMsgFeatureOpen, 0, 0);
    return page;
  }
  // Returns a control's text and hides the global function of the same name, which tells
  // visibility. Tests of this class must write ::Shown for the latter.
  static std::string Shown(CWnd* page, int id) { return DlgItemTextGb(page, id); }
  static std::string Display(const char* gb) { return ShownTextToGb(QelGbToDisplay(gb).c_str()); }
  static void Click(CWnd* page, int id) {
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)page->GetDlgItem(id)->m_hWnd);
  }
  // The counterpart of Sent: a tag of 0 marks the jobs the page waited for, which Sent leaves out.
  std::vector<FakeJob*> Synchronous(int function) {
    std::vector<FakeJob*> out;
    for (auto& j : port.jobs)
      if (j->function == function && j->tag == 0) out.push_back(j.get());
    return out;
  }
};

TEST_F(AgreementTextTest, TextDescriptorShownWithTheStatusAndTheButton) {
  // The descriptor is cut at its marks: the leading 1 selects text, and what is shown runs from
  // the second # to the @. Here that gives "协议正文", and "其余" is dropped.
  CDlgXYQS* page = Status("0", "1#t#协议正文@其余");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(Synchronous(1300).size(), 1u);
  EXPECT_EQ(Synchronous(1300)[0]->Field(113), "10");
  EXPECT_EQ(Shown(page, 3987), Display("自动行权协议书"));
  EXPECT_EQ(Shown(page, 3985), Display("未签署"));
  EXPECT_EQ(Shown(page, 3990), Display("开通协议"));
  EXPECT_EQ(Shown(page, 3991), Display("协议正文"));
  EXPECT_TRUE(::Shown(page, 3991));
  EXPECT_FALSE(page->m_browser);   // made for an address only
  EXPECT_FALSE(::Shown(page, 3997));
  // The consent box enables the button; a refresh unticks it and disables the button again.
  EXPECT_FALSE(DlgItemEnabled(page, 3990));
  // SetCheck changes the tick without notifying the parent, and the WM_COMMAND from Click does not
  // change the tick, so both are needed to imitate a user's click.
  static_cast<CButton*>(page->GetDlgItem(3988))->SetCheck(BST_CHECKED);
  Click(page, 3988);
  EXPECT_TRUE(DlgItemEnabled(page, 3990));
  static_cast<CButton*>(page->GetDlgItem(3988))->SetCheck(BST_UNCHECKED);
  Click(page, 3988);
  EXPECT_FALSE(DlgItemEnabled(page, 3990));
  static_cast<CButton*>(page->GetDlgItem(3988))->SetCheck(BST_CHECKED);
  Click(page, 3988);
  // The refresh comes while the box is ticked, so consent given before it must not carry over.
  page->SendMessage(kMsgFeatureShow, 0, 0);
  EXPECT_FALSE(DlgItemEnabled(page, 3990));
  EXPECT_EQ(static_cast<CButton*>(page->GetDlgItem(3988))->GetCheck(), BST_UNCHECKED);
}

// The status flag picks the operation: "0" sends 10 to sign, "1" sends 11 to cancel. The success
// text is the same for both.
TEST_F(AgreementTextTest, SigningOrCancellingByTheStatusAndTheAnswerRefreshes) {
  const struct {
    const char* signedFlag;
    const char *status, *button, *operation;
  } cases[] = {{"0", "未签署", "开通协议", "10"}, {"1", "已签署", "取消协议", "11"}};
  for (const auto& c : cases) {
    CDlgXYQS* page = Status(c.signedFlag, "1#t#x");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Shown(page, 3985), Display(c.status));
    EXPECT_EQ(Shown(page, 3990), Display(c.button));
    // The command goes straight to the page, so it arrives even though the consent box was not
    // ticked.
    Click(page, 3990);
    ASSERT_EQ(Sent(1294).size(), 1u);
    EXPECT_EQ(Sent(1294)[0]->Field(113), c.operation);
    EXPECT_EQ(Sent(1294)[0]->Field(121), port.client.userId);
    // Taken before the answer, so the check below proves that the answer caused exactly one new
    // status query.
    size_t queries = Synchronous(1300).size();
    page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1294, {{{149, ""}}}), 1294);
    ASSERT_FALSE(port.boxes.empty());
    EXPECT_EQ(port.boxes.back().first, "协议签署提交成功！");
    EXPECT_EQ(Synchronous(1300).size(), queries + 1);
    // A refusal shows the server's text.
    WPARAM refused = port.QueueAnswer(1294, {});
    port.answerJobs[refused]->error = true;
    port.answerJobs[refused]->errorText = "协议已签署";
    // A refused answer is reported to the sender as -1 as well as in the box.
    EXPECT_EQ(page->SendMessage(kMsgJobAnswer, refused, 1294), -1);
    EXPECT_EQ(port.boxes.back().first, "协议已签署");
    Close();
    port.jobs.clear();
  }
}

TEST_F(AgreementTextTest, UnansweredQueryTimesOutAndAnErrorIsShown) {
  CDlgXYQS* page = Status("1", "1#t#x");
  ASSERT_NE(page, nullptr);
  // From here on the port has nothing stored for 1300, so the page's synchronous wait runs out.
  port.answers.erase(1300);   // the next query gets no answer in time
  page->SendMessage(kMsgFeatureShow, 0, 0);
  ASSERT_FALSE(port.boxes.empty());
  EXPECT_EQ(port.boxes.back().first, "等待已超时");
  // The status value drops to 0 while the label still reads "已签署", so after a failed query the
  // label must not be taken for the current state.
  EXPECT_EQ(page->m_signed, 0);
  EXPECT_FALSE(DlgItemEnabled(page, 3990));
  EXPECT_EQ(Shown(page, 3985), Display("已签署"));   // the labels keep their texts
  // The wait has to be closed after a timeout too; the refresh below then runs a new query and
  // shows its error.
  EXPECT_EQ(page->m_feature.m_waiting, 0);
  port.errorAnswers[1300] = "查询失败";
  page->SendMessage(kMsgFeatureShow, 0, 0);
  EXPECT_EQ(port.boxes.back().first, "查询失败");
}

// A page the browsers load: a script that closes its window and raises an alert.
class PageServer {
 public:
  // The port is bound before the thread starts, so Url is valid as soon as the constructor ends.
  // The loop then waits for the server to report that it is running, for at least 2000 naps of one
  // millisecond before giving up.
  PageServer() {
    http.Get("/agreement", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body><p>agreement body</p><script>window.onload = function() { alert('x'); setTimeout(function() { window.close(); }, 100); };</script>"
                      "</body></html>", "text/html; charset=utf-8");
    });
    port = http.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { http.listen_after_bind(); });
    for (int i = 0; i < 2000 && !http.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Stopping makes the listening call return, which lets the thread end. The join must follow,
  // because destroying a thread that is still joinable terminates the program.
  ~PageServer() {
    http.stop();
    thread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/agreement"; }
  httplib::Server http;
  int port = 0;
  std::thread thread;
};

TEST_F(AgreementTextTest, AddressDescriptorsOpenOnlyHttpsOrAllowedHosts) {
  CBrowserCtrl::SetAllowedHosts({"127.0.0.1"});
  const struct {
    const char* descriptor;
    const char* url;    // navigated, or "" when shown as text
    const char* text;
  } cases[] = {{"2#t#https://x@y", "https://x", ""},
               {"2#t#http://127.0.0.1:1/a", "http://127.0.0.1:1/a", ""},
               {"2#t#http://other.example/a", "", "http://other.example/a"},
               {"2#t#file:///etc/passwd", "", "file:///etc/passwd"}};
  for (const auto& c : cases) {
    CDlgXYQS* page = Status("0", c.descriptor);
    ASSERT_NE(page, nullptr);
    // The browser is made for each address descriptor, even a refused one, in which case it stays
    // hidden.
    ASSERT_TRUE(page->m_browser);   // over the placeholder, with its id
    EXPECT_EQ(page->GetDlgItem(3997), page->m_browser.get());
    bool navigated = *c.url != 0;
    EXPECT_EQ(::Shown(page, 3997), navigated) << c.descriptor;
    EXPECT_EQ(::Shown(page, 3991), !navigated) << c.descriptor;
    if (navigated) EXPECT_EQ(page->m_browser->GetUrl(), c.url);
    else EXPECT_EQ(Shown(page, 3991), c.text);
    Close();
  }
  // The list is static like the backend preference, so it is emptied for later tests.
  CBrowserCtrl::SetAllowedHosts({});
}

class BrowserCtrlTest : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() {
    EnsureQApp();
    TheApp().InitInstance();
    qelctl::EnsureClasses();
  }
  void SetUp() override {
    // A skip raised in SetUp still runs TearDown, at a point where the frame has not been created;
    // this is why TearDown checks the handle.
    if (GetParam() && !CBrowserCtrl::WebEngineBuilt()) GTEST_SKIP() << "built without the web engine";
    CBrowserCtrl::PreferWebEngine(GetParam());
    CBrowserCtrl::SetAllowedHosts({"127.0.0.1"});
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
    // The placeholder's id and rectangle are what the browser must take over; the test compares
    // them after Create.
    ASSERT_TRUE(holder.CreateEx(0, "Static", "WEB", WS_CHILD, 10, 20, 300, 200, frame.GetSafeHwnd(),
                                (HMENU)(UINT_PTR)3997));
  }
  void TearDown() override {
    // The browser's window is a child of the frame, so the object goes before the frame does.
    browser.reset();
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
    CBrowserCtrl::PreferWebEngine(true);
    CBrowserCtrl::SetAllowedHosts({});
  }
  CWnd frame, holder;
  std::unique_ptr<CBrowserCtrl> browser = std::make_unique<CBrowserCtrl>(1);
};

TEST_P(BrowserCtrlTest, TakesThePlaceholderLoadsAndStaysAfterAScriptClosesIt) {
  ASSERT_EQ(browser->Create(&frame, 3997, nullptr), 1);
  EXPECT_EQ(browser->UsesWebEngine(), GetParam());
  EXPECT_EQ(frame.GetDlgItem(3997), browser.get());
  // Fails only if the old placeholder is still a live child of the frame with the same id beside
  // the browser. Both a reused handle and a destroyed window pass.
  EXPECT_FALSE(::IsWindow(holder.m_hWnd) && holder.m_hWnd != browser->m_hWnd && ::GetDlgCtrlID(holder.m_hWnd) == 3997 &&
               ::GetParent(holder.m_hWnd) == frame.m_hWnd);
  RECT r;
  browser->GetWindowRect(&r);
  // GetWindowRect gives screen coordinates, but the placeholder was placed in the frame's client
  // area.
  frame.ScreenToClient(&r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 200);
  HWND made = browser->m_hWnd;
  EXPECT_EQ(browser->Create(&frame, 3997, nullptr), 1);   // nothing made the second time
  EXPECT_EQ(browser->m_hWnd, made);
  // Refused addresses never load.
  EXPECT_FALSE(browser->Navigate("file:///etc/hostname"));
  EXPECT_FALSE(browser->Navigate("http://other.example/"));
  PageServer server;
  // Set before navigating, since the page raises an alert as soon as it has loaded.
  browser->SetSilent(1);
  ASSERT_TRUE(browser->Navigate(server.Url().c_str()));
  ASSERT_TRUE(PumpUntil([&] { return browser->IsLoaded(); }));
  EXPECT_NE(browser->GetText().find("agreement body"), std::string::npos);
  // The script's window.close() left it in place; a right click shows no menu.
  PumpUntil([] { return false; }, 1);
  ASSERT_TRUE(::IsWindow(made));
  ASSERT_NE(browser->View(), nullptr);
  // Qt reports a child of a hidden window as not visible, so the check applies only while the
  // frame is shown.
  EXPECT_TRUE(browser->View()->isVisible() || !frame.IsWindowVisible());
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(20, 20), browser->View()->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(browser->View(), &menu);
  QelPumpMessages();
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<QMenu*>(w) && w->isVisible());
  // The document printed into a PDF file.
  std::string pdf = ::testing::TempDir() + "agreement-" + std::to_string(GetParam()) + ".pdf";
  // A file left by an earlier run would satisfy the check below before anything was printed. The
  // name also holds 0 or 1 for the backend.
  std::remove(pdf.c_str());
  ASSERT_TRUE(browser->PrintToPdf(pdf));
  // The file may not exist yet or may still be short when PrintToPdf returns, so it is reopened on
  // each try until its first four bytes are the PDF mark. The fifth byte of head stays zero and
  // ends the string.
  EXPECT_TRUE(PumpUntil([&] {
    FILE* f = std::fopen(pdf.c_str(), "rb");
    if (!f) return false;
    char head[5] = {};
    bool ok = std::fread(head, 1, 4, f) == 4 && std::string(head) == "%PDF";
    std::fclose(f);
    return ok;
  }));
  std::remove(pdf.c_str());
}

INSTANTIATE_TEST_SUITE_P(Backends, BrowserCtrlTest, ::testing::Values(false, true),   // the engine last: it stays in the process
                         [](const auto& info) { return info.param ? "WebEngine" : "RichText"; });

}  // namespace
