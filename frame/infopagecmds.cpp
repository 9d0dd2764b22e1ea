// The main frame's information pages: the broker's information-centre addresses (904 to 908),
// the topic and essence pages (675 to 681), graphic F10 (647) and the security's topic pages
// (2258), the related information (5402), the assistant-bar pages (33176, 32977), the company
// web site (34103), the notice-file pages (34390, 34391), the message centre (34398), the broker
// service pages (5407 to 5415), the information centre (605), personal finance (624), the fund
// platform (795), the outside information program (33309), the grid's 6056 and the
// information-page selection; the messaging notices (6401); the news view (32998) and the library's function 979 (4405).
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/notefile.h"
#include "app/predicates.h"
#include "app/qsedition.h"
#include "app/settings/brokerpages.h"
#include "app/settings/globalobjects.h"
#include "app/util/appmsgbox.h"
#include "comm/hostconnect.h"
#include "datastore/classify/stockclass.h"
#include "datastore/classify/stockpreds.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dstables.h"
#include "extlibs/ostrid/ostrid.h"
#include "frame/helppages.h"
#include "frame/infocmds.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "info/openers/urlopen.h"
#include "info/shellopen.h"
#include "info/views/f10view.h"
#include "info/views/pendingpages.h"
#include "login/accountkinds.h"
#include "login/userrights.h"
#include "platform/sys/profile.h"
#include "toolkit/inputdlg.h"
#include "units/frameservices.h"

namespace {

const StockInfo* CurrentSecurity() {
  const int cur = GetCurGpIndex();
  return cur >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(cur) : nullptr;
}

std::string CodeOf(const StockInfo* s) { return std::string(s->Code, strnlen(s->Code, sizeof s->Code)); }

}  // namespace

std::string g_strF11PageName;

void SetF11Security(const StockInfo* s, const char* page) {
  PendingPageParams& p = PendingPages();
  p.f11Code = CodeOf(s);
  p.f11Market = s->nMarket;
  p.f11IndexPage = page ? page : static_cast<const char*>(g_strF11ZsPage);
  p.f11OtherPage = page ? page : static_cast<const char*>(g_strF11GgPage);
}

// ---- Helpers ----------------------------------------------------------------------------------

bool IsConfiguredWebAddress(const char* url) {
  return url && (strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0);
}

std::string ZxCenterKey(UINT id) {
  if (id == 904) return "ZxCenter";
  char key[16];
  std::snprintf(key, sizeof key, "ZxCenter%u", id - 903);
  return key;
}

const char* ServicePageRefusal(UINT id, int loginTab, short accountType, int broker) {
  const bool registeredTab = loginTab == 0 || loginTab == 3;
  const bool registered = registeredTab && IsUserAccountType(accountType);
  switch (id) {
    case 5407:
      return registered ? "非交易用户不能进行此操作。" : nullptr;
    case 5410:
      return registered && accountType != kKindServiceUser
                 ? nullptr
                 : "尊敬的客户，非常抱歉，此处仅供注册客户修改个人信息，\r\n如果您是交易客户，还请进入交易模块直接修改或到营业部临柜办理，谢谢！";
    case 5415:
      if (!registered) return "交易用户身份请在交易委托功能中修改密码!";
      if (broker == 1 && accountType == kKindServiceUser) return "该用户类型不能使用修改密码功能!";
      return nullptr;
    default: return nullptr;
  }
}

bool HasCompanyWebSite(const StockInfo* s) {
  if (!s) return false;
  switch (s->nMarket) {
    case 31: case 44: case 48: case 71: return true;
    default: break;
  }
  switch (GetStockClass(s)) {
    case 0: case 7: case 8: case 9: case 11: case 18: return true;
    default: return false;
  }
}

const char* TopicPageOf(int code, bool infoService) {
  static const char* const kQueries[] = {"gg_zxts_sql", "gg_ztfx_sql", "gg_cwfx_sql", "gg_jyds_sql"};
  static const char* const kPages[] = {"gg_zxts", "gg_ztfx", "gg_lyb", "gg_jyds"};
  const int i = code == -5 ? 0 : code == -3 ? 1 : code == -2 ? 2 : 3;
  return infoService ? kQueries[i] : kPages[i];
}

// ---- Commands ---------------------------------------------------------------------------------

void CMainFrame::OnZxCenterPage(UINT id) {
  const std::string url = ReadBrokerUrl(EmbUiSettings.SpecialCfgFileName, ZxCenterKey(id).c_str());
  if (IsConfiguredWebAddress(url.c_str())) OpenURL(m_hWnd, url.c_str(), 1);
}

void CMainFrame::OnTopicInfo(UINT id) {
  static const char* const kCommands[] = {
      "http://www.treeid/topiczx_xwzxzx", "http://www.treeid/topiczx_cjzxzx",
      "http://www.treeid/py_zxmrjh@j", "http://www.treeid/py_zxmrjh@f", "http://www.treeid/py_zxmrjh@a"};
  if (!g_HasQELF11 || !HasTopicRight() || id < 675 || id > 679) return;
  RunInnerUrl(kCommands[id - 675]);
}

void CMainFrame::OnEssenceInfo(UINT id) {
  OpenURL(m_hWnd,
          id == 680 ? "http://##qelcloudaddress_tp##/site/zx/zx_jhzx.htm?ispc=1"
                    : "http://##qelcloudaddress_tp##/site/zx/zx_zt.htm?ispc=1",
          1);
}

void CMainFrame::OnRelatedInfo() {
  if (IsConfiguredWebAddress(g_BrokerPages.relInfoUrl)) OpenURL(m_hWnd, g_BrokerPages.relInfoUrl, 1);
}

void CMainFrame::OnAssistInfoPage(UINT id) { ShowAssistBarPage(id == 33176 ? 0 : 1); }

void CMainFrame::OnCompanyWebSite() {
  const StockInfo* s = CurrentSecurity();
  if (!HasCompanyWebSite(s)) {
    AppMessageBox(m_hWnd, "当前品种无公司网址信息!", MB_OK | MB_ICONWARNING);
    return;
  }
  if (IsConfiguredWebAddress(g_NoteRecord.CompanyWebURL)) OpenURL(m_hWnd, g_NoteRecord.CompanyWebURL, 0);
}

void CMainFrame::OnNoticeFilePage(UINT id) {
  const char* url = id == 34391 ? g_NoteRecord.HolidayURL : g_NoteRecord.HKCenterURL;
  // Only web addresses: the notice file comes from the host and must not start programs.
  if (IsConfiguredWebAddress(url)) ShellOpenURL(m_hWnd, "open", url, SW_SHOWNORMAL);
}

void CMainFrame::OnNewsView() { GetOrOpenView("News"); }

void CMainFrame::OnInfoLibraryFunc() { INFO_ShowFunc(979, nullptr, 0); }

void CMainFrame::OnMessageCentre() {
  if (EmbUiSettings.HasMsgBox) INFO_ShowMsgBox(-1);
}

void CMainFrame::OnServicePage(UINT id) {
  const short kind = GetCurAccountType();
  if (const char* refusal = ServicePageRefusal(id, g_nLoginMode, kind, GetQsEditionNumber())) {
    AppMessageBox(m_hWnd, refusal, MB_OK | MB_ICONWARNING);
    return;
  }
  const char* stem = EmbUiSettings.SpecialCfgFileName;
  switch (id) {
    case 5407: {
      const std::string url = ReadBrokerUrl(stem, "AdviserPage");
      if (IsConfiguredWebAddress(url.c_str())) OpenURL(m_hWnd, url.c_str(), 1);
      break;
    }
    case 5409:
    case 5411: {
      const std::string url = ReadBrokerUrl(stem, id == 5409 ? "ExpStar5" : "VideoLearn");
      if (IsConfiguredWebAddress(url.c_str())) OpenURL(m_hWnd, url.c_str(), 0);
      break;
    }
    case 5410: RunInnerUrl("http://www.treeid/MYUSERINFO"); break;
    case 5415: OpenURL(m_hWnd, "http://www.treeid/CHANGEMIMA", 1); break;
    default: break;
  }
}

LRESULT CMainFrame::OnGridForward(WPARAM wParam, LPARAM lParam) {
  if (CView* grid = GetOrOpenView("Grid")) return grid->SendMessage(6056, wParam, lParam);
  return 0;
}

void CMainFrame::SelectInfoPage(int page, BOOL show) {
  if (page < 4 || page > 8) return;
  // Waits for the information trees: pages 4, 6, 7 and 8 take the current security as theirs.
  GetOrOpenView(page == 5 ? "WebInfo" : "Cjzx");
  if (show) ShowFuncTreePage(page);
}

// ---- Graphic F10 and the topic pages ---------------------------------------------------------

void CMainFrame::OnGraphicF10() {
  const StockInfo* s = CurrentSecurity();
  if (!s && g_pHqDataMgr) s = g_pHqDataMgr->FindStockByCodeInMarket("601398", 1);
  if (!s) return;
  // The company page of a Hong Kong share (type 2 of an extended market) comes first.
  if (s->nMarket > 1 && s->nType == 2 && IsConfiguredWebAddress(g_HKF10Url)) {
    OpenURL(m_hWnd, g_HKF10Url, 1);
    return;
  }
  if (HasRight105()) {
    const bool us = s->nMarket > 1 && s->nType == 13;
    if (HasF10Graph(s, 1) || IsHkStock(s) || us) {
      PostMessage(kMsgFitWorkArea, 0, 0);
      std::string url;
      if (IsHkStock(s))
        url = "http://##qelcloudaddress_tp##/site/f9_hkstock/index.htm?hkstock=xxxxxx&ispc=1&dv=v";
      else if (us)
        url = "http://##qelcloudaddress_tp##/site/f9_usstock/index.htm?usstock=xxxxxx&ispc=1&dv=v";
      else if (IsFundClassGp(s))
        url = "http://##qelcloudaddress_tp##/site/f9_fund/index.htm?stock=xxxxxx&ispc=1&dv=v";
      if (!url.empty()) {
        OpenURL(m_hWnd, url.c_str(), 1);
        return;
      }
      // A topic page asked with the information service off takes the place of the queries.
      SetF11Security(s, g_strF11PageName.empty() ? nullptr : g_strF11PageName.c_str());
      // Waits for the F11 view's tab list: no record of it is laid out; the view shows the
      // security's page.
      if (CView* v = GetOrOpenView("F11Txt")) v->SendMessage(kMsgShowPendingGp, 0, 0);
      return;
    }
    if (AppMessageBox(m_hWnd, "该品种无图文F10资料\r\n\r\n是否查看普通的基本资料?", MB_OKCANCEL | MB_ICONWARNING) != IDOK)
      return;
  } else {
    // Waits for the broker's F10 view switch: no setting names it or its view (23324).
    // The broker's F11 page is its information address (2321).
    if (!HelpPageAddress(kCmdInfoAddress).empty()) OnHelpPage(kCmdInfoAddress);
  }
  PostMessage(WM_COMMAND, 622, 0);
}

LRESULT CMainFrame::OnSecurityTopicPage(WPARAM wParam, LPARAM) {
  const bool service = g_HasQELF11 != 0;
  const char* page = TopicPageOf(static_cast<int>(wParam), service);
  if (!service) {
    g_strF11PageName = page;
    OnGraphicF10();
    g_strF11PageName.clear();
    return 0;
  }
  const StockInfo* s = CurrentSecurity();
  if (!s || !HasRight105() || !HasF10Graph(s, 1)) return 0;
  PostMessage(kMsgFitWorkArea, 0, 0);
  if (auto* v = dynamic_cast<CF11View*>(FindViewByName("F11Txt"))) {
    PendingPages().f11Code = CodeOf(s);
    PendingPages().f11Market = s->nMarket;
    v->NavigateTo(page, FALSE);
  } else {
    SetF11Security(s, page);
    if (CView* opened = GetOrOpenView("F11Txt")) opened->SendMessage(kMsgShowPendingGp, 0, 0);
  }
  return 0;
}

// ---- 605, 624, 795 ---------------------------------------------------------------------------

void CMainFrame::OnInfoCentre() {
  if (g_PredInputs.bProEdition) return;
  const bool online = g_bHostOnline[kQuoteHost].load();
  if (g_nLoginMode == 2 && !online && m_wndAssistBar.GetSafeHwnd() && m_wndAssistBar.IsMaximized()) {
    AppMessageBox(m_hWnd, "请先连接到行情主站!", MB_OK | MB_ICONWARNING);
    return;
  }
  static constexpr int kInfoPages[] = {7, 8, 6, 4};
  if (m_wndTreeBar.GetSafeHwnd() && m_wndTreeBar.IsWindowVisible()) {
    const int current = m_wndTreeBar.GetCurPage();
    for (int n : kInfoPages)
      if (TreePageOf(n) >= 0 && TreePageOf(n) == current) {
        // Waits for the news views (CCjzxView): the information tree's hide (6434 with 25) and,
        // from a news or browser view, the first view's frame brought forward.
        ShowSideBar(m_wndTreeBar, FALSE);
        return;
      }
  }
  ShowBigDataPanel(FALSE);
  if (online && GetPrivateProfileInt("INFOHOST", "Info", 0, g_ConnectCfg) && !INFO_IsConnect()) INFO_Connect(1);
  for (int n : kInfoPages)
    if (TreePageOf(n) >= 0) {
      SelectInfoPage(n, TRUE);
      break;
    }
  const std::string page = ReadBrokerUrl(EmbUiSettings.SpecialCfgFileName, "InfoCenterPage");
  if (IsConfiguredWebAddress(page.c_str())) OpenURL(m_hWnd, page.c_str(), 1);
}

namespace {

std::string UserIni() { return std::string(g_UserDir) + "user.ini"; }

// Starts the program in its own folder, without a shell; while it does not start its path is
// asked for (the current one preset) and stored. Cancel or an empty answer ends.
void RunUserProgram(CWnd* owner, const char* section, const char* key, const char* prompt) {
  std::string path = UserProgramPath(section, key);
  while (!path.empty() && !RunExternProgram(path.c_str(), nullptr, nullptr, 0)) {
    CInputDlg dlg(owner);
    dlg.m_strPrompt = prompt;
    dlg.m_strText = path.c_str();
    if (dlg.DoModal() != IDOK) return;
    path = static_cast<const char*>(dlg.m_strText);
    WritePrivateProfileString(section, key, path.c_str(), UserIni().c_str());
  }
}

}  // namespace

std::string UserProgramPath(const char* section, const char* key) {
  char path[MAX_PATH * 2] = {};
  GetPrivateProfileString(section, key, "*****", path, sizeof path, UserIni().c_str());
  return std::strcmp(path, "*****") == 0 ? std::string() : std::string(path);
}

void CMainFrame::OnPersonalFinance() {
  if (!UserProgramPath("OTHER", "INVESTPATH").empty()) {
    RunUserProgram(this, "OTHER", "INVESTPATH", "请输入理财程序的路径:");
    return;
  }
  if (RefuseInTradEdition() || RefuseInSpecialEdition()) return;
  // Waits for the built-in finance library: its dialog with the user's invest folder and the
  // quote callback.
}

void CMainFrame::OnOutsideInfoProgram() {
  RunUserProgram(this, "Other", "INFOPATH", "请输入外挂资讯程序的路径:");
}

void CMainFrame::OnUpdateOutsideInfoProgram(CCmdUI* ui) {
  ui->Enable(!UserProgramPath("Other", "INFOPATH").empty());
}

// ---- 6401 ------------------------------------------------------------------------------------

LRESULT CMainFrame::OnImNotify(WPARAM wParam, LPARAM lParam) {
  switch (static_cast<int>(wParam)) {
    case 6:
      // Waits for the instant-messaging module: its tool-bar button shows the unread count.
      m_nImUnread = static_cast<int>(lParam);
      break;
    case 7:
      if (EmbUiSettings.HasMsgBox) INFO_NotifyMsgBox(2, static_cast<int>(lParam));
      break;
    default:
      // Waits for the instant-messaging module: its end (3), start (5), the system-data answer (8)
      // and its dispatcher for the other codes.
      break;
  }
  return 0;
}
