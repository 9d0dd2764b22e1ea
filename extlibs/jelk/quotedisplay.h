// The trading host's quote display: a panel of its frame in which the user picks an option
// contract (market and eight-digit code) and sees its last price, bid 1 and ask 1. What it shows
// is what the host answers add-ins that follow the display (quote data kinds 124 and 126).
#pragma once

#include <string>

#include "platform/ctl/controls.h"
#include "platform/wnd/wnd.h"

class CJelkHost;

class CQuoteDisplay : public CWnd {
 public:
  enum : UINT { kMarketId = 1, kCodeId = 2, kQuoteId = 3 };
  explicit CQuoteDisplay(CJelkHost* host) : m_host(host) {}
  BOOL Create(CWnd* parent, const RECT& rect, UINT id);
  // Reads the shown contract's quote again (the frame's timer).
  void Refresh();
  std::string QuoteText() const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Pick();
  CJelkHost* m_host;
  CComboBox m_market;
  CEdit m_code;
  CStatic m_quote;
};
