// The drawing layer in one include: geometry, the GDI constants and calls, the drawing objects
// and the device context.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"
#include "platform/gdi/geometry.h"
#include "platform/win/wingdi.h"
