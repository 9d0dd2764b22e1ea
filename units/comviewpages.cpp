// CComView's custom web pages: a page command opens its configured address with the link opener
// in the user's page-opening mode.
#include <cstring>
#include <string>

#include "app/settings/usersettings.h"
#include "comm/configreaders.h"
#include "platform/docview/winapp.h"
#include "toolkit/switchex.h"
#include "units/comscreen.h"
#include "units/comview.h"
#include "units/frameservices.h"

void CComView::OnCustomPage(UINT id) {
  const int page = static_cast<int>(id - kCmdCustomPageFirst);
  if (page < 0 || page >= g_nWebLinks || page >= kMaxWebLinks) return;
  const WebLink& link = g_WebLinks[page];
  // The field may be full without its NUL.
  const std::string url(link.url, strnlen(link.url, sizeof link.url));
  if (url.empty()) return;
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  // The opener fills the address's macros with the active view's security, percent-encoded.
  OpenLinkByHook(main ? main->GetSafeHwnd() : nullptr, url.c_str(), UserSettings.InsideOpenPage, 0, 0);
  // The page item is no screen: the bar selects the screen again.
  if (m_bVerticalBar && m_pVBar && m_pVBar->GetSafeHwnd()) m_pVBar->SetCurSel(VBarSelection());
}

int CComView::VBarSelection() const {
  if (m_nF10Mode != 0) return m_nF10Mode + 1;
  return ScreenKindOf(m_nScreenCode) == kScreenIntraday ? 0 : 1;
}
