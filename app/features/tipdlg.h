// The tip of the day (dialog 171): one line of Tips.dat a start, chosen by the settings' tip
// number, with previous and next, and the show-at-start box.
#pragma once

#include <string>

#include "platform/ctl/dialog.h"
#include "platform/sys/files.h"

class CTipDlg : public CDialog {
 public:
  enum { IDD = 171 };
  static constexpr int kIdcStartup = 1001;
  static constexpr int kIdcNext = 1002;
  static constexpr int kIdcPrev = 1003;
  static constexpr int kIdcText = 1004;

  explicit CTipDlg(CWnd* parent = nullptr);
  ~CTipDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  // The GB tip for the settings' tip number, the number set back to 0 when the file is shorter.
  std::string CurrentTip();
  const std::string& ShownText() const { return m_shown; }   // display text
  BOOL FileMissing() const { return m_missing; }

 protected:
  afx_msg void OnNextTip();
  afx_msg void OnPrevTip();
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowTip();
  CStdioFile m_file;
  BOOL m_missing = FALSE;
  std::string m_shown;
  CBrush m_white;
};
