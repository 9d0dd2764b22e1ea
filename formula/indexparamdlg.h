// CIndexParamDlg (dialog 501): the parameters of the indicator, expert system or colour K-line of
// a chart window, edited in place in the engine through the parameter form, with defaults, all
// periods and removal.
#pragma once

#include "formula/descformdlg.h"
#include "platform/ctl/dialog.h"

constexpr UINT kIdParamFrame = 1409, kIdParamDefaults = 1617, kIdParamRemove = 1624,
               kIdParamAllPeriods = 1625;

class CIndexParamDlg : public CDialog {
 public:
  enum { IDD = 501 };
  explicit CIndexParamDlg(CWnd* parent = nullptr);

  // Kind 0 indicator, 2 expert system, 3 colour K-line; the owner chart window is told of changes.
  void SetIndexInfo(int kind, int number, int period, CWnd* owner);

  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDefaults();
  afx_msg void OnRemove();
  afx_msg void OnAllPeriods();
  DECLARE_MESSAGE_MAP()

  CDescFormDlg& Form() { return m_form; }

 private:
  void FillForm();

  int m_nKind = 0;
  int m_nNumber = 0;
  int m_nPeriod = 0;
  CWnd* m_pOwner = nullptr;
  tag_INDEXINFO* m_info = nullptr;
  CDescFormDlg m_form;
};
