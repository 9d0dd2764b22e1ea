// The quick order's contract rows.
#include "addin/pages/setoptionksxd.h"

#include <cstdio>
#include <strings.h>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "platform/ctl/ddx.h"
#include "platform/sys/codepage.h"

namespace {

// Edits the nine contract-and-quantity rows of the quick order. Opening the page sends request
// 1296; the answer arrives as a window message, fills the nine combos with the same contracts and
// then restores the saved rows from QuickOrderList by position. Changes stay in the controls until
// Apply rebuilds that list from them, so row index and list index have to keep matching. Text is
// converted between the display encoding and GBK on its way to and from the combos.
std::string ComboText(CComboBox* box) {
  int sel = box->GetCurSel();
  if (sel < 0) return "";
  char t[64] = {};
  box->GetLBText(sel, t);
  return ShownTextToGb(t);
}

void CopyCut(char* out, size_t size, const std::string& text) { std::snprintf(out, size, "%s", text.c_str()); }

}  // namespace

// Row i here stands for entry i of QuickOrderList; reordering the rows would pair saved entries
// with other labels, and the label check in OnAnswer would then skip them.
const CSetOptionKSXD::Row CSetOptionKSXD::kRowIds[kRows] = {
    {4148, 4126, 4168}, {4149, 4127, 4169}, {4150, 4130, 4131}, {4151, 4132, 4133}, {4152, 4134, 4135},
    {4153, 4136, 4137}, {4170, 4138, 4139}, {4171, 4140, 4141}, {4172, 4142, 4143}};

CFeatureObject* CreateSetOptionKSXD() { return new CSetOptionKSXD; }

CSetOptionKSXD::CSetOptionKSXD() : CSettingDlg(kDlgSetQuickOrder) {}

void CSetOptionKSXD::DoDataExchange(CDataExchange* pDX) {
  CSettingDlg::DoDataExchange(pDX);
  if (!m_attached) {
    m_attached = true;
    for (int i = 0; i < kRows; ++i) DDX_Control(pDX, kRowIds[i].combo, m_combos[i]);
  }
  DDX_Check(pDX, 4167, m_confirm);
}

BOOL CSetOptionKSXD::OnInitDialog() {
  CSettingDlg::OnInitDialog();
  m_confirm = g_nQuickOrderConfirm ? 1 : 0;
  UpdateData(FALSE);
  IJelkClient* client = nullptr;
  // Without a client nothing is asked and the combos stay empty.
  if (IJelkJob* job = NewRequest(m_binding.port, &client, false)) {
    job->Reset(0);
    job->SetFunction(1296);
    job->SetField(121, RequestUserId(client).c_str(), 0);
    job->Submit(m_hWnd, kMsgJobAnswer, 1296, 0);
    job->Release();
    client->Release();
  }
  return TRUE;
}

LRESULT CSetOptionKSXD::OnAnswer(WPARAM handle) {
  IAddinPort* port = m_binding.port;
  IJelkJob* job = port ? port->GetAnswer(handle) : nullptr;
  if (!job) {
    if (m_binding.gui) m_binding.gui->MessageBox(GetResString(15078), "提示", MB_ICONHAND, m_hWnd, 0);
    return -1;
  }
  CJobHolder hold(job);
  if ((job->GetTag() & 0xFFFF) != 1296) return 0;
  if (job->HasError()) return -1;
  bool wide = DataSetting(&GGQQ_DATA::qsid) == 102;
  // Clears earlier contracts first, so a repeated answer does not list them twice.
  for (CComboBox& box : m_combos) box.ResetContent();
  job->MoveFirst();
  while (job->NextRow(0)) {
    std::string code = JobField(job, wide ? 502 : 391, 32);
    for (CComboBox& box : m_combos) box.AddString(QelGbToDisplay(code.c_str()).c_str());
  }
  for (CComboBox& box : m_combos) box.SetCurSel(0);
  int n = 0;
  for (const KSXD_ITEM& item : QuickOrderList) {
    if (n >= kRows) break;
    const Row& row = kRowIds[n];
    std::string label = DlgItemTextGb(this, row.label);
    // A saved entry counts only if its label still equals the row's, ignoring case; n moves on
    // either way, so a mismatch does not shift later rows.
    if (strcasecmp(ShownTextToGb(QelGbToDisplay(item.hydmxl).c_str()).c_str(), label.c_str()) == 0) {
      // A contract no longer listed gives -1, which clears the combo, and the quantity is blanked
      // with it.
      int at = m_combos[n].FindStringExact(-1, QelGbToDisplay(item.hydm).c_str());
      m_combos[n].SetCurSel(at);
      SetDlgItemTextGb(this, row.edit, at >= 0 ? item.sljs : "");
    }
    ++n;
  }
  port->SetCachedResult(ContractListKey(1296).c_str(), job, 0);
  return 0;
}

void CSetOptionKSXD::OnContractChosen(int row) {
  if ((int)QuickOrderList.size() <= row) return;
  auto it = QuickOrderList.begin();
  std::advance(it, row);
  // Choosing another contract than the saved one restarts the quantity at 1; going back to the
  // saved one leaves the edit as it stands.
  if (ComboText(&m_combos[row]) != it->hydm) SetDlgItemTextGb(this, kRowIds[row].edit, "1");
}

LRESULT CSetOptionKSXD::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgFeatureOpen) return 0;
  if (message == kMsgJobAnswer) return OnAnswer(wParam);
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE)
    for (int i = 0; i < kRows; ++i)
      if (LOWORD(wParam) == kRowIds[i].combo) {
        OnContractChosen(i);
        return 0;
      }
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == 4167) {
    UpdateData(TRUE);
    return 0;
  }
  return CSettingDlg::WindowProc(message, wParam, lParam);
}

int CSetOptionKSXD::Apply(int code) {
  if ((code & 0xF0000000) != 0 || code == 2) return 1;
  UpdateData(TRUE);
  // Nine entries are written whatever the combos hold, so positions survive: a row with no
  // selection and an empty edit is kept with an empty code and quantity 0.
  QuickOrderList.clear();
  for (int i = 0; i < kRows; ++i) {
    KSXD_ITEM item = {};
    CopyCut(item.hydmxl, sizeof item.hydmxl, DlgItemTextGb(this, kRowIds[i].label));
    CopyCut(item.hydm, sizeof item.hydm, ComboText(&m_combos[i]));
    std::string base = DlgItemTextGb(this, kRowIds[i].edit);
    CopyCut(item.sljs, sizeof item.sljs, base.empty() ? "0" : base);
    QuickOrderList.push_back(item);
  }
  g_nQuickOrderConfirm = m_confirm;
  // The rows reach the settings file when the host next saves the add-in's settings.
  IAddinPort* port = m_binding.port;
  if (port && port->GetHostMode() == 0) port->NotifyChange(5, 0);
  return 1;
}
