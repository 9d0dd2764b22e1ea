// MINIHQ_UNIT: the request and answer of the one quote, and the one-line and two-part painters.
#include "panels/minihqunit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/settings/colorscheme.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawtoolkit.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

namespace {

// Keeps a copy of one security's quote and paints it as a single line or as a two-part block. Unit
// messages drive it: a data request reloads the copy from the store and may ask the server, while
// an answer or a quote change updates the copy and repaints. The painters take their prices from
// that copy alone, so it has to be brought up to date before Paint is called.
constexpr double kTiny = 0.0001;
COLORREF Slot(int s) { return g_DrawToolkit.GetSchemeColor(s); }

}  // namespace

double MiniHqTurnover(const StockInfo& s, const CurrQuote& q) {
  const float hkShares = s.fFinance[5];   // byte 156
  if (s.nType == 2 && hkShares > 0.01f) return GetVolumeEx(&s, &q) / (static_cast<double>(hkShares) * 100);
  const double c = s.fLTAG;
  if (c > 1 && std::strncmp(s.Code, "399001", sizeof s.Code) != 0)
    return GetVolumeEx(&s, &q) * s.fVolUnit / (c * 100);
  return 0;
}

// The bounds keep a remainder such as 0.00001, left by subtracting two prices, from showing as a
// move. slot may be null when only the text is wanted.
const char* MiniHqArrow(double change, int* slot) {
  if (change > kTiny) {
    if (slot) *slot = kSlotUp;
    return "▲";
  }
  if (change < -kTiny) {
    if (slot) *slot = kSlotDown;
    return "▼";
  }
  if (slot) *slot = kSlotLevel;
  return "  ";
}

MINIHQ_UNIT::MINIHQ_UNIT(const UnitCreateInfo* info, int twoPart) : CUnitBase(info), m_bTwoPart(twoPart ? 1 : 0) {}

// Clears the quote first, so nothing of an earlier security remains when there is none now. The
// answer path returns before the request part, so taking an answer does not send another request.
void MINIHQ_UNIT::Refresh(bool answer, bool request) {
  std::memset(&m_quote, 0, sizeof m_quote);
  if (!m_pStock) return;
  if (g_pHqDataMgr) g_pHqDataMgr->GetCurrQuote(m_pStock, &m_quote, nullptr, nullptr);
  if (answer) {
    if (!m_bExtSecurity && g_pHqProtocol) g_pHqProtocol->ReqQuotesAndRefresh(m_pStock, &m_quote, nullptr);
    return;
  }
  if (!request || !IsServerOnline()) return;
  // Every security is asked for, Level-2 rights or not.
  if (m_bExtSecurity) {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd()) app->m_pMainWnd->SendMessage(kMsgViewQuotes, 1, 1);
  } else if (g_pHqProtocol) {
    // ReqQuoteOne is given only the security. The answer kind, which carries this unit's slot,
    // travels in the shared g_CurRequest and must be set before the call.
    if (m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(kUmGetCommId, 0, 0);
    g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, 0);
    g_pHqProtocol->ReqQuoteOne(m_pStock);
  }
}

void MINIHQ_UNIT::Paint() {
  CUnitPaintDC paint(this);
  if (CDC* dc = paint.Get()) PaintTo(dc);
}

// The background is filled even without a security, which wipes the previous picture. Text needs
// at least 80 x 20 pixels; a smaller unit shows just its border lines.
void MINIHQ_UNIT::PaintTo(CDC* dc) {
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  dc->FillRect(&m_rcLocal, g_DrawToolkit.GetBrush(6));
  if (m_nGpIndex < 0 || !m_pStock) return;
  dc->SetBkMode(TRANSPARENT);
  CPen* oldPen = g_DrawToolkit.SelectPen(dc, 0);
  g_DrawToolkit.DrawLine(dc, 0, 0, 0, h);
  g_DrawToolkit.DrawLine(dc, 0, h - 1, w, h - 1);
  if (h >= 20 && w >= 80) {
    if (m_bTwoPart) DrawTwoPart(dc);
    else DrawOneLine(dc);
  }
  g_DrawToolkit.RestorePen(dc, oldPen);
}

void MINIHQ_UNIT::DrawOneLine(CDC* dc) {
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, 12);
  const double p0 = m_quote.fPrevClose;
  // Without a latest price the previous close stands in, so the change reads 0 instead of a fall
  // of 100 percent.
  const double p = m_quote.fNow >= kTiny ? +m_quote.fNow : p0;
  char name[64];
  GetStockName(name, sizeof name, m_pStock);
  int x = 3;
  x += g_DrawToolkit.TextOutF(dc, x, 3, GetGpBlockColor(m_pStock, Slot(kSlotBigTitle), -1), "%s", name).cx + 10;
  // Guards the division by p0 below; without a previous close only the name is drawn. A price of
  // 10.50 against 10.00 shows 5.00 as its percentage.
  if (p0 > kTiny) {
    const double change = p - p0;
    x += g_DrawToolkit.DrawNumberVsRef(dc, x, 3, p, p0, m_nDecimals, 0).cx + 10;
    x += g_DrawToolkit.DrawNumberVsRef(dc, x, 3, change / p0 * 100, 0, 2, 0, 1).cx + 10;
    int slot = kSlotLevel;
    const char* arrow = MiniHqArrow(change, &slot);
    x += g_DrawToolkit.TextOutF(dc, x, 3, Slot(slot), "%s", ToTradStr(arrow)).cx;
    g_DrawToolkit.DrawNumberVsRef(dc, x, 3, change, 0, m_nDecimals, 0);
  }
  g_DrawToolkit.RestoreFont(dc, oldFont);
}

void MINIHQ_UNIT::DrawTwoPart(CDC* dc) {
  const double p0 = m_quote.fPrevClose;
  const double p = m_quote.fNow >= kTiny ? +m_quote.fNow : p0;
  // Only this first SelectFont result is kept. The later font changes ignore theirs, so the
  // restore at the end brings back the caller's font.
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, 10);
  char name[64];
  GetStockName(name, sizeof name, m_pStock);
  const int nameW = g_DrawToolkit.TextOutF(dc, 3, 3, GetGpBlockColor(m_pStock, Slot(kSlotBigTitle), -1), "%s", name).cx;
  // The 96 pixel minimum keeps the columns in place for short names: a name 60 wide still puts the
  // code at 96 + 9 = 105.
  const int a = std::max(nameW, 96);
  g_DrawToolkit.SelectFont(dc, 4);
  char code[16];
  std::snprintf(code, sizeof code, "%.9s", m_pStock->Code);
  const int codeW = g_DrawToolkit.TextOutF(dc, a + 9, 5, Slot(kSlotChartText), "%s", code).cx;
  // The code starts at a + 9, so 27 leaves a gap of 18 pixels between its end and the labels.
  const int a2 = a + codeW + 27;
  const char* const labels[3] = {"昨收", "今开", "换手"};
  for (int i = 0; i < 3; ++i) g_DrawToolkit.TextOutF(dc, a2, 5 + 20 * i, Slot(kSlotChartText), "%s", ToTradStr(labels[i]));
  g_DrawToolkit.SelectFont(dc, 0);
  if (p0 > kTiny) {
    g_DrawToolkit.DrawNumber(dc, a2 + 32, 3, Slot(kSlotLevel), p0, m_nDecimals, 0);
    g_DrawToolkit.DrawNumberVsRef(dc, a2 + 32, 23, m_quote.fOpen, p0, m_nDecimals, 0);
  }
  const double turnover = MiniHqTurnover(*m_pStock, m_quote);
  if (turnover > kTiny) g_DrawToolkit.TextOutF(dc, a2 + 32, 43, Slot(kSlotChartText), "%.2f%%", turnover);
  if (p0 > kTiny) {
    g_DrawToolkit.SelectFont(dc, 12);
    // The width of the drawn price places the change and the percentage, which stand one above the
    // other to its right.
    const int pw = g_DrawToolkit.DrawNumberVsRef(dc, 3, 29, p, p0, m_nDecimals, 0).cx;
    g_DrawToolkit.SelectFont(dc, 0);
    const double change = p - p0;
    g_DrawToolkit.DrawNumberVsRef(dc, pw + 11, 26, change, 0, m_nDecimals, 0);
    g_DrawToolkit.DrawNumberVsRef(dc, pw + 11, 44, change / p0 * 100, 0, 2, 0, 1);
  }
  g_DrawToolkit.RestoreFont(dc, oldFont);
}

LRESULT MINIHQ_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmPaint:
      // lParam becomes the wParam of the data request, so a paint with wParam 1 and lParam 0 also
      // asks the server before drawing.
      if (wParam == 1) UnitProc(kUmRequestData, static_cast<WPARAM>(lParam), 0);
      Paint();
      return 1;
    case kUmQuoteChanged:
      if (m_nGpIndex >= 0 && static_cast<int>(wParam) == m_nGpIndex) UnitProc(kUmDataArrived, 0, 0);
      return 1;
    case kUmAnswer:
      // Any other wParam only repaints the quote already held.
      if (wParam == 0) {
        m_bAnswered = 1;
        Refresh(true, false);
      }
      Paint();
      return 1;
    case kUmRequestData:
      m_bAnswered = 0;
      // Only wParam 0 allows a server request; other values just reload from the store.
      Refresh(false, wParam == 0);
      return 1;
    case kUmDataArrived:
      // Reads over the held quote without clearing it, unlike Refresh, so with no store the last
      // figures are painted again.
      if (g_pHqDataMgr && m_pStock) g_pHqDataMgr->GetCurrQuote(m_pStock, &m_quote, nullptr, nullptr);
      Paint();
      return 1;
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
