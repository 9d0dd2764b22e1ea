// CPopIEDlg: the pop-up browser window (a caption, a page, a size) that messages 2180 and 2181
// open with the pending pop-up title and address, and OpenURL's mode 2 with a width and height.
#pragma once

#include <string>

#include "info/views/mywebbrowser.h"
#include "platform/wnd/wnd.h"

class CPopIEDlg : public CWnd {
 public:
  CPopIEDlg();
  ~CPopIEDlg() override;
  // A window over owner (may be null) of width x height (0: 800 x 600), centred on the screen;
  // FALSE when the window could not be made or the address is refused.
  BOOL Open(CWnd* owner, const std::string& title, const std::string& url, int width, int height);
  CMyWebBrowser* Page() { return &m_page; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CMyWebBrowser m_page;
};

