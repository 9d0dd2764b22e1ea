// HQ10_UNIT: the unit procedure, the requests and the rebuild from the store, and the painter of
// the rows and bars modes with the change marks and side summaries.
#include "panels/hq10unit.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/names.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "login/accountkinds.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/hovertip.h"
#include "toolkit/programcursors.h"
#include "toolkit/tipctrl.h"
#include "trade/handover.h"
#include "trade/trademenu.h"
#include "toolkit/newmenu.h"
#include "toolkit/storepaint.h"
#include "platform/docview/winapp.h"
#include "sectors/blocks/blockcache.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

namespace {

// Runs the order-book panel: UnitProc receives the messages, asks for data, rebuilds the book and
// paints. Refresh reads the store and may send a request; Rebuild turns the stored quote into
// m_current, reseeds the history for a new security and collects the user's orders; DrawBook
// advances the history and records the rectangle of each row. Mouse handling looks points up in
// those rectangles, so clicks, cursor and menus follow the last paint. Change marks appear only
// after m_bAnswerSeen has been set and data arriving later has set m_bChangeArmed.
QuickOrderDblClickReader g_pfnQuickOrderDblClick = nullptr;

constexpr UINT kMsgLButtonDblClk = 0x0203;
constexpr UINT kTipToolId = 206;
constexpr UINT kCmdAmountSwitch = 5069;   // the main frame toggles ABMMPUseAmo
constexpr int kFontVolume = 1, kFontFrame = 3, kFontOrders = 6, kFontTitle = 7;
constexpr int kSlotUpColor = 3, kSlotDownColor = 6, kSlotTitle = 7;
constexpr int kSlotLabel = 9, kSlotVolumeColor = 18;

const char* const kAskLabels[10] = {"卖一", "卖二", "卖三", "卖四", "卖五",
                                     "卖六", "卖七", "卖八", "卖九", "卖十"};
const char* const kBidLabels[10] = {"买一", "买二", "买三", "买四", "买五",
                                     "买六", "买七", "买八", "买九", "买十"};

COLORREF Slot(int s) { return g_DrawToolkit.GetSchemeColor(s); }

// The look of the program's small icons: arrows and the average mark as filled triangles.
void DrawMarkIcon(CDC* dc, int icon, int x, int y) {
  COLORREF c = Slot(kSlotUpColor);
  POINT p[3];
  // An average beyond the tenth ask lies above the drawn rows and points up, one beyond the tenth
  // bid lies below them and points down; the icons for a risen and a fallen price share these
  // shapes and colours.
  switch (icon) {
    case kIconRise:
    case 9116:
    case 9117:
      p[0] = {x + 4, y}; p[1] = {x, y + 8}; p[2] = {x + 8, y + 8};
      break;
    case kIconFall:
    case 9113:
    case 9114:
      c = Slot(kSlotDownColor);
      p[0] = {x, y}; p[1] = {x + 8, y}; p[2] = {x + 4, y + 8};
      break;
    default:   // 731, 9115: the average price at this level
      c = Slot(kSlotLabel);
      p[0] = {x, y + 4}; p[1] = {x + 6, y}; p[2] = {x + 6, y + 8};
      break;
  }
  CBrush brush(c);
  CPen pen(PS_SOLID, 1, c);
  CBrush* oldBrush = dc->SelectObject(&brush);
  CPen* oldPen = dc->SelectObject(&pen);
  dc->Polygon(p, 3);
  if (icon == 9114 || icon == 9117) {   // farther than one book depth: a second arrow beside it
    for (POINT& q : p) q.x += 5;
    dc->Polygon(p, 3);
  }
  // The former objects go back before brush and pen are destroyed at the end of the function,
  // since a GDI object should not be deleted while it is selected.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

// Right and bottom edges are outside, so a rectangle cleared to zero contains no point and
// adjoining rows never both match.
bool InRect(const RECT& r, POINT pt) {
  return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

}  // namespace

void SetQuickOrderDblClickReader(QuickOrderDblClickReader reader) {
  g_pfnQuickOrderDblClick = reader;
}

BOOL QuickOrderByDblClick() { return g_pfnQuickOrderDblClick && g_pfnQuickOrderDblClick() ? TRUE : FALSE; }

// Levels 1 to 10 of the ask side give 5091 to 5100, of the bid side 5111 to 5120, and 0 means no
// row was hit. The point must be relative to the unit, like the rectangles DrawBook stores.
int BookCommandAt(POINT pt, const RECT* sellRects, const RECT* buyRects) {
  for (int k = 0; k < 10; ++k) {
    if (InRect(sellRects[k], pt)) return 5091 + k;
    if (InRect(buyRects[k], pt)) return 5111 + k;
  }
  return 0;
}

HQ10_UNIT::HQ10_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {
  m_pTip = new CTipCtrl;
  if (m_pView && m_pView->GetSafeHwnd()) m_pTip->CreateFor(m_pView);
}

HQ10_UNIT::~HQ10_UNIT() { delete m_pTip; }

// The rectangle handed back is relative to the unit, and UnitProc shifts it before use. The bond
// text wins when both the bond and the margin flag are set.
std::string HQ10_UNIT::TipAt(POINT pt, RECT* hit) const {
  if (!m_pStock) return {};
  auto in = [&](const RECT& r) {
    if (r.right <= r.left || pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom)
      return false;
    if (hit) *hit = r;
    return true;
  };
  if (in(m_marginRect)) {
    if (m_bHgBond) return "此品种为面向合格投资者的公司债券";
    if (g_RZRQFromQS) {
      // The broker's margin kind: 2 margin buying only, 3 short selling only.
      const StockStatInfo* st = g_pHqDataMgr ? g_pHqDataMgr->GetStatInfoByIndex(m_nGpIndex) : nullptr;
      const int kind = st ? st->Member[4] : 0;
      char text[160];
      // Each of the three formats takes exactly one string, the broker's name; a kind other than 2
      // and 3 gives the text for both.
      std::snprintf(text, sizeof text, kind == 2 ? "此品种在%s可融资" : kind == 3 ? "此品种在%s可融券" : "此品种在%s可融资融券",
                    g_szBrokerName);
      return text;
    }
    return "此品种可融资融券";
  }
  if (in(m_hs300Rect)) return "此品种是沪深300的成份股";
  return {};
}

void HQ10_UNIT::ReadStore() {
  if (g_pHqDataMgr && m_pStock)
    g_pHqDataMgr->GetCurrQuote(m_pStock, &m_quote, &m_deepBook, &m_extQuote);
}

// The answer flag is tested before the request flag, so a call with both set only asks for the
// follow-up quotes. With level-2 rights, ordinary securities go to the protocol and extended ones
// are polled by the main frame. The book is rebuilt from the store even when nothing was asked
// for.
void HQ10_UNIT::Refresh(bool answer, bool request) {
  ReadStore();
  const bool level2 = m_bL2[0] != 0;
  if (m_pStock && IsServerOnline() && level2 && !m_bExtSecurity && g_pHqProtocol) {
    if (answer) {
      g_pHqProtocol->ReqQuotesAndRefresh(m_pStock, &m_quote, &m_deepBook);
    } else if (request) {
      if (m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(kUmGetCommId, 0, 0);
      // Set before ReqQuoteOne, so that the request goes out with this unit's slot in its answer
      // kind.
      g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, 0);
      g_pHqProtocol->ReqQuoteOne(m_pStock);
    }
    // Marks stay off from here until kUmDataArrived comes with m_bAnswerSeen set.
    m_bChangeArmed = 0;
  } else if (m_pStock && IsServerOnline() && level2 && m_bExtSecurity) {
    // A request in a composite view has the main frame poll the extended quotes at once.
    if (request && !answer && m_nLayoutFamily == 0)
      if (CWinApp* app = AfxGetApp())
        if (CWnd* main = app->m_pMainWnd; main && main->GetSafeHwnd()) main->SendMessage(kMsgViewQuotes, 1, 1);
    // Nothing is sent in this unit's name here, so the flag is set at once and the next arriving
    // data arms the marks.
    m_bAnswerSeen = 1;
    m_bChangeArmed = 0;
  }
  Rebuild();
}

void HQ10_UNIT::Rebuild() {
  m_current = MakeTenLevelBook(m_quote, m_deepBook, m_bL2[0] != 0);
  // The pointer alone does not prove the same security: the record's bytes are compared too, so a
  // record overwritten in place counts as new.
  if (m_pLastSecurity && m_pStock && m_pLastSecurity == m_pStock &&
      std::memcmp(&m_lastRecord, m_pStock, sizeof(StockInfo)) == 0) {
    m_bNewSecurity = 0;
  } else {
    // Without reseeding, the first book would be compared with that of the former security. The
    // flag keeps marks off until the next rebuild finds the same security.
    m_history.Seed(m_current);
    m_bNewSecurity = 1;
  }
  m_pLastSecurity = m_pStock;
  if (m_pStock) std::memcpy(&m_lastRecord, m_pStock, sizeof(StockInfo));
  // Today's own orders for the marks, only with the order-mark switch of the trade login.
  m_nMyOrderCount = 0;
  m_myOrders.clear();
  if (m_pStock && g_bChartTradeMarks && IsTradeLoggedIn()) {
    if (m_orderAnswer.empty()) m_orderAnswer.resize(kMaxTodayOrders);
    int n = 0;
    // When the query fails, the list stays empty and the count 0, so no order marks are drawn.
    if (QueryTodayOrders(1, m_pStock, &n, m_orderAnswer.data())) {
      for (int i = 0; i < n; ++i) m_myOrders.push_back(OwnOrderOf(m_orderAnswer[i]));
      m_nMyOrderCount = n;
    }
  }
}

void HQ10_UNIT::Paint() {
  CUnitPaintDC paint(this);
  CDC* dc = paint.Get();
  if (!dc) return;
  const CRect& r = m_rcLocal;
  dc->FillSolidRect(&r, g_DrawToolkit.GetRoleColor(kColorBack));
  if (m_nGpIndex < 0) return;
  CPen* oldPen = g_DrawToolkit.SelectPen(dc, 0);
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, kFontFrame);
  g_DrawToolkit.DrawLine(dc, 0, 0, 0, r.bottom);
  g_DrawToolkit.DrawLine(dc, 0, r.bottom - 1, r.right, r.bottom - 1);
  dc->SetBkMode(TRANSPARENT);
  DrawBook(dc);
  g_DrawToolkit.RestoreFont(dc, oldFont);
  g_DrawToolkit.RestorePen(dc, oldPen);
}

void HQ10_UNIT::DrawBook(CDC* dc) {
  // Cleared before the early returns, so a unit too low or without a security keeps no rows that
  // could still be clicked.
  std::memset(m_sellRects, 0, sizeof m_sellRects);
  std::memset(m_buyRects, 0, sizeof m_buyRects);
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  if (h < 20 || m_bIndex || !m_pStock) return;
  const TenLevelBook& c = m_current;
  // With no prices at all, rows keep their rectangles but get no figures.
  m_bNoData = (c.fLow + c.fHigh + c.fNow + c.fBuyPrice[0] + c.fSellPrice[0]) < 0.00009 ? 1 : 0;
  const UserSettingsRec& u = UserSettings;
  const bool barsMode = u.PillarBSChart != 0;
  const int decimals = m_nDecimals;

  int y0 = 1;
  // The heading with marks, code and name belongs to this layout alone and moves the book from y 1
  // down to 29.
  if (m_nLayoutFamily == 0) {
    // The margin and HS300 marks are the program's own small filled marks, as the quote
    // panel's.
    m_marginRect = m_hs300Rect = RECT{};
    if (m_bRzrq || m_bHgBond) {
      m_marginRect = {2, 1, 18, 11};
      dc->FillSolidRect(3, 2, 14, 8, Slot(m_bRzrq ? kSlotUpColor : kSlotDownColor));
    }
    if (m_bHs300) {
      m_hs300Rect = {2, 11, 18, 21};
      dc->FillSolidRect(3, 12, 14, 8, Slot(kSlotTitle));
    }
    CFont* old = g_DrawToolkit.SelectFont(dc, kFontTitle);
    char code[16];
    std::snprintf(code, sizeof code, "%6s ", m_pStock->Code);
    const CSize sz = g_DrawToolkit.TextOutF(dc, 18, 6, Slot(kSlotTitle), "%s", code);
    char name[64];
    GetStockName(name, sizeof name, m_pStock);
    const COLORREF nameColor = GetGpBlockColor(m_pStock, Slot(kSlotTitle), -1);
    const CSize nameSize = g_DrawToolkit.TextOutF(dc, 18 + sz.cx, 6, nameColor, "%s", name);
    DrawGpMark(dc, m_pStock, 18 + sz.cx + nameSize.cx, 6, m_rcUnit.left, m_rcUnit.top, nullptr);
    g_DrawToolkit.RestoreFont(dc, old);
    g_DrawToolkit.DrawLine(dc, 0, 27, w, 27);
    y0 = 29;
  }
  m_nTop = y0;
  // This layout returns before Advance and DrawSummaries run, so the history does not move on
  // while it is shown.
  if (m_pStock->nType == 2 && m_bL2[0]) {
    // Hong Kong with level-2 rights: the label-and-value list with order counts.
    LabelValueItem items[kHkBookItems];
    const int n = BuildHkBookItems(c, m_extQuote, items);
    DrawLabelValueList(dc, w - 1, h, y0 + 2, n, items, decimals, c.fPrevClose, kBookRowHeight, 6,
                       FALSE);
    for (int k = 9, y = y0 + 2; k >= 0; --k, y += kBookRowHeight)
      m_sellRects[k] = {3, y, w / 2 - 2, y + kBookRowHeight};
    // The bids start after ten rows of 18 and a gap of 6, the same two sizes given to
    // DrawLabelValueList; with y0 = 29 that is y 217. A size changed in one place must be changed
    // in the other, or clicks hit the wrong level.
    for (int k = 0, y = y0 + 2 + 10 * kBookRowHeight + 6; k < 10; ++k, y += kBookRowHeight)
      m_buyRects[k] = {3, y, w / 2 - 2, y + kBookRowHeight};
    return;
  }

  // Bars mode draws neither best-price arrows nor change marks, so the latest and previous books
  // advance only in rows mode.
  if (!barsMode) m_history.Advance(c);
  const Hq10History& hist = m_history;
  const bool inSession = IsNearSessionEdge(15) != 0;
  const bool amounts = u.ABMMPUseAmo && m_bAShareClass;
  const Hq10Columns col = BookColumns(w, amounts);
  const DWORD largest = LargestVolume(c);

  for (const Hq10Row& row : LayoutBookRows(y0)) {
    const int y = row.y;
    const float price = row.ask ? c.fSellPrice[row.level] : c.fBuyPrice[row.level];
    const DWORD vol = row.ask ? c.dwSellVol[row.level] : c.dwBuyVol[row.level];
    RECT& hit = row.ask ? m_sellRects[row.level] : m_buyRects[row.level];
    char volText[32] = {};
    if (amounts) {
      // 250 lots at 8.00 become 200000, the factor 100 being the shares in an A-share lot. Without
      // a price the text stays empty.
      if (price > 0.0001) std::snprintf(volText, sizeof volText, "%s", FormatWan(vol * price * 100.0));
    } else {
      std::snprintf(volText, sizeof volText, "%9u", static_cast<unsigned>(vol));
    }
    if (barsMode) {
      const int cy = y + 9;
      hit = {3, cy - 7, 45, cy + 7};
      if (m_bNoData) continue;
      if (price > 0.00009)
        g_DrawToolkit.DrawNumberVsRef(dc, 3, y, price, c.fPrevClose, decimals, 42);
      if (vol > 0) {
        // Bars share one scale, the largest of the twenty volumes, so lengths compare across both
        // sides; the figure follows 3 pixels after the bar's end.
        const int e = BookBarEnd(w, vol, largest);
        CRect bar(50, cy - 3, e, cy);
        dc->FillRect(&bar, g_DrawToolkit.GetBrush(price > c.fPrevClose ? 0 : 4));
        g_DrawToolkit.TextOutF(dc, e + 3, y, Slot(kSlotVolumeColor), "%s", volText);
      }
      continue;
    }
    g_DrawToolkit.TextOutF(dc, 3, y, Slot(kSlotLabel), "%s",
                           ToTradStr(row.ask ? kAskLabels[row.level] : kBidLabels[row.level]));
    hit = {3, y + 2, w / 2 - 4, y + 16};
    if (m_bNoData) continue;
    if (row.level == 0 && u.ShowMmpChg && inSession && price > 0 && m_bChangeArmed) {
      if (int icon = BestPriceArrow(hist, row.ask)) DrawMarkIcon(dc, icon, w / 2 - 1, y + 2);
    }
    if (price > 0.00009)
      g_DrawToolkit.DrawNumberVsRef(dc, col.priceX, y, price, c.fPrevClose, decimals, col.priceW);
    // Order marks and the average-price icon use the same spot at w / 2 - 4, so the icon is drawn
    // only when the row has no order text.
    bool marked = false;
    if (u.ShowBSToken && m_nMyOrderCount > 0) {
      double buy = 0, sell = 0;
      SumOwnOrders(m_myOrders.data(), m_nMyOrderCount, m_pStock->nMarket, m_pStock->Code, price,
                   m_pStock->fVolUnit, &buy, &sell);
      char buyText[32], sellText[32];
      marked = OwnOrderTexts(buy, sell, buyText, sellText, sizeof buyText);
      if (marked) {
        CFont* old = g_DrawToolkit.SelectFont(dc, kFontOrders);
        const CSize sz = g_DrawToolkit.TextOutF(dc, w / 2 - 4, y + 2, Slot(kSlotUpColor), "%s",
                                                buyText);
        g_DrawToolkit.TextOutF(dc, w / 2 - 4 + (buyText[0] ? sz.cx : 0), y + 2,
                               Slot(kSlotDownCandle), "%s", sellText);
        g_DrawToolkit.RestoreFont(dc, old);
      }
    }
    if (!marked) {
      if (int icon = AveragePriceIcon(c, row.ask, row.level, price))
        DrawMarkIcon(dc, icon, w / 2 - 4, y + 4);
    }
    // Leaving here skips the volume and its mark, so a level without volume never shows a minus
    // mark.
    if (vol == 0) continue;
    // The volume moves left in each row that has one as soon as marks are switched on in session,
    // not only where a mark exists; otherwise the figures would jump sideways as marks come and
    // go.
    if (u.ShowMmpChg && inSession && !m_bExtSecurity) {
      g_DrawToolkit.TextOutAlignF(dc, col.shiftedVolX, y, Slot(kSlotVolumeColor), col.volW, "%s",
                                  volText);
      if (price > 0 && m_bChangeArmed) {
        const ChangeMark m = ComputeChangeMark(hist, row.ask, row.level, m_bNewSecurity != 0);
        char mark[16];
        FormatChangeMark(m, mark, sizeof mark);
        if (mark[0]) {
          CFont* old = g_DrawToolkit.SelectFont(dc, kFontVolume);
          g_DrawToolkit.TextOutAlignF(dc, col.volX, y, Slot(m.sign > 0 ? kSlotUpColor : kSlotDownColor),
                                      col.volW, "%s", mark);
          g_DrawToolkit.RestoreFont(dc, old);
        }
      }
    } else {
      g_DrawToolkit.TextOutAlignF(dc, col.volX, y, Slot(kSlotVolumeColor), col.volW, "%s", volText);
    }
  }
  g_DrawToolkit.DrawLine(dc, 0, BookMidLineY(y0, barsMode), w, BookMidLineY(y0, barsMode));
  g_DrawToolkit.DrawLine(dc, 0, BookEndLineY(y0), w, BookEndLineY(y0));
  DrawSummaries(dc, y0, barsMode);
}

// UpdateTrends has to run before the table below copies the trends, or the arrows would lag one
// paint behind. It also takes the current book as the painted one, so a second call in the same
// paint would find no change.
void HQ10_UNIT::DrawSummaries(CDC* dc, int y0, bool /*barsMode*/) {
  const int w = m_rcLocal.Width();
  const TenLevelBook& c = m_current;
  m_history.UpdateTrends(c);
  const Hq10Columns col = BookColumns(w, false);
  const bool amounts = UserSettings.ABMMPUseAmo && m_bAShareClass;
  struct Side {
    int y;
    const char* label;
    const char* totalLabel;
    float avg;
    DWORD total;
    int avgTrend, totalTrend;
  } sides[2] = {
      {SellSummaryY(y0), "卖均", "总卖", c.fAvgSell, c.dwTotalSell, m_history.trend[kTrendAvgSell],
       m_history.trend[kTrendTotalSell]},
      {BuySummaryY(y0), "买均", "总买", c.fAvgBuy, c.dwTotalBuy, m_history.trend[kTrendAvgBuy],
       m_history.trend[kTrendTotalBuy]},
  };
  for (const Side& s : sides) {
    g_DrawToolkit.TextOutF(dc, 3, s.y, Slot(kSlotLabel), "%s", ToTradStr(s.label));
    if (s.avgTrend == 0) DrawMarkIcon(dc, kIconRise, 35, s.y + 2);
    else if (s.avgTrend == 1) DrawMarkIcon(dc, kIconFall, 35, s.y + 2);
    g_DrawToolkit.TextOutF(dc, w / 2 + 3, s.y, Slot(kSlotLabel), "%s", ToTradStr(s.totalLabel));
    if (m_bNoData) continue;
    if (s.avg > 0)
      g_DrawToolkit.DrawNumberVsRef(dc, col.priceX, s.y, s.avg, c.fPrevClose, m_nDecimals, col.priceW);
    if (s.total > 0) {
      if (amounts)
        g_DrawToolkit.TextOutAlignF(dc, col.volX, s.y, Slot(kSlotVolumeColor), col.volW, "%s",
                                    FormatAmount6(s.total * static_cast<double>(s.avg) * 100.0));
      else
        g_DrawToolkit.DrawUpDownText(dc, col.volX, s.y, s.totalTrend, col.volW, s.total, 0);
    }
  }
}

void HQ10_UNIT::OnDoubleClick(POINT pt) {
  if (!m_pStock || !CanQuickTrade(m_pStock)) return;
  if (!g_pfnQuickOrderDblClick || !g_pfnQuickOrderDblClick()) return;
  const int cmd = BookCommandAt(pt, m_sellRects, m_buyRects);
  CWinApp* app = AfxGetApp();
  // Posted rather than sent, so this handler returns before the main frame acts on the command.
  if (cmd && app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
    app->m_pMainWnd->PostMessage(WM_COMMAND, static_cast<WPARAM>(cmd), 0);
}

// Returns FALSE when there is nothing to offer, and ShowBookMenu then opens no menu. A row of a
// tradable security gives the trade menu for either button; elsewhere only a right click on an
// A-share gets the switch for amounts.
BOOL HQ10_UNIT::BuildBookMenu(CNewMenu* menu, POINT pt, bool rightButton) const {
  if (!m_pStock || !menu) return FALSE;
  int sell = -1, buy = -1;
  for (int k = 0; k < 10 && sell < 0 && buy < 0; ++k) {
    if (InRect(m_sellRects[k], pt)) sell = k;
    else if (InRect(m_buyRects[k], pt)) buy = k;
  }
  if (CanQuickTrade(m_pStock) && (sell >= 0 || buy >= 0))
    MarketMenuHasTrade(menu, sell, buy, -1, m_bExtSecurity, TRUE);
  else if (rightButton && m_bAShareClass)
    menu->AppendMenu(MF_STRING, kCmdAmountSwitch, ToTradStr("买卖盘和分笔成交显示金额"));
  else
    return FALSE;
  return TRUE;
}

BOOL HQ10_UNIT::ShowBookMenu(POINT pt, bool rightButton) {
  CNewMenu menu;
  if (!menu.CreatePopupMenu() || !BuildBookMenu(&menu, pt, rightButton)) return FALSE;
  Paint();
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  if (main && main->GetSafeHwnd() && m_pView && m_pView->GetSafeHwnd()) {
    // Unit to view to screen: the unit's corner is added first because ClientToScreen works from
    // the view's window.
    POINT screen{pt.x + m_rcUnit.left, pt.y + m_rcUnit.top};
    m_pView->ClientToScreen(&screen);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, main);
    if (CanQuickTrade(m_pStock)) ::SetCursor(GetProgramCursor(kCursorHand));
  }
  return TRUE;
}

LRESULT HQ10_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmPaint:
      // A paint with wParam 1 asks for data first; lParam is passed on as the request's wParam,
      // where 0 means that a request may be sent.
      if (wParam == 1) UnitProc(kUmRequestData, static_cast<WPARAM>(lParam), 0);
      Paint();
      return 1;
    case kUmAnswer:
      if (wParam == 0) {
        m_bAnswerSeen = 1;
        Refresh(true, true);
      }
      Paint();
      return 1;
    case kUmSetSecurity:
      CUnitBase::UnitProc(message, wParam, lParam);
      if (m_pTip && m_pView) m_pTip->RemoveWindowTool(m_pView);
      return 1;
    case 512: {   // WM_MOUSEMOVE, in view coordinates
      const POINT view{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (g_pHoverTip && m_pView) g_pHoverTip->OnMouseMove(view.x, view.y, m_pView);
      const POINT pt{view.x - m_rcUnit.left, view.y - m_rcUnit.top};
      if (CanQuickTrade(m_pStock) && m_pView && m_pView->GetSafeHwnd())
        ::SetCursor(BookCommandAt(pt, m_sellRects, m_buyRects) ? GetProgramCursor(kCursorHand)
                                                              : ::LoadCursor(nullptr, IDC_ARROW));
      RECT hit{};
      const std::string tip = TipAt(pt, &hit);
      if (m_pTip && m_pView && m_pView->GetSafeHwnd()) {
        // Taken away on each move and added again only over a mark, so no tip outlasts the mark it
        // belongs to.
        m_pTip->RemoveWindowTool(m_pView);
        if (!tip.empty()) {
          OffsetRect(&hit, m_rcUnit.left, m_rcUnit.top);   // the tool covers it on the owner view
          m_pTip->AddWindowTool(m_pView, ToTradStr(tip.c_str()), &hit, kTipToolId);
        }
      }
      return 1;
    }
    case kUmRequestData:
      // Reset before Refresh, because Refresh may set it again for an extended security.
      m_bAnswerSeen = 0;
      Refresh(false, wParam == 0);
      return 1;
    case kUmDataArrived:
      if (m_bAnswerSeen) m_bChangeArmed = 1;
      ReadStore();
      Rebuild();
      Paint();
      return 1;
    case kUmQuoteChanged:
      // A quote change of another security is ignored; the check for a negative index keeps a unit
      // without a security from matching wParam -1.
      if (static_cast<int>(wParam) == m_nGpIndex && m_nGpIndex >= 0) UnitProc(kUmDataArrived, 0, 0);
      return 1;
    case kUmCurGpSwitched:
      Rebuild();
      Paint();
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kMsgLButtonDblClk:
      OnDoubleClick(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 1;
    case 513:     // WM_LBUTTONDOWN, in view coordinates: the popup unless double clicks order
    case 517: {   // WM_RBUTTONUP
      const POINT pt{GET_X_LPARAM(lParam) - m_rcUnit.left, GET_Y_LPARAM(lParam) - m_rcUnit.top};
      const bool right = message == 517;
      if (right || !g_pfnQuickOrderDblClick || !g_pfnQuickOrderDblClick()) ShowBookMenu(pt, right);
      return CUnitBase::UnitProc(message, wParam, lParam);
    }
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
