// Scroll bars: the calls on a window's own bars (SB_HORZ, SB_VERT: drawn by the layer in the
// window's non-client strip, reporting WM_HSCROLL / WM_VSCROLL with a NULL lParam) and on scroll
// bar controls (SB_CTL: the "ScrollBar" window class).
#pragma once

#include "platform/ctl/ctlconst.h"

// A bar is shown while its range exceeds its page (max - min + 1 > page, or max > min without a
// page); otherwise it is hidden, or only disabled with SIF_DISABLENOSCROLL. Showing or hiding a
// window's bar changes its client area (WS_VSCROLL / WS_HSCROLL and WM_SIZE). The position is
// kept within min .. max - max(page - 1, 0). Return the new position (SetScrollInfo), the old
// one (SetScrollPos), or FALSE / 0 for a stale window.
int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL bRedraw);
BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi);
int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
int GetScrollPos(HWND hWnd, int nBar);
BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos);
BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);
BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows);
