// CBlockNameDlg (dialog 376): the name and the short name of a new custom sector or of one that
// gets a new name; the short name fills from the name's pinyin initials while the user types.
#pragma once

#include <string>

#include "platform/ctl/dialog.h"
#include "toolkit/numedit.h"

class CBlockNameDlg : public CDialog {
 public:
  enum { IDD = 376, kName = 1290, kStem = 1037 };
  explicit CBlockNameDlg(CWnd* parent = nullptr);
  // GB texts set before DoModal and read, trimmed, after IDOK.
  std::string m_strName;
  std::string m_strStem;
  BOOL m_bNew = FALSE;

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnNameChange();
  DECLARE_MESSAGE_MAP()

 private:
  CNumEdit m_stemEdit{kEditFileName};
  BOOL m_filling = FALSE;
};

// The dialog as the chooser's create and rename run it: TRUE on OK with the texts.
BOOL AskBlockName(CWnd* parent, BOOL isNew, std::string* name, std::string* stem);
