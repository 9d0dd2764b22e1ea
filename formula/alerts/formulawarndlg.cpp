// CFormulaWarnDlg: the kind-1 formula list, the hidden period list, the parameter panel over the
// frame, the usage text and OK's checks (statistics data need the fund-flow data).
#include "formula/alerts/formulawarndlg.h"

#include <cstdio>
#include <cstring>

#include "app/predicates.h"
#include "app/settings/periodtable.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "formula/formulaglue.h"
#include "platform/ctl/controls.h"

namespace {
// Alerts set in this dialog use this period, whatever period the item came with.
constexpr int kAlertPeriod = kPeriodDay;

int FormulaCount() { return g_pCalcInterface ? g_pCalcInterface->GetIndexNum(1) : 0; }
// Returns null without an engine or for a negative number, so callers must test the result before
// using it.
const tag_INDEXINFO* Formula(int number) {
  return g_pCalcInterface && number >= 0 ? g_pCalcInterface->GetIndexInfo(1, number) : nullptr;
}
}  // namespace

CFormulaWarnDlg::CFormulaWarnDlg(CWnd* parent) : CDialog(static_cast<UINT>(IDD), parent) {}

BOOL CFormulaWarnDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_hint.SubclassDlgItem(kHint, this)) {
    m_hint.SetTextColor(RGB(240, 0, 0));
    m_hint.SetText(ToTradStr("如果选股公式中用到历史数据,请下载日线数据,确保数据完整"));
  }
  auto* formulas = static_cast<CComboBox*>(GetDlgItem(kFormula));
  auto* periods = static_cast<CComboBox*>(GetDlgItem(kPeriod));
  for (CComboBox* box : {formulas, periods})
    if (box) box->SetItemHeight(0, 16);
  if (formulas && m_bFormulaFixed) formulas->EnableWindow(FALSE);
  if (CWnd* frame = GetDlgItem(kFrame)) {
    CRect r;
    frame->GetWindowRect(&r);
    // The frame's rectangle comes in screen coordinates, while the panel is placed as a child of
    // the dialog and needs client coordinates.
    ScreenToClient(&r);
    r.DeflateRect(4, 4);
    r.top += 10;
    m_panel.CreateIn(this, r, this);
    m_panel.HideParams();
  }
  const int count = FormulaCount();
  // OnFormulaChange takes the selected row as the formula number, so the list has to keep the
  // engine's numbering order.
  for (int i = 0; formulas && i < count; ++i) {
    const tag_INDEXINFO* info = Formula(i);
    if (!info) continue;
    // The buffers start zeroed and the fields are copied at full width, so a field shorter than
    // its buffer is terminated even when it has no zero of its own.
    char name[15] = {}, desc[51] = {}, line[96];
    std::memcpy(name, info->acName, sizeof info->acName);
    std::memcpy(desc, info->acDesc, sizeof info->acDesc);
    std::snprintf(line, sizeof line, "%-12s - %-16s", name, desc);
    formulas->AddString(ToTradStr(line));
  }
  // A new item, with number -1, starts on the first formula. If there are no formulas it stays
  // negative and the panel is not filled.
  if (count > 0 && m_item.nFormula < 0) m_item.nFormula = 0;
  // A stored number beyond the current list selects nothing instead of a wrong row.
  if (formulas) formulas->SetCurSel(m_item.nFormula < count ? m_item.nFormula : -1);
  for (int i = 0; periods && i < g_nPeriodCount; ++i) periods->AddString(ToTradStr(g_PeriodTable[i].name));
  if (periods) periods->SetCurSel(FindPeriodIndex(m_item.nPeriod, FALSE));
  // The item is moved to the alert period before the panel is filled, so the parameters shown and
  // the period saved belong together.
  m_item.nPeriod = kAlertPeriod;
  if (m_item.nFormula >= 0) m_panel.SetIndex(1, m_item.nFormula, kAlertPeriod, FALSE, FALSE, nullptr);
  return TRUE;
}

void CFormulaWarnDlg::OnFormulaChange() {
  auto* formulas = static_cast<CComboBox*>(GetDlgItem(kFormula));
  const int row = formulas ? formulas->GetCurSel() : -1;
  // Choosing the current formula again returns early, so parameters already typed into the panel
  // are not replaced. A row of -1 means nothing is selected.
  if (row < 0 || row == m_item.nFormula) return;
  m_item.nFormula = row;
  // The old formula's fields are hidden before the new ones are set, since the new formula may
  // have fewer parameters.
  m_panel.HideParams();
  m_panel.SetIndex(1, row, m_item.nPeriod, FALSE, FALSE, nullptr);
}

void CFormulaWarnDlg::OnUsage() {
  const tag_INDEXINFO* info = Formula(m_item.nFormula);
  if (!info) return;
  char name[15] = {};
  std::memcpy(name, info->acName, sizeof info->acName);
  CIndexHelpDlg help(this);
  help.SetIndex(1, name);
  help.DoModal();
}

// The checks come before anything is written to the item's name and parameters. A failed check
// returns without calling the base class, which keeps the dialog open for another choice.
void CFormulaWarnDlg::OnOK() {
  const tag_INDEXINFO* info = Formula(m_item.nFormula);
  if (!info) return;
  if ((info->dwFlags & IOF_STATDATA) && !IsFundFlowOn()) {
    AppMessageBox(GetSafeHwnd(), "当前使用的指标需要统计数据，但本程序不支持统计数据的实时同步.",
                  MB_ICONINFORMATION);
    return;
  }
  // CalcFormulaWarn finds the formula by this name, so it must be saved along with the number.
  // Clearing the field first removes the tail of a longer earlier name.
  std::memset(m_item.Name, 0, sizeof m_item.Name);
  std::memcpy(m_item.Name, info->acName, strnlen(info->acName, sizeof info->acName));
  std::memset(m_item.Params, 0, sizeof m_item.Params);
  if (m_item.nFormula >= 0) {
    float values[kDescFormParams] = {};
    m_panel.GetParamValues(values);
    // The loop is bounded by both the item's 16 slots and the panel's count; slots the panel does
    // not supply stay 0 from the clearing above.
    for (int i = 0; i < 16 && i < kDescFormParams; ++i) m_item.Params[i] = values[i];
  }
  CDialog::OnOK();
}

// Only the formula box's selection change and the usage button's click are handled here.
// Everything else, OK included, must go on to the base class, or OnOK would not be reached.
BOOL CFormulaWarnDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == kFormula && HIWORD(wParam) == CBN_SELCHANGE) {
    OnFormulaChange();
    return TRUE;
  }
  if (id == kUsage && HIWORD(wParam) == BN_CLICKED) {
    OnUsage();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}
