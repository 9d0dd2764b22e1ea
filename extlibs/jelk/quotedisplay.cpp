// The host's quote display panel.
#include "extlibs/jelk/quotedisplay.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "extlibs/jelk/hosttext.h"
#include "extlibs/jelk/jelkhost.h"

namespace {
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
}

BOOL CQuoteDisplay::Create(CWnd* parent, const RECT& rect, UINT id) {
  if (!CreateEx(0, nullptr, "", kChild, rect, parent, id)) return FALSE;
  RECT market = {4, 4, 92, 200}, code = {96, 4, 186, 26}, quote = {190, 4, rect.right - rect.left - 4, 26};
  if (!m_market.Create(kChild | CBS_DROPDOWNLIST | WS_VSCROLL, market, this, kMarketId) ||
      !m_code.Create(kChild | WS_BORDER | ES_AUTOHSCROLL, code, this, kCodeId) ||
      !m_quote.Create("", kChild | SS_LEFT, quote, this, kQuoteId))
    return FALSE;
  m_market.AddString(HostDisplayText("上海期权").c_str());   // market kind 8
  m_market.AddString(HostDisplayText("深圳期权").c_str());   // market kind 9
  m_market.SetCurSel(0);
  m_code.SetLimitText(8);
  return TRUE;
}

// Eight digits name a contract of the chosen market; anything else shows nothing.
void CQuoteDisplay::Pick() {
  char text[32] = {};
  m_code.GetWindowText(text, sizeof text);
  std::string code(text);
  bool digits = code.size() == 8;
  for (char c : code) digits = digits && std::isdigit((unsigned char)c);
  m_host->ShowInQuoteDisplay(digits ? code : std::string(), m_market.GetCurSel() == 1 ? 9 : 8);
  Refresh();
}

void CQuoteDisplay::Refresh() {
  if (!m_quote.GetSafeHwnd()) return;
  const std::string& code = m_host->ShownCode();
  if (code.empty()) {
    m_quote.SetWindowText("");
    return;
  }
  unsigned char block[CJelkHost::kQuoteBlockSize];
  if (!m_host->QueryQuoteData(code.c_str(), m_host->ShownMarket(), 102, block, 1, 0, 0, 0, nullptr)) {
    m_quote.SetWindowText(HostDisplayText("无行情").c_str());
    return;
  }
  float v[3];
  const size_t offsets[3] = {20, 61, 101};
  for (int i = 0; i < 3; ++i) std::memcpy(&v[i], block + offsets[i], sizeof(float));
  char line[128];
  std::snprintf(line, sizeof line, "最新 %.4f  买一 %.4f  卖一 %.4f", v[0], v[1], v[2]);
  m_quote.SetWindowText(HostDisplayText(line).c_str());
}

std::string CQuoteDisplay::QuoteText() const {
  char text[256] = {};
  if (m_quote.GetSafeHwnd()) ::GetWindowText(m_quote.GetSafeHwnd(), text, sizeof text);
  return text;
}

LRESULT CQuoteDisplay::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND &&
      ((LOWORD(wParam) == kCodeId && HIWORD(wParam) == EN_CHANGE) ||
       (LOWORD(wParam) == kMarketId && HIWORD(wParam) == CBN_SELCHANGE))) {
    Pick();
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
