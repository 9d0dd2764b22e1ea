// The XML grid library (Zintar.dll in the program folder), loaded once when a grid first asks
// for its object; without the library there is no XML grid.
#pragma once

#include "extlibs/zintar/zintar.h"
#include "platform/win/wintypes.h"

constexpr UINT kMsgXmlGridNotify = 6744;

// Loads the library (once it loads it stays) and runs its start entries with the program's folders,
// Connect.cfg and callbacks; FALSE while it or one of its two grid entries is missing.
BOOL LoadXmlGridLibrary();
// A new XML grid for the owner window, notifying it with 6744; NULL without the library.
IXmlFunc* NewXmlGrid(HWND owner);
// Through the library's delete call; NULL is a no-op.
void DeleteXmlGrid(IXmlFunc* grid);
