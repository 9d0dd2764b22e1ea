// CMainFrame::WindowProc: the registered messages shared with companion programs ("Stock",
// "_CLOSECLIENT", "Query_Account", ...), the state refresh 6419, the relay of 4054, the trading
// host's feedback 6752 and the strategy notice 6745, before the message map.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

#include "extlibs/ostrid/ostrid.h"
#include "info/data/infomine.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/globalobjects.h"
#include "comm/dsconnect.h"
#include "comm/hostconnect.h"
#include "comm/quotestored.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/classify/sessions.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "frame/framewndproc.h"
#include "frame/captionbar.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "frame/extmarketmenu.h"
#include "platform/docview/view.h"
#include "trade/handover.h"
#include "trade/orderquote.h"
#include "trade/temodulemgr.h"
#include "app/applogs.h"
#include "units/comview.h"
#include "units/comview2.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

constexpr UINT kMsgStateRefresh = 6419;
constexpr UINT kMsgRelayQuotes = 4054;
constexpr UINT kMsgTradeFeedback = 6752;

BOOL IsRegistered(UINT message, UINT registered) { return registered != 0 && message == registered; }

}  // namespace

int g_nZstDisplayMode = 0;
int g_bFuncKeysBlocked = 0;

BOOL RoutePluginMessage(const MSG* msg) {
  const UINT m = msg->message;
  auto toModule = [msg](const char* name) {
    g_TEModuleMgr.ForwardMessage(name, msg->message, msg->wParam, msg->lParam, 0);
  };
  if (m == 4066) {
    toModule("Arbitrage");
    return FALSE;
  }
  if (m == 4067) {
    toModule("QelTA_ZJLX");
    toModule("QelTA_Tuvrel");
    return FALSE;
  }
  if (m == 4080) {
    if (msg->wParam == 2) {
      INFO_AfterDataOK(static_cast<long>(msg->lParam));
      return TRUE;
    }
    if (msg->wParam >= 3 && msg->wParam <= 5) {
      for (int i = 0; i < g_TEModuleMgr.GetModuleNum(); ++i) {
        TEModuleSummary sum{};
        if (g_TEModuleMgr.GetModuleInfo(i, &sum)) toModule(sum.szName);
      }
      return TRUE;
    }
    return msg->wParam == 6;
  }
  if (m == 4083) {
    g_DebugLog.WriteLog("UM_GN_BKDATAOK_MSG");
    // Waits for the trading host's message translator, which takes it as 3033.
    return TRUE;
  }
  return FALSE;
}
int g_bRelayQuotesToViews = 0;
OutsideStockAsk g_OutsideStockAsk{};

void AnswerOutsideStockAsk(const StockInfo* sec, const CurrQuote& quote) {
  OutsideStockAsk& a = g_OutsideStockAsk;
  if (!sec || !a.replyWnd || a.pending || sec->nMarket != a.market ||
      std::strncmp(sec->Code, a.code, sizeof a.code) != 0)
    return;
  const HWND reply = a.replyWnd;
  a.replyWnd = nullptr;
  SendQuoteToOrderWnd(reply, sec, &quote, kOrderQuoteStored, g_pMainFrame ? g_pMainFrame->GetSafeHwnd() : nullptr);
}

namespace {
const bool g_quoteAskHooked = (g_pOnQuoteStored = AnswerOutsideStockAsk, true);
}  // namespace

int DecodeOutsideStock(WPARAM number) {
  if (number < 6000000 || number > 8000000) return -1;
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!store) return -1;
  char text[16];
  std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(number));
  const int market = text[0] == '6' ? 0 : text[0] == '7' ? 1 : -1;
  const char* code = text + 1;
  const StockInfo* s = nullptr;
  if (market >= 0) {
    const int i = store->GetIndexByNumCode(std::atol(code), static_cast<short>(market));
    s = store->GetStockByIndex(i);
  } else {
    s = store->FindStockByCode(code, TRUE);
  }
  if (!s) return -1;
  // A Hong Kong listing that left (its detail byte's high bit) is looked up in the other Hong Kong
  // market, and a market-31 listing while the extended host is not logged in.
  const CHostConnect* ext = GetHostConnect(kExtHost);
  const BOOL extUp = ext && ext->IsConnected();
  const BOOL left = (static_cast<unsigned char>(s->cDetail) & 0x80) != 0;
  int other = -1;
  if (s->nMarket == 71 && left) other = 31;
  else if (s->nMarket == 31 && (!extUp || left)) other = 71;
  if (other >= 0) {
    const StockInfo* t = store->FindExtStock(other, s->Code);
    if (t) s = t;
  }
  return store->GetIndexOf(s);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (HandleFrameMessage(message, wParam, lParam, &result)) return result;
  result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
  if ((message == WM_SIZE || message == WM_MOVE) && g_bMainFrameCreated) AfterSizeOrMove(message == WM_MOVE);
  return result;
}

void CMainFrame::AfterSizeOrMove(bool moved) {
  NotifyBrokerClient(moved ? 4 : 0);
  if (moved) return;
  // A side bar at its full height follows the frame's new height.
  for (CTreeBar* bar : {&m_wndTreeBar, &m_wndAssistBar})
    if (bar->GetSafeHwnd() && bar->IsMaximized()) bar->ReapplyFullSize();
}

BOOL CMainFrame::HandleFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  if (HandleClipboardMessage(message, wParam, lParam)) return TRUE;
  // The caption bar's title colour follows the activation: it is repainted at once. A menu loop
  // that ends and a deactivation tell the bar (its open menu button).
  if ((message == WM_ACTIVATE || message == WM_EXITMENULOOP) && m_pCaptionBar && m_pCaptionBar->GetSafeHwnd()) {
    if (message == WM_ACTIVATE) {
      m_pCaptionBar->Invalidate(FALSE);
      m_pCaptionBar->UpdateWindow();
    }
    if (message == WM_EXITMENULOOP || LOWORD(wParam) == WA_INACTIVE)
      m_pCaptionBar->PostMessage(kMsgCaptionMenuEnd, 0, 0);
    return FALSE;
  }
  if (message == 6043) {   // the index contribution dialog on tab wparam
    OnIndexContrib(wParam);
    return TRUE;
  }
  if (message == kMsgShowCurrentAgain) {
    const int index = GetCurGpIndex();
    const StockInfo* s = index >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (s) ShowGpInCurView(s->Code, s->nMarket, 0, 0);
    return TRUE;
  }
  if (message == WM_NCMBUTTONDOWN && ReleaseModelessDialog(wParam)) return TRUE;
  if (message == kMsgStateRefresh) {
    if (wParam >= 2 && wParam <= 4) {
      static const int kMode[] = {1, 0, 2};
      g_nZstDisplayMode = kMode[wParam - 2];
      return TRUE;
    }
    if (wParam > 1) return TRUE;
    if (wParam == 0) FreeIntradayCache();
    // Waits for the home-page views (the run module's home page, QS_PrepareHomePage, and the script
    // home page) and the information trees (6419 to the bar pages 3, 4, 6, 7 and 8).
    return TRUE;
  }
  if (message == kMsgRelayQuotes && g_bRelayQuotesToViews) {
    g_bRelayQuotesToViews = 0;
    for (CView* v : g_ViewManager.m_views)
      if (v && v->GetSafeHwnd()) v->PostMessage(kMsgRelayQuotes, wParam, lParam);
    return FALSE;
  }
  if (IsRegistered(message, g_uCloseClientMsg) || IsRegistered(message, g_uCloseAllClientMsg)) {
    // A close from outside counts only once the frame runs; it still saves.
    if (!g_bMainFrameCreated) return TRUE;
    g_bForceClose = 1;
    CloseModalPopups();
    PostMessage(WM_CLOSE, 0, 0);
    return TRUE;
  }
  if (IsRegistered(message, g_uStockMsg) || IsRegistered(message, g_uQueryTradeStockCodeMsg)) {
    if (g_HKVersion || g_QHVersion || g_DZVersion || g_pDsConnectDlg) return TRUE;
    if (wParam < 6000000 || wParam > 8000000) return TRUE;
    // The asking window in lparam gets the quote: the fresh one from the host while it is
    // connected, else the stored one at once.
    OutsideStockAsk& ask = g_OutsideStockAsk;
    ask = OutsideStockAsk{};
    ask.replyWnd = reinterpret_cast<HWND>(lParam);
    ask.pending = TRUE;
    const int index = DecodeOutsideStock(wParam);
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s) return TRUE;
    if (g_bHostOnline[kQuoteHost]) {
      ask.market = s->nMarket;
      std::memcpy(ask.code, s->Code, sizeof ask.code);
      ask.pending = FALSE;
    }
    ShowGpInCurView(s->Code, s->nMarket, 0, 0);
    if (ask.replyWnd && ask.pending) {
      CurrQuote q{};
      g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr);
      SendQuoteToOrderWnd(ask.replyWnd, s, &q, kOrderQuoteStored, GetSafeHwnd());
    }
    return TRUE;
  }
  if (IsRegistered(message, g_uRefreshAllHQMsg)) {
    RefreshAllQuotesIfDue(10, FALSE);
    return TRUE;
  }
  if (IsRegistered(message, g_uTipNumPravoletMsg)) return TRUE;
  if (IsRegistered(message, g_uQueryAccountMsg)) {
    // The account goes back to the window that asked, not to every window.
    char account[64] = {};
    if (wParam == 1 && IsTradeLoggedIn() && GetTradeAccountId(account, sizeof account) > 0) {
      HWND asker = reinterpret_cast<HWND>(lParam);
      if (asker && ::IsWindow(asker))
        ::PostMessage(asker, g_uReturnAccountMsg, static_cast<WPARAM>(std::strtoul(account, nullptr, 10)), 0);
    }
    return TRUE;
  }
  if (IsRegistered(message, g_uHqMineInfoMsg)) {
    std::vector<BYTE> list(static_cast<size_t>(kInfoMarkSecurities) * 8);
    StoreInfoMarks(list.data(), INFO_GetHqMineCount(list.data(), kInfoMarkSecurities));
    return TRUE;
  }
  if (IsRegistered(message, g_uSendMineMsg) || IsRegistered(message, g_uReReadGGBWMsg) ||
      IsRegistered(message, g_uGGCjzxTitleOKMsg)) {
    CView* v = g_ViewManager.m_pActiveView;
    if (HasCurrentView() && v && v->GetSafeHwnd() &&
        (v->IsKindOf(RUNTIME_CLASS(CComView)) || v->IsKindOf(RUNTIME_CLASS(CComView2))))
      v->SendMessage(message, wParam, lParam);
    return TRUE;
  }
  if (message == WM_COPYDATA) {
    const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    char code[7];
    if (block && ParseChangeCodeBlock(block->lpData, block->cbData, code)) {
      const StockInfo* s = code[0] && g_pHqDataMgr ? g_pHqDataMgr->FindStockByCode(code, TRUE) : nullptr;
      if (s) ShowGpInCurView(s->Code, s->nMarket, 0, 0);
      *result = TRUE;
      return TRUE;
    }
    // Waits for the companion-terminal mode's login window record: blocks of kind 7 for the
    // companion window go to the default procedure.
    return FALSE;
  }
  if (message == kMsgTradeFeedback) {
    switch (wParam) {
      case 8: case 11:
        return TRUE;
      case 5:
        // The trading host asks to be told of the main window again.
        NotifyTradeHostFrame();
        return TRUE;
      case 9: case 10:
        // The left bar pinned (9) or not (10): a change off full size returns it to its default.
        m_wndTreeBar.SetAltHeightMode(wParam == 9);
        return TRUE;
      case 12:
        if (EmbUiSettings.HasMsgBox) INFO_NotifyMsgBox(1, 0);
        return TRUE;
      default:
        for (CView* v : g_ViewManager.m_views)
          if (v && v->GetSafeHwnd() &&
              (v->IsKindOf(RUNTIME_CLASS(CComView)) || v->IsKindOf(RUNTIME_CLASS(CComView2))))
            v->SendMessage(kMsgTradeFeedback, wParam, lParam);
        return TRUE;
    }
  }
  return FALSE;
}
