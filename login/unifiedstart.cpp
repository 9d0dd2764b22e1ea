// The unified login window's road from OK: the checks of the security row and the picture code
// (4048), then the road of 4047: risk disclosure, advanced-quote account, account kind and class,
// the trade login of a broker account with its record, and what follows a successful login.
#include <cstdio>
#include <cstring>

#include "app/appflags.h"
#include "app/applogs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "comm/loginconfig.h"
#include "extlibs/ostrid/ostrid.h"
#include "app/settings/globalobjects.h"
#include "login/accountcaches.h"
#include "login/accountkinds.h"
#include "login/declaredlg.h"
#include "login/futureslogin.h"
#include "login/loginfiles.h"
#include "login/loginstate.h"
#include "login/logodlgunified.h"
#include "login/savedaccounts.h"
#include "login/smsverifydlg.h"
#include "login/thirdlogin.h"
#include "login/tradelogin.h"
#include "platform/wnd/winapi.h"

TradeLoginRecord MakeUnifiedLoginRecord(const UnifiedLoginInput& in, int* kind27) {
  TradeLoginRecord rec = MakeTradeLoginRecord();
  const int k27 = in.kind == kKindQuoteCustomer ? 1 : 0;
  if (kind27) *kind27 = k27;
  rec.nKind = k27 ? kKindCustomer : in.kind;
  SetRecordText(rec.szAccount, 31, in.account.c_str());
  std::string pass = in.password;
  std::string sec;
  if (in.method == 103) {
    sec = pass.substr(0, 6);
    pass = pass.size() > 6 ? pass.substr(6) : std::string();
  } else if (in.method != 0 && in.method != 100) {
    sec = in.security;
  }
  int method = in.method;
  if (in.wparam == 1) {
    method = std::strcmp(g_szBrokerName, "Delvik") == 0 ? 5 : 7;
    if (std::strcmp(g_szBrokerName, "Cusdra证券") != 0 && g_NewJy != 12) sec.clear();
  }
  rec.bySecure = (BYTE)method;
  // The window writes at most 30 characters into each text field.
  SetRecordText(rec.szPassword, 31, pass.c_str());
  SetRecordText(rec.szSecText, 31, sec.c_str());
  WipeText(pass);
  WipeText(sec);
  SetRecordText(rec.szYybId, sizeof rec.szYybId, in.userKind ? "10000" : in.branchId ? in.branchId : "");
  rec.nBranchNo = in.branchNo;
  return rec;
}

void CLogoDlgUnified::Refuse(const char* text, CWnd* focus, UINT icon) {
  SetStatusText(text);
  AppMessageBox(GetSafeHwnd(), text, icon);
  EnableLoginInputs(TRUE);
  if (focus && focus->GetSafeHwnd()) focus->SetFocus();
}

// ---- 4048: the checks of OK.

LRESULT CLogoDlgUnified::OnRequestLogin(WPARAM wParam, LPARAM lParam) {
  if ((m_password.GetTextLength() == 0 || m_bHint[1]) && std::strcmp(g_szBrokerName, "Hulvee") == 0) {
    g_nLoginMode = 1;
    ApplyLoginMode();
  }
  if (wParam == 0 && IsTradeLoginMode() && m_bRowShown) {
    CString code;
    m_security.GetText(code);
    const bool empty = code.IsEmpty() || m_bHint[2];
    if (!m_bPictureCode) {
      int m = GetSecurityMethodCode(Combo(kIdcMethod)->GetCurSel());
      int du = EmbUiSettings.DynUKeyMode;
      bool ukeyEdition = du == 1 || du == 2 || du == 3 || du == 5 || du == 7;
      if (empty && m != 103 && !((m == 4 || m == 104) && ukeyEdition) && m_security.IsWindowEnabled()) {
        SetStatusText("请输入安全密码!");
        m_security.SetSel(0, 0);
        m_security.SetFocus();
        return 0;
      }
    } else if (!g_DebugMode) {
      const char* refusal = nullptr;
      if (empty) {
        refusal = "请输入右边图片中的4个数字!";
      } else if (!CheckVerifyCode(GetVerifyCode(), code)) {
        refusal = "验证码不匹配,请重新输入右边4个数字!";
        RefreshVerifyCode();
        m_security.SetText("");
      }
      if (refusal) {
        SetStatusText(refusal);
        SetFieldHint(2, FALSE);
        m_security.SetSel(0, 0);
        m_security.SetFocus();
        return 0;
      }
    }
  }
  EnableLoginInputs(FALSE);
  UpdateData(TRUE);
  SendMessage(UM_LOGIN_START, wParam, lParam);
  return 0;
}

// ---- 4047: the road.

LRESULT CLogoDlgUnified::OnThirdLogin(WPARAM wParam, LPARAM) {
  const int number = static_cast<short>(LOWORD(wParam));
  const int status = RunThirdLogin(GetSafeHwnd(), number);
  if (status == 0) return 0;
  if (status == 1) {
    char userId[kHeadUserIdSize + 1] = {};
    std::memcpy(userId, reinterpret_cast<const BYTE*>(&g_OneAccountHead) + kHeadUserIdOffset, kHeadUserIdSize);
    m_strUserName = userId;
    Road().m_bTradeOnly = 1;
  }
  g_nLoginMode = 1;
  ApplyLoginMode();
  PostMessage(WM_COMMAND, IDOK, 0);
  return 0;
}

LRESULT CLogoDlgUnified::OnStartLogin(WPARAM wParam, LPARAM) {
  // The risk disclosure, once in this window.
  if (!m_bDisclosureShown) {
    int first = EmbUiSettings.FirstUseShowDeclare;
    if ((first == 0 || (first == 2 && UserSettings.QelUseCount == 1)) && DeclareFileShown()) {
      CDeclareDlg dlg(this);
      if (dlg.DoModal() != IDOK) {
        EnableLoginInputs(TRUE);
        return 0;
      }
      m_bDisclosureShown = 1;
    }
  }
  SetStatusText("正在连接服务器...");
  UpdateWindow();
  if (!CheckAdvancedAccount()) return 0;
  if (!IsTradeLoginMode()) {
    // The TP login of the companion editions is refused. Waits for the trading-platform engine: its
    // check of platform accounts (CheckTPLogin of Wunsa checks only the outside-account sign-in).
    Refuse("登录失败!", &m_password, MB_ICONWARNING);
    return 0;
  }
  int kindIndex = CurrentKindIndex();
  if (g_WtDef.nKindCount == 0 || kindIndex < 0) {
    Refuse(IsQsEdition20() ? "暂不支持该券商,请使用其它的版本!" : "请选择登录方式!", nullptr);
    return 0;
  }
  short kind = g_WtDef.Kinds[kindIndex].nCode;
  if (IsUserAccountType(kind)) {
    Refuse("提示:试用和服务帐号不能使用独立交易方式,请选择其它的登录方式", &m_password);
    return 0;
  }
  int kindClass = IsPlatformAccountType(kind) ? 1 : 0;
  if (m_nLastKindClass >= 0 && m_nLastKindClass != kindClass) {
    AppMessageBox(GetSafeHwnd(), "检测到此次登录的帐号与本界面上次登录的帐号类型不同，需要点[确定]按钮后重新登录.",
                  MB_ICONINFORMATION);
    if (!g_bMainFrameCreated) g_bReLogin = 1;
    PostMessage(WM_COMMAND, IDCANCEL, 0);
    return 0;
  }
  CString account, password;
  if (!m_bHint[0]) m_account.GetText(account);
  if (!m_bHint[1]) m_password.GetText(password);
  account.Trim();
  if (kind == kKindFutures) {
    if (account.IsEmpty()) {
      Refuse("请输入帐号信息!", &m_account);
    } else if (password.IsEmpty()) {
      Refuse(wParam == 1 ? "请输入交易密码!" : "请输入密码信息!", &m_password);
    } else if (StartFuturesLogin(account, password)) {
      const int method = std::max(0, Combo(kIdcMethod)->GetCurSel());
      char branch[16];
      std::snprintf(branch, sizeof branch, "%d", CtpBrokerNumberAt(m_nCtpBrokerRow));
      std::snprintf(g_szCurAccount, sizeof g_szCurAccount, "%s", account.GetString());
      SaveLoginAccount(account, branch, kind, (short)g_WtDef.Kinds[kindIndex].nBranchNo, (short)method);
      std::string wipe = password.Str();
      WipeText(wipe);
      OnLoginSucceeded();
      return 0;
    }
    std::string wipe = password.Str();
    WipeText(wipe);
    return 0;
  }
  int r = StartTradeLogin((int)wParam, kind, account, password);
  std::string wipe = password.Str();
  WipeText(wipe);
  password.Empty();
  if (r <= 0) return 0;
  FinishTradeLogin(kind, account, GetSecurityMethodCode(Combo(kIdcMethod)->GetCurSel()));
  return 0;
}

// The futures plug-in's login of kind 98 (1 also when it is logged in already); a refusal shown.
int CLogoDlgUnified::StartFuturesLogin(const CString& account, const CString& password) {
  if (IsCtpJyLogin()) return 1;
  BYTE block[kCtpLoginBlockSize];
  MakeCtpLoginBlock(block, 1, CtpBrokerNumberAt(m_nCtpBrokerRow), account.GetString(), password.GetString(), nullptr);
  std::string refusal;
  const int ok = LoginCtpAccount(block, 0, &refusal);
  std::memset(block, 0, sizeof block);
  if (ok) return 1;
  ShowTradeRefusal(refusal, true, true);
  m_password.SetFocus();
  return 0;
}

// The trade login of a broker kind: 1 logged in (or already, with the same account), 0 refused.
int CLogoDlgUnified::StartTradeLogin(int wparam, short kind, const CString& account, const CString& password) {
  std::string refusal;
  switch (CheckTradeAccount(wparam, kind, account, password, m_nLastKind, m_szLastAccount, &refusal)) {
    case kTradeGo: break;
    case kTradeSame: return 1;
    case kTradeCancelled: return 0;
    case kTradeNoAccount: Refuse(refusal.c_str(), &m_account); return 0;
    default: Refuse(refusal.c_str(), &m_password); return 0;
  }
  m_nLastKind = kind;
  std::snprintf(m_szLastAccount, sizeof m_szLastAccount, "%s", account.GetString());
  bool anyMethod = false;
  for (BYTE b : g_WtDef.bSecureEnable) anyMethod = anyMethod || b;
  UnifiedLoginInput in;
  in.kind = kind;
  in.account = account.GetString();
  in.password = password.GetString();
  if (!m_bHint[2] && !m_bPictureCode) {
    CString sec;
    m_security.GetText(sec);
    in.security = sec.GetString();
    std::string w = sec.Str();
    WipeText(w);
  }
  in.method = anyMethod ? GetSecurityMethodCode(Combo(kIdcMethod)->GetCurSel()) : 0;
  in.wparam = wparam;
  in.userKind = IsUserAccountType(kind);
  int b = g_WtDef.nBranchSel;
  if (b >= 0 && b < g_WtDef.nBranchCount) {
    in.branchId = g_WtDef.Branches[b].szId;
    in.branchNo = (short)g_WtDef.Branches[b].nBranchNo;
  }
  int kind27 = 0;
  TradeLoginRecord rec = MakeUnifiedLoginRecord(in, &kind27);
  WipeText(in.password);
  WipeText(in.security);
  // Before the call: the companion message fetcher is told to end (posted, so a window that does
  // not answer cannot hold the login) and the information library's message box is told.
  if (g_LoginCfg.bAlongJy && g_uExitGetmsgMsg) ::PostMessage(HWND_BROADCAST, g_uExitGetmsgMsg, 1, 0);
  // Waits for the broker run module (QS_BeforeLoginJY (0)).
  if (EmbUiSettings.HasMsgBox) INFO_NotifyMsgBox(1, 1);
  int ok = HandTradeLogin(&rec, 1, kind27);
  WipeRecord(&rec);
  if (ok != 1) {
    g_DebugLog.WriteLog("登录交易失败...");
    m_nLastKind = -1;
    m_szLastAccount[0] = 0;
    m_bVerifyRequired = 1;
    // The refusal with the quotes-only hint where the quotes-only mode is offered.
    ShowTradeRefusal(ok < 0 ? std::string("交易模块不匹配") : GetTradeLoginRefusal(), wparam == 1 && g_NewJy == 12);
    if (m_bPictureCode) {
      LayoutSecurityRow();
      SetFieldHint(2, FALSE);
      m_security.SetText("");
      Invalidate(FALSE);
    }
    m_password.SetFocus();
    // A locked account whose bound phone can unlock it: the SMS dialog.
    std::string phoneId, masked;
    if (ok == 0 && GetTradeLockInfo(&phoneId, &masked)) UnlockBySms(phoneId, masked);
    return 0;
  }
  return 1;
}

void CLogoDlgUnified::UnlockBySms(const std::string& phoneId, const std::string& maskedPhone) {
  CSmsVerifyDlg dlg(this);
  dlg.m_strMobile = phoneId;
  char prompt[160];
  std::snprintf(prompt, sizeof prompt, "您的帐号已锁定，验证码将发送到手机%s，输入验证码即可解锁。",
                maskedPhone.c_str());
  dlg.m_strPrompt = prompt;
  dlg.m_strSecond = "验证码5分钟内有效";
  dlg.m_nResendPeriod = 300;
  if (dlg.DoModal() == IDOK) {
    WipeText(dlg.m_strCode);
    m_password.SetText("");
    SetStatusText("帐号已解锁，请重新输入密码登录");
  }
}

void CLogoDlgUnified::FinishTradeLogin(short kind, const CString& account, int method) {
  // The account being bound: branch id, kind, account and security method; the password is not
  // kept in the record (nothing reads it from there).
  auto put = [&](size_t at, const char* text, size_t n) {
    std::memset(m_subAccount + at, 0, n);
    std::memcpy(m_subAccount + at, text, std::min(std::strlen(text), n));
  };
  int b = g_WtDef.nBranchSel;
  const char* branchId = IsUserAccountType(kind) ? "10000" : b >= 0 && b < g_WtDef.nBranchCount ? g_WtDef.Branches[b].szId : "";
  put(11, branchId, 5);
  m_subAccount[19] = (BYTE)(kind & 0xFF);
  m_subAccount[20] = (BYTE)((kind >> 8) & 0xFF);
  put(21, account.GetString(), 30);
  m_subAccount[1107] = (BYTE)(method & 0xFF);
  m_subAccount[1108] = (BYTE)((method >> 8) & 0xFF);
  g_bJyLoggedIn = 1;
  std::snprintf(g_szCurAccount, sizeof g_szCurAccount, "%s", account.GetString());
  short branchNo = (short)(CurrentKindIndex() >= 0 ? g_WtDef.Kinds[CurrentKindIndex()].nBranchNo : 0);
  SaveLoginAccount(account, branchId, kind, branchNo, (short)std::max(0, Combo(kIdcMethod)->GetCurSel()));
  std::string user = kind == kKindServiceUser ? std::string("服务用户") : GetTradeUserText();
  RecordTradeLogin(GetYybNameById(g_szCurYybId), user);
  LoadAccountCaches();
  // Waits for the broker run module (QS_AfterLoginJY (0)).
  OnLoginSucceeded();
}
