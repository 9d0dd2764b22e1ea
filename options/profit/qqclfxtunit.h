// QQCLFXT_UNIT, the risk analysis unit of the layout views: a 19-pixel title bar with the help
// link over one hosted risk window, which shows the current strategy on each 5446 of the view.
#pragma once

#include <memory>
#include <string>

#include "options/profit/qqypgraphunit.h"

class CQQRiskDlg;

class QQCLFXT_UNIT : public CQQChartUnit {
 public:
  explicit QQCLFXT_UNIT(const UnitCreateInfo* info);
  ~QQCLFXT_UNIT() override;

  // The risk window as a child of the unit's view window.
  BOOL Create();
  void OnSchemeChanged();
  CQQRiskDlg* RiskWindow() const { return m_risk.get(); }
  static std::string HelpAddress();

 protected:
  CWnd* Hosted() const override;
  void DrawHeader(CDC* dc) override;
  void ShowStrategy(WPARAM mode) override;
  std::string HelpPage() const override { return HelpAddress(); }

 private:
  std::unique_ptr<CQQRiskDlg> m_risk;
};
