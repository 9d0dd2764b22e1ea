// CGbbqQueryDlg and its rows: the store's event selections 0..4 filtered, formatted and sorted.
#include "commdlg/gbbqquery.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/editions.h"
#include "app/util/appmsgbox.h"
#include "app/util/listtotext.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/basedata/basedatarecs.h"
#include "datastore/hqdatamgr.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/sys/process.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/blockcache.h"

GbbqQueryState g_GbbqQueryState;
std::function<void(const char*, int)> CGbbqQueryDlg::s_showSecurity;
std::function<void(const char*, int)> CGbbqQueryDlg::s_makeCurrent;

namespace {

const char* const kTabTexts[] = {"未来数天的权息变动", "当日的权息变动", "一年来的权息变动",
                                 "最近一次分红", "所有的除权除息"};
struct Column {
  const char* title;
  int width;
};
const Column kColumns[kGbbqColumns] = {{"品种代码", 62}, {"品种名称", 62}, {"变动日期", 70},
                                       {"送转股", 50},   {"分红", 50},     {"配股", 72},
                                       {"流通盘变动", 80}, {"变动后流通盘", 85}};

std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* format, ...) {
  char buf[64];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

}  // namespace

std::vector<GbbqRow> BuildGbbqRows(const CHqDataMgr* store, int tab, bool includeFloat, bool myStocksOnly) {
  std::vector<GbbqRow> rows;
  if (!store) return rows;
  GbbqRecord* events = nullptr;
  int n = store->CollectAllRightsEvents(&events, tab);
  std::vector<GbbqRecord> list;
  for (int i = 0; i < n && events; ++i) {
    GbbqRecord e;
    std::memcpy(&e, &events[i], sizeof e);
    list.push_back(e);
  }
  if (events) CBaseDataLoader::FreeGbbqEvents(events);
  if (tab == 0)
    std::stable_sort(list.begin(), list.end(), [](const GbbqRecord& a, const GbbqRecord& b) { return a.lDate < b.lDate; });
  else if (tab >= 2)
    std::stable_sort(list.begin(), list.end(), [](const GbbqRecord& a, const GbbqRecord& b) { return a.lDate > b.lDate; });
  for (const GbbqRecord& e : list) {
    float f1 = e.f1, f2 = e.f2, f3 = e.f3, f4 = e.f4;
    const bool dividend = e.nCategory == 1;
    if (!dividend && !(f1 >= 0.0001f && f3 >= 0.0001f)) continue;
    if (!dividend && !includeFloat) continue;
    char code[8] = {};
    std::memcpy(code, e.Code, 6);
    int index = e.nMarket <= 1 ? store->GetIndexByNumCode(std::atol(code), e.nMarket) : -1;
    const StockInfo* info = store->GetStockByIndex(index);
    if (!info) continue;
    const bool myStock = IsZxgGp(info) != 0;
    if (myStocksOnly && !myStock) continue;
    GbbqRow r;
    r.index = index;
    r.myStock = myStock;
    r.cells[0] = code;
    r.cells[1] = info->Name;
    r.cells[2] = std::to_string(e.lDate);
    if (dividend) {
      if (f3 > 0.0001f) r.cells[3] = Fmt("%.2f", f3);
      if (f1 > 0.0001f) r.cells[4] = Fmt("%.3f", f1);
      if (f4 > 0.0001f && f2 > 0.0001f) r.cells[5] = Fmt("%.2f %.2f", f4, f2);
    } else {
      r.cells[6] = Fmt("%.1f", (double)f3 - f1);
      r.cells[7] = Fmt("%.1f", f3);
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

int CompareGbbqCells(const GbbqRow& a, const GbbqRow& b, int column) {
  if (column < 0 || column >= kGbbqColumns) return 0;
  if (column <= 2) {
    // Byte order of GB text is its character order: unsigned comparison.
    int c = std::strcmp(a.cells[column].c_str(), b.cells[column].c_str());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  double x = std::atof(a.cells[column].c_str()), y = std::atof(b.cells[column].c_str());
  return x < y ? -1 : 1;
}

void SortGbbqRows(std::vector<GbbqRow>& rows, int column, bool ascending) {
  std::stable_sort(rows.begin(), rows.end(), [&](const GbbqRow& a, const GbbqRow& b) {
    return ascending ? CompareGbbqCells(a, b, column) < 0 : CompareGbbqCells(b, a, column) < 0;
  });
}

BEGIN_MESSAGE_MAP(CGbbqQueryDlg, CDialog)
  ON_NOTIFY(TCN_SELCHANGE, kIdcTab, OnTabChange)
  ON_NOTIFY(LVN_COLUMNCLICK, kIdcList, OnColumnClick)
  ON_NOTIFY(NM_DBLCLK, kIdcList, OnDblClk)
  ON_BN_CLICKED(kIdcFloat, OnChecks)
  ON_BN_CLICKED(kIdcMyStocks, OnChecks)
  ON_BN_CLICKED(kIdcOpen, OnOpen)
  ON_BN_CLICKED(kIdcExport, OnExport)
END_MESSAGE_MAP()

CGbbqQueryDlg::CGbbqQueryDlg(CWnd* pParent) : CDialog((UINT)IDD, pParent) {}

BOOL CGbbqQueryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kIdcTab));
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdcList));
  m_nTabs = g_HasLog || g_DebugMode ? 5 : 4;
  for (int i = 0; tab && i < m_nTabs; ++i) tab->InsertItem(i, ToTradStr(kTabTexts[i]));
  if (g_GbbqQueryState.tab >= m_nTabs) g_GbbqQueryState.tab = 0;
  if (tab) tab->SetCurSel(g_GbbqQueryState.tab);
  if (list) {
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    HICON other = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(324));
    HICON mine = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(325));
    if (other && mine && m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2)) {
      m_images.Add(other);
      m_images.Add(mine);
      list->SetImageList(&m_images, LVSIL_SMALL);
    }
    for (int c = 0; c < kGbbqColumns; ++c)
      list->InsertColumn(c, ToTradStr(kColumns[c].title), LVCFMT_LEFT, kColumns[c].width);
  }
  CheckDlgButton(kIdcFloat, g_GbbqQueryState.includeFloat ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kIdcMyStocks, g_GbbqQueryState.myStocksOnly ? BST_CHECKED : BST_UNCHECKED);
  Fill();
  return TRUE;
}

void CGbbqQueryDlg::Fill() {
  auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kIdcTab));
  int t = tab ? tab->GetCurSel() : 0;
  g_GbbqQueryState.tab = t < 0 ? 0 : t;
  g_GbbqQueryState.includeFloat = IsDlgButtonChecked(kIdcFloat) == BST_CHECKED;
  g_GbbqQueryState.myStocksOnly = IsDlgButtonChecked(kIdcMyStocks) == BST_CHECKED;
  // The float-change box shows on the first three tabs; its state applies on all.
  if (CWnd* w = GetDlgItem(kIdcFloat)) w->ShowWindow(g_GbbqQueryState.tab < 3 ? SW_SHOW : SW_HIDE);
  m_rows = BuildGbbqRows(g_pHqDataMgr, g_GbbqQueryState.tab, g_GbbqQueryState.includeFloat != 0,
                         g_GbbqQueryState.myStocksOnly != 0);
  m_sortColumn = -1;
  ShowRows();
}

void CGbbqQueryDlg::ShowRows() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdcList));
  if (!list) return;
  list->DeleteAllItems();
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const GbbqRow& r = m_rows[i];
    int item = list->InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, (int)i, r.cells[0].c_str(), 0, 0,
                                r.myStock ? 1 : 0, (LPARAM)r.index);
    for (int c = 1; c < kGbbqColumns; ++c)
      if (!r.cells[c].empty()) list->SetItemText(item, c, c == 1 ? r.cells[c].c_str() : ToTradStr(r.cells[c].c_str()));
  }
}

void CGbbqQueryDlg::SortBy(int column) {
  if (column == m_sortColumn) m_sortAscending = !m_sortAscending;
  else m_sortAscending = true;
  m_sortColumn = column;
  SortGbbqRows(m_rows, column, m_sortAscending);
  ShowRows();
}

void CGbbqQueryDlg::OnTabChange(NMHDR*, LRESULT* pResult) {
  Fill();
  *pResult = 0;
}

void CGbbqQueryDlg::OnColumnClick(NMHDR* pNotify, LRESULT* pResult) {
  SortBy(reinterpret_cast<NMLISTVIEW*>(pNotify)->iSubItem);
  *pResult = 0;
}

void CGbbqQueryDlg::OnDblClk(NMHDR*, LRESULT* pResult) {
  OnOpen();
  *pResult = 0;
}

void CGbbqQueryDlg::OnChecks() { Fill(); }

int CGbbqQueryDlg::Selected() const {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdcList));
  if (!list) return -1;
  int item = list->GetNextItem(-1, LVNI_SELECTED);
  return item < 0 ? -1 : (int)list->GetItemData(item);
}

void CGbbqQueryDlg::OnOpen() {
  const StockInfo* info = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(Selected()) : nullptr;
  if (info && s_showSecurity) s_showSecurity(info->Code, info->nMarket);
}

void CGbbqQueryDlg::OnExport() {
  ExportListAsText(this, static_cast<CListCtrl*>(GetDlgItem(kIdcList)), "导出成功,是否打开此文件?");
}

void CGbbqQueryDlg::CloseAndRelease() {
  auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kIdcTab));
  g_GbbqQueryState.tab = tab && tab->GetCurSel() > 0 ? tab->GetCurSel() : 0;
  g_GbbqQueryState.includeFloat = IsDlgButtonChecked(kIdcFloat) == BST_CHECKED;
  g_GbbqQueryState.myStocksOnly = IsDlgButtonChecked(kIdcMyStocks) == BST_CHECKED;
  ShowWindow(SW_HIDE);
  if (CWnd* parent = GetParent()) parent->PostMessage(kMsgRelease, (WPARAM)this, 0);
  else DestroyWindow();
}

void CGbbqQueryDlg::OnOK() {
  const StockInfo* info = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(Selected()) : nullptr;
  if (info && s_makeCurrent) {
    char code[sizeof info->Code + 1] = {};
    std::memcpy(code, info->Code, sizeof info->Code);
    s_makeCurrent(code, info->nMarket);
  }
  CloseAndRelease();
}

void CGbbqQueryDlg::OnCancel() { CloseAndRelease(); }
