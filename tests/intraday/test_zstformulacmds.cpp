// The intraday chart's formula commands: the indicator window's menu of the intraday indicator
// list and its choice, removing the price-area indicator, the formula and help dialogs, reloading
// the window's formula, and removing the overlays.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "datastore/classify/relatedstocks.h"
#include "datastore/hqdatamgr.h"
#include "intraday/zstoverlaylist.h"
#include "intraday/zstshared.h"
#include "intraday/zstunit.h"
#include "platform/ctl/ctltest.h"
#include "platform/ctl/menu.h"
#include "app/util/tradstr.h"
#include "tests/common/resourcelib.h"
#include "tests/common/unitinfo.h"
#include "tests/datastore/store2_fixture.h"
#include "tests/intraday/zsttest.h"
#include "tests/kline/fxttest.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/securitypickdlg.h"
#include "units/unitmsg.h"

namespace {

using QelCtlTest::Kind;
using QelCtlTest::Scope;

constexpr UINT kEditFormula = 1136, kIndexHelp = 1137, kReloadIndex = 1139, kRemoveOverlays = 1152,
               kRemoveMainIndex = 1179, kMenuIndex = 1181;

class FormulaUnit : public ZST_UNIT {
 public:
  FormulaUnit(StockInfo* s, int area) : ZST_UNIT(TestUnitInfo(area, 0), false) {
    zt::PlaceSecurity(this, s);
    UnitProc(kUmSetRect, PackUnitPos(0, 0), PackUnitSize(640, 400));
    zt::FillDay(this, 60);
    RecalcIndicators(60);
  }
  LRESULT Command(UINT command, WPARAM wparam = 0) { return UnitProc(command, wparam, 0); }
  void PostViewCommand(UINT) override {}
  void PostFrameCommand(UINT) override {}
};

class ZstFormulaCmds : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseTestResourceLibrary());
    root_ = ft::StartEngine("zstformula");
    ASSERT_FALSE(root_.empty());
    UseTestScheme();
    g_DrawToolkit.CreateSchemeObjects();
    saved_ = g_ZstShared;
    savedList_ = g_ZstIndexList;
    std::snprintf(g_ZstShared.names[kZstGroupWindow][0], kZstNameSize, "MACD");
    std::snprintf(g_ZstShared.names[kZstGroupMain][0], kZstNameSize, "MA");
    stock_ = zt::Stock("600000", 1);
  }
  void TearDown() override {
    g_ZstShared = saved_;
    g_ZstIndexList = savedList_;
    g_ZstOverlayLists = ZstOverlayLists{};
    ft::StopEngine(root_);
  }
  static void List(std::initializer_list<const char*> names) {
    g_ZstIndexList = ZstIndexList{};
    g_ZstIndexList.count = 0;
    for (const char* n : names)
      std::snprintf(g_ZstIndexList.names[g_ZstIndexList.count++], kZstNameSize, "%s", n);
  }
  static int Dialogs(const Scope& s, UINT id) {
    int n = 0;
    for (const auto& e : s.Log()) n += e.kind == Kind::Dialog && e.id == id;
    return n;
  }
  std::string root_;
  ZstSharedState saved_;
  ZstIndexList savedList_;
  StockInfo stock_;
};

// The list starts with MACD. The menu gets the known formulas in list order as 35401 + i, the
// unknown and empty names skipped, a column break on the 26th and 51st; 1181 takes entry i.
TEST_F(ZstFormulaCmds, TheIndicatorMenuOffersTheKnownListFormulas) {
  EXPECT_EQ(1, ZstIndexList{}.count);
  EXPECT_STREQ("MACD", ZstIndexList{}.names[0]);
  List({"KDJ", "NO_SUCH", "", "RSI"});
  FormulaUnit u(&stock_, 1);
  CMenu m;
  ASSERT_TRUE(m.CreatePopupMenu());
  u.PrepareMenu(455, 30, &m);
  ASSERT_EQ(2, u.m_nMenuZb);
  EXPECT_STREQ("KDJ", u.m_szMenuZb[0]);
  EXPECT_STREQ("RSI", u.m_szMenuZb[1]);
  EXPECT_NE((UINT)-1, m.GetMenuState(35401, MF_BYCOMMAND));
  EXPECT_NE((UINT)-1, m.GetMenuState(35402, MF_BYCOMMAND));
  EXPECT_EQ((UINT)-1, m.GetMenuState(35403, MF_BYCOMMAND));
  EXPECT_EQ(0u, m.GetMenuState(35401, MF_BYCOMMAND) & MF_MENUBARBREAK);

  u.Command(kMenuIndex, 1);
  EXPECT_STREQ("RSI", u.m_szZbName[kZstGroupWindow][0]);
  EXPECT_STREQ("RSI", g_ZstShared.names[kZstGroupWindow][0]);
  EXPECT_EQ(1, u.m_WindowIndex.m_bFormulaValid);
  u.Command(kMenuIndex, 2);   // beyond the menu list: nothing changes
  EXPECT_STREQ("RSI", u.m_szZbName[kZstGroupWindow][0]);

  // Fifty-one known names: fifty items, breaks at the 26th; the history dialog's menu too.
  g_ZstIndexList.count = kZstMaxIndexList;
  for (int i = 0; i < kZstMaxIndexList; ++i) std::snprintf(g_ZstIndexList.names[i], kZstNameSize, "MA");
  CMenu full;
  ASSERT_TRUE(full.CreatePopupMenu());
  u.PrepareMenu(455, 30, &full);
  EXPECT_EQ(kZstMaxIndexList, u.m_nMenuZb);
  EXPECT_NE(0u, full.GetMenuState(35401 + 25, MF_BYCOMMAND) & MF_MENUBARBREAK);
  EXPECT_EQ(0u, full.GetMenuState(35401 + 24, MF_BYCOMMAND) & MF_MENUBARBREAK);
  EXPECT_EQ(0u, full.GetMenuState(35401 + 26, MF_BYCOMMAND) & MF_MENUBARBREAK);
  EXPECT_EQ((UINT)-1, full.GetMenuState(35401 + 50, MF_BYCOMMAND));
  g_ZstIndexList.count = 99;   // a count past the slots reads no more than the slots
  CMenu again;
  ASSERT_TRUE(again.CreatePopupMenu());
  u.PrepareMenu(455, 30, &again);
  EXPECT_EQ(kZstMaxIndexList, u.m_nMenuZb);
}

// 1179 clears the price-area indicator of the unit and the program-wide name, and unloads it.
TEST_F(ZstFormulaCmds, RemovingThePriceAreaIndicator) {
  FormulaUnit u(&stock_, 0);
  ASSERT_EQ(1, u.m_bMainIndicator);
  ASSERT_EQ(1, u.m_MainIndex.m_bFormulaValid);
  u.Command(kRemoveMainIndex);
  EXPECT_EQ(0, u.m_bMainIndicator);
  EXPECT_STREQ("", u.m_szZbName[kZstGroupMain][0]);
  EXPECT_STREQ("", g_ZstShared.names[kZstGroupMain][0]);
  EXPECT_EQ(0, u.m_MainIndex.m_bFormulaValid);
  EXPECT_STREQ("MACD", g_ZstShared.names[kZstGroupWindow][0]);
}

// 1178 asks for a price-area indicator (the chooser's main-chart mode), 1180 for any indicator.
TEST_F(ZstFormulaCmds, TheIndicatorChoiceAsksForTheAreaItFills) {
  FormulaUnit u(&stock_, 0);
  const UINT chooser = 490;
  for (const auto& [command, caption] : {std::pair<UINT, const char*>{1178, "请选择主图的指标"},
                                         std::pair<UINT, const char*>{1180, "请选择指标"}}) {
    SCOPED_TRACE(command);
    Scope scope;
    CString seen;
    scope.AnswerDialog(chooser, [&](CWnd* d) {
      d->GetWindowText(seen);
      d->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    u.Command(command);
    EXPECT_EQ(1, Dialogs(scope, chooser));
    EXPECT_STREQ(ToTradStr(caption), seen.GetString());
  }
}

// 1136 opens the formula's editor in area type 1 and reloads the window's formula on OK only;
// 1137 opens the help dialog; 1139 reloads. Other area types open and reload nothing.
TEST_F(ZstFormulaCmds, FormulaDialogsAndReloadInTheIndicatorWindow) {
  const UINT editor = 2460, help = 489;
  for (int area : {0, 1}) {
    SCOPED_TRACE(area);
    FormulaUnit u(&stock_, area);
    Scope scope;
    scope.AnswerDialog(editor, IDCANCEL);
    u.m_WindowIndex.m_bCalculated = 0;
    u.Command(kEditFormula);
    EXPECT_EQ(area == 1 ? 1 : 0, Dialogs(scope, editor));
    EXPECT_EQ(0, u.m_WindowIndex.m_bCalculated);   // cancelled: not reloaded

    u.Command(kIndexHelp);
    EXPECT_EQ(area == 1 ? 1 : 0, Dialogs(scope, help));

    u.m_WindowIndex.m_bCalculated = 0;
    u.Command(kReloadIndex);
    EXPECT_EQ(area == 1 ? 1 : 0, u.m_WindowIndex.m_bCalculated);
    if (area != 1) continue;

    // Edited to two outputs and confirmed: the window's indicator takes the new formula.
    ASSERT_EQ(3, u.m_WindowIndex.m_nOutputs);
    scope.ForgetDialog(editor);
    scope.AnswerDialog(editor, [](CWnd* d) {
      d->SetDlgItemText(2471, ToTradStr("DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\r\nDEA:EMA(DIF,MID);"));
      QelCtlTest::Press(d, IDOK);
    });
    u.Command(kEditFormula);
    EXPECT_EQ(2, Dialogs(scope, editor));
    EXPECT_EQ(2, u.m_WindowIndex.m_nOutputs);
    EXPECT_EQ(1, u.m_WindowIndex.m_bCalculated);
    EXPECT_EQ(0, scope.Count(Kind::MessageBox));
  }
}

// 1152 with overlays: none left, the automatic mode and both lists cleared; without overlays the
// program-wide settings stay.
TEST_F(ZstFormulaCmds, RemovingTheOverlaysClearsTheProgramWideLists) {
  FormulaUnit u(&stock_, 0);
  auto fill = [] {
    g_ZstShared.nAutoOverlay = kZstAutoMarketIndex;
    g_ZstOverlayLists.manual = {zt::OverlayCode(1, "600001")};
    g_ZstOverlayLists.arbitrage = {zt::OverlayCode(0, "000001")};
  };
  fill();
  u.m_nOverlays = 0;
  u.Command(kRemoveOverlays);
  EXPECT_EQ(kZstAutoMarketIndex, g_ZstShared.nAutoOverlay);
  EXPECT_EQ(1u, g_ZstOverlayLists.manual.size());

  u.m_nOverlays = 1;
  u.Command(kRemoveOverlays);
  EXPECT_EQ(0, u.m_nOverlays);
  EXPECT_EQ(0, g_ZstShared.nAutoOverlay);
  EXPECT_TRUE(g_ZstOverlayLists.manual.empty());
  EXPECT_TRUE(g_ZstOverlayLists.arbitrage.empty());
}

// ---- Adding an overlay (1127) over a small store.

class PickUnit : public FormulaUnit {
 public:
  explicit PickUnit(StockInfo* s) : FormulaUnit(s, 0) {}
  int PickOverlay(int filter) override {
    filters.push_back(filter);
    return pick;
  }
  void ShowMessage(const char* text, UINT) override { messages.push_back(text); }
  int AskMessage(const char* text, UINT) override {
    messages.push_back(text);
    return answer;
  }
  int pick = -1, answer = IDNO;
  std::vector<int> filters;
  std::vector<std::string> messages;
};

class ZstAddOverlay : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    UseTestScheme();
    g_DrawToolkit.CreateSchemeObjects();
    LoadStore({Stock("000001", "平安银行", 0), Stock("399001", "深证成指", 0)},
              {Stock("600000", "浦发银行", 1), Stock("999999", "上证指数", 1)});
    g_ZstOverlayLists = ZstOverlayLists{};
    g_ZstShared.nAutoOverlay = 0;
    chart_ = zt::Stock("600000", 1);
  }
  void TearDown() override {
    g_ZstOverlayLists = ZstOverlayLists{};
    g_ZstShared.nAutoOverlay = 0;
    Store2Test::TearDown();
  }
  static int Index(int market, const char* code) { return FindIndexByMarketCode(market, code); }
  static std::vector<std::string> Codes(const std::vector<ZstOverlayCode>& list) {
    std::vector<std::string> v;
    for (const auto& c : list) v.push_back(std::to_string(c.market) + ":" + c.code);
    return v;
  }
  StockInfo chart_;
};

// The automatic overlays are given up only on Yes; the pick lands in the list at the unit's
// overlay count (the arbitrage list for arbitrage charts); a cancelled pick adds nothing.
TEST_F(ZstAddOverlay, APickedSecurityJoinsTheListAtTheOverlayCount) {
  PickUnit u(&chart_);
  u.pick = Index(0, "000001");
  g_ZstShared.nAutoOverlay = kZstAutoMarketIndex;
  u.Command(1127);
  EXPECT_EQ(1, g_ZstShared.nAutoOverlay);
  EXPECT_TRUE(u.filters.empty());
  ASSERT_EQ(1u, u.messages.size());
  EXPECT_EQ("是否删除自动叠加的品种?", u.messages[0]);

  u.answer = IDYES;
  u.Command(1127);
  EXPECT_EQ(0, g_ZstShared.nAutoOverlay);
  EXPECT_EQ((std::vector<int>{kPickGeneral}), u.filters);
  EXPECT_EQ((std::vector<std::string>{"0:000001"}), Codes(g_ZstOverlayLists.manual));

  // Two listed, one shown on this chart: the new one goes in at position 1.
  g_ZstOverlayLists.manual.push_back(zt::OverlayCode(1, "999999"));
  u.m_nOverlays = 1;
  u.pick = Index(0, "399001");
  u.Command(1127);
  EXPECT_EQ((std::vector<std::string>{"0:000001", "0:399001", "1:999999"}),
            Codes(g_ZstOverlayLists.manual));

  u.pick = -1;   // cancelled
  u.Command(1127);
  EXPECT_EQ(3u, g_ZstOverlayLists.manual.size());

  PickUnit a(&chart_);
  a.m_bArbitrage = 1;
  a.pick = Index(1, "999999");
  a.Command(1127);
  EXPECT_EQ((std::vector<std::string>{"1:999999"}), Codes(g_ZstOverlayLists.arbitrage));
  EXPECT_EQ(3u, g_ZstOverlayLists.manual.size());
}

// Refusals: three overlays already (no picker), a security already overlaid; the picker's
// filter by the chart's security.
TEST_F(ZstAddOverlay, RefusalsAndThePickersFilter) {
  PickUnit u(&chart_);
  u.m_nOverlays = kZstMaxOverlays;
  u.Command(1127);
  EXPECT_TRUE(u.filters.empty());
  EXPECT_EQ((std::vector<std::string>{"超过叠加的最大品种数!"}), u.messages);

  u.messages.clear();
  u.pick = Index(0, "000001");
  u.m_nOverlays = 1;
  u.m_pOverlay[0] = g_pHqDataMgr->GetStockByIndex(u.pick);
  u.Command(1127);
  EXPECT_EQ((std::vector<std::string>{"当前品种已经存在该品种!"}), u.messages);
  EXPECT_TRUE(g_ZstOverlayLists.manual.empty());

  const struct { int market; const char* code; BYTE type; int filter; } cases[] = {
      {47, "HSI", 0, kPickMarket47}, {31, "00700", 2, kPickClass2}, {8, "10000001", 0, kPickOptions},
      {7, "IO2403-C-3500", 0, kPickOptions}, {7, "IF2403", 0, kPickGeneral}, {1, "600000", 2, kPickGeneral}};
  for (const auto& k : cases) {
    StockInfo s = zt::Stock(k.code, k.market, k.type);
    PickUnit p(&s);
    p.Command(1127);
    EXPECT_EQ((std::vector<int>{k.filter}), p.filters) << k.code;
  }
}

}  // namespace
