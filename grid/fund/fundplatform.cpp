// CFundPlatformUnit: the four lists of the fund analysis platform, their sort and painting.
#include "grid/fund/fundplatform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/editions.h"
#include "app/marks.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "frame/viewhelpers.h"
#include "grid/fund/fundholddlg.h"
#include "platform/ctl/menu.h"
#include "platform/docview/frame.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/dialogs/dataupdatedlg.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/switchex.h"
#include "units/unitmsg.h"

namespace {

// Sent by SwitchList, which sets g_DataUpdateRequest first.
constexpr UINT kCmdBaseDataUpdate = 33659;   // the main window's data update

COLORREF Slot(int n) { return GetSchemeColor(n); }
// A value of exactly zero gets the plain text colour instead of a price colour.
COLORREF SignColor(float v) { return v == 0 ? Slot(kSlotChartText) : GetPriceColor(v, 0, FALSE, 2); }

template <class T>
T At(const FundBaseRecord& r, size_t offset) {
  // Copied bytewise because the record's fields do not lie on aligned offsets (an int at 102,
  // floats from 106), so reading through a cast pointer would be invalid. The type and offset
  // passed must match the record's layout.
  T v{};
  std::memcpy(&v, reinterpret_cast<const char*>(&r) + offset, sizeof v);
  return v;
}
// Stops at the field width, since a text that fills its field has no terminating zero.
std::string TextAt(const FundBaseRecord& r, size_t offset, size_t width) {
  const char* p = reinterpret_cast<const char*>(&r) + offset;
  return std::string(p, strnlen(p, width));
}

// Column numbers index these tables, and CellText, SortValue, SortText, FundPlatformTextColumn and
// PaintRow switch on the same numbers, so inserting or moving a column means changing all of them.
// Widths count half characters, as ColumnWidth shows.
const std::vector<FundPlatformColumn> kOpenEnd = {
    {"代码", 7},         {"基金名称", 17},      {"更新日期", 9},      {"净值", 7},
    {"上期净值", 9},     {"累计净值", 9},       {"总份额(万)", 11},   {"净值总额(万)", 12},
    {"净值季增(万)", 12}, {"股票比", 7},         {"今日首席股", 12},   {"首席增值(万)", 13},
    {"基金公司名称", 20}, {"投资类型", 15},      {"投资属性", 15}};
const std::vector<FundPlatformColumn> kClosedEnd = {
    {"代码", 7},         {"基金名称", 10},      {"更新日期", 9},      {"净值", 7},
    {"上期净值", 9},     {"累计净值", 9},       {"总份额(万)", 11},   {"净值总额(万)", 12},
    {"净值季增(万)", 12}, {"股票比", 7},         {"今日首席股", 12},   {"首席增值(万)", 13},
    {"基金公司名称", 20}, {"投资类型", 15},      {"投资属性", 15}};
// Shorter than the other two fund tables: there is no stock ratio and no top holding, so columns 9
// and 10 are company and investment type here. Shared code tests for list 2 before using these
// numbers.
const std::vector<FundPlatformColumn> kMoney = {
    {"代码", 7},          {"基金名称", 17},     {"更新日期", 9},      {"万份收益", 9},
    {"上期万份收益", 13},  {"年化收益率", 12},   {"总份额(万份)", 12}, {"净值总额(万)", 12},
    {"净值季增(万)", 12},  {"基金公司名称", 19}, {"投资类型", 12}};
const std::vector<FundPlatformColumn> kHeavy = {
    {"代码", 8},          {"品种名称", 14},     {"重仓基金家数", 14}, {"合计持股(万)", 13},
    {"合计季增(万)", 13},  {"占上市公司", 13},   {"合计市值(万)", 13}};

// The lookup behind the heavy list and the top holding. It returns FALSE without touching the
// output when the store has no such code.
BOOL StoreHeld(const char* code, HeldSecurity* out) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->FindStockByCode(code, TRUE) : nullptr;
  if (!s) return FALSE;
  char name[64] = {};
  GetStockName(name, sizeof name, s);
  out->name = name;
  // Zeroed first, so prices the call does not fill read as 0, which the users of HeldSecurity
  // treat as no price.
  CurrQuote q{};
  g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr);
  out->last = q.fNow;
  out->prevClose = q.fPrevClose;
  out->capitalWan = s->fFinance[0];
  return TRUE;
}

std::string Fixed(double v, int decimals) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  return b;
}

}  // namespace

// Unpacks a record by byte offsets. The texts and the type byte follow one another without gaps (7
// + 21 = 28, 28 + 1 = 29, 29 + 31 = 60), and four-byte values start at 102.
FundBaseFields ReadFundBaseFields(const FundBaseRecord& r) {
  FundBaseFields f;
  f.code = TextAt(r, 0, 7);
  f.name = TextAt(r, 7, 21);
  f.type = At<char>(r, 28);
  f.company = TextAt(r, 29, 31);
  f.investType = TextAt(r, 60, 21);
  f.investStyle = TextAt(r, 81, 21);
  f.date = At<int32_t>(r, 102);
  f.nav = At<float>(r, 106);
  f.prevNav = At<float>(r, 110);
  f.accNav = At<float>(r, 114);
  f.units = At<float>(r, 118);
  f.netAssets = At<float>(r, 122);
  f.prevNetAssets = At<float>(r, 126);
  // Skips the four bytes at 130, which are not read here.
  f.stockRatio = At<float>(r, 134);
  return f;
}

// A list number outside 0..3 gets the open-end columns.
const std::vector<FundPlatformColumn>& FundPlatformColumns(int list) {
  switch (list) {
    case 1: return kClosedEnd;
    case 2: return kMoney;
    case 3: return kHeavy;
    default: return kOpenEnd;
  }
}

const char* FundPlatformTitleBar(int list) {
  static const char* const k[4] = {"基金分析平台-开放式基金", "基金分析平台-封闭式基金",
                                   "基金分析平台-货币型基金", "基金分析平台-基金重仓品种"};
  // Clamped so that an odd list number cannot index past the four titles: -1 gives the first, 7
  // the last.
  return k[std::clamp(list, 0, 3)];
}

const char* FundPlatformListTitle(int list) {
  static const char* const k[4] = {"开放式基金列表", "封闭式基金列表", "货币型基金列表",
                                   "基金重仓品种列表"};
  return k[std::clamp(list, 0, 3)];
}

// Tells SortRows whether to compare texts or values. Column 0 is missing here because SortRows
// handles it before asking.
bool FundPlatformTextColumn(int list, int col) {
  if (list == 3) return col == 1;
  if (list == 2) return col == 1 || col == 9 || col == 10;
  return col == 1 || col == 10 || col == 12 || col == 13 || col == 14;
}

// Finds the holding that has gained the fund the most money today, (last - previous close) *
// shares, among the entries of the fund's first hold record. It rescans the holdings and asks for
// prices anew on each call, so a result is as current as the store.
FundTopHolding GetFundTopHolding(const char* fundCode, const std::vector<FundHoldRecord>& holds,
                                 HeldSecurityLookup lookup) {
  FundTopHolding top;
  const FundHoldRecord* rec = nullptr;
  for (const FundHoldRecord& r : holds)
    if (std::strncmp(r.Code, fundCode, 6) == 0) {
      rec = &r;
      break;
    }
  if (!rec) return top;
  // found reports that the fund has a record, not that it has entries; with none the code stays
  // empty.
  top.found = true;
  const int n = FundHoldEntries(*rec);
  if (n == 0) return top;
  // The gain and whether the security is known are separate answers, since a known one without a
  // last price also gives 0. For example 200,000 shares, 10.5 now and 10.0 before, give 100,000.
  auto gainOf = [&](int k, bool* known) {
    const FundHolding& e = rec->Holding[k];
    // Eight zeroed bytes with at most six copied in keep the code terminated for the lookup.
    char code[8] = {};
    std::memcpy(code, e.Code, strnlen(e.Code, 6));
    HeldSecurity s;
    *known = lookup && lookup(code, &s);
    return *known && s.last >= 0.0001f ? (s.last - s.prevClose) * e.fShares : 0.0f;
  };
  auto codeOf = [&](int k) {
    const FundHolding& e = rec->Holding[k];
    return std::string(e.Code, strnlen(e.Code, 6));
  };
  bool known = false;
  // Entry 0 is the starting candidate even when unknown, counting as 0. A fund whose entries are
  // all unknown therefore reports its first code with no gain.
  float best = gainOf(0, &known);
  if (!known) best = 0;
  int bestAt = 0;
  for (int k = 1; k < n; ++k) {
    const float g = gainOf(k, &known);
    // The strict comparison lets the earlier entry win a tie. Losses compete too: if entry 0 lost
    // 500 and entry 1 lost 200, entry 1 is the top.
    if (known && g > best) {
      best = g;
      bestAt = k;
    }
  }
  top.code = codeOf(bestAt);
  top.gain = best;
  return top;
}

// ---- The unit -----------------------------------------------------------------------------------

CFundPlatformUnit::CFundPlatformUnit(const UnitCreateInfo* info) : CGridUnit(2, 1, 1, nullptr) {
  // Without creation info the view and slot members are left as they are.
  if (info) {
    m_pView = info->pView;
    m_nSlot = info->nSlot;
  }
}

void CFundPlatformUnit::FillTabBar(int) {
  if (!tabBar || !tabBar->GetSafeHwnd()) return;
  tabBar->DeleteAllItems();
  listNameTab = 0;
  static const char* const kTabs[4] = {"开放式基金", "封闭式基金", "货币型基金", "基金重仓品种"};
  // Tab i sends kCmdFundListFirst + i, so the commands must stay consecutive and in the order of
  // the list numbers.
  for (int i = 0; i < 4; ++i)
    tabBar->InsertItem(i, ToTradStr(kTabs[i]), WM_COMMAND, kCmdFundListFirst + static_cast<UINT>(i));
}

// Moves the mark on the tab bar but does not change the list; a caller that wants both also calls
// SwitchList.
void CFundPlatformUnit::SelectTab(int l) {
  if (tabBar && tabBar->GetSafeHwnd()) tabBar->SetCurSel(l);
}

// Loads the data, sets the list number, and then builds, sorts and repaints, in this order because
// each step uses the result of the one before. The sort column is carried over from the list shown
// before.
int CFundPlatformUnit::SwitchList(int l) {
  // The fund base data brought up to date once a run (the update dialog, command 33659 in mode 2)
  // before the list is built.
  if (!g_bFundBaseUpdated && g_DebugMode == 0) {
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) {
      // The request must be complete before the message goes out: SendMessage returns after the
      // window has handled it, so the data loaded below already includes what the update brought.
      g_DataUpdateRequest = DataUpdateRequest{};
      g_DataUpdateRequest.mode = 2;
      main->SendMessage(WM_COMMAND, kCmdBaseDataUpdate, 0);
    }
  }
  if (g_pHqDataMgr) g_pHqDataMgr->LoadFundData();
  // Scroll and cursor positions count rows and columns of the old list and mean nothing in the new
  // one.
  hScrollPos = topRow = curRow = 0;
  // A negative number keeps the current list, which makes the call a refresh; a number above 3
  // falls back to list 0.
  if (l >= 0) list = l > 3 ? 0 : l;
  // Paint draws nothing until this is set.
  chosen = true;
  // Taken after the list number is set, because the column tables differ in length: 15 for
  // open-end, 11 for money and 7 for heavy holdings.
  colCount = ColumnCount() - fixedCols;
  if (hostWnd && hostWnd->GetSafeHwnd()) {
    if (CWnd* frame = hostWnd->GetParentFrame()) frame->SetWindowText(ToTradStr(FundPlatformTitleBar(list)));
  }
  BuildList();
  SortRows();
  Repaint();
  return 1;
}

// Copies the store's records into the unit and then fills rows with record indices, into heavy for
// list 3 and into funds for the others. The sort, the cells and the commands all reach their data
// through these indices.
void CFundPlatformUnit::BuildList() {
  funds.clear();
  holdings.clear();
  for (int i = 0; i < GetFundBaseCount(); ++i)
    if (const FundBaseRecord* r = GetFundBase(i)) funds.push_back(*r);
  for (int i = 0; i < GetFundHoldCount(); ++i)
    if (const FundHoldRecord* r = GetFundHold(i)) holdings.push_back(*r);
  // Built whichever list is shown, from the holdings just copied.
  heavy = BuildHeavyList(holdings, &StoreHeld);
  rowCount = 0;
  if (list == 3) {
    // The row array has a fixed size, so records past kGridUnitMaxRows are left out.
    for (size_t i = 0; i < heavy.size() && rowCount < kGridUnitMaxRows; ++i) rows[rowCount++] = static_cast<int>(i);
    return;
  }
  // The record's type byte is the list number as a digit character: list 2 picks the funds marked
  // '2'.
  const char type = static_cast<char>('0' + list);
  for (size_t i = 0; i < funds.size() && rowCount < kGridUnitMaxRows; ++i)
    if (At<char>(funds[i], 28) == type) rows[rowCount++] = static_cast<int>(i);
}

// Returns the raw number behind a cell, before the scaling and rounding of CellText, so rows that
// look equal on screen can still be ordered. kFundNoValue stands for columns without a number and
// for indices out of range.
double CFundPlatformUnit::SortValue(int rec, int col) {
  if (list == 3) {
    if (rec < 0 || rec >= static_cast<int>(heavy.size())) return kFundNoValue;
    const HeavyHoldingRecord& h = heavy[static_cast<size_t>(rec)];
    switch (col) {
      case 2: return h.fundCount;
      case 3: return h.totalShares;
      case 4: return h.totalChange;
      case 5: return h.companyPct;
      case 6: return h.marketValue;
      default: return kFundNoValue;
    }
  }
  if (rec < 0 || rec >= static_cast<int>(funds.size())) return kFundNoValue;
  const FundBaseFields f = ReadFundBaseFields(funds[static_cast<size_t>(rec)]);
  switch (col) {
    case 2: return f.date;
    case 3: return f.nav;
    case 4: return f.prevNav;
    case 5: return f.accNav;
    case 6: return f.units;
    case 7: return f.netAssets;
    case 8: return f.netAssets - f.prevNetAssets;
    case 9: return list == 2 ? kFundNoValue : f.stockRatio;
    // The costliest column, as each call searches the holdings and asks the store for prices.
    case 11: {
      if (list == 2) return kFundNoValue;
      const FundTopHolding top = GetFundTopHolding(f.code.c_str(), holdings, &StoreHeld);
      return top.found ? top.gain : kFundNoValue;
    }
    default: return kFundNoValue;
  }
}

std::string CFundPlatformUnit::SortText(int rec, int col) {
  if (list == 3) return rec >= 0 && rec < static_cast<int>(heavy.size()) ? heavy[static_cast<size_t>(rec)].name : "";
  if (rec < 0 || rec >= static_cast<int>(funds.size())) return {};
  const FundBaseFields f = ReadFundBaseFields(funds[static_cast<size_t>(rec)]);
  switch (col) {
    case 1: return f.name;
    case 9: return list == 2 ? f.company : "";
    // This key is the code of the top holding, while the cell shows its name.
    case 10: return list == 2 ? f.investType : GetFundTopHolding(f.code.c_str(), holdings, &StoreHeld).code;
    case 12: return f.company;
    case 13: return f.investType;
    case 14: return f.investStyle;
    default: return {};
  }
}

// Reorders the record indices in rows and leaves the records alone. Breaking ties by record
// position gives a fixed result although std::sort is not stable.
void CFundPlatformUnit::SortRows() {
  if (rowCount <= 0) return;
  std::vector<int> order(rows, rows + rowCount);
  // Column 0 stands for no sort: ascending record indices restore the order BuildList made, and
  // the direction is reset so that descending cannot apply here.
  if (sortColumn == 0) {
    sortDescending = 0;
    std::sort(order.begin(), order.end());
  } else if (FundPlatformTextColumn(list, sortColumn)) {
    // Byte order of the keys (at most 44 bytes), ties by record position; descending turns the
    // comparison over with ties still by position.
    std::vector<std::pair<std::string, int>> keys;
    // Keys are computed once per row before sorting, because SortText may have to search the
    // holdings and the comparison runs far more often.
    for (int rec : order) keys.emplace_back(SortText(rec, sortColumn).substr(0, 44), rec);
    const bool down = sortDescending != 0;
    std::sort(keys.begin(), keys.end(), [down](const auto& a, const auto& b) {
      const int c = std::strcmp(a.first.c_str(), b.first.c_str());
      if (c != 0) return down ? c > 0 : c < 0;
      return a.second < b.second;
    });
    for (size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].second;
  } else {
    // Values compared exactly (a strict ordering), ties by position; rows without a value last
    // in both directions.
    std::vector<std::pair<double, int>> keys;
    for (int rec : order) keys.emplace_back(SortValue(rec, sortColumn), rec);
    const bool down = sortDescending != 0;
    std::sort(keys.begin(), keys.end(), [down](const auto& a, const auto& b) {
      const bool na = a.first == kFundNoValue, nb = b.first == kFundNoValue;
      // Rows without a value are decided before the direction is looked at. Values 3, none and 5
      // give 5, 3, none descending and 3, 5, none ascending.
      if (na != nb) return nb;
      if (!na && a.first != b.first) return down ? a.first > b.first : a.first < b.first;
      return a.second < b.second;
    });
    for (size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].second;
  }
  std::copy(order.begin(), order.end(), rows);
}

// A new column starts descending, the same column again turns round. Column 0 ends up ascending in
// both cases, because SortRows clears the flag.
void CFundPlatformUnit::SortOnColumn(int col) {
  if (col < 0 || col >= ColumnCount()) return;
  if (col == sortColumn) sortDescending = !sortDescending;
  else {
    sortColumn = col;
    sortDescending = 1;
  }
  SortRows();
  // After a sort the old scroll position shows unrelated rows, so the view goes back to the top.
  SetTopRow(0);
  Repaint();
}

int CFundPlatformUnit::ColumnWidth(int col) const {
  const auto& cols = FundPlatformColumns(list);
  if (col < 0 || col >= static_cast<int>(cols.size())) return 0;
  // Table widths are half characters, since charWidth is that of one full-width character: at 16
  // pixels a width of 7 gives 56.
  return static_cast<int>(charWidth * cols[static_cast<size_t>(col)].width * 0.5f);
}

// The header, cells, grid lines and hit test take their column positions from here, so they stay
// aligned.
int CFundPlatformUnit::GetColumnPos(int col, int* width) {
  return ColumnPosByWidths(col, ColumnCount(), [this](int c) { return ColumnWidth(c); }, width);
}

// The code comes back even when the store does not know it; market then stays -1, which is how a
// caller can tell.
std::string CFundPlatformUnit::GetCurrentCode(int* market) {
  if (market) *market = -1;
  const int rec = RecordAt(curRow);
  if (rec < 0) return {};
  // The same index means a heavy record in list 3 and a fund in the others, so the list has to be
  // checked before it is used.
  std::string code = list == 3 ? std::string(heavy[static_cast<size_t>(rec)].code)
                               : ReadFundBaseFields(funds[static_cast<size_t>(rec)]).code;
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->FindStockByCode(code.c_str(), TRUE) : nullptr;
  if (s && market) *market = s->nMarket;
  return code;
}

void CFundPlatformUnit::OpenCode(const std::string& code) {
  // An empty or unknown code opens nothing.
  const StockInfo* s = g_pHqDataMgr && !code.empty() ? g_pHqDataMgr->FindStockByCode(code.c_str(), TRUE) : nullptr;
  if (s) OpenFuncInView(0, s->Code, s->nMarket, 0, 0, nullptr, 0, 0, 0, 0, -1);
}

// heldStock must agree with the list shown, true for list 3 and false for the rest, because it
// decides whether the row's index is read from heavy or from funds. The callers check the list
// first.
void CFundPlatformUnit::RunHoldingsDialog(bool heldStock) {
  if (funds.empty() || holdings.empty()) return;
  const int rec = RecordAt(curRow);
  if (rec < 0) return;
  CFundHoldDlg dlg(AfxGetMainWnd());
  if (heldStock) {
    const HeavyHoldingRecord& h = heavy[static_cast<size_t>(rec)];
    dlg.m_nMode = 1;
    std::snprintf(dlg.m_szCode, sizeof dlg.m_szCode, "%.6s", h.code);
    // Left unconverted, unlike the caption in RunFundHoldDlg; m_bCaptionShown stays FALSE, so the
    // dialog converts it.
    dlg.m_strCaption = std::string(dlg.m_szCode) + "在以下基金的最新十大持股中出现";
  } else {
    const FundBaseFields f = ReadFundBaseFields(funds[static_cast<size_t>(rec)]);
    dlg.m_nMode = 0;
    std::snprintf(dlg.m_szCode, sizeof dlg.m_szCode, "%.6s", f.code.c_str());
    // The record is at hand, so net assets are taken from it without a search by code.
    dlg.m_fNetAssets = f.netAssets;
    dlg.m_strCaption = f.name + "主要持有下列品种";
  }
  dlg.DoModal();
}

// Returns 1 for the repaint and the two scroll messages, and 0 for keys, commands and messages it
// does not know.
LRESULT CFundPlatformUnit::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case 15:
      if (hostWnd && hostWnd->GetSafeHwnd()) hostWnd->InvalidateRect(nullptr, FALSE);
      return 1;
    case WM_KEYDOWN:
      if (wParam == VK_TAB) {
        // Tab steps through the lists and wraps: from 3 the next is 0. The tab bar is moved
        // separately, as SwitchList does not touch it.
        const int next = (list + 1) % kFundPlatformLists;
        SwitchList(next);
        SelectTab(next);
      }
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kCmdFundOpen: {
          int market = -1;
          OpenCode(GetCurrentCode(&market));
          break;
        }
        case kCmdFundOpenTop:
          // The list check comes first because the record index points into funds just for lists 0
          // to 2.
          if (list <= 2 && RecordAt(curRow) >= 0) {
            const FundBaseFields f = ReadFundBaseFields(funds[static_cast<size_t>(RecordAt(curRow))]);
            const FundTopHolding top = GetFundTopHolding(f.code.c_str(), holdings, &StoreHeld);
            if (top.found) OpenCode(top.code);
          }
          break;
        case kCmdFundTopTen:
          if (list <= 2) RunHoldingsDialog(false);
          break;
        case kCmdFundHolders:
          if (list == 3) RunHoldingsDialog(true);
          break;
        default: break;
      }
      return 0;
    case kMsgGridUnitHScroll: ScrollToColumn(static_cast<int>(wParam)); return 1;
    case kMsgGridUnitVScroll: ScrollToRow(static_cast<int>(wParam)); return 1;
    default:
      (void)lParam;
      return 0;
  }
}

// ---- Cells and painting -------------------------------------------------------------------------

std::string CFundPlatformUnit::CellText(int row, int col) {
  const int rec = RecordAt(row);
  if (rec < 0) return {};
  if (list == 3) {
    const HeavyHoldingRecord& h = heavy[static_cast<size_t>(rec)];
    switch (col) {
      case 0: return h.code;
      case 1: return h.name;
      case 2: return std::to_string(h.fundCount);
      case 3: return Fixed(h.totalShares * 0.0001, 2);
      case 4: return Fixed(h.totalChange * 0.0001, 2);
      case 5: return h.companyPct == kFundNoValue ? "--" : Fixed(h.companyPct, 2);
      case 6: return Fixed(h.marketValue * 0.0001, 2);
      default: return {};
    }
  }
  const FundBaseFields f = ReadFundBaseFields(funds[static_cast<size_t>(rec)]);
  switch (col) {
    case 0: return f.code;
    case 1: return f.name;
    case 2: return std::to_string(f.date);
    case 3: return Fixed(f.nav, 4);
    case 4: return Fixed(f.prevNav, 4);
    case 5: return Fixed(f.accNav, 4);
    case 6: return Fixed(f.units * 0.0001, 2);
    // Amounts are shown in units of 10,000: 25,000,000 units become "2500.00".
    case 7: return Fixed(f.netAssets * 0.0001, 1);
    case 8: return Fixed((f.netAssets - f.prevNetAssets) * 0.0001, 1);
    default: break;
  }
  // List 2 leaves here, since from column 9 on its numbers mean something else than in lists 0 and
  // 1.
  if (list == 2) return col == 9 ? f.company : col == 10 ? f.investType : std::string();
  switch (col) {
    case 9: return Fixed(f.stockRatio, 2);
    case 10:
    case 11: {
      const FundTopHolding top = GetFundTopHolding(f.code.c_str(), holdings, &StoreHeld);
      // No hold record leaves both cells blank, and the blank tells PaintRow to skip the gain's
      // colour.
      if (!top.found) return {};
      if (col == 11) return Fixed(top.gain * 0.0001, 2);
      HeldSecurity s;
      return StoreHeld(top.code.c_str(), &s) ? s.name : top.code;
    }
    case 12: return f.company;
    case 13: return f.investType;
    case 14: return f.investStyle;
    default: return {};
  }
}

// Derives the sizes from the font selected in the device context, so it must run before the
// painting steps that use them. With a text height of 16, rows are 23, the header 48 and the
// column titles 22 pixels high.
void CFundPlatformUnit::CalcMetrics(CDC* dc) {
  // Length 2 because the character takes two bytes in GB. The floor of 1 below keeps the derived
  // sizes positive.
  const CSize e = dc->GetTextExtent("试", 2);
  charWidth = std::max(1, static_cast<int>(e.cx));
  textHeight = std::max(1, static_cast<int>(e.cy));
  rowHeight = textHeight + 7;
  headerHeight = 2 * textHeight + 16;
  colHeaderHeight = textHeight + 6;
  baseRowHeight = textHeight + 7;
  numColWidth = UserSettings.NoXHCol ? 0 : static_cast<int>(charWidth * 2.2);
}

// Draws the list title, the sort note and the column titles, and counts visibleCols on the way. It
// relies on CalcMetrics and CalcPageRows having run.
void CFundPlatformUnit::PaintHeader(CDC* mem, int width) {
  const char* title = ToTradStr(FundPlatformListTitle(list));
  CRect rt(8, 3, width, textHeight + 6);
  g_DrawToolkit.DrawTextF(mem, &rt, Slot(kSlotGridUp), DT_LEFT | DT_SINGLELINE, "%s", title);
  const auto& cols = FundPlatformColumns(list);
  // The sort column may come from a list with more columns than this one, so it is checked before
  // it indexes the titles.
  if (sortColumn != 0 && sortColumn < ColumnCount()) {
    const int x = mem->GetTextExtent(title, static_cast<int>(std::strlen(title))).cx + 13;
    CRect rs(x, 3, width, textHeight + 6);
    std::string note = std::string("-- ") + cols[static_cast<size_t>(sortColumn)].title + " " +
                       (sortDescending ? "降序" : "升序");
    g_DrawToolkit.DrawTextF(mem, &rs, Slot(kSlotGridVolume), DT_LEFT | DT_SINGLELINE, "%s", ToTradStr(note.c_str()));
  }
  const COLORREF header = Slot(kSlotGridHeader), arrow = Slot(kSlotSortArrow);
  const int y = textHeight + 12;
  visibleCols = 0;
  for (int col = 0; col < ColumnCount(); ++col) {
    int w = 0;
    const int x = GetColumnPos(col, &w);
    if (w < 1) continue;
    if (x >= width) break;
    // Counts a column when it scrolls and fits whole; fixed columns and one cut off at the right
    // edge do not count.
    if (col >= fixedCols && x + w <= width) ++visibleCols;
    const char* shown = ToTradStr(cols[static_cast<size_t>(col)].title);
    if (col == sortColumn && sortColumn != 0) {
      // The band runs from the title line to the bottom of the last drawn row. It is filled before
      // the texts of the header and the rows, which would otherwise be covered.
      if (UserSettings.VerticalSelLine && rowCount > 0)
        mem->FillSolidRect(x, textHeight + 6, w, headerHeight + rowsToDraw * rowHeight - textHeight - 6,
                           Slot(kSlotHighlightBack));
      // Half a character and 3 pixels stay free at the right for the arrow drawn next.
      CRect ra(x, y, x + w - charWidth / 2 - 3, headerHeight);
      g_DrawToolkit.DrawTextF(mem, &ra, header, DT_RIGHT | DT_SINGLELINE, "%s", shown);
      CRect rm(x, y, x + w, headerHeight);
      g_DrawToolkit.DrawTextF(mem, &rm, arrow, DT_RIGHT | DT_SINGLELINE, "%s", ToTradStr(sortDescending ? "↓" : "↑"));
    } else if (col == 0) {
      CRect rl(x + 2, y, x + w, headerHeight);
      g_DrawToolkit.DrawTextF(mem, &rl, header, DT_LEFT | DT_SINGLELINE, "%s", shown);
    } else {
      CRect rr(x, y, x + w - 3, headerHeight);
      g_DrawToolkit.DrawTextF(mem, &rr, header, DT_RIGHT | DT_SINGLELINE, "%s", shown);
    }
  }
}

void CFundPlatformUnit::PaintRow(CDC* mem, int rp, int row) {
  const int rec = RecordAt(row);
  if (rec < 0) return;
  const COLORREF text = Slot(kSlotChartText), name = Slot(kSlotGridName);
  for (int col = 0; col < ColumnCount(); ++col) {
    int w = 0;
    GetColumnPos(col, &w);
    if (w < 1) continue;
    const std::string t = CellText(row, col);
    COLORREF color = text;
    int align = 0;   // right
    if (col == 0) {
      color = name;
      align = 1;
    } else if (col == 1) {
      color = name;
    } else if (list == 3) {
      if (col == 3) color = Slot(kSlotGridVolume);
      else if (col == 4) color = SignColor(static_cast<float>(SortValue(rec, 4)));
      else if (col == 6) color = Slot(kSlotGridOther);
    } else if (col >= 3 && col <= 8) {
      color = col == 6 ? Slot(kSlotGridVolume) : Slot(kSlotGridOther);
    } else if (list != 2 && col == 10) {
      align = 1;
      // The cell holds the holding's name, but the colour needs its security, so the top holding
      // is looked up again for the code.
      const FundBaseFields f = ReadFundBaseFields(funds[static_cast<size_t>(rec)]);
      const FundTopHolding top = GetFundTopHolding(f.code.c_str(), holdings, &StoreHeld);
      const StockInfo* s = g_pHqDataMgr && top.found ? g_pHqDataMgr->FindStockByCode(top.code.c_str(), TRUE) : nullptr;
      color = s ? GetGpBlockColor(s, name, -1) : name;
    } else if (list != 2 && col == 11 && !t.empty()) {
      // The colour follows the raw gain rather than the text, so a small loss that prints as
      // "-0.00" still gets the colour of its sign.
      color = SignColor(static_cast<float>(SortValue(rec, 11)));
    }
    // The fund files' texts are GB, the store's names are held as shown.
    const bool storeName = (list == 3 && col == 1) || (list != 2 && col == 10);
    const char* shown = storeName ? t.c_str() : ToTradStr(t.c_str());
    DrawCellText(mem, rp, col, 0, shown, color, align, TRUE, nullptr);
  }
  if (numColWidth > 3) {
    CRect rc(0, headerHeight + rp * rowHeight, numColWidth, headerHeight + (rp + 1) * rowHeight);
    // The number counts places in the list from 1, not records, so it does not move with the rows
    // on a sort.
    g_DrawToolkit.DrawTextF(mem, &rc, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%4d", row + 1);
  }
}

void CFundPlatformUnit::Paint(CDC* target) {
  if (!target) return;
  GetGridRect(&gridRect);
  const int w = gridRect.Width(), h = gridRect.Height();
  if (w <= 0 || h <= 0 || !chosen) return;
  // Too little height for the header and a row, or no columns: the area is just filled.
  if (h < 40 || ColumnCount() == 0) {
    if (CBrush* b = g_DrawToolkit.GetBrush(6)) target->FillRect(&gridRect, b);
    return;
  }
  const bool painted = PaintThroughBitmap(target, w, h, [&](CDC* mem) {
    // Metrics come first, since the page rows, header and rows below are computed from them. The
    // backgrounds are filled before the texts that lie on them.
    CalcMetrics(mem);
    mem->FillSolidRect(0, 0, w, h, Slot(kSlotGridBack));
    CalcPageRows();
    mem->FillSolidRect(0, 0, w, textHeight + 7, CDrawModule::BlendColor(Slot(kSlotAxis), 25, Slot(kSlotBack)));
    mem->FillSolidRect(0, textHeight + 6, w, 1, Slot(kSlotAxis));
    PaintHeader(mem, w);
    CalcVisibleCols();
    const COLORREF line = Slot(kSlotGridLine);
    for (int i = 0; i < rowsToDraw && topRow + i < rowCount; ++i) PaintRow(mem, i, topRow + i);
    // A line colour equal to the background would be invisible, so the drawing is skipped.
    if (line != Slot(kSlotGridBack)) {
      for (int i = 0; i <= pageRows; ++i) mem->FillSolidRect(0, i * rowHeight + headerHeight - 1, w, 1, line);
      // Column -1 stands for the number column, whose right edge needs a line as well.
      for (int col = -1; col < ColumnCount(); ++col) {
        int cw = 0;
        const int x = col < 0 ? numColWidth : GetColumnPos(col, &cw) + cw;
        if (col >= 0 && cw < 1) continue;
        if (x > w) break;
        // Starts at rowHeight, which equals the height of the title band, so vertical lines do not
        // cross the title.
        mem->FillSolidRect(x - 1, rowHeight, 1, h - rowHeight, line);
      }
    }
  });
  if (!painted) return;
  // Drawn on the target after the bitmap has been copied, otherwise the copy would cover it.
  if (rowCount > 0) DrawCursorRow(target);
}

int CFundPlatformUnit::HeaderColumnAt(int x) {
  // Mouse positions count from the window while columns count from the unit's left edge. With the
  // unit at 100, a click at 130 tests position 30.
  const int lx = x - unitRect.left;
  for (int col = 0; col < ColumnCount(); ++col) {
    int w = 0;
    const int left = GetColumnPos(col, &w);
    if (w > 0 && lx >= left && lx < left + w) return col;
  }
  return -1;
}

void CFundPlatformUnit::OnLButtonDown(CDC* dc, CPoint p) {
  if (p.y <= unitRect.top + headerHeight) {
    const int col = HeaderColumnAt(p.x);
    if (col >= 0) SortOnColumn(col);
    // A click in the header ends here even when it hits no column, so it does not change the
    // current row.
    return;
  }
  ClickRow(dc, p.x, p.y, 0);
}

void CFundPlatformUnit::OnLButtonDblClk(CDC* dc, CPoint p) {
  // Makes the row under the pointer current first, because the dialog takes its record from
  // curRow.
  if (p.y > unitRect.top + headerHeight) ClickRow(dc, p.x, p.y, 0);
  RunHoldingsDialog(list == 3);
}

void CFundPlatformUnit::OnRButtonUp(CDC* dc, CPoint p) {
  // The menu's commands act on the current row, so the row under the pointer is chosen before the
  // menu opens.
  ClickRow(dc, p.x, p.y, 0);
  CMenu res;
  if (!res.LoadMenu(799)) return;
  // List 3 has its own submenu and so has list 1; lists 0 and 2 share the first.
  CMenu* sub = res.GetSubMenu(list == 3 ? 2 : list == 1 ? 1 : 0);
  CWnd* main = AfxGetMainWnd();
  if (!sub || !main || !hostWnd) return;
  CPoint screen = p;
  // TrackPopupMenu expects screen coordinates, while the point is relative to the host window. The
  // chosen command goes to the main window, not to this unit.
  hostWnd->ClientToScreen(&screen);
  sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, main);
}
