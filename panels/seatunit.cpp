// SEAT_UNIT: the requests and answers of the seat lists, the one-second follow of the extended
// quote, the painter of the price line, the names/numbers button and the two grids, and the mouse.
#include "panels/seatunit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/settings/colorscheme.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/brokerseats.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/tipctrl.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

// Requests, keeps and paints the broker queues of a Hong Kong security. A data request loads the
// quote records through Refresh and may ask for the seats; the answer fills both lists and sets
// m_bAnswered, after which the follow timer asks again as soon as the store's quote differs from
// the unit's copy. PaintTo records a rectangle for each seat it draws, and the tooltip and double
// click find their seat through these, so hit testing follows the last painting. The flag below is
// shared by the seat units: a click in one shows in another at its next paint.
int g_bSeatShowNames = 0;

namespace {

constexpr UINT kMsgLButtonDown = 0x0201, kMsgLButtonDblClk = 0x0203, kMsgMouseMove = 0x0200;
constexpr UINT kTimerFollow = 4372;
constexpr UINT kMsgSeatTrack = 6044;
constexpr UINT kTipToolId = 204;
constexpr int kFontFrame = 13, kFontCell = 3, kFontName = 6;
constexpr int kCellHeight = 18;
// The market-maker list of the extended information: text from byte 22 to the reserved bytes.
constexpr size_t kMakerListAt = 22, kMakerListEnd = 74;

COLORREF Slot(int s) { return g_DrawToolkit.GetSchemeColor(s); }

// The right and bottom edges lie outside, so neighbouring cells never both claim a point. A zeroed
// rectangle contains no point, which is how cleared cells and an undrawn button ignore the mouse.
bool In(const RECT& r, POINT p) {
  return r.right > r.left && p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

// For w = 160 and h = 230, half is 100, giving 5 rows, 3 columns of 53 pixels, the middle line at
// 127 and the first lower cell's bottom at 149. The last cells then end at 117 and 221, clear of
// the middle line and the bottom frame. Rows may be 0 in a low unit; columns are at least 1, which
// also keeps the width division from dividing by zero.
SeatGrid SeatGridOf(int w, int h) {
  SeatGrid g;
  const int half = (h - 30) / 2;
  g.rows = std::max((half - 2) / kCellHeight, 0);
  g.columns = std::max(w / 52, 1);
  g.columnWidth = w / g.columns;
  g.midLineY = half + 27;
  g.upperFirstBottom = 45;
  g.lowerFirstBottom = half + 49;
  return g;
}

SEAT_UNIT::SEAT_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {
  // The unit owns the tooltip control and deletes it in the destructor. Its window is created only
  // when the view already has one.
  m_pTip = new CTipCtrl;
  if (m_pView && m_pView->GetSafeHwnd()) m_pTip->CreateFor(m_pView);
}

SEAT_UNIT::~SEAT_UNIT() { delete m_pTip; }

// The rectangles go with the lists, so the mouse cannot hit a seat that is gone before the next
// paint.
void SEAT_UNIT::ClearLists() {
  std::memset(m_seatsA, 0, sizeof m_seatsA);
  std::memset(m_seatsB, 0, sizeof m_seatsB);
  std::memset(m_cellRects, 0, sizeof m_cellRects);
}

// An answer takes precedence over a request; with both false only the quote records are reloaded.
// The records are zeroed first, so a security that does not qualify, or an offline host, leaves no
// old prices behind.
void SEAT_UNIT::Refresh(bool answer, bool request) {
  std::memset(&m_quote, 0, sizeof m_quote);
  std::memset(&m_extQuote, 0, sizeof m_extQuote);
  std::memset(&m_extInfo, 0, sizeof m_extInfo);
  const bool hk = m_pStock && m_bExtSecurity && m_pStock->nType == 2;
  if (!hk || !g_bHostOnline[kQuoteHost] || !g_bHostOnline[kExtHost] || !g_pHqDataMgr) {
    ClearLists();
    return;
  }
  g_pHqDataMgr->GetExtQuote(m_pStock, &m_quote, nullptr, &m_extQuote, &m_extInfo);
  if (answer) {
    // The returned counts are not kept: painting skips entries with empty text, so the lists must
    // be cleared before the answer is copied in.
    ClearLists();
    if (g_pHqProtocol) {
      int na = 0, nb = 0;
      g_pHqProtocol->GetDsSeatAns(m_pStock, m_seatsA, &na, m_seatsB, &nb, kSeats);
    }
  } else if (request && g_pHqProtocol) {
    // SendMessage returns only when the view has handled the message, so this is complete before
    // the answer kind is set for the request that follows. The 1 in the kind is the wParam that
    // kUmAnswer tests.
    if (m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(kUmGetCommId, 0, 0);
    g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, 1);
    g_pHqProtocol->ReqDsSeat(m_pStock, 0, kSeats);
  }
}

void SEAT_UNIT::OnTimer() {
  // Until the seats are answered the timer does nothing, so a slow host does not collect a new
  // request at each tick.
  if (!m_bAnswered || !m_pStock || !g_pHqDataMgr) return;
  CurrQuote q = {};
  ExtQuoteInfo e = {};
  g_pHqDataMgr->GetExtQuote(m_pStock, &q, nullptr, &e, nullptr);
  // Compares whole records, so a change in any field counts, not just in the best prices.
  if (std::memcmp(&q, &m_quote, sizeof q) == 0 && std::memcmp(&e, &m_extQuote, sizeof e) == 0) return;
  m_quote = q;
  m_extQuote = e;
  // Cleared before asking, which closes the test at the top until the next answer. While the
  // security still qualifies, Refresh leaves the old seats in place during the wait.
  m_bAnswered = 0;
  Refresh(false, true);
}

// Looks for the seat's text plus a comma. In a list "123,456," the key "23," is found at 1 but
// follows a "1", so it is refused; "456," at 4 follows a comma and counts. The text is cut at
// kMakerListEnd in case no zero ends it.
bool SEAT_UNIT::IsMarketMaker(const wire::DsSeat& e) const {
  if (wire::IsSeatMarker(e) || !e.text[0]) return false;
  const char* base = reinterpret_cast<const char*>(&m_extInfo);
  const std::string list(base + kMakerListAt, strnlen(base + kMakerListAt, kMakerListEnd - kMakerListAt));
  const std::string key = std::string(e.text) + ",";
  // Whole entries only: at the start or after a ",".
  for (size_t at = list.find(key); at != std::string::npos; at = list.find(key, at + 1))
    if (at == 0 || list[at - 1] == ',') return true;
  return false;
}

// The order decides ties: a tracked seat that is also a market maker gets the market-maker colour.
// The n > 0 test keeps an entry without a number from matching a tracked seat of 0.
COLORREF SEAT_UNIT::SeatColor(const wire::DsSeat& e) const {
  if (wire::IsSeatMarker(e)) return Slot(kSlotUp);
  if (IsMarketMaker(e)) return g_DrawToolkit.GetAccentColorA();
  const int n = wire::SeatNumberOf(e);
  if (n > 0 && n == g_nTrackedSeat) return Slot(kSlotVolume);
  return Slot(kSlotChartText);
}

// Falls back to the entry's own text when the names are off, the lookup fails or the short name is
// empty. isName may be null; the painter uses it to choose the font.
std::string SEAT_UNIT::ShownText(const wire::DsSeat& e, bool* isName) const {
  if (isName) *isName = false;
  if (!wire::IsSeatMarker(e) && g_bSeatShowNames) {
    char shortName[64] = {};
    if (GetBrkSeatInfo(wire::SeatNumberOf(e), shortName, nullptr) && shortName[0]) {
      if (isName) *isName = true;
      return shortName;
    }
  }
  return e.text;
}

std::string SEAT_UNIT::TipText(int cell) const {
  if (cell < 0 || cell >= 2 * kSeats) return {};
  const wire::DsSeat& e = Entry(cell);
  if (wire::IsSeatMarker(e)) return {};
  // Both buffers start empty, so a lookup that writes nothing gives blank lines in the tooltip
  // instead of stray bytes.
  char shortName[64] = {}, fullName[128] = {};
  GetBrkSeatInfo(wire::SeatNumberOf(e), shortName, fullName);
  char text[512];
  std::snprintf(text, sizeof text,
                "%s\r\n%s\r\n%s\r\n双击打开席位追踪\r\n点击简称/编号可切换席位编号和券商简称\r\n"
                "紫色表示是做市商席位,黄色表示是当前追踪的席位",
                e.text, shortName, fullName);
  return text;
}

int SEAT_UNIT::CellAt(POINT pt) const {
  for (int i = 0; i < 2 * kSeats; ++i)
    if (In(m_cellRects[i], pt)) return i;
  return -1;
}

void SEAT_UNIT::Paint() {
  CUnitPaintDC paint(this);
  if (CDC* dc = paint.Get()) PaintTo(dc);
}

void SEAT_UNIT::PaintTo(CDC* dc) {
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  dc->FillRect(&m_rcLocal, g_DrawToolkit.GetBrush(6));
  // Hit areas are rebuilt at each paint. Clearing them before the early return leaves nothing to
  // click when there is no security.
  std::memset(m_cellRects, 0, sizeof m_cellRects);
  m_toggleRect = RECT{};
  if (m_nGpIndex < 0 || !m_pStock) return;
  dc->SetBkMode(TRANSPARENT);
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, kFontFrame);
  CPen* oldPen = g_DrawToolkit.SelectPen(dc, 0);
  g_DrawToolkit.DrawLine(dc, 0, 0, 0, h);
  g_DrawToolkit.DrawLine(dc, 0, h - 2, w, h - 2);
  if (h >= 20) {
    g_DrawToolkit.DrawLine(dc, 0, 0, w, 0);
    g_DrawToolkit.DrawLine(dc, 0, 21, w, 21);
    // The price line: best ask left, best bid right.
    const float ask = m_quote.fSellPrice[0], bid = m_quote.fBuyPrice[0], prev = m_quote.fPrevClose;
    CRect line(3, 3, w - 3, 24);
    g_DrawToolkit.DrawTextF(dc, &line, GetUpDownColor(ask, prev, m_nDecimals), DT_LEFT | DT_SINGLELINE,
                            "%s %.3f", ToTradStr("卖价"), static_cast<double>(ask));
    g_DrawToolkit.DrawTextF(dc, &line, GetUpDownColor(bid, prev, m_nDecimals), DT_RIGHT | DT_SINGLELINE,
                            "%s %.3f", ToTradStr("买价"), static_cast<double>(bid));
    // The names/numbers button.
    char label[32];
    // The label names what a click switches to, not what is shown now.
    std::snprintf(label, sizeof label, "%s", ToTradStr(g_bSeatShowNames ? " 编号 " : " 简称 "));
    const int c = dc->GetTextExtent(label, static_cast<int>(std::strlen(label))).cx;
    // Centres the button: with w = 160 and a label 40 wide it runs from 60 to 100. It is filled
    // after the prices are drawn, so in a narrow unit it covers them.
    const int left = (w - c - 6) / 2 + 3;
    m_toggleRect = RECT{left, 0, left + c, 21};
    dc->FillRect(&m_toggleRect, g_DrawToolkit.GetBrush(6));
    g_DrawToolkit.DrawRectEx(dc, &m_toggleRect, Slot(kSlotGridLine), PS_SOLID, 1);
    CRect text(m_toggleRect);
    text.OffsetRect(0, 3);
    g_DrawToolkit.DrawTextF(dc, &text, Slot(kSlotChartText), DT_CENTER | DT_SINGLELINE, "%s", label);

    // The grids: the second list above, the first below.
    const SeatGrid g = SeatGridOf(w, h);
    g_DrawToolkit.DrawLine(dc, 0, g.midLineY, w, g.midLineY);
    g_DrawToolkit.SelectFont(dc, kFontCell);
    auto drawHalf = [&](const wire::DsSeat* seats, int firstCell, int firstBottom) {
      // Seats beyond the grid's capacity are not drawn and keep an empty hit area.
      const int fit = std::min(kSeats, g.Cells());
      for (int i = 0; i < fit; ++i) {
        const wire::DsSeat& e = seats[i];
        if (!e.text[0]) continue;
        // Cells run down a column before moving right: with 5 rows, seat 7 stands in column 1, row
        // 2, and in the upper half its bottom is 45 + 36 = 81.
        const int x = (i / std::max(g.rows, 1)) * g.columnWidth;
        const int y = firstBottom + (i % std::max(g.rows, 1)) * kCellHeight;
        RECT cell{x, y - 17, x + g.columnWidth, y};
        bool isName = false;
        const std::string shown = ShownText(e, &isName);
        if (isName) g_DrawToolkit.SelectFont(dc, kFontName);
        g_DrawToolkit.DrawTextF(dc, &cell, SeatColor(e), "%s", ToTradStr(shown.c_str()));
        if (isName) g_DrawToolkit.SelectFont(dc, kFontCell);
        // Markers are drawn but get no rectangle, so they have neither tooltip nor tracking. The
        // index must agree with Entry, where cells from kSeats up belong to m_seatsB.
        if (!wire::IsSeatMarker(e)) m_cellRects[firstCell + i] = cell;
      }
    };
    if (g.rows > 0) {
      drawHalf(m_seatsB, kSeats, g.upperFirstBottom);
      drawHalf(m_seatsA, 0, g.lowerFirstBottom);
    }
  }
  g_DrawToolkit.RestorePen(dc, oldPen);
  g_DrawToolkit.RestoreFont(dc, oldFont);
}

void SEAT_UNIT::OnMouseMove(POINT view) {
  const POINT pt{view.x - m_rcUnit.left, view.y - m_rcUnit.top};
  const int cell = CellAt(pt);
  // Moves within one cell end here, so the tooltip is not torn down and rebuilt at each mouse
  // message.
  if (cell == m_nTipCell) return;
  m_nTipCell = cell;
  if (!m_pTip || !m_pView || !m_pView->GetSafeHwnd()) return;
  m_pTip->RemoveWindowTool(m_pView);
  if (cell < 0) return;
  RECT hit = m_cellRects[cell];
  // Cells are kept in unit coordinates, but the tool belongs to the view's window, so the unit's
  // origin is added back.
  OffsetRect(&hit, m_rcUnit.left, m_rcUnit.top);
  m_pTip->AddWindowTool(m_pView, ToTradStr(TipText(cell).c_str()), &hit, kTipToolId);
}

LRESULT SEAT_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmPaint:
      // A paint with wParam 1 reloads first and hands on lParam, where 0 also sends a seat request
      // and another value only reloads the quote.
      if (wParam == 1) UnitProc(kUmRequestData, static_cast<WPARAM>(lParam), 0);
      Paint();
      return 1;
    case kUmTimer:
      if (wParam == kTimerFollow) OnTimer();
      return 1;
    case kMsgMouseMove:
      OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 1;
    case kMsgLButtonDown: {
      const POINT pt{GET_X_LPARAM(lParam) - m_rcUnit.left, GET_Y_LPARAM(lParam) - m_rcUnit.top};
      if (In(m_toggleRect, pt)) {
        g_bSeatShowNames = !g_bSeatShowNames;
        Paint();
        return 1;
      }
      return CUnitBase::UnitProc(message, wParam, lParam);
    }
    case kMsgLButtonDblClk: {
      const POINT pt{GET_X_LPARAM(lParam) - m_rcUnit.left, GET_Y_LPARAM(lParam) - m_rcUnit.top};
      const int cell = CellAt(pt);
      if (cell < 0) return 1;
      CWinApp* app = AfxGetApp();
      // The message is posted, so the main window acts on it after this handler has returned.
      if (app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
        app->m_pMainWnd->PostMessage(kMsgSeatTrack, static_cast<WPARAM>(wire::SeatNumberOf(Entry(cell))), 0);
      return 1;
    }
    case kUmAnswer:
      if (wParam == 1) {
        m_bAnswered = 1;
        Refresh(true, false);
      }
      Paint();
      return 1;
    case kUmRequestData:
      m_bAnswered = 0;
      Refresh(false, wParam == 0);
      return 1;
    case kUmSetSecurity:
      // Forgetting the cell makes the next mouse move build a fresh tooltip, even if the pointer
      // rests on the same cell as before.
      m_nTipCell = -1;
      if (m_pTip && m_pView && m_pView->GetSafeHwnd()) m_pTip->RemoveWindowTool(m_pView);
      return CUnitBase::UnitProc(message, wParam, lParam);
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
