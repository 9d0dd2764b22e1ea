// The web and page units (types 17, 50 to 58) as the views make them: their set-up record, the
// page units' cache files, and the hooks through which the information views build and set them.
#pragma once

#include <string>

#include "units/unitbase.h"

struct WebUnitSetup {
  std::string url;            // address or file (macros filled by the unit)
  int loadNow = 0;
  int followsSecurity = 0;
  int zsCheck = 1;            // indices and extended securities follow too
  int autoRefreshMin = 0;     // 0: no refresh
  int optionButton = -1;      // 0 off, 1 on, -1 as the unit has it
  int pageKind = -1;          // WEBPAGE_UNIT's kind, -1 none
  int pageFlag = -1;          // PJPAGE_UNIT's flag (0 stock page, 1 industry page), -1 none
  int pendingUrl = 0;         // 1: the address an internal command left for the layout's web unit
};

using WebUnitMaker = CUnitBase* (*)(UnitCreateInfo& info, const WebUnitSetup& setup);
using WebUnitUrlSetter = void (*)(CUnitBase* unit, const WebUnitSetup& setup);
// The address dialog of a web unit (TRUE when the user stored an address).
using WebUnitDialog = BOOL (*)(CUnitBase* unit, CWnd* parent);
void SetWebUnitHooks(WebUnitMaker maker, WebUnitUrlSetter setter, WebUnitDialog dialog);
// Null without the hook (the information views not installed).
CUnitBase* MakeWebUnit(UnitCreateInfo& info, const WebUnitSetup& setup);
void SetWebUnitUrl(CUnitBase* unit, const WebUnitSetup& setup);
BOOL RunWebUnitDialog(CUnitBase* unit, CWnd* parent);

// The page settings of page unit types 52 to 58 with the program folder; FALSE for another type.
BOOL PageUnitSetup(int type, const char* programDir, WebUnitSetup* out);
