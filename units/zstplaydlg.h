// CZstPlayDlg (dialog 515): the intraday replay panel. While it is open the view's intraday chart
// shows the day up to a replay position; the panel moves it with its buttons (message 2246 to the
// view) or plays it forward with timer 8756 at [Play] GzPerMin chart minutes per minute.
#pragma once

#include "platform/ctl/dialog.h"

constexpr UINT kZstPlayTemplate = 515;
constexpr UINT kZstPlayTimer = 8756;
constexpr UINT kZstPlayTickMs = 100;
constexpr UINT kZstPlayDefaultSpeed = 120, kZstPlayMaxSpeed = 600;
constexpr UINT kCmdZstReplay = 33294;

// Timer ticks of 100 ms between two one-minute steps at the speed (1 to 600).
inline UINT ZstPlayTicksPerStep(UINT speed) { return speed ? kZstPlayMaxSpeed / speed : 0; }
// The stored speed, 120 when it lies outside 1 to 600.
UINT ZstPlaySpeedOf(UINT stored);

class CZstPlayDlg : public CDialog {
 public:
  // view: the view that gets the steps and, on closing, command 33294.
  explicit CZstPlayDlg(CWnd* view);

  UINT m_nSpeed = kZstPlayDefaultSpeed;
  int m_bPlaying = 0;
  int m_bTimerRunning = 0;
  int m_nTicks = 0;

  void OnPlay();
  void OnTimerTick();
  // The user.ini the speed is kept in.
  static std::string SettingsFile();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The step message to the view (2246 with the step); the tests record it.
  virtual void SendStep(int step);

 private:
  CWnd* m_pView;
};
