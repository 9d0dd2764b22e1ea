// The choice of the order program F12 opens: the embedded trading or one of the broker file's two
// added programs.
#pragma once

#include "platform/win/wintypes.h"

class CWnd;

// The names of the embedded trading and the two added programs (empty names left out), and the
// slot of the broker file each row stands for (0 embedded, 1 and 2 the added programs).
struct WtProgramRows {
  char names[3][50] = {};
  int slots[3] = {};
  int count = 0;
};
WtProgramRows ConfiguredWtPrograms();

// Dialog 637 over the configured programs, shown again while no program is chosen; the slot
// picked is stored in usercomm.ini [Other] CurAddedWT and the settings, and returned. `current`
// is the slot chosen before (below 0 none); it stays when the dialog is cancelled after a choice,
// when no program is configured or when the dialog cannot be shown.
int ChooseWtProgram(CWnd* owner, int current);
