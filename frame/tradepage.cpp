// The trading host's page on the assistant bar: made by the host inside this window, sized with
// it, and handed the order messages with the security's code, name and book.
#include "frame/tradepage.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "datastore/hqdatamgr.h"
#include "units/schemerecs.h"
#include "trade/handover.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"

IMPLEMENT_DYNAMIC(CModulePageHost, CWnd)
IMPLEMENT_DYNCREATE(CJelkPageHost, CModulePageHost)
IMPLEMENT_DYNCREATE(CCtpPageHost, CModulePageHost)

namespace {

bool IsPageOrderMessage(UINT message) {
  return (message >= 6469 && message <= 6473) || (message >= 6480 && message <= 6486);
}

}  // namespace

LPARAM OrderSecurityArg(int index, bool flash) {
  return flash ? -(static_cast<LPARAM>(index) + 1) : static_cast<LPARAM>(index);
}

int OrderSecurityIndex(LPARAM arg, bool* flash) {
  if (flash) *flash = arg < 0;
  if (arg >= 0) return arg > INT_MAX ? -1 : static_cast<int>(arg);
  return arg < -static_cast<LPARAM>(INT_MAX) - 1 ? -1 : static_cast<int>(-(arg + 1));
}

BOOL BuildPageOrder(UINT message, WPARAM level, LPARAM security, JelkPageOrder* order) {
  if (!order || !IsPageOrderMessage(message) || !g_pHqDataMgr) return FALSE;
  bool flash = false;
  int index = -1;
  if (message == 6473) {
    index = level > static_cast<WPARAM>(INT_MAX) ? -1 : static_cast<int>(level);
    level = 0;
  } else {
    index = OrderSecurityIndex(security, &flash);
  }
  if (index < 0) return FALSE;
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
  if (!s) return FALSE;
  JelkPageOrder o{};
  o.message = static_cast<int32_t>(message);
  o.level = level <= 22 ? static_cast<int32_t>(level) : 0;
  o.flash = flash ? 1 : 0;
  o.market = static_cast<int16_t>(s->nMarket);
  std::snprintf(o.code, sizeof o.code, "%.*s", static_cast<int>(sizeof s->Code), s->Code);
  std::snprintf(o.name, sizeof o.name, "%.*s", static_cast<int>(sizeof s->Name), s->Name);
  o.decimals = s->nDecimals;
  CurrQuote q{};
  BookLevels6to10 deep{};
  if (g_pHqDataMgr->GetCurrQuote(s, &q, &deep, nullptr)) {
    float bid[10], ask[10];
    for (int i = 0; i < 5; ++i) {
      bid[i] = q.fBuyPrice[i];
      ask[i] = q.fSellPrice[i];
      bid[i + 5] = deep.fBuyPrice[i];
      ask[i + 5] = deep.fSellPrice[i];
    }
    const float last = q.fNow > 0 ? q.fNow : q.fPrevClose;
    std::memcpy(o.bid, bid, sizeof bid);
    std::memcpy(o.ask, ask, sizeof ask);
    std::memcpy(&o.last, &last, sizeof last);
  }
  *order = o;
  return TRUE;
}

LRESULT CModulePageHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      if (r != -1) m_hPage = MakePage(m_hWnd);
      return r;
    }
    case WM_SIZE:
      if (m_hPage && ::IsWindow(m_hPage)) ::MoveWindow(m_hPage, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      break;
    case WM_DESTROY:
      m_hPage = nullptr;
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// The pages take the program's look as they are made.
HWND CJelkPageHost::MakePage(HWND parent) {
  HWND page = g_ModuleEntry.pJelk_CreatePageWnd ? g_ModuleEntry.pJelk_CreatePageWnd(parent) : nullptr;
  if (page) SendSchemeToTradeUnit();
  return page;
}

LRESULT CJelkPageHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageOrderMessage(message)) {
    JelkPageOrder o;
    if (!g_ModuleEntry.pJelk_PageOrder || !BuildPageOrder(message, wParam, lParam, &o)) return 0;
    const TradeCallScope busy;
    return g_ModuleEntry.pJelk_PageOrder(&o);
  }
  return CModulePageHost::WindowProc(message, wParam, lParam);
}

HWND CCtpPageHost::MakePage(HWND parent) {
  using MakeFn = HWND (*)(HWND);
  auto make = reinterpret_cast<MakeFn>(OptModuleEntry(kOptFutures, "CTP_CreatePageWnd"));
  HWND page = make ? make(parent) : nullptr;
  if (page) SendSchemeToFuturesUnit();
  return page;
}
