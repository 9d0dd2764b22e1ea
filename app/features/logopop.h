// The logo pop-up (dialog 11012): an animated picture of the image module for about a second
// before the login, sized to the picture, closed by its own timer.
#pragma once

#include <string>

#include "extlibs/qelimage/qelimage.h"
#include "platform/ctl/dialog.h"

class CLogoPopDlg : public CDialog {
 public:
  enum { IDD = 11012 };
  static constexpr UINT kTimerClose = 256;
  static constexpr UINT kClosePeriod = 1180;

  explicit CLogoPopDlg(CWnd* parent = nullptr);
  std::string m_strFile;   // the picture's full path (GB)

  BOOL OnInitDialog() override;
  void OnCancel() override;
  IQelGP* Picture() const { return m_picture; }

 protected:
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  // The picture window made, loaded, sized to the picture and started.
  void MakePicture();
  IQelGP* m_picture = nullptr;
};

// Start-up: the pop-up with logo.gif of the program folder when the broker file allows it and the
// file exists. 1 when it ran.
int ShowLogoGif();
