// The picture form of an export: any window's client area, framed, saved as a PNG file.
#pragma once

#include "platform/win/wintypes.h"

class CWnd;

// FALSE when the window has no area or the picture cannot be saved.
BOOL ExportWindowPicture(const char* path, CWnd* window);
