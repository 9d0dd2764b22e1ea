// The login windows' base: the road's host on the window, the messages it handles for every
// variant, and the services the variants share.
#include "login/logodlg.h"

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/applogs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/manifest.h"
#include "app/settings/globalobjects.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "app/predicates.h"
#include "comm/commmsg.h"
#include "commdlg/commsetdlg.h"
#include "comm/hostlist.h"
#include "commdlg/hostspeeddlg.h"
#include "comm/hostconnect.h"
#include "comm/hostwndsink.h"
#include "comm/loginconfig.h"
#include "info/helplaunch.h"
#include "info/shellopen.h"
#include "login/accountcaches.h"
#include "login/accountkinds.h"
#include "login/futureslogin.h"
#include "login/l2account.h"
#include "login/l2accountdlg.h"
#include "login/loginfiles.h"
#include "login/loginstate.h"
#include "login/unifiedaccount.h"
#include "login/verifycache.h"
#include "platform/ctl/menu.h"
#include "platform/sys/profile.h"
#include "platform/sys/resource.h"
#include "trade/handover.h"
#include "trade/jysettings.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"
#include "platform/wnd/winapi.h"

// Joins a login dialog to its CLoginController, m_road: connect results, answers and timer ticks
// arrive as window messages and go to the road, which calls back for status text, timers, boxes
// and inputs. OK starts a fresh host walk and sends UM_LOGIN_REQUEST; a further attempt sends the
// same message without resetting the walk. The dialog ends with IDOK in OnLoginSucceeded or
// IDCANCEL in OnLoginCancelled. Around this stand the host and settings commands, the links, and
// the checks and hand-over of trade accounts. g_pCurLoginWnd points to the window from
// OnInitDialog until its destruction.
CLogoDlg* g_pCurLoginWnd = nullptr;

BEGIN_MESSAGE_MAP(CLogoDlg, CDialog)
  ON_MESSAGE(UM_ANSWER_ARRIVED, OnHostAnswer)
  ON_MESSAGE(UM_CONNECT_RESULT, OnConnectResult)
  ON_MESSAGE(UM_LOGIN_CONNECT_FAILED, OnConnectFailedMsg)
  ON_MESSAGE(UM_LOGIN_TRY_NEXT, OnTryNextHost)
  ON_MESSAGE(UM_LOGIN_CHOOSE_HOST, OnChooseHost)
  ON_MESSAGE(UM_LOGIN_COMM_SETTINGS, OnCommSettings)
  ON_MESSAGE(UM_LOGIN_L2_SETTINGS, OnL2Settings)
  ON_WM_TIMER()
  ON_WM_SHOWWINDOW()
  ON_WM_NCHITTEST()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_DESTROY()
  ON_COMMAND(kCmdOptionTradeSettings, OnOptionTradeSettings)
  ON_COMMAND(kCmdCommSettings, OnCommSettingsItem)
END_MESSAGE_MAP()

CLogoDlg::CLogoDlg(UINT idd, CWnd* pParent)
    : CDialog(idd, pParent), m_road(this, !g_bMainFrameCreated) {}

CLogoDlg::~CLogoDlg() {
  if (m_hPicture) DeleteObject(m_hPicture);
  // Cleared only while it still points here: a later login window may have entered itself, and its
  // pointer must stay.
  if (g_pCurLoginWnd == this) g_pCurLoginWnd = nullptr;
  std::string u = m_strUserPassword.Str();
  WipeText(u);
  m_strUserPassword.Empty();
}

// ---- The road's host.

void CLogoDlg::SetStatusText(const char* text) { g_DebugLog.WriteLog("%s", text ? text : ""); }

void CLogoDlg::GetLoginUser(CString& user, CString& password) {
  user = m_strUserName;
  password = m_strUserPassword;
}

// The base switches only the OK button. The refusal paths below call this with TRUE so that the
// user can correct the input and try again.
void CLogoDlg::EnableLoginInputs(BOOL enable) {
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(enable);
}

int CLogoDlg::ShowMessage(const char* text, UINT style) {
  return AppMessageBox(GetSafeHwnd(), text, style);
}

// Without a callback the ticks come as WM_TIMER to OnTimer, which offers them to the road first.
// Starting an id that is already running restarts its period.
void CLogoDlg::StartTimer(UINT id, UINT ms) { SetTimer(id, ms, nullptr); }

void CLogoDlg::StopTimer(UINT id) { KillTimer(id); }

void CLogoDlg::FocusOk() {
  if (CWnd* ok = GetDlgItem(IDOK)) ok->SetFocus();
}

// Sent, not posted, so the handler has run when this returns. BeginLogin is left out on purpose:
// the host walk must go on from where it stands, not begin again.
void CLogoDlg::RequestLoginAgain() { SendMessage(UM_LOGIN_REQUEST, 0, 0); }

void CLogoDlg::OnLoginSucceeded() {
  m_road.LoginSucceededBase();
  EndDialog(IDOK);
}

void CLogoDlg::OnLoginCancelled() {
  g_DebugLog.WriteLog("登录取消...");
  EndDialog(IDCANCEL);
}

// ---- Platform operations.

BOOL CLogoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SetWindowPos(GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(128));
  g_pCurLoginWnd = this;
  g_HostWndSink.SetLoginWnd(GetSafeHwnd());
  // A re-login asks for the list without the extra kinds. This call sets up the account-kind list,
  // so it must come before the removal of the futures kind.
  m_road.InitLogin(m_road.m_bReLogin ? 0 : 1);
  // A re-login window does not offer the futures account the plug-in has logged in.
  if (g_CTPWTVersion && m_road.m_bReLogin && IsCtpJyLogin()) RemoveAccountKind(kKindFutures);
  return TRUE;
}

// CDialog::OnOK is not called because it would close the window at once; the dialog has to stay
// open while the road connects and waits for answers.
void CLogoDlg::OnOK() {
  m_road.BeginLogin();
  SendMessage(UM_LOGIN_REQUEST, 0, 0);
}

void CLogoDlg::OnCancel() { m_road.OnCancel(); }

void CLogoDlg::OnDestroy() {
  // Taken out while the window is being destroyed, so that the sink does not keep a dead handle.
  g_HostWndSink.SetLoginWnd(nullptr);
  if (g_pCurLoginWnd == this) g_pCurLoginWnd = nullptr;
  CDialog::OnDestroy();
}

// F1 is caught here, before the message is dispatched, so it works whichever child control has the
// focus; TRUE ends its handling.
BOOL CLogoDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1) {
    OpenUserHelp();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CLogoDlg::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The program's two close-client messages (its folder's and every client's): quit, and cancel
  // the login. A message not registered yet (0) is no such message.
  if (message != 0 && (message == g_uCloseClientMsg || message == g_uCloseAllClientMsg)) {
    // Cancelling closes just this dialog; the quit message also ends the message loop of the
    // program behind it.
    PostQuitMessage(0);
    OnLoginCancelled();
    return 0;
  }
  return CDialog::DefWindowProc(message, wParam, lParam);
}

// ---- Messages of the road.

LRESULT CLogoDlg::OnHostAnswer(WPARAM wParam, LPARAM) {
  m_road.OnHostAnswer((int)wParam);
  return 0;
}

LRESULT CLogoDlg::OnConnectResult(WPARAM wParam, LPARAM lParam) {
  m_road.OnConnectResult((int)wParam, (int)lParam);
  return 0;
}

LRESULT CLogoDlg::OnConnectFailedMsg(WPARAM, LPARAM) {
  m_road.OnConnectFailed();
  return 0;
}

// The road's result goes back as the message result, so a sender learns with 1 that another
// attempt was started.
LRESULT CLogoDlg::OnTryNextHost(WPARAM, LPARAM) { return m_road.TryNextQuoteHost(); }

void CLogoDlg::OnTimer(UINT_PTR nIDEvent) {
  if (!m_road.OnLoginTimer((UINT)nIDEvent)) CDialog::OnTimer(nIDEvent);
}

void CLogoDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow || !m_bFirstShow) return;
  // Cleared before the automatic OK, so hiding and showing the window again does not start a
  // second login.
  m_bFirstShow = 0;
  bool autoLogin = (UserSettings.AutoLogo || g_bAutoConnect) != 0;
  // Posted so that showing the window finishes first; the command then takes the same way as a
  // press of OK.
  if (m_road.m_bAutoOK || autoLogin) PostMessage(WM_COMMAND, IDOK, 0);
  // Waits for the broker run module: the account taken from the trade module (timer 259).
}

// ---- Host and settings commands.

LRESULT CLogoDlg::OnChooseHost(WPARAM, LPARAM) {
  ReadLoginConfig();
  // Held by a member, so the dialog object outlives this call; the one from an earlier choice is
  // destroyed by the assignment.
  m_pSpeedDlg = std::make_unique<CHostSpeedDlg>(this);
  CHostSpeedDlg& dlg = *m_pSpeedDlg;
  dlg.m_bAdvancedList = m_road.UsesAdvancedList();
  dlg.m_nVipLevel = g_LoginCfg.nVipLevel;
  dlg.m_bNormalHosts = g_LoginCfg.bNormalHosts;
  dlg.m_bTradeLoaded = g_ModuleEntry.hTc != nullptr;
  // The trade centres: the trading host's normal-hosts switch; it grades no account, so the trade
  // VIP level stays 0.
  dlg.m_bJyNormalHosts = dlg.m_bTradeLoaded && QueryTradeNormalHosts();
  // A negative index means that OK was pressed with no host chosen; it is treated like a cancel.
  if (dlg.DoModal() != IDOK || dlg.m_nChosenHost < 0) return 0;
  const int chosen = dlg.m_nChosenHost;
  // The dialog can return a host for either of two lists. This kind of pick is stored in the
  // configuration file at once; the other changes only the list in memory and the road's search
  // flag.
  if (dlg.m_bExtPick) {
    HostList& list = g_HostLists[DsHostListKind()];
    if (chosen >= list.nCount) return 0;
    list.nCurrent = (short)chosen;
    char value[16];
    std::snprintf(value, sizeof value, "%d", chosen);
    // The account login info is tested first and wins when both conditions hold. With only the HK
    // quote right, host 3 is stored as SSDSPrimaryHost=3 under OTHERHOST; with neither, as
    // PrimaryHost=3 under DSHOST.
    const char* section = "DSHOST";
    const char* key = "PrimaryHost";
    if (HasAccountLoginInfo()) {
      section = "DSHost_V";
    } else if (HasHKQuoteRight()) {
      section = "OTHERHOST";
      key = "SSDSPrimaryHost";
    }
    WritePrivateProfileString(section, key, value, g_ConnectCfg);
    return 0;
  }
  const int kind = m_road.ListInEffect();
  HostList& list = g_HostLists[kind];
  if (chosen >= list.nCount) return 0;
  list.nCurrent = (short)chosen;
  if (kind == kListHq) RefreshHostChoice();
  // Without this the search for the fastest host could replace the host the user has just picked.
  m_road.m_bFindFastest = 0;
  return 0;
}

LRESULT CLogoDlg::OnCommSettings(WPARAM wParam, LPARAM) {
  // wparam 1 with futures trading opens the menu instead of the dialog. The menu's item comes back
  // with wparam 0 and so passes this test.
  if (g_CTPWTVersion && wParam == 1) {
    ShowFuturesSettingsMenu();
    return 0;
  }
  ReadLoginConfig();
  // Both connections are closed before the dialog opens, and they stay closed when the user
  // cancels it.
  if (CHostConnect* c = GetHostConnect(kQuoteHost)) c->Close();
  if (CHostConnect* c = GetHostConnect(kExtHost)) c->Close();
  if (!m_road.m_bReLogin) SetStatusText("通讯设置,就绪.");
  SaveLoginHostSettings();
  CCommSetDlg dlg(m_road.m_bMainWindow, FALSE, this);
  if (dlg.DoModal() == IDOK) RefreshHostChoice();
  // The dialog keeps its normal-hosts switch only with OK, so a cancelled dialog changed no
  // switch and nothing is asked again.
  return 0;
}

LRESULT CLogoDlg::OnL2Settings(WPARAM, LPARAM) {
  CL2AccountDlg dlg(this);
  dlg.DoModal();
  int type = 0;
  // The dialog's result is not looked at: the stored account is read back either way, so the
  // road's copy agrees with the store after OK and after a cancel.
  GetL2Account(m_road.m_strL2User, m_road.m_strL2Pass, type);
  m_road.m_nL2Type = type;
  RefreshLoginMode();
  return 0;
}

// With futures trading the settings button offers the communication settings and the plug-in's
// own settings, the latter under the plug-in's name.
void CLogoDlg::ShowFuturesSettingsMenu() {
  // res owns the menu that sub belongs to, so it must live until TrackPopupMenu has returned.
  CMenu res;
  if (!res.LoadMenu(kMenuLoginSettings)) return;
  CMenu* sub = res.GetSubMenu(kSubLoginSettings);
  if (!sub) return;
  char text[64];
  std::snprintf(text, sizeof text, "%s设置", g_QHShortName[0] ? g_QHShortName : "期权交易");
  // The entry is taken out and put in again under the same id, which gives it the plug-in's name
  // and places it directly above the communication settings.
  sub->RemoveMenu(kCmdOptionTradeSettings, MF_BYCOMMAND);
  sub->InsertMenu(kCmdCommSettings, MF_BYCOMMAND | MF_STRING, kCmdOptionTradeSettings, ToTradStr(text));
  const CRect button = SettingsButtonRect();
  // TrackPopupMenu takes screen coordinates, so SettingsButtonRect has to deliver them; the menu
  // opens 2 pixels below the button.
  sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, button.left, button.bottom + 2, this);
}

// Posted with wparam 0, so the menu is finished before the modal dialog opens and OnCommSettings
// does not show the menu again.
void CLogoDlg::OnCommSettingsItem() { PostMessage(UM_LOGIN_COMM_SETTINGS, 0, 0); }

void CLogoDlg::OnOptionTradeSettings() {
  int len = 0;
  // Settings kept may change the brokers a login chooses from.
  if (CtpMainProcessLogin(1, nullptr, 0, nullptr, &len, 0)) LoadCtpBrokerLists();
}

// ---- Links and dragging.

int CLogoDlg::LinkAt(CPoint point) const {
  // The order is a contract with the callers: index 0 is the advanced link, 1 to 5 the help links.
  // kLabelHelp2 gives 2, and OnLButtonUp then opens urls[1], which is LogoHelpURL2.
  static const int kLinks[] = {kLabelAdvanced, kLabelHelp1, kLabelHelp2, kLabelHelp3, kLabelHelp4,
                               kLabelHelp5};
  for (int i = 0; i < 6; ++i) {
    const SkinLabelItem& l = const_cast<CLogoSkin&>(m_skin).Label(kLinks[i]);
    // A label without text is not drawn as a link, so its rectangle must not react to the mouse.
    if (!l.text.IsEmpty() && l.rect.PtInRect(point)) return i;
  }
  return -1;
}

// Reporting the free client area as caption lets the user drag the window by it. Links and the
// picture must stay HTCLIENT, or OnMouseMove and OnLButtonUp would get no client mouse messages
// there.
LRESULT CLogoDlg::OnNcHitTest(CPoint point) {
  LRESULT hit = CDialog::OnNcHitTest(point);
  if (hit != HTCLIENT) return hit;
  CPoint p = point;
  ScreenToClient(&p);
  if (LinkAt(p) >= 0 || m_pictureRect.PtInRect(p)) return HTCLIENT;
  return HTCAPTION;
}

void CLogoDlg::OnMouseMove(UINT nFlags, CPoint point) {
  int link = LinkAt(point);
  bool advanced = link == 0 && g_bLevel2;
  SetCursor(LoadCursor(nullptr, (link > 0 || advanced) ? IDC_HAND : IDC_ARROW));
  CDialog::OnMouseMove(nFlags, point);
}

void CLogoDlg::OnLButtonUp(UINT nFlags, CPoint point) {
  int link = LinkAt(point);
  if (link == 0) {
    PostMessage(UM_LOGIN_L2_SETTINGS);
  } else if (link > 0) {
    const char* urls[5] = {EmbUiSettings.LogoHelpURL, EmbUiSettings.LogoHelpURL2,
                           EmbUiSettings.LogoHelpURL3, EmbUiSettings.LogoHelpURL4,
                           EmbUiSettings.LogoHelpURL5};
    const char* url = urls[link - 1];
    if (url[0]) ShellOpenURL(GetSafeHwnd(), "open", url, SW_SHOWNORMAL);
  }
  CDialog::OnLButtonUp(nFlags, point);
}

// ---- Services.

BOOL CLogoDlg::IsTradeLoginMode() const {
  if (EmbUiSettings.RuvekBrokerVersion || EmbUiSettings.FCLogoVersion) return FALSE;
  // A re-login window skips this test and is in trade mode whatever its other flags. Otherwise
  // m_bMainWindow must be set and g_nLoginKind must not be 1.
  if (!m_road.m_bReLogin && (g_nLoginKind == 1 || !m_road.m_bMainWindow)) return FALSE;
  return TRUE;
}

void CLogoDlg::RequestTradeLogin() {
  if (!IsTradeLoginMode()) {
    AppMessageBox(GetSafeHwnd(), "交易登录模式下才能使用此功能!", MB_ICONINFORMATION);
  } else if (IsJyLogin()) {
    AppMessageBox(GetSafeHwnd(), "交易已经登录了!", MB_ICONINFORMATION);
  } else {
    // wparam 1 asks for the trade login, where OnOK sends 0. The host walk is not reset here.
    SendMessage(UM_LOGIN_REQUEST, 1, 0);
  }
}

// A null or empty welcome gives the default greeting, "@" gives none. With the name Abc and
// version 5.1 the caption is "AbcV5.1 欢迎使用AbcV5.1" by default and plain "AbcV5.1" for "@". In a
// trade-only run no greeting is added.
void CLogoDlg::SetWelcomeCaption(CWnd* window, const char* welcome) {
  if (!window) return;
  char title[160];
  std::snprintf(title, sizeof title, "%sV%s", g_PreName, g_MAINVERSION);
  std::string caption = ToTradStr(title);
  if (!g_bTradeOnlyRun) {
    char text[200];
    if (welcome && std::strcmp(welcome, "@") == 0) {
      text[0] = 0;
    } else if (welcome && *welcome) {
      std::snprintf(text, sizeof text, "%s", welcome);
    } else {
      std::snprintf(text, sizeof text, "欢迎使用%sV%s", g_PreName, g_MAINVERSION);
    }
    if (text[0]) caption += std::string(" ") + ToTradStr(text);
  }
  window->SetWindowText(caption.c_str());
}

// Builds one record for each bound account and hands them to the trade module in a single call.
// Returns 1 only when that call gives exactly 1; with no bound accounts the call is left out and
// the refusal path is taken.
int CLogoDlg::LoginTradeWithBoundAccounts() {
  std::vector<SubAccountRecord>& subs = OneAccountRecords();
  g_DebugLog.WriteLog("绑定帐号个数:%d", (int)subs.size());
  // Tested before a record is built, so no account password is fetched when the module lacks this
  // entry.
  if (!g_ModuleEntry.pJelk_Login2) {
    SetStatusText("交易模块不匹配");
    return 0;
  }
  std::vector<TradeLoginRecord> recs;
  for (const SubAccountRecord& s : subs) {
    TradeLoginRecord r = MakeTradeLoginRecord();
    r.nKind = (short)s.wKind;
    SetRecordText(r.szAccount, sizeof r.szAccount, s.szAccount);
    std::string pw = SubAccountPassword(s);
    SetRecordText(r.szPassword, sizeof r.szPassword, pw.c_str());
    WipeText(pw);
    SetRecordText(r.szYybId, sizeof r.szYybId, s.szBrokerId);
    SetRecordText(r.szDisplay, sizeof r.szDisplay, s.szAccount);
    recs.push_back(r);
  }
  int ok = recs.empty() ? 0 : HandTradeLogin(recs.data(), (int)recs.size(), 2);
  for (TradeLoginRecord& r : recs) WipeRecord(&r);
  if (ok == 1) {
    g_bJyLoggedIn = 1;
    RecordTradeLogin("", GetTradeUserText());
    return 1;
  }
  g_DebugLog.WriteLog("登录交易失败...");
  ShowTradeRefusal(GetTradeLoginRefusal());
  return 0;
}

// An empty text shows no box, but the status, the inputs and the verification code are still
// reset. The hint about quotes without trading is added only in the main login window, with a
// Sel2Caption set and CanServiceUser off.
void CLogoDlg::ShowTradeRefusal(std::string text, bool emptyStatus, bool futures) {
  SetStatusText(emptyStatus ? "" : "登录交易失败!");
  if (!text.empty()) {
    if (m_road.m_bMainWindow && EmbUiSettings.Sel2Caption[0] && !EmbUiSettings.CanServiceUser)
      text += g_HKVersion && !futures ? "\r\n\r\n(如想浏览股票行情和信息，可选择独立行情进行查询)"
                          : "\r\n\r\n(如果仅想浏览行情和资讯，可以选择独立行情方式)";
    AppMessageBox(GetSafeHwnd(), text.c_str(), MB_ICONINFORMATION);
  }
  // Comes after the modal box, so the inputs are opened again only once the user has closed it.
  EnableLoginInputs(TRUE);
  RefreshVerifyCode();
}

void CLogoDlg::RecordTradeLogin(const char* branch, const std::string& userText) {
  WriteJyVerifyCache(branch ? branch : "");
  BYTE ot[kOtCacheSize] = {};
  // At most 254 characters of the text are kept, plus the closing zero. The rest of the block
  // stays zero from its initialisation, and the block is written at its full size.
  std::snprintf(reinterpret_cast<char*>(ot), 255, "%.254s", userText.c_str());
  WriteOtCache(ot);
  // The product manifests of the login, then the trade features they grant.
  LoadManifests();
  SetTradeFeatureFlags();
}

// Text that cannot be parsed gives FALSE and changes nothing. Otherwise the user and password go
// into the dialog's own fields, and the normal OK path logs in with them.
BOOL CLogoDlg::CompleteWebLogin(const char* text) {
  std::string user, password;
  if (!ParseWebLogin(text, &user, &password)) return FALSE;
  m_strUserName = user.c_str();
  m_strUserPassword = password.c_str();
  std::snprintf(g_szLoginUser, sizeof g_szLoginUser, "%s", user.c_str());
  WipeText(password);
  std::string ini = UserFilePath("user.ini");
  WritePrivateProfileStringA("Other", "CheckUserFlag", "1", ini.c_str());
  m_bWebLoginDone = 1;
  // Posted last, when the fields and m_bWebLoginDone are set; the login begins after this method
  // has returned.
  PostMessage(WM_COMMAND, IDOK, 0);
  return TRUE;
}
// Tests only that a user and a password are stored, not that they are right, and only when
// g_MustQelLevel2 demands them. On FALSE the user has been told and the inputs are open again.
bool CLogoDlg::CheckAdvancedAccount() {
  if (g_MustQelLevel2) {
    CString user, pass;
    int type = 0;
    GetL2Account(user, pass, type);
    bool missing = user.IsEmpty() || pass.IsEmpty();
    std::string wipe = pass.Str();
    WipeText(wipe);
    if (missing) {
      // Only the wording depends on these flags; g_QSUserHost is asked first and wins over
      // g_HKVersion.
      if (g_QSUserHost) {
        SetStatusText("高级行情帐号不能为空!");
        AppMessageBox(GetSafeHwnd(), "请点击[高级行情设置]输入正确的高级行情用户名和密码!", MB_ICONINFORMATION);
      } else if (g_HKVersion) {
        SetStatusText("实时港股帐号不能为空!");
        AppMessageBox(GetSafeHwnd(), "请点击[实时港股设置]输入正确的实时港股用户名和密码!", MB_ICONINFORMATION);
      } else {
        SetStatusText("Qel金融终端的帐户不能为空!");
        AppMessageBox(GetSafeHwnd(), "请点击[高级行情设置]输入正确的Qel金融终端用户名和密码!",
                      MB_ICONINFORMATION);
      }
      EnableLoginInputs(TRUE);
      return false;
    }
  }
  return true;
}

// Counts successive ticks with the trade login up and no restart pending; a tick without either
// condition sets the count back to 0.
void CLogoDlg::TradeWatchTick(int* restart) {
  if (*restart || !IsJyLogin()) {
    m_nWatchCount = 0;
    return;
  }
  // Ticks 1 to 9 only count; the tenth acts. *restart is set before the box because the box runs a
  // message loop: ticks arriving meanwhile end at the first test and open no second box.
  if (++m_nWatchCount < 10) return;
  *restart = 1;
  g_bReLogin = 1;
  char text[160];
  std::snprintf(text, sizeof text, "[%s] 交易连接超时", g_PreName);
  AppMessageBox(GetSafeHwnd(), text, MB_ICONINFORMATION);
  PostMessage(WM_COMMAND, IDCANCEL, 0);
}

// The tests run from missing input to account length to an existing trade login, and the first
// that fails decides the result. The text is filled only for the three input errors, for the
// caller to show; the changed-account case shows its own box.
int CLogoDlg::CheckTradeAccount(int wparam, short kind, const CString& account, const CString& password,
                                short lastKind, const std::string& lastAccount, std::string* text) {
  if (account.IsEmpty()) {
    *text = "请输入帐号信息!";
    return kTradeNoAccount;
  }
  // An empty password is let through only for a trade login (wparam 1) with DynUKeyMode 7.
  if (password.IsEmpty() && !(wparam == 1 && EmbUiSettings.DynUKeyMode == 7)) {
    *text = wparam == 1 ? "请输入交易密码!" : "请输入密码信息!";
    return kTradeNoPassword;
  }
  int exact = g_WtDef.nAccountExactLen;
  // The length counts only for these two kinds, and 0 switches the test off. With 8 set, a
  // 7-character account gives kTradeLength.
  if ((kind == kKindFunds || kind == kKindCustomer) && exact > 0 && account.GetLength() != exact) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "提示:必须输入%d位帐号!", exact);
    *text = buf;
    return kTradeLength;
  }
  if (!IsJyLogin()) return kTradeGo;
  // Kind and account must both match the last successful login; the same number under another kind
  // counts as a different account.
  if (kind == lastKind && lastAccount == account.GetString()) return kTradeSame;
  AppMessageBox(GetSafeHwnd(),
                "检测到此次登录的帐号与本界面上次成功登录的帐号不一致，为保证安全，点[确定]按钮后重新登录.",
                MB_ICONINFORMATION);
  // Before the main frame exists, the flag marks that the cancel below is to be followed by a new
  // login.
  if (!g_bMainFrameCreated) g_bReLogin = 1;
  // Posted, so the caller gets kTradeCancelled before the window starts to close.
  PostMessage(WM_COMMAND, IDCANCEL, 0);
  return kTradeCancelled;
}
