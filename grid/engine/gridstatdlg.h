// CGridStatDlg: the weighting of the quote grid's mean row (dialog 667), kept in the user
// setting GridHZType.
#pragma once

#include "platform/ctl/dialog.h"

class CGridStatDlg : public CDialog {
 public:
  enum { IDD = 667, kEqual = 1853 };
  explicit CGridStatDlg(CWnd* parent = nullptr);
  int weightType = 0;
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

// Runs the dialog; TRUE when it closed with OK and the weighting changed (the grid repaints then).
BOOL RunGridStatDlg(CWnd* parent);
