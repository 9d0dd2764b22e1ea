// QQCLFXT_UNIT, the risk analysis unit of the layout views: a 19-pixel title bar with the help
// link over one hosted risk window, which shows the current strategy on each 5446 of the view.
#pragma once

#include <memory>
#include <string>

#include "units/unitbase.h"

class CDC;
class CQQRiskDlg;

class QQCLFXT_UNIT : public CUnitBase {
 public:
  explicit QQCLFXT_UNIT(const UnitCreateInfo* info);
  ~QQCLFXT_UNIT() override;

  // The risk window as a child of the unit's view window.
  BOOL Create();
  void OnSchemeChanged();
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  CQQRiskDlg* RiskWindow() const { return m_risk.get(); }
  static std::string HelpAddress();

  CRect helpLink{110, 0, 160, 18};
  int hover = 0;

 private:
  void Draw(CDC* target);
  void DrawTitleBar(CDC* dc);
  std::unique_ptr<CQQRiskDlg> m_risk;
};
