// CMainFrame::OnModuleCommand, message 6434: what the outside modules ask of the main window
// through the command callback, and the lookup of the security they name.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/util/appmsgbox.h"
#include "comm/dsconnect.h"
#include "comm/hostconnect.h"
#include "comm/sync/timedrefresh.h"
#include "commdlg/blockdlgs.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dstables.h"
#include "extlibs/jelk/jelk.h"
#include "formula/hostcallbacks.h"
#include "frame/framewndproc.h"
#include "frame/infocmds.h"
#include "frame/mainframe.h"
#include "app/settings/usersettings.h"
#include "frame/viewhelpers.h"
#include "login/accountkinds.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/dialogs/zxgsync.h"
#include "trade/modulehost.h"
#include "trade/orderquote.h"
#include "units/frameservices.h"
#include "units/viewmanager.h"

namespace {

// A record is usable unless its detail byte's high bit marks it as left over.
BOOL Usable(const StockInfo* s) { return s && !(static_cast<unsigned char>(s->cDetail) & 0x80); }

BOOL ExtInUse() {
  const CHostConnect* ext = GetHostConnect(kExtHost);
  return g_HasDS && ext && ext->IsConnected();
}

// The lookup by market and code: the numeric code in the two home markets, the extended-market
// map for the extended markets while that host is in use, else the code in every market.
const StockInfo* Lookup(int market, const std::string& code) {
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!store || code.empty()) return nullptr;
  if (market == 0 || market == 1) {
    const std::string six = code.substr(0, 6);
    for (char ch : six)
      if (!std::isdigit(static_cast<unsigned char>(ch))) return nullptr;
    return store->GetStockByIndex(store->GetIndexByNumCode(std::atol(six.c_str()), static_cast<short>(market)));
  }
  if (market > 1 && market < 126 && ExtInUse()) return store->FindExtStock(market, code.c_str());
  return store->FindStockByCode(code.c_str(), TRUE);
}

constexpr int kMaxModuleList = 9900;

BOOL IsFuturesMarket(int m) { return m == 28 || m == 29 || m == 30 || m == 42 || m == 47; }

// The share-transfer codes of market 0 live in market 44 of the extended host: that record, when
// there is one, replaces the one found.
const StockInfo* ShareTransferRecord(int market, const std::string& code, const StockInfo* found) {
  if (market != 0 || !g_HasSBMarket || code.empty() || (code[0] != '4' && code[0] != '8')) return found;
  if (!ExtInUse()) {
    int result = 0;
    ConnectDsHost(0, &result, 0);
  }
  const StockInfo* t = g_pHqDataMgr->FindExtStock(44, code.c_str());
  return t ? t : found;
}

}  // namespace

int ResolveRequestedSecurity(const char* requested, int market) {
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!store || !requested) return -1;
  std::string code(requested, strnlen(requested, 31));
  const StockInfo* s = nullptr;
  const BOOL option = code.find("-C-") != std::string::npos || code.find("-P-") != std::string::npos;
  if (option) {
    s = store->FindExtStockByName(code.c_str());
  } else {
    // The aliases of the modules: 33 and 35 stand for 34 and 36, 71 is tried as 31 first.
    int m = market == 33 ? 34 : market == 35 ? 36 : market == 71 ? 31 : market;
    s = Lookup(m, code);
    if (!Usable(s) && IsFuturesMarket(m)) {
      std::string upper = code;
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      s = Lookup(m, upper);
      if (!Usable(s) && m == 28) {
        s = nullptr;
        if (upper.size() == 5) s = Lookup(m, upper.substr(0, 2) + "1" + upper.substr(2));
      }
    }
    if (!Usable(s) && m == 31) s = Lookup(71, code);
    if (!Usable(s)) s = nullptr;
  }
  s = ShareTransferRecord(market, code, s);
  return s ? store->GetIndexOf(s) : -1;
}

int ResolveHandOverSecurity(const char* requested, int market) {
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!store || !requested) return -1;
  const std::string code(requested, strnlen(requested, 31));
  const StockInfo* s = Lookup(market, code);
  if (!Usable(s) && (market == 33 || market == 35)) s = Lookup(market == 33 ? 34 : 36, code);
  // A Hong Kong code goes to market 31; a miss there does not go back to 71.
  if (market == 71 || (s && s->nMarket == 71)) s = Lookup(31, code);
  if (!Usable(s)) s = nullptr;
  s = ShareTransferRecord(market, code, s);
  return s ? store->GetIndexOf(s) : -1;
}

OrderHandOver g_OrderHandOver{};

LRESULT CMainFrame::OnModuleCommand(WPARAM wParam, LPARAM lParam) {
  const int code = LOWORD(wParam);
  const int count = HIWORD(wParam);
  const CHqDataMgr* store = g_pHqDataMgr;
  switch (code) {
    case 9: case 14: {
      // A list of 9,900 securities or more is not a list the sector chooser takes.
      if (count >= kMaxModuleList || !lParam) return 0;
      const int* list = reinterpret_cast<const int*>(lParam);
      CAddToBlockDlg dlg(this);
      dlg.m_bChooseOnly = TRUE;
      if (dlg.DoModal() != IDOK || dlg.m_nChosen < -2) return 0;
      BOOL clear = FALSE;
      if (code == 9) AskClearBlockBeforeAdd(dlg.m_nChosen, &clear, FALSE);
      SaveGpListToBlock(list, count, dlg.m_nChosen, FALSE, clear);
      return 0;
    }
    case 10:
      GetOrOpenView("Grid");
      return 0;
    case 11: case 12: {
      const int i = ResolveRequestedSecurity(g_CalcCmdState.acCode, g_CalcCmdState.nSetcode);
      const StockInfo* s = store ? store->GetStockByIndex(i) : nullptr;
      if (!s) return 0;
      if (IsIconic()) ShowWindow(SW_RESTORE);
      SetForegroundWindow();
      ShowGpInCurView(s->Code, s->nMarket, code == 11 ? 1 : 0, static_cast<int>(lParam));
      return 0;
    }
    case 16:
      RefreshAllQuotesIfDue(lParam > 0 ? static_cast<int>(lParam) : 10, FALSE);
      return 0;
    case 18:
      if (GetCurGpIndex() < 0) {
        AppMessageBox(GetSafeHwnd(), "请切换到个股画面后,再使用[预警委托]功能!", MB_OK | MB_ICONWARNING);
        return 0;
      }
      PostMessage(WM_COMMAND, 5350, 0);
      return 0;
    case 22: {
      // The order window of the trading page asks for a security: it is shown, and its quote goes
      // to the window. The trading host's only order window is its page.
      if (!AssistBarShowsPage(2) || g_pDsConnectDlg || !store) return 0;
      OrderHandOver& h = g_OrderHandOver;
      h = OrderHandOver{};
      h.target = reinterpret_cast<HWND>(lParam);
      int market = g_CalcCmdState.nSetcode;
      if (market != 0 && market != 1 && GetExtMarketSlot(market) < 0) market = -1;
      if (market > 1 && g_HasDS && h.target) {
        const CHostConnect* ext = GetHostConnect(kExtHost);
        if (!(ext && ext->IsConnected())) {
          int result = 0;
          ConnectDsHost(0, &result, 0);
        }
      }
      const int i = ResolveHandOverSecurity(g_CalcCmdState.acCode, market);
      const StockInfo* s = store->GetStockByIndex(i);
      if (!s) return 0;
      if (GetComViewCurGp() != i) ShowGpInCurView(s->Code, s->nMarket, 0, 0);
      if (h.target && g_bHostOnline[kQuoteHost]) {
        h.market = s->nMarket;
        std::memcpy(h.code, s->Code, sizeof h.code);
        CurrQuote q{};
        store->GetCurrQuote(s, &q, nullptr, nullptr);
        SendQuoteToOrderWnd(h.target, s, &q, kOrderQuoteStored, GetSafeHwnd());
      }
      return 0;
    }
    case 23:
      PostMessage(WM_KEYDOWN, static_cast<WPARAM>(lParam), 0);
      return 0;
    case 24:
      PostMessage(WM_COMMAND, 605, 0);
      return 0;
    case 61: case 62:
      OpenFuncByKind(0, code == 61 ? 1001 : 1003);
      return 0;
    case 86:
      if (HasCurrentView() && g_ViewManager.m_pActiveView) g_ViewManager.m_pActiveView->SetFocus();
      return 0;
    case 25:
      if (!g_ViewManager.m_views.empty())
        if (CFrameWnd* f = g_ViewManager.m_views.front()->GetParentFrame()) f->ActivateFrame();
      if (m_wndTreeBar.GetSafeHwnd() && m_wndTreeBar.IsWindowVisible()) ShowSideBar(m_wndTreeBar, FALSE);
      return 0;
    case 26: {
      // The bar stays while it fills the frame without a quote host, or shows the futures page
      // with the futures account logged in.
      const BOOL noHost = g_nLoginMode == 2 && !g_bHostOnline[kQuoteHost];
      const BOOL futuresPage = AssistBarShowsPage(3) && IsCtpJyLogin();
      if (m_wndAssistBar.GetSafeHwnd() && !(noHost && m_wndAssistBar.IsMaximized()) && !futuresPage)
        ShowSideBar(m_wndAssistBar, FALSE);
      UserSettings.bRestShow = 0;
      if (HasCurrentView() && g_ViewManager.m_pActiveView) g_ViewManager.m_pActiveView->SetFocus();
      return 0;
    }
    case 30:
      if (g_nLoginMode == 2 && !g_bHostOnline[kQuoteHost]) return 0;
      if (m_wndAssistBar.GetSafeHwnd())
        m_wndAssistBar.SetMaximized(lParam == 0 ? !m_wndAssistBar.IsMaximized() : lParam == 1 ? TRUE : FALSE);
      return 0;
    case 34:
      if (g_nLoginMode == 2 && !g_bHostOnline[kQuoteHost]) return 0;
      if (!m_wndAssistBar.GetSafeHwnd()) return 0;
      if (m_wndAssistBar.IsMaximized()) m_wndAssistBar.SetMaximized(FALSE);
      m_wndAssistBar.PostMessage(WM_COMMAND, kBarCmdFloat, 0);
      return 0;
    case 33:
      ShowAssistBarPage(2);
      return 0;
    case 13: {
      // The chooser sets the sector-change flags on OK.
      const int i = ResolveRequestedSecurity(g_CalcCmdState.acCode, g_CalcCmdState.nSetcode);
      if (i >= 0) ShowAddToBlockDlg(i);
      return 0;
    }
    case 51:
      g_bReLogin = 1;
      CloseModalPopups();
      if (GetSafeHwnd()) PostMessage(WM_CLOSE, 0, 0);
      return 0;
    case 52:
      ReadRunType();
      return 0;
    case 28:
      // The stock trading login: stock trading (33002) logs in first, then shows its page.
      if (TradingEnabled() && g_ModuleEntry.pJelk_GetJyStatus &&
          !(g_ModuleEntry.pJelk_GetJyStatus(nullptr, nullptr, 0) & JELK_STATUS_LOGGED_IN))
        PostMessage(WM_COMMAND, 33002, 0);
      return 0;
    case 29: {
      // The trading ended. A trade-only login (login tab 2, no quote host, the bar filling the
      // frame) has nothing left to show: the program starts again.
      const BOOL tradeOnly = g_nLoginMode == 2 && !g_bHostOnline[kQuoteHost] &&
                             m_wndAssistBar.GetSafeHwnd() && m_wndAssistBar.IsMaximized();
      if (tradeOnly) {
        if (GetSafeHwnd()) {
          g_bReLogin = 1;
          CloseModalPopups();
          PostMessage(WM_CLOSE, 0, 0);
        }
        return 0;
      }
      OnModuleCommand(26, 0);
      if (TradingEnabled()) TradeLoginChanged(0);
      if (UserSettings.AutoCloud && g_bZxgChanged && SyncZxgCloud(this, kZxgUpload, 0, 0, 0)) g_bZxgChanged = 0;
      if (EmbUiSettings.ZXGUseZjzh) SyncTradeZxg(1, nullptr, FALSE);
      return 0;
    }
    default:
      // Waits for the home-page views: the home page script (55).
      return 0;
  }
}
