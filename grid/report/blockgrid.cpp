// CBlockAnalyGrid: the sector list of a kind, the calculation for today or over a range, sorting,
// painting with its export lines, the clicks and the opening of a sector.
#include "grid/report/blockgrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/marks.h"
#include "app/predicates.h"
#include "app/reportstate.h"
#include "app/settings/colorscheme.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/names.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "datastore/localstkmng.h"
#include "grid/engine/gridexport.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "grid/engine/gridview.h"
#include "grid/engine/hqgrid.h"
#include "grid/engine/hqgridunit.h"
#include "platform/ctl/menu.h"
#include "platform/docview/frame.h"
#include "platform/gdi/dc.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/blocks/serverblocks.h"
#include "sectors/blocks/systemsectors.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/progresswnd.h"
#include "toolkit/switchex.h"
#include "trade/tradecheck.h"

namespace {

struct KindDef {
  const char* longName;
  const char* shortName;
};
// Indexed by kind, so the order has to agree with the cases of FillList, with the kind kept in
// UserSettings.CurBlockFlag and with the command ids counted up from kCmdFirstKind.
const KindDef kKinds[kBlockKinds] = {
    {"所有板块", "所有"}, {"自定义板块", "自定义"}, {"地区板块", "地区"},
    {"行业板块", "行业"}, {"概念板块", "概念"},     {"风格板块", "风格"},
    {"指数板块", "指数"}, {"组合板块", "组合"},     {"证监会行业", "证监会行业"}};
constexpr UINT kCmdFirstKind = 33167;
constexpr UINT kMenuReport = 340;
constexpr int kMenuSectorRanking = 3;   // "<RM_REPORT>"
constexpr UINT kMsgGridSector = 9001;   // the quote grid view: wparam the sector code, lparam -1

struct ColumnDef {
  const char* title;
  int width;
};
// Widths are in half characters: ColumnWidth multiplies them by half of charWidth, so a width of
// 10 with a charWidth of 16 gives 80 pixels. Columns 10 and 11 can share a title because
// PaintHeader puts the number of days in front of it.
const ColumnDef kCols[kBlockDataCols] = {
    {"板块名称", 10}, {"均涨幅%%", 9},  {"权涨幅%%", 9}, {"总成交", 9},   {"领涨品种", 10},
    {"涨股比", 8},    {"市场比%%", 9}, {"换手率%%", 9}, {"市盈(动)", 9}, {"主力净买", 12},
    {"日主力净买", 13}, {"日主力净买", 13}, {"总资金流入", 12}};

// The figure shown in a column (-1: the name, the leader and the ratio are drawn apart).
constexpr int kColFigure[kBlockDataCols] = {-1,     kBfAvgChange, kBfWeightedChange, kBfAmount,
                                            kBfLeader, -1,        kBfMarketShare,    kBfTurnover,
                                            kBfPe,  kBfMainNet,   kBfMainShort,      kBfMainLong,
                                            kBfInflow};

constexpr int kShanghaiIndex = 999999, kShenzhenIndex = 399001;
constexpr int kMaxMembers = 9900;

COLORREF Slot(int slot) { return GetSchemeColor(slot); }

// Every list goes through here, so the cap holds for all kinds: m_Rows has exactly kMaxBlockRows
// entries and is indexed by list position. Sectors beyond the cap are dropped silently. A null
// name becomes an empty one.
void Put(std::vector<BlockListItem>& list, const char* name, int code) {
  if (static_cast<int>(list.size()) >= kMaxBlockRows) return;
  BlockListItem item{};
  std::snprintf(item.name, sizeof item.name, "%s", name ? name : "");
  item.code = static_cast<short>(code);
  list.push_back(item);
}

void PutServer(std::vector<BlockListItem>& list, int kind, int base) {
  auto table = GetSectorTable(kind);
  if (!table) return;
  for (int i = 0; i < static_cast<int>(table->size()); ++i) {
    // The buffer is one byte longer than the record's field and zeroed, so a name that fills the
    // whole field still ends in a terminator.
    char name[sizeof(SectorRecord::Name) + 1] = {};
    std::memcpy(name, (*table)[static_cast<size_t>(i)].Name, sizeof(SectorRecord::Name));
    Put(list, name, base + i);
  }
}

std::string CategoryName(int code) {
  char name[64] = {};
  GetCategoryName(name, sizeof name, -1, code);
  return name;
}

// Codes 0 and 1 belong to the two fixed lists, so the user's own blocks start at 2. OpenSector
// takes the 2 off again to get back to the block's index.
void PutCustom(std::vector<BlockListItem>& list) {
  for (int i = 0; i < g_nBlockNum; ++i) Put(list, g_BlockCfg[i].Name, 2 + i);
  Put(list, "自选股", 0);
  Put(list, "条件股", 1);
}

void PutRegions(std::vector<BlockListItem>& list) {
  for (int i = 0; i < kRegionCount; ++i) Put(list, CategoryName(400 + i).c_str(), 400 + i);
}

void PutIndustries(std::vector<BlockListItem>& list) {
  const CBlockCfgData* cfg = g_pBlockCfgData;
  if (!cfg) return;
  // The setting only picks which industry table supplies the names and the count. The codes run
  // from 500 in both cases, so a code by itself does not tell which table it came from.
  const int kind = g_UseSWHY ? 3 : 1;
  for (int i = 0; i < cfg->GetCount(kind); ++i) Put(list, cfg->GetName(kind, i), 500 + i);
}

void PutCombinations(std::vector<BlockListItem>& list) {
  for (int i = 0; i < GetLocalIndexGpCount(); ++i) Put(list, CategoryName(1600 + i).c_str(), 1600 + i);
}

std::string FigureText(float v, int decimals) { return FloatToStr(v, decimals).GetString(); }

}  // namespace

const char* CBlockAnalyGrid::KindName(int kind) {
  return kKinds[kind >= 0 && kind < kBlockKinds ? kind : 0].longName;
}

CBlockAnalyGrid::CBlockAnalyGrid(const UnitCreateInfo* info) : CReportGrid(1, kBlockDataCols, info) {
  m_nBgnDate = m_nEndDate = GetTodayDate();
  // The figures are allocated once at the largest list size and addressed by position in m_Blocks.
  // Changing the kind therefore never resizes them.
  m_Rows.assign(kMaxBlockRows, BlockStatRow{});
  sortColumn = 1;
  sortDescending = 1;
  const int stored = UserSettings.CurBlockFlag;
  // The stored value is checked because it later indexes kKinds. It has to be set before
  // ResetWidths, which chooses the name column's width by kind.
  m_nKind = stored >= 0 && stored < kBlockKinds ? stored : 0;
  ResetWidths();
}

CBlockAnalyGrid::~CBlockAnalyGrid() { UserSettings.CurBlockFlag = m_nKind; }

// This one condition decides whether columns 9 and up have a width, whether the statistics are
// requested and whether Calculate sums them. A hosted grid never has these figures, whatever the
// setting says.
bool CBlockAnalyGrid::HasMainForce() const {
  return IsFundFlowOn() && !m_bHosted && UserSettings.HotBlockStatZJLX != 0;
}

void CBlockAnalyGrid::ResetWidths() {
  for (int c = 0; c < kBlockDataCols; ++c) m_fColWidth[c] = static_cast<float>(kCols[c].width);
  // Kind 8 gets a fixed wide name column. The kinds that list the user's own blocks widen it to
  // the longest block name once that exceeds 8; the other kinds keep the width from kCols.
  if (m_nKind == 8) m_fColWidth[0] = 30;
  else if ((m_nKind == 0 || m_nKind == 1) && g_nMaxBlockNameLen > 8)
    m_fColWidth[0] = static_cast<float>(g_nMaxBlockNameLen);
}

int CBlockAnalyGrid::ColumnWidth(int col) const {
  if (col < 0 || col >= kBlockDataCols) return 0;
  // A width of zero is how a column is hidden: PaintHeader and PaintRow both skip it, on screen
  // and in the export, so titles and cells stay aligned.
  if (col >= 9 && !HasMainForce()) return 0;
  return static_cast<int>(m_fColWidth[col] * charWidth / 2);
}

void CBlockAnalyGrid::FillTabBar(int) {
  listNameTab = 0;
  if (!tabBar || !tabBar->m_hWnd) return;
  tabBar->DeleteAllItems();
  for (int k = 0; k < kBlockKinds; ++k)
    tabBar->InsertItem(k, ToTradStr(m_bHosted ? kKinds[k].shortName : kKinds[k].longName), WM_COMMAND,
                       kCmdFirstKind + static_cast<UINT>(k), 0, FALSE);
}

void CBlockAnalyGrid::Activate() {
  if (!m_bHosted && hostWnd && hostWnd->m_hWnd) {
    if (CFrameWnd* f = hostWnd->GetParentFrame())
      f->SetWindowText(ToTradStr((std::string("报表分析-") + KindName(m_nKind)).c_str()));
  }
  Repaint();
  ApplyLook();
}

// ---- Kind, range and list -----------------------------------------------------------------------

void CBlockAnalyGrid::SetKind(int kind) {
  m_nKind = kind >= 0 && kind < kBlockKinds ? kind : 0;
  // 12 and 8 are the indexes of the last column shown with and without the main-force columns.
  colCount = HasMainForce() ? 12 : 8;
  hScrollPos = topRow = curRow = 0;
  ResetWidths();
  if (!m_bHosted && hostWnd && hostWnd->m_hWnd)
    if (CFrameWnd* f = hostWnd->GetParentFrame())
      f->SetWindowText(ToTradStr((std::string("报表分析-") + KindName(m_nKind)).c_str()));
  Build(0);
}

// Reloads the day bars of the reference index, whose dates serve as the trading calendar when
// SetRange snaps a start date. A count of zero tells the caller that there is nothing to snap to.
int CBlockAnalyGrid::LoadRefBars() {
  const StockInfo* ref =
      g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(g_pHqDataMgr->GetIndexByNumCode(kShanghaiIndex, 1)) : nullptr;
  m_RefBars = ReadReportDayBars(ref);
  m_nRefBarCount = static_cast<int>(m_RefBars.size());
  return m_nRefBarCount;
}

void CBlockAnalyGrid::SetRange(LONG start, LONG end, int flag) {
  // Only flag 0 asks whether the local day data is ready. A refusal here, or missing reference
  // bars below, returns before the dates are assigned, so the previous range stays in force.
  if (flag == 0 &&
      !CheckLocalDataReady(hostWnd ? hostWnd->GetSafeHwnd() : nullptr, FALSE, 4, FALSE, "板块分析"))
    return;
  const LONG today = GetTodayDate();
  if (start < today) {
    if (LoadRefBars() <= 0) return;
    start = SnapToTradingDay(m_RefBars.data(), m_nRefBarCount, start);
    // Snapping can move the start past the requested end; the range then shrinks to the single day
    // of the start.
    if (end < start) end = start;
  } else {
    // A start of today or later always means today alone, whatever end was passed. Build then
    // finds both dates equal to today and works from the snapshots instead of the day bars.
    start = end = today;
  }
  m_nBgnDate = start;
  m_nEndDate = end;
  SetKind(m_nKind);
}

void CBlockAnalyGrid::FillList() {
  std::vector<BlockListItem>& list = m_Blocks;
  list.clear();
  switch (m_nKind) {
    case 1: PutCustom(list); break;
    case 2: PutRegions(list); break;
    case 3: PutIndustries(list); break;
    case 4: PutServer(list, kGnSectors, 700); break;
    case 5: PutServer(list, kFgSectors, 1000); break;
    case 6: PutServer(list, kZsSectors, 1300); break;
    case 7: PutCombinations(list); break;
    // Entries of level 0 are left out, but the code keeps the entry's own index: if entry 0 is
    // skipped, entry 1 still gets 2201. Numbering the listed rows instead would make the codes
    // point at other categories.
    case 8:
      if (const CBlockCfgData* cfg = g_pBlockCfgData)
        for (int i = 0; i < cfg->GetCount(0); ++i)
          if (const CategoryEntry* e = cfg->GetEntry(0, i); e && e->nLevel != 0)
            Put(list, cfg->GetName(0, i), 2200 + i);
      break;
    // Kind 0 joins all the lists except that of kind 8. The code ranges (below 400, then from 400,
    // 500, 700, 1000, 1300 and 1600) let Members and OpenSector work without knowing which list a
    // row came from.
    default:
      PutCustom(list);
      PutRegions(list);
      PutIndustries(list);
      PutServer(list, kGnSectors, 700);
      PutServer(list, kFgSectors, 1000);
      PutServer(list, kZsSectors, 1300);
      PutCombinations(list);
      break;
  }
  rowCount = static_cast<int>(list.size());
  // rows maps a displayed row to a position in m_Blocks and m_Rows. It starts as the identity, and
  // sorting rearranges only this map, never the two tables.
  for (int i = 0; i < rowCount; ++i) rows[i] = listItems[i] = i;
}

int CBlockAnalyGrid::Build(int flag) {
  const LONG today = GetTodayDate();
  m_bToday = m_nBgnDate == today && m_nEndDate == today;
  FillList();
  Sort();
  Repaint();
  ApplyLook();
  // The list is already on screen at this point, because the figures may arrive only with a later
  // message; Calculate sorts and repaints again. The build count is raised after this call, since
  // StartCalculation uses a count of zero to recognise the first build.
  StartCalculation(flag);
  return ++m_nBuildCount;
}

void CBlockAnalyGrid::StartCalculation(int flag) {
  const bool mainForce = HasMainForce();
  HWND self = hostWnd ? hostWnd->GetSafeHwnd() : nullptr;
  // A later build for today, or any build of a hosted grid, queues its requests and returns
  // without waiting. The first build of an unhosted grid, a range and a non-zero flag take the
  // direct path below and calculate before returning.
  if (flag == 0 && m_bToday && (m_nBuildCount > 0 || m_bHosted)) {
    // The calculation follows the answer 4077 when quotes were asked for.
    if (!QueueAllQuotesIfDue(60, self, kMsgBlockQuotes, 0)) Calculate(0);
    if (mainForce) QueueStatDataIfDue(120, self, kMsgBlockStat3, 0, kMsgBlockStat, 0);
    return;
  }
  RefreshAllQuotesIfDue(flag == 1 ? 10 : 120, FALSE);
  if (mainForce) {
    RefreshStatDataIfDue(flag == 1 ? 10 : 120);
    // The reason passed on matters: only kMsgBlockStat makes Calculate recompute the short and
    // long period statistics before it sums them.
    Calculate(kMsgBlockStat);
  } else {
    Calculate(0);
  }
}

// ---- Calculation --------------------------------------------------------------------------------

int CBlockAnalyGrid::Members(int pos, int* out, int maxCount) const {
  const int code = m_Blocks[static_cast<size_t>(pos)].code;
  // Codes below 400 are the user's blocks and the two fixed lists, which have their own lookup;
  // from 400 on the code is a category code.
  if (code < 400) return GetCustomBlockGp(code, out, maxCount, FALSE);
  return GetCategoryStocks(code, -1, 0, out, maxCount);
}

const BlockMemberFigures& CBlockAnalyGrid::RangeFigures(int security) {
  // A security often belongs to several sectors, so its bars are read and adjusted once per run.
  // The returned reference stays valid while further securities are added and ends when the next
  // run clears the map. An unknown security is cached too, with empty figures.
  return m_Cache.Get(security, [&]() {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(security);
    if (!s) return BlockMemberFigures{};
    CHqDataMgr& store = *g_pHqDataMgr;
    std::vector<BarRecord> bars(static_cast<size_t>(std::max(store.GetLocalBarCount(s, 4, 1), 0)) + 20);
    const int cap = static_cast<int>(bars.size());
    const int inRange = store.ReadLocalBarsInRange(s, bars.data(), cap, m_nBgnDate, m_nEndDate, 4, 1);
    // The first read only counts the bars inside the range. The second has no lower date and asks
    // for up to six more, so that the bar before the start, whose close is the base of the change,
    // can be among them. With nothing in range the second read is skipped.
    const int n = inRange >= 1 ? store.ReadLocalBarsInRange(s, bars.data(), std::min(inRange + 6, cap), 0,
                                                            m_nEndDate, 4, 1)
                               : 0;
    // The adjustment has to come before the closes are compared; otherwise the price step of a
    // rights issue or dividend inside the range would count as a change.
    if (n >= 1) store.AdjustBarsForRights(s, bars.data(), 0, n - 1, n, 1, 4, FALSE);
    return RangeMemberFigures(bars.data(), n, inRange, m_nBgnDate, m_nEndDate);
  });
}

void CBlockAnalyGrid::Calculate(int reason) {
  if (!g_pHqDataMgr) return;
  CHqDataMgr& store = *g_pHqDataMgr;
  const bool mainForce = HasMainForce();
  if (reason == static_cast<int>(kMsgBlockStat) && mainForce) {
    int shortP = UserSettings.ShortPeriod, longP = UserSettings.LongPeriod;
    // The two periods are user settings and may be stored in either order. PaintHeader swaps them
    // in the same way, which keeps the day counts in the titles matched to the figures.
    if (longP < shortP) std::swap(shortP, longP);
    store.CalcHisStat(shortP, longP);
  }
  LoadRefBars();
  std::vector<int> members(kMaxMembers);
  const bool today = m_bToday != 0;
  m_Cache.NewRun();
  std::unique_ptr<CProgressWnd> progress;
  bool shown = false;
  if (!today) {
    progress = std::make_unique<CProgressWnd>(hostWnd, "正在计算,请稍等...");
    shown = progress->GoModal("Progress") != FALSE;
    progress->SetRange(0, rowCount, 1);
  }
  g_bBusyCalc = 1;
  for (int pos = 0; pos < rowCount; ++pos) {
    BlockStatRow& row = m_Rows[static_cast<size_t>(pos)];
    const int n = std::clamp(Members(pos, members.data(), kMaxMembers), 0, kMaxMembers);
    // A sector without members gets the no-value mark in every figure. The market share pass
    // further down recognises it by the amount and leaves it alone, and painting shows dashes.
    if (n == 0) {
      SetBlockRowNoValue(&row);
      continue;
    }
    if (shown) {
      char text[80] = {};
      std::snprintf(text, sizeof text, "%s...", m_Blocks[static_cast<size_t>(pos)].name);
      progress->SetText(text);
      progress->StepIt();
      if (progress->PumpMessages()) {
        AppMessageBox(hostWnd ? hostWnd->GetSafeHwnd() : nullptr, "计算被取消,报表数据不完整！",
                      MB_OK | MB_ICONINFORMATION);
        // Cancelling leaves the loop, not the function: the shares, the sorting and the repaint
        // still run. This row and those after it keep the figures they held before the run.
        break;
      }
    }
    BlockRowSums sums;
    for (int k = 0; k < n; ++k) {
      const int index = members[static_cast<size_t>(k)];
      const StockInfo* s = store.GetStockByIndex(index);
      if (!s) continue;
      CurrQuote q{};
      store.GetCurrQuote(s, &q, nullptr, nullptr);
      BlockMemberFigures f;
      if (today) {
        // A member left out here adds nothing to the sums but is still part of n, so it counts in
        // the member total and in the rising ratio.
        if (!TodayMemberFigures(s, q, &f)) continue;
      } else {
        f = RangeFigures(index);
      }
      // The quote is passed for a range as well, because the weighted change and the
      // price/earnings figure come from the snapshot in both modes. PaintRow therefore shows those
      // two columns only for today.
      sums.Add(index, s, q, f);
    }
    sums.Finish(n, &row);
    if (today && mainForce) {
      float out4[4] = {};
      store.SumHisStat(n, members.data(), out4);
      // Relies on the four main-force figures standing together in BlockFigure, in the order in
      // which SumHisStat fills its array.
      for (int j = 0; j < 4; ++j) row.v[kBfMainNet + j] = out4[j];
    }
  }
  progress.reset();
  // The whole market is taken as the turnover of the Shanghai and Shenzhen indexes together. For a
  // range, the indexes go through the same cache and date rules as the members, so that the shares
  // compare like with like.
  double total = 0;
  if (today) {
    CurrQuote q{};
    if (store.GetCurrQuoteByCode(&q, "999999", 1, nullptr, nullptr)) total += q.fAmount;
    q = CurrQuote{};
    if (store.GetCurrQuoteByCode(&q, "399001", 0, nullptr, nullptr)) total += q.fAmount;
  } else {
    for (auto [code, market] : {std::pair{kShanghaiIndex, 1}, std::pair{kShenzhenIndex, 0}}) {
      const int index = store.GetIndexByNumCode(code, market);
      if (store.GetStockByIndex(index)) total += RangeFigures(index).amount;
    }
  }
  // The share needs a second pass because the market total is known only now. A sector amount of
  // 50 against a total of 1000 gives 5 percent; a total of zero gives 0 instead of a division by
  // zero.
  for (int pos = 0; pos < rowCount; ++pos) {
    BlockStatRow& row = m_Rows[static_cast<size_t>(pos)];
    if (IsBlockNoValue(row.v[kBfAmount])) continue;
    row.v[kBfMarketShare] = total > 0.0001 ? static_cast<float>(row.v[kBfAmount] / total * 100) : 0;
  }
  // Nothing returns between setting this flag and clearing it; cancelling only breaks out of the
  // loop. A new early exit would have to clear it as well.
  g_bBusyCalc = 0;
  Sort();
  Repaint();
  ApplyLook();
}

// ---- Sorting ------------------------------------------------------------------------------------

void CBlockAnalyGrid::Sort() {
  const int n = rowCount;
  if (n <= 0) return;
  if (sortColumn == 0) {
    for (int i = 0; i < n; ++i) {
      TextSortRec& t = textSortBuf[i];
      std::memset(t.key, 0, sizeof t.key);
      t.index = i;
      t.flag = 0;
      std::memcpy(t.key, m_Blocks[static_cast<size_t>(i)].name,
                  std::min(sizeof t.key - 1, sizeof m_Blocks[0].name));
    }
    SortTextRecords(textSortBuf, n);
    // The text sort itself is ascending; a descending order is made by filling rows from the end.
    for (int i = 0; i < n; ++i) rows[sortDescending ? n - 1 - i : i] = textSortBuf[i].index;
    return;
  }
  auto value = [&](int pos) -> double {
    const float* v = m_Rows[static_cast<size_t>(pos)].v;
    if (sortColumn == 5) {
      if (IsBlockNoValue(v[kBfMembers])) return kBlockNoValue;
      // The whole percentage leads and the member count breaks ties: 3 rising of 10 gives 30 *
      // 10000 + 10 = 300010. The count is capped at 9900, so it never spills into the percentage,
      // and the largest key, 1009900, stays below the no-value mark. Sectors of one or two members
      // get 0.
      return v[kBfMembers] > 2 ? std::floor(v[kBfRising] * 100 / v[kBfMembers]) * 10000 + v[kBfMembers] : 0;
    }
    // The leader column has a figure too, the security's index, so sorting by it groups sectors
    // with the same leader and follows neither name nor change.
    const int f = sortColumn >= 0 && sortColumn < kBlockDataCols ? kColFigure[sortColumn] : -1;
    return f < 0 ? 0 : v[f];
  };
  // An exact comparison works here because 7654321 fits a float without rounding and passes
  // unchanged into the double.
  SortFigures(value, [](double v) { return v == kBlockNoValue; });
}

// ---- Painting -----------------------------------------------------------------------------------

void CBlockAnalyGrid::CalcMetrics(CDC* dc) {
  CFont* old = g_DrawToolkit.SelectFont(dc, 0);
  // One full-width character in the grid's font is the unit for the rest of the layout. Painting
  // and hit testing both use the heights derived from it, so they have to change together.
  const CSize e = dc->GetTextExtent("试", static_cast<int>(std::strlen("试")));
  g_DrawToolkit.RestoreFont(dc, old);
  charWidth = e.cx;
  textHeight = e.cy;
  numColWidth = UserSettings.NoXHCol ? 0 : static_cast<int>(2.2 * charWidth);
  colHeaderHeight = textHeight + 6;
  m_nTitleHeight = m_bHosted ? 0 : textHeight + 6;
  baseRowHeight = rowHeight = textHeight + 7;
  // With a text height of 16, the title takes 22 pixels, the header in total 48 and a row 23. A
  // hosted grid has no title, and its rows begin at 26.
  headerHeight = m_nTitleHeight + textHeight + 10;
}

void CBlockAnalyGrid::PaintTitle(CDC* dc, int width) {
  if (m_bHosted) return;
  const COLORREF back = Slot(kSlotGridBack);
  dc->FillSolidRect(0, 0, width, m_nTitleHeight, CDrawModule::BlendColor(Slot(kSlotAxis), 18, back));
  dc->FillSolidRect(0, m_nTitleHeight - 1, width, 1, Slot(kSlotAxis));
  char title[96] = {};
  std::snprintf(title, sizeof title, "板块分析--%s%s", KindName(m_nKind), HasMainForce() ? " SUP统计" : "");
  // Each date is copied out of the formatter's buffer before the next call.
  std::string range;
  if (m_bToday) {
    range = std::string("今日:") + FormatDateWeek(m_nBgnDate);
  } else if (m_nBgnDate == m_nEndDate) {
    range = FormatDateWeek(m_nBgnDate);
  } else {
    const std::string from = FormatDateWeek(m_nBgnDate);
    const std::string to = FormatDateWeek(m_nEndDate);
    range = " 区间:" + from + " 至 " + to;
  }
  int x = numColWidth + 4;
  const int y = (m_nTitleHeight - textHeight) / 2;
  x += g_DrawToolkit.TextOutF(dc, x, y, Slot(kSlotBigTitle), "%s", ToTradStr(title)).cx + 8;
  x += g_DrawToolkit.TextOutF(dc, x, y, Slot(kSlotGridOther), "%s", ToTradStr(range.c_str())).cx;
  // The hint sits twelve characters from the right edge but keeps at least 16 pixels from the
  // range text, so in a narrow window it runs off the edge rather than over the dates.
  g_DrawToolkit.TextOutF(dc, std::max(x + 16, width - 12 * charWidth), y, Slot(kSlotAxisText), "%s",
                         ToTradStr("点右键操作"));
  if (exportFile) {
    ExportCell(ToTradStr(title));
    ExportCell(ToTradStr(range.c_str()));
    ExportEndLine();
  }
}

void CBlockAnalyGrid::PaintHeader(CDC* dc) {
  const int y = m_nTitleHeight + 6;
  for (int col = 0; col < kBlockDataCols; ++col) {
    int w = 0;
    const int x = GetColumnPos(col, &w);
    // Columns beyond the right edge are skipped on screen but still handled during an export, so
    // that the file gets every column that has a width.
    if (w < 1 || (x >= gridRect.Width() && !exportFile)) continue;
    std::string title = ShownReportTitle(kCols[col].title);
    // With periods of 5 and 10 these two columns are headed by 5 and 10 in front of the same
    // title.
    if (col == 10 || col == 11) {
      int shortP = UserSettings.ShortPeriod, longP = UserSettings.LongPeriod;
      if (longP < shortP) std::swap(shortP, longP);
      title = std::to_string(col == 10 ? shortP : longP) + title;
    }
    title = ToTradStr(title.c_str());
    const bool sorted = col == sortColumn;
    // Half a character is kept free for the sort arrow, so a right-aligned title moves left
    // instead of being covered. In the name column the arrow follows the text.
    const int arrow = sorted ? charWidth / 2 : 0;
    if (col == 0) g_DrawToolkit.TextOutF(dc, x + 2, y, Slot(kSlotGridHeader), "%s", title.c_str());
    else g_DrawToolkit.TextOutAlignF(dc, x, y, Slot(kSlotGridHeader), w - 3 - arrow, "%s", title.c_str());
    if (sorted) {
      const int ax = col == 0 ? x + 2 + dc->GetTextExtent(title.c_str(), static_cast<int>(title.size())).cx
                              : x + w - 3 - arrow;
      g_DrawToolkit.TextOutF(dc, ax, y, Slot(kSlotSortArrow), "%s", ToTradStr(sortDescending ? "↓" : "↑"));
    }
    if (exportFile) ExportCell(title.c_str());
  }
  if (exportFile) ExportEndLine();
}

void CBlockAnalyGrid::PaintRow(CDC* dc, int rowInPage, int row) {
  // The row number drawn is the place in the sorted order, while the name and the figures are
  // fetched through the position stored in rows.
  const int pos = rows[row];
  if (pos < 0 || pos >= static_cast<int>(m_Blocks.size())) return;
  const BlockStatRow& r = m_Rows[static_cast<size_t>(pos)];
  const int top = headerHeight + rowInPage * rowHeight;
  if (numColWidth > 3) {
    CRect rc(0, top, numColWidth, top + rowHeight);
    g_DrawToolkit.DrawTextF(dc, &rc, Slot(kSlotAxisText), DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%4d", row + 1);
  }
  // Sector names are kept as the sectors give them; shown and exported in the display form.
  const std::string shown = ToTradStr(m_Blocks[static_cast<size_t>(pos)].name);
  DrawCellText(dc, rowInPage, 0, 0, shown.c_str(), Slot(kSlotGridOther), 1, TRUE, nullptr);
  if (exportFile) ExportCell(shown.c_str());
  for (int col = 1; col < kBlockDataCols; ++col) {
    int w = 0;
    const int x = GetColumnPos(col, &w);
    if (w < 1) continue;
    CRect rc(x, top, x + w - 3, top + rowHeight);
    auto cell = [&](const std::string& text, COLORREF color, UINT align) {
      if (!text.empty() && w > 0)
        g_DrawToolkit.DrawTextF(dc, &rc, color, align | DT_VCENTER | DT_SINGLELINE, "%s", text.c_str());
    };
    const bool todayOnly = col == 2 || col == 8;
    if (col == 4) {   // leader
      // The leader is -1 when no member rose. The name then stays empty, but the cell is still
      // exported below, which keeps the later columns of the line in place.
      const StockInfo* s = !IsBlockNoValue(r.v[kBfMembers]) && r.v[kBfLeader] >= 0 && g_pHqDataMgr
                               ? g_pHqDataMgr->GetStockByIndex(static_cast<int>(r.v[kBfLeader]))
                               : nullptr;
      char name[64] = {};
      if (s) GetStockName(name, sizeof name, s);
      if (s) DrawCellText(dc, rowInPage, col, 0, name, GetGpBlockColor(s, Slot(kSlotGridName), -1), 1, FALSE, s);
      if (exportFile) ExportCell(name);
      continue;
    }
    if (col == 5) {   // rising ratio
      std::string shown = "--  ", exported = "--  ";
      if (!IsBlockNoValue(r.v[kBfMembers])) {
        char a[32], b[32];
        std::snprintf(a, sizeof a, "%d/%d", static_cast<int>(r.v[kBfRising]), static_cast<int>(r.v[kBfMembers]));
        // The export writes 3..10 where the screen shows 3/10, a form that a spreadsheet does not
        // turn into a date.
        std::snprintf(b, sizeof b, "%d..%d", static_cast<int>(r.v[kBfRising]), static_cast<int>(r.v[kBfMembers]));
        shown = a;
        exported = b;
      }
      cell(shown, Slot(kSlotGridOther), DT_RIGHT);
      if (exportFile) ExportCell(exported.c_str());
      continue;
    }
    // Columns 0 and 5 have -1 in kColFigure, but both are dealt with before this point, so the
    // index is valid here. A new column without a figure needs its own branch above.
    const float v = r.v[kColFigure[col]];
    std::string text;
    COLORREF color = Slot(kSlotGridOther);
    if (IsBlockNoValue(v) || (todayOnly && !m_bToday)) {
      text = "--  ";
    } else if (col == 1 || col == 2) {
      text = FigureText(v, 2);
      color = GetPriceColor(v, 0, 0, 2);
    } else if (col == 3) {
      text = FormatAmount6(v);
      color = Slot(kSlotGridVolume);
    } else if (col >= 9) {
      text = FormatAmountSigned(v, 0);
      color = GetPriceColor(v, 0, 0, 2);
    } else {
      text = FigureText(v, 2);
    }
    cell(text, color, DT_RIGHT);
    // Main-force amounts are exported as plain numbers with two decimals instead of the shortened
    // text on screen; dashes are exported as they are.
    if (exportFile) ExportCell(col >= 9 && text != "--  " ? FigureText(v, 2).c_str() : text.c_str());
  }
  if (exportFile) ExportEndLine();
}

void CBlockAnalyGrid::Paint(CDC* target) {
  // The order also fixes the layout of an export: the title line, the column titles, then one line
  // per row, each part ending its own line.
  PaintFrame(target, [&](CDC* mem, int w, int h) {
    PaintTitle(mem, w);
    PaintRowLines(mem, w, h);
    PaintHeader(mem);
    ForEachPaintedRow([&](int rowInPage, int row) { PaintRow(mem, rowInPage, row); });
  });
}

// ---- Clicks and opening -------------------------------------------------------------------------

void CBlockAnalyGrid::OnLButtonDown(CDC* dc, CPoint p) {
  const int col = HeaderColumnAt(p, m_nTitleHeight);
  if (col >= 0) {
    // A newly chosen column starts in descending order, and a second click on the same column
    // reverses it. Because the rows move, the view and the current row go back to the top.
    if (col != sortColumn) {
      sortColumn = col;
      sortDescending = 1;
    } else {
      sortDescending = sortDescending ? 0 : 1;
    }
    Sort();
    topRow = curRow = 0;
    SetVBarPos(0);
    Repaint();
    return;
  }
  if (p.y < unitRect.top + headerHeight || rowHeight <= 0) return;
  const int inPage = (p.y - unitRect.top - headerHeight) / rowHeight;
  // A click in the space below the last drawn row counts as a click on that row; the check that
  // follows still rejects it when the list is empty.
  const int row = topRow + std::min(inPage, std::max(rowsToDraw - 1, 0));
  if (row < 0 || row >= rowCount) return;
  EraseMoveDraw(row);
  (void)dc;
}

void CBlockAnalyGrid::OnRButtonDown(CDC* dc, CPoint p) {
  // The right click first acts as a left click, so the menu belongs to the row under the pointer.
  // On a column title this also changes the sorting.
  OnLButtonDown(dc, p);
  // The report view pops its page's menu itself; the hosted grid pops menu 340, sub-menu 3
  // ("<RM_REPORT>") for its host window, the kind shown checked.
  if (!m_bHosted || !hostWnd || !hostWnd->GetSafeHwnd()) return;
  CMenu menu;
  if (!menu.LoadMenu(kMenuReport)) return;
  CMenu* sub = menu.GetSubMenu(kMenuSectorRanking);
  if (!sub) return;
  for (int k = 0; k < kBlockKinds; ++k)
    sub->CheckMenuItem(kCmdFirstKind + static_cast<UINT>(k), MF_BYCOMMAND | (k == m_nKind ? MF_CHECKED : MF_UNCHECKED));
  CPoint screen = p;
  hostWnd->ClientToScreen(&screen);
  sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, hostWnd);
}

void CBlockAnalyGrid::OpenSector() {
  if (rowCount <= 0 || curRow < 0 || curRow >= rowCount) return;
  const int code = m_Blocks[static_cast<size_t>(rows[curRow])].code;
  // Codes from 400 pass unchanged. Below that, code 2, the first block of the user's own, becomes
  // 0, and the two fixed lists become -2 and -1.
  const int w = code >= 400 ? code : code - 2;
  if (!m_bHosted) {
    // The quote grid selects it with its ranking preset 1; its activation refresh is held back
    // meanwhile.
    g_bGridActivateRefresh = 0;
    auto* view = dynamic_cast<CGridView*>(GetOrOpenView("Grid"));
    HQGRID_UNIT* unit = view ? view->GetUnit() : nullptr;
    if (unit) {
      // The preset applies only while the message is handled. SendMessage returns after the grid
      // has processed it, so the preset can be reset directly afterwards; a posted message would
      // arrive too late.
      unit->SetRankPreset(1);
      view->SendMessage(kMsgGridSector, static_cast<WPARAM>(w), static_cast<LPARAM>(-1));
      unit->SetRankPreset(0);
    }
    // Set back on every path, including the one where no grid view could be opened; otherwise the
    // grid's activation refresh would stay off.
    g_bGridActivateRefresh = 1;
    return;
  }
  if (!hostWnd || !hostWnd->m_hWnd) return;
  constexpr UINT kMsgOpenSector = 9025;
  // The host receives the two fixed lists as 15 and 16 in lParam with wParam -1. For every other
  // sector the roles are reversed: wParam carries the code and lParam is -1.
  if (w == -2) hostWnd->SendMessage(kMsgOpenSector, static_cast<WPARAM>(-1), 15);
  else if (w == -1) hostWnd->SendMessage(kMsgOpenSector, static_cast<WPARAM>(-1), 16);
  else hostWnd->SendMessage(kMsgOpenSector, static_cast<WPARAM>(w), static_cast<LPARAM>(-1));
}
