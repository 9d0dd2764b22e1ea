// The quote hand-over to an order window: the block the window gets, and no send without a
// window or a security.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win/winuser.h"
#include "platform/wnd/wnd.h"
#include "tests/platform_wnd/testapp.h"
#include "trade/orderquote.h"

namespace {

class OrderWnd : public CWnd {
 public:
  struct Got {
    WPARAM sender;
    ULONG_PTR mode;
    DWORD size;
    OrderQuoteBlock block;
  };
  std::vector<Got> got;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_COPYDATA) {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
      Got g{w, cds->dwData, cds->cbData, {}};
      std::memcpy(&g.block, cds->lpData, std::min<size_t>(cds->cbData, sizeof g.block));
      got.push_back(g);
      return 1;
    }
    return CWnd::WindowProc(m, w, l);
  }
};

TEST(OrderQuote, TheOrderWindowGetsTheSecurityAndItsSnapshot) {
  EnsureQApp();
  StockInfo sec{};
  std::memcpy(sec.Code, "60000012", 9);   // a full code field: the block ends it
  std::strcpy(sec.Name, "NAME");
  sec.nMarket = 1;
  sec.nDecimals = 3;
  sec.fVolUnit = 100.0f;
  CurrQuote q{};
  q.fNow = 10.125f;
  q.fBuyPrice[4] = 10.08f;
  q.dwSellVol[4] = 77;
  q.dwExtra2 = 0x01020304u;

  OrderWnd order, sender;
  ASSERT_TRUE(order.CreateEx(0, nullptr, "order", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  ASSERT_TRUE(sender.CreateEx(0, nullptr, "sender", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  ASSERT_TRUE(SendQuoteToOrderWnd(order.GetSafeHwnd(), &sec, &q, kOrderQuoteStored, sender.GetSafeHwnd()));
  ASSERT_EQ(1u, order.got.size());
  const OrderWnd::Got& g = order.got[0];
  EXPECT_EQ(reinterpret_cast<WPARAM>(sender.GetSafeHwnd()), g.sender);
  EXPECT_EQ(static_cast<ULONG_PTR>(kOrderQuoteStored), g.mode);
  EXPECT_EQ(sizeof(OrderQuoteBlock), g.size);
  EXPECT_EQ(1, int(g.block.market));
  EXPECT_STREQ("60000012", g.block.code);
  EXPECT_STREQ("NAME", g.block.name);
  EXPECT_EQ(3, int(g.block.decimals));
  EXPECT_FLOAT_EQ(100.0f, float(g.block.volUnit));
  EXPECT_EQ(0, std::memcmp(&q, &g.block.quote, sizeof q));

  // No snapshot: the quote goes as zeros.
  ASSERT_TRUE(SendQuoteToOrderWnd(order.GetSafeHwnd(), &sec, nullptr, 0));
  ASSERT_EQ(2u, order.got.size());
  EXPECT_EQ(0u, uint32_t(order.got[1].block.quote.dwExtra2));   // a copy: the field is not aligned
  EXPECT_EQ(0u, order.got[1].mode);

  // No security, no window, a window gone: nothing is sent.
  EXPECT_FALSE(SendQuoteToOrderWnd(order.GetSafeHwnd(), nullptr, &q, 1));
  EXPECT_FALSE(SendQuoteToOrderWnd(nullptr, &sec, &q, 1));
  const HWND gone = order.GetSafeHwnd();
  order.DestroyWindow();
  EXPECT_FALSE(SendQuoteToOrderWnd(gone, &sec, &q, 1));
  EXPECT_EQ(2u, order.got.size());
  sender.DestroyWindow();
}

}  // namespace
