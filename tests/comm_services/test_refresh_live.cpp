// The refresh queue against the project's quote host behind a relay that holds every answer for
// 400 ms: 200 securities complete in batches, in list order, each asked once; the requests queued
// meanwhile follow in turn; a batch lost with its connection goes out again after the reconnect.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/reconnect.h"
#include "comm/refreshqueue.h"
#include "comm/wire/wirecodes.h"
#include "comm/wire/wirequotes.h"
#include "datastore/hqdatamgr.h"
#include "records/stockrecs.h"
#include "tests/comm_services/relayedhost.h"

namespace {

struct Told {
  UINT msg;
  WPARAM kind;
  LPARAM refreshed;
};

class RefreshQueueLiveTest : public RelayedHostTest {
 protected:
  void SetUp() override {
    StartRelayed("refresh");
    m_relay->SetDelayMs(400);
    m_queue.SetNotify([this](HWND, UINT m, WPARAM w, LPARAM l) {
      std::lock_guard<std::mutex> g(m_lock);
      m_told.push_back({m, w, l});
      m_cv.notify_all();
    });
    // The frame's 4045: answers of the queue's kind go to the queue, error answers too; after a
    // reconnect the login's answer goes to the relogin. On the frame the answers and the test's
    // calls into the queue share one thread; here they take turns under m_ui, so an answer is
    // never taken before the queue has marked its batch sent.
    m_sink.onAnswer = [this](int conn, const wire::AnswerHead& h) {
      std::lock_guard<std::mutex> ui(m_ui);
      if (h.answerKind == wire::kKindLogin && m_relogin) OnReloginAnswer();
      if (h.answerKind == kKindRefreshQueue) m_queue.OnAnswer(conn);
      std::lock_guard<std::mutex> g(m_lock);
      m_batchesSent = m_queue.GetBatchesSent();
      m_cv.notify_all();
    };
    m_answersBefore = m_sink.AnswerCount();
  }
  void TearDown() override {
    m_sink.onAnswer = nullptr;
    StopRelayed();
  }
  // Blocks until n requests are told, then until the sink has recorded `answers` answers since the
  // queue started (the last one is told from inside its delivery).
  bool WaitTold(size_t n, size_t answers) {
    std::unique_lock<std::mutex> lk(m_lock);
    if (!m_cv.wait_for(lk, std::chrono::milliseconds(kMustComeMs),
                       [&] { return m_told.size() >= n; }))
      return false;
    lk.unlock();
    return m_sink.WaitAnswers(m_answersBefore + answers, kMustComeMs);
  }
  // Waits until the queue has sent n batches, as counted after each answer it took.
  bool WaitBatchesSent(int n) {
    std::unique_lock<std::mutex> lk(m_lock);
    return m_cv.wait_for(lk, std::chrono::milliseconds(kMustComeMs),
                         [&] { return m_batchesSent >= n; });
  }
  // The codes of the securities the queue's answers held, in the order they came.
  std::vector<std::string> AnsweredCodes() {
    std::vector<std::string> out;
    for (size_t i = 0; i < m_sink.AnswerCount(); ++i) {
      Delivered d = m_sink.Answer(i);
      if (d.head.answerKind != kKindRefreshQueue || d.head.IsError()) continue;
      std::vector<wire::QuoteWire> entries;
      EXPECT_EQ(wire::Fault::None, wire::DecodeQuotesAnswer(d.body.data(), d.body.size(), &entries));
      for (const wire::QuoteWire& e : entries) out.push_back(e.key.code);
    }
    return out;
  }

  CRefreshQueue m_queue{nullptr};
  size_t m_answersBefore = 0;   // answers recorded when the queue started
  std::mutex m_ui;              // the frame's thread: the queue and the relogin
  bool m_relogin = false;       // the login's answer goes to the relogin
  std::mutex m_lock;            // what the answers leave for the test
  std::condition_variable m_cv;
  std::vector<Told> m_told;
  int m_batchesSent = 0;
};

TEST_F(RefreshQueueLiveTest, TwoHundredSecuritiesThroughASlowHostCompleteInOrder) {
  ASSERT_GE(g_pHqDataMgr->GetStockCount(0), 200);
  // Shenzhen rows 0..199 with an index the store does not hold in the middle (passed over).
  std::vector<int> list;
  for (int i = 0; i < 200; ++i) {
    if (i == 100) list.push_back(99999);
    list.push_back(i);
  }
  HWND wnd = m_frame.m_hWnd;
  int five[5] = {300, 301, 302, 303, 304};
  int ten[10] = {200, 201, 202, 203, 204, 205, 206, 207, 208, 209};
  {
    std::lock_guard<std::mutex> ui(m_ui);
    ASSERT_TRUE(m_queue.AddRequest(wnd, 4081, 7, 0, 0, list.data(), (int)list.size(), 0, nullptr));
    // Queued while it runs: another of the same kind (the running one is not replaced), another
    // kind.
    ASSERT_TRUE(m_queue.AddRequest(wnd, 4075, 7, 0, 0, five, 5, 0, nullptr));
    ASSERT_TRUE(m_queue.AddRequest(wnd, 4076, 7, 1, 0, ten, 10, 0, nullptr));
    EXPECT_EQ(3, m_queue.GetPendingCount());
  }

  ASSERT_TRUE(WaitTold(3, 5));   // 80 + 80 + 40, then one batch each
  ASSERT_EQ(3u, m_told.size());
  EXPECT_EQ(4081u, m_told[0].msg);
  EXPECT_EQ(0u, m_told[0].kind);
  EXPECT_EQ(200, m_told[0].refreshed);
  EXPECT_EQ(4075u, m_told[1].msg);
  EXPECT_EQ(5, m_told[1].refreshed);
  EXPECT_EQ(4076u, m_told[2].msg);
  EXPECT_EQ(1u, m_told[2].kind);
  EXPECT_EQ(10, m_told[2].refreshed);
  // Every security asked once, in list order.
  EXPECT_EQ(5, m_queue.GetBatchesSent());
  std::vector<std::string> want;
  for (int i : list)
    if (const StockInfo* s = g_pHqDataMgr->GetStockByIndex(i)) want.push_back(std::string(s->Code, strnlen(s->Code, 6)));
  for (int i : five) want.push_back(std::string(g_pHqDataMgr->GetStockByIndex(i)->Code, 6));
  for (int i : ten) want.push_back(std::string(g_pHqDataMgr->GetStockByIndex(i)->Code, 6));
  std::vector<std::string> got = AnsweredCodes();
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(want[i], got[i]) << i;
  EXPECT_EQ(0, m_queue.GetPendingCount());
  EXPECT_EQ(nullptr, m_queue.GetRunning());
}

TEST_F(RefreshQueueLiveTest, ABatchLostWithItsConnectionGoesOutAgainAfterTheReconnect) {
  std::vector<int> list;
  for (int i = 0; i < 100; ++i) list.push_back(i);
  // The second batch is lost: the host drops the connection before its answer.
  m_relay->StopAfter(m_relay->FramesPassed() + 1);   // the first batch's answer passes
  {
    std::lock_guard<std::mutex> ui(m_ui);
    ASSERT_TRUE(m_queue.AddRequest(m_frame.m_hWnd, 4081, 7, 0, 0, list.data(), 100, 0, nullptr));
  }
  ASSERT_TRUE(WaitBatchesSent(2));   // the first answer taken, the second batch sent
  m_relay->StopAfter(-1);
  m_relay->DropClient();
  ASSERT_TRUE(m_sink.WaitLost(kMustComeMs));
  std::unique_lock<std::mutex> ui(m_ui);
  EXPECT_EQ(2, m_queue.GetBatchesSent());
  m_queue.OnTimer();   // the batch is seen lost; its host is not back yet
  EXPECT_EQ(2, m_queue.GetBatchesSent());

  // The reconnect road brings the host back; the timer sends the lost batch again.
  OnQuoteConnLost();
  EXPECT_TRUE(OnReconnectStates(nullptr));
  EXPECT_EQ(kReconnectStepStarted, OnReconnectStep(kQuoteHost, ReconnectGates{}, nullptr));
  int code = m_sink.WaitResult(kMustComeMs);
  ASSERT_EQ(kConnectOk, code);
  m_relogin = true;
  size_t before = m_sink.AnswerCount();
  ASSERT_TRUE(OnReconnectResult(kQuoteHost, code));
  ui.unlock();
  ASSERT_TRUE(m_sink.WaitAnswers(before + 1, kMustComeMs));
  ui.lock();
  ASSERT_TRUE(g_bHostOnline[kQuoteHost]);
  m_queue.OnTimer();
  EXPECT_EQ(3, m_queue.GetBatchesSent());
  ui.unlock();
  ASSERT_TRUE(WaitTold(1, 3));   // two batches and the login again
  EXPECT_EQ(100, m_told[0].refreshed);
  std::vector<std::string> codes = AnsweredCodes();
  ASSERT_EQ(100u, codes.size());   // the lost batch's answer never came; its second one did
  EXPECT_EQ(std::string(g_pHqDataMgr->GetStockByIndex(80)->Code, 6), codes[80]);
}

}  // namespace
