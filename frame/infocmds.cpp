// The main frame's information commands: the behaviour log of 611, connecting the information
// library (33305 and the automatic tries), the notice pages (7172, 33307), the information-centre
// searches (4401 to 4404) and the research-report pages (6054).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/settings/brokerpages.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "comm/hostconnect.h"
#include "datastore/marketclock.h"
#include "extlibs/ostrid/ostrid.h"
#include "frame/infocmds.h"
#include "frame/innercmds.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "info/data/infoproviders.h"
#include "info/dialogs/searchdlgs.h"
#include "info/openers/fetchurl.h"
#include "info/openers/urlopen.h"
#include "info/pages/infopages.h"
#include "login/accountcaches.h"
#include "platform/sys/profile.h"
#include "platform/wnd/winapi.h"
#include "units/viewmanager.h"

namespace {

constexpr UINT kMsgInfoSearch = 6402;
constexpr int kMaxCcEntries = 100;

int InfoHostEnabled() { return GetPrivateProfileInt("INFOHOST", "Info", 0, g_ConnectCfg); }

int AutoConnectInfo() {
  const std::string usercomm = std::string(g_UserDir) + "usercomm.ini";
  return GetPrivateProfileInt("Other", "AutoConnectIn", 0, usercomm.c_str());
}

}  // namespace

// ---- 611 ------------------------------------------------------------------------------------------

int g_bDeepTradePageOpen = 0;

void CMainFrame::OnMultiPurposeEntry() {
  if (g_HasLog) {
    char text[4096];
    if (InfoBehaviourLog(m_hWnd, text, sizeof text) > 0) AppMessageBox(m_hWnd, text, MB_OK);
    return;
  }
  if (g_CTPWTVersion) {
    PostMessage(WM_COMMAND, 33001, 0);
    return;
  }
  if (g_bDeepTradePageOpen) {
    OpenURL(m_hWnd, "http://www.treeid/deep_auto");
    return;
  }
  // The chat module (629) is never on: the start-up clears HasRuvek and with it right 106, and
  // 629 then does nothing (it has no handler). Waits for the order-link service: its command.
  if ((g_BrokerPages.addedWt1Path[0] || g_BrokerPages.addedWt2Path[0]) && UserSettings.CurAddedWT > 0) {
    PostMessage(WM_COMMAND, UserSettings.CurAddedWT == 2 ? 33004 : 33003, 0);
    return;
  }
  GeneralTradeEntry();
}

// ---- Connecting the information library --------------------------------------------------------

BOOL CMainFrame::InfoAutoConnectWanted() const {
  return g_bHostOnline[kQuoteHost].load() && InfoHostEnabled() && AutoConnectInfo() ? TRUE : FALSE;
}

void CMainFrame::OnConnectInfo() {
  if (!g_bHostOnline[kQuoteHost].load()) {
    AppMessageBox(m_hWnd, "请先连接到行情主站!", MB_OK | MB_ICONWARNING);
    return;
  }
  if (InfoHostEnabled() && !INFO_IsConnect()) INFO_Connect(0);
}

void CMainFrame::OnUpdateConnectInfo(CCmdUI* ui) {
  ui->Enable(InfoHostEnabled() && !INFO_IsConnect());
}

void CMainFrame::TryInfoConnect() {
  if (!InfoAutoConnectWanted() || INFO_IsConnect()) return;
  if (m_nInfoConnectTries >= 20 || !IsWindowVisible()) return;
  INFO_Connect(1);
  ++m_nInfoConnectTries;
}

void innercmd::InfoMsgBox(const char* c, size_t n) {
  if (g_pMainFrame && g_pMainFrame->GetSafeHwnd()) INFO_ShowMsgBox(std::atoi(c + n));
}

// ---- Notices -------------------------------------------------------------------------------------

LRESULT CMainFrame::OnUrgentNotice(WPARAM wParam, LPARAM lParam) {
  return BuildUrgentPage(static_cast<BOOL>(lParam), static_cast<int>(wParam));
}

void CMainFrame::OnServerNotice() {
  if (!g_HasNote) return;
  if (BuildUrgentPage(TRUE, 3) || BuildUrgentPage(TRUE, 0)) return;
  AppMessageBox(m_hWnd, "暂无公告信息!", MB_OK | MB_ICONWARNING);
}

// ---- Information-centre searches -----------------------------------------------------------------

void CMainFrame::OnInfoCentreSearch(UINT id) {
  static constexpr WPARAM kFunctions[] = {973, 974, 971};
  std::string value;
  if (id == 4404) {
    CRecentSearchDlg dlg(g_UserDir, this);
    if (dlg.DoModal() != IDOK) return;
    value = dlg.GetValue();
  }
  if (!GetOrOpenView("Cjzx")) return;
  CView* active = g_ViewManager.m_pActiveView;
  if (!active || !active->GetSafeHwnd()) return;
  if (id == 4404)
    active->SendMessage(kMsgInfoSearch, 0, reinterpret_cast<LPARAM>(value.c_str()));
  else
    active->SendMessage(kMsgInfoSearch, kFunctions[id - 4401], 0);
}

// ---- Research reports ----------------------------------------------------------------------------

ResearchReportSettings ReadResearchReportSettings() {
  ResearchReportSettings s;
  GetPrivateProfileString("Other", "ResearchHost", "", s.host, sizeof s.host, g_ConnectCfg);
  for (int i = 0; i < 5; ++i) {
    char key[24];
    std::snprintf(key, sizeof key, "ReportCount%d", i + 1);
    const int n = static_cast<int>(GetPrivateProfileInt("Other", key, 5, g_ConnectCfg));
    s.counts[i] = n < 1 ? 1 : n;
  }
  return s;
}

std::string ResearchReportUrl(const ResearchReportSettings& s, int kind, const std::string& codes,
                              const BYTE* cc, int ccCount) {
  std::string list = codes;
  if (kind == 1 || kind == 2) {
    const int take = kind == 1 ? s.counts[1] : s.counts[3];
    for (int i = 0; i < ccCount && i < take; ++i) {
      char code[kCcEntrySize + 1] = {};
      std::memcpy(code, cc + static_cast<size_t>(i) * kCcEntrySize, kCcEntrySize);
      if (!code[0]) continue;
      if (!list.empty()) list += ',';
      list += code;
    }
  }
  if (list.empty() || !s.host[0]) return std::string();
  char url[2048];
  const char* page = kind == 2 ? "GSGGByCodes" : "YJBGByCodes";
  const int count = kind == 0 ? s.counts[0] : kind == 1 ? s.counts[2] : s.counts[4];
  std::snprintf(url, sizeof url, "%s/YCPJ/%s.aspx?codes=%s&topcount=%d", s.host, page, list.c_str(), count);
  return url;
}

LRESULT CMainFrame::OnResearchReports(WPARAM wParam, LPARAM) {
  const int kind = static_cast<int>(wParam);
  if (kind < 0 || kind > 2) return 0;
  const ResearchReportSettings s = ReadResearchReportSettings();
  static BYTE cc[kMaxCcEntries * kCcEntrySize];
  const int ccCount = ReadCcCache(cc, kMaxCcEntries);
  std::string codes;
  if (kind == 0) {
    CReportSearchDlg dlg(this);
    if (dlg.DoModal() != IDOK || dlg.GetCodeList().empty()) return 0;
    codes = dlg.GetCodeList();
  }
  const std::string url = ResearchReportUrl(s, kind, codes, cc, ccCount);
  if (url.empty() && kind != 0 && ccCount <= 0) return 0;   // no positions: nothing to ask for
  char* page = nullptr;
  int len = 0;
  if (url.empty() || !FetchUrlToBuffer(url.c_str(), &page, &len)) {
    AppMessageBox(m_hWnd, "取数据失败!", MB_OK | MB_ICONERROR);
    return 0;
  }
  const BOOL built = BuildVardiskPage(kind, page, len, g_UserDir);
  delete[] page;
  if (!built) {
    AppMessageBox(m_hWnd, "取数据失败!", MB_OK | MB_ICONERROR);
    return 0;
  }
  const std::string file = std::string(g_UserDir) + "meta_vardisk.htm";
  OpenURL(m_hWnd, file.c_str(), 1);
  return 1;
}
