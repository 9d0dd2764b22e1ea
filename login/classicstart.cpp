// The classic login window's start road: the checks of OK (4048), then the road of 4047: the risk
// disclosure, the choices saved, the advanced-quote account, the account kind, the trade-module
// login with its record, and the quote login on the host of the list in effect.
#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/applogs.h"
#include "app/manifest.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/predicates.h"
#include "app/settings/globalobjects.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/registry.h"
#include "app/util/tradstr.h"
#include "comm/configreaders.h"
#include "comm/hostlist.h"
#include "comm/hostprobe.h"
#include "comm/loginconfig.h"
#include "comm/proxy.h"
#include "extlibs/ostrid/ostrid.h"
#include "login/accountcaches.h"
#include "login/accountkinds.h"
#include "login/declaredlg.h"
#include "login/futureslogin.h"
#include "login/l2account.h"
#include "login/loginfiles.h"
#include "login/loginstate.h"
#include "login/logodlgclassic.h"
#include "login/savedaccounts.h"
#include "login/usercomm.h"
#include "login/userrights.h"
#include "login/verifycache.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "trade/modulehost.h"

namespace {

const char kRememberedPassword[] = "SKmsamj";

}  // namespace

void CLogoDlgClassic::Refuse(const char* text, int focusId, bool box) {
  SetStatusText(text);
  if (box) AppMessageBox(GetSafeHwnd(), text, MB_ICONINFORMATION);
  EnableLoginInputs(TRUE);
  if (focusId) {
    if (CWnd* w = GetDlgItem(focusId)) w->SetFocus();
  }
}

// ---- 4048: the checks of OK.

LRESULT CLogoDlgClassic::OnRequestLogin(WPARAM wParam, LPARAM lParam) {
  // A quotes-only start logs in to trading through the frame's trade login (a re-login window).
  const bool trades = g_nLoginMode != 1 || m_road.m_bReLogin;
  if (wParam == 0 && IsTradeLoginMode() && trades) {
    CString code;
    m_security.GetText(code);
    if (m_bPictureCode) {
      if (!g_DebugMode) {
        if (code.IsEmpty()) {
          SetStatusText("请输入右边图片中的4个数字!");
          m_security.SetFocus();
          return 0;
        }
        if (!CheckVerifyCode(GetVerifyCode(), code)) {
          SetStatusText("验证码不匹配,请重新输入右边4个数字!");
          RefreshVerifyCode();
          m_security.SetFocus();
          return 0;
        }
      }
    } else if (ChosenSecureMode() != 103 && code.IsEmpty() && m_security.IsWindowEnabled()) {
      SetStatusText("请输入安全密码!");
      m_security.SetFocus();
      return 0;
    }
  }
  EnableLoginInputs(FALSE);
  UpdateData(TRUE);
  m_strUserPassword.Trim();
  m_strUserName.Trim();
  g_bPasswordSaved = m_bRememberPass;
  m_bInOk = 1;
  SendMessage(UM_LOGIN_START, wParam, lParam);
  m_bInOk = 0;
  if (m_bRememberPass) RegSaveShifted(kRememberedPassword, m_strUserPassword);
  return 0;
}

// ---- 4047: the start road.

bool CLogoDlgClassic::CheckDeclare() {
  if (!m_road.m_bMainWindow || g_bDeclareAccepted) return true;
  int first = EmbUiSettings.FirstUseShowDeclare;
  if (!(first == 0 || (first == 2 && UserSettings.QelUseCount == 1)) || !DeclareFileShown()) return true;
  CDeclareDlg dlg(this);
  if (dlg.DoModal() != IDOK) {
    EnableLoginInputs(TRUE);
    return false;
  }
  g_bDeclareAccepted = 1;
  return true;
}

LRESULT CLogoDlgClassic::OnStartLogin(WPARAM wParam, LPARAM) {
  if (!CheckDeclare()) return 0;
  SetStatusText("正在连接服务器...");
  UpdateWindow();
  // The choices saved.
  char usercomm[MAX_PATH * 2];
  GetUserCommIni(usercomm, sizeof usercomm);
  UserSettings.SAVEZH = m_bSaveAccounts;
  WritePrivateProfileStringA("OTHER", "SAVEZH", m_bSaveAccounts ? "1" : "0", usercomm);
  UserSettings.ENCRYPTACCOUNT = m_bProtect ? EmbUiSettings.ProtectZH : 0;
  char value[16];
  std::snprintf(value, sizeof value, "%d", UserSettings.ENCRYPTACCOUNT);
  WritePrivateProfileStringA("OTHER", "ENCRYPTACCOUNT", value, usercomm);
  if (!CheckAdvancedAccount()) return 0;
  if (!IsTradeLoginMode() || (g_nLoginMode == 1 && !m_road.m_bReLogin)) {
    StartQuoteLogin(0);
    return 0;
  }
  // The account kind.
  if (g_WtDef.nKindCount == 0 || Combo(kIdcKind)->GetCurSel() < 0) {
    Refuse(IsQsEdition20() ? "暂不支持该券商,请使用其它的版本!" : "请选择登录方式!", 0);
    return 0;
  }
  short kind = ChosenKind();
  if (IsUserAccountType(kind) && (g_nLoginMode == 2 || m_road.m_bReLogin)) {
    Refuse("提示:试用和服务帐号不能使用独立交易方式,请选择其它的登录方式", kIdcPassword);
    return 0;
  }
  int kindClass = IsPlatformAccountType(kind) ? 1 : 0;
  if ((m_nLastKindClass == 0 || m_nLastKindClass == 1) && m_nLastKindClass != kindClass) {
    AppMessageBox(GetSafeHwnd(),
                  "检测到此次登录的帐号与本界面上次登录的帐号类型不同，需要点[确定]按钮后重新登录.",
                  MB_ICONINFORMATION);
    if (!g_bMainFrameCreated) g_bReLogin = 1;
    PostMessage(WM_COMMAND, IDCANCEL, 0);
    return 0;
  }
  CString account, password;
  m_account.Edit().GetText(account);
  m_password.GetText(password);
  if (kindClass == 0 && !(kind == kKindFutures && g_CTPWTVersion)) {
    int r = StartTradeLogin((int)wParam, kind, account, password);
    if (r <= 0) {
      std::string wipe = password.Str();
      WipeText(wipe);
      return 0;
    }
  } else if (kind == kKindFutures) {
    const int r = StartFuturesLogin((int)wParam, account, password);
    std::string wipe = password.Str();
    WipeText(wipe);
    if (r <= 0) return 0;
    if (m_road.m_bReLogin) {
      OnLoginSucceeded();
      g_bCtpReLoggedIn = 1;
      return 0;
    }
    if (g_nLoginMode == 2) {
      m_road.FinishLoginOffline();
      return 0;
    }
    StartQuoteLogin(kindClass);
    return 0;
  } else {
    // Platform kinds: the platform account is refused. Waits for the trading-platform engine: its
    // check of platform accounts (CheckTPLogin of Wunsa checks only the outside-account sign-in).
    if (account.IsEmpty()) {
      Refuse("请输入帐号信息!", kIdcAccount);
      return 0;
    }
    Refuse("登录失败!", kIdcPassword, false);
    return 0;
  }
  // After the trade login: the window's end or the quote login.
  if (m_road.m_bReLogin || g_nLoginMode == 2) {
    LoadAccountCaches();
    if (m_road.m_bReLogin) {
      OnLoginSucceeded();
    } else {
      m_road.FinishLoginOffline();
    }
    std::string wipe = password.Str();
    WipeText(wipe);
    return 0;
  }
  // The quote login goes with the account the trading host verified.
  SetHqLoginAccount(account, password);
  std::string wipe = password.Str();
  WipeText(wipe);
  StartQuoteLogin(kindClass);
  return 0;
}

int CLogoDlgClassic::StartFuturesLogin(int wparam, const CString& account, const CString& password) {
  if (account.IsEmpty()) {
    Refuse("请输入帐号信息!", kIdcAccount);
    return 0;
  }
  if (password.IsEmpty()) {
    Refuse(wparam == 1 ? "请输入交易密码!" : "请输入密码信息!", kIdcPassword);
    return 0;
  }
  if (IsCtpJyLogin()) return 1;
  UserSettings.Embed_ScSel = Combo(kIdcKind)->GetCurSel();
  UserSettings.Embed_AqfsSel = Combo(kIdcSecure)->GetCurSel();
  // The broker's number from the option list; the security text when the chosen futures
  // security entry asks for one.
  const bool options = g_CtpBrokerLists.OptionCount() > 0;
  const int broker = options ? g_CtpBrokerLists.OptionNumber(m_nCtpBrokerRow) : 0;
  std::string security;
  const int secRow = UserSettings.Embed_AqfsSel;
  if (g_SecureNum > 0 && secRow >= 0 && secRow < g_SecureNum && g_SecureType[secRow]) {
    CString sec;
    m_security.GetText(sec);
    security = sec.GetString();
  }
  BYTE block[kCtpLoginBlockSize];
  MakeCtpLoginBlock(block, m_bSaveAccounts ? 1 : 0, broker, account.GetString(), password.GetString(),
                    security.empty() ? nullptr : security.c_str());
  WipeText(security);
  char branch[16];
  std::snprintf(branch, sizeof branch, "%d", options ? broker : m_nCtpBrokerRow);
  std::string refusal;
  const int ok = LoginCtpAccount(block, 0, &refusal);
  std::memset(block, 0, sizeof block);
  if (!ok) {
    ShowTradeRefusal(refusal, true, true);
    m_password.SetFocus();
    return 0;
  }
  if (!g_bLoggedInOnce) {
    std::snprintf(g_szCurAccount, sizeof g_szCurAccount, "%s", account.GetString());
    SaveLoginAccount(account, branch, kKindFutures, (short)ChosenBranchNo(), (short)UserSettings.Embed_AqfsSel);
    if (UserSettings.SAVEZH) WriteJyzhInfo();
  }
  char sysset[MAX_PATH * 2], sel[16];
  std::snprintf(sysset, sizeof sysset, "%sQHData", g_ProgramDir);
  CreateDirectoryA(sysset, nullptr);
  std::snprintf(sysset, sizeof sysset, "%sQHData\\UserData", g_ProgramDir);
  CreateDirectoryA(sysset, nullptr);
  std::snprintf(sysset, sizeof sysset, "%sQHData\\UserData\\sysset.ini", g_ProgramDir);
  std::snprintf(sel, sizeof sel, "%d", UserSettings.Embed_AqfsSel);
  WritePrivateProfileStringA("Other", "LastSecureSel", sel, sysset);
  m_bNewTradeLogin = 1;
  return 1;
}

// The trade-module login of a broker kind: 1 logged in (or already), 0 refused.
int CLogoDlgClassic::StartTradeLogin(int wparam, short kind, const CString& account,
                                     const CString& password) {
  std::string refusal;
  switch (CheckTradeAccount(wparam, kind, account, password, m_nLastTradeKind, m_strLastTradeAccount, &refusal)) {
    case kTradeGo: break;
    case kTradeSame: return 1;
    case kTradeCancelled: return 0;
    case kTradeNoAccount: Refuse(refusal.c_str(), kIdcAccount); return 0;
    default: Refuse(refusal.c_str(), kIdcPassword); return 0;
  }
  // The trade-login record, each field on its own from what was typed.
  m_nLastTradeKind = kind;
  m_strLastTradeAccount = account.GetString();
  TradeLoginRecord rec = MakeTradeLoginRecord();
  int kind27 = kind == kKindQuoteCustomer ? 1 : 0;
  rec.nKind = kind27 ? kKindCustomer : kind;
  SetRecordText(rec.szAccount, sizeof rec.szAccount, account);
  int mode = ChosenSecureMode();
  CString sec;
  m_security.GetText(sec);
  std::string pass = password.GetString();
  std::string secText;
  if (mode == 103) {
    secText = pass.substr(0, 6);
    pass = pass.size() > 6 ? pass.substr(6) : std::string();
  } else if (mode != 0 && mode != 100) {
    secText = std::string(sec.GetString()).substr(0, 30);
  }
  if (g_WtDef.bExtraPassword) {
    CString extra;
    m_extra.GetText(extra);
    secText = std::string(extra.GetString()) + "," + secText;
  }
  rec.bySecure = (BYTE)(m_bNoSecureMode || (wparam == 1 && g_NewJy == 12) ? 0 : mode);
  // The trade-login request (wparam 1) is an SMS login (code 7), except that with the
  // SMS-password switch it asks for the password and goes without a method (0).
  if (wparam == 1) {
    if (g_NewJy != 12) rec.bySecure = 7;
    if (!g_WtDef.bExtraPassword) secText.clear();
  }
  SetRecordText(rec.szPassword, sizeof rec.szPassword, pass.c_str());
  SetRecordText(rec.szSecText, sizeof rec.szSecText, secText.c_str());
  WipeText(pass);
  WipeText(secText);
  int sel = g_WtDef.nBranchSel;
  if (IsUserAccountType(kind)) {
    SetRecordText(rec.szYybId, sizeof rec.szYybId, "10000");
    rec.nBranchNo = EmbUiSettings.CanServiceUser && EmbUiSettings.HasServiceJyCenter ? 3 : 0;
  } else if (sel >= 0 && sel < g_WtDef.nBranchCount) {
    SetRecordText(rec.szYybId, sizeof rec.szYybId, g_WtDef.Branches[sel].szId);
    rec.nBranchNo = (short)g_WtDef.Branches[sel].nBranchNo;
  }
  rec.byProtect = UserSettings.ENCRYPTACCOUNT == 2 ? 1 : UserSettings.ENCRYPTACCOUNT == 4 ? 2 : 0;
  SetRecordText(rec.szDisplay, sizeof rec.szDisplay, account);
  UserSettings.Embed_ScSel = Combo(kIdcKind)->GetCurSel();
  UserSettings.Embed_AqfsSel = Combo(kIdcSecure)->GetCurSel();
  // Before the call: the companion message fetcher is told to end, and the information library's
  // message box is told. Posted, so that a window that does not answer cannot hold the login.
  if (g_LoginCfg.bAlongJy && g_uExitGetmsgMsg) ::PostMessage(HWND_BROADCAST, g_uExitGetmsgMsg, 1, 0);
  // Waits for the broker run module (QS_BeforeLoginJY (0)) and the instant-messaging module (its
  // pending-login flag).
  if (EmbUiSettings.HasMsgBox) INFO_NotifyMsgBox(1, 1);
  int ok = HandTradeLogin(&rec, 1, kind27);
  WipeRecord(&rec);
  if (ok != 1) {
    g_DebugLog.WriteLog("登录失败...");
    ShowTradeRefusal(ok < 0 ? std::string("交易模块不匹配") : GetTradeLoginRefusal(),
                     wparam == 1 && g_NewJy == 12);
    m_password.SetFocus();
    return 0;
  }
  // Success: the login recorded, the trade-logged-in flag, the caches.
  if (!g_bLoggedInOnce) {
    std::snprintf(g_szCurAccount, sizeof g_szCurAccount, "%s", account.GetString());
    CString branchId = GetCurYybId();
    SaveLoginAccount(account, branchId, kind, (short)ChosenBranchNo(), (short)UserSettings.Embed_AqfsSel);
    if (UserSettings.SAVEZH) WriteJyzhInfo();
  }
  g_bJyLoggedIn = 1;
  m_bNewTradeLogin = 1;
  std::string user = kind == kKindServiceUser ? std::string("服务用户") : GetTradeUserText();
  RecordTradeLogin(GetYybNameById(g_szCurYybId), user);
  return 1;
}

// The quote login: the rights, the user check when configured, the host of the list in effect.
void CLogoDlgClassic::StartQuoteLogin(int kindClass) {
  if (g_nLoginMode != 1) m_nLastKindClass = kindClass;
  // The product rights: the manifests read again after the trade step. The product-rights switch
  // is off in this edition, so they set no flag: the advanced-quote flag is the box's (below) and
  // the trade-feature flags follow the trading login.
  LoadManifests();
  SetBuiltinL2User(g_bLevel2 && m_road.m_nL2Type == kL2TypeTyped ? TRUE : FALSE);
  m_road.ResetLoginState();
  if (g_pUserComm) {
    g_pUserComm->Close();
    g_pUserComm->SetProxy(g_ProxySettings.bUseProxy, -1, -1, -1);
  }
  bool builtin = g_bL2LoginMode != 0;
  if (builtin || g_LoginCfg.bPersonal == 15) {
    if (!m_road.VerifyLoginUser()) {
      if (g_pUserComm) g_pUserComm->Close();
      EnableLoginInputs(TRUE);
      FocusOk();
      return;
    }
    if (builtin && ParseRightLetters() == 0 && g_szRightLetters[0]) {
      SetStatusText("程序版本错误或用户无运行此程序的权限!");
      AppMessageBox(GetSafeHwnd(), "程序版本错误或用户无运行此程序的权限!", MB_ICONWARNING);
      EnableLoginInputs(TRUE);
      return;
    }
  } else if (g_pUserComm) {
    g_pUserComm->Close();
  }
  // The fastest host of the list in effect, on the first attempt with NLB on.
  int kind = m_road.ListInEffect();
  HostList& list = g_HostLists[kind];
  if (list.nCount <= 0) {
    SetStatusText("该帐号没有相应的权限,不能使用本程序!");
    AppMessageBox(GetSafeHwnd(), "该帐号没有相应的权限,不能使用本程序!", MB_ICONWARNING);
    EnableLoginInputs(TRUE);
    return;
  }
  if (m_road.m_bFindFastest && g_LoginCfg.bNLB && !m_road.m_bHostFixed && m_road.Walk().nRetries == 0 &&
      list.nCount >= 2) {
    m_road.m_bFindFastest = 0;
    SetStatusText(kind == kListL2 ? "正在查找最快的高级行情主站..." : "正在查找最快的主站...");
    int best = FindFastestHost(kind);
    if (best < 0) {
      SetStatusText("查找主站失败,请重试,检查通讯设置,或不启用登录时查找最快主站!");
      EnableLoginInputs(TRUE);
      return;
    }
    list.nCurrent = (short)best;
    RefreshHostChoice();
  }
  const HostInfo& h = list.Hosts[list.nCurrent >= 0 && list.nCurrent < list.nCount ? list.nCurrent : 0];
  m_road.SetQuoteHost(h.Address, h.Name, h.nPort);
  SetStatusText(g_LoginCfg.bGreenChannel ? "通过绿色通道连接到主站,请稍等..."
                : g_ProxySettings.bUseProxy ? "通过代理连接到主站,请稍等..."
                                            : "正在连接到主站,请稍等...");
  m_road.ConnectQuoteHost();
}
