// The quote hand-over to an order window.
#include "trade/orderquote.h"

#include <cstring>

#include "platform/win/winuser.h"
#include "platform/wnd/winapi.h"

void MakeOrderQuoteBlock(const StockInfo& sec, const CurrQuote* quote, OrderQuoteBlock* out) {
  std::memset(out, 0, sizeof *out);
  out->market = sec.nMarket;
  std::memcpy(out->code, sec.Code, strnlen(sec.Code, sizeof out->code - 1));
  std::memcpy(out->name, sec.Name, strnlen(sec.Name, sizeof out->name - 1));
  out->decimals = sec.nDecimals;
  out->volUnit = sec.fVolUnit;
  if (quote) out->quote = *quote;
}

BOOL SendQuoteToOrderWnd(HWND window, const StockInfo* sec, const CurrQuote* quote, int mode, HWND sender) {
  if (!sec || !window || !IsWindow(window)) return FALSE;
  OrderQuoteBlock block;
  MakeOrderQuoteBlock(*sec, quote, &block);
  COPYDATASTRUCT cds{};
  cds.dwData = static_cast<ULONG_PTR>(mode);
  cds.cbData = sizeof block;
  cds.lpData = &block;
  SendMessage(window, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&cds));
  return TRUE;
}
