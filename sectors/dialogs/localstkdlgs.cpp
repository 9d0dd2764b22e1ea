// The local instrument sheet and its three pages.
#include "sectors/dialogs/localstkdlgs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/hqdatamgr.h"
#include "platform/ctl/commonctl.h"
#include "sectors/dialogs/localstkset.h"
#include "units/frameservices.h"

namespace {

constexpr char kChooseRow[] = "请选择列表中的品种!";

std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

CListCtrl* ListOf(CWnd* d, int id) { return static_cast<CListCtrl*>(d->GetDlgItem(id)); }

void SetupList(CListCtrl* list, std::initializer_list<const char*> columns) {
  if (!list) return;
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  int c = 0;
  for (const char* name : columns) list->InsertColumn(c++, ToTradStr(name), LVCFMT_LEFT, 60);
}

// The selected row's record number; -1 (with the hint when asked) without one. A number no
// longer valid gives -2: the caller only refills.
int SelectedRecord(CListCtrl* list, int count, CWnd* owner, BOOL tell) {
  const int r = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (r < 0) {
    if (tell) AppMessageBox(owner->GetSafeHwnd(), kChooseRow, MB_ICONINFORMATION);
    return -1;
  }
  const int n = static_cast<int>(list->GetItemData(r));
  return n >= 0 && n < count ? n : -2;
}

void SelectRow(CListCtrl* list, int row) {
  if (!list || list->GetItemCount() == 0) return;
  row = std::clamp(row, 0, list->GetItemCount() - 1);
  list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// After each change: save, reload, register the instruments in the store again.
void StoreChanged() {
  if (!g_pLocalStkMng) return;
  g_pLocalStkMng->SaveAll();
  g_pLocalStkMng->LoadAll(FALSE);
  if (g_pHqDataMgr) g_pHqDataMgr->AddLocalStocks(0, true);
}

}  // namespace

// ---- Composite page ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLocalIndexMngDlg, CPropertyPage)
  ON_BN_CLICKED(CLocalIndexMngDlg::kAdd, OnAdd)
  ON_BN_CLICKED(CLocalIndexMngDlg::kModify, OnModify)
  ON_BN_CLICKED(CLocalIndexMngDlg::kRemove, OnRemove)
  ON_BN_CLICKED(CLocalIndexMngDlg::kRecalc, OnRecalc)
  ON_BN_CLICKED(CLocalIndexMngDlg::kShow, OnShow)
  ON_NOTIFY(NM_CLICK, CLocalIndexMngDlg::kList, OnListClick)
  ON_NOTIFY(NM_DBLCLK, CLocalIndexMngDlg::kList, OnListDblClk)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CLocalIndexMngDlg::CLocalIndexMngDlg() : CPropertyPage(IDD) {}

BOOL CLocalIndexMngDlg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  SetupList(ListOf(this, kList), {"品种代码", "品种名称", "样本个数", "作者"});
  CheckDlgButton(kAutoCalc, UserSettings.AutoReCalcLC ? BST_CHECKED : BST_UNCHECKED);
  Refill(-1);
  return TRUE;
}

void CLocalIndexMngDlg::OnDestroy() {
  UserSettings.AutoReCalcLC = IsDlgButtonChecked(kAutoCalc) == BST_CHECKED ? 1 : 0;
  CPropertyPage::OnDestroy();
}

void CLocalIndexMngDlg::Refill(int select) {
  m_recs.assign(static_cast<size_t>(g_pLocalStkMng ? g_pLocalStkMng->GetIndexCount() : 0), LocalIndexInfo{});
  if (g_pLocalStkMng && !m_recs.empty()) g_pLocalStkMng->GetIndexList(m_recs.data());
  CListCtrl* list = ListOf(this, kList);
  if (!list) return;
  list->DeleteAllItems();
  for (size_t i = 0; i < m_recs.size(); ++i) {
    const LocalIndexInfo& r = m_recs[i];
    const int row = list->InsertItem(static_cast<int>(i), Field(r.Code, sizeof r.Code).c_str());
    list->SetItemText(row, 1, Field(r.Name, sizeof r.Name).c_str());
    list->SetItemText(row, 2, std::to_string(r.nMembers).c_str());
    list->SetItemText(row, 3, Field(r.Author, sizeof r.Author).c_str());
    list->SetItemData(row, i);
  }
  SelectRow(list, select);
  ShowDesc(select >= 0 && select < static_cast<int>(m_recs.size()) ? select : -1);
}

void CLocalIndexMngDlg::ShowDesc(int n) {
  SetDlgItemText(kDesc, n >= 0 && n < static_cast<int>(m_recs.size())
                            ? Field(m_recs[static_cast<size_t>(n)].Desc, sizeof m_recs[0].Desc).c_str()
                            : "");
}

int CLocalIndexMngDlg::Selected(BOOL tell) {
  const int n = SelectedRecord(ListOf(this, kList), static_cast<int>(m_recs.size()), this, tell);
  if (n == -2) Refill(-1);
  return n;
}

void CLocalIndexMngDlg::OnAdd() {
  if (!g_pLocalStkMng) return;
  if (g_pLocalStkMng->GetIndexCount() >= kLocalListMax) {
    AppMessageBox(m_hWnd, "组合品种个数超过限制.", MB_OK);
    return;
  }
  CLocalIndexSetDlg dlg(this);
  if (dlg.DoModal() == IDOK) {
    g_pLocalStkMng->AddIndex(dlg.m_Info, dlg.m_Members.data(), static_cast<int>(dlg.m_Members.size()));
    if (g_pLocalStkMng->GetIndexCount() > 0) {
      if (g_pHqDataMgr) g_pHqDataMgr->AddLocalStocks(0, true);
      g_pLocalStkMng->CalcAllIndex(FALSE);
    }
  }
  StoreChanged();
  Refill(g_pLocalStkMng->GetIndexCount() - 1);
}

void CLocalIndexMngDlg::OnModify() {
  const int n = Selected(TRUE);
  if (n < 0 || !g_pLocalStkMng) return;
  CLocalIndexSetDlg dlg(this);
  dlg.m_Info = m_recs[static_cast<size_t>(n)];
  dlg.m_nIndex = n;
  int count = 0;
  g_pLocalStkMng->LoadIndexMembers(&dlg.m_Members, &count, n);
  dlg.m_Members.resize(static_cast<size_t>(std::max(count, 0)));
  if (dlg.DoModal() == IDOK) {
    dlg.m_Info.dwCalced = 0;
    g_pLocalStkMng->ModifyIndex(dlg.m_Info, n, dlg.m_Members.data(), static_cast<int>(dlg.m_Members.size()));
    if (g_pHqDataMgr) g_pHqDataMgr->AddLocalStocks(0, true);
    g_pLocalStkMng->CalcAllIndex(FALSE);
  }
  StoreChanged();
  Refill(n);
}

void CLocalIndexMngDlg::OnRemove() {
  const int n = Selected(TRUE);
  if (n < 0 || !g_pLocalStkMng) return;
  g_pLocalStkMng->DeleteIndex(n);
  StoreChanged();
  Refill(n);
}

void CLocalIndexMngDlg::OnRecalc() {
  if (g_pLocalStkMng) g_pLocalStkMng->CalcAllIndex(TRUE);
}

void CLocalIndexMngDlg::OnShow() {
  const int n = Selected(FALSE);
  if (n >= 0) ShowGpInActiveView(Field(m_recs[static_cast<size_t>(n)].Code, 7).c_str(), 0);
}

void CLocalIndexMngDlg::OnListClick(NMHDR*, LRESULT* result) {
  *result = 0;
  ShowDesc(Selected(FALSE));
}

void CLocalIndexMngDlg::OnListDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  OnModify();
}

// ---- External page -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLocalExternMngDlg, CPropertyPage)
  ON_BN_CLICKED(CLocalExternMngDlg::kAdd, OnAdd)
  ON_BN_CLICKED(CLocalExternMngDlg::kModify, OnModify)
  ON_BN_CLICKED(CLocalExternMngDlg::kRemove, OnRemove)
  ON_BN_CLICKED(CLocalExternMngDlg::kReimport, OnReimport)
  ON_BN_CLICKED(CLocalExternMngDlg::kShow, OnShow)
  ON_NOTIFY(NM_DBLCLK, CLocalExternMngDlg::kList, OnListDblClk)
END_MESSAGE_MAP()

CLocalExternMngDlg::CLocalExternMngDlg() : CPropertyPage(IDD) {}

BOOL CLocalExternMngDlg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  SetupList(ListOf(this, kList), {"品种代码", "品种名称"});
  Refill(-1);
  return TRUE;
}

void CLocalExternMngDlg::Refill(int select) {
  m_recs.assign(static_cast<size_t>(g_pLocalStkMng ? g_pLocalStkMng->GetExternCount() : 0), LocalExternInfo{});
  if (g_pLocalStkMng && !m_recs.empty()) g_pLocalStkMng->GetExternList(m_recs.data());
  CListCtrl* list = ListOf(this, kList);
  if (!list) return;
  list->DeleteAllItems();
  for (size_t i = 0; i < m_recs.size(); ++i) {
    const int row = list->InsertItem(static_cast<int>(i), Field(m_recs[i].Code, 7).c_str());
    list->SetItemText(row, 1, Field(m_recs[i].Name, 9).c_str());
    list->SetItemData(row, i);
  }
  SelectRow(list, select);
}

int CLocalExternMngDlg::Selected(BOOL tell) {
  const int n = SelectedRecord(ListOf(this, kList), static_cast<int>(m_recs.size()), this, tell);
  if (n == -2) Refill(-1);
  return n;
}

void CLocalExternMngDlg::OnAdd() {
  if (!g_pLocalStkMng) return;
  if (g_pLocalStkMng->GetExternCount() >= kLocalListMax) {
    AppMessageBox(m_hWnd, "外部品种个数超过限制.", MB_OK);
    return;
  }
  CLocalExternSetDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  g_pLocalStkMng->AddExtern(dlg.m_Info);
  g_pLocalStkMng->ImportExtern(g_pLocalStkMng->GetExternCount() - 1);
  StoreChanged();
  Refill(g_pLocalStkMng->GetExternCount() - 1);
}

void CLocalExternMngDlg::OnModify() {
  const int n = Selected(TRUE);
  if (n < 0 || !g_pLocalStkMng) return;
  CLocalExternSetDlg dlg(this);
  dlg.m_Info = m_recs[static_cast<size_t>(n)];
  dlg.m_nIndex = n;
  if (dlg.DoModal() != IDOK) return;
  g_pLocalStkMng->ModifyExtern(dlg.m_Info, n);
  g_pLocalStkMng->ImportExtern(n);
  StoreChanged();
  Refill(n);
}

void CLocalExternMngDlg::OnRemove() {
  const int n = Selected(TRUE);
  if (n < 0 || !g_pLocalStkMng) return;
  g_pLocalStkMng->DeleteExtern(n);
  StoreChanged();
  Refill(n);
}

void CLocalExternMngDlg::OnReimport() {
  const int n = Selected(TRUE);
  if (n < 0 || !g_pLocalStkMng) return;
  g_pLocalStkMng->ImportExtern(n);
  StoreChanged();
  Refill(n);
}

void CLocalExternMngDlg::OnShow() {
  const int n = Selected(FALSE);
  if (n >= 0) ShowGpInActiveView(Field(m_recs[static_cast<size_t>(n)].Code, 7).c_str(), 0);
}

void CLocalExternMngDlg::OnListDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  OnModify();
}

// ---- Delisted page -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLocalPtStkMngDlg, CPropertyPage)
  ON_BN_CLICKED(CLocalPtStkMngDlg::kAdd, OnAdd)
  ON_BN_CLICKED(CLocalPtStkMngDlg::kModify, OnModify)
  ON_BN_CLICKED(CLocalPtStkMngDlg::kRemove, OnRemove)
  ON_BN_CLICKED(CLocalPtStkMngDlg::kShow, OnShow)
  ON_NOTIFY(NM_DBLCLK, CLocalPtStkMngDlg::kList, OnListDblClk)
END_MESSAGE_MAP()

CLocalPtStkMngDlg::CLocalPtStkMngDlg() : CPropertyPage(IDD) {}

BOOL CLocalPtStkMngDlg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  SetupList(ListOf(this, kList), {"品种代码", "品种名称", "原始市场", "原始代码"});
  Refill(-1);
  return TRUE;
}

void CLocalPtStkMngDlg::Refill(int select) {
  m_recs.assign(static_cast<size_t>(g_pLocalStkMng ? g_pLocalStkMng->GetPtStkCount() : 0), LocalPtStkInfo{});
  if (g_pLocalStkMng && !m_recs.empty()) g_pLocalStkMng->GetPtStkList(m_recs.data());
  CListCtrl* list = ListOf(this, kList);
  if (!list) return;
  list->DeleteAllItems();
  for (size_t i = 0; i < m_recs.size(); ++i) {
    const LocalPtStkInfo& r = m_recs[i];
    const int row = list->InsertItem(static_cast<int>(i), Field(r.Code, 7).c_str());
    list->SetItemText(row, 1, Field(r.Name, 9).c_str());
    list->SetItemText(row, 2, ToTradStr(r.nMarket == 0 ? "深" : r.nMarket == 1 ? "沪" : "  "));
    list->SetItemText(row, 3, Field(r.OrgCode, 7).c_str());
    list->SetItemData(row, i);
  }
  SelectRow(list, select);
}

int CLocalPtStkMngDlg::Selected(BOOL tell) {
  const int n = SelectedRecord(ListOf(this, kList), static_cast<int>(m_recs.size()), this, tell);
  if (n == -2) Refill(-1);
  return n;
}

void CLocalPtStkMngDlg::OnAdd() {
  if (!g_pLocalStkMng) return;
  if (g_pLocalStkMng->GetPtStkCount() >= kLocalListMax) {
    AppMessageBox(m_hWnd, "退市品种个数超过限制.", MB_ICONERROR);
    return;
  }
  CLocalPtStkSetDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  g_pLocalStkMng->AddPtStk(dlg.m_Info);
  StoreChanged();
  Refill(g_pLocalStkMng->GetPtStkCount() - 1);
}

void CLocalPtStkMngDlg::OnModify() {
  const int n = Selected(TRUE);
  if (n < 0 || !g_pLocalStkMng) return;
  CLocalPtStkSetDlg dlg(this);
  dlg.m_Info = m_recs[static_cast<size_t>(n)];
  dlg.m_nIndex = n;
  if (dlg.DoModal() != IDOK) return;
  g_pLocalStkMng->ModifyPtStk(dlg.m_Info, n);
  StoreChanged();
  Refill(n);
}

void CLocalPtStkMngDlg::OnRemove() {
  const int n = Selected(TRUE);
  if (n < 0 || !g_pLocalStkMng) return;
  g_pLocalStkMng->DeletePtStk(n);
  StoreChanged();
  Refill(n);
}

void CLocalPtStkMngDlg::OnShow() {
  const int n = Selected(FALSE);
  if (n >= 0) ShowGpInActiveView(Field(m_recs[static_cast<size_t>(n)].Code, 7).c_str(), 0);
}

void CLocalPtStkMngDlg::OnListDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  OnModify();
}

// ---- Sheet -------------------------------------------------------------------------------------

INT_PTR RunLocalStkSheet(CWnd* parent, int firstPage) {
  CPropertySheet sheet(ToTradStr("定制品种管理"), parent, static_cast<UINT>(std::clamp(firstPage, 0, 2)));
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  CLocalIndexMngDlg composite;
  CLocalExternMngDlg external;
  CLocalPtStkMngDlg delisted;
  sheet.AddPage(&composite);
  sheet.AddPage(&external);
  sheet.AddPage(&delisted);
  return sheet.DoModal();
}
