// The my-strategies unit over a 510050 month of four strikes in an offscreen window: the
// generator's butterflies, the own strategies linked to the underlying and their file, sorting by
// a figure, the 500-row limit, selection into the current strategy and the layout of the legs
// area; the screening result panel above the results and the editor adding an own strategy.
#include <gtest/gtest.h>

#include <cstring>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "options/contracts/qqdatafiles.h"
#include "options/strategy/qqclrecord.h"
#include "options/screening/qqcleditdlg.h"
#include "options/tquote/qqclresultdlg.h"
#include "options/tquote/qqdiyclunit.h"
#include "options_fixture.h"
#include "platform/ctl/ctltest.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/resourcelib.h"
#include "toolkit/dropdownbox.h"
#include "toolkit/skinbutton.h"
#include "toolkit/switchex.h"
#include "platform/ctl/menu.h"
#include "platform/ctl/menutest.h"
#include "toolkit/drawtoolkit.h"
#include "app/util/tradstr.h"
#include "datastore/sync/dshelpers.h"
#include "tests/common/pictures.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "units/unitmsg.h"

namespace {

const EtfContract kContracts[] = {
    {"10000001", 'C', 2.4f, 2606, 'M', 0.2f, 0.25f},  {"10000002", 'P', 2.4f, 2606, 'M', 0.02f, 0.03f},
    {"10000003", 'C', 2.5f, 2606, 'M', 0.11f, 0.1f},  {"10000004", 'P', 2.5f, 2606, 'M', 0.05f, 0.05f},
    {"10000005", 'C', 2.6f, 2606, 'M', 0.05f, 0.05f}, {"10000006", 'P', 2.6f, 2606, 'M', 0.1f, 0.12f},
    {"10000007", 'C', 2.7f, 2606, 'M', 0.02f, 0.01f}, {"10000008", 'P', 2.7f, 2606, 'M', 0.18f, 0.2f},
};

class DiyClTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    EnsureQApp();
    ASSERT_TRUE(UseTestResourceLibrary()) << QelLastModuleError();
    UseTestDrawingSettings(1);
    ASSERT_NO_FATAL_FAILURE(LoadEtfContracts(std::vector<EtfContract>(std::begin(kContracts), std::end(kContracts))));
    ASSERT_TRUE(CFuturesProducts::Build());
    etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    stock = g_pHqDataMgr->GetIndexByMarketCode("600000", 1);
    ASSERT_NO_FATAL_FAILURE(SetQuote(etf, 2.55f, 2.5f, 1000));
    ServerDate = 20260602;
    MyClList.clear();
    ClChosePzList.clear();
    g_QQDiyClKind = 0;
    UserSettings.QQDiyGlbd = 1;
    g_QQClChoseLoaded = FALSE;
    wnd = std::make_unique<CWnd>();
    ASSERT_TRUE(wnd->CreateEx(0, AfxRegisterWndClass(0), "diycl", WS_POPUP | WS_VISIBLE, 0, 0, kW, kH,
                              nullptr, nullptr));
  }
  void TearDown() override {
    units.clear();
    wnd.reset();
    OptionsTest::TearDown();
  }
  QQDIYCL_UNIT* Make(int mode, int height = kH) {
    UnitCreateInfo info;
    units.push_back(std::make_unique<QQDIYCL_UNIT>(&info, mode));
    QQDIYCL_UNIT* u = units.back().get();
    EXPECT_TRUE(u->Create(wnd.get()));
    u->UnitProc(kUmSetRect, MAKELONG(0, 0), MAKELONG(kW, height));
    return u;
  }
  QQClRecord Spread(int under, const char* buy, const char* sell) {
    QQClRecord r;
    std::memset(&r, 0, sizeof r);
    r.index = under;
    std::snprintf(r.name, sizeof r.name, "复式-温涨");
    r.legNum = 2;
    r.legs[0] = {0, 0, 0, {}, Ext(8, buy), 1};
    r.legs[1] = {1, 0, 0, {}, Ext(8, sell), 1};
    return r;
  }
  static constexpr int kW = 900, kH = 400;
  std::unique_ptr<CWnd> wnd;
  std::vector<std::unique_ptr<QQDIYCL_UNIT>> units;
  int etf = -1, stock = -1;
};

}  // namespace

TEST_F(DiyClTest, GeneratorListsTheButterfliesAndAddsOneToMine) {
  QQDIYCL_UNIT* u = Make(0);
  EXPECT_EQ(u->Underlying(), etf);
  ASSERT_EQ(u->Count(), 2);   // rows 0-1-2 and 1-2-3
  EXPECT_EQ(+u->StrategyAt(0).legs[1].volume, 2);
  EXPECT_EQ(u->LegsRect().Height(), kQQDiyLegsHeight);
  EXPECT_EQ(u->ListRect().bottom, kH - kQQDiyLegsHeight);
  // The first row is current; the kind command rebuilds with condors.
  EXPECT_EQ(+CurQQCl.legs[0].index, +u->StrategyAt(0).legs[0].index);
  u->UnitProc(kUmCommand, kCmdQQDiyKindFirst + 4, 0);
  EXPECT_EQ(g_QQDiyClKind, 4);
  ASSERT_EQ(u->Count(), 1);
  EXPECT_EQ(+u->StrategyAt(0).legNum, 4);
  u->UnitProc(kUmCommand, kCmdQQDiyAddToMine, 0);
  ASSERT_EQ(MyClList.size(), 1u);
  EXPECT_STREQ(MyClList[0].code, "510050");
  // A short unit: no legs area.
  QQDIYCL_UNIT* small = Make(0, 100);
  EXPECT_EQ(small->LegsRect().Height(), 0);
  EXPECT_EQ(small->ListRect().Height(), 100);
}

TEST_F(DiyClTest, OwnStrategiesFollowTheUnderlyingAndClearOnlyItsOwn) {
  MyClList = {Spread(etf, "10000001", "10000003"), Spread(stock, "10000003", "10000005"),
              Spread(etf, "10000003", "10000005")};
  QQDIYCL_UNIT* u = Make(1);
  ASSERT_EQ(u->Count(), 2);
  for (int r = 0; r < 2; ++r) EXPECT_EQ(+u->StrategyAt(r).index, etf);
  u->OnMyClCommand(kCmdQQDiyClear, TRUE);
  EXPECT_EQ(u->Count(), 0);
  ASSERT_EQ(MyClList.size(), 1u);
  EXPECT_EQ(+MyClList[0].index, stock);
  std::string bytes;
  ASSERT_TRUE(ReadQQDataFile("QQMyCl.dat", &bytes));
  EXPECT_EQ(bytes.size(), sizeof(QQClRecord));
  // Linking off: every stored strategy.
  u->OnMyClCommand(kCmdQQDiyLink);
  EXPECT_EQ(UserSettings.QQDiyGlbd, 0);
  EXPECT_EQ(u->Count(), 1);
}

TEST_F(DiyClTest, SortingByMarginTurnsOverAndTheListStopsAt500) {
  std::vector<QQClRecord> list;
  const char* const calls[] = {"10000001", "10000003", "10000005", "10000007"};
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) list.push_back(Spread(etf, calls[i], calls[j]));
  MyClList = list;
  QQDIYCL_UNIT* u = Make(1);
  ASSERT_EQ(u->Count(), 6);
  auto margins = [&] {
    std::vector<float> m;
    for (int r = 0; r < u->Count(); ++r) m.push_back(u->FiguresAt(r)[kFigMargin]);
    return m;
  };
  u->SortOnColumn(3);   // "保证金"
  EXPECT_TRUE(u->SortDescending());
  std::vector<float> m = margins();
  EXPECT_TRUE(std::is_sorted(m.rbegin(), m.rend()));
  EXPECT_GT(m.front(), m.back());
  u->SortOnColumn(3);
  EXPECT_FALSE(u->SortDescending());
  m = margins();
  EXPECT_TRUE(std::is_sorted(m.begin(), m.end()));
  // The sort writes the first row into the current strategy.
  EXPECT_EQ(+CurQQCl.legs[1].index, +u->StrategyAt(0).legs[1].index);
  // "策略名称" does nothing; "策略组" restores the computed order.
  u->SortOnColumn(0);
  EXPECT_EQ(u->SortColumn(), 3);
  u->SortOnColumn(1);
  EXPECT_EQ(u->SortColumn(), -1);
  EXPECT_EQ(+u->StrategyAt(0).legs[1].index, +list[0].legs[1].index);

  MyClList.assign(600, list[0]);
  u->RebuildList();
  EXPECT_EQ(u->Count(), 500);
}

TEST_F(DiyClTest, FigureTexts) {
  struct {
    int column;
    float value;
    bool screening;
    const char* text;
  } const cases[] = {{7, kQQClUnlimited, false, "∞"}, {8, -kQQClUnlimited, false, "－∞"},
                     {2, 1234.567f, false, "1234.57"}, {5, 1234.5f, false, "1234.5"},
                     {6, 12345.0f, false, "12345"}, {9, 0.12345f, false, "0.123"}};
  for (const auto& c : cases) EXPECT_EQ(QQDiyFigureText(c.column, c.value, c.screening), c.text) << c.column;
  EXPECT_NE(QQDiyFigureText(7, kQQClUnlimited, true), "∞");
}

TEST_F(DiyClTest, ResultsListPicture) {
  // Screening results: three bull call spreads; the results mode measures over the outlook.
  g_QQClChose = DefaultQQClChose();
  g_QQClChose.riseOn = 1;
  g_QQClChose.gpIndex = etf;
  std::snprintf(g_QQClChose.clName, sizeof g_QQClChose.clName, "复式-温涨");
  g_QQClChoseLoaded = TRUE;   // the choices of this run, not the file's
  ClChosePzList = {Spread(etf, "10000001", "10000003"), Spread(etf, "10000003", "10000005"),
                   Spread(etf, "10000005", "10000007")};
  QQDIYCL_UNIT* u = Make(2);
  ASSERT_EQ(u->Count(), 3);
  EXPECT_EQ(u->ListRect().top, 28);
  u->UnitProc(15, 0, 0);
  const QImage shot = QelTest::RenderWindow(wnd->m_hWnd);
  shot.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../qqdiycl-results.png"));
  // The rows carry text: more than the background in the first row's band.
  const QRgb back = shot.pixel(kW / 2, kH - 10);
  const int y = u->ListRect().top + 30;
  int ink = 0;
  for (int x = 0; x < kW - 20; ++x) ink += shot.pixel(x, y) != back;
  EXPECT_GT(ink, 20);
  // Figures of the visible rows were computed at the paint: the premium of a debit spread.
  EXPECT_LT(u->FiguresAt(0)[kFigPremium], 0);
  EXPECT_GE(u->FiguresAt(0)[kFigWinProb], 0);
}

TEST_F(DiyClTest, SummaryTexts) {
  QQClChoseRecord c = DefaultQQClChose();
  c.riseOn = c.fallOn = 1;
  c.rangeOn = 0;
  c.unitSel[0] = c.unitSel[1] = 0;
  c.lowerBound[0] = c.lowerBound[1] = 1;
  c.upperBound[0] = c.upperBound[1] = 10;
  EXPECT_EQ(QQClSummaryRanges(c, 3.0f), "[3.03,3.30]或[2.70,2.97]");
  c.fallOn = 0;
  c.unitSel[0] = 1;
  c.lowerBound[0] = 3.2f;
  c.upperBound[0] = 3.1f;
  EXPECT_EQ(QQClSummaryRanges(c, 3.0f), "[3.10,3.20]");
  c.riseOn = 0;
  c.rangeOn = 1;
  c.unitSel[2] = 0;
  c.lowerBound[2] = 5;
  c.upperBound[2] = 10;
  EXPECT_EQ(QQClSummaryRanges(c, 3.0f), "[2.85,3.30]");
  struct {
    short mode, rankKind;
    float threshold;
    LONG topN;
    const char* text;
  } const cases[] = {{0, 0, 60, 5, "获胜概率大于 60%"}, {0, 1, 60, 5, "获胜概率排名 前5名"},
                     {1, 0, 12.5f, 5, "收益率大于 12.50%"}, {1, 1, 12.5f, 8, "收益率排名 前8名"}};
  for (const auto& k : cases) {
    c.mode = k.mode;
    c.rankKind = k.rankKind;
    c.threshold = k.threshold;
    c.topN = k.topN;
    EXPECT_EQ(QQClSummaryCondition(c), k.text) << k.mode << k.rankKind;
  }
}

TEST_F(DiyClTest, ResultPanelButtonsBoxAndAdding) {
  g_QQClChose = DefaultQQClChose();
  g_QQClChose.gpIndex = -1;
  QQDIYCL_UNIT* u = Make(2);
  CQQClResultDlg* p = u->Panel();
  ASSERT_NE(p, nullptr);
  CRect r;
  p->GetWindowRect(&r);
  EXPECT_EQ(r.Height(), kQQClPanelHeight);
  EXPECT_EQ(r.Width(), kW);
  // No underlying: the prompt only, no box.
  p->UpdateWindow();
  EXPECT_FALSE(p->BoxShown());
  // At 600 pixels "刷新" stands at 465.
  p->MoveWindow(0, 0, 600, kQQClPanelHeight);
  CRect b;
  p->Button(kIdQQClRefresh)->GetWindowRect(&b);
  p->ScreenToClient(&b);
  EXPECT_EQ(b.left, 465);
  EXPECT_EQ(b.Width(), 40);

  // Mode 1: the box follows the mode text and shows; its arrows step by the decimals (3).
  g_QQClChose.gpIndex = etf;
  g_QQClChose.mode = 1;
  p->Invalidate(FALSE);
  p->UpdateWindow();
  EXPECT_TRUE(p->BoxShown());
  EXPECT_GT(p->BoxLeft(), 100);
  CDropDownBox* box = p->TargetBox();
  struct {
    const char* before;
    int arrow;
    const char* after;
  } const steps[] = {{"0.001", kDropStepDown, "0.001"}, {"0.002", kDropStepDown, "0.001"},
                     {"2.5", kDropStepUp, "2.501"}};
  for (const auto& s : steps) {
    box->SetEditText(s.before);
    p->SendMessage(kMsgDropBoxButton, kIdQQClTargetBox, s.arrow);
    EXPECT_EQ(std::string(box->GetText().GetString()), s.after) << s.before;
  }
  // The stored target changes only with "刷新"; a text that is no number reads 0.
  const float stored = g_QQClChose.targetPrice;
  EXPECT_NE(stored, 2.501f);
  p->SendMessage(kMsgSkinButtonClick, 0, kIdQQClRefresh);
  EXPECT_FLOAT_EQ(g_QQClChose.targetPrice, 2.501f);
  box->SetEditText("abc");
  p->OnRefresh();
  EXPECT_EQ(+g_QQClChose.targetPrice, 0.0f);

  // "加入": the current strategy into mine; nothing without legs.
  std::memset(&CurQQCl, 0, sizeof CurQQCl);
  p->OnButtonClick(kIdQQClAdd);
  EXPECT_TRUE(MyClList.empty());
  CurQQCl = Spread(etf, "10000001", "10000003");
  p->OnButtonClick(kIdQQClAdd);
  ASSERT_EQ(MyClList.size(), 1u);
  EXPECT_STREQ(MyClList[0].legs[1].code, "10000003");
}

// The summary line ends before "刷新" whatever its length: nothing of it is drawn from a few
// pixels before the buttons to the right edge, while the line itself has ink; in mode 1 the box
// too stays clear of the buttons.
TEST_F(DiyClTest, ResultPanelSummaryEndsBeforeItsButtons) {
  QQDIYCL_UNIT* u = Make(2);
  CQQClResultDlg* p = u->Panel();
  ASSERT_NE(p, nullptr);
  const struct {
    int width, index;   // index -1: the prompt only
    short mode;
  } cases[] = {{300, -1, 0}, {500, 0, 0}, {500, 0, 1}, {420, 0, 1}};
  for (const auto& c : cases) {
    g_QQClChose = DefaultQQClChose();
    g_QQClChose.riseOn = g_QQClChose.fallOn = 1;
    g_QQClChose.gpIndex = c.index < 0 ? -1 : etf;
    g_QQClChose.mode = c.mode;
    std::snprintf(g_QQClChose.clName, sizeof g_QQClChose.clName, "复式-温涨");
    p->MoveWindow(0, 0, c.width, kQQClPanelHeight);
    QImage img(c.width, kQQClPanelHeight, QImage::Format_RGB32);
    img.fill(Qt::black);
    CDC dc;
    ASSERT_TRUE(dc.QelAttachImage(&img, QRect(0, 0, c.width, kQQClPanelHeight)));
    p->DrawSummary(&dc, CRect(0, 0, c.width, kQQClPanelHeight));
    const int right = QQClSummaryRight(c.width);
    EXPECT_EQ(right, c.width - 141);
    const QRgb back = img.pixel(c.width - 1, 1);
    int inkBefore = 0, inkUnder = 0;
    for (int y = 0; y < kQQClPanelHeight - 1; ++y)
      for (int x = 0; x < c.width; ++x) (x < right ? inkBefore : inkUnder) += img.pixel(x, y) != back;
    EXPECT_GT(inkBefore, 50) << c.width << " " << c.mode;
    EXPECT_EQ(inkUnder, 0) << c.width << " " << c.mode;
    if (c.mode == 1) {
      EXPECT_TRUE(p->BoxShown());
      EXPECT_LE(p->BoxLeft() + 60, right) << c.width;
    }
  }
}

TEST_F(DiyClTest, EditorAddsAnOwnStrategyThatOutlivesTheUnit) {
  QQDIYCL_UNIT* u = Make(1);
  ASSERT_EQ(u->Count(), 0);
  {
    // Cancel adds nothing.
    {
      QelCtlTest::Scope cancel;
      cancel.AnswerDialog(CQQClEditDlg::IDD, IDCANCEL);
      u->UnitProc(kUmCommand, kCmdQQDiyAdd, 0);
      EXPECT_EQ(cancel.Count(QelCtlTest::Kind::Dialog), 1);
      EXPECT_TRUE(MyClList.empty());
    }
    QelCtlTest::Scope scope;
    scope.AnswerDialog(CQQClEditDlg::IDD, [](CWnd* d) {
      // Linking is on: the product of the unit's underlying, fixed.
      EXPECT_FALSE(d->GetDlgItem(CQQClEditDlg::kIdcProduct)->IsWindowEnabled());
      auto* sell = static_cast<CComboBox*>(d->GetDlgItem(CQQClEditDlg::kIdcBuySell[1]));
      sell->SetCurSel(1);
      static_cast<CComboBox*>(d->GetDlgItem(CQQClEditDlg::kIdcContract[1]))->SetCurSel(1);
      QelCtlTest::Press(d, IDOK);
    });
    u->UnitProc(kUmCommand, kCmdQQDiyAdd, 0);
    EXPECT_EQ(scope.Count(QelCtlTest::Kind::Dialog), 1);
    ASSERT_NE(scope.Last(QelCtlTest::Kind::Dialog), nullptr);
    EXPECT_EQ(scope.Last(QelCtlTest::Kind::Dialog)->result, IDOK);
    EXPECT_FALSE(scope.Last(QelCtlTest::Kind::Dialog)->leftOpen);
    EXPECT_EQ(scope.Count(QelCtlTest::Kind::MessageBox), 0);
  }
  ASSERT_EQ(u->Count(), 1);
  const QQClRecord& r = u->StrategyAt(0);
  EXPECT_EQ(+r.legNum, 2);
  EXPECT_STREQ(r.name, "自定策略");
  EXPECT_STREQ(r.code, "510050");
  EXPECT_EQ(r.legs[1].bs, 1);
  EXPECT_STREQ(r.legs[1].code, "10000003");
  // Saved at once: a later run reads it back.
  std::vector<QQClRecord> again;
  ASSERT_TRUE(ReadMyClFile(&again));
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(+again[0].legNum, 2);
  EXPECT_EQ(+again[0].legs[0].index, Ext(8, "10000001"));
}

TEST_F(DiyClTest, KindTabsMenusAndCommandStates) {
  QQDIYCL_UNIT* g = Make(0);
  CSwitchEx* tabs = g->Tabs();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->GetItemCount(), 5);
  auto tab = [&](int k) { return std::string(tabs->GetItem(k)->label); };
  const std::string call = GetOptionSideName(TRUE), put = GetOptionSideName(FALSE);
  EXPECT_EQ(tab(0), ToTradStr(("蝶式-" + call + "突破").c_str()));
  EXPECT_EQ(tab(1), ToTradStr("飞鹰-选择策略"));
  EXPECT_EQ(tab(4), ToTradStr("＋加入我的策略"));
  EXPECT_TRUE(tabs->GetItem(0)->drop);
  // A condor kind names its family's tab, resets the others and selects that tab.
  g->SetStrategyKind(7);
  EXPECT_EQ(tab(0), ToTradStr("蝶式-选择策略"));
  EXPECT_EQ(tab(1), ToTradStr(("飞鹰-" + put + "盘整").c_str()));
  EXPECT_EQ(tabs->GetCurSel(), 1);
  g->SetStrategyKind(10);
  EXPECT_EQ(tab(3), ToTradStr("铁鹰-铁鹰突破"));
  EXPECT_EQ(tabs->GetCurSel(), 3);

  // The kind pop-up: side names with 突破/盘整, the current kind checked.
  g->SetStrategyKind(5);
  CMenu menu;
  ASSERT_TRUE(BuildQQDiyMenu(&menu, 9));
  ASSERT_EQ(menu.GetMenuItemCount(), 4);
  CString text;
  menu.GetMenuString(1, text, MF_BYPOSITION);
  EXPECT_EQ(std::string(text.GetString()), ToTradStr((put + "突破").c_str()));
  EXPECT_TRUE(menu.GetMenuState(35928, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(menu.GetMenuState(35927, MF_BYCOMMAND) & MF_CHECKED);

  // My strategies: one drop tab; the pop-up with the linking item checked while linking is on.
  QQDIYCL_UNIT* mine = Make(1);
  ASSERT_EQ(mine->Tabs()->GetItemCount(), 1);
  EXPECT_EQ(std::string(mine->Tabs()->GetItem(0)->label), ToTradStr("管理我的策略"));
  CMenu own;
  ASSERT_TRUE(BuildQQDiyMenu(&own, 12));
  ASSERT_EQ(own.GetMenuItemCount(), 5);
  EXPECT_EQ(own.GetMenuItemID(3), 0u);
  EXPECT_TRUE(own.GetMenuState(kCmdQQDiyLink, MF_BYCOMMAND) & MF_CHECKED);

  // The view's update path: enabled, checked and named by the unit; other ids are not its own.
  struct {
    UINT id;
    int check;
    std::string text;
  } const cases[] = {{kCmdQQDiyLink, 1, ""},
                     {kCmdQQDiyKindFirst + 5, 1, ToTradStr((put + "突破").c_str())},
                     {kCmdQQDiyKindFirst + 2, 0, ToTradStr((call + "盘整").c_str())},
                     {kCmdQQDiyKindFirst + 9, 0, ""}};
  for (const auto& c : cases) {
    struct Ui : CCmdUI {
      std::string text;
      void SetText(LPCSTR t) override { text = t; }
    } ui;
    ui.m_nID = c.id;
    ui.m_bEnabled = FALSE;
    EXPECT_EQ(g->UnitProc(kUmUpdateCommand, 0, reinterpret_cast<LPARAM>(&ui)), 1) << c.id;
    EXPECT_TRUE(ui.m_bEnabled) << c.id;
    EXPECT_EQ(ui.m_nCheck, c.check) << c.id;
    EXPECT_EQ(ui.text, c.text) << c.id;
  }
  CCmdUI other;
  other.m_nID = 32790;
  EXPECT_EQ(g->UnitProc(kUmUpdateCommand, 0, reinterpret_cast<LPARAM>(&other)), 0);
  // The results list has no tabs.
  CRect none;
  Make(2)->Tabs()->GetWindowRect(&none);
  EXPECT_EQ(none.Width(), 0);
}

// The name columns: the strategy's name converted for display, and the legs text of names that
// are display text already, not converted a second time (an option's long name included).
TEST_F(DiyClTest, TheNameColumnsConvertTheirTextOnce) {
  const int c = Ext(8, "10000001");
  ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(c);
  ASSERT_NE(x, nullptr);
  std::memset(x->LongName, 0, sizeof x->LongName);
  std::memcpy(x->LongName, "50ETF购6月2400", sizeof "50ETF购6月2400" - 1);
  QQClRecord r = Spread(etf, "10000001", "10000003");
  EXPECT_EQ(std::string(ToTradStr("复式-温涨")), QQDiyNameCellText(r, 0));
  r.legNum = 1;
  EXPECT_EQ(std::string(ToTradStr("50ETF购6月2400")), QQDiyNameCellText(r, 1));
}

// The legs area: a covered strategy's extra underlying row, the leg row chosen by the mouse with
// the cursor under the last leg, the security menu on the right button.
TEST_F(DiyClTest, LegsAreaAddsTheUnderlyingRowAndSelectsLegsByMouse) {
  QQClRecord r = Spread(etf, "10000001", "10000003");
  r.kind = 100;
  r.legNum = 1;
  r.legs[0].bs = 1;
  MyClList = {r};
  QQDIYCL_UNIT* u = Make(1);
  ASSERT_EQ(u->Count(), 1);
  ASSERT_EQ(+u->Current().legNum, 2);
  EXPECT_EQ(+CurQQCl.legNum, 1) << "the view's strategy keeps the option legs only";
  QQLegSnapshot snap;
  ASSERT_TRUE(ReadQQLegSnapshot(u->Current(), 1, &snap));
  const struct { int col; const char* text; } cells[] = {
      {0, "买入"}, {3, "10000"}, {10, "1.000"}, {11, "0.000"}, {12, "0.000"}, {13, "0.000"}, {14, "0.000"}};
  for (const auto& c : cells) EXPECT_EQ(QQLegCellText(u->Current(), 1, snap, c.col, nullptr), c.text) << c.col;
  ASSERT_TRUE(ReadQQLegSnapshot(u->Current(), 0, &snap));
  EXPECT_EQ(QQLegCellText(u->Current(), 0, snap, 0, nullptr), "卖出");
  EXPECT_EQ(u->GetCurGp(), Ext(8, "10000001"));

  // Below the fourth row: row 3, then limited to the last leg, the underlying.
  u->UnitProc(15, 0, 0);
  const CRect legs = u->LegsRect();
  ASSERT_GT(legs.Height(), u->headerHeight + 4 * u->rowHeight);
  u->UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(100, legs.bottom - 2));
  EXPECT_EQ(u->LegRow(), 1);
  EXPECT_EQ(u->GetCurGp(), etf);
  EXPECT_EQ(u->UnitProc(kUmGetSecurity, 0, 0), etf);
  const QImage shot = QelTest::RenderWindow(wnd->m_hWnd);
  shot.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../qqdiycl-legs.png"));
  const int cursorY = legs.top + u->headerHeight + 2 * u->rowHeight - 5;
  const QRgb back = shot.pixel(legs.right - 5, legs.bottom - 3);
  EXPECT_NE(shot.pixel(legs.right - 5, cursorY), back) << "the cursor under the underlying's row";
  EXPECT_EQ(shot.pixel(legs.right - 5, cursorY - u->rowHeight), back) << "the first row's cursor erased";

  // The right button selects the first row and opens the security menu.
  QelMenuTest::Reset();
  std::vector<UINT> ids;
  QelMenuTest::Answer([&](const QelMenuTrackInfo& t) -> UINT {
    CMenu* m = CMenu::FromHandle(t.hMenu);
    for (int i = 0; m && i < static_cast<int>(m->GetMenuItemCount()); ++i) ids.push_back(m->GetMenuItemID(i));
    return 0;
  });
  u->UnitProc(WM_RBUTTONUP, 0, MAKELPARAM(100, legs.top + u->headerHeight + u->rowHeight / 2));
  EXPECT_EQ(u->LegRow(), 0);
  EXPECT_EQ(QelMenuTest::Records().size(), 1u);
  EXPECT_EQ(ids, (std::vector<UINT>{4835, 32790, 5350, 32793, 32792, 32794}));
  QelMenuTest::Reset();
  // An empty list: no security.
  MyClList.clear();
  u->RebuildList();
  EXPECT_EQ(u->GetCurGp(), -1);
}

// Change marks on the last, bid and ask prices only with "DrawBlue", never on the first drawing
// after a selection; a leg of an unknown contract leaves its row empty.
TEST_F(DiyClTest, LegsAreaMarksChangedPricesAndKeepsRowPlaces) {
  QQClRecord r = Spread(etf, "10000001", "10000003");
  r.legs[0].index = -7;
  MyClList = {r};
  UserSettings.DrawBlue = 1;
  QQDIYCL_UNIT* u = Make(1);
  ASSERT_EQ(u->Count(), 1);
  const int sold = Ext(8, "10000003");
  u->UnitProc(15, 0, 0);
  EXPECT_FALSE(u->LegMarked(1, 0));
  SetQuote(sold, 0.12f, 0.1f);
  u->UnitProc(15, 0, 0);
  EXPECT_TRUE(u->LegMarked(1, 0));
  EXPECT_FALSE(u->LegMarked(1, 1)) << "no bid: nothing to compare";
  const CRect legs = u->LegsRect();
  int w = 0;
  const int x = legs.left + u->GetLegColumnX(4, &w);
  const int rowTop = legs.top + u->headerHeight + u->rowHeight;
  QImage shot = QelTest::RenderWindow(wnd->m_hWnd);
  const COLORREF mark = g_DrawToolkit.GetBrushColor(5);
  EXPECT_EQ(shot.pixel(x + 3, rowTop + 3), qRgb(GetRValue(mark), GetGValue(mark), GetBValue(mark)))
      << "the changed last price's background";
  // The unknown first leg's row stays empty; the second leg keeps its place.
  const QRgb back = shot.pixel(legs.right - 5, legs.bottom - 3);
  int inkFirst = 0, inkSecond = 0;
  for (int px = legs.left; px < legs.left + 300; ++px) {
    inkFirst += shot.pixel(px, legs.top + u->headerHeight + u->rowHeight / 2) != back;
    inkSecond += shot.pixel(px, rowTop + u->rowHeight / 2) != back;
  }
  EXPECT_EQ(inkFirst, 0);
  EXPECT_GT(inkSecond, 10);
  // A selection forgets the prices drawn; without the setting nothing is marked.
  u->SelectRow();
  SetQuote(sold, 0.13f, 0.1f);
  u->UnitProc(15, 0, 0);
  EXPECT_FALSE(u->LegMarked(1, 0));
  UserSettings.DrawBlue = 0;
  SetQuote(sold, 0.14f, 0.1f);
  u->UnitProc(15, 0, 0);
  EXPECT_FALSE(u->LegMarked(1, 0));
}
