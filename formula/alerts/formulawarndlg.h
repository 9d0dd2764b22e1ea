// CFormulaWarnDlg (dialog 881), one alert formula: a selection formula of the engine and its
// parameters for a WarnFormulaItem copy the opener copies in before and back after IDOK.
#pragma once

#include "formula/alerts/warnrecords.h"
#include "formula/descformdlg.h"
#include "platform/ctl/dialog.h"
#include "toolkit/colorstatic.h"

class CFormulaWarnDlg : public CDialog {
 public:
  enum { IDD = 881, kHint = 1114, kFormula = 1783, kPeriod = 1782, kFrame = 1784, kUsage = 1592,
         kPanelId = 22528 };
  explicit CFormulaWarnDlg(CWnd* parent = nullptr);

  WarnFormulaItem m_item{};
  int m_bFormulaFixed = 0;   // an existing entry: the formula cannot be changed

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  const CDescFormDlg& Panel() const { return m_panel; }

 private:
  void OnFormulaChange();
  void OnUsage();
  CDescFormDlg m_panel;
  CColorStatic m_hint;
};
