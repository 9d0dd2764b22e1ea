// The option reminders' settings page.
#include "addin/pages/setoptionggqq.h"

#include "addin/core/config.h"
#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/res/dialogs.h"
#include "platform/ctl/ddx.h"
#include "platform/win/commctrl.h"

// Moves four GGQQ option settings between the shared settings record and the controls of a
// settings page. Opening the page copies the record into the members and shows them. Control
// messages bring edits back into the members, and Apply writes them to the record, saves the
// profile and tells the host. A counter separates the page's own updates of the ratio edit from
// the user's typing.
CFeatureObject* CreateSetOptionGGQQ() { return new CSetOptionGGQQ; }

CSetOptionGGQQ::CSetOptionGGQQ() : CSettingDlg(kDlgSetReminders) {}

void CSetOptionGGQQ::DoDataExchange(CDataExchange* pDX) {
  CSettingDlg::DoDataExchange(pDX);
  // DoDataExchange runs on each UpdateData, but a control may be attached only once, so the flag
  // limits DDX_Control to the first pass.
  if (!m_attached) {
    m_attached = true;
    DDX_Control(pDX, 4286, m_ratioEdit);
  }
  DDX_Text(pDX, 4286, m_ratio);
  DDX_Check(pDX, 4127, m_queryReminder);
  DDX_Check(pDX, 4128, m_orderBox);
  DDX_Check(pDX, 4129, m_orderText);
}

BOOL CSetOptionGGQQ::OnInitDialog() {
  CSettingDlg::OnInitDialog();
  if (!IsQsidGroupA(DataSetting(&GGQQ_DATA::qsid)))
    for (int id : {4309, 4310, 4311, 4286, 4077}) ShowDlgItem(this, id, false);
  m_ratio = DataSetting(&GGQQ_DATA::GGQQJWTXRATIO);
  m_queryReminder = DataSetting(&GGQQ_DATA::GGQQKCMESSAGE);
  m_orderBox = DataSetting(&GGQQ_DATA::GGQQKCMESBOX);
  m_orderText = DataSetting(&GGQQ_DATA::GGQQKCMESTEXT);
  ShowValues();
  return TRUE;
}

void CSetOptionGGQQ::ShowValues() {
  // Filling the edit raises EN_CHANGE before UpdateData returns; while the count is above zero,
  // WindowProc skips the number check for it.
  ++m_showing;
  UpdateData(FALSE);
  --m_showing;
}

LRESULT CSetOptionGGQQ::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgFeatureOpen || message == kMsgJobAnswer) return 0;
  if (message == WM_NOTIFY && lParam && reinterpret_cast<NMHDR*>(lParam)->code == (UINT)UDN_DELTAPOS &&
      reinterpret_cast<NMHDR*>(lParam)->idFrom == 4077) {
    StepQuantityEdit(&m_ratioEdit, true, 1, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
    // Takes the stepped text into m_ratio first; ShowValues would otherwise write the old number
    // back over it.
    UpdateData(TRUE);
    ShowValues();
    InvalidateDlgItem(this, 4286);
    m_ratioEdit.SetFocus();
    m_ratioEdit.SetSel(0, -1);
    return 0;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && LOWORD(wParam) == 4286) {
    if (!m_showing) OnNumberEditChange(this, &m_ratioEdit, 10, -1);
    return 0;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    int* value = LOWORD(wParam) == 4127 ? &m_queryReminder : LOWORD(wParam) == 4128 ? &m_orderBox
                 : LOWORD(wParam) == 4129 ? &m_orderText : nullptr;
    if (value) {
      // The box flips the value; the dialog shows it again.
      UpdateData(TRUE);
      return 0;
    }
  }
  return CSettingDlg::WindowProc(message, wParam, lParam);
}

int CSetOptionGGQQ::Apply(int code) {
  // These cases return 1 with the stored settings untouched.
  if ((code & 0xF0000000) != 0 || code == 2 || !g_pGGQQData) return 1;
  UpdateData(TRUE);
  g_pGGQQData->GGQQJWTXRATIO = m_ratio;
  g_pGGQQData->GGQQKCMESSAGE = m_queryReminder;
  g_pGGQQData->GGQQKCMESBOX = m_orderBox;
  g_pGGQQData->GGQQKCMESTEXT = m_orderText;
  IAddinPort* port = m_binding.port;
  SaveUserProfile(port, 1);
  if (port && port->GetHostMode() == 0) port->NotifyChange(5, 0);
  return 1;
}
