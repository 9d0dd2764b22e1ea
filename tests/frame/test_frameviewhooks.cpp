// What the frame installs for the views: the page views' current security before the quote
// grids' hook, the assistant bar's pages and the one-file fetch through the main window; the
// T-quote command's layout, system before user.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "comm/sync/timedrefresh.h"
#include "commdlg/gbbqquery.h"
#include "frame/mainframe.h"
#include "frame/optionboardcmd.h"
#include "frame/viewhelpers.h"
#include "info/views/f10view.h"
#include "info/views/pendingpages.h"
#include "keyguyfixture.h"
#include "panels/deepwarn.h"
#include "sectors/dialogs/dataupdatedlg.h"
#include "units/frameservices.h"
#include "units/padlist.h"

namespace {

// The page views with the security they show set directly.
template <class View>
class CShownPage : public View {
 public:
  void Show(const char* code, int market) {
    this->m_strCode = code;
    this->m_nMarket = market;
  }
};

int g_nOtherCalls = 0;
int OtherViewCurGp(CView*) {
  ++g_nOtherCalls;
  return 4321;
}

class FrameViewHooks : public KeyGuyWindow {
 protected:
  void TearDown() override {
    SetViewCurGpHook(nullptr);
    SetAssistBarHook(nullptr);
    SetTreeBarHook(nullptr);
    SetDeepWarnFetcher(nullptr);
    KeyGuyWindow::TearDown();
  }
};

TEST_F(FrameViewHooks, PageViewsAnswerTheirSecurityAndTheRestGoOnToTheGrids) {
  SetViewCurGpHook(&OtherViewCurGp);
  InstallFrameViewHooks();
  InstallFrameViewHooks();   // a second install keeps the grids' hook behind it
  const ViewCurGpHook hook = GetViewCurGpHook();
  ASSERT_NE(nullptr, hook);
  const int icbc = g_pHqDataMgr->GetIndexByMarketCode("601398", 1);
  ASSERT_GE(icbc, 0);
  CShownPage<CTxtView> txt;
  CShownPage<CF11View> f11;
  CShownPage<CF9View> f9;
  g_nOtherCalls = 0;
  EXPECT_EQ(-1, hook(&txt));   // nothing shown yet
  txt.Show("601398", 1);
  f11.Show("601398", 1);
  f9.Show("601398", 1);
  EXPECT_EQ(icbc, hook(&txt));
  EXPECT_EQ(icbc, hook(&f11));
  EXPECT_EQ(icbc, hook(&f9));
  f9.Show("601398", 0);        // not in that market
  EXPECT_EQ(-1, hook(&f9));
  EXPECT_EQ(0, g_nOtherCalls);
  CRecGridView plain;
  EXPECT_EQ(4321, hook(&plain));
  EXPECT_EQ(1, g_nOtherCalls);
}

// Pages 0 and 1 show the hidden bar at its docked size.
TEST_F(FrameViewHooks, TheViewsAssistantBarCommandsShowTheBar) {
  CTreeBar& bar = frame->GetAssistBar();
  ASSERT_TRUE(bar.GetSafeHwnd());
  ShowFrameAssistBar(1);   // not installed: nothing
  bar.ShowWindow(SW_HIDE);
  ShowFrameAssistBar(1);
  EXPECT_FALSE(bar.IsWindowVisible());
  InstallFrameViewHooks();
  for (int page : {0, 1}) {
    SCOPED_TRACE(page);
    bar.ShowWindow(SW_HIDE);
    bar.SetMaximized(TRUE);
    ShowFrameAssistBar(page);
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_FALSE(bar.IsMaximized());
  }
}

// A page of the tree bar asked for below the frame shows the hidden bar on that page.
TEST_F(FrameViewHooks, ATreeBarPageAskedForShowsTheBar) {
  CTreeBar& bar = frame->GetTreeBar();
  ASSERT_TRUE(bar.GetSafeHwnd());
  bar.ShowWindow(SW_HIDE);
  ShowFrameTreeBarPage(0);   // not installed: nothing
  EXPECT_FALSE(bar.IsWindowVisible());
  InstallFrameViewHooks();
  const int page = frame->TreePageOf(2);
  ASSERT_GE(page, 0);
  ShowFrameTreeBarPage(2);
  EXPECT_TRUE(bar.IsWindowVisible());
  EXPECT_EQ(page, bar.GetCurPage());
}

// The main-force events' files are fetched one at a time through the main window's data update,
// with the remote and local names and the mode the events gave.
TEST_F(FrameViewHooks, TheEventFilesAreFetchedThroughTheDataUpdate) {
  InstallFrameViewHooks();
  g_bHostOnline[0] = TRUE;
  g_bHostOnline[1] = TRUE;
  std::vector<DataUpdateRequest> asked;
  {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(CDataUpdateDlg::IDD, [&](CWnd* dlg) {
      asked.push_back(static_cast<CDataUpdateDlg*>(dlg)->m_Request);
      EXPECT_EQ(1, +g_RefreshBusy.bDayFileDownload);   // no timed refresh meanwhile
      QelCtlTest::Press(dlg, IDCANCEL);
    });
    LoadDeepWarnFiles();
  }
  g_bHostOnline[0] = FALSE;
  g_bHostOnline[1] = FALSE;
  ASSERT_GE(asked.size(), 2u);
  for (size_t k = 0; k < asked.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(k < 2 ? 3 : 5, asked[k].mode);
    EXPECT_FALSE(asked[k].remote.empty());
    EXPECT_FALSE(asked[k].local.empty());
  }
  EXPECT_EQ(2, g_DataUpdateRequest.mode);   // the request is reset after the run
  EXPECT_EQ(0, +g_RefreshBusy.bDayFileDownload);
  // Without a main window nothing is asked.
  g_pMainFrame = nullptr;
  g_DataUpdateRequest.mode = 6;
  FetchFileThroughFrame("a.dat", "a.dat", 3);
  EXPECT_EQ(6, g_DataUpdateRequest.mode);
  g_DataUpdateRequest = DataUpdateRequest{};
  g_pMainFrame = frame;
}

// The T-quote command opens the layout of its name in the layout view, a system layout before a
// user layout of the same name (names compared without case).
TEST_F(FrameViewHooks, TheOptionBoardCommandOpensTheSystemLayoutFirst) {
  struct Case {
    const char* names[4];   // 0, 1 system; 2, 3 the user region
    int opened;             // the index the layout view is sent, -1 none
  } cases[] = {
      {{"a", kOptionBoardLayout, kOptionBoardLayout, "b"}, 1},
      {{kOptionBoardLayout, "a", "b", kOptionBoardLayout}, 0},
      {{"a", "b", "c", kOptionBoardLayout}, 3},
      {{"a", "b", "c", "d"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened);
    PadList.assign(4, PadInfo{});
    PadSysCount = 2;
    PadCloudCount = 0;
    for (int i = 0; i < 4; ++i) std::snprintf(PadList[i].name, sizeof PadList[i].name, "%s", c.names[i]);
    EXPECT_EQ(c.opened, FindOptionBoardLayout());
    Routes().clear();
    frame->SendMessage(WM_COMMAND, kCmdOptionBoard, 0);
    std::vector<WPARAM> opened;
    for (const RouteLog& r : Routes())
      if (r.view == 448 && r.msg == kMsgOpenPad) opened.push_back(r.w);
    if (c.opened < 0) EXPECT_TRUE(opened.empty());
    else EXPECT_EQ(std::vector<WPARAM>{static_cast<WPARAM>(c.opened)}, opened);
  }
  PadList.clear();
  PadSysCount = PadCloudCount = 0;
}

// A security chosen in the keyboard wizard goes to the active page view: the text view and the
// F11 view through their pending security, the F9 view through its own show.
TEST_F(FrameViewHooks, AChosenSecurityGoesToTheActivePageView) {
  CShownPage<CTxtView> txt;
  CShownPage<CF11View> f11;
  CShownPage<CF9View> f9;
  g_ViewManager.AddView("Txt", &txt);
  g_ViewManager.AddView("F11Txt", &f11);
  g_ViewManager.AddView("F9", &f9);
  PendingPages() = PendingPageParams{};
  g_ViewManager.m_pActiveView = &txt;
  ExecKeyGuyResult(0, "600000", 0);
  EXPECT_EQ("600000", PendingPages().txtCode);
  EXPECT_EQ(1, PendingPages().txtMarket);
  g_ViewManager.m_pActiveView = &f9;
  ExecKeyGuyResult(0, "000001", 0);
  EXPECT_EQ("000001", f9.GetCode());
  EXPECT_EQ(0, f9.GetMarket());
  EXPECT_TRUE(CRecComView::Log().empty());
  EXPECT_TRUE(Routes().empty());
  std::snprintf(g_PendingShow.code, sizeof g_PendingShow.code, "x");
  g_ViewManager.m_pActiveView = &f11;
  ExecKeyGuyResult(0, "601398", 0);
  EXPECT_EQ("601398", PendingPages().f11Code);   // an A share has graphic company data
  EXPECT_EQ(1, PendingPages().f11Market);
  EXPECT_STREQ("x", g_PendingShow.code);          // not shown in the fixed view
  g_ViewManager.m_pActiveView = nullptr;
  for (CView* v : {static_cast<CView*>(&txt), static_cast<CView*>(&f11), static_cast<CView*>(&f9)})
    g_ViewManager.RemoveView(v);
  PendingPages() = PendingPageParams{};
}

// The ex-rights query's OK: the security becomes the page views' requested one and the active
// view is asked to show it (2226); a view that does not take 2226 shows it as Open does.
TEST_F(FrameViewHooks, TheExRightsQueryMakesItsSecurityTheCurrentOne) {
  frame->SendMessage(WM_COMMAND, kCmdGbbqQuery, 0);
  ASSERT_TRUE(CGbbqQueryDlg::s_makeCurrent);
  std::vector<std::string> opened;
  CGbbqQueryDlg::s_showSecurity = [&](const char* code, int) { opened.push_back(code); };
  CShownPage<CTxtView> txt;
  CShownPage<CF9View> f9;
  g_ViewManager.AddView("Txt", &txt);
  g_ViewManager.AddView("F9", &f9);
  PendingPages() = PendingPageParams{};
  g_ViewManager.m_pActiveView = &txt;
  CGbbqQueryDlg::s_makeCurrent("600000", 1);
  EXPECT_EQ("600000", PendingPages().txtCode);
  EXPECT_EQ(1, PendingPages().txtMarket);
  EXPECT_TRUE(opened.empty());   // the text view took it
  g_ViewManager.m_pActiveView = &f9;
  CGbbqQueryDlg::s_makeCurrent("000001", 0);
  EXPECT_EQ("000001", PendingPages().txtCode);
  EXPECT_EQ((std::vector<std::string>{"000001"}), opened);   // shown as Open does
  g_ViewManager.m_pActiveView = nullptr;
  g_ViewManager.RemoveView(&txt);
  g_ViewManager.RemoveView(&f9);
  PendingPages() = PendingPageParams{};
}

}  // namespace
