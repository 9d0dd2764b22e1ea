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

// The layer draws no non-client area of its own into a DC: a window DC covers the client area,
// as a client DC does.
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
