// ORDER_UNIT: the per-order list's requests and answers, its poll on the view's 500 ms timer, and
// its rows.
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

// kOrderRoom goes to both page loaders, kOrderFirstPage to the first load alone, and kOrderMax to
// State(). Room stands 100 records above the maximum, so raise the two together.
constexpr int kOrderRoom = 1600, kOrderMax = 1500, kOrderFirstPage = 900;
constexpr int kRowHeight = 17;

}  // namespace

// ---- ORDER_UNIT.

ORDER_UNIT::ORDER_UNIT(const UnitCreateInfo* info) : CL2ListBase(info) {}

// A count of 0 asks for the list's start number instead of records. The answer kind goes into the
// shared g_CurRequest before the protocol call, so that the request carries this unit's slot and
// sub number. The backwards flag matters to the home host alone.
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

// Without a protocol or a security the result is 0 and both out values stay as the caller left
// them.
int ORDER_UNIT::ReadOrders(OrderRec* out, int max, LONG* start, int* reported) {
  if (!g_pHqProtocol || !m_pStock) return 0;
  if (m_bExtSecurity) {
    const int n = g_pHqProtocol->GetDsOrdersAns(m_pStock, out, max, start);
    // This answer carries no separate reported count, so the record count stands in for it. A
    // failure of -1 is reported as 0 but still returned as -1.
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

// Numbers the records within a second, counting from 0: times 10, 10, 10, 11 give 0, 1, 2, 0. The
// marks run parallel to m_Orders by index, so they must be rebuilt after a change to the list.
void ORDER_UNIT::MarkSameSecond() {
  // A negative count would turn into a huge size in the cast, hence the floor of 0.
  m_SameSecond.assign((size_t)std::max(m_nOrderCount, 0), 0);
  for (int i = 1; i < m_nOrderCount; ++i)
    if (m_Orders[(size_t)i].wTime == m_Orders[(size_t)i - 1].wTime) m_SameSecond[(size_t)i] = m_SameSecond[(size_t)i - 1] + 1;
}

// The old marks go first. If nothing is loaded they stay empty, and Draw's size check then prints
// the plain time instead of a number from the former list.
void ORDER_UNIT::RequestData(BOOL read, BOOL send) {
  m_SameSecond.clear();
  if (LoadFirstPage(m_Orders, HasData() && !IsRectEmpty(), read, send, 0, kOrderRoom, kOrderFirstPage,
                    [this](OrderRec* out, int max, LONG* start, int* reported) {
                      return ReadOrders(out, max, start, reported);
                    }))
    MarkSameSecond();
}

// The values are matched by position. TICK2_UNIT::State() fills the same slots from its own
// fields, so a change to ListState's order has to be made in both.
CL2ListBase::ListState ORDER_UNIT::State() {
  return {m_nOrderCount, m_nRowCount, m_nReceived, m_nAppended, m_bLoaded, m_bPending, m_nStartNo, m_nLatestNo,
          kOrderMax, false};
}

// A mark depends on its index and on the mark before it, so after a merge they are recomputed over
// the whole list, not just for the new page.
void ORDER_UNIT::MergeAnswer(bool older) {
  if (MergePage(m_Orders, older, AtNewest(), kOrderRoom,
                [this](OrderRec* out, int max, LONG* start, int* reported) {
                  return ReadOrders(out, max, start, reported);
                }))
    MarkSameSecond();
}

// Holds a poll back only while a request is pending for the same requester. With id 7 remembered
// and pending, 7 again gives false, but 8 is stored and gives true, because the pending answer
// belongs to another requester.
bool ORDER_UNIT::PollDue() {
  if (!m_bLoaded) return false;
  SendToView(kUmGetCommId, 0, 0);
  const WORD id = g_CurRequest.requesterId;
  if (id == m_wLastRequester && m_bPending) return false;
  m_wLastRequester = id;
  return true;
}

LRESULT ORDER_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (ListProc(message, wParam, lParam, &result)) return result;
  switch (message) {
    case kUmMouseFirst + 1: {
      // The SHORT casts keep negative coordinates negative. Subtracting the unit's origin gives
      // the local coordinates in which Draw stored m_rcHelp: x 360 in a unit at 300 becomes 60,
      // inside 58 to 73.
      const POINT p{(SHORT)LOWORD(lParam) - m_rcUnit.left, (SHORT)HIWORD(lParam) - m_rcUnit.top};
      if (PtInRect(&m_rcHelp, p)) ShowFuncHelp("Order", "逐笔委托");
      return 1;
    }
    case kUmSetSecurity:
      SetL2Security(message, wParam, lParam);
      return 1;
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}

void ORDER_UNIT::Draw(CDC* dc) {
  if (!dc || IsRectEmpty() || !m_pStock) return;
  const int width = m_rcLocal.Width(), height = m_rcLocal.Height();
  if (!HasData()) {
    DrawNoData(dc, "该品种无逐笔委托数据");
    return;
  }
  // An empty list leaves the page size and first row at their former values.
  if (m_nOrderCount <= 0) return;
  double upper = 0, lower = 0;
  LimitPrices(m_Quote, &upper, &lower);
  const bool single = m_nStyle == kL2PanelStyle;
  // At least one column, as the next line divides by n. A width of 500 with panels of 200 gives 2
  // columns of 250.
  const int n = single ? 1 : std::max(width / SidePanelWidth(), 1);
  const int C = single ? width : width / n;
  // Offsets of price, price width and volume. With C = 186 they are 48, 60 and 101; the volume
  // field, Q - 8 wide, ends at 153, clear of the kind letter at 160.
  const int P = (C - 6) / 4 + 3, Q = (C - 6) / 3, V = (C - 6) * 2 / 3 - 19;
  const bool class2 = m_bExtSecurity && m_pStock->nType == 2;   // the Hong Kong class
  // The banner is left out only when the volume filter is below 1 and all three kinds are let
  // through; switching FilterS off is enough to bring it up.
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
    // The banner costs the first column one row: 3 columns of 20 rows hold 59 records, not 60.
    rowsFirst = rowsOther - (banner ? 1 : 0);
    m_nPageRows = std::max(n * rowsOther - (banner ? 1 : 0), 0);
  }
  // The page is anchored at its last row, which is included: last row 100 with 20 rows starts at
  // 81.
  m_nFirstRow = std::max(0, m_nLastRow - m_nPageRows + 1);
  if (m_nPageRows <= 0) return;
  const bool atNewest = AtNewest();
  int column = 0, row = 0, y = top;
  int rows = rowsFirst;
  WORD previousTime = 0;
  int previousMinute = -1;
  const double lot = m_pStock->fVolUnit > 0 ? m_pStock->fVolUnit : 1;
  for (int i = m_nFirstRow; i <= m_nLastRow && i < m_nOrderCount && column < n; ++i) {
    // Taken by reference because a time earlier than its predecessor's is raised in the list
    // itself: 100, 99, 101 becomes 100, 100, 101.
    OrderRec& o = m_Orders[(size_t)i];
    const int L = column * C;
    if (i == m_nFirstRow && !class2) {
      m_rcHelp = RECT{58, y, 73, y + kRowHeight};
      DrawGlobalImage(kSmallImageList, kSmallImageHelp, dc->GetSafeHdc(), 58, y + 1);
    }
    // Marks the newest arrivals: with 300 orders and 5 appended, rows 295 to 299.
    if (UserSettings.DrawBlue && atNewest && i >= m_nOrderCount - m_nAppended)
      g_DrawToolkit.FillBar(dc, L + 1, y, L + C - 1, y + kRowHeight, 5);
    // Times never decrease on screen.
    if (i > 0 && o.wTime < m_Orders[(size_t)i - 1].wTime) o.wTime = m_Orders[(size_t)i - 1].wTime;
    const int second = ClockSecond(o.wTime);
    if (previousMinute >= 0 && second / 60 != previousMinute)
      g_DrawToolkit.DrawDotLine(dc, L, y, L + C, y, Scheme(1), 3);
    // Later orders of a second show their place in it, so mark 1 prints as 2. The top row of a
    // column shows the time in full.
    if (row > 0 && o.wTime == previousTime && i < (int)m_SameSecond.size())
      g_DrawToolkit.TextOutAlignF(dc, L + 3, y, kGrey, 56, "%d", m_SameSecond[(size_t)i] + 1);
    else
      g_DrawToolkit.TextOutAlignF(dc, L + 3, y, Scheme(9), 0, "%s", SecondsToHHMMSS(second));
    // Prices are held in ten-thousandths, 123400 being 12.34. A zero price leaves the cell blank.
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
    // A fraction is printed even beside a zero whole volume. With the banner up the whole number
    // alone is shown.
    if (o.byFraction && !banner)
      g_DrawToolkit.TextOutAlignF(dc, L + V, y, volColor, Q - 8, "%s",
                                  FormatFractionVolume(o.dwVolume, o.byFraction, lot).c_str());
    else if (o.dwVolume)
      g_DrawToolkit.TextOutAlignF(dc, L + V, y, volColor, Q - 8, "%9u", (unsigned)o.dwVolume);
    previousTime = o.wTime;
    previousMinute = second / 60;
    y += kRowHeight;
    // Later columns have no banner above them, so they start at y 3 and take the full row count.
    // Clearing previousMinute keeps a minute line off their top row.
    if (++row >= rows) {
      row = 0;
      ++column;
      rows = rowsOther;
      y = 3;
      previousMinute = -1;
    }
  }
}
