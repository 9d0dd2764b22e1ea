// The quote hand-over to an order window: the security and its snapshot sent as one data-copy
// block to the window that asked for them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

#pragma pack(push, 1)
// The block the order window gets (WM_COPYDATA, dwData the mode, wparam the sending window).
struct OrderQuoteBlock {
  uint8_t market;        // 0
  char code[9];          // 1   NUL-ended
  char name[45];         // 10  NUL-ended, as the store holds it
  uint8_t decimals;      // 55  price decimals
  float volUnit;         // 56  shares per lot
  CurrQuote quote;       // 60
};
#pragma pack(pop)
static_assert(sizeof(OrderQuoteBlock) == 210, "the order quote block is 210 bytes");
static_assert(offsetof(OrderQuoteBlock, quote) == 60);

// The mode of a quote sent at once from the store.
constexpr int kOrderQuoteStored = 1;

// Fills the block of a security and its snapshot (a null snapshot leaves the quote zero).
void MakeOrderQuoteBlock(const StockInfo& sec, const CurrQuote* quote, OrderQuoteBlock* out);
// Sends the block to the order window (from the sender window, may be null): TRUE when the window
// exists and got it, FALSE for no window or no security.
BOOL SendQuoteToOrderWnd(HWND window, const StockInfo* sec, const CurrQuote* quote, int mode,
                         HWND sender = nullptr);
