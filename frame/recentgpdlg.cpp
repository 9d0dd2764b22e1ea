// CRecentGpDlg: a sorted private copy of the browsed-security records, the day tabs over it and
// the rows of the selected day.
#include "frame/recentgpdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "commdlg/blockdlgs.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "frame/mainframe.h"
#include "frame/padmanagedlg.h"
#include "frame/viewhelpers.h"
#include "platform/ctl/ctlmsgmap.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"

namespace {

constexpr int kMaxSectorList = 9900;

struct Column {
  const char* title;
  int width;
  int format;
};
const Column kColumns[4] = {{"品种代码", 70, LVCFMT_LEFT},
                            {"品种名称", 115, LVCFMT_LEFT},
                            {"最后浏览", 60, LVCFMT_CENTER},
                            {"停留时间", 60, LVCFMT_CENTER}};

// The code of a record, also when its 9 bytes hold no terminating zero.
std::string RecordCode(const UsageViewRec& r) {
  return std::string(r.code, strnlen(r.code, sizeof r.code));
}

std::string RecordName(const UsageViewRec& r) {
  const int i = CRecentGpDlg::FindRecordSecurity(r);
  const StockInfo* s = i >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(i) : nullptr;
  return s ? std::string(s->Name, strnlen(s->Name, sizeof s->Name)) : std::string();
}

int CALLBACK CompareRows(LPARAM a, LPARAM b, LPARAM data) {
  auto* dlg = reinterpret_cast<CRecentGpDlg*>(data);
  const auto& recs = dlg->Records();
  if (a < 0 || b < 0 || static_cast<size_t>(a) >= recs.size() || static_cast<size_t>(b) >= recs.size()) return 0;
  const UsageViewRec& ra = recs[static_cast<size_t>(a)];
  const UsageViewRec& rb = recs[static_cast<size_t>(b)];
  const int column = dlg->List().GetSortColumn();
  const BOOL ascending = dlg->List().IsAscending();
  if (RecentRecordBefore(ra, rb, column, ascending)) return -1;
  if (RecentRecordBefore(rb, ra, column, ascending)) return 1;
  return 0;
}

}  // namespace

std::string FormatStayTime(LONG ms) {
  const long s = ms > 0 ? ms / 1000 : 0;
  char text[32];
  if (s < 60) std::snprintf(text, sizeof text, "%ld秒", s);
  else if (s >= 3600) std::snprintf(text, sizeof text, "%ld时%ld分", s / 3600, s % 3600 / 60);
  else std::snprintf(text, sizeof text, "%ld分", s / 60);
  return text;
}

bool RecentRecordBefore(const UsageViewRec& a, const UsageViewRec& b, int column, BOOL ascending) {
  if (!ascending) return RecentRecordBefore(b, a, column, TRUE);
  const std::string ca = RecordCode(a), cb = RecordCode(b);
  auto byCode = [&] { return ca != cb ? ca < cb : a.market < b.market; };
  switch (column) {
    case 1: {
      const std::string na = RecordName(a), nb = RecordName(b);
      return na != nb ? na < nb : byCode();
    }
    case 2:
      return a.timeOfDay != b.timeOfDay ? a.timeOfDay > b.timeOfDay : byCode();
    case 3:
      return a.accumMs != b.accumMs ? a.accumMs > b.accumMs : byCode();
    default:
      return byCode();
  }
}

BEGIN_MESSAGE_MAP(CRecentGpDlg, CDialog)
  ON_BN_CLICKED(CRecentGpDlg::kSaveBlock, OnSaveBlock)
  ON_BN_CLICKED(CRecentGpDlg::kRefresh, OnRefresh)
  ON_BN_CLICKED(CRecentGpDlg::kClear, OnClear)
  ON_NOTIFY(TCN_SELCHANGE, CRecentGpDlg::kTab, OnTabChange)
  ON_NOTIFY(LVN_COLUMNCLICK, CRecentGpDlg::kList, OnColumnClick)
END_MESSAGE_MAP()

CRecentGpDlg::CRecentGpDlg(CWnd* parent) : CDialog(kRecentGpDlgId, parent) {}

int CRecentGpDlg::FindRecordSecurity(const UsageViewRec& r) {
  if (!g_pHqDataMgr) return -1;
  return g_pHqDataMgr->GetIndexByMarketCode(RecordCode(r).c_str(), static_cast<short>(r.market));
}

void CRecentGpDlg::BuildCopy() {
  m_records.clear();
  for (int i = 0; i < g_UsageStat.GetViewCount(); ++i)
    if (const UsageViewRec* r = g_UsageStat.GetView(i)) m_records.push_back(*r);
  std::stable_sort(m_records.begin(), m_records.end(), [](const UsageViewRec& a, const UsageViewRec& b) {
    return CUsageStat::Newer(a.date, a.timeOfDay, b.date, b.timeOfDay);
  });
}

void CRecentGpDlg::BuildTabs() {
  m_nTabs = 0;
  for (const UsageViewRec& r : m_records) {
    if (m_nTabs > 0 && m_tabDates[m_nTabs - 1] == r.date) continue;
    if (m_nTabs == kMaxTabs) break;
    m_tabDates[m_nTabs++] = r.date;
  }
  auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kTab));
  if (!tab) return;
  tab->DeleteAllItems();
  for (int i = 0; i < m_nTabs; ++i) tab->InsertItem(i, FormatDateSep(m_tabDates[i], '-'));
  m_nSelTab = 0;
  if (m_nTabs > 0) tab->SetCurSel(0);
}

void CRecentGpDlg::FillRows() {
  m_list.SetRedraw(FALSE);
  m_list.DeleteAllItems();
  const LONG day = TabDate(m_nSelTab);
  int row = 0;
  for (size_t i = 0; m_nTabs > 0 && i < m_records.size(); ++i) {
    const UsageViewRec& r = m_records[i];
    if (r.date != day) continue;
    const int index = FindRecordSecurity(r);
    const StockInfo* s = index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s) continue;
    const int at = m_list.InsertItem(row, RecordCode(r).c_str(), IsZxgGp(s) ? 1 : 0);
    m_list.SetItemText(at, 1, std::string(s->Name, strnlen(s->Name, sizeof s->Name)).c_str());
    char last[16];
    const long t = r.timeOfDay > 0 ? r.timeOfDay : 0;
    std::snprintf(last, sizeof last, "%02ld:%02ld", t / 3600 % 100, t % 3600 / 60);
    m_list.SetItemText(at, 2, last);
    m_list.SetItemText(at, 3, ToTradStr(FormatStayTime(r.accumMs).c_str()));
    m_list.SetItemData(at, static_cast<DWORD_PTR>(i));
    ++row;
  }
  m_list.SetRedraw(TRUE);
}

BOOL CRecentGpDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(kList, this);
  if (MakeTwoIconList(&m_images, 324, 325)) m_list.SetImageList(&m_images, LVSIL_SMALL);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  for (int c = 0; c < 4; ++c)
    m_list.InsertColumn(c, ToTradStr(kColumns[c].title), kColumns[c].format, kColumns[c].width);
  BuildCopy();
  BuildTabs();
  FillRows();
  return TRUE;
}

void CRecentGpDlg::OnOK() {
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0 || m_records.empty()) return;
  const size_t i = static_cast<size_t>(m_list.GetItemData(row));
  if (i >= m_records.size()) return;
  ShowGpInCurView(RecordCode(m_records[i]).c_str(), m_records[i].market, 0, 0);
}

void CRecentGpDlg::Close() {
  ShowWindow(SW_HIDE);
  if (CWnd* parent = GetParent()) parent->PostMessage(kMsgReleaseDialog, reinterpret_cast<WPARAM>(this), 0);
  else DestroyWindow();
}

void CRecentGpDlg::OnCancel() { Close(); }

void CRecentGpDlg::OnTabChange(NMHDR*, LRESULT* result) {
  auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kTab));
  const int sel = tab ? tab->GetCurSel() : 0;
  if (sel >= 0 && sel != m_nSelTab) {
    m_nSelTab = sel;
    FillRows();
  }
  *result = 0;
}

void CRecentGpDlg::OnRefresh() {
  BuildCopy();
  FillRows();
}

void CRecentGpDlg::OnClear() {
  if (AppMessageBox(GetSafeHwnd(), "您确认清空吗?", MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
  g_UsageStat.ClearViews();
  Close();
}

std::vector<int> CRecentGpDlg::SelectedDaySecurities() const {
  std::vector<int> out;
  const LONG day = TabDate(m_nSelTab);
  for (const UsageViewRec& r : m_records) {
    if (m_nTabs == 0 || r.date != day) continue;
    if (static_cast<int>(out.size()) == kMaxSectorList) break;
    out.push_back(FindRecordSecurity(r));
  }
  return out;
}

void CRecentGpDlg::OnSaveBlock() {
  std::vector<int> list = SelectedDaySecurities();
  list.erase(std::remove(list.begin(), list.end(), -1), list.end());
  CAddToBlockDlg choose(this);
  choose.m_bChooseOnly = TRUE;
  if (choose.DoModal() != IDOK || choose.m_nChosen < -2) return;
  BOOL clear = FALSE;
  AskClearBlockBeforeAdd(choose.m_nChosen, &clear, FALSE);
  SaveGpListToBlock(list.data(), static_cast<int>(list.size()), choose.m_nChosen, TRUE, clear);
}

void CRecentGpDlg::SortByColumn(int column) {
  (void)column;   // the list control keeps the column and the direction
  m_list.SortItems(CompareRows, reinterpret_cast<DWORD_PTR>(this));
}

void CRecentGpDlg::OnColumnClick(NMHDR*, LRESULT* result) {
  SortByColumn(m_list.GetSortColumn());
  *result = 0;
}
