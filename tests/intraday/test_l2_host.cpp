// The Level-2 lists of 600000 against the project's quote host with its live demo market over the
// loopback: the first pages hold the host's trades and orders of the day; two minutes on, the
// 500 ms poll asks the host's total and then fetches the missing records; both lists painted into
// pictures of the test's folder.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "comm/requester.h"
#include "datastore/hqdatamgr.h"
#include "intraday/l2lists.h"
#include "tests/comm/livehost.h"
#include "tests/common/testfolders.h"
#include "tests/common/unitinfo.h"
#include "tests/intraday/zsttest.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"

namespace {

constexpr LONG kDate = 20240105;

template <class Base>
class HostList : public Base {
 public:
  HostList(int style, int slot) : Base(TestUnitInfo(style, slot)) {}

 protected:
  LRESULT SendToView(UINT msg, WPARAM, LPARAM) override {
    if (msg == kUmGetCommId) g_CurRequest.requesterId = (WORD)(0x0401 + (++m_seq % 2));
    return 0;
  }
  int m_seq = 0;
};

class L2HostTest : public LiveHostTest {
 protected:
  void SetUp() override {
    ServerDate = kDate;
    zt::SetClock(kDate, 10, 0);
    StartLiveHost("l2host", kDate, 100000, {"cache"}, 0, true);
    g_bHostOnline[0] = TRUE;
    g_bL2Server = 1;
    g_PredInputs.bShL2Right = 1;
    m_decode = [this](const wire::AnswerHead& h) {
      std::lock_guard<std::mutex> g(m_lock);
      int unit = 0, sub = 0;
      SplitUnitAnswerKind(h.answerKind, &unit, &sub);
      if (unit == 0 && m_trades) m_trades->UnitProc(kUmAnswer, (WPARAM)sub, 0);
      if (unit == 1 && m_orders) m_orders->UnitProc(kUmAnswer, (WPARAM)sub, 0);
    };
  }
  void TearDown() override {
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_trades = nullptr;
      m_orders = nullptr;
    }
    StopLiveHost();
    g_bHostOnline[0] = FALSE;
    g_bL2Server = 0;
    g_PredInputs.bShL2Right = 0;
    SetLocalTimeSource(nullptr);
  }
  // Sends what f sends (under the lock) and waits for its answer.
  template <class F>
  void Exchange(F f) {
    const size_t before = m_sink.AnswerCount();
    {
      std::lock_guard<std::mutex> g(m_lock);
      f();
    }
    ASSERT_TRUE(m_sink.WaitAnswers(before + 1, kMustComeMs));
  }
  std::mutex m_lock;
  CUnitBase* m_trades = nullptr;
  CUnitBase* m_orders = nullptr;
};

TEST_F(L2HostTest, TheListsHoldTheHostsRecordsAndFollowThem) {
  UseTestScheme();
  g_DrawToolkit.CreateSchemeObjects();
  // A volume filter every order passes: the order list shows its banner.
  UserSettings.FilterWTVol = 1;
  UserSettings.FilterCJVol = 0;
  UserSettings.FilterB = UserSettings.FilterS = UserSettings.FilterOT = 1;
  StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket("600000", 1);
  ASSERT_NE(nullptr, s);
  const int index = g_pHqDataMgr->GetIndexOf(s);
  HostList<TICK2_UNIT> trades(kL2PageStyle, 0);
  HostList<ORDER_UNIT> orders(kL2PanelStyle, 1);
  trades.UnitProc(kUmSetSecurity, (WPARAM)index, 0);
  orders.UnitProc(kUmSetSecurity, (WPARAM)index, 0);
  ASSERT_EQ(1, trades.m_bL2Trades);
  ASSERT_EQ(1, orders.m_bL2Orders);
  trades.m_rcLocal = CRect(0, 0, 900, 500);
  orders.m_rcLocal = CRect(0, 0, 240, 500);
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_trades = &trades;
    m_orders = &orders;
  }
  ASSERT_NO_FATAL_FAILURE(Exchange([&] { trades.UnitProc(kUmRequestData, 0, 0); }));
  ASSERT_NO_FATAL_FAILURE(Exchange([&] { orders.UnitProc(kUmRequestData, 0, 0); }));
  size_t hostTrades = 0, hostOrders = 0;
  {
    auto lock = m_live.ReadLock();
    const LiveSecurity* ls = m_live.Find(1, "600000");
    ASSERT_NE(nullptr, ls);
    hostTrades = ls->ticks.size();
    hostOrders = ls->orders.size();
  }
  ASSERT_GT(hostTrades, 0u);
  ASSERT_GT(hostOrders, 0u);
  std::unique_lock<std::mutex> lock(m_lock);
  EXPECT_EQ(std::min<int>((int)hostTrades, 900), trades.m_nTickCount);
  EXPECT_EQ((LONG)hostTrades, trades.m_nNextPos);
  EXPECT_EQ(std::min<int>((int)hostOrders, 900), orders.m_nOrderCount);
  const int tradesBefore = trades.m_nTickCount, ordersBefore = orders.m_nOrderCount;
  lock.unlock();

  // Two minutes on: each list asks the host's total, then fetches what it misses.
  m_live.SetClock([](LONG* d, LONG* t) {
    *d = kDate;
    *t = 100200;
  });
  m_live.Advance();
  zt::SetClock(kDate, 10, 2);
  for (int k = 0; k < 2; ++k) {
    ASSERT_NO_FATAL_FAILURE(Exchange([&] { trades.UnitProc(kUmTimer, kL2PollTimer, 0); }));
    ASSERT_NO_FATAL_FAILURE(Exchange([&] { orders.UnitProc(kUmTimer, kL2PollTimer, 0); }));
  }
  lock.lock();
  EXPECT_GT(trades.m_nTickCount, tradesBefore);
  EXPECT_GT(trades.m_nNewCount, 0);
  EXPECT_EQ(trades.m_nTickCount - 1, trades.m_nLastRow);   // at the newest: follows
  EXPECT_GT(orders.m_nOrderCount, ordersBefore);
  EXPECT_EQ(orders.m_nOrderCount - 1, orders.m_nLastRow);

  // Both painted from the records held.
  const std::string root = MakeTestRoot("l2pictures");
  Canvas tp(900, 500, 0xFF0A0A0Au), op(240, 500, 0xFF0A0A0Au);
  tp.dc.SetBkMode(TRANSPARENT);
  op.dc.SetBkMode(TRANSPARENT);
  trades.Draw(&tp.dc);
  orders.Draw(&op.dc);
  EXPECT_GT(trades.m_nPageRows, 0);
  EXPECT_GT(orders.m_nPageRows, 0);
  EXPECT_TRUE(tp.img.save(QString::fromStdString(root + "/pertrade.png")));
  EXPECT_TRUE(op.img.save(QString::fromStdString(root + "/orders.png")));
}

}  // namespace
