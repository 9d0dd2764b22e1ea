// The report-analysis view: the list commands and the packed list message, Tab through the pages,
// the first load of each page from the view's list, the refused extended market, the swallowed
// statistics answers and F8, and the interval page listing and exporting the A shares.
#include <gtest/gtest.h>

#include <QPrinter>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/reportstate.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "comm/hostconnect.h"
#include "frame/viewswitcher.h"
#include "grid/units/hisview.h"
#include "platform/ctl/ctltest.h"
#include "platform/docview/print.h"
#include "platform/sys/files.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/golden.h"
#include "tests/common/resourcelib.h"
#include "tests/common/schemecolor.h"
#include "tests/common/pdfcheck.h"
#include "tests/datastore/store2_fixture.h"
#include "tests/grid/grid_fixture.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "toolkit/exportdlg.h"
#include "toolkit/skinscrollbar.h"
#include "units/viewmanager.h"
#include "formula/formulaglue.h"

namespace {

TEST(HisViewLists, CommandsAndThePackedMessageNameTheirList) {
  struct Case {
    UINT id;
    BOOL known;
    int type, code;
    BOOL needsDs;
  };
  const Case cases[] = {
      {32845, TRUE, 0, -1, FALSE},    {32851, TRUE, 6, -1, FALSE},   {32883, TRUE, 38, -1, FALSE},
      {36901, TRUE, -1, 0, FALSE},    {9123, TRUE, -1, 400, FALSE},  {36500, TRUE, -1, 500, FALSE},
      {37601, TRUE, -1, 500, FALSE},  {37301, TRUE, -1, 700, FALSE}, {37801, TRUE, -1, 1000, FALSE},
      {38101, TRUE, -1, 1300, FALSE}, {35501, TRUE, -1, 1600, FALSE}, {36000, TRUE, -1, 2200, FALSE},
      {39401, TRUE, -1, 3300, FALSE}, {9300, TRUE, 50, -1, TRUE},    {9331, TRUE, 81, -1, TRUE},
      {30001, TRUE, -1, 3500, TRUE},  {31099, TRUE, -1, 4598, TRUE},
      // Between the sub-lists and past them no list: no market number 20950.
      {30200, FALSE, 0, -1, FALSE},   {31100, FALSE, 0, -1, FALSE},  {1, FALSE, 0, -1, FALSE},
  };
  for (const Case& c : cases) {
    HisListChoice l;
    EXPECT_EQ(c.known, HisListOfCommand(c.id, &l)) << c.id;
    if (!c.known) continue;
    EXPECT_EQ(c.type, l.type) << c.id;
    EXPECT_EQ(c.code, l.code) << c.id;
    EXPECT_EQ(c.needsDs, l.needsDs) << c.id;
  }
  struct Packed {
    WPARAM w;
    int type, code;
  };
  const Packed packed[] = {{MAKELONG(6, 0), 6, -1}, {MAKELONG(3, 1), -1, 3},
                           {MAKELONG(5, 2), -1, 405}, {MAKELONG(7, 3), -1, 507}};
  for (const Packed& p : packed) {
    int type = 0, code = 0;
    HisListOfPacked(p.w, &type, &code);
    EXPECT_EQ(p.type, type);
    EXPECT_EQ(p.code, code);
  }
}

class HisViewTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    EnsureQApp();
    UseGridTestSettings();
    InitGridDrawing(0);
    ReportFqMode() = 0;
    LoadStore({Stock("000001", "平安银行", 0, 10), Stock("000002", "万科Ａ", 0, 5),
               Stock("399001", "深证成指", 0, 1000)},
              {Stock("600000", "浦发银行", 1, 10), Stock("999999", "上证指数", 1, 3000)});
    const long dates[5] = {20150605, 20150608, 20150609, 20150610, 20150611};
    std::vector<BarRecord> a, b, sh;
    for (int i = 0; i < 5; ++i) {
      a.push_back(Day(dates[i], 10, 11, 9, 10.0f + i, 1000, 10000));
      b.push_back(Day(dates[i], 10, 11, 9, 10.0f - i * 0.5f, 1000, 10000));
      sh.push_back(Day(dates[i], 3000, 3000, 3000, 3000, 1, 2e6f));
    }
    WriteDayFile(0, "000001", a);
    WriteDayFile(1, "600000", b);
    WriteDayFile(1, "999999", sh);
    g_nQjEndDate = 20150611;
    QjBgnDate() = 20150605;
    g_nReportKind = 3;
    g_nQjKind = 0;
    UserSettings.FirstHisGPType = 6;
    UserSettings.FirstHisBlockFlag = 0;
    m_wnd = std::make_unique<CGridOwnerWnd>();
    ASSERT_TRUE(m_wnd->Make(900, 400));
  }
  void TearDown() override {
    QelSetMessageBoxHook(nullptr);
    m_wnd.reset();
    Store2Test::TearDown();
  }

  CHisView* Open() {
    auto* view = new CHisView;   // destroyed with its window
    EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 400), m_wnd.get(),
                             0xE900, nullptr));
    view->OnInitialUpdate();
    return view;
  }
  static BOOL Char(CHisView* v, WPARAM c) {
    MSG m{v->m_hWnd, WM_CHAR, c, 0, 0, {}};
    return v->PreTranslateMessage(&m);
  }
  static BOOL Key(CHisView* v, UINT message, WPARAM key) {
    MSG m{v->m_hWnd, message, key, 0, 0, {}};
    return v->PreTranslateMessage(&m);
  }
  int IndexOf(int market, const char* code) {
    return g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindStockByCodeInMarket(code, market));
  }

  std::unique_ptr<CGridOwnerWnd> m_wnd;
};

TEST_F(HisViewTest, TabWalksThePagesAndWrapsFromThreeToZero) {
  CHisView* v = Open();
  EXPECT_EQ(3, v->page);
  const int order[] = {0, 1, 2, 3, 0};
  for (int want : order) {
    EXPECT_TRUE(Char(v, '\t'));
    EXPECT_EQ(want, v->page);
    EXPECT_EQ(want, g_nReportKind);   // the next view opens on this page
  }
  // While the frame's view switcher is open (its Ctrl mode) Tab is left to it.
  struct CPlainView : CView {
    void OnDraw(CDC*) override {}
  } a, b;
  FrameViewSwitcher().Fill({&a, &b}, {"a", "b"}, &a);
  EXPECT_FALSE(Char(v, '\t'));
  EXPECT_EQ(0, v->page);
  FrameViewSwitcher().Cancel();
  EXPECT_TRUE(Char(v, '\t'));
  EXPECT_EQ(1, v->page);
  // The page commands by the wizard's numbers: .403 .. .406 pick the interval kinds.
  v->SendMessage(2229, 405, 0);
  EXPECT_EQ(3, v->page);
  EXPECT_EQ(2, v->intervalKind);
  EXPECT_EQ(2, v->intervalGrid->m_nKind);
  v->SendMessage(2229, 403, 0);
  EXPECT_EQ(0, v->intervalGrid->m_nKind);
}

TEST_F(HisViewTest, AListChosenOnPageZeroIsWhatLaterPagesLoadFirstAndALoadedPageKeepsItsList) {
  g_nReportKind = 0;
  CHisView* v = Open();
  ASSERT_EQ(0, v->page);
  v->SendMessage(WM_COMMAND, 32845, 0);   // 上证Ａ股, while the sector page is shown
  EXPECT_EQ(0, v->listType);
  v->SendMessage(WM_COMMAND, 33085, 0);
  ASSERT_EQ(3, v->page);
  EXPECT_EQ(0, v->intervalGrid->listType);
  ASSERT_EQ(1, v->intervalGrid->rowCount);
  EXPECT_EQ(IndexOf(1, "600000"), v->intervalGrid->rows[0]);
  // Page 1 loads the list of its first visit; the interval page keeps its own meanwhile.
  v->SendMessage(WM_COMMAND, 33083, 0);
  EXPECT_EQ(0, v->sortGrid->listType);
  v->SendMessage(WM_COMMAND, 32847, 0);   // 深证Ａ股 on page 1
  EXPECT_EQ(2, v->sortGrid->listType);
  EXPECT_EQ(0, v->intervalGrid->listType);
  v->SendMessage(WM_COMMAND, 33085, 0);
  EXPECT_EQ(0, v->intervalGrid->listType);
  // The packed message switches the page shown.
  v->SendMessage(kMsgHisListSwitch, MAKELONG(6, 0), 0);
  EXPECT_EQ(6, v->intervalGrid->listType);
  EXPECT_EQ(3, v->intervalGrid->rowCount);
  // The view's list is what the next view starts with.
  v->DestroyWindow();
  EXPECT_EQ(6, UserSettings.FirstHisGPType);
  EXPECT_EQ(-1, UserSettings.FirstHisBlockFlag);
}

TEST_F(HisViewTest, TheUnsupportedExtendedMarketWarnsAndKeepsTheList) {
  const int ds = g_HasDS;
  g_HasDS = 1;
  g_bHostOnline[kExtHost] = 1;   // the extended link is usable
  CHisView* v = Open();
  std::string shown;
  QelSetMessageBoxHook([&](HWND, LPCSTR t, LPCSTR, UINT) {
    shown = t;
    return IDOK;
  });
  v->SendMessage(WM_COMMAND, 9360, 0);
  EXPECT_EQ(ToTradStr("该行情分类不支持报表分析,请切换到其它的分类"), shown);
  EXPECT_EQ(6, v->listType);
  EXPECT_EQ(6, v->intervalGrid->listType);
  // Another extended market is taken as the list.
  v->SendMessage(WM_COMMAND, 9331, 0);
  EXPECT_EQ(81, v->listType);
  g_bHostOnline[kExtHost] = 0;
  g_HasDS = ds;
}

TEST_F(HisViewTest, StatisticsAnswersAreSwallowedAndF8LeavesPagesTwoAndThreeAlone) {
  CHisView* v = Open();
  int boxes = 0;
  QelSetMessageBoxHook([&](HWND, LPCSTR, LPCSTR, UINT) {
    ++boxes;
    return IDOK;
  });
  for (UINT m : {4074u, 4100u, 4124u}) EXPECT_TRUE(Key(v, m, 0)) << m;
  EXPECT_FALSE(Key(v, 4125, 0));
  for (int page : {2, 3}) {
    v->SwitchPage(page, 0);
    const int rows = v->CurGrid()->rowCount, kind = v->intervalGrid->m_nKind;
    const int first = v->CurGrid()->rowCount ? v->CurGrid()->rows[0] : -1;
    EXPECT_TRUE(Key(v, WM_KEYDOWN, VK_F8));
    EXPECT_EQ(rows, v->CurGrid()->rowCount);
    EXPECT_EQ(first, v->CurGrid()->rowCount ? v->CurGrid()->rows[0] : -1);
    EXPECT_EQ(kind, v->intervalGrid->m_nKind);
  }
  EXPECT_EQ(0, boxes);
}

TEST_F(HisViewTest, TheIntervalPageListsTheAShareAndExportsThem) {
  CHisView* v = Open();
  ASSERT_EQ(3, v->page);
  // 沪深Ａ股: the three shares, the rise first, the fall after it, the one without bars last.
  ASSERT_EQ(3, v->intervalGrid->rowCount);
  EXPECT_EQ(IndexOf(0, "000001"), v->intervalGrid->rows[0]);
  EXPECT_EQ(IndexOf(1, "600000"), v->intervalGrid->rows[1]);
  EXPECT_EQ(IndexOf(0, "000002"), v->intervalGrid->rows[2]);
  EXPECT_EQ(IndexOf(0, "000001"), v->GetCurrentSecurity());
  int rows[4] = {};
  EXPECT_EQ(3, v->CopyPageRows(rows, 4));
  EXPECT_EQ(1, v->CopyPageRows(rows, 1));
  const std::string path = std::string(g_UserDir) + "his.txt";
  ASSERT_EQ(1, v->ExportPage(path.c_str(), 0, TRUE));
  std::ifstream in(QelOsPath(path), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t a = text.find(ToTradStr("平安银行")), b = text.find(ToTradStr("浦发银行"));
  ASSERT_NE(std::string::npos, a);
  ASSERT_NE(std::string::npos, b);
  EXPECT_LT(a, b);
  EXPECT_NE(std::string::npos, text.find(ToTradStr("沪深Ａ股")));
  // Command 33233: the export dialog offers "报表分析"; all rows as text, the open question
  // answered with Cancel.
  {
    ASSERT_TRUE(UseTestResourceLibrary());
    QelCtlTest::Scope scope;
    const std::string chosen = std::string(g_UserDir) + "chosen.txt";
    std::string offered;
    scope.AnswerDialog(CExportDlg::IDD, [&](CWnd* e) {
      CString shown;
      e->GetDlgItemText(CExportDlg::kPath, shown);
      offered = static_cast<const char*>(shown);
      e->CheckRadioButton(CExportDlg::kScreen, CExportDlg::kAll, CExportDlg::kAll);
      e->SetDlgItemText(CExportDlg::kPath, chosen.c_str());
      e->SendMessage(WM_COMMAND, IDOK, 0);
    });
    scope.AnswerBox(u8"導出成功", IDCANCEL);
    v->SendMessage(WM_COMMAND, 33233, 0);
    EXPECT_NE(std::string::npos, offered.find(ToTradStr("报表分析"))) << offered;
    std::ifstream again(QelOsPath(chosen), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, written.find(ToTradStr("浦发银行")));
    EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  }
  // On page 0 the view has no current security and no rows.
  v->SwitchPage(0, 0);
  EXPECT_EQ(-1, v->GetCurrentSecurity());
  EXPECT_EQ(0, v->CopyPageRows(rows, 4));
  v->SwitchPage(3, 0);
  v->Invalidate(FALSE);
  QelTest::Pump();
  const QImage shot = QelTest::RenderWindow(m_wnd->m_hWnd);
  shot.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../his-view.png"));
  EXPECT_FALSE(shot.isNull());
}

// The print preview of page 3: the page's picture, landscape, on the page of the PDF printer.
TEST_F(HisViewTest, ThePrintPreviewRendersThePageToAPdf) {
  CHisView* v = Open();
  QelTest::Pump();
  const std::string pdf = std::string(g_UserDir) + "his-preview.pdf";
  int mode = -1;
  pdfcheck::PrintIntoPdf(QelOsPath(pdf.c_str()), &mode);
  v->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
  QelSetPrintHook(nullptr);
  EXPECT_EQ(kQelPrintPreview, mode);
  const std::vector<QImage> pages = pdfcheck::Images(QelOsPath(pdf.c_str()));
  ASSERT_EQ(1u, pages.size());
  EXPECT_GT(pages[0].width(), pages[0].height());   // landscape
  EXPECT_GE(pdfcheck::Colours(pages[0], 8), 8);
}

// Page 1, the history indicator sort, through the view: MACD on the day of the security master,
// "[" and "]" stepping the trading days, F8 recomputing, and the removal command enabled only
// while more than one indicator is in use.
TEST_F(HisViewTest, TheHistorySortPageStepsDaysAndRemovesOnlyAnExtraIndicator) {
  CMainCalcInterface engine;
  ASSERT_TRUE(engine.Init(QEL_PROGRAM_DIR, "", "", ""));
  g_pCalcInterface = &engine;
  UserSettings.IndexSortNum = 2;
  std::strcpy(UserSettings.ZBSort[0], "MACD");
  std::strcpy(UserSettings.ZBSort[1], "KDJ");
  g_nReportKind = 1;
  const LONG savedCodeDate = g_lCodeTableDate;
  g_lCodeTableDate = 20150610;
  int boxes = 0;
  QelSetMessageBoxHook([&](HWND, LPCSTR, LPCSTR, UINT) {
    ++boxes;
    return IDOK;
  });
  CHisView* v = Open();
  ASSERT_EQ(1, v->page);
  CHisIndexSortGrid& g = *v->sortGrid;
  EXPECT_EQ(20150610, g.m_nDate);
  ASSERT_GT(g.rowCount, 0);
  EXPECT_GT(g.OutputCount(), 3);   // MACD's three lines and KDJ's
  const int pos = [&] {
    for (int i = 0; i < g.rowCount; ++i)
      if (g.listItems[i] == IndexOf(0, "000001")) return i;
    return -1;
  }();
  ASSERT_GE(pos, 0);
  EXPECT_FLOAT_EQ(13.0f, g.Figures(pos).close);
  EXPECT_TRUE(Char(v, '['));
  EXPECT_EQ(20150609, g.m_nDate);
  EXPECT_FLOAT_EQ(12.0f, g.Figures(pos).close);
  EXPECT_TRUE(Char(v, ']'));
  EXPECT_TRUE(Char(v, ']'));
  EXPECT_EQ(20150611, g.m_nDate);
  EXPECT_TRUE(Key(v, WM_KEYDOWN, VK_F8));
  EXPECT_FLOAT_EQ(14.0f, g.Figures(pos).close);
  auto enabled = [&](UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    v->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr);
    return ui.m_bEnabled;
  };
  EXPECT_TRUE(enabled(33750));
  EXPECT_TRUE(enabled(33081));
  v->SendMessage(WM_COMMAND, 33750, 0);
  EXPECT_EQ(1, UserSettings.IndexSortNum);
  EXPECT_EQ(3, g.OutputCount());
  EXPECT_FALSE(enabled(33750));
  v->SendMessage(WM_COMMAND, 33750, 0);
  EXPECT_EQ(1, UserSettings.IndexSortNum);
  EXPECT_EQ(0, boxes);
  v->DestroyWindow();
  g_pCalcInterface = nullptr;
  g_lCodeTableDate = savedCodeDate;
}

}  // namespace

// A security picked while the report view is active: the page's grid moves to it when the page
// lists it, and the view reports it took it; a security the page does not list, page 0 and
// another view leave it to the usual show.
TEST_F(HisViewTest, APickedSecurityMovesThePagesGridWhenItListsIt) {
  CHisView* v = Open();
  ASSERT_EQ(3, v->page);
  auto stock = [&](int market, const char* code) { return g_pHqDataMgr->FindStockByCodeInMarket(code, market); };
  EXPECT_TRUE(HisViewShowSecurity(v, stock(0, "000002")));
  EXPECT_EQ(IndexOf(0, "000002"), v->GetCurrentSecurity());
  EXPECT_FALSE(HisViewShowSecurity(v, stock(0, "399001"))) << "not on the A-share list";
  EXPECT_EQ(IndexOf(0, "000002"), v->GetCurrentSecurity());
  EXPECT_FALSE(HisViewShowSecurity(v, nullptr));
  v->SwitchPage(0, 0);
  EXPECT_FALSE(HisViewShowSecurity(v, stock(1, "600000")));
  struct COtherView : CView {
    void OnDraw(CDC*) override {}
  } other;
  EXPECT_FALSE(HisViewShowSecurity(&other, stock(1, "600000")));
}

// A colour-scheme change reaches the report's own recolour: the page grid's scroll bar takes the
// new background, which it keeps until it is told.
TEST_F(HisViewTest, ASchemeChangeRecoloursThePagesScrollBar) {
  CHisView* v = Open();
  ASSERT_TRUE(v->CurGrid()->vScrollBar && v->CurGrid()->vScrollBar->m_hWnd);
  ExpectRecolourReaches(v, v->CurGrid()->vScrollBar->m_hWnd, kSlotBack);
}
