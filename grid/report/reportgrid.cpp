// CReportGrid: the shared parts of the report grids.
#include "grid/report/reportgrid.h"

#include "platform/ctl/menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/reportstate.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/names.h"
#include "platform/ctl/ctlconst.h"
#include "platform/win/wingdi.h"
#include "sectors/blocks/blockcache.h"
#include "grid/columns/colcatalog.h"
#include "grid/engine/gridexport.h"
#include "datastore/hqdatamgr.h"
#include "grid/engine/hqgrid.h"
#include "records/stockrecs.h"
#include "platform/docview/frame.h"
#include "platform/gdi/dc.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/progresswnd.h"
#include "toolkit/switchex.h"

CReportGrid::CReportGrid(int fixed, int dataCols, const UnitCreateInfo* info)
    : CGridUnit(fixed, 1, 1, info), m_nDataCols(dataCols) {
  colCount = dataCols - fixed;
}

LRESULT CReportGrid::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == 15) {
    if (hostWnd && hostWnd->m_hWnd) hostWnd->Invalidate(FALSE);
    return 1;
  }
  if (message == 6041) {
    FillTabBar(0);
    Layout(nullptr, &unitRect);
    return 1;
  }
  return CGridUnit::UnitProc(message, wParam, lParam);
}

void CReportGrid::FillTabBar(int) {
  listNameTab = 0;
  if (!tabBar || !tabBar->m_hWnd) return;
  tabBar->DeleteAllItems();
  tabBar->SetLeadTabs(TRUE, FALSE);
  tabBar->InsertItem(0, ToTradStr(IsExtEdition() ? "沪深" : "分类"), WM_COMMAND, kCmdDropTab, 3,
                     TRUE);
  for (const GridTabItem& t : g_GridTabs) {
    if (!IsTabShown(t)) continue;
    char name[sizeof t.name + 1] = {};
    std::memcpy(name, t.name, sizeof t.name);
    tabBar->InsertItem(-1, ToTradStr(name), static_cast<UINT>(t.message),
                       static_cast<UINT>(t.commandId), t.menuCode, t.hasMenu != 0);
  }
}

BOOL CReportGrid::IsTabShown(const GridTabItem& t) const {
  return (t.kind != 1 || g_HasDS) && CGridUnit::IsTabShown(t);
}

int CReportGrid::GetColumnPos(int col, int* width) {
  return ColumnPosByWidths(col, m_nDataCols, [this](int c) { return ColumnWidth(c); }, width);
}

void CReportGrid::SetCategory(int code, int type) {
  CGridUnit::SetCategory(code, type);
  char name[64] = {};
  GetCategoryName(name, sizeof name, listType, listCode);
  listName = name;
  if (hostWnd && hostWnd->m_hWnd)
    if (CFrameWnd* f = hostWnd->GetParentFrame())
      f->SetWindowText(ToTradStr(("报表分析-" + listName).c_str()));
}

void CReportGrid::Activate() {
  if (hostWnd && hostWnd->m_hWnd) {
    if (CFrameWnd* f = hostWnd->GetParentFrame())
      f->SetWindowText(ToTradStr(("报表分析-" + listName).c_str()));
    hostWnd->Invalidate(FALSE);
  }
  ApplyLook();
}

void CReportGrid::SortFigures(const std::function<double(int listPos)>& value,
                              const std::function<bool(double)>& noValue) {
  const int n = rowCount;
  // Equal 0.0001 steps tie and go by security index.
  int valued = 0;
  for (int i = 0; i < n; ++i) {
    NumSortRec& r = numSortBuf[i];
    r.index = listItems[i];
    r.flag = 0;
    const double v = value(i);
    r.key = noValue(v) ? kNoValue : v;
    if (!noValue(v) && std::isfinite(v)) ++valued;
  }
  SortNumRecords(numSortBuf, n);
  for (int i = 0; i < valued; ++i) rows[sortDescending ? valued - 1 - i : i] = numSortBuf[i].index;
  const int rest = n - valued;
  for (int i = 0; i < rest; ++i)
    rows[valued + (sortDescending ? rest - 1 - i : i)] = numSortBuf[valued + i].index;
}

void CReportGrid::PaintFrame(CDC* target,
                             const std::function<void(CDC* mem, int width, int height)>& body) {
  if (!target) return;
  GetGridRect(&gridRect);
  const int w = gridRect.Width(), h = gridRect.Height();
  if (w <= 0 || h <= 0) return;
  const bool painted = PaintThroughBitmap(target, w, h, [&](CDC* mem) {
    CalcMetrics(mem);
    const COLORREF back = GetSchemeColor(kSlotGridBack);
    mem->FillSolidRect(0, 0, w, h, back);
    // Visible scrollable columns.
    int x = numColWidth;
    for (int i = 0; i < fixedCols; ++i) x += ColumnWidth(i);
    visibleCols = 0;
    for (int col = fixedCols + hScrollPos; col < m_nDataCols && x < w; ++col) {
      x += ColumnWidth(col);
      if (x <= w) ++visibleCols;
    }
    CalcVisibleCols();
    CalcPageRows();
    if (h >= 40 && colCount > 0) {
      mem->FillSolidRect(0, 0, w, colHeaderHeight,
                         CDrawModule::BlendColor(GetSchemeColor(kSlotAxis), 25, back));
      mem->FillSolidRect(0, colHeaderHeight - 1, w, 1, GetSchemeColor(kSlotAxis));
      body(mem, w, h);
      if (exportFile) std::fputs(ToTradStr(kExportClosingLine), exportFile);
    }
  });
  if (!painted) return;
  if (!exportFile) {
    DrawCursorRow(target);
    for (const GridMark& m : marks)
      if (m.used) DrawMarkedRow(target, m.topRow + m.rowInPage);
  }
}

int CReportGrid::HeaderColumnAt(CPoint p, int bandTop) {
  if (p.y < unitRect.top + bandTop || p.y >= unitRect.top + headerHeight) return -1;
  for (int col = 0; col < m_nDataCols; ++col) {
    int w = 0;
    const int x = GetColumnPos(col, &w) + unitRect.left;
    if (w > 0 && p.x >= x && p.x < x + w) return col;
  }
  return -1;
}

void CReportGrid::MeasureText(CDC* dc) {
  CFont* old = g_DrawToolkit.SelectFont(dc, 0);
  const CSize e = dc->GetTextExtent("试", static_cast<int>(std::strlen("试")));
  g_DrawToolkit.RestoreFont(dc, old);
  charWidth = e.cx + 2;
  textHeight = e.cy;
  numColWidth = UserSettings.NoXHCol ? 0 : static_cast<int>(2.2 * charWidth);
  colHeaderHeight = textHeight + 6;
}

void CReportGrid::SortByName() {
  const int n = rowCount;
  for (int i = 0; i < n; ++i) {
    TextSortRec& t = textSortBuf[i];
    std::memset(t.key, 0, sizeof t.key);
    t.index = listItems[i];
    t.flag = 0;
    if (const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(t.index) : nullptr)
      std::memcpy(t.key, s->Name, std::min(sizeof t.key - 1, sizeof s->Name));
  }
  SortTextRecords(textSortBuf, n);
  for (int i = 0; i < n; ++i) rows[sortDescending ? n - 1 - i : i] = textSortBuf[i].index;
}

void CReportGrid::PaintRowLead(CDC* dc, int rowInPage, int row, int top, const StockInfo* s,
                               COLORREF codeColor) {
  if (numColWidth > 3) {
    CRect rc(0, top, numColWidth, top + rowHeight);
    g_DrawToolkit.DrawTextF(dc, &rc, GetSchemeColor(kSlotAxisText), DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                            "%4d", row + 1);
  }
  char code[32] = {}, name[64] = {};
  GetStockCodeText(code, sizeof code, s);
  GetStockName(name, sizeof name, s);
  DrawCellText(dc, rowInPage, 0, 0, code, codeColor, 1, TRUE, nullptr);
  DrawCellText(dc, rowInPage, 1, 0, name, GetGpBlockColor(s, GetSchemeColor(kSlotGridName), listType), 1, TRUE, s);
  if (exportFile) {
    ExportCell(exportExcel ? (std::string("=\"") + code + "\"").c_str() : code);
    ExportCell(name);
  }
}

void CReportGrid::PaintRowLines(CDC* mem, int w, int h) {
  const COLORREF line = GetSchemeColor(kSlotGridLine);
  if (line == GetSchemeColor(kSlotGridBack)) return;
  const int shown = exportAllRows ? rowCount : rowsToDraw;
  for (int r = 0; r <= shown && headerHeight + r * rowHeight < h; ++r)
    mem->FillSolidRect(0, headerHeight + r * rowHeight - 1, w, 1, line);
}

void CReportGrid::ForEachPaintedRow(const std::function<void(int rowInPage, int row)>& paint) {
  if (exportAllRows) {
    for (int r = 0; r < rowCount; ++r) paint(r - topRow, r);
  } else {
    for (int i = 0; i < rowsToDraw && topRow + i < rowCount; ++i) paint(i, topRow + i);
  }
}

void CReportGrid::CalculateWithProgress(const std::function<int(const RowStep& step)>& calc) {
  CProgressWnd progress(hostWnd, "正在计算,请稍等...");
  const bool shown = progress.GoModal("Progress") != FALSE;
  progress.SetRange(0, rowCount, 3);
  g_bBusyCalc = 1;
  calc([&](int, const StockInfo* s) {
    if (!shown) return false;
    if (s) {
      char name[sizeof s->Name + 1] = {};
      std::memcpy(name, s->Name, sizeof s->Name);
      progress.SetText(name);
    }
    progress.StepIt();
    return progress.PumpMessages() != FALSE;
  });
  g_bBusyCalc = 0;
}

std::vector<BarRecord> ReadReportDayBars(const StockInfo* s) {
  std::vector<BarRecord> bars;
  if (!s || !g_pHqDataMgr) return bars;
  const int n = g_pHqDataMgr->GetLocalBarCount(s, 4, 1);
  if (n <= 0) return bars;
  bars.resize(static_cast<size_t>(n) + 1);   // room for today's bar
  const int got = g_pHqDataMgr->ReadBarsWithToday(s, bars.data(), n + 1, 4, nullptr, 1);
  bars.resize(static_cast<size_t>(std::max(got, 0)));
  return bars;
}

std::string ShownReportTitle(const char* title) {
  std::string s;
  for (const char* p = title; *p; ++p) {
    s += *p;
    if (p[0] == '%' && p[1] == '%') ++p;
  }
  return s;
}

LONG SnapToTradingDay(const BarRecord* ref, int n, LONG start) {
  if (start < ref[0].lDate) return ref[0].lDate;
  int i = 0;
  while (i < n && ref[i].lDate < start) ++i;
  return i < n ? ref[i].lDate : ref[n - 1].lDate;
}

bool CReportGrid::TakeBlockLinkPress(CPoint p) {
  if (m_rcBlockLink.IsRectEmpty() || !m_rcBlockLink.PtInRect(CPoint(p.x - unitRect.left, p.y - unitRect.top)))
    return false;
  constexpr UINT kMenuSectorClasses = 455;
  constexpr int kSubMenuSectorClasses = 50;
  CMenu menu;
  CMenu* classes = menu.LoadMenu(kMenuSectorClasses) ? menu.GetSubMenu(kSubMenuSectorClasses) : nullptr;
  if (!classes || !hostWnd || !hostWnd->m_hWnd) return true;
  CPoint at(unitRect.left + m_rcBlockLink.left, unitRect.top + m_rcBlockLink.bottom);
  hostWnd->ClientToScreen(&at);
  classes->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, hostWnd);
  return true;
}
