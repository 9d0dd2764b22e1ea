// The self-closing message: a one-second countdown that ends the dialog as OK at zero.
#include "app/features/autoclosemsg.h"

#include <cstdio>

#include "app/util/tradstr.h"
#include "comm/configreaders.h"

// Shows m_strMessage and lets timer kTimerCountdown call Tick each second until m_nSeconds is used
// up, which ends the dialog through OnOK.
BEGIN_MESSAGE_MAP(CAutoCloseMsgDlg, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CAutoCloseMsgDlg::CAutoCloseMsgDlg(CWnd* parent) : CDialog((UINT)IDD, parent) {}

BOOL CAutoCloseMsgDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_message.SubclassDlgItem(kIdcMessage, this);
  m_countdown.SubclassDlgItem(kIdcCountdown, this);
  m_message.SetTextColor(RGB(255, 0, 0));
  m_message.SetText(m_strMessage.c_str());
  SetWindowText(ToTradStr(g_szCaption));
  SetTimer(kTimerCountdown, 1000, nullptr);
  return TRUE;
}

void CAutoCloseMsgDlg::Tick() {
  // Counts before showing: from 60 the first tick writes "00:59", and the sixtieth writes "00:00"
  // and closes at once. A start value of zero or less closes on the first tick without writing.
  if (m_nSeconds > 0) {
    --m_nSeconds;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", m_nSeconds / 60, m_nSeconds % 60);
    m_countdown.SetText(text);
  }
  if (m_nSeconds <= 0) {
    KillTimer(kTimerCountdown);
    OnOK();
  }
}

void CAutoCloseMsgDlg::OnTimer(UINT_PTR id) {
  if (id == kTimerCountdown) Tick();
  else CDialog::OnTimer(id);
}
