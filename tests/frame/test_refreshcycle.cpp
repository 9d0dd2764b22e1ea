// The refresh cycle end to end against the project's quote host with its live demo market: the
// frame's message 4049 collects the composite view's security, asks the host for its snapshot,
// the answer comes back through the frame's answer dispatch into the store, and the view hears
// of it (2233).
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "app/appflags.h"
#include "comm/commmsg.h"
#include "datastore/hqdatamgr.h"
#include "frame/viewhelpers.h"
#include "frametestapp.h"
#include "tests/comm/livehost.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

class RefreshCycle : public LiveHostTest {
 protected:
  void SetUp() override { StartLiveHost("frame_cycle", 20240105, 103000); }
  void TearDown() override {
    CloseMainFrame(app);
    StopLiveHost();
  }
  CFrameTestApp& app = FrameTestApp();
};

TEST_F(RefreshCycle, ViewQuotesComeBackToTheStoreAndTheView) {
  const int index = g_pHqDataMgr->GetIndexByNumCode(600000, 1);
  ASSERT_GE(index, 0);
  CMainFrame* frame = nullptr;
  CComView* view = OpenLiveComView(app, m_sink, "600000", &frame);
  ASSERT_NE(nullptr, view);
  EXPECT_EQ(index, view->GetCurrentSecurity());
  // The view's chart asked for its data when it was placed; the background request waits for an
  // idle connection.
  ASSERT_TRUE(WaitConnectionIdle(*m_conn));
  CRecComView::Log().clear();
  const int sent = frame->GetRequestsSent(kKindViewQuotes);
  frame->SendMessage(kMsgViewQuotes, 0, 0);
  EXPECT_EQ(sent + 1, frame->GetRequestsSent(kKindViewQuotes));
  bool heard = false;
  for (int i = 0; i < 300 && !heard; ++i) {
    QelTest::Pump();
    for (const auto& g : CRecComView::Log()) heard = heard || (g.msg == kUmQuoteChanged && g.w == static_cast<WPARAM>(index));
    if (!heard) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(heard);
  CurrQuote q{};
  ASSERT_TRUE(g_pHqDataMgr->GetCurrQuote(g_pHqDataMgr->GetStockByIndex(index), &q, nullptr, nullptr));
  EXPECT_GT(q.fNow, 0.0f);
  m_sink.onAnswer = nullptr;
}

}  // namespace
