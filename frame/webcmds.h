// The frame's side of the web views: the company data (F10) of the current security, the
// program's browser view, the two pop-up browsers, and the hooks the browsers' bridge and policy
// take from the frame.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

// The F10 view ("Txt") on a security; null when it cannot open.
class CView;
CView* ShowCompanyData(const char* code, int market);
// The program's browser view ("Chrome") on an address (GB); FALSE when refused or not opened.
BOOL OpenBrowserView(const char* url);
// The pop-up browser: frameOwn picks the frame's own window (2181) or the views' one (2180).
BOOL OpenPopupBrowser(BOOL frameOwn, const std::string& title, const std::string& url, int width,
                      int height);
// The pop-up of the views (2180) or the frame's own (2181), null when none is open.
class CPopIEDlg;
CPopIEDlg* GetWebPopup(BOOL frameOwn);
// Closes and frees both pop-ups (the frame's end).
void ReleaseWebPopups();
// The policy's hosts (the connected quote host, Connect.cfg's command hosts) and the hooks of the
// external object: internal commands, the web login, the account binding, the view pools.
void InstallWebHooks();
