// CDayReportUnit (see dayreport.h).
#include "kline/dayreport.h"

#include <cstdarg>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/settings/colorscheme.h"
#include "app/settings/periodtable.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "platform/gdi/dc.h"
#include "platform/win/winuser.h"
#include "records/stockrecs.h"
#include "toolkit/drawtoolkit.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

namespace {

// Shows a security's daily bars as a paged table in side-by-side blocks. A data request or an
// arriving answer goes through LoadBars, which refills the bar buffer and puts the page on the
// last bar; Draw then formats the visible bars one by one. The page is held by its last row, and
// the first row is derived from it and from the page size. Draw measures that page size from the
// unit's rectangle, so the paging keys work with the size of the latest drawing.
constexpr int kRowHeight = 21, kFirstRowY = 51;
constexpr UINT kCmdBack = 33276;

const char* const kHeads[11] = {"行情日期", "开盘", "最高", "最低", "收盘", "涨跌",
                                "涨幅(%)", "振幅(%)", "成交量", "成交额", "换手(%)"};

std::string Fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 47 characters is cut, since vsnprintf never writes past the buffer.
std::string Fmt(const char* f, ...) {
  char t[48];
  va_list args;
  va_start(args, f);
  std::vsnprintf(t, sizeof t, f, args);
  va_end(args);
  return t;
}

// Splits a decimal yyyymmdd number: 20240105 gives 20240105 / 10000 = 2024, then 01 and 05, so
// "2024/01/05".
std::string FormatDate(LONG d) {
  char t[16];
  std::snprintf(t, sizeof t, "%04ld/%02ld/%02ld", (long)(d / 10000), (long)(d / 100 % 100), (long)(d % 100));
  return t;
}

}  // namespace

int DayReportBlocks(int width) { return std::max(1, (width - 4) / kDayReportBlockWidth); }

// Counts whole rows only: height 300 gives (300 - 51) / 21 = 11. A height below the first row
// gives 0, which Draw must test before dividing by it.
int DayReportRowsPerBlock(int height) { return std::max(0, (height - kFirstRowY) / kRowHeight); }

// Bars must run oldest first, because bar i is measured against bar i - 1. With a previous close
// of 10, a close of 10.5, a high of 10.8 and a low of 10.2, the change is 0.50, the percentage
// 5.00 and the amplitude 6.00 at two decimals. Without a usable reference, as for bar 0, these
// three texts stay empty.
DayReportRow FormatDayReportRow(const BarRecord* bars, int i, int type, int decimals, float volumeUnit,
                                float tradable, bool index) {
  DayReportRow row;
  const BarRecord& b = bars[i];
  row.date = FormatDate(b.lDate);
  double reference = 0;
  if (i > 0) {
    const BarRecord& p = bars[i - 1];
    reference = p.fClose > 0.0001f ? p.fClose : 0;
    // For types 3 and 12 the previous bar's fExtra takes the place of its close, but only when it
    // is set; otherwise the close stays the reference.
    if ((type == 3 || type == 12) && p.fExtra > 0.0001f) reference = p.fExtra;
  }
  if (reference > 0.0001) {
    row.change = Fmt("%.*f", std::clamp(decimals, 0, 5), b.fClose - reference);
    row.changePct = Fmt("%.2f", (b.fClose - reference) * 100 / reference);
    row.amplitude = Fmt("%.2f", (b.fHigh - b.fLow) * 100 / reference);
  }
  // A missing volume unit counts as 1, which also avoids a division by zero.
  const double unit = volumeUnit > 0.0001f ? volumeUnit : 1.0;
  row.volume = Fmt("%.0f", b.dwVolume / unit);
  // Amounts from 100,000 in units of 10,000, so that they keep to their column.
  row.amount = b.fAmount >= 1e5f ? Fmt("%.0f", b.fAmount / 1e4) + "万" : Fmt("%.0f", b.fAmount);
  // Volumes are held in shares; tradable shares in units of 10,000.
  if (!index && tradable > 1) row.turnover = Fmt("%6.2f", b.dwVolume / (tradable * 100.0));
  return row;
}

// The buffer gets its full size here because LoadBars passes its raw pointer to the protocol
// calls; it must not shrink below kDayReportBars.
CDayReportUnit::CDayReportUnit(const UnitCreateInfo* info) : CUnitBase(info), m_Bars(kDayReportBars) {}

CDayReportUnit::~CDayReportUnit() = default;

int CDayReportUnit::FirstShown() const { return std::max(0, m_nLastRow - m_nRowsPerPage + 1); }

// The new last row is the one before the current first row, but at least a full page from the top.
// With 100 bars and 30 rows a page, the last row goes 99, 69, 39, 29, and the next call returns
// FALSE.
BOOL CDayReportUnit::PageUp() {
  const int first = FirstShown();
  if (first <= 0) return FALSE;
  m_nLastRow = std::max(m_nRowsPerPage, first) - 1;
  if (m_nLastRow < 1) m_nLastRow = 0;
  return TRUE;
}

// The last step is cut at the final bar, so the last page can overlap the one before: with 100
// bars and 30 rows, 89 goes to 99. An empty table returns FALSE.
BOOL CDayReportUnit::PageDown() {
  if (m_nLastRow >= m_nCount - 1) return FALSE;
  m_nLastRow = std::min(m_nLastRow + std::max(m_nRowsPerPage, 1), m_nCount - 1);
  return TRUE;
}

// With fromAnswer the bars are fetched from the protocol, or from local data when offline; without
// it a request is sent, and offline the table just stays empty. Old bars are cleared first, so a
// failed load can't leave another security's rows on show.
void CDayReportUnit::LoadBars(BOOL fromAnswer) {
  std::fill(m_Bars.begin(), m_Bars.end(), BarRecord{});
  m_nCount = m_nAnswerCount = m_nFirstRow = m_nLastRow = 0;
  const int P = std::min(KLinePageSize(), kDayReportBars);
  const StockInfo* s = m_pStock;
  if (!s) return;
  const bool ext = s->nMarket >= 2;
  int n = 0;
  if (fromAnswer) {
    if (!IsServerOnline()) {
      const int have = g_pHqDataMgr ? g_pHqDataMgr->GetLocalBarCount(s, kPeriodDay, 1) : 0;
      if (have > 0) {
        std::vector<BarRecord> all((size_t)have);
        const int got = g_pHqDataMgr->ReadLocalBars(s, all.data(), have, kPeriodDay, 1);
        // Keeps the tail of the local bars: with 800 read and P = 500, bars 300 to 799 are copied.
        n = std::min(std::clamp(got, 0, have), P);
        std::copy(all.begin() + (got - n), all.begin() + got, m_Bars.begin());
      }
    } else if (g_pHqProtocol) {
      n = ext ? (int)(WORD)g_pHqProtocol->GetDsKLineAns(s, m_Bars.data(), kPeriodDay, 0)
              : (int)(SHORT)g_pHqProtocol->GetKLineAns(s, m_Bars.data(), kPeriodDay, 0);
    }
  } else if (IsServerOnline() && g_pHqProtocol) {
    // SendMessage returns only after the view has handled the message, so that step and the answer
    // kind with this unit's slot are both in place before the request goes out.
    if (m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(kUmGetCommId, 0, 0);
    g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, 0);
    n = ext ? g_pHqProtocol->ReqDsKLine(s, kPeriodDay, 1, 0, P, m_Bars.data(), 0)
            : g_pHqProtocol->ReqKLine(s, 0, P, kPeriodDay, 1, m_Bars.data());
    if (n < 0) n = 0;   // served at once from the bar cache when above 0
  }
  // Only the low 16 bits count, read as signed: a result of 65535 becomes -1 and then 0 bars. The
  // upper limit keeps the count inside the buffer.
  n = std::clamp((int)(SHORT)n, 0, P);
  m_nCount = m_nAnswerCount = n;
  m_nLastRow = std::max(n - 1, 0);
}

LRESULT CDayReportUnit::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmPaint:
      // The request runs before painting, so bars it delivers at once already appear in this
      // paint.
      if (m_nGpIndex >= 0 && wParam == 1) UnitProc(kUmRequestData, static_cast<WPARAM>(lParam), 0);
      Paint();
      return 1;
    case kUmKeyDown:
      switch (wParam) {
        case VK_ESCAPE:
          if (m_nLayoutFamily == 1) return 0;
          if (m_pView && m_pView->GetSafeHwnd()) m_pView->PostMessage(WM_COMMAND, kCmdBack, 0);
          return 1;
        case VK_PRIOR:
        case VK_UP:
          // Repaints only when the page moved, yet the key counts as handled at either end too.
          if (PageUp()) Paint();
          return 1;
        case VK_NEXT:
        case VK_DOWN:
          if (PageDown()) Paint();
          return 1;
        default:
          break;
      }
      break;
    case kUmAnswer:
      // Any other wParam leaves the bars alone and only repaints.
      if (wParam == 0) {
        m_bAnswered = 1;
        LoadBars(TRUE);
      }
      Paint();
      return 1;
    case kUmRequestData:
      m_bAnswered = 0;
      LoadBars(FALSE);
      return 1;
    default:
      break;
  }
  return CUnitBase::UnitProc(message, wParam, lParam);
}

void CDayReportUnit::Paint() {
  CUnitPaintDC paint(this);
  if (CDC* dc = paint.Get()) Draw(dc);
}

void CDayReportUnit::Draw(CDC* dc) {
  const CRect& r = m_rcLocal;
  dc->FillSolidRect(&r, GetSchemeColor(kSlotBack));
  if (!m_pStock) return;
  const COLORREF line = GetSchemeColor(kSlotAxis), text = GetSchemeColor(kSlotChartText);
  g_DrawToolkit.DrawLineEx(dc, 0, 0, 0, r.bottom, line, PS_SOLID, 1);
  g_DrawToolkit.DrawLineEx(dc, 0, r.bottom - 1, r.right, r.bottom - 1, line, PS_SOLID, 1);
  // Leaves before the font and background mode are changed, so nothing needs restoring on this
  // path.
  if (r.Height() < 20) return;
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, 3);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  char title[96];
  std::snprintf(title, sizeof title, "%6s %8s   日线报表", m_pStock->Code, ToSimpStr(m_pStock->Name));
  const CSize t = g_DrawToolkit.DrawString(dc, 16, 2, GetSchemeColor(kSlotBigTitle), ToTradStr(title));
  g_DrawToolkit.DrawString(dc, 16 + t.cx + 42, 2, text, ToTradStr("Up/PageUp:上翻 Down/PageDown:下翻"));

  const bool index = m_bIndex != 0;
  const int columns = index ? 10 : 11;
  // The date column is two units wide, hence the extra unit in the divisor; column c after it
  // starts at (c + 1) * unit. An index has no turnover column, so its columns are wider.
  const int unit = kDayReportBlockWidth / (columns + 1);
  const int blocks = DayReportBlocks(r.Width());
  const int perBlock = DayReportRowsPerBlock(r.Height());
  m_nRowsPerPage = blocks * perBlock;
  m_nFirstRow = FirstShown();
  g_DrawToolkit.DrawLineEx(dc, 0, 25, blocks * kDayReportBlockWidth, 25, line, PS_SOLID, 1);
  for (int k = 0; k < blocks; ++k) {
    const int x0 = k * kDayReportBlockWidth;
    dc->FillSolidRect(x0 + 1, 26, 2 * unit - 1, std::max(r.bottom - 27, 0), GetSchemeColor(kSlotGridVolume));
    for (int c = 0; c < columns; ++c) {
      const int x = x0 + (c == 0 ? 0 : (c + 1) * unit);
      const int w = c == 0 ? 2 * unit : unit;
      g_DrawToolkit.DrawStringRight(dc, x, 27, text, w - 4, ToTradStr(kHeads[c]));
      g_DrawToolkit.DrawLineEx(dc, x + w, 25, x + w, r.bottom, line, PS_SOLID, 1);
    }
  }
  g_DrawToolkit.DrawLineEx(dc, 0, 47, blocks * kDayReportBlockWidth, 47, line, PS_SOLID, 1);
  const int decimals = m_pStock->nMarket >= 2 ? m_pStock->nExtDecimals : m_pStock->nDecimals;
  // The perBlock test must come before the body, which divides by it.
  for (int i = m_nFirstRow, shown = 0; i <= m_nLastRow && i < m_nCount && perBlock > 0; ++i, ++shown) {
    // Rows fill a block downwards before moving right: with 11 rows a block, the 26th row (shown =
    // 25) lands in block 2, row 3.
    const int block = shown / perBlock, rowInBlock = shown % perBlock;
    if (block >= blocks) break;
    const int x0 = block * kDayReportBlockWidth, y = kFirstRowY + rowInBlock * kRowHeight;
    const DayReportRow row = FormatDayReportRow(m_Bars.data(), i, m_pStock->nType, decimals, m_pStock->fVolUnit,
                                                m_pStock->fLTAG, index);
    const BarRecord& b = m_Bars[(size_t)i];
    // The oldest bar has no predecessor, so its prices are coloured against the unit's own
    // reference.
    const double ref = i > 0 ? m_Bars[(size_t)i - 1].fClose : m_fReference;
    g_DrawToolkit.DrawStringRight(dc, x0, y, text, 2 * unit - 4, row.date.c_str());
    const float prices[4] = {b.fOpen, b.fHigh, b.fLow, b.fClose};
    for (int c = 0; c < 4; ++c)
      g_DrawToolkit.DrawNumberVsRef(dc, x0 + (c + 2) * unit, y, prices[c], ref, decimals, unit - 4);
    // The sign is read from the formatted text, so an unchanged close takes the up colour.
    const std::string* rest[6] = {&row.change, &row.changePct, &row.amplitude, &row.volume, &row.amount, &row.turnover};
    // Change, change percent and amplitude in the colour of the change's sign.
    const COLORREF signColour = row.change.empty() ? text
                                : GetSchemeColor(row.change[0] == '-' ? kSlotDown : kSlotUp);
    // Five columns (date and four prices) are already drawn; an index stops after the amount.
    for (int c = 0; c < columns - 5; ++c)
      g_DrawToolkit.DrawStringRight(dc, x0 + (c + 6) * unit, y, c < 3 ? signColour : text, unit - 4,
                                    ToTradStr(rest[c]->c_str()));   // "万" is GB text
    g_DrawToolkit.DrawLineEx(dc, x0, y + kRowHeight - 2, x0 + kDayReportBlockWidth, y + kRowHeight - 2,
                             GetSchemeColor(kSlotGridLine), PS_SOLID, 1);
  }
  dc->SetBkMode(oldMode);
  g_DrawToolkit.RestoreFont(dc, oldFont);
}
