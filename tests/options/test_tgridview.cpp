// The T-quote view and its board over a small 510050 market: the chain of the header's month,
// the at-the-money strike and the row tints on the picture, clicks on a put and on the strikes,
// Tab through the pages, the all-months bands that collapse, the header's month items, the
// requester id of view kind 21 and the layout state; the strategy strip of the shipped layout
// (its buttons, pictures, tooltips, help page and more menu) and the header's link.
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "extlibs/qelimage/qelimage.h"
#include "info/openers/urlopen.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "options/profit/qqclfxtunit.h"
#include "options/profit/qqprofitdlg.h"
#include "options/profit/qqriskdlg.h"
#include "options/profit/qqypgraphunit.h"
#include "options/strategy/qqclrecord.h"
#include "options/tquote/qqcldescwnd.h"
#include "options/tquote/qqindexpanel.h"
#include "options/tquote/tgridhead.h"
#include "options/tquote/tgridunit.h"
#include "options/tquote/tgridview.h"
#include "options_fixture.h"
#include "platform/ctl/menu.h"
#include "platform/ctl/menutest.h"
#include "platform/docview/view.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/pictures.h"
#include "tests/common/schemecolor.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/dropdownbox.h"
#include "toolkit/skinscrollbar.h"
#include "toolkit/tipctrl.h"
#include "trade/modulehost.h"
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

  // A layout view over the window with a layout loaded (pad kind 0 the user's layouts, 1 the
  // program's); null when it did not load.
  CComView2* OpenLayout(const char* name, int padKind) {
    auto* layout = new CComView2;   // destroyed with its window
    if (!layout->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), m_wnd.get(),
                        0xE901, nullptr))
      return nullptr;
    layout->m_nPadKind = padKind;
    layout->m_rcLayout.SetRect(0, 0, kWidth, kHeight);
    layout->Tree().SetLayoutRect(layout->m_rcLayout);
    if (layout->LoadLayout(name)) return layout;
    layout->DestroyWindow();
    return nullptr;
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
  CComView2* layout = OpenLayout("opt", 0);
  ASSERT_NE(nullptr, layout);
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

// A strategy the board takes before it is placed (a layout's stored strategy) reaches the linked
// units once the layout gives the board its width.
TEST_F(TGridViewTest, AStrategyTakenBeforeTheBoardIsPlacedReachesItsGroupAtTheLayout) {
  InstallTGridViewHooks();
  WriteBytes(UserPath("pad\\cl0.sp"),
             "[DEAFULTGP]\r\nName=cl0\r\nUnitNum=2\r\n"
             "[STEP0]\r\nUnitType=TGREPORT_YP_UNIT\r\nShowGpNo=1\r\nIsCurrent=1\r\n"
             "[STEP1]\r\nSplitWhich=0\r\nUnitType=QQCLFXT_UNIT\r\nHowToSplit=1\r\nShowGpNo=1\r\n");
  CComView2* layout = OpenLayout("cl0", 0);
  ASSERT_NE(nullptr, layout);
  auto* board = dynamic_cast<TGREPORT_UNIT*>(layout->GetUnit(0));
  auto* risk = dynamic_cast<QQCLFXT_UNIT*>(layout->GetUnit(1));
  ASSERT_TRUE(board && risk && risk->RiskWindow());
  std::memset(&CurQQCl, 0, sizeof CurQQCl);
  board->SelectStrategy(9);
  EXPECT_EQ(0, +CurQQCl.legNum);
  EXPECT_EQ(0, +risk->RiskWindow()->strategy.legNum) << "nothing told while the board has no width";
  layout->Relayout(3);
  ASSERT_EQ(2, +CurQQCl.legNum);
  EXPECT_EQ(109, +CurQQCl.kind);
  EXPECT_EQ(2, +risk->RiskWindow()->strategy.legNum);
}

TEST_F(TGridViewTest, TheStrategyBoardsLegsReachTheProfitAndRiskUnitsOfItsGroup) {
  InstallTGridViewHooks();
  WriteBytes(UserPath("pad\\cl.sp"),
             "[DEAFULTGP]\r\nName=cl\r\nUnitNum=3\r\n"
             "[STEP0]\r\nUnitType=TGREPORT_YP_UNIT\r\nShowGpNo=1\r\nIsCurrent=1\r\n"
             "[STEP1]\r\nSplitWhich=0\r\nUnitType=QQYPGRAPH_UNIT\r\nHowToSplit=1\r\nShowGpNo=1\r\n"
             "[STEP2]\r\nSplitWhich=1\r\nUnitType=QQCLFXT_UNIT\r\nHowToSplit=0\r\nShowGpNo=1\r\n");
  CComView2* layout = OpenLayout("cl", 0);
  ASSERT_NE(nullptr, layout);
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

// ---- The strategy strip ------------------------------------------------------------------------

TEST(QQClDescStrip, ButtonsThatFitLeaveTheRestToTheMoreMenu) {
  struct Case {
    int width, last;
    BOOL wide;
  };
  // Up to 1385 pixels the last buttons would pass the edge: the more menu keeps them reachable.
  const Case cases[] = {{1400, 18, TRUE}, {1386, 18, TRUE}, {1385, 17, FALSE}, {1300, 16, FALSE},
                        {1200, 15, FALSE}, {500, 6, FALSE},  {60, -1, FALSE}};
  for (const Case& c : cases) {
    const QQClDescLayout l = LayoutQQClDesc(c.width);
    EXPECT_EQ(c.last, l.lastVisible) << c.width;
    EXPECT_EQ(c.wide, l.wide) << c.width;
    if (c.last >= 0) {
      EXPECT_LE(l.buttons[c.last].right + (c.wide ? 0 : 14), c.width) << c.width;
    }
  }
  const QQClDescLayout l = LayoutQQClDesc(1400);
  const int lefts[] = {51, 107, 163, 255, 311, 367, 423, 515, 571, 627, 683, 739, 820, 901, 982,
                       1063, 1144, 1225, 1306};
  for (int i = 0; i < kTGridStrategies; ++i) {
    EXPECT_EQ(lefts[i], l.buttons[i].left) << i;
    EXPECT_EQ(i < 11 ? 55 : 80, l.buttons[i].Width()) << i;
    EXPECT_EQ(kQQClDescHeight, l.buttons[i].Height()) << i;
  }
}

class QQClDescTest : public TGridViewTest {
 protected:
  void TearDown() override {
    if (m_layout) m_layout->DestroyWindow();
    QelMenuTest::Reset();
    SetBrowserOpeners(nullptr, nullptr);
    g_ModuleEntry.pNewQelImg = nullptr;
    g_ModuleEntry.pDeleteQelImg = nullptr;
    AfxSetResourceHandle(nullptr);
    if (m_image) FreeLibrary(m_image);
    if (m_res) FreeLibrary(m_res);
    TGridViewTest::TearDown();
  }
  // The image module and the resource library of the build, as the program loads them.
  void UseImageModule() {
    m_res = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
    m_image = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/QelImage.dll").c_str());
    ASSERT_TRUE(m_res && m_image);
    AfxSetResourceHandle(m_res);
    g_ModuleEntry.pNewQelImg = reinterpret_cast<decltype(g_ModuleEntry.pNewQelImg)>(GetProcAddress(m_image, "NewQelImg"));
    g_ModuleEntry.pDeleteQelImg =
        reinterpret_cast<decltype(g_ModuleEntry.pDeleteQelImg)>(GetProcAddress(m_image, "DeleteQelImg"));
    ASSERT_TRUE(g_ModuleEntry.pNewQelImg && g_ModuleEntry.pDeleteQelImg);
  }
  // The shipped strategy layout from the program folder's system layouts.
  void OpenShippedLayout() {
    InstallTGridViewHooks();
    std::filesystem::create_directories(m_root + "funcs");
    std::filesystem::copy_file(QEL_PROGDIR_SOURCE "/funcs/qqclfx.sp", m_root + "funcs/qqclfx.sp");
    m_layout = OpenLayout("qqclfx", 1);
    ASSERT_NE(nullptr, m_layout);
    m_layout->Relayout(3);
    ASSERT_EQ(3, m_layout->GetUnitCount());
    m_board = dynamic_cast<TGREPORT_UNIT*>(m_layout->GetUnit(0));
    m_profit = dynamic_cast<QQYPGRAPH_UNIT*>(m_layout->GetUnit(1));
    m_risk = dynamic_cast<QQCLFXT_UNIT*>(m_layout->GetUnit(2));
    ASSERT_TRUE(m_board && m_profit && m_risk);
    ASSERT_EQ(2, m_board->boardMode);
    ASSERT_NE(nullptr, m_board->Strip());
    m_strip = m_board->Strip();
  }
  // A point of the layout view inside button i of the strip.
  LPARAM AtButton(int i, int dx = 30, int dy = 15) const {
    const CRect& b = m_strip->Layout().buttons[i];
    return MAKELPARAM(m_strip->GetRect().left + b.left + dx, m_strip->GetRect().top + b.top + dy);
  }

  HMODULE m_res = nullptr, m_image = nullptr;
  CComView2* m_layout = nullptr;
  TGREPORT_UNIT* m_board = nullptr;
  QQYPGRAPH_UNIT* m_profit = nullptr;
  QQCLFXT_UNIT* m_risk = nullptr;
  CQQClDescWnd* m_strip = nullptr;
};

TEST_F(QQClDescTest, DescriptionsReadAtMostNineteenKeys) {
  EXPECT_EQ(std::vector<std::string>(kTGridStrategies), ReadQQClDescriptions());   // no file
  std::string ini = "[QQCLDESC]\r\nnum=25\r\n";
  for (int i = 1; i <= 25; ++i)
    ini += "desc" + std::to_string(i) + "=" + (i == 2 ? std::string(400, 'x') : "d" + std::to_string(i)) + "\r\n";
  WriteBytes(m_root + "idesc.dat", ini);
  const std::vector<std::string> d = ReadQQClDescriptions();
  ASSERT_EQ(19u, d.size());
  EXPECT_EQ("d1", d[0]);
  EXPECT_EQ("d19", d[18]);
  EXPECT_EQ(std::string(299, 'x'), d[1]);
  // The shipped file explains every strategy within the key's size.
  std::filesystem::copy_file(QEL_PROGDIR_SOURCE "/idesc.dat", m_root + "idesc.dat",
                             std::filesystem::copy_options::overwrite_existing);
  for (const std::string& t : ReadQQClDescriptions()) {
    EXPECT_FALSE(t.empty());
    EXPECT_LT(t.size(), 299u);
  }
}

TEST_F(QQClDescTest, AClickOnAStrategyMakesTheBoardsLegsAndThePictureFollows) {
  ASSERT_NO_FATAL_FAILURE(UseImageModule());
  ASSERT_NO_FATAL_FAILURE(OpenShippedLayout());
  EXPECT_EQ(39, m_strip->PictureCount());
  EXPECT_NE(nullptr, m_profit->HelpIcon());
  EXPECT_NE(nullptr, m_risk->HelpIcon());
  // The strip sits above the board's header, its width the board's.
  EXPECT_EQ(m_board->GetRect().left, m_strip->GetRect().left);
  EXPECT_EQ(m_strip->GetRect().top + kQQClDescHeight + kTGridHeadHeight, m_board->GetRect().top);
  EXPECT_EQ(m_board->GetRect().Width(), m_strip->GetRect().Width());
  const int last = m_strip->Layout().lastVisible;
  ASSERT_GE(last, 9);
  ASSERT_LT(last, 18);

  m_board->UnitProc(WM_LBUTTONDOWN, 0, AtButton(9));   // "温涨"
  EXPECT_EQ(9, m_strip->Current());
  EXPECT_EQ(9, m_board->strategy);
  EXPECT_EQ(109, +CurQQCl.kind);
  ASSERT_EQ(2, +CurQQCl.legNum);
  EXPECT_EQ(Ext(8, "10000001"), +CurQQCl.legs[0].index);
  EXPECT_EQ(Ext(8, "10000003"), +CurQQCl.legs[1].index);
  ASSERT_NE(nullptr, m_profit->Chart());
  EXPECT_EQ(1, m_profit->Chart()->calc.breakEvenCount);
  EXPECT_EQ(2, +m_risk->RiskWindow()->strategy.legNum);

  // The current button in its colour with its current picture (a white disc), the others not.
  m_board->UnitProc(kUmPaint, 0, 0);
  const QImage shot = QelTest::RenderWindow(m_wnd->m_hWnd);
  auto pixel = [&](int i, int dx, int dy) {
    const CRect& b = m_strip->Layout().buttons[i];
    return shot.pixel(m_strip->GetRect().left + b.left + dx, m_strip->GetRect().top + b.top + dy) & 0xFFFFFF;
  };
  const bool dark = IsDarkColor(GetSchemeColor(kSlotBack));
  const unsigned current = dark ? 0xC32D23u : 0xFFC8C8u, button = dark ? 0x283C58u : 0xF0FFF0u,
                 line = dark ? 0x3A5A91u : 0xC0C0C0u;
  EXPECT_EQ(current, pixel(9, 54, 3));
  EXPECT_EQ(button, pixel(8, 54, 3));
  EXPECT_EQ(line, pixel(9, 55, 3));          // the 1-pixel separator
  EXPECT_EQ(0xFFFFFFu, pixel(9, 12, 2 + 4));  // the current picture's disc
  EXPECT_EQ(button, pixel(7, 12, 2 + 4));     // a picture's clear part

  // A click beside the buttons keeps the strategy; one on the board's grid leaves the strip.
  m_board->UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(m_strip->GetRect().left + 30, m_strip->GetRect().top + 25));
  EXPECT_EQ(9, m_board->strategy);
  m_board->UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(m_strip->GetRect().left + 300, m_board->gridRect.bottom - 5));
  EXPECT_EQ(9, m_strip->Current());
}

TEST_F(QQClDescTest, TooltipsNameTheStrategyAndItsDescription) {
  WriteBytes(m_root + "idesc.dat", "[QQCLDESC]\r\nnum=19\r\ndesc10=bull call\r\ndesc1=protect\r\n");
  ASSERT_NO_FATAL_FAILURE(OpenShippedLayout());   // without the image module: names only
  EXPECT_EQ(0, m_strip->PictureCount());
  ASSERT_NE(nullptr, m_board->Tip());
  auto tipOver = [&](int i) {
    m_board->UnitProc(WM_MOUSEMOVE, 0, AtButton(i));
    CString text;
    m_board->Tip()->GetText(text, m_layout, 206);
    return std::string(text.GetString());
  };
  EXPECT_EQ(std::string(ToTradStr("温涨")) + "\r\nbull call", tipOver(9));
  EXPECT_EQ(std::string(ToTradStr("保险")) + "\r\nprotect", tipOver(0));
  EXPECT_EQ(std::string(ToTradStr("大涨")) + "\r\n", tipOver(3));   // no description
  m_board->UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(m_strip->GetRect().left + 30, m_strip->GetRect().top + 25));
  CString none;
  m_board->Tip()->GetText(none, m_layout, 206);
  EXPECT_TRUE(none.IsEmpty());
}

// The pointer reaching a button through the window's own mouse input (the view relays it to
// the board's tip) and stopping there shows the tip window with the strategy's texts.
TEST_F(QQClDescTest, APointerStoppingOnAStrategyShowsItsTipWindow) {
  WriteBytes(m_root + "idesc.dat", "[QQCLDESC]\r\nnum=19\r\ndesc10=bull call\r\ndesc1=protect\r\n");
  ASSERT_NO_FATAL_FAILURE(OpenShippedLayout());
  CTipCtrl* tip = m_board->Tip();
  ASSERT_NE(nullptr, tip);
  auto hover = [&](LPARAM at) {
    QelTest::MouseMove(m_layout->m_hWnd, static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at)));
  };
  auto shownText = [&] {
    char text[80] = {};
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.lpszText = text;
    if (!::IsWindowVisible(tip->m_hWnd) || !tip->SendMessage(TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&ti)))
      return std::string();
    return std::string(text);
  };
  auto waitFor = [&](const std::string& want) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (shownText() != want && std::chrono::steady_clock::now() < end) {
      QelTest::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return shownText();
  };
  hover(AtButton(9));
  EXPECT_EQ(std::string(ToTradStr("温涨")) + "\r\nbull call", waitFor(std::string(ToTradStr("温涨")) + "\r\nbull call"));
  hover(AtButton(0));
  EXPECT_EQ(std::string(ToTradStr("保险")) + "\r\nprotect", waitFor(std::string(ToTradStr("保险")) + "\r\nprotect"));
  // Beside the buttons the tip goes.
  hover(MAKELPARAM(m_strip->GetRect().left + 30, m_strip->GetRect().top + 25));
  EXPECT_EQ("", waitFor(""));
}

TEST_F(QQClDescTest, TheMoreMenuListsTheHiddenStrategiesAndChoosesOne) {
  ASSERT_NO_FATAL_FAILURE(OpenShippedLayout());
  const int last = m_strip->Layout().lastVisible;
  std::vector<std::pair<UINT, std::string>> items;
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) {
    for (int i = 0; i < GetMenuItemCount(info.hMenu); ++i) {
      char text[64] = {};
      GetMenuStringA(info.hMenu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      items.emplace_back(GetMenuItemID(info.hMenu, i), text);
    }
    return kCmdQQClStrategy0 + 18;   // "转换(空)"
  });
  const CRect more = m_strip->MoreRect();
  m_board->UnitProc(WM_LBUTTONDOWN, 0,
                    MAKELPARAM(m_strip->GetRect().left + more.left + 6, m_strip->GetRect().top + 15));
  QelTest::Pump();   // the chosen command comes posted
  ASSERT_EQ(static_cast<size_t>(18 - last), items.size());
  for (size_t k = 0; k < items.size(); ++k) {
    const int s = last + 1 + static_cast<int>(k);
    EXPECT_EQ(kCmdQQClStrategy0 + static_cast<UINT>(s), items[k].first);
    EXPECT_EQ(std::string(ToTradStr(GetTGridStrategy(s)->name)), items[k].second);
  }
  ASSERT_EQ(1u, QelMenuTest::Records().size());
  EXPECT_EQ(kCmdQQClStrategy0 + 18, QelMenuTest::Records()[0].chosen);
  EXPECT_FALSE(QelMenuTest::Records()[0].refused);
  EXPECT_TRUE(QelMenuTest::Records()[0].flags & TPM_RIGHTALIGN);
  // The command went through the view to the board.
  EXPECT_EQ(18, m_strip->Current());
  EXPECT_EQ(18, m_board->strategy);
  EXPECT_EQ(118, +CurQQCl.kind);
}

TEST_F(QQClDescTest, TheHelpIconOpensTheStrategyHelpPage) {
  std::vector<std::string> opened;
  SetBrowserOpeners(nullptr, [&](HWND, const std::string& url, const std::string&, int, int) {
    opened.push_back(url);
    return true;
  });
  ASSERT_NO_FATAL_FAILURE(OpenShippedLayout());
  const LPARAM help = MAKELPARAM(m_strip->GetRect().left + 5, m_strip->GetRect().top + 10);
  m_board->UnitProc(WM_LBUTTONDOWN, 0, help);
  EXPECT_TRUE(opened.empty());   // no help host set
  WriteBytes(UserPath("user.ini"), "[Other]\r\nQQHelpHost=help.example\r\n");
  m_board->UnitProc(WM_LBUTTONDOWN, 0, help);
  ASSERT_EQ(1u, opened.size());
  EXPECT_EQ("https://help.example/qelqhjy/qqyp_help.mht", opened[0]);
}

TEST_F(QQClDescTest, TheHeadersLinkAddsTheCurrentStrategyToMine) {
  ASSERT_NO_FATAL_FAILURE(OpenShippedLayout());
  MyClList.clear();
  std::memset(&CurQQCl, 0, sizeof CurQQCl);
  CTGridHeadWnd* head = m_board->Header();
  CRect client;
  head->GetClientRect(&client);
  const LPARAM link = MAKELPARAM(client.right - 40, client.Height() / 2);
  head->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, link);
  EXPECT_TRUE(MyClList.empty());   // no legs: nothing added
  m_board->UnitProc(WM_LBUTTONDOWN, 0, AtButton(9));
  ASSERT_EQ(2, +CurQQCl.legNum);
  head->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, link);
  ASSERT_EQ(1u, MyClList.size());
  EXPECT_EQ(109, +MyClList[0].kind);
  EXPECT_EQ(2, +MyClList[0].legNum);
  // The caption's menu is elsewhere: a click there adds nothing.
  QelMenuTest::SetDefault([](const QelMenuTrackInfo&) { return 0u; });
  head->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, client.Height() / 2));
  EXPECT_EQ(1u, MyClList.size());
}

// A board opened in the single view pages through the contracts of its selected side, the one
// opened at its entry; on the strike column (no side) it hands no list.
TEST_F(QQClDescTest, TheSingleViewPagesThroughTheBoardsSelectedSide) {
  ASSERT_NO_FATAL_FAILURE(OpenShippedLayout());
  static std::vector<int> list;
  static int position = -2, calls = 0;
  list.clear();
  calls = 0;
  g_pfnOpenGpInSingleView = [](const char*, int, const int* l, int n, int pos) {
    list.assign(l, l + n);
    position = pos;
    ++calls;
    return 1;
  };
  auto rowY = [&](int r) {
    return m_board->gridRect.top + m_board->headerHeight + r * m_board->rowHeight + m_board->rowHeight / 2;
  };
  m_board->UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(m_board->gridRect.left + 20, rowY(2)));
  ASSERT_EQ(1, m_board->selSide);
  std::vector<int> side(kMaxPagingList);
  side.resize(static_cast<size_t>(m_board->CopySideContracts(side.data(), kMaxPagingList)));
  ASSERT_GE(side.size(), 4u);
  const int contract = m_board->GetCurrentSecurity();
  m_layout->OpenInSingleView(0, contract);
  ASSERT_EQ(1, calls);
  EXPECT_EQ(side, list);
  ASSERT_GE(position, 0);
  EXPECT_EQ(contract, list[static_cast<size_t>(position)]);

  const int sx = m_board->gridRect.left + m_board->ColumnLayout().strikeLeft + 20;
  m_board->UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(sx, rowY(0)));
  ASSERT_EQ(0, m_board->selSide);
  m_layout->OpenInSingleView(0, m_board->GetCurrentSecurity());
  g_pfnOpenGpInSingleView = nullptr;
  ASSERT_EQ(2, calls);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(-1, position);
}

TEST(TGridPanel, CommandsPostTheMainWindowsOptionTools) {
  EXPECT_EQ(912u, PanelCommandTarget(1002, -1));
  EXPECT_EQ(913u, PanelCommandTarget(1006, -1));
  EXPECT_EQ(914u, PanelCommandTarget(1005, -1));
  EXPECT_EQ(0u, PanelCommandTarget(1003, -1));   // no contract chosen
  EXPECT_EQ(0u, PanelCommandTarget(1009, -1));   // the help is the panel's own
}

}  // namespace

// A colour-scheme change reaches the T-grid view's own recolour: the board's scroll bar takes the
// new background, which it keeps until it is told.
TEST_F(TGridViewTest, ASchemeChangeRecoloursTheBoardsScrollBar) {
  ASSERT_TRUE(m_unit->vScrollBar && m_unit->vScrollBar->m_hWnd);
  ExpectRecolourReaches(m_view, m_unit->vScrollBar->m_hWnd, kSlotBack);
}
