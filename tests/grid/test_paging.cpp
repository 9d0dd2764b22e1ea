// The grid's page requests against a scripted host: the sorted page a sort asks for, the newest
// of quick page moves winning, a held page key asking only at its release, a column the host cannot sort sorted here with the page's quotes
// asked by code, and a host's refusal of a sort column.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "comm/hostconnect.h"
#include "comm/hostwndsink.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/wire/wirebodies.h"
#include "comm/wire/wirequotes.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "platform/win/winuser.h"
#include "tests/comm/commtest.h"
#include "tests/grid/grid_hostfixture.h"

namespace {

class GridPagingTest : public GridHostTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    InitDrawing(0);
    Load(MakeRows(0, 120), {});
    MakeOwnerWindow(700, 600);
    ASSERT_NO_FATAL_FAILURE(ConnectFakeHost());
    m_onAnswer = [this](int conn) { m_grid->OnAnswer(Requester(), conn == kExtHost); };
  }
  // The engine on list 6 in a grid of the height, laid out by a first paint.
  void Show(int height) {
    m_grid->SetOwner(&m_owner, m_wnd.get(), CRect(0, 0, 700, height), 0);
    m_grid->SetList(-1, 6);
  }
  wire::SortRequest SortRequestAt(size_t i) {
    FakeRequest r = m_host.Request(i);
    wire::SortRequest q;
    EXPECT_EQ(wire::Fault::None, wire::DecodeSortRequest(r.body.data(), r.body.size(), &q));
    return q;
  }
  // A sorted-page answer without entries (the list's rows and the first row only).
  void AnswerEmptyPage(size_t i, DWORD first) {
    std::vector<BYTE> body;
    ASSERT_TRUE(wire::EncodeSortAnswer(120, first, wire::kLayoutCompact, {}, &body));
    m_host.Answer(i, body);
  }
  size_t Requests() { return m_host.RequestCount(); }
};

TEST_F(GridPagingTest, ASortAsksTheHostForThePage) {
  // Height for exactly 20 whole rows: the rows are measured at the first paint.
  Show(600);
  m_grid->SetupSort(TRUE, 14, TRUE, FALSE);
  ASSERT_TRUE(PumpUntil([&] { return Requests() >= 1; }));
  const int rows = m_grid->GetPageRowsReq();
  ASSERT_GT(rows, 10);
  FakeRequest r = m_host.Request(0);
  EXPECT_EQ(wire::kFuncSortList, r.Function());
  EXPECT_EQ(10, r.head.answerKind);
  EXPECT_EQ(1, RequesterType(r.head.requesterId));
  EXPECT_EQ(Requester(), r.head.requesterId);
  EXPECT_EQ(1, r.head.mode);
  wire::SortRequest q = SortRequestAt(0);
  EXPECT_EQ(6, q.listType);
  EXPECT_EQ(14, q.column);
  EXPECT_EQ(0u, q.first);
  EXPECT_EQ(rows, q.rows);
  EXPECT_EQ(wire::kSortDesc, q.direction);
  EXPECT_GE(m_owner.timerStarts, 1);

  // A grid taller than the 120 rows: at most 79 shown, and as the list ends on the page no
  // partly visible row follows, so 79 are asked for.
  AnswerEmptyPage(0, 0);
  ASSERT_TRUE(PumpUntil([&] { return m_conn->GetLatestSlotState() == 0; }));
  m_grid->SetRect(CRect(0, 0, 700, 3000));
  m_grid->SetupSort(TRUE, 14, FALSE, FALSE);
  ASSERT_TRUE(PumpUntil([&] { return Requests() >= 2; }));
  q = SortRequestAt(1);
  EXPECT_EQ(79, q.rows);
  EXPECT_EQ(wire::kSortAsc, q.direction);
  // The timer's refresh goes in mode 2 and does not re-arm the timers.
  AnswerEmptyPage(1, 0);
  ASSERT_TRUE(PumpUntil([&] { return m_conn->GetLatestSlotState() == 0 && !m_conn->IsBusy(); }));
  const int starts = m_owner.timerStarts;
  m_grid->TimerRefresh();
  ASSERT_TRUE(PumpUntil([&] { return Requests() >= 3; }));
  EXPECT_EQ(2, m_host.Request(2).head.mode);
  EXPECT_EQ(starts, m_owner.timerStarts);
}

TEST_F(GridPagingTest, ThreeQuickPageDownsSendTheFirstAndTheThird) {
  Show(600);
  m_grid->SetupSort(TRUE, 14, TRUE, FALSE);
  ASSERT_TRUE(PumpUntil([&] { return Requests() >= 1; }));
  AnswerEmptyPage(0, 0);
  ASSERT_TRUE(PumpUntil([&] { return m_conn->GetLatestSlotState() == 0; }));
  const int page = m_grid->GetPageRows();
  for (int k = 0; k < 3; ++k) {
    m_grid->OnKeyDown(VK_NEXT, FALSE);   // a repaint from the held values
    m_grid->OnKeyUp(VK_NEXT);            // the request of the page shown
  }
  EXPECT_EQ(3 * page, m_grid->GetTopRow());
  ASSERT_TRUE(PumpUntil([&] { return Requests() >= 2; }));
  EXPECT_EQ(2, m_conn->GetLatestSlotState());   // the third waits in the slot
  EXPECT_EQ(static_cast<DWORD>(page), SortRequestAt(1).first);
  // The first page's answer is older than the view's requester id: dropped, and the waiting
  // request goes out.
  AnswerEmptyPage(1, static_cast<DWORD>(page));
  ASSERT_TRUE(PumpUntil([&] { return Requests() >= 3; }));
  ASSERT_TRUE(PumpUntil([&] { return Requests() >= 3; }));
  EXPECT_EQ(static_cast<DWORD>(3 * page), SortRequestAt(2).first);
  AnswerEmptyPage(2, static_cast<DWORD>(3 * page));
  ASSERT_TRUE(PumpUntil([&] { return m_conn->GetLatestSlotState() == 0; }));
  EXPECT_EQ(3u, Requests()) << "the second page was never asked for";
}

TEST_F(GridPagingTest, AHeldPageDownSendsNothingAndItsReleaseOneRequest) {
  Show(600);
  m_grid->SetupSort(TRUE, 14, TRUE, FALSE);
  ASSERT_TRUE(PumpUntil([&] { return Requests() >= 1; }));
  AnswerEmptyPage(0, 0);
  ASSERT_TRUE(PumpUntil([&] { return m_conn->GetLatestSlotState() == 0 && !m_conn->IsBusy(); }));
  const int page = m_grid->GetPageRows();
  // The key held: three repeats move the page without asking. A request of any of them would
  // go out at once on the idle connection, and be the next one the host sees.
  for (int k = 0; k < 3; ++k) m_grid->OnKeyDown(VK_NEXT, FALSE);
  EXPECT_EQ(3 * page, m_grid->GetTopRow());
  m_grid->OnKeyUp(VK_NEXT);
  ASSERT_TRUE(PumpUntil([&] { return Requests() >= 2; }));
  EXPECT_EQ(static_cast<DWORD>(3 * page), SortRequestAt(1).first);
  AnswerEmptyPage(1, static_cast<DWORD>(3 * page));
  ASSERT_TRUE(PumpUntil([&] { return m_conn->GetLatestSlotState() == 0 && !m_conn->IsBusy(); }));
  EXPECT_EQ(2u, Requests());
}

// A Page Down draws the page once from the held values (also with the highlighted security shown
// in the grid) and once more when its answer comes; the key's release only asks.
TEST_F(GridPagingTest, APageDownPaintsThePageOnceBeforeItsAnswer) {
  const int savedShowSel = UserSettings.ShowSelStockInGrid;
  Show(600);
  m_grid->SetupSort(TRUE, 14, TRUE, FALSE);
  ASSERT_TRUE(PumpUntil([&] { return Requests() >= 1; }));
  AnswerEmptyPage(0, 0);
  ASSERT_TRUE(PumpUntil([&] { return m_conn->GetLatestSlotState() == 0 && !m_conn->IsBusy(); }));
  const int page = m_grid->GetPageRows();
  m_grid->OnKeyDown(VK_DOWN, FALSE);  // a cursor row, whose security the grid may highlight
  ASSERT_GE(m_grid->GetCurRow(), 0);
  for (int showSel : {0, 1}) {
    SCOPED_TRACE(showSel);
    UserSettings.ShowSelStockInGrid = showSel;
    const size_t asked = Requests();
    const int before = m_grid->GetGridPaints();
    m_grid->OnKeyDown(VK_NEXT, FALSE);
    EXPECT_EQ(before + 1, m_grid->GetGridPaints());
    m_grid->OnKeyUp(VK_NEXT);
    EXPECT_EQ(before + 1, m_grid->GetGridPaints());
    ASSERT_TRUE(PumpUntil([&] { return Requests() > asked; }));
    const DWORD first = SortRequestAt(asked).first;
    EXPECT_EQ(static_cast<DWORD>(m_grid->GetTopRow()), first);
    AnswerEmptyPage(asked, first);
    ASSERT_TRUE(PumpUntil([&] { return m_conn->GetLatestSlotState() == 0 && !m_conn->IsBusy(); }));
    EXPECT_EQ(before + 2, m_grid->GetGridPaints());
  }
  EXPECT_EQ(2 * page, m_grid->GetTopRow());
  UserSettings.ShowSelStockInGrid = savedShowSel;
}

TEST_F(GridPagingTest, AColumnTheHostCannotSortIsSortedHere) {
  // Industry codes (the first character is dropped): the list sorted here by them, then only the
  // page's quotes asked by code, in the sorted order.
  for (int i = 0; i < 120; ++i) {
    StockStatInfo* st = g_pHqDataMgr->GetStatInfoInMarket(0, i);
    ASSERT_NE(nullptr, st);
    std::snprintf(st->HyCode, sizeof st->HyCode, "X%03d", (i * 37) % 120);
  }
  Show(300);
  m_grid->SetupSort(TRUE, 13, FALSE, FALSE);
  ASSERT_TRUE(PumpUntil([&] { return Requests() >= 1; }));
  FakeRequest r = m_host.Request(0);
  ASSERT_EQ(wire::kFuncQuotes, r.Function());
  WORD function = 0;
  std::vector<wire::SecKey> keys;
  ASSERT_EQ(wire::Fault::None, wire::DecodeQuotesRequest(r.body.data(), r.body.size(), &function, &keys));
  ASSERT_EQ(static_cast<size_t>(m_grid->GetPageRowsReq()), keys.size());
  // Row i has code i + 1 and industry (i * 37) mod 120: industry k belongs to row k * 13 mod 120
  // (37 * 13 = 481 = 4 * 120 + 1).
  for (size_t k = 0; k < keys.size(); ++k) {
    char expect[8];
    std::snprintf(expect, sizeof expect, "%06d", static_cast<int>((k * 13) % 120) + 1);
    EXPECT_STREQ(expect, keys[k].code) << k;
  }
}

TEST_F(GridPagingTest, AHostThatRefusesTheColumnGetsTheQuotesByCode) {
  Show(300);
  m_grid->SetupSort(TRUE, 36, TRUE, FALSE);
  ASSERT_TRUE(PumpUntil([&] { return Requests() >= 1; }));
  ASSERT_EQ(wire::kFuncSortList, m_host.Request(0).Function());
  std::vector<BYTE> err;
  wire::EncodeError(4, "column", &err);
  m_host.Answer(0, err, wire::kFlagError);
  ASSERT_TRUE(PumpUntil([&] { return Requests() >= 2; }));
  ASSERT_TRUE(PumpUntil([&] { return Requests() >= 2; }));
  EXPECT_EQ(wire::kFuncQuotes, m_host.Request(1).Function());
  EXPECT_EQ(36, m_grid->GetHostRefusedColumn());
}

TEST_F(GridPagingTest, DirectionCodesOfTheLists) {
  struct Case {
    int type, sortPos;
    BOOL desc;
    int code;
  };
  // An unsorted extended market is asked in table order with 1.
  const Case cases[] = {{6, 0, TRUE, 0}, {6, 3, TRUE, 1}, {6, 3, FALSE, 2}, {60, 0, TRUE, 1},
                        {60, 3, FALSE, 2}};
  for (const Case& c : cases) {
    m_grid->StoreList(c.type, -1);
    m_grid->SetSortPos(c.sortPos);
    m_grid->SetSortDesc(c.desc);
    EXPECT_EQ(c.code, +m_grid->GetListContext().nSortCode) << c.type << " " << c.sortPos;
  }
}

}  // namespace
