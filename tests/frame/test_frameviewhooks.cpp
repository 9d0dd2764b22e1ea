// What the frame installs for the views: the page views' current security before the quote
// grids' hook, the assistant bar's pages and the one-file fetch through the main window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/viewhelpers.h"
#include "info/views/f10view.h"
#include "keyguyfixture.h"
#include "panels/deepwarn.h"
#include "sectors/dialogs/dataupdatedlg.h"
#include "units/frameservices.h"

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
  // Without a main window nothing is asked.
  g_pMainFrame = nullptr;
  g_DataUpdateRequest.mode = 6;
  FetchFileThroughFrame("a.dat", "a.dat", 3);
  EXPECT_EQ(6, g_DataUpdateRequest.mode);
  g_DataUpdateRequest = DataUpdateRequest{};
  g_pMainFrame = frame;
}

}  // namespace
