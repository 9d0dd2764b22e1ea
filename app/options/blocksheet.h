// The custom-sector sheet "自定义板块设置" (command 9061): the sector page and the sector-colour
// page; after it closes, whichever button closed it, the sector colours are saved and the member
// caches reloaded.
#pragma once

#include "platform/win/wintypes.h"

class CWnd;

INT_PTR RunCustomSectorSheet(CWnd* parent);
