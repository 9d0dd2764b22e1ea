// The security an outside order window asks for by number ("Stock"): its quote goes back to the
// asking window, from the store at once while the quote host is away, else the fresh snapshot
// the decoders store, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/settings/globalobjects.h"
#include "comm/quotestored.h"
#include "datastore/marketclock.h"
#include "frame/framewndproc.h"
#include "keyguyfixture.h"
#include "trade/orderquote.h"

namespace {

class OrderWnd : public CWnd {
 public:
  std::vector<OrderQuoteBlock> got;
  std::vector<ULONG_PTR> modes;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_COPYDATA) {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
      OrderQuoteBlock b{};
      std::memcpy(&b, cds->lpData, std::min<size_t>(cds->cbData, sizeof b));
      got.push_back(b);
      modes.push_back(cds->dwData);
      return 1;
    }
    return CWnd::WindowProc(m, w, l);
  }
};

class OrderHandOverTest : public KeyGuyWindow {
 protected:
  void SetUp() override {
    KeyGuyWindow::SetUp();
    if (HasFatalFailure()) return;
    RegisterProgramMessages(g_ProgramDir);
    keptOnline = g_bHostOnline[kQuoteHost];
    ASSERT_TRUE(order.CreateEx(0, nullptr, "order", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    pf = g_pHqDataMgr->GetStockByIndex(g_pHqDataMgr->GetIndexByMarketCode("600000", 1));
    gs = g_pHqDataMgr->GetStockByIndex(g_pHqDataMgr->GetIndexByMarketCode("601398", 1));
    ASSERT_TRUE(pf && gs);
    stored.fNow = 10.5f;
    stored.dwVolume = 1234;
    g_pHqDataMgr->SetCurrQuote(pf->nMarket, pf->nRow, &stored, nullptr);
  }
  void TearDown() override {
    g_bHostOnline[kQuoteHost] = keptOnline;
    g_OutsideStockAsk = OutsideStockAsk{};
    order.DestroyWindow();
    KeyGuyWindow::TearDown();
  }
  void Ask(WPARAM number) {
    LRESULT r = 1;
    EXPECT_TRUE(frame->HandleFrameMessage(g_uStockMsg, number, reinterpret_cast<LPARAM>(order.GetSafeHwnd()), &r));
    EXPECT_EQ(0, r);
  }
  OrderWnd order;
  const StockInfo* pf = nullptr;
  const StockInfo* gs = nullptr;
  CurrQuote stored{};
  BOOL keptOnline = FALSE;
};

TEST_F(OrderHandOverTest, WithoutTheQuoteHostTheStoredQuoteGoesBackAtOnce) {
  g_bHostOnline[kQuoteHost] = FALSE;
  ASSERT_NE(0u, g_uStockMsg);
  // Out of range or not a security: nothing goes back.
  for (WPARAM n : {5999999ul, 8000001ul, 7999999ul}) Ask(n);
  EXPECT_TRUE(order.got.empty());
  Ask(7600000);
  ASSERT_EQ(1u, order.got.size());
  EXPECT_EQ(static_cast<ULONG_PTR>(kOrderQuoteStored), order.modes[0]);
  EXPECT_EQ(1, order.got[0].market);
  EXPECT_STREQ("600000", order.got[0].code);
  EXPECT_EQ(0, std::memcmp(&stored, &order.got[0].quote, sizeof stored));
  // The request stays pending: a snapshot arriving later is not sent again.
  ASSERT_NE(nullptr, g_pOnQuoteStored);
  g_pOnQuoteStored(pf, stored);
  EXPECT_EQ(1u, order.got.size());
}

TEST_F(OrderHandOverTest, WithTheQuoteHostTheFreshSnapshotGoesBackOnce) {
  g_bHostOnline[kQuoteHost] = TRUE;
  Ask(7600000);
  EXPECT_TRUE(order.got.empty());
  // The decoders' notice: another security's snapshot is not the asked one.
  ASSERT_EQ(&AnswerOutsideStockAsk, g_pOnQuoteStored);
  CurrQuote fresh = stored;
  fresh.fNow = 10.75f;
  g_pOnQuoteStored(gs, fresh);
  EXPECT_TRUE(order.got.empty());
  g_pOnQuoteStored(pf, fresh);
  ASSERT_EQ(1u, order.got.size());
  EXPECT_STREQ("600000", order.got[0].code);
  EXPECT_FLOAT_EQ(10.75f, order.got[0].quote.fNow);
  g_pOnQuoteStored(pf, fresh);
  EXPECT_EQ(1u, order.got.size());
  // A new request replaces the last one.
  Ask(7601398);
  g_pOnQuoteStored(pf, fresh);
  g_pOnQuoteStored(gs, fresh);
  ASSERT_EQ(2u, order.got.size());
  EXPECT_STREQ("601398", order.got[1].code);
}

}  // namespace
