// The T-quote view and its board over a small 510050 market: the chain of the header's month,
// the at-the-money strike and the row tints on the picture, clicks on a put and on the strikes,
// Tab through the pages, the all-months bands that collapse, the header's month items, the
// requester id of view kind 21 and the layout state.
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "options/profit/qqclfxtunit.h"
#include "options/profit/qqprofitdlg.h"
#include "options/profit/qqriskdlg.h"
#include "options/profit/qqypgraphunit.h"
#include "options/strategy/qqclrecord.h"
#include "options/tquote/qqindexpanel.h"
#include "options/tquote/tgridhead.h"
#include "options/tquote/tgridunit.h"
#include "options/tquote/tgridview.h"
#include "options_fixture.h"
#include "platform/docview/view.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/pictures.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "toolkit/dropdownbox.h"
#include "comm/requester.h"
#include "units/comview2.h"
#include "units/unitmsg.h"

namespace {

struct Contract {
  const char* code;
  char cp;
  float strike;
  int yymm;
  float last, prevClose;
};
// 2606: four strikes with both sides; 2607: two strikes.
const Contract kContracts[] = {
    {"10000001", 'C', 2.4f, 2606, 0.2f, 0.25f},  {"10000002", 'P', 2.4f, 2606, 0.02f, 0.03f},
    {"10000003", 'C', 2.5f, 2606, 0.11f, 0.1f},  {"10000004", 'P', 2.5f, 2606, 0.05f, 0.05f},
    {"10000005", 'C', 2.6f, 2606, 0.05f, 0.05f}, {"10000006", 'P', 2.6f, 2606, 0.1f, 0.12f},
    {"10000007", 'C', 2.7f, 2606, 0.02f, 0.01f}, {"10000008", 'P', 2.7f, 2606, 0.18f, 0.2f},
    {"10000011", 'C', 2.5f, 2607, 0.13f, 0.12f}, {"10000012", 'P', 2.5f, 2607, 0.07f, 0.08f},
    {"10000013", 'C', 2.6f, 2607, 0.08f, 0.07f}, {"10000014", 'P', 2.6f, 2607, 0.12f, 0.12f},
};

class TGridViewTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    EnsureQApp();
    UseTestDrawingSettings(1);
    UserSettings.DrawBlue = 1;
    UserSettings.LongHighLine = 1;
    UserSettings.QQTGridShowCode = 0;
    std::vector<ExtDef> defs;
    for (const Contract& c : kContracts) defs.push_back({12, 8, c.code, "opt"});
    ASSERT_NO_FATAL_FAILURE(LoadMarket(defs));
    for (const Contract& c : kContracts) {
      const int i = Ext(8, c.code);
      ASSERT_NO_FATAL_FAILURE(SetTerms(i, EtfTerms(c.cp, c.strike, c.yymm)));
      ASSERT_NO_FATAL_FAILURE(SetQuote(i, c.last, c.prevClose, 100));
    }
    ASSERT_TRUE(CFuturesProducts::Build());
    ASSERT_EQ(1, GetFuturesProductCount());
    m_etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    ASSERT_NO_FATAL_FAILURE(SetQuote(m_etf, 2.55f, 2.5f, 1000));
    ServerDate = 20260602;
    std::memset(&CurQQCl, 0, sizeof CurQQCl);

    m_wnd = std::make_unique<CWnd>();
    ASSERT_TRUE(m_wnd->CreateEx(0, AfxRegisterWndClass(0), "tgrid", WS_POPUP | WS_VISIBLE, 0, 0,
                                kWidth, kHeight, nullptr, nullptr));
    m_view = new CTGridView;   // destroyed with its window
    ASSERT_TRUE(m_view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight),
                               m_wnd.get(), 0xE900, nullptr));
    m_view->OnInitialUpdate();
    m_unit = m_view->GetUnit();
    ASSERT_NE(nullptr, m_unit);
  }
  void TearDown() override {
    m_wnd.reset();
    OptionsTest::TearDown();
  }

  int Row(float strike) const {
    for (int r = 0; r < m_unit->rowCount; ++r) {
      const int c = m_unit->leftRows[r] >= 0 ? m_unit->leftRows[r] : m_unit->rightRows[r];
      OptionContractTerms t;
      GetOptionContractTerms(*g_pHqDataMgr->GetExtInfoByIndex(c), &t);
      if (std::abs(t.strike - strike) < 0.0001f) return r;
    }
    return -1;
  }
  // The view-client y of the middle of a page row.
  int RowY(int r) const {
    return m_unit->gridRect.top + m_unit->headerHeight + r * m_unit->rowHeight + m_unit->rowHeight / 2;
  }

  static constexpr int kWidth = 1306, kHeight = 360;   // a grid 1290 wide beside its bar
  std::unique_ptr<CWnd> m_wnd;
  CTGridView* m_view = nullptr;
  TGREPORT_UNIT* m_unit = nullptr;
  int m_etf = -1;
};

TEST_F(TGridViewTest, TheBoardShowsTheFirstMonthWithItsTintsAndAtTheMoneyStrike) {
  ASSERT_EQ(4, m_unit->rowCount);
  EXPECT_EQ(m_etf, m_unit->underlying);
  EXPECT_EQ(0, m_unit->leftMonth);
  EXPECT_EQ(4, m_unit->leftCount);
  EXPECT_EQ(Ext(8, "10000001"), m_unit->leftRows[0]);
  EXPECT_EQ(Ext(8, "10000008"), m_unit->rightRows[3]);
  EXPECT_EQ(17, m_unit->ColumnLayout().visibleCols);
  EXPECT_EQ(10, m_unit->ColumnLayout().unit);
  EXPECT_EQ(56, m_unit->gridRect.top);   // under the panel and the header

  m_view->Invalidate(FALSE);
  QelTest::Pump();
  const QImage shot = QelTest::RenderWindow(m_wnd->m_hWnd);
  shot.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../tgrid-view.png"));
  EXPECT_FLOAT_EQ(2.5f, m_unit->atMoneyStrike);
  auto pixel = [&](int x, int r) { return shot.pixel(x, RowY(r)) & 0xFFFFFF; };
  auto rgb = [](COLORREF c) {
    return static_cast<unsigned>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
  };
  const unsigned up = rgb(g_DrawToolkit.GetUpDownTintColor(TRUE));
  const unsigned down = rgb(g_DrawToolkit.GetUpDownTintColor(FALSE));
  ASSERT_NE(up, down);
  // 2.4 and 2.5 below 2.55: calls in the money (up), puts down; 2.6 and 2.7 the reverse.
  const int right = m_unit->ColumnLayout().strikeRight + 1;
  EXPECT_EQ(up, pixel(1, Row(2.4f)));
  EXPECT_EQ(down, pixel(kWidth - 18, Row(2.4f)));
  EXPECT_EQ(up, pixel(1, Row(2.5f)));
  EXPECT_EQ(down, pixel(1, Row(2.6f)));
  EXPECT_EQ(up, pixel(right, Row(2.7f)));
}

TEST_F(TGridViewTest, ClicksPickAPutOrOnlyMoveTheCursor) {
  const int put = Row(2.6f);
  const int x = m_unit->gridRect.left + m_unit->ColumnLayout().strikeRight + 40;
  m_view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(x, RowY(put)));
  EXPECT_EQ(2, m_unit->selSide);
  EXPECT_EQ(put, m_unit->curRow);
  EXPECT_EQ(1, +CurQQCl.legNum);
  EXPECT_EQ(1, CurQQCl.legs[0].cp);
  EXPECT_EQ(0, CurQQCl.legs[0].bs);
  EXPECT_EQ(1, +CurQQCl.legs[0].volume);
  EXPECT_EQ(Ext(8, "10000006"), +CurQQCl.legs[0].index);
  EXPECT_EQ(m_etf, +CurQQCl.index);
  EXPECT_EQ(Ext(8, "10000006"), m_unit->GetCurrentSecurity());
  EXPECT_EQ(Ext(8, "10000006"), m_unit->Panel()->SelectedContract());
  // The arrows and the wheel move the cursor and the strategy follows on the same side.
  m_view->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(put + 1, m_unit->curRow);
  EXPECT_EQ(Ext(8, "10000008"), +CurQQCl.legs[0].index);
  m_view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);   // away from the user: up
  EXPECT_EQ(put, m_unit->curRow);
  EXPECT_EQ(Ext(8, "10000006"), +CurQQCl.legs[0].index);
  // The strike column: the cursor moves, the strategy stays; the current security is the
  // underlying.
  const QQClRecord before = CurQQCl;
  const int sx = m_unit->gridRect.left + m_unit->ColumnLayout().strikeLeft + 20;
  m_view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(sx, RowY(0)));
  EXPECT_EQ(0, m_unit->selSide);
  EXPECT_EQ(0, m_unit->curRow);
  EXPECT_EQ(0, std::memcmp(&before, &CurQQCl, sizeof before));
  EXPECT_EQ(m_etf, m_unit->GetCurrentSecurity());
  // A call: the side's contracts in row order.
  m_view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(m_unit->gridRect.left + 20, RowY(1)));
  EXPECT_EQ(0, CurQQCl.legs[0].cp);
  int list[8] = {};
  ASSERT_EQ(4, m_unit->CopySideContracts(list, 8));
  EXPECT_EQ(Ext(8, "10000007"), list[3]);
}

TEST_F(TGridViewTest, TabCyclesThePagesAndTheHeaderFollows) {
  const int pages[] = {1, 2, 3, 0, 1};
  for (int want : pages) {
    m_view->SendMessage(WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(want, m_unit->page);
    EXPECT_EQ(want, m_unit->Header()->GetPage());
  }
  m_unit->OnPageCommand(3308);   // the page already shown
  EXPECT_EQ(1, m_unit->page);
  const TGridLayoutState s = m_unit->SaveLayoutState();
  EXPECT_STREQ("510050", s.underCode);
  EXPECT_EQ(1, s.underMarket);
  EXPECT_EQ(2606, s.month1);
  EXPECT_EQ(1, s.page);
}

TEST_F(TGridViewTest, AllMonthsBandsCollapseOnAClickNearTheLeftEdge) {
  CTGridHeadWnd* head = m_unit->Header();
  ASSERT_NE(nullptr, head->Box(0));
  EXPECT_EQ(3, head->Box(0)->GetItemCount());
  head->ChooseItem(0, 0);   // "全部月份的期权合约"
  EXPECT_EQ(1, m_unit->boardMode);
  ASSERT_EQ(8, m_unit->rowCount);   // two bands, four and two strikes
  EXPECT_EQ(-2, m_unit->leftRows[0]);
  EXPECT_EQ(-3, m_unit->leftRows[5]);
  EXPECT_EQ(kTGridAllMonths, head->Month1());
  // Far right on the band: only the cursor.
  m_view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(400, RowY(0)));
  EXPECT_EQ(8, m_unit->rowCount);
  m_view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(60, RowY(0)));
  ASSERT_EQ(4, m_unit->rowCount);
  EXPECT_EQ(-3, m_unit->leftRows[1]);
  m_view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(60, RowY(0)));
  EXPECT_EQ(8, m_unit->rowCount);
  // Back to one month: the second.
  head->ChooseItem(0, 2);
  EXPECT_EQ(0, m_unit->boardMode);
  EXPECT_EQ(2, m_unit->rowCount);
  EXPECT_EQ(1, m_unit->leftMonth);
}

TEST_F(TGridViewTest, HeaderItemsAndMonthText) {
  const FuturesProduct* p = m_unit->Product();
  ASSERT_NE(nullptr, p);
  const std::vector<TGridMonthItem> one = TGridBox1Items(p, 0, FALSE, 20260602);
  ASSERT_EQ(3u, one.size());
  EXPECT_EQ("全部月份的期权合约", one[0].text);
  EXPECT_EQ(-2, one[0].data);
  EXPECT_EQ("2026年06月(23天)", one[1].text);
  EXPECT_EQ("2026年07月(53天)", one[2].text);
  // The strategy header: a calendar kind leaves the last month out of box 1, box 2 lists the
  // months after box 1's choice; another two-month kind every month but it.
  EXPECT_EQ(1u, TGridBox1Items(p, 2, TRUE, 20260602).size());
  EXPECT_EQ(1u, TGridBox2Items(p, 0, TRUE, 20260602).size());
  EXPECT_EQ(0u, TGridBox2Items(p, 1, TRUE, 20260602).size());
  const std::vector<TGridMonthItem> other = TGridBox2Items(p, 1, FALSE, 20260602);
  ASSERT_EQ(1u, other.size());
  EXPECT_EQ(0, other[0].data);
  EXPECT_STREQ("可按TAB键进行切换栏目", CTGridHeadWnd::CaptionTip());
  EXPECT_EQ(std::string(ToTradStr("2026年06月(23天)")),
            std::string(m_unit->Header()->Box(0)->GetText()));
}

TEST_F(TGridViewTest, RequesterIdsAreOfViewKind21AndAnOptionOpensItsUnderlying) {
  m_view->SendMessage(kUmGetCommId, 0, 0);
  EXPECT_EQ(21, RequesterType(m_view->GetRequesterId()));
  // A contract shows the board of its underlying; a security without options product 0; an
  // index that names no security nothing.
  m_view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(m_unit->gridRect.left + 20, RowY(2)));
  m_view->SendMessage(kMsgShowOptionBoard, static_cast<WPARAM>(Ext(8, "10000011")), 0);
  EXPECT_EQ(2, m_unit->curRow);   // the underlying is shown already: nothing changes
  m_view->SendMessage(kMsgShowOptionBoard, 999999, 0);
  EXPECT_EQ(0, m_unit->productIndex);
  EXPECT_EQ(4, m_unit->rowCount);
}

TEST_F(TGridViewTest, ALayoutStateBringsBackMonthAndPage) {
  TGridLayoutState s;
  s.underMarket = 1;
  std::snprintf(s.underCode, sizeof s.underCode, "510050");
  s.month1 = s.month2 = 2607;
  s.page = 2;
  m_unit->LoadLayoutState(s);
  EXPECT_EQ(1, m_unit->leftMonth);
  EXPECT_EQ(2, m_unit->rowCount);
  EXPECT_EQ(2, m_unit->page);
  // All months kept: the all-months entry and its bands.
  s.month1 = kTGridAllMonths;
  m_unit->LoadLayoutState(s);
  EXPECT_EQ(1, m_unit->boardMode);
  EXPECT_EQ(8, m_unit->rowCount);
}

// The custom layout view makes the three boards by their types, hands each its step's option
// record, and writes the record back when the layout is saved.
TEST_F(TGridViewTest, TheLayoutViewMakesTheBoardsWithTheirRecords) {
  InstallTGridViewHooks();
  WriteBytes(UserPath("pad\\opt.sp"),
             "[DEAFULTGP]\r\nName=opt\r\nUnitNum=3\r\n"
             "[STEP0]\r\nUnitType=TGREPORT_UNIT\r\nShowGpNo=1\r\nunderlysetcode=1\r\n"
             "underlycode=510050\r\nlmonth=2607\r\nrmonth=2607\r\npk=2\r\n"
             "[STEP1]\r\nSplitWhich=0\r\nUnitType=TGREPORT_YP_UNIT\r\nHowToSplit=1\r\nShowGpNo=1\r\n"
             "[STEP2]\r\nSplitWhich=1\r\nUnitType=TGREPORT_BD_UNIT\r\nHowToSplit=1\r\nShowGpNo=1\r\n");
  auto* layout = new CComView2;   // destroyed with its window
  ASSERT_TRUE(layout->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight),
                             m_wnd.get(), 0xE901, nullptr));
  layout->m_nPadKind = 0;
  layout->m_rcLayout.SetRect(0, 0, kWidth, kHeight);
  layout->Tree().SetLayoutRect(layout->m_rcLayout);
  ASSERT_TRUE(layout->LoadLayout("opt"));
  ASSERT_EQ(3, layout->GetUnitCount());
  auto* plain = dynamic_cast<TGREPORT_UNIT*>(layout->GetUnit(0));
  auto* mode2 = dynamic_cast<TGREPORT_UNIT*>(layout->GetUnit(1));
  auto* panel = dynamic_cast<TGREPORT_UNIT*>(layout->GetUnit(2));
  ASSERT_TRUE(plain && mode2 && panel);
  EXPECT_EQ(layout, plain->ownerView);
  EXPECT_EQ(2, mode2->boardMode);
  EXPECT_EQ(nullptr, plain->Panel());
  EXPECT_NE(nullptr, panel->Panel());
  // The first board's record: the second month, page 2.
  EXPECT_EQ(1, plain->leftMonth);
  EXPECT_EQ(2, plain->page);
  layout->SaveLayout(-1);
  const std::string text = ReadBytes(UserPath("pad\\opt.sp"));
  EXPECT_NE(std::string::npos, text.find("underlycode=510050")) << text;
  EXPECT_NE(std::string::npos, text.find("pk=2")) << text;
  layout->DestroyWindow();
}

TEST_F(TGridViewTest, TheStrategyBoardsLegsReachTheProfitAndRiskUnitsOfItsGroup) {
  InstallTGridViewHooks();
  WriteBytes(UserPath("pad\\cl.sp"),
             "[DEAFULTGP]\r\nName=cl\r\nUnitNum=3\r\n"
             "[STEP0]\r\nUnitType=TGREPORT_YP_UNIT\r\nShowGpNo=1\r\nIsCurrent=1\r\n"
             "[STEP1]\r\nSplitWhich=0\r\nUnitType=QQYPGRAPH_UNIT\r\nHowToSplit=1\r\nShowGpNo=1\r\n"
             "[STEP2]\r\nSplitWhich=1\r\nUnitType=QQCLFXT_UNIT\r\nHowToSplit=0\r\nShowGpNo=1\r\n");
  auto* layout = new CComView2;   // destroyed with its window
  ASSERT_TRUE(layout->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight),
                             m_wnd.get(), 0xE901, nullptr));
  layout->m_nPadKind = 0;
  layout->m_rcLayout.SetRect(0, 0, kWidth, kHeight);
  layout->Tree().SetLayoutRect(layout->m_rcLayout);
  ASSERT_TRUE(layout->LoadLayout("cl"));
  layout->Relayout(3);
  ASSERT_EQ(3, layout->GetUnitCount());
  auto* board = dynamic_cast<TGREPORT_UNIT*>(layout->GetUnit(0));
  auto* profit = dynamic_cast<QQYPGRAPH_UNIT*>(layout->GetUnit(1));
  auto* risk = dynamic_cast<QQCLFXT_UNIT*>(layout->GetUnit(2));
  ASSERT_TRUE(board && profit && risk);
  ASSERT_EQ(2, board->boardMode);
  ASSERT_NE(nullptr, risk->RiskWindow());
  board->SelectStrategy(9);   // the bull call spread
  ASSERT_EQ(4, board->rowCount);
  EXPECT_EQ(109, +CurQQCl.kind);
  ASSERT_EQ(2, +CurQQCl.legNum);
  EXPECT_EQ(Ext(8, "10000001"), +CurQQCl.legs[0].index);
  EXPECT_EQ(0, CurQQCl.legs[0].bs);
  EXPECT_EQ(Ext(8, "10000003"), +CurQQCl.legs[1].index);
  EXPECT_EQ(1, CurQQCl.legs[1].bs);
  EXPECT_EQ(m_etf, +CurQQCl.index);
  // The profit chart shows one break-even between the strikes; the risk window has both legs.
  CQQProfitDlg* chart = profit->Chart();
  ASSERT_NE(nullptr, chart);
  EXPECT_EQ(2, +chart->calc.current.legNum);
  EXPECT_EQ(1, chart->calc.breakEvenCount);
  EXPECT_GT(chart->calc.breakEven[0], 2.4f);
  EXPECT_LT(chart->calc.breakEven[0], 2.5f);
  EXPECT_EQ(2, +risk->RiskWindow()->strategy.legNum);
  // A click on the chosen left box clears both legs; the linked units follow.
  board->curRow = 0;
  board->ToggleLeg(TRUE);
  EXPECT_EQ(0, +CurQQCl.legNum);
  EXPECT_EQ(109, +CurQQCl.kind);
  EXPECT_EQ(0, +risk->RiskWindow()->strategy.legNum);
  // A strategy of a later month on the right: the calendar pair of the next month.
  board->SelectStrategy(13);
  EXPECT_EQ(1, board->rightMonth);
  EXPECT_EQ(113, +CurQQCl.kind);
  ASSERT_EQ(2, +CurQQCl.legNum);
  EXPECT_EQ(Ext(8, "10000011"), +CurQQCl.legs[1].index);
  layout->DestroyWindow();
}

TEST_F(TGridViewTest, AChangedBidFlashesOnlyWithTheSetting) {
  const int r = Row(2.5f);
  const int call = m_unit->leftRows[r];
  auto bidCellCorner = [&] {
    m_view->Invalidate(FALSE);
    QelTest::Pump();
    const QImage shot = QelTest::RenderWindow(m_wnd->m_hWnd);
    int w = 0;
    const int x = m_unit->gridRect.left + TGridColumnX(m_unit->ColumnLayout(), 5, &w);   // id 3
    return shot.pixel(x + 3, m_unit->gridRect.top + m_unit->headerHeight + r * m_unit->rowHeight + 3) &
           0xFFFFFF;
  };
  auto setBid = [&](float bid) {
    CurrQuote q{};
    ExtQuoteInfo x{};
    ASSERT_TRUE(g_pHqDataMgr->GetExtQuote(Sec(call), &q, nullptr, &x, nullptr));
    q.fBuyPrice[0] = bid;
    g_pHqDataMgr->SetExtQuote(Sec(call), &q, nullptr, &x);
  };
  const COLORREF b = g_DrawToolkit.GetBrushColor(5);
  const unsigned flash = (GetRValue(b) << 16) | (GetGValue(b) << 8) | GetBValue(b);
  setBid(0.101f);
  EXPECT_NE(flash, bidCellCorner());   // first shown: nothing to compare with
  EXPECT_NE(flash, bidCellCorner());   // unchanged
  setBid(0.102f);
  EXPECT_EQ(flash, bidCellCorner());
  UserSettings.DrawBlue = 0;
  setBid(0.103f);
  EXPECT_NE(flash, bidCellCorner());
}

TEST_F(TGridViewTest, ALowUnitGivesTheGridEverything) {
  m_unit->UnitProc(kUmSetRect, 0, PackUnitSize(kWidth, 50));   // below 28 + 28 + 28
  EXPECT_FALSE(m_unit->Header()->IsWindowVisible());
  EXPECT_FALSE(m_unit->Panel()->IsWindowVisible());
  EXPECT_EQ(0, m_unit->unitRect.top);
  EXPECT_EQ(50, m_unit->unitRect.bottom);
  m_unit->UnitProc(kUmSetRect, 0, PackUnitSize(kWidth, kHeight));
  EXPECT_TRUE(m_unit->Header()->IsWindowVisible());
  EXPECT_EQ(56, m_unit->unitRect.top);
}

TEST(TGridPanel, CommandsPostTheMainWindowsOptionTools) {
  EXPECT_EQ(912u, PanelCommandTarget(1002, -1));
  EXPECT_EQ(913u, PanelCommandTarget(1006, -1));
  EXPECT_EQ(914u, PanelCommandTarget(1005, -1));
  EXPECT_EQ(0u, PanelCommandTarget(1003, -1));   // no contract chosen
  EXPECT_EQ(0u, PanelCommandTarget(1009, -1));   // the help is the panel's own
}

}  // namespace
