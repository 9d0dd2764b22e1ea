// The program's own cursors, cursor resources of the resource library: the left-right and
// up-down resize cursors of the splitters, the multi-screen, six-period and return cursors of
// the hot corners, and the link hand.
#pragma once

#include "platform/win/winuser.h"

enum ProgramCursor {
  kCursorLeftRight,    // resource 463
  kCursorUpDown,       // 470
  kCursorMultiScreen,  // 475
  kCursorSixPeriod,    // 476
  kCursorReturn,       // 477
  kCursorHand,         // 322
  kProgramCursorNum
};

// The resource number of a cursor (0 for a kind outside the table).
UINT ProgramCursorId(ProgramCursor kind);
// The cursor, loaded once from the current resource module; the system's nearest shape when the
// module does not hold it (the size arrows, the arrow, the hand).
HCURSOR GetProgramCursor(ProgramCursor kind);
// Forgets the loaded cursors (after the resource module changed).
void ResetProgramCursors();
