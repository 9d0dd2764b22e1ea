// CIndexParamDlg: the parameter form over the frame, the caption by kind and period, and the
// actions that write the engine's values.
#include "formula/indexparamdlg.h"

#include <cstdio>
#include <cstring>

#include "app/settings/periodtable.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "formula/formulaglue.h"

namespace {

constexpr UINT kMsgKeyDown = 0x0100;
constexpr WPARAM kVkDelete = 0x2E;

}  // namespace

BEGIN_MESSAGE_MAP(CIndexParamDlg, CDialog)
  ON_BN_CLICKED(kIdParamDefaults, OnDefaults)
  ON_BN_CLICKED(kIdParamRemove, OnRemove)
  ON_BN_CLICKED(kIdParamAllPeriods, OnAllPeriods)
END_MESSAGE_MAP()

CIndexParamDlg::CIndexParamDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CIndexParamDlg::SetIndexInfo(int kind, int number, int period, CWnd* owner) {
  m_nKind = kind;
  m_nNumber = number;
  m_nPeriod = period;
  m_pOwner = owner;
}

void CIndexParamDlg::FillForm() {
  m_form.SetIndex(m_nKind, m_nNumber, m_nPeriod, TRUE, FALSE, nullptr);
  m_form.SetIndex(m_nKind, m_nNumber, m_nPeriod, FALSE, FALSE, nullptr);
}

BOOL CIndexParamDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_info = g_pCalcInterface ? g_pCalcInterface->GetIndexInfo(static_cast<BYTE>(m_nKind), m_nNumber) : nullptr;
  if (!m_info) return TRUE;
  if (m_form.CreateOver(this, kIdParamFrame, m_pOwner)) FillForm();
  char name[sizeof m_info->acName + 1] = {};
  std::memcpy(name, m_info->acName, sizeof m_info->acName);
  const char* format = m_nKind == 2   ? "[%s]专家系统指示参数调整 (%s)"
                       : m_nKind == 3 ? "[%s]五彩K线指示参数调整 (%s)"
                                      : "[%s]指标参数调整 (%s)";
  char caption[160];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(caption, sizeof caption, format, name, GetPeriodName(m_nPeriod));
#pragma GCC diagnostic pop
  SetWindowText(ToTradStr(caption));
  if (m_nKind == 0)
    if (CWnd* b = GetDlgItem(kIdParamRemove)) b->ShowWindow(SW_HIDE);
  if (m_info->nParamNum == 0)
    for (UINT id : {kIdParamAllPeriods, kIdParamDefaults})
      if (CWnd* b = GetDlgItem(id)) b->ShowWindow(SW_HIDE);
  return TRUE;
}

void CIndexParamDlg::OnOK() {
  if (m_info && m_form.GetSafeHwnd()) {
    float values[kDescFormParams];
    m_form.GetParamValues(values);
  }
  EndDialog(IDOK);
}

void CIndexParamDlg::OnDefaults() {
  if (!m_info) return;
  for (int k = 0; k < m_info->nParamNum && k < kDescFormParams; ++k)
    VandelSetParamValue(m_info, k, m_nPeriod, m_info->aParam[k].fDefault);
  FillForm();
  if (m_pOwner && m_pOwner->GetSafeHwnd()) m_pOwner->PostMessage(kMsgParamsChanged, 0, 0);
}

void CIndexParamDlg::OnAllPeriods() {
  if (!m_info) return;
  if (AppMessageBox(GetSafeHwnd(), "您确认要将当前的指标参数设置应用到所有的周期上吗?",
                    MB_ICONINFORMATION | MB_OKCANCEL) != IDOK)
    return;
  float values[kDescFormParams];
  m_form.GetParamValues(values);
  for (int k = 0; k < m_info->nParamNum && k < kDescFormParams; ++k)
    for (int p = 0; p < VANDEL_PERIODS; ++p) VandelSetParamValue(m_info, k, p, values[k]);
  EndDialog(IDOK);
}

void CIndexParamDlg::OnRemove() {
  if (m_pOwner && m_pOwner->GetSafeHwnd()) m_pOwner->PostMessage(kMsgKeyDown, kVkDelete, 0);
  EndDialog(IDCANCEL);
}
