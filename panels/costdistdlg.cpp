// CCostDistSetDlg: the tabs of far and near periods, adding and deleting a period, the decay's
// check and the save of cbset.dat.
#include "panels/costdistdlg.h"

#include <cstdio>

#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "platform/ctl/commonctl.h"
#include "platform/win/commctrl.h"

namespace {


}  // namespace

CCostDistSetDlg::CCostDistSetDlg(CWnd* parent) : CDialog(kCostDistSetTemplate, parent) {}

void CCostDistSetDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kIdcCostDecay, decayEdit);
  DDV_MinMaxFloat(pDX, decayEdit, kCostMinDecay, kCostMaxDecay);
  DDX_Text(pDX, kIdcCostPeriod, periodEdit);
  DDV_MinMaxInt(pDX, periodEdit, kCostMinPeriod, kCostMaxPeriod);
  DDX_Radio(pDX, kIdcCostUniform, shapeRadio);
}

BOOL CCostDistSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CListBox*>(GetDlgItem(kIdcCostList));
  if (list) list->SetItemHeight(0, 16);
  if (!ReadCostDistSettings(CostDistSettingsPath().c_str(), &record)) CostDistDialogDefaults(&record);
  decayEdit = record.decay;
  shapeRadio = record.shape;
  if (auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kIdcCostTab))) {
    tab->InsertItem(0, ToTradStr("远期成本分布"));
    tab->InsertItem(1, ToTradStr("近期成本分布"));
    tab->SetCurSel(0);
  }
  FillList(0);
  return TRUE;
}

int CCostDistSetDlg::SelectedTab() {
  auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kIdcCostTab));
  return tab && tab->GetCurSel() == 1 ? 1 : 0;
}

void CCostDistSetDlg::FillList(int tab) {
  auto* list = static_cast<CListBox*>(GetDlgItem(kIdcCostList));
  if (!list) return;
  list->ResetContent();
  const int n = Count(tab);
  for (int k = 0; k < n && k < kCostPeriods; ++k) {
    char text[32];
    std::snprintf(text, sizeof text, tab == 0 ? "%d周期前成本" : "%d周期内成本", Periods(tab)[k]);
    const int at = list->AddString(ToTradStr(text));
    list->SetItemData(at, static_cast<DWORD_PTR>(Periods(tab)[k]));
  }
  list->SetCurSel(0);
  UpdateData(FALSE);
}

void CCostDistSetDlg::Error(const char* gbText) { AppMessageBox(GetSafeHwnd(), gbText, MB_OK | MB_ICONERROR); }

void CCostDistSetDlg::AddPeriod() {
  if (!UpdateData(TRUE)) return;
  auto* list = static_cast<CListBox*>(GetDlgItem(kIdcCostList));
  if (!list) return;
  const int tab = SelectedTab();
  if (list->GetCount() > 5 || Count(tab) >= kCostPeriods) {
    Error("每种类型最多只能有6个!");
    return;
  }
  if (periodEdit < kCostMinPeriod || periodEdit > kCostMaxPeriod) return;
  for (int i = 0; i < list->GetCount(); ++i)
    if (static_cast<int>(list->GetItemData(i)) == periodEdit) {
      Error("不要重复用一个参数!");
      return;
    }
  Periods(tab)[Count(tab)] = static_cast<int16_t>(periodEdit);
  ++Count(tab);
  char text[32];
  std::snprintf(text, sizeof text, tab == 0 ? "%d周期前成本" : "%d周期内成本", periodEdit);
  const int sel = list->GetCurSel();
  const int at = list->InsertString(sel < 0 ? 0 : sel + 1, ToTradStr(text));
  list->SetItemData(at, static_cast<DWORD_PTR>(periodEdit));
  list->SetCurSel(at);
}

void CCostDistSetDlg::DeletePeriod() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kIdcCostList));
  if (!list || list->GetCount() <= 0) return;
  const int sel = list->GetCurSel();
  if (sel < 0) return;
  const int period = static_cast<int>(list->GetItemData(sel));
  const int tab = SelectedTab();
  int16_t* p = Periods(tab);
  for (int k = 0; k < kCostPeriods;) {
    if (p[k] != period || k >= Count(tab)) {
      ++k;
      continue;
    }
    for (int j = k; j < kCostPeriods - 1; ++j) p[j] = p[j + 1];
    p[kCostPeriods - 1] = 0;
    --Count(tab);
  }
  list->DeleteString(sel);
  if (sel > 0) list->SetCurSel(sel - 1);
  else if (list->GetCount() > 0) list->SetCurSel(0);
}

void CCostDistSetDlg::OnOK() {
  // A decay out of its range is named by its own message, before the data exchange's.
  char text[64] = {};
  GetDlgItemText(kIdcCostDecay, text, sizeof text);
  float decay = 0;
  if (std::sscanf(text, "%f", &decay) != 1 || decay > kCostMaxDecay || decay < kCostMinDecay) {
    Error("衰减系数不能超出0.1～10之间!");
    return;
  }
  if (!UpdateData(TRUE)) return;
  record.decay = decayEdit;
  record.shape = shapeRadio;
  record.flag = 1;
  for (int tab = 0; tab < 2; ++tab)
    for (int k = Count(tab); k < kCostPeriods; ++k) Periods(tab)[k] = 0;
  WriteCostDistSettings(CostDistSettingsPath().c_str(), record);
  EndDialog(IDOK);
}

BOOL CCostDistSetDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == kIdcCostAdd) {
      AddPeriod();
      return TRUE;
    }
    if (LOWORD(wParam) == kIdcCostDelete) {
      DeletePeriod();
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CCostDistSetDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* h = reinterpret_cast<const NMHDR*>(lParam);
  if (h && h->idFrom == kIdcCostTab && h->code == static_cast<UINT>(TCN_SELCHANGE)) {
    UpdateData(TRUE);
    FillList(SelectedTab());
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

INT_PTR RunCostDistDialog(CWnd* parent, CostDistSettings* record) {
  CCostDistSetDlg dlg(parent);
  const INT_PTR r = dlg.DoModal();
  if (r == IDOK && record) *record = dlg.record;
  return r;
}
