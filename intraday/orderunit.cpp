// The Level-2 lists' shared helpers and ORDER_UNIT: the per-order list's pages, its polling on the
// view's 500 ms timer, paging keys and painting.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/funchelp.h"
#include "app/globalstate.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "intraday/l2lists.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/clock.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

namespace {

constexpr int kVkEscape = 27, kVkPrior = 33, kVkNext = 34, kVkUp = 38, kVkDown = 40, kVkControl = 17;
constexpr UINT kCmdViewShrink = 33276;
constexpr int kOrderRoom = 1600, kOrderMax = 1500, kOrderFirstPage = 900;
constexpr int kRowHeight = 17;
constexpr COLORREF kGrey = RGB(128, 128, 128);

COLORREF Scheme(int slot) { return g_DrawToolkit.GetSchemeColor(slot); }
int ClockSecond(WORD t) { return (int)t + 21600; }

}  // namespace

// ---- Shared helpers.

std::string GetL2FilterCaption(bool orders) {
  char text[160];
  if (orders)
    std::snprintf(text, sizeof text, "逐笔委托 过滤: 量>=%d 含%s %s %s", UserSettings.FilterWTVol,
                  UserSettings.FilterB ? "买" : "", UserSettings.FilterS ? "卖" : "",
                  UserSettings.FilterOT ? "其它" : "");
  else
    std::snprintf(text, sizeof text, "逐笔成交明细 过滤: 成交量>=%d", UserSettings.FilterCJVol);
  return text;
}

const char* GetLimitEventText(int state) {
  switch (state) {
    case 1: return "封涨停板! ";
    case 2: return "打开涨停! ";
    case 3: return "封跌停板! ";
    case 4: return "打开跌停! ";
    default: return "";
  }
}

int SidePanelWidth() {
  return std::clamp(UserSettings.FixedWidth > 0 ? UserSettings.FixedWidth : 200, 200, 480);
}

std::string FormatFractionVolume(DWORD volume, BYTE fraction, double lotSize) {
  char text[32];
  const int lot = (int)(lotSize + 0.5);
  if (fraction == 0 || lot == 1) std::snprintf(text, sizeof text, "%u", (unsigned)volume);
  else if (lot == 10) std::snprintf(text, sizeof text, "%u.%d", (unsigned)volume, (int)fraction);
  else std::snprintf(text, sizeof text, "%u.%02d", (unsigned)volume, (int)fraction);
  return text;
}

LRESULT CL2ListBase::SendToView(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_pView && m_pView->m_hWnd ? m_pView->SendMessage(message, wParam, lParam) : 0;
}

void CL2ListBase::ReadSnapshot(CurrQuote* quote) {
  if (g_pHqDataMgr && m_pStock) g_pHqDataMgr->GetCurrQuote(m_pStock, quote, nullptr, nullptr);
}

BOOL CL2ListBase::IsMainHostOnline() const { return g_bHostOnline[0] ? TRUE : FALSE; }

DWORD CL2ListBase::NowMs() const { return GetTickCount(); }

void CL2ListBase::Repaint() { UnitProc(kUmPaint, 0, 0); }

void CL2ListBase::SetL2Security(UINT message, WPARAM wParam, LPARAM lParam) {
  CUnitBase::UnitProc(message, wParam, lParam);
  const bool home = m_pStock && !m_bExtSecurity && m_pStock->nMarket < 2;
  const bool right = home && (m_pStock->nMarket == 1 ? g_PredInputs.bShL2Right : g_PredInputs.bSzL2Right);
  m_bL2Trades = m_bL2Orders = home && !m_bIndex && right && IsLevel2Mode() ? 1 : 0;
}

void CL2ListBase::LimitPrices(const CurrQuote& q, double* upper, double* lower) const {
  *upper = *lower = 0;
  if (!m_pStock || q.fPrevClose <= 0) return;
  *upper = CalcPriceLimit(m_pStock, q.fPrevClose, TRUE);
  *lower = CalcPriceLimit(m_pStock, q.fPrevClose, FALSE);
}

// ---- ORDER_UNIT.

ORDER_UNIT::ORDER_UNIT(const UnitCreateInfo* info) : CL2ListBase(info) {}

BOOL ORDER_UNIT::SendOrderRequest(int sub, LONG start, int count, BOOL backwards) {
  SendToView(kUmGetCommId, 0, 0);
  g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, sub);
  if (!g_pHqProtocol || !m_pStock) return FALSE;
  CHqProtocol& p = *g_pHqProtocol;
  if (count == 0) return m_bExtSecurity ? p.ReqDsOrderStart(m_pStock, start) : p.ReqOrderStart(m_pStock, start);
  // The extended host's lists count back from the newest.
  if (m_bExtSecurity) return p.ReqDsOrders(m_pStock, start, count);
  return p.ReqOrders(m_pStock, start, count, backwards);
}

int ORDER_UNIT::ReadOrders(OrderRec* out, int max, LONG* start, int* reported) {
  if (!g_pHqProtocol || !m_pStock) return 0;
  if (m_bExtSecurity) {
    const int n = g_pHqProtocol->GetDsOrdersAns(m_pStock, out, max, start);
    if (reported) *reported = std::max(n, 0);
    return n;
  }
  return g_pHqProtocol->GetOrdersAns(m_pStock, out, max, start, reported);
}

BOOL ORDER_UNIT::ReadLatest(LONG* latest) {
  if (!g_pHqProtocol || !m_pStock) return FALSE;
  return (m_bExtSecurity ? g_pHqProtocol->GetDsOrderStartAns(m_pStock, latest)
                         : g_pHqProtocol->GetOrderStartAns(m_pStock, latest)) > 0;
}

void ORDER_UNIT::MarkSameSecond() {
  m_SameSecond.assign((size_t)std::max(m_nOrderCount, 0), 0);
  for (int i = 1; i < m_nOrderCount; ++i)
    if (m_Orders[(size_t)i].wTime == m_Orders[(size_t)i - 1].wTime) m_SameSecond[(size_t)i] = m_SameSecond[(size_t)i - 1] + 1;
}

void ORDER_UNIT::RequestData(BOOL read, BOOL send) {
  m_Quote = CurrQuote{};
  m_nAppended = m_nOrderCount = m_nReceived = m_nFirstRow = m_nPageRows = 0;
  m_Orders.clear();
  m_SameSecond.clear();
  if (HasData() && !IsRectEmpty()) {
    ReadSnapshot(&m_Quote);
    if (read) {
      m_Orders.assign(kOrderRoom, OrderRec{});
      LONG start = 0;
      int reported = 0;
      m_nOrderCount = std::clamp(ReadOrders(m_Orders.data(), kOrderMax, &start, &reported), 0, kOrderMax);
      m_nStartNo = start;
      m_nReceived = std::max(reported, 0);
      m_nLatestNo = m_nStartNo;
      MarkSameSecond();
    } else if (send) {
      m_Orders.assign(kOrderRoom, OrderRec{});
      if (SendOrderRequest(kL2SubFirst, 0, kOrderFirstPage, TRUE)) m_dwRequestTick = NowMs();
      else m_bPending = 0;
    }
  } else {
    m_bPending = 0;
  }
  m_nRowCount = m_nOrderCount;
  m_nLastRow = m_nOrderCount - 1;
}

void ORDER_UNIT::OnAnswer(int sub) {
  if (sub == kL2SubFirst) {
    m_bPending = 0;
    m_bLoaded = 1;
    RequestData(TRUE, FALSE);
    return;
  }
  if (sub == kL2SubLatest) {
    m_bPending = 0;
    LONG latest = 0;
    if (ReadLatest(&latest)) m_nLatestNo = latest;
    return;
  }
  if (sub != kL2SubOlder && sub != kL2SubNewer) return;
  m_bPending = 0;
  m_bLoaded = 1;
  const int held = m_nOrderCount;
  std::vector<OrderRec> page((size_t)held + kOrderRoom, OrderRec{});
  LONG start = m_nStartNo;
  int reported = 0;
  const bool older = sub == kL2SubOlder;
  const int n = std::clamp(ReadOrders(older ? page.data() : page.data() + held, kOrderMax, &start, &reported), 0,
                           kOrderMax);
  if (reported <= 0) {
    if (older) m_bNoOlder = 1;
    return;
  }
  const bool wasNewest = AtNewest();
  if (older) {
    std::copy(m_Orders.begin(), m_Orders.begin() + held, page.begin() + n);
    m_Orders.swap(page);
    m_nReceived += reported;
    m_nOrderCount += n;
    m_nRowCount = m_nOrderCount;
    m_nFirstRow += n;
    m_nAppended = 0;
    if (wasNewest) {
      const int anchor = std::max(std::min(m_nOrderCount, m_nPageRows), m_nFirstRow) - 1;
      m_nLastRow = anchor < 1 ? 0 : anchor;
    }
  } else {
    std::copy(m_Orders.begin(), m_Orders.begin() + held, page.begin());
    m_Orders.swap(page);
    m_nStartNo = start;
    m_nOrderCount += n;
    m_nReceived += reported;
    m_nRowCount = m_nOrderCount;
    m_nAppended = n;
    if (wasNewest) m_nLastRow = m_nOrderCount - 1;
  }
  MarkSameSecond();
}

void ORDER_UNIT::Poll() {
  // Offline the outstanding answer is lost: the flag is clear when the host is back.
  if (!IsServerOnline()) {
    m_bPending = 0;
    return;
  }
  // A lost answer does not stop polling for ever; a lost first page is asked again.
  if (m_bPending && NowMs() - m_dwRequestTick > kL2AnswerTimeoutMs) {
    m_bPending = 0;
    if (!m_bLoaded && HasData() && IsServerOnline()) {
      m_bPending = 1;
      m_dwRequestTick = NowMs();
      RequestData(FALSE, TRUE);
      return;
    }
  }
  if (!m_bLoaded) return;
  SendToView(kUmGetCommId, 0, 0);
  const WORD id = g_CurRequest.requesterId;
  if (id == m_wLastRequester && m_bPending) return;
  m_wLastRequester = id;
  m_bPending = 1;
  m_dwRequestTick = NowMs();
  const BOOL sent = m_nStartNo < m_nLatestNo ? SendOrderRequest(kL2SubNewer, m_nStartNo, kOrderMax, FALSE)
                                             : SendOrderRequest(kL2SubLatest, m_nStartNo, 0, FALSE);
  if (!sent) m_bPending = 0;
}

void ORDER_UNIT::PageBack() {
  if (m_nFirstRow > 0) {
    m_nLastRow = std::max(std::max(m_nFirstRow, m_nPageRows) - 1, 0);
    Repaint();
    return;
  }
  if (m_bPending && NowMs() - m_dwRequestTick > kL2AnswerTimeoutMs) m_bPending = 0;
  if (!IsMainHostOnline() || m_bPending || m_bNoOlder || m_nFirstRow != 0) return;
  m_bPending = 1;
  m_dwRequestTick = NowMs();
  if (!SendOrderRequest(kL2SubOlder, m_nReceived, kOrderMax, TRUE)) m_bPending = 0;
}

void ORDER_UNIT::PageForward() {
  if (m_nLastRow < m_nOrderCount - 1) {
    m_nLastRow = std::min(m_nOrderCount - 1, m_nLastRow + m_nPageRows);
    Repaint();
  }
}

LRESULT ORDER_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_nGpIndex < 0 && message != kUmSetSecurity) {
    if (message == kUmPaint) {
      CUnitPaintDC paint(this);
      if (CDC* dc = paint.Get()) g_DrawToolkit.FillBar(dc, &m_rcLocal, 6);
      return 1;
    }
    return CUnitBase::UnitProc(message, wParam, lParam);
  }
  switch (message) {
    case kUmPaint: {
      if (wParam == 1) UnitProc(kUmRequestData, (WPARAM)lParam, 0);
      CUnitPaintDC paint(this);
      if (CDC* dc = paint.Get()) Paint(dc);
      return 1;
    }
    case kUmRequestData:
      m_bPending = 1;
      m_bNoOlder = 0;
      m_bLoaded = 0;
      m_dwRequestTick = NowMs();
      RequestData(FALSE, wParam == 0);
      return 1;
    case kUmAnswer:
      OnAnswer((int)wParam);
      Repaint();
      return 1;
    case kUmTimer:
      if (wParam == kL2PollTimer) {
        Poll();
        return 1;
      }
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kUmMouseFirst + 1: {
      const POINT p{(SHORT)LOWORD(lParam) - m_rcUnit.left, (SHORT)HIWORD(lParam) - m_rcUnit.top};
      if (PtInRect(&m_rcHelp, p)) ShowFuncHelp("Order", "逐笔委托");
      return 1;
    }
    case kUmKeyDown: {
      const int key = (int)wParam;
      const bool single = m_nStyle == kL2PanelStyle;
      if (key == kVkEscape) {
        if (m_nLayoutFamily == 1 || single) return 0;
        if (m_pView && m_pView->m_hWnd) m_pView->PostMessage(WM_COMMAND, kCmdViewShrink, 0);
        return 1;
      }
      const bool ctrl = (GetKeyState(kVkControl) & 0x8000) != 0;
      if (key == kVkUp || key == kVkPrior) {
        if (!((key == kVkUp && ctrl) || (key == kVkPrior && single))) PageBack();
        return 1;
      }
      if (key == kVkDown || key == kVkNext) {
        if (!((key == kVkDown && ctrl) || (key == kVkNext && single))) PageForward();
        return 1;
      }
      return CUnitBase::UnitProc(message, wParam, lParam);
    }
    case kUmSetSecurity:
      SetL2Security(message, wParam, lParam);
      return 1;
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}

void ORDER_UNIT::Paint(CDC* dc) {
  if (!dc) return;
  const bool older = m_nOrderCount > 0 && !AtNewest();
  g_DrawToolkit.FillBar(dc, &m_rcLocal, older ? 10 : 6);
  dc->SetBkMode(TRANSPARENT);
  CFont* of = g_DrawToolkit.SelectFont(dc, 3);
  CPen* op = g_DrawToolkit.SelectPen(dc, 0);
  dc->MoveTo(0, 0);
  dc->LineTo(0, m_rcLocal.bottom);
  Draw(dc);
  g_DrawToolkit.RestorePen(dc, op);
  g_DrawToolkit.RestoreFont(dc, of);
}

void ORDER_UNIT::Draw(CDC* dc) {
  if (!dc || IsRectEmpty() || !m_pStock) return;
  const int width = m_rcLocal.Width(), height = m_rcLocal.Height();
  if (!HasData()) {
    CFont* of = g_DrawToolkit.SelectFont(dc, 13);
    CRect r(m_rcLocal);
    r.DeflateRect(6, 6);
    g_DrawToolkit.DrawTextF(dc, &r, Scheme(9), DT_CENTER | DT_WORDBREAK, "%s", ToTradStr("该品种无逐笔委托数据"));
    g_DrawToolkit.RestoreFont(dc, of);
    return;
  }
  if (m_nOrderCount <= 0) return;
  double upper = 0, lower = 0;
  LimitPrices(m_Quote, &upper, &lower);
  const bool single = m_nStyle == kL2PanelStyle;
  const int n = single ? 1 : std::max(width / SidePanelWidth(), 1);
  const int C = single ? width : width / n;
  const int P = (C - 6) / 4 + 3, Q = (C - 6) / 3, V = (C - 6) * 2 / 3 - 19;
  const bool class2 = m_bExtSecurity && m_pStock->nType == 2;   // the Hong Kong class
  const bool banner = !class2 && !(UserSettings.FilterWTVol < 1 && UserSettings.FilterB && UserSettings.FilterS &&
                                   UserSettings.FilterOT);
  int top = single ? 2 : 3;
  if (banner) {
    const COLORREF band = CDrawModule::BlendColor(Scheme(1), 18, Scheme(0));
    if (single) dc->FillSolidRect(1, 2, width - 2, 17, band);
    else dc->FillSolidRect(1, 3, C - 2, 17, band);
    CFont* of = g_DrawToolkit.SelectFont(dc, 1);
    g_DrawToolkit.TextOutAlignF(dc, 3, top, Scheme(9), 0, "%s", ToTradStr(GetL2FilterCaption(true).c_str()));
    g_DrawToolkit.RestoreFont(dc, of);
    top += 17;
  }
  int rowsFirst, rowsOther;
  if (single) {
    rowsFirst = rowsOther = (height - 2) / kRowHeight - (banner ? 1 : 0);
    m_nPageRows = std::max(rowsFirst, 0);
  } else {
    CPen* op = g_DrawToolkit.SelectPen(dc, 0);
    for (int k = 1; k <= n; ++k) {
      dc->MoveTo(k * C, 1);
      dc->LineTo(k * C, height);
    }
    g_DrawToolkit.RestorePen(dc, op);
    rowsOther = (height - 3) / kRowHeight;
    rowsFirst = rowsOther - (banner ? 1 : 0);
    m_nPageRows = std::max(n * rowsOther - (banner ? 1 : 0), 0);
  }
  m_nFirstRow = std::max(0, m_nLastRow - m_nPageRows + 1);
  if (m_nPageRows <= 0) return;
  const bool atNewest = AtNewest();
  int column = 0, row = 0, y = top;
  int rows = rowsFirst;
  WORD previousTime = 0;
  int previousMinute = -1;
  const double lot = m_pStock->fVolUnit > 0 ? m_pStock->fVolUnit : 1;
  for (int i = m_nFirstRow; i <= m_nLastRow && i < m_nOrderCount && column < n; ++i) {
    OrderRec& o = m_Orders[(size_t)i];
    const int L = column * C;
    if (i == m_nFirstRow && !class2) {
      m_rcHelp = RECT{58, y, 73, y + kRowHeight};
      // Waits for the program's shared image list: its image 21 at (58, y + 1).
    }
    if (UserSettings.DrawBlue && atNewest && i >= m_nOrderCount - m_nAppended)
      g_DrawToolkit.FillBar(dc, L + 1, y, L + C - 1, y + kRowHeight, 5);
    // Times never decrease on screen.
    if (i > 0 && o.wTime < m_Orders[(size_t)i - 1].wTime) o.wTime = m_Orders[(size_t)i - 1].wTime;
    const int second = ClockSecond(o.wTime);
    if (previousMinute >= 0 && second / 60 != previousMinute)
      g_DrawToolkit.DrawDotLine(dc, L, y, L + C, y, Scheme(1), 3);
    if (row > 0 && o.wTime == previousTime && i < (int)m_SameSecond.size())
      g_DrawToolkit.TextOutAlignF(dc, L + 3, y, kGrey, 56, "%d", m_SameSecond[(size_t)i] + 1);
    else
      g_DrawToolkit.TextOutAlignF(dc, L + 3, y, Scheme(9), 0, "%s", SecondsToHHMMSS(second));
    if (o.dwPrice != 0) {
      const double price = o.dwPrice * 0.0001;
      g_DrawToolkit.DrawNumberVsRef(dc, L + P, y, price, m_Quote.fPrevClose, m_nDecimals, Q);
      HICON icon = nullptr;
      if (upper > 0 && std::fabs(price - upper) < 0.0001) icon = GetGlobalIcon(731);
      else if (lower > 0 && std::fabs(price - lower) < 0.0001) icon = GetGlobalIcon(9115);
      if (icon) DrawIconEx(dc->GetSafeHdc(), L + P + Q, y, icon, 16, 16, 0, nullptr, DI_NORMAL);
    }
    COLORREF sideColor = kGrey;
    if (class2) {
      static const char* const kCodes[] = {"B", "S", "BC", "SC"};
      const int c = o.bySideCode;
      sideColor = c == 0 ? Scheme(3) : c == 1 ? Scheme(6) : kGrey;
      if (c <= 3) g_DrawToolkit.TextOutAlignF(dc, L + C - 16, y, sideColor, 14, "%s", kCodes[c]);
    } else {
      sideColor = o.cSide == 'B' ? Scheme(3) : o.cSide == 'S' ? Scheme(6) : kGrey;
      if (o.cSide) g_DrawToolkit.TextOutAlignF(dc, L + C - 16, y, sideColor, 14, "%c", o.cSide);
      if (o.cKind && o.cKind != '0') g_DrawToolkit.TextOutAlignF(dc, L + C - 26, y, sideColor, 0, "%c", o.cKind);
    }
    const COLORREF volColor = IsBigTrade(o.dwVolume, m_pStock, nullptr, (float)(o.dwPrice * 0.0001))
                                  ? g_DrawToolkit.GetAccentColorA()
                                  : sideColor;
    if (o.byFraction && !banner)
      g_DrawToolkit.TextOutAlignF(dc, L + V, y, volColor, Q - 8, "%s",
                                  FormatFractionVolume(o.dwVolume, o.byFraction, lot).c_str());
    else if (o.dwVolume)
      g_DrawToolkit.TextOutAlignF(dc, L + V, y, volColor, Q - 8, "%9u", (unsigned)o.dwVolume);
    previousTime = o.wTime;
    previousMinute = second / 60;
    y += kRowHeight;
    if (++row >= rows) {
      row = 0;
      ++column;
      rows = rowsOther;
      y = 3;
      previousMinute = -1;
    }
  }
}
