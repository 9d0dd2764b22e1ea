// The trading host's quote display: a panel of its frame in which the user picks an option
// contract (market and eight-digit code) and sees its last price, bid 1 and ask 1. What it shows
// is what the host answers add-ins that follow the display (quote data kinds 124 and 126).
// Its second row orders the shown contract through the add-in's quote-panel order and shows the
// answer; its flash-order button runs the add-in's quick order for the shown security.
#pragma once

#include <string>

#include "platform/ctl/controls.h"
#include "platform/wnd/wnd.h"

class CJelkHost;

class CQuoteDisplay : public CWnd {
 public:
  enum : UINT { kMarketId = 1, kCodeId = 2, kQuoteId = 3, kSideId = 4, kKindId = 5, kPriceId = 6,
                kQuantityId = 7, kOrderId = 8, kResultId = 9, kFlashId = 10 };
  static constexpr int kHeight = 58;
  explicit CQuoteDisplay(CJelkHost* host) : m_host(host) {}
  BOOL Create(CWnd* parent, const RECT& rect, UINT id);
  // Reads the shown contract's quote again (the frame's timer).
  void Refresh();
  std::string QuoteText() const;
  // Orders the shown contract with the second row's entries; the answer is shown in the row.
  void PlaceOrder();
  std::string ResultText() const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Pick();
  CJelkHost* m_host;
  CComboBox m_market;
  CEdit m_code;
  CStatic m_quote;
  CComboBox m_side, m_kind;
  CEdit m_price, m_quantity;
  CButton m_order, m_flash;
  CStatic m_result;
};
