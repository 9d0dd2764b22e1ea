// The main frame's pop-up commands: the tip of the day (182, also at the start-up message when
// StartTips is set) and the custom-sector sheet (9061), whose runner the program installs.
#include "app/features/splash.h"
#include "app/features/tipdlg.h"
#include "app/settings/usersettings.h"
#include "frame/mainframe.h"

namespace {
CustomSectorSheetRunner g_pfnRunCustomSectorSheet = nullptr;
}

void SetCustomSectorSheetRunner(CustomSectorSheetRunner run) { g_pfnRunCustomSectorSheet = run; }

void CMainFrame::OnTipOfDay() {
  CTipDlg dlg(this);
  dlg.DoModal();
}

void CMainFrame::OnCustomSectorOptions() {
  if (g_pfnRunCustomSectorSheet) g_pfnRunCustomSectorSheet(this);
}

void CMainFrame::ShowStartupPopups() {
  HideSplash();
  if (UserSettings.StartTips) OnTipOfDay();
}
