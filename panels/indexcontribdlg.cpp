// CIndexContribDlg (see indexcontribdlg.h).
#include "panels/indexcontribdlg.h"

#include <cstdarg>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>

#include "app/util/appmsgbox.h"
#include "app/util/listtotext.h"
#include "app/util/tradstr.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/hqdatamgr.h"
#include "info/shellopen.h"
#include "platform/ctl/commdlg.h"
#include "platform/sys/files.h"
#include "platform/sys/process.h"
#include "platform/win/commctrl.h"
#include "records/stockrecs.h"
#include "toolkit/iconlist.h"
#include "units/frameservices.h"

namespace {

// Shows the contribution calculators in a dialog, one tab per index. OnInitDialog builds all
// calculators once and starts the timer; the timer, a tab change and the kMsgIndexContrib message
// all end in FillList, which updates the current tab's prices and rewrites the rows by falling
// points. SortByColumn rearranges only the text already in the list, so the next FillList undoes
// it. Each row carries its security's store index as item data, which sorting preserves and OnOK
// uses to show the security.
const struct {
  const char* title;
  int width;
} kColumns[8] = {{"品种代码", 60}, {"品种名称", 60}, {"贡献点数", 60}, {"涨幅%", 50},
                 {"昨收盘", 55},   {"参与计算股本(万)", 110}, {"权重", 45}, {"名次", 40}};

LONG Today() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 gives 20240000 + 300 + 5 =
  // 20240305.
  return (tm.tm_year + 1900) * 10000L + (tm.tm_mon + 1) * 100L + tm.tm_mday;
}

std::string Fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* f, ...) {
  // Longer results are cut to 47 characters, which is ample for the single numbers formatted here.
  char t[48];
  va_list args;
  va_start(args, f);
  std::vsnprintf(t, sizeof t, f, args);
  va_end(args);
  return t;
}

const StockInfo* FindEntryStock(const IndexContribEntry& e, int* index) {
  *index = -1;
  if (!g_pHqDataMgr) return nullptr;
  // Markets 0 and 1 are searched by the code's number, others by its text; the index stays -1 when
  // nothing can be looked up.
  if (e.market <= 1) *index = g_pHqDataMgr->GetIndexByNumCode(std::atol(e.code), e.market);
  else *index = g_pHqDataMgr->GetIndexByMarketCode(e.code, e.market);
  return *index >= 0 ? g_pHqDataMgr->GetStockByIndex(*index) : nullptr;
}

}  // namespace

CIndexContribDlg::CIndexContribDlg(CWnd* parent) : CDialog(kIndexContribTemplate, parent) {}

CListCtrl* CIndexContribDlg::List() { return static_cast<CListCtrl*>(GetDlgItem(kIdcContribList)); }

BOOL CIndexContribDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kIdcContribTab))) {
    for (int i = 0; i < kIndexContribTabs; ++i) tab->InsertItem(i, ToTradStr(kIndexContribTabList[i].name));
    tab->SetCurSel(0);
  }
  if (CListCtrl* list = List()) {
    if (MakeOneIconList(&m_Icons, 324)) list->SetImageList(&m_Icons, LVSIL_SMALL);
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (int c = 0; c < 8; ++c) list->InsertColumn(c, ToTradStr(kColumns[c].title), LVCFMT_CENTER, kColumns[c].width);
  }
  // A day set in m_lToday before the dialog is created replaces the clock's. It decides which
  // securities count as newly listed.
  BuildIndexContribCalcs(m_Calcs, m_lToday > 0 ? m_lToday : Today());
  SetTimer(kContribTimer, 90000, nullptr);
  return TRUE;
}

void CIndexContribDlg::ShowTab(int tab) {
  // m_nTab indexes m_Calcs without a further check in FillList, so nothing outside the range may
  // be stored.
  if (tab < 0 || tab >= kIndexContribTabs) return;
  m_nTab = tab;
  // Selecting a tab from code sends no TCN_SELCHANGE, hence the direct call to FillList.
  if (auto* t = static_cast<CTabCtrl*>(GetDlgItem(kIdcContribTab))) t->SetCurSel(tab);
  FillList();
}

void CIndexContribDlg::FillList() {
  CListCtrl* list = List();
  if (!list) return;
  CIndexContribCalc& calc = m_Calcs[m_nTab];
  RefreshStockQuotesIfDue(120);
  UpdateIndexContribPrices(calc, m_nTab);
  const IndexContribEntry* e = nullptr;
  const int n = calc.GetEntries(&e);
  // Sorting pointers leaves the calculator's own order alone. They point into its entries and hold
  // only while that vector is unchanged.
  std::vector<const IndexContribEntry*> sorted;
  for (int i = 0; i < n; ++i) sorted.push_back(e + i);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const IndexContribEntry* a, const IndexContribEntry* b) { return a->contribution > b->contribution; });
  list->SetRedraw(FALSE);
  list->DeleteAllItems();
  // Rises only for rows really written, so a security missing from the store leaves no gap in the
  // ranks. It is also the insert position: the first row goes to 0 and shows 1.
  int rank = 0;
  for (const IndexContribEntry* x : sorted) {
    int index = -1;
    const StockInfo* s = FindEntryStock(*x, &index);
    if (!s) continue;
    const int row = list->InsertItem(rank, s->Code, 0);
    list->SetItemText(row, 1, s->Name);
    list->SetItemText(row, 2, Fmt("%.2f", x->contribution).c_str());
    // The change stays blank without a usable price; 10 to 10.5 shows 5.00.
    if (x->last > 0.0001f && x->prevClose > 0.0001f)
      list->SetItemText(row, 3, Fmt("%.2f", (x->last - x->prevClose) * 100.0 / x->prevClose).c_str());
    list->SetItemText(row, 4, Fmt("%.3f", x->prevClose).c_str());
    list->SetItemText(row, 5, Fmt("%12.2f", x->shares).c_str());
    // Previous close times weight is the entry's part of the total value: 10 x 0.05 shows as 50.00
    // percent.
    list->SetItemText(row, 6, Fmt("%2.2f", x->prevClose * x->weight * 100).c_str());
    list->SetItemText(row, 7, Fmt("%d", ++rank).c_str());
    list->SetItemData(row, static_cast<DWORD_PTR>(index));
  }
  list->SetRedraw(TRUE);
  // Records the order just written, so a click on the points column turns it to ascending.
  m_nSortColumn = 2;
  m_bSortAscending = FALSE;
}

void CIndexContribDlg::SortByColumn(int column) {
  CListCtrl* list = List();
  if (!list || column < 0 || column >= 8) return;
  if (column == m_nSortColumn) m_bSortAscending = !m_bSortAscending;
  else {
    m_nSortColumn = column;
    m_bSortAscending = TRUE;
  }
  struct Row {
    std::string text[8];
    DWORD_PTR data;
  };
  std::vector<Row> rows((size_t)list->GetItemCount());
  for (int r = 0; r < list->GetItemCount(); ++r) {
    // All eight texts move with the row, the rank too, so that column keeps showing the place by
    // points whatever the sort.
    for (int c = 0; c < 8; ++c) rows[(size_t)r].text[c] = list->GetItemText(r, c).GetString();
    rows[(size_t)r].data = list->GetItemData(r);
  }
  const bool numeric = column >= 2;
  const bool ascending = m_bSortAscending != 0;
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    int cmp;
    if (numeric) {
      // atof skips the padding of the share column and reads a blank change as 0, so such rows
      // sort among the unchanged ones.
      const double x = std::atof(a.text[column].c_str()), y = std::atof(b.text[column].c_str());
      cmp = x < y ? -1 : x > y ? 1 : 0;
    } else {
      cmp = std::strcmp(a.text[column].c_str(), b.text[column].c_str());
    }
    // Both directions compare strictly, as the sort requires; returning true for equal rows would
    // break it. Equal rows keep their previous order.
    return ascending ? cmp < 0 : cmp > 0;
  });
  list->SetRedraw(FALSE);
  list->DeleteAllItems();
  for (size_t r = 0; r < rows.size(); ++r) {
    const int at = list->InsertItem((int)r, rows[r].text[0].c_str(), 0);
    for (int c = 1; c < 8; ++c) list->SetItemText(at, c, rows[r].text[c].c_str());
    list->SetItemData(at, rows[r].data);
  }
  list->SetRedraw(TRUE);
}

std::string CIndexContribDlg::ChooseExportPath() {
  CFileDialog dlg(FALSE, "*.txt", ToTradStr("贡献度.txt"), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  ToTradStr("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"), this);
  // An empty path means cancelled, and Export then stops before touching any file.
  if (dlg.DoModal() != IDOK) return {};
  return (const char*)dlg.GetPathName();
}

BOOL CIndexContribDlg::Export() {
  std::string path = ChooseExportPath();
  if (path.empty()) return FALSE;
  // Always a text document: another ending gets ".txt", and the file is written anew, so what
  // the shell opens is never a program.
  if (path.size() < 4 || strcasecmp(path.c_str() + path.size() - 4, ".txt") != 0) path += ".txt";
  DeleteFileA(path.c_str());
  if (!ListCtrl2Txt(List(), path.c_str())) return FALSE;
  if (AppMessageBox(GetSafeHwnd(), "导出成功,是否打开此文件?", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
    OpenDocument(path);
  return TRUE;
}

void CIndexContribDlg::OpenDocument(const std::string& path) {
  // The quotes keep a path with spaces together as one name.
  const std::string quoted = "\"" + path + "\"";
  ShellOpenURL(GetSafeHwnd(), "open", quoted.c_str(), SW_SHOWNORMAL);
}

// The base method is not called, so the dialog stays open after the security is shown.
void CIndexContribDlg::OnOK() {
  CListCtrl* list = List();
  const int sel = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (sel < 0 || !g_pHqDataMgr) return;
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(static_cast<int>(list->GetItemData(sel)));
  if (s) ShowGpInActiveView(s->Code, s->nMarket);
}

void CIndexContribDlg::OnCancel() {
  // The message is posted, so this handler has returned before the parent deals with the pointer.
  // The base OnCancel would only hide a modeless dialog, not destroy it.
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_NCMBUTTONDOWN, reinterpret_cast<WPARAM>(this), 0);
  else DestroyWindow();
}

BOOL CIndexContribDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kIdcContribExport && HIWORD(wParam) == BN_CLICKED) {
    Export();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CIndexContribDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* h = reinterpret_cast<const NMHDR*>(lParam);
  if (h && h->idFrom == kIdcContribTab && h->code == static_cast<UINT>(TCN_SELCHANGE)) {
    auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kIdcContribTab));
    // GetCurSel gives -1 without a selection; the clamp keeps m_nTab a valid index.
    m_nTab = std::clamp(tab ? tab->GetCurSel() : 0, 0, kIndexContribTabs - 1);
    FillList();
    return TRUE;
  }
  if (h && h->idFrom == kIdcContribList && h->code == static_cast<UINT>(LVN_COLUMNCLICK)) {
    // The cast holds only for this notification, whose structure begins with the NMHDR tested
    // above.
    SortByColumn(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CIndexContribDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgIndexContrib) {
    ShowTab(static_cast<int>(wParam));
    return 0;
  }
  // Other timer ids go on to the base class.
  if (message == WM_TIMER && wParam == kContribTimer) {
    FillList();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
