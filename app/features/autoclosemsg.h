// A message box that closes itself (dialog 625): the message in red and a countdown "mm:ss";
// it ends with OK when the countdown runs out or the user presses OK.
#pragma once

#include <string>

#include "platform/ctl/dialog.h"
#include "toolkit/colorstatic.h"

class CAutoCloseMsgDlg : public CDialog {
 public:
  enum { IDD = 625 };
  static constexpr int kIdcMessage = 1726;
  static constexpr int kIdcCountdown = 1727;
  static constexpr UINT kTimerCountdown = 2083;

  explicit CAutoCloseMsgDlg(CWnd* parent = nullptr);
  // Display text, set before the dialog runs.
  std::string m_strMessage;
  int m_nSeconds = 60;

  BOOL OnInitDialog() override;
  // One countdown tick (what timer 2083 does).
  void Tick();

 protected:
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  CColorStatic m_message, m_countdown;
};
