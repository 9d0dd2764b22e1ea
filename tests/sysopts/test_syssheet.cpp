// The system option sheet: its title and tabs under the edition flags, the start page, a run
// through the sheet with OK and the owner's steps (scheme, paging interval, composite views), and
// pictures of the sheet on three pages.
#include <QImage>

#include <vector>

#include "app/editions.h"
#include "app/options/syssheet.h"
#include "comm/hqprotocol.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/docview/view.h"
#include "platform/wnd/wndtest.h"
#include "tests/sysopts/sheetfixture.h"
#include "units/viewmanager.h"

using QelCtlTest::Scope;

namespace {

// Records the frame's share of the owner's steps.
struct RecordingHost : SysSheetHost {
  std::vector<std::string> calls;
  void ApplySchemeChange() override { calls.push_back("scheme"); }
  void RestyleToolBar() override { calls.push_back("toolbar"); }
  void SetTrayIcon(bool shown) override { calls.push_back(shown ? "tray+" : "tray-"); }
  void ApplyBossKey() override { calls.push_back("boss"); }
  void CloseComViews() override { calls.push_back("close"); }
  void NotifyActiveComView() override { calls.push_back("notify"); }
  void SettingsChanged() override { calls.push_back("changed"); }
  bool Has(const char* c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
};

std::vector<std::string> Tabs(CPropertySheet* s) {
  std::vector<std::string> out;
  for (int i = 0; i < s->GetPageCount(); ++i) out.push_back(U8(std::string(s->GetPage(i)->QelCaption())));
  return out;
}

// A view named as a grid view that counts its paging-timer ticks.
class CGridView : public CView {
  DECLARE_DYNAMIC(CGridView)
 public:
  int ticks = 0;
  void OnDraw(CDC*) override {}
  afx_msg void OnTimer(UINT_PTR id) {
    if (id == 2) ++ticks;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNAMIC(CGridView, CView)
BEGIN_MESSAGE_MAP(CGridView, CView)
  ON_WM_TIMER()
END_MESSAGE_MAP()

class SysSheet : public SheetTest {
 protected:
  void TearDown() override {
    g_HasTL = g_HasTopHomePage = 0;
    SheetTest::TearDown();
  }
};

}  // namespace

TEST_F(SysSheet, TitleAndTabsFollowTheEditionAndTheStartPage) {
  const std::vector<std::string> base = {S(u8"外觀"), S(u8"設置1"), S(u8"設置2"), S(u8"設置3"), S(u8"設置4"),
                                         S(u8"周期"), S(u8"標簽"), S(u8"輸入"), S(u8"外掛")};
  struct Case {
    int hasTL, hasTop, start;
    const char8_t* last;   // the tab after the nine, none when empty
    int active;
  } cases[] = {{0, 0, 0, u8"", 0},
               {1, 0, kStartTlPage, u8"套利", 9},      // no home page: the arbitrage page
               {1, 1, kStartHomePage, u8"首頁", 9},    // the home page wins over it
               {0, 0, kStartPeriodPage, u8"", 5},
               {0, 0, kStartTabPage, u8"", 6}};
  for (const Case& c : cases) {
    g_HasTL = c.hasTL;
    g_HasTopHomePage = c.hasTop;
    SysSheetPages pages;
    CPropertySheet sheet("");
    BuildSystemSheet(sheet, pages, c.start);
    Scope scope;
    std::vector<std::string> tabs;
    int active = -1;
    std::string title;
    scope.AnswerDialogCaption(u8"系統設置", [&](CWnd* w) {
      auto* s = static_cast<CPropertySheet*>(w);
      tabs = Tabs(s);
      active = s->GetActiveIndex();
      title = U8(TextOfWnd(s->m_hWnd));
      QelCtlTest::Press(s, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    std::vector<std::string> want = base;
    if (*c.last) want.push_back(reinterpret_cast<const char*>(c.last));
    EXPECT_EQ(tabs, want) << c.start;
    EXPECT_EQ(active, c.active) << c.start;
    EXPECT_EQ(title, S(u8"系統設置"));
  }
}

TEST_F(SysSheet, OkWithoutVisitingAPageChangesNothingButAStrayCellCount) {
  UserSettings.MulNum = 7;   // not one of the layout list's counts
  const int page = UserSettings.AutoPageTime, scheme = g_nCurrentScheme;
  RecordingHost host;
  Scope scope;
  scope.AnswerDialogCaption(u8"系統設置", IDOK);
  EXPECT_EQ(RunSystemSettings(nullptr, 0, host), IDOK);
  EXPECT_EQ(UserSettings.MulNum, 4);
  EXPECT_EQ(UserSettings.AutoPageTime, page);
  EXPECT_EQ(g_nCurrentScheme, scheme);
  EXPECT_EQ(scope.Count(QelCtlTest::Kind::MessageBox), 0);
  EXPECT_FALSE(host.Has("scheme"));
  EXPECT_FALSE(host.Has("close"));
  EXPECT_TRUE(host.Has("notify"));
  EXPECT_TRUE(host.Has("changed"));
}

TEST_F(SysSheet, OnlyAChangedPagingIntervalRestartsThePagingTimers) {
  QelTestClock::Enable();
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0));
  auto* view = new CGridView;   // a view frees itself when its window goes
  CGridView& grid = *view;
  ASSERT_TRUE(grid.Create(nullptr, "g", WS_CHILD, CRect(0, 0, 100, 100), &parent, 1, nullptr));
  g_ViewManager.AddView("grid", &grid);
  grid.SetTimer(2, 8000, nullptr);   // the old interval of 8 s

  RecordingHost host;
  Scope scope;
  scope.AnswerDialogCaption(u8"系統設置", [&](CWnd* w) {
    auto* s = static_cast<CPropertySheet*>(w);
    ASSERT_TRUE(s->SetActivePage(1));
    s->GetPage(1)->SetDlgItemInt(COtherPage::kAutoPage, 20);
    QelCtlTest::Press(s, IDOK);
  });
  EXPECT_EQ(RunSystemSettings(nullptr, 0, host), IDOK);
  EXPECT_EQ(UserSettings.AutoPageTime, 20);
  EXPECT_FALSE(host.Has("close"));
  EXPECT_FALSE(host.Has("scheme"));
  QelTestClock::Advance(19000);
  EXPECT_EQ(grid.ticks, 0);   // the 8-second timer is gone
  QelTestClock::Advance(1000);
  EXPECT_EQ(grid.ticks, 1);
  EXPECT_EQ(PagingTimerOf("CComView"), 8738u);
  EXPECT_EQ(PagingTimerOf("CHisView"), 1u);
  EXPECT_EQ(PagingTimerOf("CNewsView"), 0u);

  g_ViewManager.RemoveView(&grid);
  parent.DestroyWindow();
  QelTestClock::Disable();
}

TEST_F(SysSheet, ARecolouredPredefinedSchemeBecomesSchemeZeroAndIsApplied) {
  ASSERT_GE(g_nSchemeNum, 2);
  SelectColorScheme(1);
  const COLORREF before = g_ColorScheme[1].color[3];
  RecordingHost host;
  Scope scope;
  scope.AnswerDialogCaption(u8"系統設置", [&](CWnd* w) {
    auto* s = static_cast<CPropertySheet*>(w);
    auto* page = static_cast<CColorPage*>(s->GetPage(0));
    page->ApplyColor(RGB(1, 2, 3));          // no item picked: nothing
    EXPECT_FALSE(page->m_bChanged);
    page->m_nItem = 1;                        // "阳线及上涨字": slots 3 and 26
    page->ApplyColor(RGB(1, 2, 3));
    EXPECT_EQ(page->m_nChosen, 0);
    QelCtlTest::Press(s, IDOK);
  });
  EXPECT_EQ(RunSystemSettings(nullptr, 0, host), IDOK);
  EXPECT_TRUE(host.Has("scheme"));
  EXPECT_EQ(g_nCurrentScheme, 0);
  EXPECT_EQ(g_ColorScheme[0].color[3], RGB(1, 2, 3));
  EXPECT_EQ(g_ColorScheme[0].color[26], RGB(1, 2, 3));
  EXPECT_EQ(g_ColorScheme[0].color[0], g_ColorScheme[1].color[0]);   // the predefined start
  EXPECT_EQ(g_ColorScheme[1].color[3], before);
}

TEST_F(SysSheet, PicturesOfThreePages) {
  SysSheetPages pages;
  CPropertySheet sheet("");
  BuildSystemSheet(sheet, pages, 0);
  Scope scope;
  std::vector<QImage> shots;
  scope.AnswerDialogCaption(u8"系統設置", [&](CWnd* w) {
    auto* s = static_cast<CPropertySheet*>(w);
    for (int page : {0, 1, 5}) {
      s->SetActivePage(page);
      QelTest::Pump();
      shots.push_back(QelTest::RenderWholeWindow(s->m_hWnd));
    }
    QelCtlTest::Press(s, IDCANCEL);
  });
  sheet.DoModal();
  ASSERT_EQ(shots.size(), 3u);
  const char* names[3] = {"appearance", "settings1", "periods"};
  for (size_t i = 0; i < shots.size(); ++i) {
    ASSERT_FALSE(shots[i].isNull());
    EXPECT_GT(shots[i].width(), 300);
    shots[i].save(QString::fromStdString(std::string(QEL_PROGRAM_DIR) + "/../sysopts-" + names[i] + ".png"));
  }
  // The appearance page's preview is drawn in the scheme's background colour.
  EXPECT_NE(shots[0].pixelColor(shots[0].width() / 4, shots[0].height() * 3 / 4),
            shots[1].pixelColor(shots[1].width() / 4, shots[1].height() * 3 / 4));
}

// The login's information answer with both fund-flow bits on a level-2 host brings the advanced
// page after the outside-program page, without the fund-flow switch.
TEST_F(SysSheet, TheLoginsFundFlowBitsBringTheAdvancedPage) {
  for (int page : {0, 1}) {
    g_bFundFlowPage = page;
    SysSheetPages pages;
    CPropertySheet sheet("");
    BuildSystemSheet(sheet, pages, 0);
    Scope scope;
    std::vector<std::string> tabs;
    scope.AnswerDialogCaption(u8"系統設置", [&](CWnd* w) {
      tabs = Tabs(static_cast<CPropertySheet*>(w));
      QelCtlTest::Press(static_cast<CPropertySheet*>(w), IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    ASSERT_GE(tabs.size(), 9u);
    EXPECT_EQ(tabs[8], S(u8"外掛"));
    EXPECT_EQ(tabs.size() == 10 && tabs[9] == S(u8"高級"), page == 1) << page;
  }
  g_bFundFlowPage = 0;
}
