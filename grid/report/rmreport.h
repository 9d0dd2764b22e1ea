// RMREPORT_UNIT, the sector-ranking unit of the custom layouts: the sector analysis grid in hosted
// mode inside the host window "hidef10wnd", opening a sector in the layout (9025 passed on as
// the view notice 5424).
#pragma once

#include <memory>

#include "grid/report/blockgrid.h"
#include "platform/wnd/wnd.h"
#include "units/hostunit.h"

class CRmReportCtrl;
class RMREPORT_UNIT;

constexpr UINT kIdRmReportWnd = 34023;
constexpr UINT kMsgRmOpenSector = 9025;

class CRmReportWnd : public CWnd {
 public:
  explicit CRmReportWnd(CRmReportCtrl* ctrl) : m_pCtrl(ctrl) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void KeyDown(UINT vk);
  CRmReportCtrl* m_pCtrl;
};

class CRmReportCtrl {
 public:
  CRmReportCtrl(RMREPORT_UNIT* owner, const UnitCreateInfo& info);
  virtual ~CRmReportCtrl();
  // The host window in the parent (made once), the grid sized to it and set to the stored kind.
  int CreateHost(HWND parent);
  // The 30-second rebuild of today's figures while a layout is the active view.
  void OnTimer();

  CBlockAnalyGrid grid;
  int timerArmed = 1;
  RMREPORT_UNIT* owner = nullptr;
  std::unique_ptr<CRmReportWnd> hostWnd;
  UnitCreateInfo createInfo;
  HWND parentWnd = nullptr;
};

class RMREPORT_UNIT : public CComponentUnit {
 public:
  explicit RMREPORT_UNIT(const UnitCreateInfo& info);
  ~RMREPORT_UNIT() override;
  LRESULT Show(HWND container) override;
  void Arrange(int width, int height) override;
  LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint() override;
  CRmReportCtrl* Ctrl() const { return m_pCtrl.get(); }

 private:
  std::unique_ptr<CRmReportCtrl> m_pCtrl;
};

// The active view is a custom layout view.
bool IsLayoutViewActive();
// The clock lies within the trading sessions of the day widened by `minutes` on both ends.
bool IsInWidenedSession(int minutes);
