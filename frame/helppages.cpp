// The help and service menus' configured pages (see helppages.h).
#include "frame/helppages.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "app/appdirs.h"
#include "app/embui.h"
#include "app/editions.h"
#include "app/settings/brokerpages.h"
#include "app/util/tradstr.h"
#include "extlibs/ostrid/ostrid.h"
#include "frame/childframe.h"
#include "frame/infocmds.h"
#include "frame/mainframe.h"
#include "info/helplaunch.h"
#include "info/openers/urlopen.h"
#include "info/shellopen.h"
#include "platform/ctl/menu.h"
#include "platform/sys/profile.h"

namespace {

constexpr UINT kHelpAnchor = 9276, kForumAnchor = 9280;

std::string ConnectText(const char* key) {
  char buf[300] = {};
  GetPrivateProfileString("Other", key, "", buf, sizeof buf, g_ConnectCfg);
  return buf;
}

bool HasScheme(const std::string& s) {
  return strncasecmp(s.c_str(), "http://", 7) == 0 || strncasecmp(s.c_str(), "https://", 8) == 0;
}

bool HoldsCommand(CMenu* menu, UINT id) {
  for (UINT i = 0; i < menu->GetMenuItemCount(); ++i)
    if (menu->GetMenuItemID(static_cast<int>(i)) == id) return true;
  return false;
}

// Puts the item in front of the anchor, an older item of the same id removed first.
void InsertBefore(CMenu* menu, UINT anchor, UINT id, const std::string& text) {
  while (HoldsCommand(menu, id)) menu->DeleteMenu(id, MF_BYCOMMAND);
  menu->InsertMenu(anchor, MF_BYCOMMAND | MF_STRING, id, text.c_str());
}

void InsertWebItems(CMenu* menu, UINT anchor) {
  for (UINT id : {kCmdHelpWeb1, kCmdHelpWeb2}) {
    const HelpWebItem item = ReadHelpWebItem(id);
    if (!item.name.empty()) InsertBefore(menu, anchor, id, item.name);
    else if (HoldsCommand(menu, id)) menu->DeleteMenu(id, MF_BYCOMMAND);
  }
}

std::string ExternText(const char* key, const char* def) {
  char buf[300] = {};
  GetPrivateProfileString("EXTERN", key, def, buf, sizeof buf, g_ConnectCfg);
  return buf;
}

std::string MenuText(CMenu* menu, UINT id) {
  char buf[256] = {};
  menu->GetMenuString(id, buf, sizeof buf, MF_BYCOMMAND);
  return buf;
}

// The broker's own information item, the one F11 names: the registry-named program (2322, before
// 622, named by [EXTERN] HKey_MenuName) when Connect.cfg names one, else the information address
// (2321) when it is configured; the other goes.
void SetUpBrokerInfoItem(CMenu* menu) {
  auto remove = [menu](UINT id) {
    while (HoldsCommand(menu, id)) menu->DeleteMenu(id, MF_BYCOMMAND);
  };
  if (!ExternText("HKey_Path", "").empty()) {
    remove(kCmdInfoAddress);
    InsertBefore(menu, 622, kCmdRegistryInfo,
                 std::string(ToTradStr(ExternText("HKey_MenuName", "F11资讯程序").c_str())) + "\tF11");
    return;
  }
  remove(kCmdRegistryInfo);
  if (HelpPageAddress(kCmdInfoAddress).empty()) {
    remove(kCmdInfoAddress);
    return;
  }
  if (!HoldsCommand(menu, kCmdInfoAddress)) return;
  std::string text = MenuText(menu, kCmdInfoAddress);
  text = text.substr(0, text.find('\t')) + "\tF11";
  menu->ModifyMenu(kCmdInfoAddress, MF_BYCOMMAND | MF_STRING, kCmdInfoAddress, text.c_str());
}

bool HolidaysShown() { return g_HasDS && g_HasHKMarket; }

std::string BrokerUrl(const char* key) { return ReadBrokerUrl(EmbUiSettings.SpecialCfgFileName, key); }

std::string WithScheme(std::string url) {
  if (!url.empty() && !HasScheme(url)) url = "http://" + url;
  return url;
}

}  // namespace

std::string BrokerPageName(UINT id) {
  const char* key = id == kCmdBrokerSite ? "QSWebName" : id == kCmdExtraInfo ? "ExtraInfoName" : nullptr;
  const std::string name = key ? BrokerUrl(key) : std::string();
  return name.empty() ? name : ToTradStr(name.c_str());
}

HelpWebItem ReadHelpWebItem(UINT id) {
  const char* suffix = id == kCmdHelpWeb1 ? "" : id == kCmdHelpWeb2 ? "2" : nullptr;
  if (!suffix) return {};
  const std::string nameKey = std::string("HelpWebName") + suffix;
  const std::string urlKey = std::string("HelpWebURL") + suffix;
  HelpWebItem item;
  const std::string name = ConnectText(nameKey.c_str());
  if (!name.empty()) item.name = ToTradStr(name.c_str());
  item.url = ConnectText(urlKey.c_str());
  return item;
}

std::string HelpPageAddress(UINT id, int* mode) {
  if (mode) *mode = 0;
  std::string url;
  switch (id) {
    case kCmdHelpWeb1:
    case kCmdHelpWeb2: url = ReadHelpWebItem(id).url; break;
    case kCmdHelpFaq: url = g_BrokerPages.FAQPopURL; break;
    case kCmdHelpFeedback: url = g_BrokerPages.FeedBackPopURL; break;
    case kCmdHomeAddress: url = g_BrokerPages.MainHomePage; break;
    case kCmdInfoAddress:
      url = g_BrokerPages.ZXHomePage;
      if (mode) *mode = 1;
      break;
    case kCmdForum: url = WithScheme(ConnectText("ForumURL")); break;
    case kCmdBrokerSite: url = WithScheme(BrokerUrl("QSWebURL")); break;
    case kCmdExtraFunc:
      url = BrokerUrl("ExtraFunc");
      if (mode) *mode = 1;
      break;
    case kCmdServiceInfo: url = BrokerUrl("ServiceInfo"); break;
    case kCmdExtraInfo:
      url = BrokerUrl("ExtraInfo");
      if (mode) *mode = std::atoi(BrokerUrl("ExtraInfoMode").c_str());
      break;
    case kCmdExtraPage: url = BrokerUrl("ExtraPage"); break;
    default: break;
  }
  return IsConfiguredWebAddress(url.c_str()) ? url : std::string();
}

BOOL FixHelpMenu(CMenu* menu, int kind, BOOL extra) {
  if (!menu) return FALSE;
  const UINT anchor = kind == 8 ? kForumAnchor : kind == 9 ? kHelpAnchor : 0;
  if (!anchor || !HoldsCommand(menu, anchor)) return FALSE;
  InsertWebItems(menu, anchor);
  if (kind == 9) {
    const struct {
      UINT id;
      const char* text;
    } pages[] = {{kCmdHelpFaq, "常见问题"}, {kCmdHelpFeedback, "用户反馈"}};
    for (const auto& p : pages) {
      if (!HelpPageAddress(p.id).empty()) InsertBefore(menu, anchor, p.id, ToTradStr(p.text));
      else if (HoldsCommand(menu, p.id)) menu->DeleteMenu(p.id, MF_BYCOMMAND);
    }
    const std::string site = BrokerPageName(kCmdBrokerSite);
    if (!site.empty() && !HelpPageAddress(kCmdBrokerSite).empty()) InsertBefore(menu, anchor, kCmdBrokerSite, site);
    else if (HoldsCommand(menu, kCmdBrokerSite)) menu->DeleteMenu(kCmdBrokerSite, MF_BYCOMMAND);
  }
  if (HolidaysShown() && (kind == 9 || !extra)) InsertBefore(menu, anchor, kCmdHolidays, ToTradStr("交易所休市日"));
  else if (HoldsCommand(menu, kCmdHolidays)) menu->DeleteMenu(kCmdHolidays, MF_BYCOMMAND);
  return TRUE;
}

BOOL FixInfoMenu(CMenu* menu, const InfoMenuState& st) {
  // A special edition removes 33768 itself: opened again the menu is known by 622.
  if (!menu || !HoldsCommand(menu, 622) || (!HoldsCommand(menu, 33768) && !st.special)) return FALSE;
  auto remove = [menu](UINT id) {
    while (HoldsCommand(menu, id)) menu->DeleteMenu(id, MF_BYCOMMAND);
  };
  SetUpBrokerInfoItem(menu);
  if (!st.topicRight || !st.infoService)
    for (UINT id = 675; id <= 679; ++id) remove(id);
  if (!st.topicRight || st.infoService)
    for (UINT id : {680u, 681u}) remove(id);
  if (st.right104) InsertBefore(menu, 622, 648, ToTradStr("数据纵览"));
  else remove(648);
  if (st.right105) InsertBefore(menu, 622, 647, ToTradStr("图文F10\tF11"));
  else remove(647);
  const std::string extra = BrokerPageName(kCmdExtraInfo);
  if (HoldsCommand(menu, 32998) && !extra.empty() && !HelpPageAddress(kCmdExtraInfo).empty())
    InsertBefore(menu, 32998, kCmdExtraInfo, extra);
  else remove(kCmdExtraInfo);
  if (HelpPageAddress(kCmdServiceInfo).empty()) remove(kCmdServiceInfo);
  if (HoldsCommand(menu, 33307) && st.extMarkets && st.hkMarket) InsertBefore(menu, 33307, 34390, ToTradStr("港股披露易"));
  else remove(34390);
  if (!st.msgService) remove(34398);
  if (st.special)
    for (UINT id : {33768u, 32161u, 33309u}) remove(id);
  if (st.special && st.compact)
    for (UINT id : {33176u, 33308u}) remove(id);
  return TRUE;
}

// ---- the frame's commands
void CMainFrame::OnHelpPage(UINT id) {
  int mode = 0;
  const std::string url = HelpPageAddress(id, &mode);
  if (!url.empty()) OpenURL(m_hWnd, url.c_str(), mode);
}

BOOL CMainFrame::AddAssistPage(int number, const char* name, CRuntimeClass* cls) {
  if (number < 0 || number > 8 || !m_wndAssistBar.GetSafeHwnd() || !m_wndAssistBar.AddPage(name, cls)) return FALSE;
  m_assistPages[number] = m_wndAssistBar.GetPageCount() - 1;
  return TRUE;
}

// The assistant bar's service-information page toggles: shown, the bar goes and the first view's
// frame comes forward; else the page shows. Without the page the configured address opens.
void CMainFrame::OnServiceInfo() {
  if (m_assistPages[kAssistServiceInfo] >= 0) {
    if (AssistBarShowsPage(kAssistServiceInfo)) {
      ShowSideBar(m_wndAssistBar, FALSE);
      if (CWnd* main = CWnd::FromHandlePermanent(g_hProtectedChildFrame))
        if (auto* f = dynamic_cast<CFrameWnd*>(main)) f->ActivateFrame();
    } else {
      ShowAssistBarPage(kAssistServiceInfo);
    }
    return;
  }
  const std::string url = HelpPageAddress(kCmdServiceInfo);
  if (!url.empty()) ShellOpenURL(m_hWnd, "open", url.c_str(), SW_SHOWNORMAL);
}

void CMainFrame::OnUpdateServiceInfo(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_assistPages[kAssistServiceInfo] >= 0 || !HelpPageAddress(kCmdServiceInfo).empty());
}

void CMainFrame::OnUserHelp() { OpenUserHelp(); }

void CMainFrame::OnSoftManager(UINT id) {
  // The library tells whether the my-stocks list changed; the frame has nothing to refresh.
  INFO_ShowSoftManager(id == kCmdSoftManager ? 1 : 0, 0);
}
