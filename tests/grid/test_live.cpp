// The grid against the project's quote host with its live demo market: the first page of a sorted
// list holds the host's first rows in the order of the sorted column, a later refresh shows the
// prices moved; and a page rendered offscreen looks as its picture.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/columnfiles.h"
#include "app/settings/usersettings.h"
#include "comm/commmsg.h"
#include "comm/requester.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "grid/columns/celldata.h"
#include "grid/columns/cellformat.h"
#include "grid/columns/colcatalog.h"
#include "grid/engine/hqgrid.h"
#include "platform/wnd/wndtest.h"
#include "quotehost/quotesdata.h"
#include "tests/common/golden.h"
#include "tests/comm/livehost.h"
#include "tests/common/pictures.h"
#include "tests/grid/grid_fixture.h"

namespace {

class GridLiveTest : public LiveHostTest {
 protected:
  void SetUp() override {
    StartLiveHost("grid", kDate, 100000);
    if (HasFatalFailure()) return;
    g_bHostOnline[kQuoteHost] = TRUE;
    UseGridTestSettings();
    InitGridDrawing(1);
    m_wnd = std::make_unique<CGridOwnerWnd>();
    ASSERT_TRUE(m_wnd->Make(kWidth, kHeight));
    m_grid = std::make_unique<CHqGrid>();
    m_wnd->onAnswer = [this](int conn) { m_grid->OnAnswer(m_wnd->requester, conn == 1); };
    m_wnd->onPaint = [this](CDC* dc) {
      m_grid->m_nRefreshMode = 2;
      m_grid->PaintByMode(dc);
    };
    // The receive thread hands answers to the UI thread as the frame's sink does.
    HWND h = m_wnd->m_hWnd;
    m_decode = [h](const wire::AnswerHead&) { SendMessage(h, UM_ANSWER_ARRIVED, 0, 0); };
    m_grid->SetOwner(&m_owner, m_wnd.get(), CRect(0, 0, kWidth, kHeight), 0);
  }
  void TearDown() override {
    m_decode = nullptr;
    StopLiveHost();
    m_grid.reset();
    if (m_wnd && m_wnd->m_hWnd) m_wnd->DestroyWindow();
    g_bHostOnline[kQuoteHost] = FALSE;
  }
  // The list sorted by rise % descending, its first page taken.
  void ShowRisers() {
    m_grid->SetList(-1, 6);
    m_grid->SetupSort(TRUE, 14, TRUE, FALSE);
    ASSERT_TRUE(PumpUntil([&] { return m_grid->GetPagesTaken() >= 1; }));
  }
  std::string CodeOfRow(int row) const {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(m_grid->GetRow(row));
    return s ? s->Code : "";
  }

  static constexpr LONG kDate = 20240604;   // a Tuesday
  static constexpr int kWidth = 760, kHeight = 420;
  std::unique_ptr<CGridOwnerWnd> m_wnd;
  std::unique_ptr<CHqGrid> m_grid;
  TestGridOwner m_owner;
};

TEST_F(GridLiveTest, TheFirstPageIsTheHostsAndARefreshShowsPricesMoving) {
  ShowRisers();
  const int rows = m_grid->GetPageRows();
  ASSERT_GT(rows, 10);
  std::vector<std::string> expect;
  {
    auto lk = m_live.ReadLock();
    SortContext ctx;
    ctx.folder = &m_folder;
    std::vector<const LiveSecurity*> sorted = SortRows(ListMembers(m_live, 6), 14, 1, ctx);
    for (int i = 0; i < rows && i < static_cast<int>(sorted.size()); ++i)
      expect.push_back(sorted[static_cast<size_t>(i)]->code);
  }
  ASSERT_EQ(static_cast<size_t>(rows), expect.size());
  for (int i = 0; i < rows; ++i) EXPECT_EQ(expect[static_cast<size_t>(i)], CodeOfRow(i)) << "row " << i;

  // The page's last prices as shown, by security.
  auto shown = [&] {
    std::vector<std::pair<int, std::string>> out;
    for (int i = 0; i < rows; ++i) {
      CellData d;
      LoadCellData(g_pHqDataMgr->GetStockByIndex(m_grid->GetRow(i)), false, &d);
      CellOut o;
      FormatGridCell(*m_grid, 6, d, nullptr, 2, &o);
      out.emplace_back(m_grid->GetRow(i), o.text);
    }
    return out;
  };
  const auto before = shown();
  const QImage pictureBefore = QelTest::RenderWindow(m_wnd->m_hWnd);

  // Three minutes later the timer's refresh asks again (mode 2) and the answer repaints.
  m_live.SetClock([](LONG* d, LONG* t) {
    *d = kDate;
    *t = 100300;
  });
  m_live.Advance();
  m_grid->TimerRefresh();
  ASSERT_TRUE(PumpUntil([&] { return m_grid->GetPagesTaken() >= 2; }));
  int changed = 0;
  for (const auto& [index, text] : before) {
    CellData d;
    LoadCellData(g_pHqDataMgr->GetStockByIndex(index), false, &d);
    CellOut o;
    FormatGridCell(*m_grid, 6, d, nullptr, 2, &o);
    changed += text != o.text;
  }
  EXPECT_GT(changed, 0);
  EXPECT_NE(pictureBefore, QelTest::RenderWindow(m_wnd->m_hWnd));
}

TEST_F(GridLiveTest, APageLooksAsItsPicture) {
  ShowRisers();
  m_grid->SetCurRow(2);
  m_grid->RepaintFull();
  const QImage shot = QelTest::RenderWindow(m_wnd->m_hWnd);
  EXPECT_TRUE(MatchesGolden(shot, "grid/grid_page.png", 0.01, 40));
}

}  // namespace
