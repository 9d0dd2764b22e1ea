// The quote grid of an opened custom layout against a scripted host: it loads the layout's list
// with its sort and row modes, asks for its page under the view's requester id and its unit
// number, takes the page the view hands it, refreshes on the view's timers only while the view
// is current, and links its group after its first page in row mode 2.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/settings/usersettings.h"
#include "comm/requester.h"
#include "comm/wire/wirequotes.h"
#include "datastore/hqdatamgr.h"
#include "grid/engine/gridview.h"
#include "grid/engine/hqgridunit.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/wndtest.h"
#include "tests/grid/grid_hostfixture.h"
#include "units/comview2.h"
#include "units/hostunit.h"
#include "units/padlist.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

class LayoutGridTest : public GridHostTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    InitDrawing(0);
    Load(MakeRows(0, 120), {});
    MakeOwnerWindow(1000, 700);
    ASSERT_NO_FATAL_FAILURE(ConnectFakeHost());
    InstallGridViewHooks();
    m_bFrameWas = g_bMainFrameCreated;
    // The frame hands each answer to the views as message 4045.
    m_onAnswer = [this](int conn) {
      if (m_view && m_view->GetSafeHwnd()) m_view->SendMessage(kUmAnswer, static_cast<WPARAM>(conn), 0);
    };
  }
  void TearDown() override {
    m_onAnswer = nullptr;
    if (m_view) {
      g_ViewManager.RemoveView(m_view);
      g_ViewManager.m_pActiveView = nullptr;
      if (m_view->GetSafeHwnd()) m_view->DestroyWindow();
    }
    g_bMainFrameCreated = m_bFrameWas;
    SetGridUnitMaker(nullptr);
    PadList.clear();
    GridHostTest::TearDown();
  }
  // A user layout "three": a grid (60 %) over a chart cell of group 1, opened through 6657.
  void OpenLayout(const std::string& gridKeys, int chartGroup = 1) {
    WriteBytes(UserPath("pad\\three.sp"),
               "[DEAFULTGP]\r\nName=three\r\nCmdNum=1\r\nUnitNum=2\r\n"
               "[STEP0]\r\nUnitType=HQGRID_UNIT\r\nUnitStyle=HQGRID_AG\r\nShowGpNo=1\r\n" +
                   gridKeys +
                   "[STEP1]\r\nSplitWhich=0\r\nUnitType=F10_UNIT\r\nHowToSplit=-1\r\n"
                   "SplitRatio=40\r\nShowGpNo=" + std::to_string(chartGroup) + "\r\n");
    LoadPadList();
    const int index = LayoutFindByName("three", 0);
    ASSERT_GE(index, 0);
    m_view = new CComView2;   // destroyed with its window
    ASSERT_TRUE(m_view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700),
                               m_wnd.get(), 0xE901, nullptr));
    // The layout opens in the active view (the frame activates the view it opens it in).
    MakeCurrent(TRUE);
    m_view->SendMessage(kMsgOpenPad, static_cast<WPARAM>(index), 1);
    ASSERT_EQ(2, m_view->GetUnitCount());
    m_unit = dynamic_cast<HQGRID_UNIT*>(m_view->GetUnit(0));
    ASSERT_NE(nullptr, m_unit);
  }
  void MakeCurrent(BOOL current) {
    g_bMainFrameCreated = TRUE;
    if (g_ViewManager.IndexOf(m_view) < 0) g_ViewManager.AddView("版面", m_view);
    g_ViewManager.m_pActiveView = current ? m_view : nullptr;
  }
  // A sorted page answering request i with the securities of the store indices.
  void AnswerPage(size_t i, const std::vector<int>& indices) {
    std::vector<wire::QuoteWire> page;
    for (int index : indices) {
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
      wire::QuoteWire e;
      e.key.market = static_cast<BYTE>(s->nMarket);
      std::snprintf(e.key.code, sizeof e.key.code, "%s", s->Code);
      page.push_back(e);
    }
    std::vector<BYTE> body;
    ASSERT_TRUE(wire::EncodeSortAnswer(120, 0, wire::kLayoutCompact, page, &body));
    m_host.Answer(i, body);
  }

  CComView2* m_view = nullptr;
  HQGRID_UNIT* m_unit = nullptr;
  int m_bFrameWas = 0;
};

TEST_F(LayoutGridTest, TheOpenedLayoutsGridLoadsItsListAndTakesItsPage) {
  // List 6 ranked by rise (sort mode 1), without a selected row (row mode 1).
  OpenLayout("GPType=6\r\nBlockFlag=-1\r\nZAFMode=1\r\nLineSelMode=1\r\n");
  CHqGrid* g = m_unit->GetGrid();
  int type = -1, code = 0;
  g->GetList(&type, &code);
  EXPECT_EQ(6, type);
  ASSERT_EQ(120, g->GetRowCount());
  EXPECT_TRUE(g->IsSorted());
  EXPECT_EQ(-1, g->GetCurRow());

  // The page goes out as the unit's own (unit 0, sub-request 99) with the view's id.
  ASSERT_TRUE(PumpUntil([&] { return m_host.RequestCount() >= 1; }));
  const FakeRequest r = m_host.Request(0);
  EXPECT_EQ(wire::kFuncSortList, r.Function());
  EXPECT_EQ(MakeUnitAnswerKind(0, 99), r.head.answerKind);
  EXPECT_EQ(m_view->GetCommId(), r.head.requesterId);

  // The view hands the answer to the grid: its first rows become the page's securities, and the
  // connection's latest-request slot is free again.
  AnswerPage(0, {7, 3, 5});
  ASSERT_TRUE(PumpUntil([&] { return g->GetRow(0) == 7; }));
  EXPECT_EQ(3, g->GetRow(1));
  EXPECT_EQ(5, g->GetRow(2));
  EXPECT_TRUE(PumpUntil([&] { return m_conn->GetLatestSlotState() == 0; }));

  // The saved layout keeps the list the grid shows.
  m_view->SaveLayout(-1);
  std::ifstream in(UserPath("pad\\three.sp"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, text.find("GPType=6\r\n")) << text;
}

TEST_F(LayoutGridTest, RefreshTimersReachTheGridOnlyWhileTheViewIsCurrent) {
  OpenLayout("GPType=6\r\nBlockFlag=-1\r\nZAFMode=1\r\n");
  ASSERT_TRUE(PumpUntil([&] { return m_host.RequestCount() >= 1; }));
  AnswerPage(0, {1, 2});
  ASSERT_TRUE(PumpUntil([&] { return m_conn->GetLatestSlotState() == 0 && !m_conn->IsBusy(); }));
  const size_t before = m_host.RequestCount();

  MakeCurrent(FALSE);
  m_view->SendMessage(WM_TIMER, 1, 0);
  QelTest::Pump();
  EXPECT_EQ(before, m_host.RequestCount());

  // Current: the timer refresh asks again, in mode 2.
  MakeCurrent(TRUE);
  m_view->SendMessage(WM_TIMER, 1, 0);
  ASSERT_TRUE(PumpUntil([&] { return m_host.RequestCount() >= before + 1; }));
  EXPECT_EQ(2, m_host.Request(before).head.mode);
  EXPECT_EQ(MakeUnitAnswerKind(0, 99), m_host.Request(before).head.answerKind);
}

TEST_F(LayoutGridTest, RowModeTwoLinksTheGroupAfterTheFirstPage) {
  OpenLayout("GPType=6\r\nBlockFlag=-1\r\nZAFMode=1\r\nLineSelMode=2\r\n");
  ASSERT_TRUE(PumpUntil([&] { return m_host.RequestCount() >= 1; }));
  CHqGrid* g = m_unit->GetGrid();
  g->SetCurRow(1);
  m_view->m_nActiveUnit = 1;
  ResetLinkThrottle();
  // The first page arms the unit's one-shot link timer; when it fires the grid becomes the
  // active unit and its group (with the chart cell) moves to the grid's current row.
  AnswerPage(0, {9, 4});
  ASSERT_TRUE(PumpUntil([&] { return m_view->GroupSecurity(kGroupFirstLinked) == 4; }));
  EXPECT_EQ(0, m_view->GetActiveUnit());
  EXPECT_EQ(9, g->GetRow(0));
}

// Dropping the split elsewhere moves the cells; the grid keeps its list and asks the host nothing new.
TEST_F(LayoutGridTest, DraggingTheSplitReloadsNoList) {
  OpenLayout("GPType=6\r\nBlockFlag=-1\r\nZAFMode=1\r\n");
  ASSERT_TRUE(PumpUntil([&] { return m_host.RequestCount() >= 1; }));
  AnswerPage(0, {1, 2});
  ASSERT_TRUE(PumpUntil([&] { return m_conn->GetLatestSlotState() == 0 && !m_conn->IsBusy(); }));
  const size_t before = m_host.RequestCount();
  const CRect was = m_view->m_rcUnit[0];
  ASSERT_TRUE(m_view->DropSplitBar(0, CPoint(500, 300)));
  QelTest::Pump();
  EXPECT_LT(m_view->m_rcUnit[0].Height(), was.Height());
  EXPECT_EQ(1, m_unit->GetGrid()->GetRow(0));
  EXPECT_EQ(before, m_host.RequestCount());
}

// With single-click linkage a click on a grid row moves the chart cell of its group, a click on
// the grid's header links nothing, and a double click opens the row in the single view.
TEST_F(LayoutGridTest, AClickOnAGridRowMovesItsGroupADoubleClickOpensIt) {
  const int single = UserSettings.SingleClick;
  UserSettings.SingleClick = 1;
  OpenLayout("GPType=6\r\nBlockFlag=-1\r\n");
  ASSERT_TRUE(PumpUntil([&] { return m_host.RequestCount() >= 1; }));
  CHqGrid* g = m_unit->GetGrid();
  const int x = m_view->m_rcUnit[0].left + 40;
  const int rowY = g->GetUnitRect().top + g->GetBandH() + g->GetBodyTop() + g->GetRowH() * 3 + 2;
  const int before = m_view->GroupSecurity(kGroupFirstLinked);
  ResetLinkThrottle();
  m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, g->GetUnitRect().top + 3));
  EXPECT_EQ(before, m_view->GroupSecurity(kGroupFirstLinked));
  ResetLinkThrottle();
  m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, rowY));
  m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, rowY));
  EXPECT_EQ(0, m_view->GetActiveUnit());
  EXPECT_EQ(3, g->GetCurRow());
  EXPECT_EQ(g->GetRow(3), m_view->GroupSecurity(kGroupFirstLinked));

  // A double click on a row opens that row's security in the single view.
  static std::string opened;
  opened.clear();
  g_pfnOpenGpInSingleView = [](const char* code, int, const int*, int, int) {
    opened = code;
    return 1;
  };
  const int row5 = rowY + 2 * g->GetRowH();
  ResetLinkThrottle();
  m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, row5));
  m_view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, row5));
  g_pfnOpenGpInSingleView = nullptr;
  EXPECT_EQ(g_pHqDataMgr->GetStockByIndex(g->GetRow(5))->Code, opened);
  UserSettings.SingleClick = single;
}

// A grid whose group has no follower opens the security in the single view, paging through
// the grid's list at the security's entry.
TEST_F(LayoutGridTest, AGridWithoutFollowersOpensTheSingleViewWithItsList) {
  OpenLayout("GPType=6\r\nBlockFlag=-1\r\n", 2);
  static std::vector<int> list;
  static int position = -2;
  list.clear();
  g_pfnOpenGpInSingleView = [](const char*, int, const int* l, int n, int pos) {
    list.assign(l, l + n);
    position = pos;
    return 1;
  };
  m_view->m_nActiveUnit = 0;
  CHqGrid* g = m_unit->GetGrid();
  ASSERT_EQ(120, g->GetRowCount());
  m_view->ChangeSecurity(g->GetRow(5), 0, 0, 0);
  g_pfnOpenGpInSingleView = nullptr;
  ASSERT_EQ(120u, list.size());
  EXPECT_EQ(g->GetRow(0), list[0]);
  EXPECT_EQ(5, position);
}

}  // namespace
