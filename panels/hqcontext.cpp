// HQ_UNIT's trading hand-over: the book row under a point, the quick-trade menu of a click, the
// double click (quick trade by row, the ex-rights window), the context menu and the next related
// security shown in the active view.
#include <cstring>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/dsconnect.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "panels/hq10unit.h"
#include "panels/hqunit.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "toolkit/newmenu.h"
#include "trade/trademenu.h"
#include "units/frameservices.h"

namespace {

constexpr UINT kPanelMenu = 455, kPanelSubMenu = 15;
// Bases for row 0: a click on an ask row buys and one on a bid row sells, so ask rows 0 to 4 send
// 5091 to 5095 and bid rows 5111 to 5115, the numbers BookCommandAt describes.
constexpr UINT kCmdQuickBuy = 5091, kCmdQuickSell = 5111, kCmdExRights = 33768;

bool FundMarket(int m) { return m == 33 || m == 34 || m == 35 || m == 36 || (m >= 56 && m <= 59); }
bool WealthMarket(int m) { return m == 35 || m == 36; }

// Null also when the main window object exists but has no window handle yet, so callers need a
// single test before sending commands.
CWnd* MainWindow() {
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  return main && main->GetSafeHwnd() ? main : nullptr;
}

}  // namespace

// Reports at most one hit: asks are tried first, then bids, then the price cell. It relies on the
// rectangles of the last layout; a row that was not laid out is empty and can't be hit.
HqBookHit HQ_UNIT::BookRowAt(CPoint pt) const {
  HqBookHit hit;
  for (int r = 0; r < 5 && hit.sellRow < 0; ++r)
    if (!sellRowRects[r].IsRectEmpty() && sellRowRects[r].PtInRect(pt)) hit.sellRow = r;
  for (int r = 0; r < 5 && hit.sellRow < 0 && hit.buyRow < 0; ++r)
    if (!buyRowRects[r].IsRectEmpty() && buyRowRects[r].PtInRect(pt)) hit.buyRow = r;
  hit.price = hit.sellRow < 0 && hit.buyRow < 0 && !priceRect.IsRectEmpty() && priceRect.PtInRect(pt);
  return hit;
}

bool HQ_UNIT::TradesByDoubleClick() const { return QuickOrderByDblClick() != FALSE; }

bool HQ_UNIT::QuickTradeMenuAt(CPoint pt) {
  // While a double click places orders, the single click must not open a menu; OnDoubleClick then
  // does the trading.
  if (!m_pStock || !CanQuickTrade(m_pStock) || TradesByDoubleClick()) return false;
  const HqBookHit hit = BookRowAt(pt);
  if (!hit.Any()) return false;
  CNewMenu menu;
  if (!menu.CreatePopupMenu()) return false;
  // -1 stands for "not hit" in each of the three places, so the price cell is passed as 0 or -1
  // like a row index.
  MarketMenuHasTrade(&menu, hit.sellRow, hit.buyRow, hit.price ? 0 : -1, m_bExtSecurity, TRUE);
  ShowPanelMenu(&menu, pt);
  return true;
}

void HQ_UNIT::OnDoubleClick(CPoint pt) {
  if (!m_pStock) return;
  CWnd* main = MainWindow();
  if (CanQuickTrade(m_pStock) && TradesByDoubleClick() && main) {
    const HqBookHit hit = BookRowAt(pt);
    // Posted, so the order command runs after this handler has returned. Ask row 2 sends 5091 + 2
    // = 5093.
    if (hit.sellRow >= 0) main->PostMessage(WM_COMMAND, kCmdQuickBuy + hit.sellRow, 0);
    else if (hit.buyRow >= 0) main->PostMessage(WM_COMMAND, kCmdQuickSell + hit.buyRow, 0);
  }
  const bool warrant = GetStockClass(m_pStock->nMarket, m_pStock->Code) == kClassSzWarrant ||
                       GetStockClass(m_pStock->nMarket, m_pStock->Code) == kClassShWarrant;
  // The rest belongs to the band alone. The order branch above does not return, so a double click
  // on a book row normally ends here, being outside the band.
  if (m_bExtSecurity || m_bIndex || warrant || !DisclaimerBand(m_rcLocal, compact).PtInRect(pt)) return;
  // A government or corporate bond with a valuation switches between the exchange's data and
  // the valuation view in the band.
  if ((m_bClass13or2 || m_bClass3or14) && values.valuationDate > 0) {
    // The choice is a user setting rather than state of this unit, so it holds for the next bond
    // as well; the repaint shows it at once.
    UserSettings.ForceUseCSIBond = !UserSettings.ForceUseCSIBond;
    Paint(0, 0);
    return;
  }
  if (!m_bBondClass && m_nLayoutFamily == 0 && main) main->SendMessage(WM_COMMAND, kCmdExRights, 0);
}

// Each entry is inserted at position 0, so the code runs bottom to top: the entry added last
// stands first in the menu, and a separator has to be added before the entries it sits under.
void HQ_UNIT::PrepareContextMenu(CNewMenu* menu, CPoint pt) const {
  if (!menu || !m_pStock) return;
  auto top = [menu](UINT id, const char* gbText) {
    if (id == 0) menu->InsertMenuItem(0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    else menu->InsertMenuItem(0, MF_BYPOSITION | MF_STRING, id, ToTradStr(gbText));
  };
  if (m_bAShareClass) {
    top(0, nullptr);
    top(5069, "买卖盘和分笔成交显示金额");
  }
  if (!CanQuickTrade(m_pStock)) return;
  const int market = m_pStock->nMarket;
  // Tested ahead of the market branches, so such a code gets the combination entries whatever its
  // market.
  if (Is888Code(m_pStock)) {
    top(5310, "一键式组合卖出\t223");
    top(5280, "一键式组合买入\t221");
  } else if (m_bExtSecurity && FundMarket(market)) {
    top(0, nullptr);
    top(5310, WealthMarket(market) ? "退出理财\t223" : "赎回该基金\t223");
    top(5280, WealthMarket(market) ? "参与理财\t221" : "申购该基金\t221");
  } else if (market == 51) {
    if (g_DZVerType == 1) top(5070, "进入Zembrak吧");
    // These are the row 0 commands, offered without a hit on the book.
    top(5111, "快速卖出");
    top(5091, "快速买入");
  } else {
    const HqBookHit hit = BookRowAt(pt);
    if (!hit.Any()) return;
    // The quick-trade entries go in at the top; the separator stands between them and the rest.
    top(0, nullptr);
    MarketMenuHasTrade(menu, hit.sellRow, hit.buyRow, hit.price ? 0 : -1, m_bExtSecurity, TRUE);
  }
}

void HQ_UNIT::OnContextMenu(CPoint pt) {
  CNewMenu menu;
  if (!menu.LoadMenu(kPanelMenu)) return;
  CMenu* sub = menu.GetSubMenu(kPanelSubMenu);
  // The submenu belongs to the local menu, which has to live until tracking ends. If it is not a
  // CNewMenu the cast gives null and no menu appears.
  auto* popup = dynamic_cast<CNewMenu*>(sub);
  if (!popup) return;
  PrepareContextMenu(popup, pt);
  ShowPanelMenu(popup, pt);
}

void HQ_UNIT::ShowPanelMenu(CMenu* menu, CPoint pt) {
  Paint(0, 0);
  CWnd* main = MainWindow();
  if (!menu || !main || !m_pView || !m_pView->GetSafeHwnd()) return;
  // From unit to view to screen: a click at (10, 20) in a unit placed at (300, 100) is (310, 120)
  // in the view. The main window owns the popup, so the chosen command goes there.
  CPoint screen(pt.x + m_rcUnit.left, pt.y + m_rcUnit.top);
  m_pView->ClientToScreen(&screen);
  menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, main);
}

// Walks the related list as a ring from the current security and returns the first entry the store
// can find. With four entries and the current one at 2 it tries 3, 0 and 1, never 2 itself; null
// means that none was found or the current code isn't in the list.
const StockInfo* HQ_UNIT::NextRelatedSecurity() const {
  if (relatedCount <= 1 || !m_pStock || !g_pHqDataMgr) return nullptr;
  int at = -1;
  for (int i = 0; i < relatedCount && at < 0; ++i)
    if (std::strncmp(related[i].Code, m_pStock->Code, sizeof related[i].Code) == 0) at = i;
  if (at < 0) return nullptr;
  for (int step = 1; step < relatedCount; ++step) {
    const RelationRecord& r = related[(at + step) % relatedCount];
    // The extra zeroed byte ends the code even when it fills its field completely.
    char code[sizeof r.Code + 1] = {};
    std::memcpy(code, r.Code, sizeof r.Code);
    const StockInfo* s = nullptr;
    if (std::strlen(code) == 5) {
      // A Hong Kong code: on the extended host's markets 71, 31 and 48.
      ConnectDsHost(1, nullptr, 0);
      for (int m : {71, 31, 48})
        if (!s) s = g_pHqDataMgr->FindExtStock(m, code);
    } else if (r.nMarket == 0 || r.nMarket == 1) {
      // Markets 0 and 1 are looked up by index; the others go by the extended host's list while it
      // is online, and by code alone when it is not.
      s = g_pHqDataMgr->GetStockByIndex(g_pHqDataMgr->GetIndexByMarketCode(code, r.nMarket));
    } else if (g_bHostOnline[1]) {
      s = g_pHqDataMgr->FindExtStock(r.nMarket, code);
    } else {
      s = g_pHqDataMgr->FindStockByCode(code, TRUE);
    }
    if (s) return s;
  }
  return nullptr;
}

void HQ_UNIT::ShowNextRelated() {
  const StockInfo* s = NextRelatedSecurity();
  if (s) ShowGpInActiveView(s->Code, s->nMarket);
}
