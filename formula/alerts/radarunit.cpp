// The radar panel of a view: its page over the radar hit list, the keys and clicks, and the drawing
// of the title, the headers and the rows.
#include "formula/alerts/radarunit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/marks.h"
#include "app/settings/colorscheme.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "formula/alerts/warnmanager.h"
#include "formula/alerts/warnrecords.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"
#include "platform/wnd/wnd.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"

namespace {
// DrawList and the click test in UnitProc share kRowStep; they must agree for a click to select
// the row under it.
constexpr int kRowTop = 49, kRowStep = 19;
constexpr UINT kCmdRadarSettings = 33093;
}  // namespace

std::function<std::string(int kind)> RADAR_UNIT::s_kindName;

// For an empty list last becomes -1 and no row is drawn. first is only provisional until Fit
// derives it from last.
void RadarPage::Reset(int count) {
  total = std::max(0, count);
  last = total - 1;
  first = 0;
}

// last is the anchor, so a change of height keeps the bottom row. A height of 300 gives (300 - 49)
// / 19 = 13 rows, and last 99 then gives first 87.
void RadarPage::Fit(int height) {
  perPage = std::max(0, (height - kRowTop) / kRowStep);
  first = last >= perPage - 1 ? last - perPage + 1 : 0;
}

// Moves only last; first follows in the Fit of the next paint. With 13 rows, first 87 gives last
// 86 and then first 74. Near the top last stops at 12, so that the page remains full.
void RadarPage::KeyUp() {
  if (first > 0) last = std::max(0, std::max(perPage, first) - 1);
}

void RadarPage::KeyDown() {
  if (last < total - 1) last = std::min(total - 1, last + perPage);
}

// The count in CWarnManager covers the living panels, so the destructor must take back what the
// constructor adds.
RADAR_UNIT::RADAR_UNIT(const UnitCreateInfo* info) : CUnitBase(info) { ++CWarnManager::s_nRadarUnits; }

RADAR_UNIT::~RADAR_UNIT() { --CWarnManager::s_nRadarUnits; }

CUnitBase* MakeRadarUnit(UnitCreateInfo& info) { return new RADAR_UNIT(&info); }

void RADAR_UNIT::ResetView() { m_page.Reset(static_cast<int>(g_Warn.radarHits.size())); }

// The selection is kept as market and code and looked up at each call, so no index has to stay
// valid between calls. Market 255 or an empty code means no selection.
int RADAR_UNIT::GetSelGp() const {
  if (m_nSelMarket == 255 || !m_szSelCode[0] || !g_pHqDataMgr) return -1;
  return g_pHqDataMgr->GetIndexByMarketCode(m_szSelCode, static_cast<short>(m_nSelMarket));
}

int RADAR_UNIT::IsRowArea(int, int y) const { return y >= m_nRowTop ? 1 : 0; }

// A warn update runs through kUmPaint with wParam 1 to kUmRequestData, which returns to the newest
// page before painting. A paint with another wParam keeps the page the user scrolled to.
LRESULT RADAR_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmGetSecurity: return GetSelGp();
    case kUmRequestData:
      ResetView();
      Paint();
      return 1;
    case kMsgWarnUpdate:
      return UnitProc(kUmPaint, 1, 0);
    case kUmPaint:
      if (wParam == 1) return UnitProc(kUmRequestData, 0, 0);
      Paint();
      return 1;
    case kUmKeyDown:
      if (wParam == VK_UP) {
        m_page.KeyUp();
        Paint();
        return 1;
      }
      if (wParam == VK_DOWN) {
        m_page.KeyDown();
        Paint();
        return 1;
      }
      break;
    case WM_LBUTTONDOWN: {
      // The casts to short keep the sign of coordinates left of or above the window.
      const int x = static_cast<short>(LOWORD(lParam)) - m_rcUnit.left;
      const int y = static_cast<short>(HIWORD(lParam)) - m_rcUnit.top;
      // m_nIconX is set by DrawList, so the icon is hit where it was last drawn.
      if (y > 4 && y <= 16 && x > m_nIconX && x < m_nIconX + 13) {
        if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, kCmdRadarSettings, 0);
        return 1;
      }
      if (y > kRowTop && y < m_rcUnit.Height()) {
        // Only the offset within the page is known here, y 68 giving row 1. Code and market are
        // cleared, and DrawList fills them in when it draws that row.
        m_nSelRow = (y - kRowTop) / kRowStep;
        m_szSelCode[0] = 0;
        m_nSelMarket = 255;
        Paint();
        return 1;
      }
      break;
    }
    default: break;
  }
  return CUnitBase::UnitProc(message, wParam, lParam);
}

void RADAR_UNIT::Paint() {
  if (!m_pView || !m_pView->GetSafeHwnd()) {
    // Without a window the page and the selection are still settled as a paint would.
    m_page.Fit(m_rcUnit.Height());
    return;
  }
  const int w = m_rcUnit.Width(), h = m_rcUnit.Height();
  if (w < 1 || h < 1) return;
  CDC* target = m_pView->GetDC();
  if (!target) return;
  // The panel is composed in a memory bitmap and copied in one step, so the half-drawn state does
  // not appear on the screen.
  CDC mem;
  CBitmap bitmap;
  if (mem.CreateCompatibleDC(target) && bitmap.CreateCompatibleBitmap(target, w, h)) {
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, w, h, GetSchemeColor(kSlotBack));
    CPen* pen = g_DrawToolkit.SelectPen(&mem, 0);
    g_DrawToolkit.DrawLine(&mem, 0, 0, 0, h);
    g_DrawToolkit.DrawLine(&mem, 0, h - 1, w, h - 1);
    g_DrawToolkit.RestorePen(&mem, pen);
    DrawList(&mem);
    target->BitBlt(m_rcUnit.left, m_rcUnit.top, w, h, &mem, 0, 0, SRCCOPY);
    // GDI does not delete a bitmap that is still selected into a DC, and bitmap is destroyed
    // before mem.
    mem.SelectObject(old);
  }
  m_pView->ReleaseDC(target);
}

void RADAR_UNIT::DrawList(CDC* dc) {
  const int w = m_rcUnit.Width(), h = m_rcUnit.Height();
  // Must precede the row loop and runs even without a dc, because the arrow keys and Reset leave
  // first to be worked out here.
  m_page.Fit(h);
  if (h < 20 || !dc) return;
  CFont* font = g_DrawToolkit.SelectFont(dc, 4);
  dc->SetBkMode(TRANSPARENT);
  g_DrawToolkit.TextOutF(dc, 80, 3, GetSchemeColor(kSlotBigTitle), "%s", ToTradStr("市场雷达"));
  m_nIconX = w - 20;
  // The radar mark: a small ring where the settings open.
  CPen* pen = g_DrawToolkit.SelectPen(dc, 0);
  g_DrawToolkit.DrawLine(dc, m_nIconX, 4, m_nIconX + 12, 4);
  g_DrawToolkit.DrawLine(dc, m_nIconX, 16, m_nIconX + 12, 16);
  g_DrawToolkit.DrawLine(dc, m_nIconX, 4, m_nIconX, 16);
  g_DrawToolkit.DrawLine(dc, m_nIconX + 12, 4, m_nIconX + 12, 17);
  g_DrawToolkit.DrawLine(dc, 0, 22, w, 22);
  const COLORREF text = GetSchemeColor(kSlotChartText);
  g_DrawToolkit.TextOutF(dc, 2, 26, text, "%s", ToTradStr("时间"));
  g_DrawToolkit.TextOutF(dc, w / 7 + 12, 26, text, "%s", ToTradStr("名称"));
  g_DrawToolkit.TextOutF(dc, 3 * w / 7 - 6, 26, text, "%s", ToTradStr("价格"));
  g_DrawToolkit.TextOutF(dc, 4 * w / 7, 26, text, "%s", ToTradStr("涨幅%"));
  g_DrawToolkit.TextOutF(dc, 5 * w / 7 + 4, 26, text, "%s", ToTradStr("信号"));
  g_DrawToolkit.DrawLine(dc, 0, 44, w, 44);
  g_DrawToolkit.RestorePen(dc, pen);

  const std::vector<WarnHit>& hits = g_Warn.radarHits;
  bool matched = false;
  // The second bound covers a hit list that has become shorter since the last Reset.
  for (int row = m_page.first; row <= m_page.last && row < static_cast<int>(hits.size()); ++row) {
    const WarnHit& hit = hits[static_cast<size_t>(row)];
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(hit.nSecurity) : nullptr;
    // A hit without its security leaves a blank row; the rows below keep their places, so clicks
    // still match.
    if (!s) continue;
    const int y = 48 + kRowStep * (row - m_page.first);
    const long sec = hit.lSeconds;
    // Seconds of the day as hours and minutes: 34265 is shown as 09:31.
    g_DrawToolkit.TextOutF(dc, 2, y, text, "%02ld:%02ld", sec / 3600, sec / 60 % 60);
    char name[64] = {};
    GetStockName(name, sizeof name, s);
    name[8] = 0;
    const COLORREF nameColor = GetGpBlockColor(s, GetSchemeColor(kSlotGridName), -1);
    g_DrawToolkit.DrawString(dc, w / 7 + 4, y, nameColor, name);
    const int decimals = GetPriceDecimals(s);
    g_DrawToolkit.DrawNumberVsRef(dc, 3 * w / 7 - 6, y, hit.fPrice, s->fPrevClose, decimals, 0);
    // The percent uses the previous close stored with the hit, not the security's present one. The
    // test also prevents a division by zero.
    if (hit.fPrevClose > 0.00009f)
      g_DrawToolkit.TextOutF(dc, 4 * w / 7, y, GetPriceColor(hit.fPrice, hit.fPrevClose, FALSE, decimals), "%.2f%%",
                             (hit.fPrice - hit.fPrevClose) * 100 / hit.fPrevClose);
    const int dir = GetWarnKindDirection(hit.nKind, hit.wTradeBits);
    const COLORREF kindColor = GetSchemeColor(dir == 0 ? kSlotUp : dir == 1 ? kSlotDown : kSlotChartText);
    const std::string kind = s_kindName ? s_kindName(hit.nKind) : std::string(GetWarnKindName(hit.nKind));
    g_DrawToolkit.DrawString(dc, 5 * w / 7 + 4, y, kindColor, ToTradStr(kind.c_str()));
    // The selection is an offset, so after scrolling or a new hit it takes over the security now
    // drawn at that place.
    if (m_nSelRow >= 0 && row - m_page.first == m_nSelRow) {
      matched = true;
      std::memcpy(m_szSelCode, s->Code, 6);
      m_szSelCode[6] = 0;
      m_nSelMarket = s->nMarket;
      // XOR with highlight ^ background yields the highlight colour on the background. The old
      // mode is restored so that later drawing is not XORed as well.
      const int old = dc->SetROP2(R2_XORPEN);
      g_DrawToolkit.DrawLineEx(dc, 2, y + 15, w - 2, y + 15, GetSchemeColor(kSlotHighlightBack) ^ GetSchemeColor(kSlotBack),
                               PS_SOLID, 1);
      dc->SetROP2(old);
    }
  }
  // No row was drawn at the selected offset, for instance on a short page, so the mark is dropped.
  if (!matched) m_nSelRow = -1;
  g_DrawToolkit.RestoreFont(dc, font);
}
