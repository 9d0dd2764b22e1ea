// MoveCtrlToRect: moves a child control of a login window to the rectangle of a placement, or
// parks it outside the window when the placement has no room for it.
#pragma once

class CWnd;

// The rectangle is in the window's client coordinates. Nothing happens when the control's left,
// top and right edges already equal it (a change of height alone is not applied); a width of 0
// or less parks the control at (-10000, -10000) with size 0.
void MoveCtrlToRect(CWnd* window, CWnd* control, int left, int top, int right, int bottom);
