// The order-program choice of the start-up and of command 32922.
#include "frame/wtchoice.h"

#include <cstdio>

#include "app/appdirs.h"
#include "app/settings/brokerpages.h"
#include "app/settings/usersettings.h"
#include "frame/mainframe.h"
#include "platform/sys/profile.h"
#include "trade/wtprogseldlg.h"

// Turns the broker file's non-empty program names into dialog rows and turns the picked row back
// into its slot, the number that is stored and returned. The two differ once a name is missing:
// with names 0 and 2 set, row 1 is slot 2. A pick goes to the settings in memory first and then to
// the user's ini file, so the menu handler can drop the result.
WtProgramRows ConfiguredWtPrograms() {
  WtProgramRows rows;
  const char* names[3] = {g_BrokerPages.addedWtName, g_BrokerPages.addedWt1Name, g_BrokerPages.addedWt2Name};
  for (int slot = 0; slot < 3; ++slot) {
    if (!names[slot][0]) continue;
    std::snprintf(rows.names[rows.count], sizeof rows.names[rows.count], "%.49s", names[slot]);
    rows.slots[rows.count++] = slot;
  }
  return rows;
}

int ChooseWtProgram(CWnd* owner, int current) {
  const WtProgramRows rows = ConfiguredWtPrograms();
  if (rows.count == 0) return current;
  int chosen = current;
  bool picked = false;
  // A cancel ends the loop only when a slot was chosen before; with `chosen` below 0 a fresh
  // dialog is shown.
  do {
    CWtProgSelDlg dlg(owner);
    dlg.m_nCount = rows.count;
    for (int i = 0; i < rows.count; ++i) {
      std::snprintf(dlg.m_szNames[i], kWtProgNameSize, "%s", rows.names[i]);
      if (rows.slots[i] == chosen) dlg.m_nCurrent = i;
    }
    const INT_PTR answer = dlg.DoModal();
    if (answer == -1) return current;   // no dialog: nothing chosen, nothing stored
    if (answer == IDOK && dlg.m_nCurrent >= 0 && dlg.m_nCurrent < rows.count) {
      chosen = rows.slots[dlg.m_nCurrent];
      picked = true;
    }
  } while (chosen < 0);
  if (!picked) return chosen;
  UserSettings.CurAddedWT = chosen;
  char path[MAX_PATH * 2], text[16];
  std::snprintf(path, sizeof path, "%susercomm.ini", g_UserDir);
  std::snprintf(text, sizeof text, "%d", chosen);
  WritePrivateProfileString("Other", "CurAddedWT", text, path);
  return chosen;
}

void CMainFrame::OnChooseWtProgram() { ChooseWtProgram(this, UserSettings.CurAddedWT); }
