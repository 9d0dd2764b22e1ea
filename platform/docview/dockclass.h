// The frame's docking sides made of a dock-bar class of the program's (derived from CDockBar and
// creatable by its class record); CFrameWnd::EnableDocking makes the platform's.
#pragma once

#include "platform/docview/dock.h"

void EnableFrameDockBars(CFrameWnd* frame, DWORD dwDockStyle, CRuntimeClass* pDockBarClass);
