// Window device contexts: CPaintDC (BeginPaint/EndPaint in WM_PAINT), CClientDC and CWindowDC
// (draw into the window's backing image at once, shown without waiting for a paint).
#pragma once

#include "platform/gdi/dc.h"
#include "platform/wnd/wnd.h"

class CPaintDC : public CDC {
public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  HWND m_hWnd = nullptr;
  PAINTSTRUCT m_ps{};
};

// A NULL window gives a DC for measuring (its drawing is shown nowhere).
class CClientDC : public CDC {
public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;
  HWND m_hWnd = nullptr;
};

// The whole window, its frame included, for windows whose frame the layer draws (children,
// frameless popups, windows that paint their own frame): drawn into the window's picture and
// shown at once. A window framed by the platform gives a DC of its client area.
class CWindowDC : public CDC {
public:
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;
  HWND m_hWnd = nullptr;
};

// The layer's hook for DCs of other kinds: binds a DC object to a window's backing image (clip in
// client coordinates, empty = the client area) and unbinds it, showing what it drew.
BOOL QelAttachWindowDC(CDC* pDC, HWND hWnd, const RECT* pClip);
void QelDetachWindowDC(CDC* pDC, HWND hWnd);
// The same over the whole window (a client-area DC where the platform frames the window).
BOOL QelAttachWholeWindowDC(CDC* pDC, HWND hWnd);
