// CStatusWnd: creation, timers, the painting of its panes and the clicks that send commands to
// the main window.
#include "frame/statuswnd.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/embui.h"
#include "app/editions.h"
#include "app/globalstate.h"
#include "app/rightsrecord.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "comm/reconnect.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/ostrid/ostrid.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "info/data/infoproviders.h"
#include "info/openers/urlopen.h"
#include "login/accountkinds.h"
#include "platform/ctl/menu.h"
#include "platform/wnd/windc.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/memdc.h"

IMPLEMENT_DYNAMIC(CStatusWnd, CWnd)

BEGIN_MESSAGE_MAP(CStatusWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

int CStatusWnd::s_nInstances = 0;
// The four fonts are shared by all instances: the first one constructed creates them and the last
// one destroyed deletes them.
CFont* CStatusWnd::s_pLarge = nullptr;
CFont* CStatusWnd::s_pBold = nullptr;
CFont* CStatusWnd::s_pNormal = nullptr;
CFont* CStatusWnd::s_pSmall = nullptr;
// Index 0 is for the 999999 index and index 1 for 399001, in the order of the boxes in
// DrawIndexPair. Being static, the marks outlast any single window.
TrendMarks CStatusWnd::s_marks[2];

namespace {
// The caller owns the returned font; the destructor of the last CStatusWnd deletes it.
CFont* NewFont(int height, int weight, BYTE quality, const char* face) {
  auto* font = new CFont;
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfQuality = quality;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
  font->CreateFontIndirect(&lf);
  return font;
}

// The A-share count of each main market, counted once.
int AShares(int market) {
  // -1 means not counted yet. The array has two places, so market must be 0 or 1.
  static int counts[2] = {-1, -1};
  // Returns without caching, so the count is still taken once the data manager exists.
  if (!g_pHqDataMgr) return 0;
  if (counts[market] < 0) counts[market] = g_pHqDataMgr->GetAShareCount(market);
  return counts[market];
}

// Looks up the stock, then its quote. On false, *info is left unset and *q may be untouched, so
// callers must test the result or initialise q themselves.
bool ReadQuote(const char* code, short market, const StockInfo** info, CurrQuote* q) {
  if (!g_pHqDataMgr) return false;
  const int index = g_pHqDataMgr->GetIndexByMarketCode(code, market);
  const StockInfo* s = index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s) return false;
  // Markets above 1 depend on the extension host, so they yield no quote while it is offline.
  if (s->nMarket > 1 && !g_bHostOnline[kExtHost]) return false;
  // Fields that the quote call leaves alone then read as zero, which the drawing code treats as
  // absent.
  std::memset(q, 0, sizeof *q);
  if (!g_pHqDataMgr->GetCurrQuote(s, q, nullptr, nullptr)) return false;
  if (info) *info = s;
  return true;
}

std::string StatusBarShowUrl() {
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%s%s", g_UserDir, g_QelInfoIniName);
  return ReadStatusBarShowUrl(path);
}
}  // namespace

CStatusWnd::CStatusWnd() {
  // Without CS_DBLCLKS Windows would not send the double-click messages that OnLButtonDblClk
  // handles.
  RegisterToolkitClass(kClassName, CS_DBLCLKS | CS_PARENTDC);
  if (s_nInstances++ == 0) {
    s_pLarge = NewFont(16, FW_NORMAL, ANTIALIASED_QUALITY, "System");
    s_pBold = NewFont(14, 600, ANTIALIASED_QUALITY, "Arial");
    s_pNormal = NewFont(14, FW_NORMAL, ANTIALIASED_QUALITY, "Arial");
    s_pSmall = NewFont(12, FW_NORMAL, DEFAULT_QUALITY, ToTradStr("细明体"));
  }
  // This edition loads no skin library: the status image list draws the icons.
  m_nRollWidth = 16;
  m_colours = GetStatusColours(0);
  m_nTickerOffset = 1;
}

CStatusWnd::~CStatusWnd() {
  // The window goes first, while this object and the shared fonts still exist.
  if (m_hWnd) DestroyWindow();
  if (--s_nInstances == 0) {
    for (CFont** f : {&s_pLarge, &s_pBold, &s_pNormal, &s_pSmall}) {
      // Deleting and then nulling each pointer lets a later first instance create the fonts
      // afresh.
      delete *f;
      *f = nullptr;
    }
  }
}

BOOL CStatusWnd::CreateIn(CWnd* statusBar) {
  // Starts with an empty rectangle; until the window is given a size, OnPaint has nothing to draw.
  return Create(kClassName, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), statusBar, kStatusWndId);
}

int CStatusWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // A tooltip that cannot be created does not stop the window. m_bTipReady stays unset, and the
  // code that relays events or changes the text checks it.
  if (m_tip.Create(this)) {
    m_tip.Activate(TRUE);
    m_tip.AddTool(this, "");
    m_tip.SetMaxTipWidth(500);
    m_tip.SetDelayTime(500);
    m_bTipReady = TRUE;
  }
  // The 5-second timer swaps the ticker sets and the 800-millisecond timer drives the message
  // icon. Either can cause a repaint.
  SetTimer(kStatusTimerTickers, 5000, nullptr);
  SetTimer(kStatusTimerBlink, 800, nullptr);
  return 0;
}

BOOL CStatusWnd::PreTranslateMessage(MSG* pMsg) {
  // The tooltip sees the mouse only through relayed messages, so this comes before normal
  // translation.
  if (m_bTipReady) m_tip.RelayEvent(pMsg);
  return CWnd::PreTranslateMessage(pMsg);
}

void CStatusWnd::OnTimer(UINT_PTR id) {
  if (id == kStatusTimerTickers) {
    // Flips which set TickerEntryForSlot prefers. It only matters with 3 slots; with more, all
    // used entries are already shown.
    m_bToggle = !m_bToggle;
    Invalidate(FALSE);
  } else if (id == kStatusTimerBlink) {
    if (INFO_IsConnect()) {
      const BOOL fresh = INFO_HasNewMsg() ? TRUE : FALSE;
      if (fresh) {
        // The icon looks at the lowest bit. The wrap from 9999 to 0 goes from odd to even, so the
        // blinking keeps its rhythm.
        m_nMsgBlink = (m_nMsgBlink + 1) % 10000;
        Invalidate(FALSE);
      } else if (m_bNewMsg) {
        // One last repaint after the new messages end, so the icon does not stay in its blinking
        // state.
        Invalidate(FALSE);
      }
      // Stored after the comparison above, which needs the value from the previous tick.
      m_bNewMsg = fresh;
    }
    // Waits for the stock-pool module: its new signals blink pane 3.
  }
}

// Reports the background as erased, because Paint fills the whole client in a memory DC. Erasing
// here would only add flicker.
BOOL CStatusWnd::OnEraseBkgnd(CDC*) { return TRUE; }

CWnd* CStatusWnd::MainWnd() const {
  if (g_pMainFrame && g_pMainFrame->GetSafeHwnd()) return g_pMainFrame;
  return AfxGetMainWnd();
}

// While this holds, the tickers, the index pane, the connection text and icons 6 to 8 are not
// drawn, and OnLButtonDown ignores their clicks.
bool CStatusWnd::TradeOnlyOffline() const { return g_nLoginMode == 2 && !g_bHostOnline[kQuoteHost]; }

CFont* CStatusWnd::NumberFont() const { return UserSettings.BigStatusBar ? s_pLarge : s_pBold; }
CFont* CStatusWnd::TextFont() const { return UserSettings.BigStatusBar ? s_pLarge : s_pNormal; }
CFont* CStatusWnd::SmallFont() const { return UserSettings.BigStatusBar ? s_pLarge : s_pSmall; }

// Must run before GetPaneRect is used. It caches entries, client, inputs and layout, and the mouse
// handlers read the same members, so hits are tested against what was last painted. The entries
// are loaded before they are counted, and the inputs are complete before the layout is computed.
void CStatusWnd::UpdateTickerLayout(const CRect& client) {
  LoadTickerEntries(m_entries);
  m_client = client;
  m_inputs.bigStatusBar = UserSettings.BigStatusBar;
  m_inputs.supportRoll = g_SupportStatusRoll;
  m_inputs.rollButtonWidth = m_nRollWidth;
  m_inputs.usedTickers = CountUsedTickers(m_entries);
  m_layout = ComputeTickerLayout(client.Width(), m_inputs);
}

CRect CStatusWnd::GetPaneRect(int pane) const { return StatusPaneRect(pane, m_client, m_layout, m_inputs); }

CRect CStatusWnd::RollButtonRect() const {
  if (!g_SupportStatusRoll) return CRect(0, 0, 0, 0);
  const CRect pane = GetPaneRect(0);
  // The extra pixel matches the offset at which DrawTickers and TickerSlotAt start the first slot.
  return CRect(pane.left, pane.top, pane.left + m_nRollWidth + 1, pane.bottom);
}

int CStatusWnd::TickerSlotAt(CPoint pt) const {
  CRect pane = GetPaneRect(0);
  if (!pane.PtInRect(pt)) return -1;
  const int x0 = pane.left + (g_SupportStatusRoll ? m_nRollWidth + 1 : 0);
  if (pt.x < x0 || m_layout.slotWidth <= 0) return -1;
  // With the 16-pixel button the slots start at 17, so x = 500 in a pane starting at 0 gives 483 /
  // 215 = slot 2. Pixels right of the last slot give -1 below.
  const int slot = (pt.x - x0) / m_layout.slotWidth;
  return slot < m_layout.slotCount ? slot : -1;
}

void CStatusWnd::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  CMemDC mem(&paint, &client);
  // All panes are drawn into the memory DC, so the screen never shows a half-painted bar.
  if (mem.IsValid()) Paint(mem, client);
}

void CStatusWnd::Paint(CDC& dc, const CRect& client) {
  // The pane rectangles used below come from the members this call refreshes.
  UpdateTickerLayout(client);
  m_colours = GetStatusColours(0);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  dc.SetBkMode(TRANSPARENT);
  DrawTickers(dc, GetPaneRect(0));
  DrawIndexPair(dc, GetPaneRect(1));
  DrawConnection(dc, GetPaneRect(2));
  DrawIcons(dc);
}

// For text in GB form, which is converted here. Text already in display form goes to DrawShown, or
// it would be converted twice.
void CStatusWnd::DrawText(CDC& dc, int x, int y, const char* gb, COLORREF colour, CFont* font) {
  DrawShown(dc, x, y, ToTradStr(gb), colour, font);
}

void CStatusWnd::DrawShown(CDC& dc, int x, int y, const char* shown, COLORREF colour, CFont* font) {
  CFont* old = dc.SelectObject(font);
  dc.SetTextColor(colour);
  dc.TextOut(x, y, shown, static_cast<int>(std::strlen(shown)));
  // The old font goes back in because the fonts are shared and outlive this DC.
  dc.SelectObject(old);
}

void CStatusWnd::DrawTickers(CDC& dc, const CRect& pane) {
  if (TradeOnlyOffline()) return;
  int x = pane.left;
  if (g_SupportStatusRoll) {
    if (HIMAGELIST list = GetGlobalImageList(270))
      ImageList_Draw(list, UserSettings.bSomeRollOpen ? 0 : 1, dc.GetSafeHdc(), x,
                     pane.top + (pane.Height() - 16) / 2, ILD_TRANSPARENT);
    // The offset is applied even if the image list is missing, so the slots stay where
    // TickerSlotAt expects them.
    x += m_nRollWidth + 1;
  }
  const int y = pane.top + m_nTickerOffset + 1;
  for (int j = 0; j < m_layout.slotCount; ++j) {
    // Takes the same arguments as OnLButtonDblClk, so a double-click opens the entry that is drawn
    // in the slot.
    const int entry = TickerEntryForSlot(j, m_layout.slotCount, m_bToggle, m_entries);
    if (entry < 0) continue;
    const TickerEntry& e = m_entries[entry];
    const int sx = x + j * m_layout.slotWidth;
    // The labels are held in their display form (the settings convert them when read).
    if (e.market <= 1 || g_bHostOnline[kExtHost])
      DrawShown(dc, sx, y + (UserSettings.BigStatusBar ? 0 : 1), e.label, m_colours.text, SmallFont());
    DrawTicker(dc, sx, y, e);
  }
}

void CStatusWnd::DrawTicker(CDC& dc, int x, int y, const TickerEntry& e) {
  const StockInfo* info = nullptr;
  CurrQuote q;
  // Without a quote only the label, drawn by the caller, remains in the slot.
  if (!ReadQuote(e.code, e.market, &info, &q)) return;
  const double prev = q.fPrevClose;
  // With no current price the previous close stands in, so the price appears in the flat colour.
  const double last = q.fNow < 0.0001f ? prev : q.fNow;
  const int decimals = GetPriceDecimals(info);
  double turnover = q.fAmount;
  // With no amount, the volume takes its place in the turnover column if there is one.
  if (turnover < 0.0001) {
    const double volume = GetVolumeEx(info, &q);
    if (volume > 0.0001) turnover = volume;
  }
  char text[64];
  const bool big = UserSettings.BigStatusBar != 0;
  FormatTickerPrice(last, decimals, text, sizeof text);
  DrawText(dc, x + (big ? 35 : 25), y, text, ValueColour(last, prev, m_colours), NumberFont());
  const bool both = q.fNow > 0.0001f && prev > 0.0001;
  // With the large font a current price is enough to go on; otherwise the previous close is needed
  // as well. When this returns, only the price is shown.
  if (big ? q.fNow <= 0.0001f : !both) return;
  const double change = last - prev;
  // The large-font path can get here without a previous close, so the division is guarded and the
  // percentage falls back to 0.
  const double percent = prev > 0.0001 ? change / prev * 100 : 0;
  FormatTickerPrice(change, decimals, text, sizeof text);
  DrawText(dc, x + (big ? 95 : 74), y, text, ValueColour(change, 0, m_colours), NumberFont());
  // 275 is the wide slot set in ComputeTickerLayout; the two numbers must change together.
  const bool wide = m_layout.slotWidth == 275;
  // The large font in a 215-pixel slot has no room for the percentage. It is left out and the
  // turnover moves left to offset 152.
  if (!big || wide) {
    FormatTickerPercent(percent, text, sizeof text);
    DrawText(dc, x + (big ? 153 : 123), y, text, PercentColour(percent, m_colours), NumberFont());
  }
  FormatTickerAmount(turnover, text, sizeof text);
  DrawText(dc, x + (!big ? 170 : wide ? 210 : 152), y, text, m_colours.text, TextFont());
}

void CStatusWnd::DrawIndexPair(CDC& dc, const CRect& pane) {
  if (g_DZVersion || TradeOnlyOffline()) return;
  CPen line(PS_SOLID, 1, m_colours.line);
  CPen* oldPen = dc.SelectObject(&line);
  dc.MoveTo(pane.left, pane.top + 1);
  dc.LineTo(pane.left, pane.bottom - 1);
  // A pen must not be destroyed while selected, so the old one is restored before line goes out of
  // scope.
  dc.SelectObject(oldPen);
  CurrQuote sh{}, sz{};
  const bool hasSh = ReadQuote("999999", 1, nullptr, &sh);
  const bool hasSz = ReadQuote("399001", 0, nullptr, &sz);
  const int x = pane.left + 3, y = pane.top + 2;
  // The total amount replaces both boxes. Because of the early return, no trend marks are added
  // while this setting is on.
  if (UserSettings.StatusBarShowZCJ) {
    DrawText(dc, x, y - 1, "总成交", m_colours.text, TextFont());
    char text[64];
    // An index without a quote counts as 0, so the sum may cover just one market.
    FormatTickerAmount((hasSh ? sh.fAmount : 0.0) + (hasSz ? sz.fAmount : 0.0), text, sizeof text);
    DrawText(dc, x + 55, y - 1, text, m_colours.text, TextFont());
    return;
  }
  struct Box {
    int left;
    const CurrQuote* q;
    bool has;
    int market;
  };
  // The boxes are 50 wide and start 52 apart, so the second ends 105 pixels into the 108-pixel
  // pane.
  const Box boxes[2] = {{x, &sh, hasSh, 1}, {x + 52, &sz, hasSz, 0}};
  for (int i = 0; i < 2; ++i) {
    const Box& b = boxes[i];
    CRect box(b.left, y, b.left + 50, y + 7);
    CPen frame(PS_SOLID, 1, m_colours.line);
    CPen* old = dc.SelectObject(&frame);
    dc.MoveTo(box.left, box.top);
    dc.LineTo(box.right - 1, box.top);
    dc.LineTo(box.right - 1, box.bottom - 1);
    dc.LineTo(box.left, box.bottom - 1);
    dc.LineTo(box.left, box.top);
    for (int k = 1; k <= 3; ++k) {
      // Integer division puts the ticks at 12, 25 and 37; the middle one falls on the centre line
      // the bars grow from.
      const int tx = box.left + k * 50 / 4;
      dc.MoveTo(tx, box.top + 1);
      dc.LineTo(tx, box.bottom - 1);
    }
    dc.SelectObject(old);
    if (b.has) {
      // The index's breadth words: its rising and falling members.
      const BreadthBar bar = ComputeBreadthBar(b.q->dwBuyVol[0], b.q->dwBuyVol[1], b.q->dwSellVol[0],
                                               b.q->dwSellVol[1], AShares(b.market));
      // One pixel inside the frame, so the bars leave the border intact.
      const int c = box.left + 25, top = box.top + 1, bottom = box.bottom - 1;
      dc.FillSolidRect(CRect(c - bar.up, top, c, bottom), 0x0000FF);
      // The extension starts where the main part ends. ComputeBreadthBar caps the two together at
      // 25, which keeps them inside the box.
      dc.FillSolidRect(CRect(c - bar.up - bar.upMore, top, c - bar.up, bottom), 0x000080);
      dc.FillSolidRect(CRect(c, top, c + bar.down, bottom), 0x008000);
      dc.FillSolidRect(CRect(c + bar.down, top, c + bar.down + bar.downMore, bottom), 0x00FF00);
      // Runs on each paint that has a quote, whatever caused it, so the marks follow repaints and
      // not fixed intervals. An index without a quote keeps its old marks.
      s_marks[i].Push(b.q->fNow);
    }
    HIMAGELIST trend = GetGlobalImageList(269);
    // Six marks 8 pixels apart take 48 of the box's 50 pixels. Places still at -1 stay blank.
    for (int k = 0; k < 6 && trend; ++k)
      if (s_marks[i].marks[k] >= 0)
        ImageList_Draw(trend, s_marks[i].marks[k], dc.GetSafeHdc(), b.left + 1 + k * 8, box.bottom + 1,
                       ILD_TRANSPARENT);
  }
}

// Chooses the text and what a click on it does: 0 nothing, 1 connect the quote host, 2 connect the
// extension host. The order of the tests is the priority, so the extension host's reconnect states
// hide the configured and ordinary status texts.
void CStatusWnd::ConnectionText(char* out, size_t size, int* action) {
  *action = 0;
  const CHostConnect* quote = GetHostConnect(kQuoteHost);
  const CHostConnect* ext = GetHostConnect(kExtHost);
  const char* host = quote ? quote->m_szHostName : "";
  if (g_bHostOnline[kQuoteHost]) {
    if (g_HasDS && ext && ext->m_nAutoReconnectState == 1) {
      std::snprintf(out, size, "%s正在自动重连...", g_DSOEMName);
    } else if (g_HasDS && ext && ext->m_nAutoReconnectState == 2) {
      std::snprintf(out, size, "点击此处连接%s", g_DSOEMName);
      *action = 2;
    } else if (EmbUiSettings.StatusInfoAfterJY[0] && IsCurJyLogin()) {
      std::snprintf(out, size, "%s %s", host, EmbUiSettings.StatusInfoAfterJY);
    } else if (EmbUiSettings.StatusInfo[0]) {
      std::snprintf(out, size, "%s %s", host, EmbUiSettings.StatusInfo);
    } else if (quote && quote->GetStatusText()[0]) {
      // The host name is left out when it is empty, which avoids a leading blank.
      if (g_bSpecialEdition || !host[0]) std::snprintf(out, size, "%s", quote->GetStatusText());
      else std::snprintf(out, size, "%s %s", host, quote->GetStatusText());
    } else {
      std::snprintf(out, size, "%s", host);
    }
  } else if (quote && quote->m_nAutoReconnectState == 1) {
    std::snprintf(out, size, "行情正在自动重连...");
  } else {
    std::snprintf(out, size, "已断开,点击此处连接行情主站");
    *action = 1;
  }
}

void CStatusWnd::DrawConnection(CDC& dc, const CRect& pane) {
  // Cleared first, so an early return or a pane without room leaves no clickable text behind.
  m_rcConnectText.SetRectEmpty();
  if (TradeOnlyOffline()) {
    m_nConnectAction = 0;
    return;
  }
  CPen line(PS_SOLID, 1, m_colours.line);
  CPen* oldPen = dc.SelectObject(&line);
  dc.MoveTo(pane.left, pane.top + 1);
  dc.LineTo(pane.left, pane.bottom - 1);
  dc.SelectObject(oldPen);
  char text[300];
  // The action is stored together with the text, so OnLButtonDown does what the painted text
  // offers.
  ConnectionText(text, sizeof text, &m_nConnectAction);
  CFont* old = dc.SelectObject(SmallFont());
  dc.SetTextColor(m_colours.text);
  const char* shown = ToTradStr(text);
  const int len = static_cast<int>(std::strlen(shown));
  const CSize extent = dc.GetTextExtent(shown, len);
  CRect r(pane.left + 5, pane.top + m_nTickerOffset + 2, pane.right, pane.bottom);
  // Pane 2 can shrink to nothing on a narrow window; then no text is drawn and the click area
  // stays empty.
  if (r.right > r.left) {
    // DT_NOPREFIX keeps an ampersand in a host name from being taken as an underline mark.
    dc.DrawText(shown, len, &r, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_NOPREFIX);
    // The click area is as wide as the text, cut at the pane's edge, but takes the pane's full
    // height so it is easier to hit.
    m_rcConnectText = CRect(r.left, pane.top, std::min<int>(r.right, r.left + extent.cx), pane.bottom);
  }
  dc.SelectObject(old);
}

void CStatusWnd::DrawIcons(CDC& dc) {
  HIMAGELIST list = GetGlobalImageList(270);
  if (!list) return;
  // Centres a 16-pixel icon in its pane. Pane 9 is only 10 wide, so its icon starts 3 pixels left
  // of the pane and ends 3 pixels right of it.
  auto draw = [&](int pane, int image) {
    const CRect r = GetPaneRect(pane);
    if (r.Width() <= 0) return;
    ImageList_Draw(list, image, dc.GetSafeHdc(), r.left + (r.Width() - 16) / 2, r.top + (r.Height() - 16) / 2,
                   ILD_TRANSPARENT);
  };
  // Waits for the stock-pool module: pane 3 shows its entries and new signals.
  if (INFO_IsConnect()) draw(4, m_bNewMsg && (m_nMsgBlink & 1) ? 17 : 16);
  // OnLButtonDown makes the same test on the address: if one is set, a click on pane 5 opens it.
  if (!StatusBarShowUrl().empty()) draw(5, 3);
  else draw(5, UserSettings.KeyGuyInAll ? 3 : 4);
  if (!TradeOnlyOffline()) {
    // Both monitors show their idle image while the quote host is offline, even if they are
    // running.
    const bool online = g_bHostOnline[kQuoteHost];
    draw(6, 5);
    draw(7, online && g_pMainFrame && g_pMainFrame->Warn().RadarRunning() ? 6 : 7);
    draw(8, online && g_pMainFrame && g_pMainFrame->Warn().CondRunning() ? 8 : 9);
  }
  draw(9, 10);
}

void CStatusWnd::OnLButtonDown(UINT, CPoint pt) {
  CWnd* main = MainWnd();
  if (!main) return;
  // Waits for the stock-pool module: pane 3 with pool entries sends 9275.
  if (GetPaneRect(4).PtInRect(pt) && INFO_IsConnect()) main->SendMessage(WM_COMMAND, kCmdStatusMessages, 0);
  // Panes 4, 5 and 9 are handled before the TradeOnlyOffline return, matching the icons DrawIcons
  // still paints in that state.
  if (GetPaneRect(5).PtInRect(pt)) {
    const std::string url = StatusBarShowUrl();
    // The command is posted, so this handler finishes before the main window acts on it.
    if (!url.empty()) OpenURL(main->GetSafeHwnd(), url.c_str(), EmbUiSettings.MainWebPageInsideOpen);
    else main->PostMessage(WM_COMMAND, kCmdStatusInfo, 0);
  }
  if (GetPaneRect(9).PtInRect(pt)) main->SendMessage(WM_COMMAND, kCmdSysStatus, 0);
  if (TradeOnlyOffline()) return;
  if (RollButtonRect().PtInRect(pt)) {
    if (UserSettings.bSomeRollOpen) {
      HMENU menu = CreatePopupMenu();
      AppendMenuA(menu, MF_STRING, kCmdRollSettings, ToTradStr("滚动资讯设置"));
      // The open command is offered only while at least one of the rolls is off; the slow roll
      // counts only where it is supported.
      const bool someOff = !UserSettings.RollOpen || (g_SupportSlowStatusRoll && !UserSettings.RollOpen_Slow);
      if (someOff) AppendMenuA(menu, MF_STRING, kCmdRollOpen, ToTradStr("打开滚动资讯"));
      AppendMenuA(menu, MF_STRING, kCmdRollClose, ToTradStr("关闭滚动资讯"));
      CRect r = RollButtonRect();
      // TrackPopupMenu wants screen coordinates. With bottom alignment the menu opens upwards from
      // the button's top edge.
      ClientToScreen(&r);
      // The main window is the menu's owner, so it receives the chosen command. The call returns
      // once the menu has closed, which is why the menu can be destroyed right after.
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_BOTTOMALIGN, r.left, r.top, 0, main->GetSafeHwnd(), nullptr);
      DestroyMenu(menu);
    } else {
      main->PostMessage(WM_COMMAND, kCmdToggleRollInfo, 0);
    }
  }
  // The area and the action both date from the last paint. Action 0 makes the text plain, with no
  // effect on a click.
  if (m_rcConnectText.PtInRect(pt)) {
    if (m_nConnectAction == 1) main->SendMessage(WM_COMMAND, kCmdConnectQuoteHost, 0);
    else if (m_nConnectAction == 2) main->SendMessage(WM_COMMAND, kCmdStatusConnectExt, 0);
  }
  if (GetPaneRect(6).PtInRect(pt)) main->SendMessage(WM_COMMAND, kCmdMainForceMonitor, 0);
  if (GetPaneRect(7).PtInRect(pt)) main->SendMessage(WM_COMMAND, kCmdMarketRadar, 0);
  if (GetPaneRect(8).PtInRect(pt)) main->SendMessage(WM_COMMAND, kCmdCondAlerts, 0);
}

// Windows sends the first press of a double-click as an ordinary button-down, so OnLButtonDown has
// already run for this point.
void CStatusWnd::OnLButtonDblClk(UINT, CPoint pt) {
  const int slot = TickerSlotAt(pt);
  if (slot >= 0) {
    const int entry = TickerEntryForSlot(slot, m_layout.slotCount, m_bToggle, m_entries);
    if (entry >= 0) ShowGpInCurView(m_entries[entry].code, m_entries[entry].market, 0, 0);
    // A point inside a slot ends here even when the slot has no entry to open.
    return;
  }
  if (GetPaneRect(1).PtInRect(pt))
    if (CWnd* main = MainWnd()) main->SendMessage(WM_COMMAND, kCmdIndexPane, 0);
}

void CStatusWnd::OnMouseMove(UINT, CPoint pt) {
  // The hand cursor and the tip text serve the roll button alone, so without it there is nothing
  // to update.
  if (!g_SupportStatusRoll || !m_bTipReady) return;
  if (RollButtonRect().PtInRect(pt)) {
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    m_tip.UpdateTipText(ToTradStr(UserSettings.bSomeRollOpen ? "点击关闭滚动资讯" : "点击打开滚动资讯"), this);
  } else {
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    // An empty text keeps the tip from showing over the rest of the bar, since the tool covers the
    // whole window.
    m_tip.UpdateTipText("", this);
  }
}
