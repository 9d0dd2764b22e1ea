// CStrongAnalyGrid: the calculation under the progress window, the base security, sorting, the
// painting with its export lines and the clicks; CStrongParamDlg.
#include "grid/report/strongrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/editions.h"
#include "app/marks.h"
#include "app/reportstate.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "grid/engine/gridexport.h"
#include "grid/engine/hqgrid.h"
#include "platform/ctl/ctlconst.h"
#include "platform/gdi/dc.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/securitypickdlg.h"

namespace {

// Fills, sorts and paints a table of percent changes for a list of securities, and edits the
// look-back periods behind it. Recalculate drives the whole path: Calculate fills m_Rows from day
// bars, then Rebase subtracts the base security's figures and sorts. m_Rows stays in the order of
// listItems while rows holds the display order, so a painted row has to be mapped back to its list
// position before its figures are read. Figure k of a row belongs to column k + 2, behind code and
// name. The dialog writes the periods to UserSettings, and they take effect at the next
// calculation.
struct ColumnDef {
  const char* title;
  int width, wideWidth;   // half-character units
};
// The five blank titles, columns 3 to 7, belong to the user periods; Recalculate writes them.
const ColumnDef kCols[kQrDataCols] = {
    {"代码   ", 7, 9}, {"名称", 9, 16},   {"今日强", 7, 7}, {"", 7, 7},     {"", 7, 7},
    {"", 7, 7},        {"", 7, 7},        {"", 7, 7},       {"一年来", 7, 7}, {"年初至今", 9, 9},
    {"开盘", 7, 7},    {"最高", 7, 7},    {"最低", 7, 7},   {"收盘", 7, 7},  {"总金额", 9, 9}};

// The longest period, 300, needs 301 bars: the last one and the one 300 before it.
constexpr int kMaxBars = 360;

COLORREF Slot(int slot) { return GetSchemeColor(slot); }

void Periods(int out[kStrongPeriods]) {
  const int in[kStrongPeriods] = {UserSettings.QRParam1, UserSettings.QRParam2, UserSettings.QRParam3,
                                  UserSettings.QRParam4, UserSettings.QRParam5};
  // Clamping at each read keeps odd stored values out of the calculation: 0 becomes 1 and 500
  // becomes 300.
  for (int k = 0; k < kStrongPeriods; ++k) out[k] = ClampStrongPeriod(in[k]);
}

// The result points into UserSettings, so the dialog reads and writes the setting itself. k must
// lie in 0 to kStrongPeriods - 1.
int* PeriodSetting(int k) {
  int* p[kStrongPeriods] = {&UserSettings.QRParam1, &UserSettings.QRParam2, &UserSettings.QRParam3,
                            &UserSettings.QRParam4, &UserSettings.QRParam5};
  return p[k];
}

}  // namespace

CStrongAnalyGrid::CStrongAnalyGrid(const UnitCreateInfo* info) : CReportGrid(2, kQrDataCols, info) {
  m_nDate = GetTodayDate();
  for (int c = 0; c < kQrDataCols; ++c) std::snprintf(m_Titles[c], sizeof m_Titles[c], "%s", kCols[c].title);
}

CStrongAnalyGrid::~CStrongAnalyGrid() = default;

int CStrongAnalyGrid::ColumnWidth(int col) const {
  if (col < 0 || col >= kQrDataCols) return 0;
  // The division by 2 turns half characters into pixels: width 7 at charWidth 16 gives 56.
  return (wideNames ? kCols[col].wideWidth : kCols[col].width) * charWidth / 2;
}

void CStrongAnalyGrid::SetCategory(int code, int type) {
  // The base call comes first, because Recalculate works on listItems and rowCount as it finds
  // them.
  CReportGrid::SetCategory(code, type);
  Recalculate();
}

// ---- Calculation --------------------------------------------------------------------------------

void CStrongAnalyGrid::Recalculate() {
  int p[kStrongPeriods];
  Periods(p);
  for (int k = 0; k < kStrongPeriods; ++k) std::snprintf(m_Titles[3 + k], sizeof m_Titles[3 + k], "%d日强", p[k]);
  colCount = kQrDataCols - 2;
  hScrollPos = topRow = curRow = 0;
  sortColumn = 0;
  sortDescending = 0;
  // Column 0 with sortDescending 0 stands for list order, so rows must match listItems here.
  // Without a base security Rebase returns before sorting, and this order is the one shown.
  std::copy(listItems, listItems + rowCount, rows);
  Repaint();
  ApplyLook();
  // Calculate has to precede Rebase, which takes the base figures from the fresh rows when the
  // base is in the list.
  Calculate();
  Rebase();
  Repaint();
  ApplyLook();
}

void CStrongAnalyGrid::CalcRow(int security, StrongStatRow* out) const {
  SetStrongRowNoValue(out);
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(security) : nullptr;
  if (!s) return;
  const int local = g_pHqDataMgr->GetLocalBarCount(s, 4, 1);
  // One entry more than the local bars leaves room for today's. 1000 local bars give a buffer of
  // 361 entries, none at all a buffer of 1.
  std::vector<BarRecord> bars(static_cast<size_t>(std::clamp(local, 0, kMaxBars)) + 1, BarRecord{});
  const int n = g_pHqDataMgr->ReadBarsWithToday(s, bars.data(), static_cast<int>(bars.size()), 4, nullptr, 1);
  if (n <= 0) return;
  // Rights are adjusted before any change is computed, so that both closes of a comparison are on
  // the same footing; mode 0 keeps the bars as read.
  if (ReportFqMode() != 0) g_pHqDataMgr->AdjustBarsForRights(s, bars.data(), 0, n - 1, n, ReportFqMode(), 4, FALSE);
  int p[kStrongPeriods];
  Periods(p);
  // Day files may come short or out of order: only the bars in rising date order count.
  int good = 1;
  while (good < n && bars[static_cast<size_t>(good)].lDate > bars[static_cast<size_t>(good - 1)].lDate) ++good;
  const BarRecord* first = bars.data();
  int count = n;
  if (good < n) {
    // Keep the ordered tail that ends with the last bar.
    int start = n - 1;
    while (start > 0 && bars[static_cast<size_t>(start - 1)].lDate < bars[static_cast<size_t>(start)].lDate) --start;
    // With days 1, 2, 9, 4, 5 the rise breaks at 4, and walking back from 5 stops behind the 9:
    // start is 3 and count 2. Periods longer than the shortened run then get no value.
    first = bars.data() + start;
    count = n - start;
  }
  ComputeStrongRow(first, count, p, out);
}

int CStrongAnalyGrid::CalculateRows(const std::function<bool(int pos, const StockInfo* s)>& step) {
  RefreshAllQuotesIfDue(600, FALSE);
  SetStrongRowNoValue(&m_BaseRow);
  // The rows are about to hold absolute figures again. With the flag left set, Rebase would add a
  // base that was never subtracted from them.
  m_bRebased = FALSE;
  for (int r = 0; r < kGridUnitMaxRows; ++r) std::memset(&m_Rows[r], 0, sizeof m_Rows[r]);
  int r = 0;
  for (; r < rowCount; ++r) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(listItems[r]) : nullptr;
    // The step is asked at positions 0, 5, 10 and so on. A cancel at 10 of 23 rows keeps 0 to 9,
    // marks 10 to 22 as without value and returns 10.
    if (r % 5 == 0 && step && step(r, s)) {
      // The rows not reached have no figures: zeros would read as real ones.
      for (int k = r; k < rowCount; ++k) SetStrongRowNoValue(&m_Rows[k]);
      AppMessageBox(hostWnd ? hostWnd->GetSafeHwnd() : nullptr, "计算被取消,报表数据不完整！",
                    MB_OK | MB_ICONINFORMATION);
      return r;
    }
    CalcRow(listItems[r], &m_Rows[r]);
  }
  return r;
}

void CStrongAnalyGrid::Calculate() {
  CalculateWithProgress([this](const RowStep& step) { return CalculateRows(step); });
}

void CStrongAnalyGrid::Rebase() {
  // The old base is added back before m_BaseRow is cleared. A change of 5 against base 2 shows 3;
  // for a new base of 1 it must return to 5 first to end at 4, not 2. The base copied from the
  // list below also needs these absolute figures.
  if (m_bRebased) {
    for (int i = 0; i < rowCount; ++i) ShiftStrongRow(&m_Rows[i], m_BaseRow, +1);
    m_bRebased = FALSE;
  }
  SetStrongRowNoValue(&m_BaseRow);
  // No base: the rows stay absolute and keep their present order.
  if (m_nBaseIndex < 0) return;
  const int* end = listItems + rowCount;
  const int* at = std::find(static_cast<const int*>(listItems), end, m_nBaseIndex);
  // This is a copy on purpose: the loop below also shifts the base's own row, bringing its changes
  // to 0, while m_BaseRow has to keep the absolute figures for painting and for the next undo.
  if (at != end) m_BaseRow = m_Rows[at - listItems];
  else CalcRow(m_nBaseIndex, &m_BaseRow);
  for (int i = 0; i < rowCount; ++i) ShiftStrongRow(&m_Rows[i], m_BaseRow, -1);
  m_bRebased = TRUE;
  Sort();
}

void CStrongAnalyGrid::SetBase(int security) {
  // Only the shift is redone here; the bars of the listed securities are not read again.
  m_nPrevBaseIndex = m_nBaseIndex;
  m_nBaseIndex = security;
  Rebase();
  Repaint();
}

void CStrongAnalyGrid::SetBaseFromCursor(int flag) {
  // The cursor counts displayed rows, hence rows and not listItems. A cursor outside the list
  // clears the base, just as flag 0 does.
  if (flag == 0) SetBase(-1);
  else SetBase(curRow >= 0 && curRow < rowCount ? rows[curRow] : -1);
}

BOOL CStrongAnalyGrid::PickBase(CWnd* parent) {
  CSecurityPickDlg dlg(parent);
  dlg.m_bSingle = TRUE;
  dlg.m_nFilter = kPickGeneral;
  // OK without a chosen security counts as a cancel, and the present base stays.
  if (dlg.DoModal() != IDOK || dlg.GetFirstIndex() < 0) return FALSE;
  SetBase(dlg.GetFirstIndex());
  return TRUE;
}

// ---- Sorting ------------------------------------------------------------------------------------

void CStrongAnalyGrid::Sort() {
  const int n = rowCount;
  if (n <= 0) return;
  // Ascending on column 0 means the list's own order, not ascending codes.
  if (sortColumn <= 0 && sortDescending == 0) {
    std::copy(listItems, listItems + n, rows);
    return;
  }
  if (sortColumn == 0 || sortColumn == 1) {
    for (int i = 0; i < n; ++i) {
      TextSortRec& t = textSortBuf[i];
      // The cleared key and the copy limit of one byte less keep it terminated. A security that is
      // not found sorts with an empty key, so rows still receives every list item.
      std::memset(t.key, 0, sizeof t.key);
      t.index = listItems[i];
      t.flag = 0;
      if (const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(t.index) : nullptr) {
        const char* src = sortColumn == 0 ? s->Code : s->Name;
        std::memcpy(t.key, src, std::min(sizeof t.key - 1, sortColumn == 0 ? sizeof s->Code : sizeof s->Name));
      }
    }
    SortTextRecords(textSortBuf, n);
    // Descending fills rows from the end: of three records the first goes to place 2.
    for (int i = 0; i < n; ++i) rows[sortDescending ? n - 1 - i : i] = textSortBuf[i].index;
    return;
  }
  const int f = sortColumn - 2;
  // Widening a float to double and back is exact, so the equality test for the no-value figure
  // still holds.
  SortFigures([&](int pos) { return static_cast<double>(m_Rows[pos].v[f]); },
              [](double v) { return IsStrongNoValue(static_cast<float>(v)); });
}

// ---- Painting -----------------------------------------------------------------------------------

void CStrongAnalyGrid::CalcMetrics(CDC* dc) {
  MeasureText(dc);
  baseRowHeight = rowHeight = textHeight + 7;
  // The header holds three bands: title, base row and column titles. A textHeight of 16 gives rows
  // of 23 and a header of 70.
  headerHeight = 3 * textHeight + 22;
}

void CStrongAnalyGrid::PaintTitle(CDC* dc, int width) {
  const COLORREF label = Slot(kSlotAxisText), value = Slot(kSlotGridOther);
  char market[64] = {};
  GetCategoryName(market, sizeof market, listType, listCode);
  const std::string date = FormatDateWeek(m_nDate);
  std::string base = "无";
  if (const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(m_nBaseIndex) : nullptr) {
    char name[64] = {};
    GetStockName(name, sizeof name, s);
    base = name;
  }
  const struct {
    const char* text;
    COLORREF color;
  } parts[] = {{"强弱分析", Slot(kSlotBigTitle)}, {" 市场:", label}, {market, value}, {" 日期:", label},
               {date.c_str(), value},            {" 基准:", label}, {base.c_str(), value}};
  int x = numColWidth + 4;
  const int y = (colHeaderHeight - textHeight) / 2;
  for (const auto& p : parts) {
    x += g_DrawToolkit.TextOutF(dc, x, y, p.color, "%s", ToTradStr(p.text)).cx;
    if (exportFile) ExportCell(ToTradStr(p.text));
  }
  // The export line of the title ends here; the adjustment mark, the block link and the hint after
  // it are only painted.
  if (exportFile) ExportEndLine();
  if (ReportFqMode() == 1 || ReportFqMode() == 2)
    x += g_DrawToolkit.TextOutF(dc, x + 8, y, label, "%s", ToTradStr(ReportFqMode() == 1 ? "前复权" : "后复权")).cx + 8;
  // Emptied at each paint, so that no clickable area remains from a list of another type.
  m_rcBlockLink = CRect();
  if (listType == 18) {
    const CSize s = g_DrawToolkit.TextOutF(dc, x + 8, y, Slot(kSlotGridName), "%s", ToTradStr("板块分类∨"));
    m_rcBlockLink = CRect(x + 8, y, x + 8 + s.cx, y + s.cy);
    x += s.cx + 8;
  }
  // The hint sits 12 character widths from the right edge unless the title reaches that far: at
  // width 800 and charWidth 16 it starts at 608, but after a title ending at 700 at 716.
  g_DrawToolkit.TextOutF(dc, std::max(x + 16, width - 12 * charWidth), y, label, "%s", ToTradStr("点右键操作"));
}

void CStrongAnalyGrid::PaintHeader(CDC* dc) {
  // OnLButtonDown passes the same offset to HeaderColumnAt; change both together, or clicks miss
  // the painted titles.
  const int top = 2 * colHeaderHeight + 6;
  const int y = top + (headerHeight - top - textHeight) / 2;
  for (int col = 0; col < kQrDataCols; ++col) {
    int w = 0;
    const int x = GetColumnPos(col, &w);
    // During an export, columns scrolled out of view are visited too, so that the titles match the
    // figure cells.
    if ((w < 1 || x >= gridRect.Width()) && !exportFile) continue;
    const std::string title = ToTradStr(m_Titles[col]);
    const bool sorted = (sortColumn != 0 || sortDescending != 0) && col == sortColumn;
    const int arrow = sorted ? charWidth / 2 : 0;
    if (col < fixedCols) g_DrawToolkit.TextOutF(dc, x + 10, y, Slot(kSlotGridHeader), "%s", title.c_str());
    else g_DrawToolkit.TextOutAlignF(dc, x, y, Slot(kSlotGridHeader), w - 3 - arrow, "%s", title.c_str());
    if (sorted) {
      // Fixed columns are left-aligned and get the arrow behind their text; the others are
      // right-aligned, with half a character kept free for it at the edge.
      const int ax = col < fixedCols
                         ? x + 10 + dc->GetTextExtent(title.c_str(), static_cast<int>(title.size())).cx
                         : x + w - 3 - arrow;
      g_DrawToolkit.TextOutF(dc, ax, y, Slot(kSlotSortArrow), "%s", ToTradStr(sortDescending ? "↓" : "↑"));
    }
    if (exportFile) ExportCell(title.c_str());
  }
  if (exportFile) ExportEndLine();
}

void CStrongAnalyGrid::PaintFigures(CDC* dc, int rowInPage, const StrongStatRow& r, int decimals, int top) {
  for (int col = 2; col < kQrDataCols; ++col) {
    int w = 0;
    const int x = GetColumnPos(col, &w);
    if (w < 1 && !exportFile) continue;
    const float v = r.v[col - 2];
    CRect rc(x, top, x + w - 3, top + rowHeight);
    if (IsStrongNoValue(v)) {
      if (w > 0) g_DrawToolkit.DrawTextF(dc, &rc, Slot(kSlotGridOther), DT_RIGHT | DT_VCENTER | DT_SINGLELINE, "%s", "--  ");
      // The placeholder is exported as well, or the later cells of the line would move one column
      // to the left.
      if (exportFile) ExportCell("--  ");
      continue;
    }
    std::string text;
    COLORREF color = Slot(kSlotGridOther);
    int dec = 2;
    // Columns 2 to 9 are changes with 2 decimals, 10 to 13 prices with the security's own
    // decimals, and 14 is the amount, whose text is made here.
    if (col < 2 + kStrongChangeFigures) {
      color = GetPriceColor(v, 0, 0, 2);
    } else if (col == kQrDataCols - 1) {
      text = FormatAmount6(v);
      color = Slot(kSlotGridVolume);
    } else {
      dec = decimals;
    }
    if (text.empty()) text = FloatToStr(v, dec).GetString();
    if (w > 0) g_DrawToolkit.DrawTextF(dc, &rc, color, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, "%s", text.c_str());
    if (exportFile) ExportCell(text.c_str());
  }
  (void)rowInPage;
}

void CStrongAnalyGrid::PaintRow(CDC* dc, int rowInPage, int row) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(rows[row]) : nullptr;
  // Sorting reorders rows but not m_Rows, so the display row is turned into its list position
  // first.
  const int pos = FindListPos(row);
  if (!s || pos < 0) return;
  const int top = headerHeight + rowInPage * rowHeight;
  PaintRowLead(dc, rowInPage, row, top, s, Slot(kSlotGridOther));
  PaintFigures(dc, rowInPage, m_Rows[pos], GetPriceDecimals(s), top);
  if (exportFile) ExportEndLine();
}

void CStrongAnalyGrid::PaintBaseRow(CDC* dc) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(m_nBaseIndex) : nullptr;
  // Without a base the band stays empty and the export gets no line for it.
  if (!s) return;
  const int top = colHeaderHeight + 2;
  char code[32] = {}, name[64] = {};
  GetStockCodeText(code, sizeof code, s);
  GetStockName(name, sizeof name, s);
  int w = 0;
  int x = GetColumnPos(0, &w);
  g_DrawToolkit.TextOutF(dc, x + 10, top + 3, Slot(kSlotGridOther), "%s", code);
  x = GetColumnPos(1, &w);
  g_DrawToolkit.TextOutF(dc, x + 10, top + 3, Slot(kSlotGridName), "%s", ToTradStr(name));
  if (exportFile) {
    ExportCell(code);
    ExportCell(name);
  }
  // The base's own figures are shown absolute.
  PaintFigures(dc, -1, m_BaseRow, GetPriceDecimals(s), top);
  if (exportFile) ExportEndLine();
}

void CStrongAnalyGrid::Paint(CDC* target) {
  PaintFrame(target, [&](CDC* mem, int w, int h) {
    // The order of these calls is also the order of the export lines: title, base, column titles,
    // rows.
    PaintTitle(mem, w);
    PaintBaseRow(mem);
    PaintRowLines(mem, w, h);
    PaintHeader(mem);
    ForEachPaintedRow([&](int rowInPage, int row) { PaintRow(mem, rowInPage, row); });
  });
}

// ---- Clicks -------------------------------------------------------------------------------------

void CStrongAnalyGrid::OnLButtonDown(CDC* dc, CPoint p) {
  if (TakeBlockLinkPress(p)) return;
  const int col = HeaderColumnAt(p, 2 * colHeaderHeight + 6);
  if (col >= 0) {
    // The first click on a header sorts descending, column 0 included, and further clicks flip the
    // direction. On column 0 the flip leads back to list order.
    if (col != sortColumn || (sortColumn == 0 && sortDescending == 0)) {
      sortColumn = col;
      sortDescending = col == 0 ? 0 : 1;
      if (col == 0) sortDescending = 1;
    } else {
      sortDescending = sortDescending ? 0 : 1;
    }
    Sort();
    // Row numbers now mean other securities, so view and cursor return to the top.
    topRow = curRow = 0;
    Repaint();
    return;
  }
  ClickRow(dc, p.x, p.y, FALSE);
}

void CStrongAnalyGrid::OnRButtonDown(CDC* dc, CPoint p) { ClickRow(dc, p.x, p.y, TRUE); }

// ---- The periods dialog -------------------------------------------------------------------------

CStrongParamDlg::CStrongParamDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CStrongParamDlg::Show(int k) { SetDlgItemInt(kFirstEdit + k, static_cast<UINT>(periods[k]), FALSE); }

void CStrongParamDlg::ReadField(int k) {
  CString text;
  GetDlgItemText(kFirstEdit + k, text);
  // Text that is no number reads as 0 and becomes 1; 999 becomes 300. Show then puts the value
  // actually kept into the field.
  periods[k] = ClampStrongPeriod(std::atoi(text));
  Show(k);
}

BOOL CStrongParamDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int k = 0; k < kStrongPeriods; ++k) {
    // The dialog edits its own copy, so a cancel leaves the settings untouched.
    periods[k] = ClampStrongPeriod(*PeriodSetting(k));
    Show(k);
  }
  return TRUE;
}

BOOL CStrongParamDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == kDefaults) {
    // The defaults only fill the fields; they are stored with OK.
    const int d[kStrongPeriods] = {3, 5, 10, 20, 60};
    for (int k = 0; k < kStrongPeriods; ++k) {
      periods[k] = d[k];
      Show(k);
    }
    return TRUE;
  }
  // The field is read when the focus leaves it, not at each keystroke, since a half-typed or
  // emptied field would be clamped under the user's hands.
  if (id >= kFirstEdit && id < kFirstEdit + kStrongPeriods && HIWORD(wParam) == EN_KILLFOCUS) {
    ReadField(id - kFirstEdit);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CStrongParamDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->code == UDN_DELTAPOS) {
    const int k = static_cast<int>(hdr->idFrom) - kFirstSpin;
    if (k >= 0 && k < kStrongPeriods) {
      const auto* ud = reinterpret_cast<const NMUPDOWN*>(lParam);
      CString text;
      GetDlgItemText(kFirstEdit + k, text);
      // The step starts from the text, which may have been typed and not read yet. The delta is
      // subtracted: 20 with iDelta -1 becomes 21.
      periods[k] = ClampStrongPeriod(std::atoi(text) - ud->iDelta);
      Show(k);
      // A nonzero result keeps the spin control from changing its own position; the edit field
      // holds the value.
      if (result) *result = 1;
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

void CStrongParamDlg::OnOK() {
  // The field with the focus has not been left yet: its text counts too.
  for (int k = 0; k < kStrongPeriods; ++k) ReadField(k);
  for (int k = 0; k < kStrongPeriods; ++k) *PeriodSetting(k) = periods[k];
  EndDialog(IDOK);
}

BOOL RunStrongParamDlg(CWnd* parent) {
  int before[kStrongPeriods];
  // The settings are compared before and after, so OK without an edit gives FALSE. A stored 500
  // counts as a change, since OK writes it back as 300. Recalculating is left to the caller.
  for (int k = 0; k < kStrongPeriods; ++k) before[k] = *PeriodSetting(k);
  CStrongParamDlg dlg(parent);
  if (dlg.DoModal() != IDOK) return FALSE;
  for (int k = 0; k < kStrongPeriods; ++k)
    if (*PeriodSetting(k) != before[k]) return TRUE;
  return FALSE;
}
