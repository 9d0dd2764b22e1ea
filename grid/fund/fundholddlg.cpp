// CFundHoldDlg: the fund holdings list and pie of a security or of a fund.
#include "grid/fund/fundholddlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/util/tradstr.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "platform/ctl/commonctl.h"
#include "platform/win/commctrl.h"

namespace {

struct ColumnDef {
  const char* title;
  int width;
};
// The order of both tables is a contract: Fill pushes its cells in it, and SortOn decides by
// column number which columns are text.
const ColumnDef kFundsHolding[6] = {{"序号", 40},        {"基金名称", 110},    {"本期持股(万)", 90},
                                    {"占上市公司%", 80}, {"占基金净值%", 80}, {"上期持股(万)", 85}};
const ColumnDef kTopTen[6] = {{"序号", 40},     {"品种代码", 70}, {"品种名称", 120},
                              {"本期数量", 90}, {"占基金%", 80},  {"上期数量", 90}};

std::string Fixed(double v, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Given to BuildFundTopTen as its name callback; an empty result makes it fall back to the code.
std::string NameOfCode(const char* code) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->FindStockByCode(code, FALSE) : nullptr;
  if (!s) return {};
  char name[64] = {};
  GetStockName(name, sizeof name, s);
  return name;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFundHoldDlg, CDialog)
  ON_NOTIFY(LVN_COLUMNCLICK, kList, OnColumnClick)
  ON_NOTIFY(LVN_ITEMCHANGED, kList, OnItemChanged)
END_MESSAGE_MAP()

CFundHoldDlg::CFundHoldDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CFundHoldDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_bCaptionShown ? m_strCaption.c_str() : ToTradStr(m_strCaption.c_str()));
  // The pie control has to be attached before SetTitle and before Fill, which adds its slices.
  m_Pie.SubclassDlgItem(kPie, this);
  m_Pie.SetTitle(ToTradStr(m_nMode == 1 ? "重仓持股基金情况\r\n(以列表中列出的持股总数为基准)" : "基金十大持股情况"));
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const ColumnDef* cols = m_nMode == 1 ? kFundsHolding : kTopTen;
    // The columns must exist before Fill, which ends by writing the subitem texts.
    for (int i = 0; i < 6; ++i) list->InsertColumn(i, ToTradStr(cols[i].title), LVCFMT_LEFT, cols[i].width);
  }
  Fill();
  // BuildFundsHolding already returns the rows by share of the company, largest first. Noting
  // column 3 descending makes a first click on that title turn the order to ascending instead of
  // starting afresh.
  if (m_nMode == 1) {
    m_nSortColumn = 3;
    m_nSortAscending = 0;
  }
  return TRUE;
}

// Rebuilds cells, slices and slice labels together from the fund data, then hands them to the pie
// and the list. If either kind of fund record is absent, all three stay empty and the controls are
// cleared.
void CFundHoldDlg::Fill() {
  m_Cells.clear();
  m_Slices.clear();
  m_SliceLabels.clear();
  if (g_pHqDataMgr) g_pHqDataMgr->LoadFundData();
  m_nHoldCount = GetFundHoldCount();
  m_nBaseCount = GetFundBaseCount();
  std::vector<FundHoldRecord> holds;
  std::vector<FundBaseRecord> bases;
  for (int i = 0; i < m_nHoldCount; ++i)
    if (const FundHoldRecord* r = GetFundHold(i)) holds.push_back(*r);
  for (int i = 0; i < m_nBaseCount; ++i)
    if (const FundBaseRecord* r = GetFundBase(i)) bases.push_back(*r);
  if (!holds.empty() && !bases.empty()) {
    if (m_nMode == 1) {
      // Mode 1 needs the security itself, since its share capital is the base of the company
      // percentage; without it there are no rows.
      const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->FindStockByCode(m_szCode, FALSE) : nullptr;
      if (s) {
        const auto rows = BuildFundsHolding(m_szCode, s->fFinance[0], holds, bases);
        int rank = 0;
        for (const FundHoldRow& r : rows) {
          // The rank is stored as text in the row and moves along when the list is sorted, so
          // sorting on column 0 brings the first order back. Shares are shown in units of 10,000:
          // 1,234,567 becomes "123.46".
          m_Cells.push_back({std::to_string(++rank), r.name, Fixed(r.shares * 0.0001, 2),
                             FundPctText(r.companyPct), FundPctText(r.fundPct),
                             Fixed(r.prevShares * 0.0001, 2)});
          // Labels stay in slice order and are not touched by SortOn; SelectRow uses them to get
          // from a moved row back to its slice.
          m_SliceLabels.push_back(r.name);
        }
        m_Slices = FundsHoldingSlices(rows);
      }
    } else {
      // This call fills the slices itself, with one more than there are rows for the rest of the
      // net assets.
      const auto rows = BuildFundTopTen(m_szCode, m_fNetAssets, holds, &NameOfCode, &m_Slices);
      int rank = 0;
      for (const FundTopRow& r : rows) {
        m_Cells.push_back({std::to_string(++rank), r.code, r.name, Fixed(r.shares, 1),
                           Fixed(r.pct, 2), Fixed(r.prevShares, 1)});
        m_SliceLabels.push_back(r.code);
      }
    }
  }
  m_Pie.RemoveAllSlices();
  // The fund files' names and the literals are GB; the store's names are held as shown (the
  // rows of a fund's top ten, all but its last slice).
  for (size_t i = 0; i < m_Slices.size(); ++i) {
    const FundPieSlice& s = m_Slices[i];
    // The last slice of mode 0 carries a literal, so it is converted although the slices before it
    // are not.
    const bool shown = m_nMode == 0 && i + 1 < m_Slices.size();
    m_Pie.AddSlice(s.color, s.angle, shown ? s.label.c_str() : ToTradStr(s.label.c_str()));
  }
  ShowCells();
}

// Writes m_Cells as it stands, so that list row r is m_Cells[r]; SelectRow depends on this.
void CFundHoldDlg::ShowCells() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return;
  list->DeleteAllItems();
  for (size_t r = 0; r < m_Cells.size(); ++r) {
    const int item = list->InsertItem(static_cast<int>(r), ToTradStr(m_Cells[r][0].c_str()));
    for (size_t c = 1; c < m_Cells[r].size(); ++c) {
      const char* t = m_Cells[r][c].c_str();
      // In mode 0 column 2 holds the store's names, which are already display text and must not be
      // converted again.
      list->SetItemText(item, static_cast<int>(c), m_nMode == 0 && c == 2 ? t : ToTradStr(t));
    }
    list->SetItemData(item, r);
  }
}

// A repeated click on a column turns the direction round, a new column starts ascending. The sort
// goes through an index order and rebuilds m_Cells, leaving slices and labels as they were.
void CFundHoldDlg::SortOn(int col) {
  if (col == m_nSortColumn)
    m_nSortAscending = !m_nSortAscending;
  else {
    m_nSortColumn = col;
    m_nSortAscending = 1;
  }
  // Column 1 is a name or a code and is compared as text in both modes; column 2 is text just in
  // mode 0, where it is the security's name.
  const bool text = col == 1 || (m_nMode == 0 && col == 2);
  const std::vector<int> order = FundListOrder(m_Cells, col, text, m_nSortAscending != 0);
  std::vector<std::vector<std::string>> sorted;
  for (int i : order) sorted.push_back(m_Cells[static_cast<size_t>(i)]);
  m_Cells.swap(sorted);
  ShowCells();
}

// Rows may have been sorted since the pie was built, so the slice is found by the row's column 1
// text, the fund name in mode 1 and the code in mode 0, not by row number.
void CFundHoldDlg::SelectRow(int r) {
  // An index outside the rows takes the highlight away.
  if (r < 0 || r >= static_cast<int>(m_Cells.size())) {
    m_Pie.SetHighlight(-1);
    return;
  }
  const std::string& key = m_Cells[static_cast<size_t>(r)][1];
  int hit = -1;
  // The two lists differ in length: mode 0 has one slice more than labels, while 12 funds in mode
  // 1 give 12 labels and 10 slices. The loop therefore stops at the shorter one.
  for (size_t i = 0; i < m_SliceLabels.size() && i < m_Slices.size(); ++i)
    if (m_SliceLabels[i] == key) hit = static_cast<int>(i);
  // The rows past the ninth share the "其它" slice: none of them is highlighted.
  if (m_nMode == 1 && hit >= kFundPieSlices) hit = -1;
  m_Pie.SetHighlight(hit);
  m_Pie.Invalidate();
}

void CFundHoldDlg::OnColumnClick(NMHDR* nm, LRESULT* result) {
  SortOn(reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem);
  *result = 0;
}

void CFundHoldDlg::OnItemChanged(NMHDR* nm, LRESULT* result) {
  const auto* v = reinterpret_cast<NMLISTVIEW*>(nm);
  // The notification also reports changes other than selection, and the row that loses it.
  // Reacting to the gain alone avoids handling the old row as if it were the new one.
  if ((v->uChanged & LVIF_STATE) && (v->uNewState & LVIS_SELECTED)) SelectRow(v->iItem);
  *result = 0;
}

// Fills the dialog's parameter members before DoModal, because OnInitDialog reads them. A security
// index the store does not resolve opens nothing.
void RunFundHoldDlg(CWnd* parent, int mode, int security) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(security) : nullptr;
  if (!s) return;
  CFundHoldDlg dlg(parent);
  dlg.m_nMode = mode ? 1 : 0;
  // The buffer starts zeroed and at most 8 of its 9 bytes are written, so the code stays
  // terminated.
  std::memcpy(dlg.m_szCode, s->Code, std::min(sizeof dlg.m_szCode - 1, strnlen(s->Code, sizeof s->Code)));
  char name[64] = {};
  GetStockName(name, sizeof name, s);
  if (dlg.m_nMode == 0) {
    // The data has to be loaded before the bases are searched. If no base matches the code, net
    // assets stay 0 and BuildFundTopTen returns no rows.
    g_pHqDataMgr->LoadFundData();
    for (int i = 0; i < GetFundBaseCount(); ++i)
      if (const FundBaseRecord* b = GetFundBase(i); b && strncmp(b->Code, dlg.m_szCode, sizeof b->Code) == 0) {
        dlg.m_fNetAssets = b->fTotal;
        break;
      }
  }
  // The store's name is held as shown; the rest of the caption is converted.
  dlg.m_strCaption = std::string(name) + ToTradStr(dlg.m_nMode == 0 ? "主要持有下列品种" : "在以下基金的最新十大持股中出现");
  // Tells OnInitDialog to take the caption as it is, since its second part was converted above.
  dlg.m_bCaptionShown = TRUE;
  dlg.DoModal();
}
