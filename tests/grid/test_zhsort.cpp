// The composite ranking unit: the layout table and its codes, the item set text, the items of
// the settings dialog, the arrow keys through the boxes, and the unit in a layout against a
// scripted host: nothing before a category, the request of each kind, the answer into the
// boxes, the selected entry, the 5-second refresh and the keys saved in the layout file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/wire/wireext.h"
#include "comm/wire/wirequotes.h"
#include "datastore/hqdatamgr.h"
#include "grid/engine/gridview.h"
#include "grid/ranking/zhsortsetdlg.h"
#include "grid/ranking/zhsortunit.h"
#include "platform/wnd/wndtest.h"
#include "tests/grid/grid_hostfixture.h"
#include "units/comview2.h"
#include "units/layoutfactory.h"
#include "units/padlist.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

TEST(ZhSortLayouts, CodesBoxesAndTheirFallback) {
  struct Case {
    int code, layout, boxes, rows, cols;
  };
  const Case cases[] = {{2, 0, 4, 2, 2},   {3, 1, 9, 3, 3},  {14, 2, 4, 1, 4}, {12, 3, 2, 1, 2},
                        {13, 4, 3, 1, 3},  {15, 5, 5, 1, 5}, {16, 6, 6, 1, 6}, {23, 7, 6, 2, 3},
                        {0, 0, 4, 2, 2},   {99, 0, 4, 2, 2}};
  for (const Case& c : cases) {
    const int layout = ZhSortLayoutFromCode(c.code);
    EXPECT_EQ(c.layout, layout) << c.code;
    const ZhSortLayoutDef& d = GetZhSortLayout(layout);
    EXPECT_EQ(c.boxes, d.boxes) << c.code;
    EXPECT_EQ(c.rows, d.rows) << c.code;
    EXPECT_EQ(c.cols, d.cols) << c.code;
    // The radio of the settings dialog leads back to the layout.
    EXPECT_EQ(layout, ZhSortLayoutOfRadio(d.radio)) << c.code;
    EXPECT_EQ(d.boxes, ZhSortBoxesOfRadio(d.radio)) << c.code;
  }
  EXPECT_EQ(ZhSortLayoutFromCode(3), 1);   // the layout file's default code 2 is the compact one
}

TEST(ZhSortItems, AssigningAnItemAlreadyShownSwapsTheTwoBoxes) {
  signed char items[9] = {1, 2, 6, 4, 5, 3, 7, 8, 9};
  ZhSortAssignItem(items, 6, 0);   // 6 sits at box 2: boxes 0 and 2 swap
  EXPECT_EQ((std::vector<int>{6, 2, 1, 4, 5, 3, 7, 8, 9}), std::vector<int>(items, items + 9));
  ZhSortAssignItem(items, 15, 1);   // a fund item not shown takes the box
  EXPECT_EQ((std::vector<int>{6, 15, 1, 4, 5, 3, 7, 8, 9}), std::vector<int>(items, items + 9));
  ZhSortAssignItem(items, 3, 9);   // no such box
  EXPECT_EQ(15, items[1]);
}

class ZhSortTest : public GridHostTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    InitDrawing(0);
    Load(MakeRows(0, 30), MakeRows(1, 10));
    for (int i = 0; i < 30; ++i) {
      char code[8];
      std::snprintf(code, sizeof code, "%06d", i + 1);
      SetQuote(0, code, Quote(10, 10 + 0.1f * i));
    }
    MakeOwnerWindow(900, 600);
    ASSERT_NO_FATAL_FAILURE(ConnectFakeHost());
    InstallGridViewHooks();
    m_bFrameWas = g_bMainFrameCreated;
    m_onAnswer = [this](int conn) {
      if (m_view && m_view->GetSafeHwnd()) m_view->SendMessage(kUmAnswer, static_cast<WPARAM>(conn), 0);
    };
    m_l2 = g_bL2Server;
    m_predL2 = g_PredInputs.bHasL2Quote;
  }
  void TearDown() override {
    m_onAnswer = nullptr;
    if (m_view) {
      g_ViewManager.RemoveView(m_view);
      g_ViewManager.m_pActiveView = nullptr;
      if (m_view->GetSafeHwnd()) m_view->DestroyWindow();
    }
    g_bMainFrameCreated = m_bFrameWas;
    g_bL2Server = m_l2;
    g_PredInputs.bHasL2Quote = m_predL2;
    SetGridUnitMaker(nullptr);
    SetLayoutRankHooks(LayoutRankHooks{});
    PadList.clear();
    GridHostTest::TearDown();
  }
  // A user layout "rank" of one ranking unit with the keys given.
  void OpenLayout(const std::string& keys) {
    WriteBytes(UserPath("pad\\rank.sp"),
               "[DEAFULTGP]\r\nName=rank\r\nCmdNum=1\r\nUnitNum=1\r\n"
               "[STEP0]\r\nUnitType=ZHSORT_UNIT\r\nShowGpNo=1\r\n" + keys);
    LoadPadList();
    const int index = LayoutFindByName("rank", 0);
    ASSERT_GE(index, 0);
    m_view = new CComView2;   // destroyed with its window
    ASSERT_TRUE(m_view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600),
                               m_wnd.get(), 0xE901, nullptr));
    g_bMainFrameCreated = TRUE;
    if (g_ViewManager.IndexOf(m_view) < 0) g_ViewManager.AddView("版面", m_view);
    g_ViewManager.m_pActiveView = m_view;
    m_view->SendMessage(kMsgOpenPad, static_cast<WPARAM>(index), 1);
    ASSERT_EQ(1, m_view->GetUnitCount());
    m_unit = dynamic_cast<ZHSORT_UNIT*>(m_view->GetUnit(0));
    ASSERT_NE(nullptr, m_unit);
  }
  // A ranking answer: block b holds the securities of market 0 numbered first[b], first[b] + 1 ...
  std::vector<BYTE> Answer(int perBlock) {
    std::vector<wire::ZhSortWire> blocks[wire::kRankBlocks];
    for (size_t b = 0; b < wire::kRankBlocks; ++b)
      for (int i = 0; i < perBlock; ++i) {
        wire::ZhSortWire e;
        e.market = 0;
        std::snprintf(e.code, sizeof e.code, "%06d", static_cast<int>(b) + i + 1);
        e.price = 10 + 0.1f * (b + i);
        e.value = static_cast<float>(100 - i);
        blocks[b].push_back(e);
      }
    std::vector<BYTE> body;
    EXPECT_TRUE(wire::EncodeZhSortAnswer(static_cast<BYTE>(perBlock), blocks, &body));
    return body;
  }

  CComView2* m_view = nullptr;
  ZHSORT_UNIT* m_unit = nullptr;
  int m_bFrameWas = 0, m_l2 = 0;
  BYTE m_predL2 = 0;
};

TEST_F(ZhSortTest, TheFactoryMakesTheUnitAndWithoutACategoryItAsksNothing) {
  EXPECT_EQ(kLayRank, GetLayoutFactoryRow(13).make);
  UnitCreateInfo info;
  info.pView = m_wnd.get();
  info.nLayoutFamily = 1;
  ZHSORT_UNIT unit(&info);
  unit.UnitProc(kUmSetRect, PackUnitPos(0, 0), PackUnitSize(600, 400));
  unit.UnitProc(kUmPaint, 1, 0);
  unit.UnitProc(kUmTimer, kTimerZhSort, 0);
  QelTest::Pump();
  EXPECT_EQ(0, unit.m_bMarketSet);
  EXPECT_EQ(0, unit.m_nRequestCount);
  EXPECT_EQ(0u, m_host.RequestCount());
  char title[64];
  unit.GetCategoryTitle(title, sizeof title);
  EXPECT_STREQ("沪深Ａ股", title);
}

TEST_F(ZhSortTest, ALayoutUnitRequestsItsCategoryAndShowsTheAnswerInItsBoxes) {
  g_bL2Server = 0;
  OpenLayout("GPType=6\r\nSortNum=3\r\nNewSortOpt=\r\n");
  EXPECT_EQ(1, m_unit->m_nLayout);   // 3 x 3
  EXPECT_EQ(6, m_unit->m_nCategory);
  ASSERT_TRUE(PumpUntil([&] { return m_host.RequestCount() >= 1; }));
  const FakeRequest r = m_host.Request(0);
  // Without level 2: 1343 of 12 bytes, the category at byte 2 and twenty entries at byte 11.
  EXPECT_EQ(wire::kFuncZhSort, r.Function());
  ASSERT_EQ(12u, r.body.size());
  EXPECT_EQ(6, r.body[2]);
  EXPECT_EQ(20, r.body[11]);
  EXPECT_EQ(MakeUnitAnswerKind(0, 8), r.head.answerKind);
  m_host.Answer(0, Answer(20));
  ASSERT_TRUE(PumpUntil([&] { return m_unit->m_Blocks[8].count == 20; }));
  const int first = g_pHqDataMgr->GetIndexByNumCode(1, 0);
  EXPECT_EQ(first, m_unit->m_Blocks[0].index[0]);
  EXPECT_FLOAT_EQ(100, m_unit->m_Blocks[0].value[0]);
  m_unit->UnitProc(kUmPaint, 0, 0);
  QelTest::Pump();
  const QImage shot = QelTest::RenderWindow(m_wnd->m_hWnd);
  shot.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../zhsort-3x3.png"));
  // Without level 2 a box shows the standard ranking of its item code: box 2 holds item 6.
  EXPECT_EQ(5, m_unit->BlockOfBox(2));
  // Arrow keys: Down from the last row of box 0 goes to box 1; Right moves three boxes.
  m_unit->m_nSelection = -1;
  m_unit->UnitProc(kUmKeyDown, VK_DOWN, 0);
  EXPECT_EQ(1, m_unit->m_nSelection);
  m_unit->UnitProc(kUmKeyDown, VK_RIGHT, 0);
  EXPECT_EQ(3 * kZhSortRows + 1, m_unit->m_nSelection);
  m_unit->UnitProc(kUmKeyDown, VK_UP, 0);
  m_unit->UnitProc(kUmKeyDown, VK_UP, 0);
  EXPECT_EQ(2 * kZhSortRows + m_unit->m_nRowsPerBox - 1, m_unit->m_nSelection);
  // A click on the first entry of the first box selects it; the view's security follows.
  const CRect& box = m_unit->m_BoxRects[0];
  const int x = m_unit->m_rcUnit.left + box.left + 20, y = m_unit->m_rcUnit.top + box.top + 22 + 5;
  m_unit->UnitProc(WM_LBUTTONDOWN, 0, MAKELONG(x, y));
  EXPECT_EQ(0, m_unit->m_nSelection);
  EXPECT_EQ(first, m_unit->GetSelectedStock());
  EXPECT_EQ(first, static_cast<int>(m_unit->UnitProc(kUmGetSecurity, 0, 0)));
  // The 5-second refresh asks again, as a background request.
  const size_t before = m_host.RequestCount();
  m_view->SendMessage(WM_TIMER, kTimerZhSort, 0);
  ASSERT_TRUE(PumpUntil([&] { return m_host.RequestCount() > before; }));
  EXPECT_EQ(2, m_host.Request(before).head.mode);
  // The layout file keeps the unit's keys.
  m_view->SaveLayout(-1);
  std::ifstream in(UserPath("pad\\rank.sp"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, text.find("SortNum=3\r\n")) << text;
  EXPECT_NE(std::string::npos, text.find("NewSortOpt=1,2,6,4,5,3,7,8,9\r\n")) << text;
  EXPECT_NE(std::string::npos, text.find("GPType=6\r\n")) << text;
}

TEST_F(ZhSortTest, WithLevelTwoTheRequestCarriesTheItemSetAndAMarketCommandSwitches) {
  g_bL2Server = 1;
  g_PredInputs.bHasL2Quote = 1;
  OpenLayout("GPType=2\r\nSortNum=2\r\nNewSortOpt=12,13,1,2,5,4,3,6,9\r\nIsLocked=1\r\n");
  EXPECT_EQ(0, m_unit->m_nLayout);
  EXPECT_EQ(1, m_unit->m_bLocked);
  EXPECT_EQ(12, m_unit->m_BasicItems[0]);
  ASSERT_TRUE(PumpUntil([&] { return m_host.RequestCount() >= 1; }));
  const FakeRequest r = m_host.Request(0);
  EXPECT_EQ(wire::kFuncZhSortL2, r.Function());
  ASSERT_EQ(28u, r.body.size());
  EXPECT_EQ(2, r.body[2]);
  EXPECT_EQ(20, r.body[27]);
  // With level 2 each block belongs to its box.
  EXPECT_EQ(2, m_unit->BlockOfBox(2));
  m_host.Answer(0, Answer(3));
  ASSERT_TRUE(PumpUntil([&] { return m_unit->m_Blocks[0].count == 3; }));
  // "创业板" from the layout's market menu: category 14, asked at once.
  ASSERT_EQ(0, m_view->GetActiveUnit());
  m_view->SendMessage(WM_COMMAND, 33144, 0);
  EXPECT_EQ(14, m_unit->m_nCategory);
  ASSERT_TRUE(PumpUntil([&] { return m_host.RequestCount() >= 2; }));
  EXPECT_EQ(14, m_host.Request(1).body[2]);
}

TEST_F(ZhSortTest, BadAnswersLeaveTheBoxesAndUnknownCodesAreDropped) {
  g_bL2Server = 0;
  OpenLayout("GPType=6\r\nSortNum=3\r\n");
  ASSERT_TRUE(PumpUntil([&] { return m_host.RequestCount() >= 1; }));
  // Unknown codes drop out and the rest close up.
  std::vector<wire::ZhSortWire> blocks[wire::kRankBlocks];
  for (const char* code : {"000003", "999998", "000005"}) {
    wire::ZhSortWire e;
    e.market = 0;
    std::snprintf(e.code, sizeof e.code, "%s", code);
    e.price = 10.2f;
    e.value = 1;
    blocks[0].push_back(e);
  }
  std::vector<BYTE> body;
  ASSERT_TRUE(wire::EncodeZhSortAnswer(3, blocks, &body));
  m_host.Answer(0, body);
  ASSERT_TRUE(PumpUntil([&] { return m_unit->m_Blocks[0].count == 2; }));
  EXPECT_EQ(g_pHqDataMgr->GetIndexByNumCode(5, 0), m_unit->m_Blocks[0].index[1]);
  // A count byte above 20 (or a body shorter than its count) is refused: the connection is
  // closed as for any bad answer, and the boxes stay as they were.
  std::vector<BYTE> above(1 + 21 * 9 * 15, 0);
  above[0] = 21;
  const size_t before = m_host.RequestCount();
  m_unit->UnitProc(kUmZhSortRequest, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return m_host.RequestCount() > before; }));
  m_host.Answer(before, above);
  ASSERT_TRUE(PumpUntil([&] { return !m_conn->IsConnected(); }));
  QelTest::Pump();
  EXPECT_EQ(2, m_unit->m_Blocks[0].count);
  EXPECT_EQ(g_pHqDataMgr->GetIndexByNumCode(3, 0), m_unit->m_Blocks[0].index[0]);
}

TEST(ZhSortExtended, TheWideRankingAboveHostVersion3125) {
  EXPECT_EQ(wire::kFuncDsZhSort, wire::DsZhSortFunction(3.125f));
  EXPECT_EQ(wire::kFuncDsZhSortWide, wire::DsZhSortFunction(3.2f));
}

}  // namespace
