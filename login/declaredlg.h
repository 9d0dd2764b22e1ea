// CDeclareDlg, the risk-disclosure dialog 11009: the broker's statement file of the program
// folder shown read-only, agreement only after the confirmation box is ticked.
#pragma once

#include <string>

#include "platform/ctl/commonctl.h"
#include "platform/ctl/dialog.h"

class CDeclareDlg : public CDialog {
 public:
  enum { IDD = 11009 };
  static constexpr int kIdcText = 1474;
  static constexpr int kIdcConfirm = 1958;

  explicit CDeclareDlg(CWnd* pParent = nullptr);

  std::string m_strTitle = "风险披露声明";     // GB
  std::string m_strFile = "declare.txt";        // relative to the program folder
  std::string m_strConfirmText;                 // GB; empty keeps the template's text
  int m_bConfirmed = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;

 protected:
  afx_msg void OnConfirmClicked();
  afx_msg void OnLink(NMHDR* pNotify, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  CRichEditCtrl m_text;
};

// The statement file of the program folder exists and is not empty.
bool DeclareFileShown(const char* name = "declare.txt");
