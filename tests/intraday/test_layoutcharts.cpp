// The chart units of the custom layout view through the chart maker the program installs: the
// K-line bar-width block (a chart re-created in the same cell keeps its zoom, another cell does
// not share it, a layout opened starts afresh), the multi-security styles and the creation
// record's style, and the layout's chart keys handed to a new intraday chart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "intraday/chartunits.h"
#include "intraday/l2lists.h"
#include "intraday/minizst.h"
#include "intraday/tickunit.h"
#include "intraday/tradetables.h"
#include "intraday/zstunit.h"
#include "kline/fxtunit.h"
#include "panels/detailunit.h"
#include "panels/hq10unit.h"
#include "panels/hqunit.h"
#include "platform/wnd/wnd.h"
#include "tests/datastore/datastore_fixture.h"
#include "units/comscreen.h"
#include "units/comview.h"
#include "units/comview2.h"
#include "units/padlist.h"
#include "datastore/hqdatamgr.h"
#include "datastore/classify/names.h"
#include "toolkit/switchex.h"
#include "units/unitmsg.h"

namespace {

class LayoutChartsTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    LoadStore(MakeRows(0, 5), MakeRows(1, 5));
    m_parent = std::make_unique<CWnd>();
    ASSERT_TRUE(m_parent->CreateEx(0, AfxRegisterWndClass(0), "layout", WS_POPUP, 0, 0, 900, 600,
                                   nullptr, nullptr));
    m_view = new CComView2;   // destroyed with its window
    ASSERT_TRUE(m_view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600),
                               m_parent.get(), 0xE901, nullptr));
    InstallChartUnits();
  }
  void TearDown() override {
    SetChartUnitMaker(nullptr);
    SetLayoutChartKeysHook(nullptr);
    SetLayoutChartListReader(nullptr);
    if (m_view->GetSafeHwnd()) m_view->DestroyWindow();
    if (m_parent->GetSafeHwnd()) m_parent->DestroyWindow();
    m_parent.reset();
    DataStoreTest::TearDown();
  }
  // A unit of the type and style made into slot i of the view's array (counted).
  CUnitBase* Make(int type, int style, int i) {
    m_view->m_nUnitType[i] = static_cast<short>(type);
    m_view->m_nUnitStyle[i] = static_cast<short>(style);
    m_view->CreateUnit(-1, type, style, i, m_view->m_Slots.pUnit[i]);
    if (m_view->m_Slots.nCount <= i) m_view->m_Slots.nCount = static_cast<short>(i + 1);
    return m_view->m_Slots.pUnit[i];
  }
  static double Step(CUnitBase* u) {
    auto* f = dynamic_cast<FXT_UNIT*>(u);
    return f ? f->m_dKeptStep : -1;
  }

  std::unique_ptr<CWnd> m_parent;
  CComView2* m_view = nullptr;
};

TEST_F(LayoutChartsTest, AKlineRecreatedInTheSameCellKeepsItsZoom) {
  CUnitBase* first = Make(1, 0, 2);
  ASSERT_NE(nullptr, dynamic_cast<FXT_UNIT*>(first));
  EXPECT_EQ(0.0, Step(first));
  static_cast<FXT_UNIT*>(first)->m_dKeptStep = 7.5;
  // Another cell has its own entry.
  EXPECT_EQ(0.0, Step(Make(1, 0, 3)));
  // Re-created in cell 2: the old chart leaves its width, the new one starts with it.
  EXPECT_EQ(7.5, Step(Make(1, 0, 2)));
  EXPECT_FLOAT_EQ(7.5f, m_view->m_fBarWidth[2]);

  // A layout opened (here the temporary one) starts every cell afresh, also after the old
  // charts were destroyed.
  static_cast<FXT_UNIT*>(m_view->m_Slots.pUnit[2])->m_dKeptStep = 9.0;
  m_view->SendMessage(kMsgOpenPad, kTempPadIndex, 1);
  EXPECT_EQ(0.0f, m_view->m_fBarWidth[2]);
  EXPECT_EQ(0.0, Step(Make(1, 0, 2)));
}

TEST_F(LayoutChartsTest, FactoryRowsOfTheChartTypes) {
  // Multi-security charts by their styles; the intraday sub-styles 53..63 make style 0 in the
  // creation record, the K-line sub-styles keep theirs.
  auto* zst = dynamic_cast<ZST_UNIT*>(Make(0, 63, 0));
  ASSERT_NE(nullptr, zst);
  EXPECT_EQ(1, zst->m_bMultiSecurity);
  EXPECT_EQ(0, dynamic_cast<ZST_UNIT*>(Make(0, 0, 1))->m_bMultiSecurity);
  auto* fxt = dynamic_cast<FXT_UNIT*>(Make(1, 121, 2));
  ASSERT_NE(nullptr, fxt);
  EXPECT_EQ(1, fxt->m_bMultiSecurity);
  EXPECT_EQ(0, dynamic_cast<FXT_UNIT*>(Make(1, 102, 3))->m_bMultiSecurity);
  // The detail panel and the ten-level panel.
  EXPECT_NE(nullptr, dynamic_cast<CDP_UNIT*>(Make(6, 0, 4)));
  EXPECT_NE(nullptr, dynamic_cast<HQ10_UNIT*>(Make(30, 0, 5)));
  EXPECT_NE(nullptr, dynamic_cast<TICK_UNIT*>(Make(3, 301, 7)));
  // The trade tables and the Level-2 lists.
  EXPECT_NE(nullptr, dynamic_cast<FJB_UNIT*>(Make(4, 0, 6)));
  EXPECT_NE(nullptr, dynamic_cast<FSB_UNIT*>(Make(5, 0, 6)));
  EXPECT_NE(nullptr, dynamic_cast<ORDER_UNIT*>(Make(29, 0, 6)));
  EXPECT_NE(nullptr, dynamic_cast<TICK2_UNIT*>(Make(31, 0, 6)));
  // Types whose classes are not built, and types the view makes nothing of, leave the slot null.
  EXPECT_NE(nullptr, dynamic_cast<MINIZST_UNIT*>(Make(55, 0, 6)));
  for (int type : {7, 10, 13, 15, 63, 64, 71, 99, 139})
    EXPECT_EQ(nullptr, Make(type, 0, 6)) << type;
}

TEST_F(LayoutChartsTest, TheMultiSecurityKeysOfAStepReachTheIntradayChart) {
  WriteBytes(UserPath("pad\\multi.sp"),
             "[DEAFULTGP]\r\nName=multi\r\nUnitNum=1\r\n"
             "[STEP0]\r\nUnitType=ZST_UNIT\r\nUnitStyle=ZST_MULGP\r\nShowGpNo=1\r\n"
             "ZstYAxisEmpty=3\r\nZstStyle=1\r\nMulGPNum=3\r\nCurSwitch=1\r\n"
             "GPSetCode_Code1=0_000002\r\nGPSetCode_Code2=1_600003\r\nGPSetCode_Code3=0_999888\r\n");
  // What the layout hands the chart (the chart's own tab strip is not part of this test).
  static std::vector<std::pair<CUnitBase*, LayoutChartKeys>> given;
  given.clear();
  SetLayoutChartKeysHook([](CUnitBase* unit, int type, const LayoutChartKeys& keys) {
    if (type == 0) given.emplace_back(unit, keys);
  });
  m_view->m_nPadKind = 0;
  m_view->ResolveFixedSecurities();
  ASSERT_TRUE(m_view->LoadLayout("multi"));
  auto* zst = dynamic_cast<ZST_UNIT*>(m_view->GetUnit(0));
  ASSERT_NE(nullptr, zst);
  EXPECT_EQ(1, zst->m_bMultiSecurity);
  ASSERT_EQ(1u, given.size());
  EXPECT_EQ(zst, given[0].first);
  const LayoutChartKeys& k = given[0].second;
  EXPECT_EQ(3, k.areaMode);
  EXPECT_EQ(1, k.subChart);
  EXPECT_TRUE(k.hasList);
  EXPECT_EQ(1, k.curSwitch);
  // An entry not in the store shows the Shanghai composite and marks the unit.
  const std::vector<int> expect = {g_pHqDataMgr->GetIndexByNumCode(2, 0),
                                   g_pHqDataMgr->GetIndexByNumCode(600003, 1),
                                   m_view->FixedSecurityOf(kFixSHDP)};
  EXPECT_EQ(expect, k.list);
  EXPECT_EQ(1, m_view->m_bSecuritySubstituted[0]);
}

// The quote panel keeps the layout's ShowPkxd flag as 0 or 1.
TEST_F(LayoutChartsTest, TheQuotePanelTakesItsShowPkxdFlag) {
  WriteBytes(UserPath("pad\\hq.sp"),
             "[DEAFULTGP]\r\nName=hq\r\nUnitNum=3\r\n"
             "[STEP0]\r\nUnitType=HQ_UNIT\r\nShowGpNo=1\r\nShowPkxd=1\r\n"
             "[STEP1]\r\nUnitType=HQ_UNIT\r\nShowGpNo=1\r\nShowPkxd=0\r\nSplitWhich=0\r\n"
             "[STEP2]\r\nUnitType=HQ_UNIT\r\nShowGpNo=1\r\nShowPkxd=7\r\nSplitWhich=1\r\n");
  m_view->m_nPadKind = 0;
  ASSERT_TRUE(m_view->LoadLayout("hq"));
  const int expected[3] = {1, 0, 1};
  for (int i = 0; i < 3; ++i) {
    auto* hq = dynamic_cast<HQ_UNIT*>(m_view->GetUnit(i));
    ASSERT_NE(nullptr, hq) << i;
    EXPECT_EQ(expected[i], hq->GetShowPkxd()) << i;
  }
}

// Style 63 through the program's own keys hook: the chart shows a tab for each entry over an
// 18-pixel band above its plot, the current entry is its security, a tab click (1182 through the
// view) makes that entry the security, and the layout writer stores the list back.
TEST_F(LayoutChartsTest, TheMultiSecurityChartShowsItsListAndWritesItBack) {
  WriteBytes(UserPath("pad\\multi3.sp"),
             "[DEAFULTGP]\r\nName=multi3\r\nUnitNum=1\r\n"
             "[STEP0]\r\nUnitType=ZST_UNIT\r\nUnitStyle=ZST_MULGP\r\nShowGpNo=1\r\n"
             "MulGPNum=3\r\nCurSwitch=2\r\n"
             "GPSetCode_Code1=0_000002\r\nGPSetCode_Code2=1_600003\r\nGPSetCode_Code3=0_000001\r\n");
  m_view->m_nPadKind = 0;
  m_view->ResolveFixedSecurities();
  ASSERT_TRUE(m_view->LoadLayout("multi3"));
  auto* zst = dynamic_cast<ZST_UNIT*>(m_view->GetUnit(0));
  ASSERT_NE(nullptr, zst);
  const int sz2 = g_pHqDataMgr->GetIndexByNumCode(2, 0), sh3 = g_pHqDataMgr->GetIndexByNumCode(600003, 1),
            sz1 = g_pHqDataMgr->GetIndexByNumCode(1, 0);
  ASSERT_GE(sz2, 0);
  ASSERT_GE(sh3, 0);
  ASSERT_GE(sz1, 0);

  CSwitchEx& strip = zst->m_ListBar.m_Strip;
  ASSERT_NE(nullptr, strip.m_hWnd);
  ASSERT_EQ(3, strip.GetItemCount());
  const int list[] = {sz2, sh3, sz1};
  for (int i = 0; i < 3; ++i) {
    char name[64] = {};
    GetStockNameByIndex(name, sizeof name, list[i]);
    EXPECT_STREQ(name, strip.GetItem(i)->label) << i;
    EXPECT_EQ(list[i], zst->GetStockListItem(i));
  }
  EXPECT_EQ(2, strip.GetCurSel());
  EXPECT_EQ(sz1, zst->m_nGpIndex);

  // The band above the plot: the chart starts 18 pixels below the rectangle it was given, the
  // strip and the select button stand in the band.
  zst->UnitProc(kUmSetRect, MAKEWPARAM(10, 40), MAKELPARAM(400, 300));
  EXPECT_EQ(CRect(10, 58, 410, 340), zst->m_rcUnit);
  EXPECT_EQ(282, zst->m_rcLocal.Height());
  auto placed = [&](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    m_view->ScreenToClient(&r);
    return r;
  };
  EXPECT_TRUE(strip.GetStyle() & WS_VISIBLE);
  EXPECT_EQ(CRect(26, 39, 411, 58), placed(strip));                // (left + 16, top - 19), width - 15
  EXPECT_EQ(CRect(9, 39, 27, 58), placed(zst->m_ListBar.m_Select));  // (left - 1, top - 19), 18 x 19
  EXPECT_FALSE(zst->m_Band.m_Strip.GetStyle() & WS_VISIBLE);

  // The second tab clicked: the view relays 1182 to this unit, which takes the strip's selection.
  strip.ClickItem(1);
  EXPECT_EQ(1, zst->GetStockListCurrent());
  EXPECT_EQ(sh3, zst->m_nGpIndex);

  m_view->SaveLayout(-1);
  const std::string saved = ReadBytes(UserPath("pad\\multi3.sp"));
  for (const char* line : {"MulGPNum=3", "CurSwitch=1", "GPSetCode_Code1=0_000002",
                           "GPSetCode_Code2=1_600003", "GPSetCode_Code3=0_000001"})
    EXPECT_NE(std::string::npos, saved.find(line)) << line;
}

// Style 121, the K-line chart: the saved list and current entry come back, a tab click (1182
// through the view) switches the chart, and the writer stores list and entry again.
TEST_F(LayoutChartsTest, TheMultiSecurityKlineKeepsItsListInTheLayout) {
  WriteBytes(UserPath("pad\\multik.sp"),
             "[DEAFULTGP]\r\nName=multik\r\nUnitNum=1\r\n"
             "[STEP0]\r\nUnitType=FXT_UNIT\r\nUnitStyle=FXT_MULGP\r\nShowGpNo=1\r\n"
             "MulGPNum=3\r\nCurSwitch=1\r\n"
             "GPSetCode_Code1=0_000002\r\nGPSetCode_Code2=1_600003\r\nGPSetCode_Code3=0_000001\r\n");
  m_view->m_nPadKind = 0;
  m_view->ResolveFixedSecurities();
  ASSERT_TRUE(m_view->LoadLayout("multik"));
  auto* fxt = dynamic_cast<FXT_UNIT*>(m_view->GetUnit(0));
  ASSERT_NE(nullptr, fxt);
  const int sz2 = g_pHqDataMgr->GetIndexByNumCode(2, 0), sh3 = g_pHqDataMgr->GetIndexByNumCode(600003, 1),
            sz1 = g_pHqDataMgr->GetIndexByNumCode(1, 0);
  ASSERT_EQ(3, fxt->GetStockListCount());
  EXPECT_EQ(sz2, fxt->GetStockListItem(0));
  EXPECT_EQ(sh3, fxt->GetStockListItem(1));
  EXPECT_EQ(sz1, fxt->GetStockListItem(2));
  EXPECT_EQ(1, fxt->GetStockListCurrent());
  EXPECT_EQ(sh3, fxt->m_nGpIndex);
  CSwitchEx& strip = fxt->m_ListBar.m_Strip;
  ASSERT_EQ(3, strip.GetItemCount());
  EXPECT_EQ(1, strip.GetCurSel());
  // Shown once the unit has a rectangle to sit above.
  fxt->UnitProc(kUmSetRect, MAKELONG(0, 0), MAKELONG(400, 300));
  EXPECT_TRUE(strip.GetStyle() & WS_VISIBLE);

  strip.ClickItem(2);
  EXPECT_EQ(2, fxt->GetStockListCurrent());
  EXPECT_EQ(sz1, fxt->m_nGpIndex);

  m_view->SaveLayout(-1);
  const std::string saved = ReadBytes(UserPath("pad\\multik.sp"));
  for (const char* line : {"MulGPNum=3", "CurSwitch=2", "GPSetCode_Code1=0_000002",
                           "GPSetCode_Code2=1_600003", "GPSetCode_Code3=0_000001"})
    EXPECT_NE(std::string::npos, saved.find(line)) << line;
}

}  // namespace
