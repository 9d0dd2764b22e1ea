// The About dialog (103): title and version, the builds of the kernel and the trading host, the
// edition's features, the quote-source remark, the risk notice, free memory and disk, the vendor
// link, and the credits that replace them on the credits button.
#pragma once

#include <string>

#include "app/features/credits.h"
#include "platform/ctl/dialog.h"
#include "toolkit/linkstatic.h"

// Set by the data-download dialog's key sequence: the About dialog then shows the credits after
// five minutes.
extern int g_bShowHiddenCredits;

// The version line (GB): caption, shared-mode note, "V" and the version.
std::string AboutVersionLine();
// The build and edition lines (GB) as control 1312 shows them.
std::string AboutBuildText(const char* buildNo);
std::string AboutEditionText();

class CAboutDlg : public CDialog {
 public:
  enum { IDD = 103 };
  static constexpr int kIdcLink = 1241, kIdcName2 = 1244, kIdcTradeLabel = 2098, kIdcQuoteLabel = 2099;
  static constexpr int kIdcVersion = 1243, kIdcBuild = 1312, kIdcSource = 1726, kIdcRisk = 1242;
  static constexpr int kIdcDisk = 1048, kIdcMemory = 1049;
  static constexpr int kIdcBarcode = 2204, kIdcBarAbout = 2206, kIdcFrame = 4824;
  static constexpr int kIdcIcon = 4830, kIdcRights = 4831, kIdcCredits = 1602;
  static constexpr UINT kMsgLink = 6467;
  static constexpr UINT kTimerCredits = 32;

  CAboutDlg();
  ~CAboutDlg() override;
  BOOL OnInitDialog() override;
  CCreditsDlg* Credits() const { return m_pCredits; }

 protected:
  afx_msg void OnCreditsButton();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  afx_msg LRESULT OnLink(WPARAM, LPARAM);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void SetPictureFrame(int id, const char* file);
  void ShowAboutControls(BOOL show);
  CLinkStatic m_link;
  CCreditsDlg* m_pCredits = nullptr;
  CBitmap m_barcode, m_barAbout;
  CBrush m_white;
};

// The About command: Connect.cfg [Other] AboutURL opens that page instead of the dialog.
void RunAbout();
