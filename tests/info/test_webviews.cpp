// The web views and units in the program's frame: F10 on a demo security opens the company-data
// view at the F10 address and shows the page (a picture is kept in the build folder); the web
// units the views' factories make, their addresses and their refresh.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/appdirs.h"
#include "frame/webcmds.h"
#include "info/browser/navpolicy.h"
#include "info/browser/qelbrowser.h"
#include "info/units/webunits.h"
#include "info/units/weburldlg.h"
#include "platform/ctl/ctltest.h"
#include "app/util/tradstr.h"
#include "info/views/f10view.h"
#include "info/views/pendingpages.h"
#include "info/views/popupbrowser.h"
#include "frame/innerurl.h"
#include "tests/common/testfolders.h"
#include "tests/frame/frametestapp.h"
#include "tests/info/pageserver.h"
#include "platform/sys/codepage.h"
#include "quotehost/f10server.h"
#include "quotehost/marketfolder.h"
#include "units/unitmsg.h"
#include "units/webunithooks.h"

namespace {

// A company-data page as the quote host serves it: GB18030 with its charset in a meta tag.
std::string F10Page() {
  // The Chinese text is written as raw GB bytes so that it agrees with the charset in the meta
  // tag. F10OnADemoSecurityShowsItsPage compares this title byte for byte and looks for the
  // background #2050a0 and white text in its picture, so page and test must change together.
  return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb18030\">"
         "<title>600000 \xB9\xAB\xCB\xBE\xB8\xC5\xBF\xF6</title></head>"
         "<body style=\"margin:0;background:#2050a0;color:#fff\"><h1>600000 "
         "\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0</h1><p>\xB9\xAB\xCB\xBE\xB8\xC5\xBF\xF6</p></body></html>";
}

// The "Txt" template is added once a process.
bool TxtTemplateAdded() {
  // Asking is also claiming: the post-increment gives false on the first call and true afterwards,
  // so the caller that gets false has to add the template. Both F10 tests ask, and whichever runs
  // first adds it.
  static int calls = 0;
  return calls++ > 0;
}

// Each test gets a running page server and a Connect.cfg of its own. g_ConnectCfg is a global
// buffer shared by the whole process, so it is saved before it is changed and put back afterwards.
class WebViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server has to run before its address can be written to the file below. The fatal
    // assertion keeps the test body from running when the start gives 0.
    ASSERT_NE(0, server.Start());
    // The F10 address of this machine's Connect.cfg points at the test's server.
    cfg = MakeTestRoot("web") + "/Connect.cfg";
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // view reads it. The two macros stay in the file and are filled for each security: code 600000
    // in market 1 gives /f10/1/600000/index.html.
    std::ofstream(cfg) << "[Other]\nF10Url=" << server.Url("/f10/##SETCODE##/##SC##/index.html")
                       << "\n";
    std::snprintf(saved, sizeof saved, "%s", g_ConnectCfg);
    std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%s", cfg.c_str());
  }
  // Without this a later test in the same process would read this test's file, whose address
  // points at a server that is gone.
  void TearDown() override { std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%s", saved); }

  TestPageServer server;
  std::string cfg;
  char saved[MAX_PATH] = {};
};

TEST_F(WebViewsTest, F10AddressOfASecurity) {
  const struct {
    const char* templ;
    const char* code;
    int market;
    const char* host;
    const char* url;
  } cases[] = {
      {kDefaultF10Url, "600000", 1, "", "http://127.0.0.1:7719/f10/1/600000/index.html"},
      {kDefaultF10Url, "000001", 0, "10.0.0.5", "http://10.0.0.5:7719/f10/0/000001/index.html"},
      {"https://f10.example.cn/!!xxxxxx.htm", "600000", 1, "", "https://f10.example.cn/sh600000.htm"},
      // A code that is not plain letters and digits is encoded, not passed into the address.
      {kDefaultF10Url, "A&B #", 31, "", "http://127.0.0.1:7719/f10/31/A%26B%20%23/index.html"},
      {kDefaultF10Url, "", 1, "", ""},
      {kDefaultF10Url, "600000", -1, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.url, BuildF10Url(c.templ, c.code, c.market, c.host)) << c.code;
}

TEST_F(WebViewsTest, F10OnADemoSecurityShowsItsPage) {
  // The page is put on the server before the view opens, so that even the first load finds it.
  server.Put("/f10/1/600000/index.html", F10Page(), "text/html");
  CFrameTestApp& app = FrameTestApp();
  if (!TxtTemplateAdded()) {
    app.AddDocTemplate(new CMultiDocTemplate(178, RUNTIME_CLASS(CComDoc), RUNTIME_CLASS(CChildFrame),
                                             RUNTIME_CLASS(CTxtView)));
  }
  CMainFrame* frame = MakeShownMainFrame(app);
  ASSERT_NE(nullptr, frame);
  // The cast gives null both when no view came back and when the view is of another class, so the
  // one assertion below covers both cases.
  auto* view = dynamic_cast<CTxtView*>(ShowCompanyData("600000", 1));
  ASSERT_NE(nullptr, view);
  EXPECT_EQ("600000", view->GetCode());
  EXPECT_EQ(1, view->GetMarket());
  // Equality with the test server's address shows that the template came from this test's
  // Connect.cfg and not from the default.
  EXPECT_EQ(server.Url("/f10/1/600000/index.html"), view->GetStoredUrl());
  // Message 6055 loads the stored address again.
  view->SendMessage(kMsgLoadStoredUrl, 0, 0);
  // Loading goes on after SendMessage returns, so the title is waited for. A backend without
  // scripts shows no page, and only the checks that need none are made there.
  if (QelBrowserHasScripts()) {
    // The page's title (GB) becomes the view's.
    ASSERT_TRUE(WaitUntil([&] { return view->GetTitleText() == "600000 \xB9\xAB\xCB\xBE\xB8\xC5\xBF\xF6"; }))
        << view->GetTitleText();
    // Opening the view and the message can each fetch the page, so the check asks for at least one
    // hit, not an exact number.
    EXPECT_GE(server.Hits("/f10/1/600000/index.html"), 1);
  }
  // The picture: with the web engine the page's own background fills the view below its strip.
  QImage pic;
  // Up to 100 rounds of 50 ms give the page about five seconds to be painted. The condition that
  // is never true makes WaitUntil use up its whole 50 ms.
  for (int i = 0; i < 100; ++i) {
    WaitUntil([] { return false; }, 50);
    pic = frame->QelWidget()->grab().toImage();
    CRect rc;
    view->GetClientRect(&rc);
    // The picture is in the frame's coordinates, so the view's rectangle goes by way of the screen
    // into the frame's client area. It is taken anew in each round, which follows a layout that is
    // still changing.
    view->ClientToScreen(&rc);
    frame->ScreenToClient(&rc);
    const QColor c = pic.pixelColor(rc.CenterPoint().x, rc.CenterPoint().y + 40);
    // The page's background and its white heading text are both painted.
    int white = 0;
    // The band is 60 rows high and 300 pixels wide near the top of the view, where the heading
    // stands. The bounds of the picture are tested too, because pixels outside it have no valid
    // colour.
    for (int y = rc.top + 20; y < rc.top + 80 && y < pic.height(); ++y)
      for (int x = rc.left; x < rc.left + 300 && x < pic.width(); ++x)
        if (pic.pixelColor(x, y) == QColor(Qt::white)) ++white;
    // The sample point alone would accept a page whose text is not drawn yet, hence the count of
    // more than 50 white pixels. Without the web engine the first picture is enough.
    if (!QelBrowserHasScripts() || (c == QColor(0x20, 0x50, 0xa0) && white > 50)) break;
  }
  pic.save(QStringLiteral(QEL_PROGRAM_DIR "/../f10-view.png"));
  // The rectangle in the loop is local to it, so it is worked out again for the final check.
  CRect rc;
  view->GetClientRect(&rc);
  view->ClientToScreen(&rc);
  frame->ScreenToClient(&rc);
  if (QelBrowserHasScripts())
    EXPECT_EQ(QColor(0x20, 0x50, 0xa0), pic.pixelColor(rc.CenterPoint().x, rc.CenterPoint().y + 40));
  // Every fourth pixel in both directions is sampled. More than three colours mean that the frame
  // itself was painted, which has to hold without the web engine as well.
  std::set<QRgb> colours;
  for (int y = 0; y < pic.height(); y += 4)
    for (int x = 0; x < pic.width(); x += 4) colours.insert(pic.pixel(x, y));
  EXPECT_GT(colours.size(), 3u);
  CloseMainFrame(app);
}

TEST_F(WebViewsTest, F10ShowsTheQuoteHostsPageOfADemoSecurity) {
  // GTEST_SKIP returns from the body, so no folder is made and no server started on that backend.
  if (!QelBrowserHasScripts()) GTEST_SKIP() << "the least backend shows no page";
  // The project's quote host serves the demo market's F10 pages.
  const std::string tmpl = MakeTestRoot("web-f10");
  ASSERT_FALSE(tmpl.empty());
  std::string error;
  // The folder is written first, then loaded, then served. The server is declared after the market
  // it is built from and is therefore destroyed before it.
  ASSERT_TRUE(BuildDemoMarket(tmpl, &error)) << error;
  CMarketFolder market;
  ASSERT_TRUE(market.Load(tmpl, &error)) << error;
  CF10Server f10(market);
  // Port 0 lets the system pick a free port. Port() is asked for it below, so the start must come
  // before the address is written.
  ASSERT_TRUE(f10.Start("127.0.0.1", 0, &error)) << error;
  // This replaces the file that SetUp wrote, and must happen before ShowCompanyData so that the
  // view gets the quote host's address.
  std::ofstream(cfg) << "[Other]\nF10Url=http://127.0.0.1:" << f10.Port()
                     << "/f10/##SETCODE##/##SC##/index.html\n";
  CFrameTestApp& app = FrameTestApp();
  if (!TxtTemplateAdded()) {
    app.AddDocTemplate(new CMultiDocTemplate(178, RUNTIME_CLASS(CComDoc), RUNTIME_CLASS(CChildFrame),
                                             RUNTIME_CLASS(CTxtView)));
  }
  CMainFrame* frame = MakeShownMainFrame(app);
  ASSERT_NE(nullptr, frame);
  auto* view = dynamic_cast<CTxtView*>(ShowCompanyData("600000", 1));
  ASSERT_NE(nullptr, view);
  // The page's title: the security's name, its code and "公司概况" (GB).
  const std::string tail = QelFromUtf8(reinterpret_cast<const char*>(u8" 600000 公司概况"), CP_GB);
  // Only the end of the title is compared, because the security's name comes from the demo data.
  // The tail is 16 bytes in GB, so a title needs at least 17; that size test also keeps the
  // subtraction from wrapping on a short title.
  ASSERT_TRUE(WaitUntil([&] {
    const std::string& t = view->GetTitleText();
    return t.size() > tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0;
  })) << view->GetTitleText();
  // The picture of the page: its table's dark text on white below the strip.
  CRect rc;
  view->GetClientRect(&rc);
  view->ClientToScreen(&rc);
  frame->ScreenToClient(&rc);
  QImage pic;
  int dark = 0;
  // The loop ends as soon as one picture holds 200 dark pixels, or after 100 rounds. The count
  // starts at zero for each picture, so several faint ones cannot add up to a pass.
  for (int i = 0; i < 100 && dark < 200; ++i) {
    WaitUntil([] { return false; }, 50);
    pic = frame->QelWidget()->grab().toImage();
    dark = 0;
    for (int y = rc.top + 30; y < rc.top + 400 && y < pic.height(); ++y)
      for (int x = rc.left + 5; x < rc.left + 400 && x < pic.width(); ++x)
        if (qGray(pic.pixel(x, y)) < 80) ++dark;
  }
  pic.save(QStringLiteral(QEL_PROGRAM_DIR "/../f10-view-quotehost.png"));
  EXPECT_GE(dark, 200);
  CloseMainFrame(app);
  // The order matters: the frame with its view closes first, then the server stops, and only then
  // is the folder behind it deleted.
  f10.Stop();
  std::filesystem::remove_all(tmpl);
}

TEST_F(WebViewsTest, TheProgramsBrowserViewAndThePopUpOpenFromTheFrame) {
  server.Put("/news.htm", "<html><head><title>news</title></head><body>news</body></html>");
  CFrameTestApp& app = FrameTestApp();
  // The application object outlives the test, so the flag keeps the template from being added
  // twice when the tests are repeated in one process.
  static bool added = false;
  if (!added) {
    added = true;
    app.AddDocTemplate(new CMultiDocTemplate(176, RUNTIME_CLASS(CComDoc), RUNTIME_CLASS(CChildFrame),
                                             RUNTIME_CLASS(CChromeView)));
  }
  CMainFrame* frame = MakeShownMainFrame(app);
  ASSERT_NE(nullptr, frame);
  // Message 6400 with 5: the address (sent) in the program's browser view.
  const std::string url = server.Url("/news.htm");
  // SendMessage returns only after the message is handled, so the pointer into url stays valid for
  // the receiver and the view can be looked up on the next line.
  frame->SendMessage(6400, 5, reinterpret_cast<LPARAM>(url.c_str()));
  auto* chrome = dynamic_cast<CChromeView*>(FindViewByName("Chrome"));
  ASSERT_NE(nullptr, chrome);
  EXPECT_EQ(url, chrome->GetStoredUrl());
  // "refreshhomepage": the open browser view is told to load its address again (6055).
  MSG m;
  // Load messages still queued from the opening are removed first. Otherwise the check after the
  // command could find one of those and pass without the command having posted anything.
  while (::PeekMessage(&m, chrome->GetSafeHwnd(), 6055, 6055, PM_REMOVE)) {
  }
  ExecInnerUrlCmd("refreshhomepage");
  // PM_NOREMOVE only looks, so the message stays queued for the view.
  EXPECT_TRUE(::PeekMessage(&m, chrome->GetSafeHwnd(), 6055, 6055, PM_NOREMOVE));
  // A plain-http address of another host is refused: the view keeps its page.
  frame->SendMessage(6400, 5, reinterpret_cast<LPARAM>("http://news.example.org/"));
  EXPECT_EQ(url, chrome->GetStoredUrl());
  // "qelpopie/": the pending pop-up gets the program's caption with "信息" and the address, and
  // the views' pop-up shows it.
  ExecInnerUrlCmd(("qelpopie/" + url).c_str());
  EXPECT_EQ(url, PendingPages().popupUrl);
  const std::string& t = PendingPages().popupTitle;
  // The caption ends in two GB characters of two bytes each, hence the four bytes. The size is
  // asserted first because size() - 4 would wrap on a shorter title.
  ASSERT_GE(t.size(), 4u);
  EXPECT_EQ("信息", t.substr(t.size() - 4));
  CPopIEDlg* pop = GetWebPopup(FALSE);
  ASSERT_NE(nullptr, pop);
  EXPECT_TRUE(pop->IsWindowVisible());
  EXPECT_TRUE(WaitUntil([&] { return pop->Page()->GetUrl() == url; })) << pop->Page()->GetUrl();
  // TRUE and FALSE stand for two separate pop-ups, and only the FALSE one was opened. After the
  // frame closes that one is no longer handed out either, so pop must not be used past that point.
  EXPECT_EQ(nullptr, GetWebPopup(TRUE));
  CloseMainFrame(app);
  EXPECT_EQ(nullptr, GetWebPopup(FALSE));
}

TEST_F(WebViewsTest, TheF11ViewShowsThePendingPageOfTheRequestedSecurity) {
  CFrameTestApp& app = FrameTestApp();
  static bool added = false;
  if (!added) {
    added = true;
    app.AddDocTemplate(new CMultiDocTemplate(177, RUNTIME_CLASS(CComDoc), RUNTIME_CLASS(CChildFrame),
                                             RUNTIME_CLASS(CF11View)));
  }
  CMainFrame* frame = MakeShownMainFrame(app);
  ASSERT_NE(nullptr, frame);
  auto* view = dynamic_cast<CF11View*>(OpenViewByName("F11Txt"));
  ASSERT_NE(nullptr, view);
  // A security that is not an index takes the page for the others, its macros filled.
  PendingPageParams& p = PendingPages();
  p.f11IndexPage = server.Url("/index_##SC##.htm");
  p.f11OtherPage = server.Url("/stock_##SC##_##SETCODE##.htm");
  p.f11Code = "600000";
  p.f11Market = 1;
  // The view takes its page from the shared pending parameters: code 600000 in market 1 turns the
  // template into /stock_600000_1.htm. Handling the message also empties the code and both pages,
  // so each case here has to fill them again.
  view->SendMessage(kMsgShowPendingGp, 0, 0);
  EXPECT_EQ(server.Url("/stock_600000_1.htm"), view->GetStoredUrl());
  EXPECT_TRUE(p.f11Code.empty() && p.f11OtherPage.empty() && p.f11IndexPage.empty());
  // An index takes the index page.
  p.f11IndexPage = server.Url("/index_##SC##.htm");
  p.f11OtherPage = server.Url("/stock_##SC##.htm");
  // Code 000001 in market 1 counts as an index, so the index page is taken although the other page
  // is filled in as well.
  p.f11Code = "000001";
  p.f11Market = 1;
  view->SendMessage(kMsgShowPendingGp, 0, 0);
  EXPECT_EQ(server.Url("/index_000001.htm"), view->GetStoredUrl());
  // No security: the page as it is; NavigateTo with the check keeps an equal page.
  p.f11OtherPage = server.Url("/plain.htm");
  view->SendMessage(kMsgShowPendingGp, 0, 0);
  EXPECT_EQ(server.Url("/plain.htm"), view->GetStoredUrl());
  EXPECT_TRUE(view->NavigateTo(server.Url("/plain.htm").c_str(), TRUE));
  // A refused address returns false and leaves the stored one as it was, so the view can still
  // reload its old page.
  EXPECT_FALSE(view->NavigateTo("http://news.example.org/", FALSE));
  EXPECT_EQ(server.Url("/plain.htm"), view->GetStoredUrl());
  CloseMainFrame(app);
}

TEST_F(WebViewsTest, TheFactoriesMakeTheWebUnits) {
  InstallWebUnits();
  // The folder has to be set before PageUnitSetup runs, as it becomes the front of each expected
  // file name.
  std::snprintf(g_ProgramDir, sizeof g_ProgramDir, "/opt/qelw/");
  // A pageKind of -1 marks the row whose unit must be a GLWEB_UNIT; the other rows must give a
  // WEBPAGE_UNIT of that kind. The macros are expected unfilled, since GetURL gives the address as
  // stored.
  const struct {
    int type;
    int pageKind;
    const char* file;
    int follows, optionButton;
  } cases[] = {
      {56, 20, "/opt/qelw/webs\\web_cache\\##YYYYMMDD##_broadinfo.htm", 0, 0},
      {52, 6, "/opt/qelw/webs\\web_cache\\##YYYYMMDD##_zhxxxxxx_##whichunit##.htm", 1, 0},
      {53, 8, "/opt/qelw/webs\\web_cache\\##YYYYMMDD##_qelhyxxxxxx_##whichunit##.htm", 1, 0},
      {54, 7, "/opt/qelw/webs\\web_cache\\##YYYYMMDD##_urlxxxxxx_##whichunit##.htm", 1, 0},
      {57, 21, "/opt/qelw/webs\\web_cache\\##YYYYMMDD##_rollinfo.htm", 0, 0},
      {58, -1, "/opt/qelw/webs\\web_cache\\##YYYYMMDD##_##SETCODE##_xxxxxx.htm", 1, 1},
  };
  for (const auto& c : cases) {
    WebUnitSetup setup;
    ASSERT_TRUE(PageUnitSetup(c.type, g_ProgramDir, &setup));
    UnitCreateInfo info;
    info.nUnitType = c.type;
    std::unique_ptr<CUnitBase> unit(MakeWebUnit(info, setup));
    auto* web = dynamic_cast<WEB_UNIT*>(unit.get());
    ASSERT_NE(nullptr, web) << c.type;
    EXPECT_EQ(c.file, web->GetURL()) << c.type;
    EXPECT_EQ(c.follows, web->GetFollowsSecurity()) << c.type;
    EXPECT_EQ(c.optionButton, web->HasOptionButton()) << c.type;
    if (c.pageKind >= 0) {
      auto* page = dynamic_cast<WEBPAGE_UNIT*>(web);
      ASSERT_NE(nullptr, page) << c.type;
      EXPECT_EQ(c.pageKind, page->GetPageKind());
    } else {
      EXPECT_NE(nullptr, dynamic_cast<GLWEB_UNIT*>(web));
    }
  }
  WebUnitSetup none;
  // Type 17 has no built-in page and is refused here, yet the next test makes a web unit of that
  // type and gives it its address separately. Type 55 yields no unit at all.
  EXPECT_FALSE(PageUnitSetup(17, g_ProgramDir, &none));
  UnitCreateInfo info;
  info.nUnitType = 55;
  EXPECT_EQ(nullptr, MakeWebUnit(info, none));
}

TEST_F(WebViewsTest, AWebUnitInAViewShowsItsPageAndRefreshesIt) {
  server.Put("/unit.htm", "<html><head><title>unit</title></head><body>unit</body></html>");
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                            nullptr, nullptr));
  UnitCreateInfo info;
  info.pView = &host;
  info.nUnitType = 17;
  InstallWebUnits();
  std::unique_ptr<CUnitBase> unit(MakeWebUnit(info, WebUnitSetup{}));
  auto* web = dynamic_cast<WEB_UNIT*>(unit.get());
  ASSERT_NE(nullptr, web);
  // The unit is placed once before it has an address, so the load count at the end also shows that
  // this first placing loaded nothing.
  web->UnitProc(kUmSetRect, PackUnitPos(10, 10), PackUnitSize(300, 200));
  // A layout's address: refreshed every 2 minutes, loaded when placed.
  WebUnitSetup setup;
  setup.url = server.Url("/unit.htm");
  setup.autoRefreshMin = 2;
  SetWebUnitUrl(web, setup);
  EXPECT_EQ(2, web->GetAutoRefreshMin());
  // Placing the unit again, now 320 wide, is what loads the address. The browser then covers 10 to
  // 10 + 320 = 330 across and 10 to 10 + 200 = 210 down.
  web->UnitProc(kUmSetRect, PackUnitPos(10, 10), PackUnitSize(320, 200));
  ASSERT_NE(nullptr, web->Browser());
  EXPECT_EQ(server.Url("/unit.htm"), web->GetShownUrl());
  CRect rc;
  web->Browser()->GetWindowRect(&rc);
  host.ScreenToClient(&rc);
  EXPECT_EQ(CRect(10, 10, 330, 210), rc);
  if (QelBrowserHasScripts()) {
    // Both the hit and the title are waited for, so the first load is through before Refresh asks
    // for the second and the two hits stay distinct.
    ASSERT_TRUE(WaitUntil([&] { return server.Hits("/unit.htm") == 1 && web->Browser()->GetTitle() == "unit"; }));
  }
  web->Refresh();
  if (QelBrowserHasScripts()) EXPECT_TRUE(WaitUntil([&] { return server.Hits("/unit.htm") == 2; }));
  EXPECT_EQ(2, web->GetLoadCount());
  // The unit goes before the host window, because its browser sits inside that window.
  unit.reset();
  host.DestroyWindow();
}

TEST_F(WebViewsTest, TheAddressDialogStoresATrimmedAddressAndItsOptions) {
  ASSERT_TRUE(UseTestResourceLibrary());
  UnitCreateInfo info;
  info.nUnitType = 17;
  WEB_UNIT unit(&info);
  unit.SetURLInfo("https://old.cn/", FALSE, TRUE, TRUE, 3);
  {
    // The dialog is modal, so its answer must be registered before it opens. The block ends this
    // scope before the one for the Cancel case is made.
    QelCtlTest::Scope scope;
    std::string caption, url, minutes;
    UINT zs = 0;
    // The answer runs while the dialog is open. It copies the shown values into the locals for
    // checking afterwards, then types new ones, and presses OK last so that the dialog reads the
    // new text.
    scope.AnswerDialog(kWebUrlDlgId, [&](CWnd* d) {
      CString s;
      d->GetWindowText(s);
      caption = s.GetString();
      d->GetDlgItemText(CWebUrlDlg::kUrlId, s);
      url = s.GetString();
      d->GetDlgItemText(CWebUrlDlg::kMinutesId, s);
      minutes = s.GetString();
      zs = d->IsDlgButtonChecked(CWebUrlDlg::kZSCheckId);
      d->SetDlgItemText(CWebUrlDlg::kUrlId, "  https://a.cn/!!xxxxxx.htm \t");
      d->CheckDlgButton(CWebUrlDlg::kZSCheckId, BST_UNCHECKED);
      d->SetDlgItemText(CWebUrlDlg::kMinutesId, "5");
      QelCtlTest::Press(d, IDOK);
    });
    EXPECT_TRUE(RunWebUnitUrlDialog(&unit, nullptr));
    EXPECT_EQ(ToTradStr("输入文件路径或网址"), caption);
    EXPECT_EQ("https://old.cn/", url);
    EXPECT_EQ("3", minutes);
    EXPECT_EQ(static_cast<UINT>(BST_CHECKED), zs);
  }
  EXPECT_EQ("https://a.cn/!!xxxxxx.htm", unit.GetURL());
  EXPECT_FALSE(unit.GetZSCheck());
  EXPECT_EQ(5, unit.GetAutoRefreshMin());
  // The stored address no longer follows the security.
  EXPECT_FALSE(unit.GetFollowsSecurity());
  QelCtlTest::Scope scope;
  scope.AnswerDialog(kWebUrlDlgId, IDCANCEL);
  // Cancel gives false, and the unit keeps the address stored by the first run.
  EXPECT_FALSE(RunWebUnitUrlDialog(&unit, nullptr));
  EXPECT_EQ("https://a.cn/!!xxxxxx.htm", unit.GetURL());
}

TEST_F(WebViewsTest, AFollowingUnitFillsTheSecurityMacros) {
  // Market 1 turns "!!" into "sh"; "xxxxxx" and ##SC## both become the code, while ##SETCODE##
  // becomes the market number.
  EXPECT_EQ("https://a.cn/sh600000/600000/1.htm",
            FillSecurityMacros("https://a.cn/!!xxxxxx/##SC##/##SETCODE##.htm", "600000", 1));
  EXPECT_EQ("https://a.cn/sz000001.htm", FillSecurityMacros("https://a.cn/!!xxxxxx.htm", "000001", 0));
  // Extended markets have no "sh"/"sz": "!!" stays.
  EXPECT_EQ("https://a.cn/!!HSI.htm", FillSecurityMacros("https://a.cn/!!xxxxxx.htm", "HSI", 31));
}

}  // namespace
