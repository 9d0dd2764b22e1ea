// The splash window between the login and the main window: the picture load.bmp of the program
// folder, closed by the frame's start-up message, the first click or key press, or 20 seconds.
#pragma once

#include "platform/gdi/gdiobj.h"
#include "platform/wnd/wnd.h"

class CSplashWnd : public CWnd {
 public:
  static constexpr UINT kTimerClose = 1;
  static constexpr UINT kClosePeriod = 20000;

  // Loads the picture; FALSE when it cannot be read.
  BOOL LoadPicture(LPCSTR path);
  BOOL Make(CWnd* parent);
  void PostNcDestroy() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  CBitmap m_bitmap;
  int m_width = 0, m_height = 0;
};

// The one splash window, NULL when none is shown.
extern CSplashWnd* g_pSplashWnd;

// Shows the splash window unless one exists; a missing load.bmp shows nothing.
void ShowSplash(CWnd* parent);
// Destroys the splash window when it exists and repaints the main window.
void HideSplash();
// 1 when the message (a click or key press) closed the splash window: the message is consumed.
int SplashFilterMessage(const MSG* msg);
