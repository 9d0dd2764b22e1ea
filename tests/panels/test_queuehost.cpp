// The order queue panel against the project's quote host with its live demo market: the unit's
// request 1319 carries the stamp it holds, the answer fills the store's queue and the panel's
// entries; with the snapshot's stamp held the host sends no queue and the marks stay.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/predicates.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/hqdatamgr.h"
#include "panels/queueunit.h"
#include "quotehost/livemarket.h"
#include "tests/comm/livehost.h"
#include "tests/common/offscreen.h"
#include "tests/common/unitinfo.h"
#include "units/unitmsg.h"

namespace {

class QueueHostTest : public LiveHostTest {
 protected:
  void SetUp() override {
    g_bL2Server = 1;
    g_PredInputs.bShL2Right = 1;
    StartLiveHost("queue", 20240105, 143000);
    g_pHqProtocol = &m_proto;
    g_bHostOnline[0] = TRUE;
  }
  void TearDown() override {
    g_bHostOnline[0] = FALSE;
    g_pHqProtocol = nullptr;
    StopLiveHost();
    g_bL2Server = 0;
    g_PredInputs.bShL2Right = 0;
  }
  // The unit's request and, when one was sent, its answer handed to the unit on delivery.
  bool Exchange(QUEUE_UNIT* u) {
    m_decode = [u](const wire::AnswerHead&) { u->UnitProc(kUmAnswer, 0, 0); };
    const size_t before = m_sink.AnswerCount();
    g_CurRequest.requesterId = 0x0401;
    u->UnitProc(kUmTimer, 4372, 0);
    const bool answered = m_sink.WaitAnswers(before + 1, 30000);
    m_decode = nullptr;
    return answered && !m_sink.Answer(before).head.IsError();
  }
};

TEST_F(QueueHostTest, TheUnitsRequestFillsItsQueueFromTheHost) {
  const int index = g_pHqDataMgr->GetIndexByMarketCode("600000", 1);
  ASSERT_GE(index, 0);
  BestOrderQueue live;
  {
    auto lk = m_live.ReadLock();
    const LiveSecurity* s = m_live.Find(1, "600000");
    ASSERT_NE(nullptr, s);
    live = s->queue;
  }
  ASSERT_GT(+live.wBuyOrders, 0);
  auto u = std::make_unique<QUEUE_UNIT>(TestUnitInfo(0, 2));
  u->UnitProc(kUmSetSecurity, (WPARAM)index, 0);
  u->UnitProc(kUmSetRect, 0, 400 | (300 << 16));
  ASSERT_EQ(1, u->m_bL2[0]);
  ASSERT_TRUE(Exchange(u.get()));
  EXPECT_EQ(1, u->bAnswered);
  EXPECT_EQ(0, std::memcmp(&live, &u->queue, sizeof live));
  BestOrderQueue stored;
  ASSERT_TRUE(g_pHqDataMgr->GetOrderQueue(g_pHqDataMgr->GetStockByIndex(index), &stored));
  EXPECT_EQ(0, std::memcmp(&live, &stored, sizeof live));
  // The first classification shows the queue as it is.
  PaintOffscreen(400, 300, [&u](CDC* dc) { u->PaintTo(dc); });
  const int n = std::min<int>(live.wBuyOrders, kQueueListed);
  ASSERT_EQ(n, u->shown[0].count);
  for (int k = 0; k < n; ++k) {
    EXPECT_EQ(+live.wBuyQueue[k], +u->shown[0].volume[k]) << k;
    EXPECT_EQ(kQueueSame, u->shown[0].state[k]) << k;
  }
  // The stamp held: the host answers without a queue and the store keeps it.
  ASSERT_TRUE(Exchange(u.get()));
  EXPECT_EQ(0, std::memcmp(&live, &u->queue, sizeof live));
}

}  // namespace
