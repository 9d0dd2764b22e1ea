// The program's message box (GB text shown converted, with the program title as caption) and the
// two edition refusals that feature handlers call first.
#pragma once

#include "platform/win/winuser.h"
#include "platform/win/wintypes.h"

// Shows the GB text converted for display with the caption "QelW"; returns the button code. The
// text may lie in the shared conversion buffer.
int AppMessageBox(HWND owner, const char* gbText, UINT style);

// Each shows its refusal and returns 1 when its edition flag is set; else returns 0.
int RefuseInTradEdition();
int RefuseInSpecialEdition();
