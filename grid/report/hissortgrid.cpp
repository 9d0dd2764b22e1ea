// CHisIndexSortGrid: the indicators of the settings, the calculation on the workers under the
// progress window, the trading-day steps, sorting, painting and clicks.
#include "grid/report/hissortgrid.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/marks.h"
#include "app/predicates.h"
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
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/umbrel/umbrel.h"
#include "formula/formulaglue.h"
#include "grid/engine/gridexport.h"
#include "grid/engine/hqgrid.h"
#include "platform/ctl/ctlconst.h"
#include "platform/gdi/dc.h"
#include "platform/win/wingdi.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/progresswnd.h"

// The chosen indicators, filled from the settings by the grid's constructor, with the valid
// entries packed at the front. IndicatorCount says how many are in use; Recalculate builds the
// plan from them, PaintTitle shows them with their parameters and the destructor writes their
// names back to the settings.
SortIndexItem g_SortIndexes[kHisSortIndicators] = {};
int g_nSortIndexEditPos = 0;

namespace {

struct ColumnDef {
  const char* title;
  int width, wideWidth;   // half-character units
};
// The first six data columns, which are there whatever indicators are chosen. With a charWidth of
// 12 a width of 9 units gives 54 pixels.
const ColumnDef kBaseCols[6] = {{"代码   ", 7, 9}, {"名称", 9, 16}, {" 涨幅%%", 7, 7},
                                {" 收盘", 7, 7},   {"成交量", 8, 8}, {"总金额", 9, 9}};

// The indicator number of an unnamed indicator.
constexpr int kDefaultIndicator = 21;

COLORREF Slot(int slot) { return GetSchemeColor(slot); }

// The clamp keeps a stored count outside 0..4 from indexing past g_SortIndexes and the saved
// names.
int IndicatorCount() { return std::clamp(UserSettings.IndexSortNum, 0, kHisSortIndicators); }

HWND HostHwnd(CWnd* host) { return host ? host->GetSafeHwnd() : nullptr; }

}  // namespace

CHisIndexSortGrid::CHisIndexSortGrid(const UnitCreateInfo* info) : CReportGrid(2, 6, info) {
  std::memset(m_Rows, 0, sizeof m_Rows);
  // -1 stands for an unknown day; the title then says so and the bar limit is off.
  m_nDate = g_lCodeTableDate > 0 ? g_lCodeTableDate : -1;
  // The saved column may lie beyond the columns of this run. The number of outputs is known only
  // once the plan is made, so Recalculate does the range check.
  sortColumn = UserSettings.ZBReportSortIndex;
  sortDescending = 1;
  for (const ColumnDef& c : kBaseCols) m_Titles.emplace_back(c.title);
  CMainCalcInterface* engine = g_pCalcInterface;
  if (!engine) return;   // the settings stay as they are
  // kept never runs ahead of i, so entries close up over dropped names: with three names and the
  // second unknown, the first and third land in slots 0 and 1 and the count becomes 2.
  int kept = 0;
  for (int i = 0; i < IndicatorCount(); ++i) {
    char name[kZbNameSize + 1] = {};
    std::memcpy(name, UserSettings.ZBSort[i], kZbNameSize);
    int number = engine->GetIndexNo(VANDEL_KIND_TECH, name);
    if (number < 0) {
      // A name the engine does not know is dropped (and reported at the first calculation);
      // only an indicator never chosen takes the default one.
      if (name[0]) {
        m_Dropped.emplace_back(name);
        continue;
      }
      number = kDefaultIndicator;
    }
    SortIndexItem& item = g_SortIndexes[kept++];
    // Clears parameters of an earlier grid, as the loop below sets just those the indicator has.
    std::memset(&item, 0, sizeof item);
    item.number = number;
    item.period = 4;
    if (const tag_INDEXINFO* rec = engine->GetIndexInfo(VANDEL_KIND_TECH, number))
      for (int k = 0; k < std::min<int>(rec->nParamNum, kHisSortParams); ++k)
        item.params[k] = static_cast<int32_t>(VandelGetParamValue(rec, k, 4));
  }
  // Stored after the loop because IndicatorCount in the loop condition reads this very setting.
  UserSettings.IndexSortNum = kept;
}

// Saves the sort column and the indicator names for the next grid. Without an engine the numbers
// cannot be turned back into names, so the saved names stay as they are.
CHisIndexSortGrid::~CHisIndexSortGrid() {
  UserSettings.ZBReportSortIndex = sortColumn;
  CMainCalcInterface* engine = g_pCalcInterface;
  if (!engine) return;
  for (int i = 0; i < IndicatorCount(); ++i) {
    if (g_SortIndexes[i].number < 0) continue;
    if (const tag_INDEXINFO* rec = engine->GetIndexInfo(VANDEL_KIND_TECH, g_SortIndexes[i].number)) {
      // Clearing the field and copying at most its size less one leaves a terminating zero.
      std::memset(UserSettings.ZBSort[i], 0, kZbNameSize);
      std::memcpy(UserSettings.ZBSort[i], rec->acName, std::min(sizeof rec->acName, sizeof UserSettings.ZBSort[i] - 1));
    }
  }
}

// Output columns follow the byte length of their title, with a floor of 7.5 units. With a
// charWidth of 12, a 20-byte title gives 18 units or 108 pixels, and a 6-byte one takes the floor,
// 45 pixels.
int CHisIndexSortGrid::ColumnWidth(int col) const {
  if (col < 0 || col >= m_nDataCols) return 0;
  if (col < 6) return (wideNames ? kBaseCols[col].wideWidth : kBaseCols[col].width) * charWidth / 2;
  const double units = std::max(0.9 * static_cast<double>(m_Titles[static_cast<size_t>(col)].size()), 7.5);
  return static_cast<int>(units * charWidth / 2);
}

// The calculation works on the list of the grid, so it follows the base class's handling of the
// new category.
void CHisIndexSortGrid::SetCategory(int code, int type) {
  CReportGrid::SetCategory(code, type);
  Recalculate(0);
}

// ---- Calculation --------------------------------------------------------------------------------

void CHisIndexSortGrid::Recalculate(int fast) {
  // The message boxes and the progress window pump messages, so a command can arrive here during a
  // calculation. Such a call is dropped, not queued.
  if (m_bBusy) return;
  m_bBusy = TRUE;
  // Reported once in the life of the grid, not at each recalculation.
  if (!m_Dropped.empty() && !m_bDroppedShown) {
    m_bDroppedShown = TRUE;
    std::string names;
    for (const std::string& n : m_Dropped) names += (names.empty() ? "" : ",") + n;
    AppMessageBox(HostHwnd(hostWnd), ("排序指标" + names + "不存在,已去掉!").c_str(),
                  MB_OK | MB_ICONINFORMATION);
  }
  std::vector<std::string> outTitles;
  // The plan and the titles are made together, one title per output slot, so column 6 + k always
  // shows slot k of a row.
  m_Plan = MakeHisSortPlan(g_pCalcInterface, g_SortIndexes, IndicatorCount(), UserSettings.ZBSortOnlyHasLine,
                           &m_bNeedStatData, &outTitles);
  // Keeps the six base titles and drops the output titles of the previous plan.
  m_Titles.resize(6);
  m_Titles.insert(m_Titles.end(), outTitles.begin(), outTitles.end());
  if (m_bNeedStatData && !IsFundFlowOn())
    AppMessageBox(HostHwnd(hostWnd),
                  "当前使用的指标需要统计数据，但本程序不支持本地的统计数据。这样会造成报表数据不完整！",
                  MB_OK | MB_ICONINFORMATION);
  m_nDataCols = 6 + static_cast<int>(outTitles.size());
  colCount = m_nDataCols - fixedCols;
  curRow = topRow = hScrollPos = 0;
  // With two outputs there are 8 columns, so a saved column of 9 falls back to the first one after
  // the fixed columns, descending.
  if (sortColumn > m_nDataCols - 1) {
    sortColumn = fixedCols;
    sortDescending = 1;
  }
  // Back to list order, so the rows shown during the calculation match the list and not the
  // previous sort.
  std::copy(listItems, listItems + rowCount, rows);
  Repaint();
  ApplyLook();
  Calculate(fast);
  Sort();
  Repaint();
  ApplyLook();
  // Cleared last, so that sorting and repainting are still covered by the guard at the top.
  m_bBusy = FALSE;
}

// The dates that StepTradeDay and SetTradeDay move along, renewed at each calculation. They come
// from the day bars of one reference security.
void CHisIndexSortGrid::ReadDates() {
  m_Dates.clear();
  if (!g_pHqDataMgr) return;
  const int ref = g_pHqDataMgr->GetIndexByNumCode(999999, 1);
  m_Dates = ReadReportDayBars(g_pHqDataMgr->GetStockByIndex(ref));
  // Stepping needs at least two dates; with fewer, the first security of the list supplies them.
  if (m_Dates.size() < 2 && rowCount > 0)
    m_Dates = ReadReportDayBars(g_pHqDataMgr->GetStockByIndex(listItems[0]));
}

// Runs on the UI thread: it refreshes the data, copies what the workers need into jobs, starts
// them and then polls until they end, keeping the progress window alive. m_Rows is indexed by list
// position, not by display row, so a later sort leaves it untouched.
void CHisIndexSortGrid::Calculate(int fast) {
  m_bHasExtItems = FALSE;
  for (int i = 0; i < rowCount; ++i)
    if (listItems[i] >= 20000) m_bHasExtItems = TRUE;
  const int due = fast ? 10 : 600;
  RefreshAllQuotesIfDue(due, TRUE);
  if (m_bNeedStatData && IsFundFlowOn()) {
    RefreshStatDataIfDue(due);
    // Waits for the store's statistics date, which nothing here defines (SyncStatDataDate).
  }
  ReadDates();
  // The workers read copies: the security records, snapshots and the server date as they are
  // now, so that answers arriving while the progress window pumps change nothing they read.
  std::vector<HisSortJob> jobs(static_cast<size_t>(std::max(rowCount, 0)));
  for (int i = 0; i < rowCount; ++i) {
    HisSortJob& j = jobs[static_cast<size_t>(i)];
    // Set before the security is looked up, because a job of an unknown security still has to
    // write the no-value marker into its own row.
    j.listPos = i;
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(listItems[i]) : nullptr;
    if (!s) continue;
    j.known = TRUE;
    j.info = *s;
    j.haveQuote = g_pHqDataMgr->GetCurrQuote(s, &j.quote, nullptr, &j.ext);
  }
  const LONG serverDate = ServerDate;
  const int dataNum = UserSettings.ZBSortDataNum;
  // An unknown day gives -1, as does a day one past today; HisSortBarLimit then reads the full
  // local history.
  const int daysBack = m_nDate > 0 ? static_cast<int>(SubLongTime(GetTodayDate(), m_nDate)) : -1;
  const int fq = ReportFqMode();
  const CHqDataMgr* store = g_pHqDataMgr;
  // Called on the worker threads. It captures copies of the settings and dates, so changes made on
  // the UI thread during the run do not reach it.
  HisSortBarReader reader = [=](const HisSortJob& job, std::vector<BarRecord>* bars) -> int {
    if (!store) return 0;
    const int local = store->GetLocalBarCount(&job.info, 4, 1);
    const int n = HisSortBarLimit(local, dataNum, daysBack);
    if (n <= 0) return 0;
    bars->resize(static_cast<size_t>(n));
    int got = store->ReadLocalBars(&job.info, bars->data(), n, 4, 1);
    // got is the count so far and n the capacity. Today's bar goes in before the adjustment below,
    // so that it is adjusted with the rest.
    if (job.haveQuote) got = store->AppendTodayBar(&job.info, bars->data(), got, n, 4, job.quote, job.ext, serverDate);
    // ComputeHisSortRow gets the adjusted bars, so with a mode set the close and the change come
    // from adjusted prices too.
    if (got > 0 && fq != 0) store->AdjustBarsForRights(&job.info, bars->data(), 0, got - 1, got, fq, 4, FALSE);
    return got;
  };

  g_bBusyCalc = 1;
  CProgressWnd progress(hostWnd, "正在计算,请稍等...");
  // If the window does not open the calculation still runs, but it cannot be cancelled because
  // messages are not pumped.
  const bool shown = progress.GoModal("Progress") != FALSE;
  progress.SetRange(0, rowCount, 1);
  CHisSortRun run;
  BOOL cancelled = FALSE;
  if (run.Start(g_pCalcInterface, m_Plan, m_nDate, fq, &jobs, reader, m_Rows, workers)) {
    int lastShown = 0;
    while (run.Running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const int done = run.Done();
      // The text changes after at least three more finished positions. done is the sum over the
      // workers, so the name is a measure of progress: 5 finished by each of three workers shows
      // item 15. The test against rowCount keeps that index inside the list.
      if (!cancelled && done > lastShown + 2 && done < rowCount) {
        char name[64] = {};
        if (const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(listItems[done]) : nullptr)
          GetStockName(name, sizeof name, s);
        progress.SetText(name);
        progress.SetPos(done);
        lastShown = done;
      }
      if (whileRunning) whileRunning();
      if (shown && !cancelled && progress.PumpMessages()) {
        cancelled = TRUE;
        // The loop goes on after this until the workers have finished the position in hand and
        // Running turns FALSE.
        run.Stop();
      }
    }
    // The workers use jobs, reader and m_Rows, so they must have ended before the rows are marked
    // or read and the locals go out of scope.
    run.Join();
  } else {
    // No worker ran, so the rows would otherwise keep the figures of the previous calculation.
    for (int i = 0; i < rowCount; ++i) SetHisRowNoValue(&m_Rows[i]);
  }
  g_bBusyCalc = 0;
  // Looked up anew after each run. PaintRow takes the decimals of the output columns from it and
  // uses 2 when it is null.
  m_pFirstIndexInfo = m_Plan.indicators.empty() || !g_pCalcInterface
                          ? nullptr
                          : g_pCalcInterface->GetIndexInfo(VANDEL_KIND_TECH, m_Plan.indicators[0].number);
  // A cancel that came when every position was already done leaves nothing to mark, so no message
  // appears.
  if (cancelled && run.MarkNotReached() > 0)
    AppMessageBox(HostHwnd(hostWnd), "计算被取消,报表数据不完整！", MB_OK | MB_ICONINFORMATION);
}

// ---- Indicators ---------------------------------------------------------------------------------

BOOL CHisIndexSortGrid::RemoveLastIndicator() {
  // At least one indicator stays.
  if (IndicatorCount() <= 1) return FALSE;
  --UserSettings.IndexSortNum;
  Recalculate(0);
  return TRUE;
}

// ---- Trading days -------------------------------------------------------------------------------

void CHisIndexSortGrid::StepTradeDay(int direction) {
  // The dates come from the last calculation, so before the first one there are none and the
  // message is shown.
  const int n = static_cast<int>(m_Dates.size());
  if (n <= 1) {
    AppMessageBox(HostHwnd(hostWnd), kHisNoDataText, MB_OK | MB_ICONINFORMATION);
    return;
  }
  int i = 0;
  while (i < n && m_Dates[static_cast<size_t>(i)].lDate < m_nDate) ++i;
  const bool on = i < n && m_Dates[static_cast<size_t>(i)].lDate == m_nDate;
  int j;
  // With dates 4, 5 and 8, going back from 5 gives 4 and from 6, which is not a trading day here,
  // gives 5. Forward from either gives 8. The ends of the list hold.
  if (direction == 2) j = std::max(i - 1, 0);
  else j = std::min(on ? i + 1 : i, n - 1);   // a day between dates steps to the next one
  const LONG date = m_Dates[static_cast<size_t>(j)].lDate;
  // At either end of the dates the day stays the same and a recalculation would change nothing.
  if (date == m_nDate) return;
  m_nDate = date;
  Recalculate(0);
}

void CHisIndexSortGrid::SetTradeDay(int direction, LONG date) {
  // With a direction the date argument is ignored.
  if (direction != 0) {
    StepTradeDay(direction);
    return;
  }
  const int n = static_cast<int>(m_Dates.size());
  if (n == 0) {
    AppMessageBox(HostHwnd(hostWnd), kHisNoDataText, MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The loop stops at the last index, so the entry compared below exists even for a date after all
  // others.
  int i = 0;
  while (i < n - 1 && m_Dates[static_cast<size_t>(i)].lDate < date) ++i;
  if (m_Dates[static_cast<size_t>(i)].lDate != date) {
    // The shown day stays with the figures computed for it.
    AppMessageBox(HostHwnd(hostWnd), kHisNoDayText, MB_OK | MB_ICONINFORMATION);
    return;
  }
  // Unlike a step, choosing the day already shown calculates again.
  m_nDate = date;
  Recalculate(0);
}

// ---- Sorting ------------------------------------------------------------------------------------

double CHisIndexSortGrid::GetSortValue(int col, int pos) const {
  // Bounded by the capacity of m_Rows, not by the current row count.
  if (pos < 0 || pos >= kGridUnitMaxRows) return kHisNoValue;
  const HisSortRow& r = m_Rows[pos];
  switch (col) {
    // Sort orders these two columns itself and does not ask for a figure.
    case 0: case 1: return 0;
    case 2: return r.change;
    case 3: return r.close;
    case 4: return r.volume;
    case 5: return r.amount;
    default:
      // Column 6 is output slot 0; columns past the 128 slots of a row have no value.
      return col - 6 < kHisSortIndicators * kHisSortOutputsEach ? r.out[col - 6] : kHisNoValue;
  }
}

// Reorders rows, which holds store indexes. The figures stay in list order in m_Rows and are found
// again through FindListPos.
void CHisIndexSortGrid::Sort() {
  const int n = rowCount;
  if (n <= 0) return;
  if (sortColumn == 0) {
    std::copy(listItems, listItems + n, rows);
    // The code column orders by store index, not by the code text. It has just one direction,
    // which the header arrow takes from sortDescending.
    std::stable_sort(rows, rows + n);
    sortDescending = 0;
    return;
  }
  if (sortColumn == 1) {
    SortByName();
    return;
  }
  const int col = sortColumn;
  // The sort values are floats widened to double, so casting back restores the exact marker for
  // the test.
  SortFigures([&](int pos) { return GetSortValue(col, pos); },
              [](double v) { return IsHisNoValue(static_cast<float>(v)); });
}

// ---- Painting -----------------------------------------------------------------------------------

void CHisIndexSortGrid::CalcMetrics(CDC* dc) {
  // Measured first, as the heights below depend on textHeight.
  MeasureText(dc);
  baseRowHeight = rowHeight = textHeight + 7;
  // Room for two lines of text, the title above the column titles. A textHeight of 16 gives 48
  // here and rows of 23.
  headerHeight = 2 * textHeight + 16;
}

// An indicator ABC with parameters 12 and 26 gives "ABC(12,26)" and three spaces, one without
// parameters "ABC" and one space. A number without a record gives an empty text.
std::string CHisIndexSortGrid::IndicatorText(int i) const {
  const SortIndexItem& item = g_SortIndexes[i];
  const tag_INDEXINFO* rec = g_pCalcInterface ? g_pCalcInterface->GetIndexInfo(VANDEL_KIND_TECH, item.number) : nullptr;
  if (!rec) return "";
  char name[sizeof rec->acName + 1] = {};
  std::memcpy(name, rec->acName, sizeof rec->acName);
  std::string t = name;
  if (rec->nParamNum > 0) {
    t += "(";
    for (int k = 0; k < std::min<int>(rec->nParamNum, kHisSortParams); ++k)
      t += (k ? "," : "") + std::to_string(item.params[k]);
    t += ")  ";
  }
  return t + " ";
}

// Each piece is drawn where the previous one ended, x advancing by the measured width. During an
// export the main parts and the adjustment mode also go out as cells, while the hints at the end
// are drawn only.
void CHisIndexSortGrid::PaintTitle(CDC* dc, int width) {
  const COLORREF label = Slot(kSlotAxisText), value = Slot(kSlotGridOther);
  // The date is copied out of the shared buffer before anything else formats one.
  const std::string date = m_nDate == -1 ? std::string("未知") : std::string(FormatDateWeek(m_nDate));
  std::string indicators;
  for (int i = 0; i < IndicatorCount(); ++i) indicators += IndicatorText(i);
  const struct {
    std::string text;
    COLORREF color;
  } parts[] = {{"历史行情.指标排序", Slot(kSlotBigTitle)}, {" 市场:", label}, {listName, value},
               {" 日期:", label}, {date, value}, {" 指标:", label}, {indicators, value}};
  int x = 8;
  const int y = 2;
  for (const auto& p : parts) {
    x += g_DrawToolkit.TextOutF(dc, x, y, p.color, "%s", ToTradStr(p.text.c_str())).cx;
    if (exportFile) ExportCell(ToTradStr(p.text.c_str()));
  }
  if (ReportFqMode() == 1 || ReportFqMode() == 2) {
    const char* fq = ReportFqMode() == 1 ? "前复权" : "后复权";
    x += g_DrawToolkit.TextOutF(dc, x + 8, y, label, "%s", ToTradStr(fq)).cx + 8;
    if (exportFile) ExportCell(ToTradStr(fq));
  }
  x += g_DrawToolkit.TextOutF(dc, x + 16, y, label, "%s", ToTradStr("点右键操作")).cx + 16;
  if (DynamicPool())
    x += g_DrawToolkit.TextOutF(dc, x + 16, y, Slot(kSlotUp), "%s", ToTradStr("动态股票池")).cx + 16;
  else
    x += g_DrawToolkit.TextOutF(dc, x + 16, y, Slot(kSlotGridOther), "%s", ToTradStr("F8计算")).cx + 16;
  // Emptied at each paint, so that the link area of an earlier list does not remain when the
  // current one has no link.
  m_rcBlockLink = CRect();
  if (listType == 18) {
    const CSize s = g_DrawToolkit.TextOutF(dc, x + 8, y, Slot(kSlotGridName), "%s", ToTradStr("板块分类∨"));
    m_rcBlockLink = CRect(x + 8, y, x + 8 + s.cx, y + s.cy);
  }
  if (exportFile) ExportEndLine();
  (void)width;
}

void CHisIndexSortGrid::PaintHeader(CDC* dc) {
  const int top = colHeaderHeight;
  // Centred between the title line and the rows: with top 20, headerHeight 48 and textHeight 16, y
  // is 26.
  const int y = top + (headerHeight - top - textHeight) / 2;
  for (int col = 0; col < m_nDataCols; ++col) {
    int w = 0;
    const int x = GetColumnPos(col, &w);
    // Hidden and scrolled-out columns are skipped on screen but still exported, so the header line
    // keeps a cell for each data column.
    if ((w < 1 || x >= gridRect.Width()) && !exportFile) continue;
    const std::string title = ToTradStr(ShownReportTitle(m_Titles[static_cast<size_t>(col)].c_str()).c_str());
    const bool sorted = col == sortColumn;
    // Right-aligned titles move left by half a character to leave room for the sort arrow.
    const int arrow = sorted ? charWidth / 2 : 0;
    if (col < fixedCols) g_DrawToolkit.TextOutF(dc, x + 10, y, Slot(kSlotGridHeader), "%s", title.c_str());
    else g_DrawToolkit.TextOutAlignF(dc, x, y, Slot(kSlotGridHeader), w - 3 - arrow, "%s", title.c_str());
    if (sorted) {
      // Fixed columns are left-aligned, so the arrow follows the measured text; in the others it
      // takes the gap kept at the right edge.
      const int ax = col < fixedCols
                         ? x + 10 + dc->GetTextExtent(title.c_str(), static_cast<int>(title.size())).cx
                         : x + w - 3 - arrow;
      g_DrawToolkit.TextOutF(dc, ax, y, Slot(kSlotSortArrow), "%s", ToTradStr(sortDescending ? "↓" : "↑"));
    }
    if (exportFile) ExportCell(title.c_str());
  }
  if (exportFile) ExportEndLine();
}

void CHisIndexSortGrid::PaintRow(CDC* dc, int rowInPage, int row) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(rows[row]) : nullptr;
  // row is the place on display and pos the place in the list. The figures are stored by pos, so
  // reading them by row would show another security's values after a sort.
  const int pos = FindListPos(row);
  if (!s || pos < 0) return;
  const int top = headerHeight + rowInPage * rowHeight;
  PaintRowLead(dc, rowInPage, row, top, s, Slot(kSlotGridName));
  const int rowDecimals = GetPriceDecimals(s);
  int outDecimals = 2;
  if (m_pFirstIndexInfo) {
    const PriceViewSettings view{m_pFirstIndexInfo->nPrecisionMode, m_pFirstIndexInfo->nDecimals};
    // The decimals of the output columns start from at least 3, then follow the precision settings
    // of the first indicator, even for columns of the others.
    outDecimals = GetShowDecimals(std::max(rowDecimals, 3), &view);
  }
  for (int col = 2; col < m_nDataCols; ++col) {
    int w = 0;
    const int x = GetColumnPos(col, &w);
    if (w < 1 && !exportFile) continue;
    const float v = static_cast<float>(GetSortValue(col, pos));
    CRect rc(x, top, x + w - 3, top + rowHeight);
    std::string text;
    COLORREF color = Slot(kSlotGridOther);
    // An index shows no volume even where the bar has one, while sorting by that column still uses
    // the stored figure.
    if (IsHisNoValue(v) || (col == 4 && IsIndexStock(s))) {
      text = "--  ";
    } else if (col == 2) {
      text = FloatToStr(v, 2).GetString();
      color = GetPriceColor(v, 0, 0, 2);
    } else if (col == 3) {
      text = FloatToStr(v, rowDecimals).GetString();
      color = Slot(kSlotGridLevel);
    } else if (col == 4) {
      text = FormatAmount7(v);
      color = Slot(kSlotGridVolume);
    } else if (col == 5) {
      text = FormatAmount6(v);
      color = Slot(kSlotGridVolume);
    } else {
      const double mag = std::fabs(v);
      // Large values give up decimals to fit the column: 123456.789 is shown with 1, 12345.678
      // with 2, and smaller ones with outDecimals.
      const int dec = mag > 99999.0001 ? 1 : mag > 9999.0001 ? 2 : outDecimals;
      text = FloatToStr(v, dec).GetString();
      if (UserSettings.ZBSortUseColorDiff) color = GetPriceColor(v, 0, 0, dec);
    }
    if (w > 0) g_DrawToolkit.DrawTextF(dc, &rc, color, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, "%s", text.c_str());
    // The change is exported with the security's price decimals, not the 2 used on screen; the
    // other cells go out as shown.
    if (exportFile) ExportCell(col == 2 && !IsHisNoValue(v) ? FloatToStr(v, rowDecimals).GetString() : text.c_str());
  }
  if (exportFile) ExportEndLine();
}

// The parts also write the export as they paint, so this order gives the title line, then the
// header line, then the rows.
void CHisIndexSortGrid::Paint(CDC* target) {
  PaintFrame(target, [&](CDC* mem, int w, int h) {
    PaintTitle(mem, w);
    PaintRowLines(mem, w, h);
    PaintHeader(mem);
    ForEachPaintedRow([&](int rowInPage, int row) { PaintRow(mem, rowInPage, row); });
  });
}

// ---- Clicks -------------------------------------------------------------------------------------

void CHisIndexSortGrid::OnLButtonDown(CDC* dc, CPoint p) {
  // The link in the title is tested first; a press it takes neither sorts nor selects a row.
  if (TakeBlockLinkPress(p)) return;
  const int col = HeaderColumnAt(p, colHeaderHeight);
  if (col >= 0) {
    if (col == sortColumn) {
      if (col == 0) return;   // the code column only sorts ascending
      sortDescending = sortDescending ? 0 : 1;
    } else {
      sortColumn = col;
      // A newly chosen column starts with the largest values on top, except the code column, which
      // is ascending.
      sortDescending = col == 0 ? 0 : 1;
    }
    Sort();
    // Sorting moves the securities to other rows, so the view and the cursor go back to the top.
    topRow = curRow = 0;
    Repaint();
    return;
  }
  ClickRow(dc, p.x, p.y, FALSE);
}

// The header is not tested here, so a right press never changes the sort; the last argument tells
// ClickRow which button it was.
void CHisIndexSortGrid::OnRButtonDown(CDC* dc, CPoint p) { ClickRow(dc, p.x, p.y, TRUE); }
