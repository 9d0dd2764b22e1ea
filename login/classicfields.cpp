// The classic login window's input rows: the security-mode chooser and what the security field
// holds, the rows by account kind and branch, the labels, the account box with its saved
// accounts and the completion of short account numbers, and the field hints.
#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/globalstate.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "login/accountkinds.h"
#include "login/ctrlplace.h"
#include "login/entryrules.h"
#include "login/futureslogin.h"
#include "login/logodlgclassic.h"

#include "extlibs/umbrel/softkey.h"
#include "login/savedaccounts.h"
#include "platform/sys/profile.h"

short CLogoDlgClassic::ChosenKind() const {
  CComboBox* kind = static_cast<CComboBox*>(const_cast<CLogoDlgClassic*>(this)->GetDlgItem(kIdcKind));
  int sel = kind ? kind->GetCurSel() : -1;
  return sel >= 0 && sel < g_WtDef.nKindCount ? g_WtDef.Kinds[sel].nCode : (short)0;
}

int CLogoDlgClassic::ChosenBranchNo() const {
  CComboBox* kind = static_cast<CComboBox*>(const_cast<CLogoDlgClassic*>(this)->GetDlgItem(kIdcKind));
  int sel = kind ? kind->GetCurSel() : -1;
  return sel >= 0 && sel < g_WtDef.nKindCount ? g_WtDef.Kinds[sel].nBranchNo : 0;
}

void CLogoDlgClassic::FillSecurityModes() {
  CComboBox* c = Combo(kIdcSecure);
  if (g_CTPWTVersion && ChosenKind() == kKindFutures) {
    // The futures plug-in's security list (item data 1 where its entry asks for the security
    // text), else the picture code alone; the last choice kept in sysset.ini.
    c->ResetContent();
    for (int i = 0; i < g_SecureNum; ++i) {
      const int row = c->AddString(ToTradStr(g_SecureStr[i]));
      c->SetItemData(row, g_SecureType[i] ? 1 : 0);
    }
    if (g_SecureNum <= 0) c->SetItemData(c->AddString(ToTradStr("验证码")), 0);
    char sysset[MAX_PATH * 2];
    std::snprintf(sysset, sizeof sysset, "%sQHData\\UserData\\sysset.ini", g_ProgramDir);
    const int last = (int)GetPrivateProfileIntA("Other", "LastSecureSel", 0, sysset);
    c->SetCurSel(last >= 0 && last < c->GetCount() ? last : 0);
    return;
  }
  FillSecurityMethodChooser(c);
  int sel = UserSettings.Embed_AqfsSel;
  c->SetCurSel(sel >= 0 && sel < c->GetCount() ? sel : 0);
}

int CLogoDlgClassic::ChosenSecureMode() {
  if (m_bNoSecureMode) return 0;
  CComboBox* c = Combo(kIdcSecure);
  int sel = c->GetCurSel();
  return sel >= 0 ? (int)c->GetItemData(sel) : 0;
}

void CLogoDlgClassic::ApplySecurityMode(int callKind) {
  m_security.ShowWindow(SW_SHOW);
  m_security.SetText("");
  int mode = ChosenSecureMode();
  // The UKey editions (DynUKeyMode) wait for the trading host's UKey certificates.
  if (mode == 0 || mode == 5 || mode == 100) MakeNewVerifyCode();
  UpdateLoginFields();
  if (callKind != 2) m_password.SetFocus();
  if (EmbUiSettings.AutoShowSmscDirectLogin) {
    bool show = mode == 3 || mode == 4 || mode == 7 || mode == 103 || mode == 104;
    if (CSkinButton* b = Button(kBtnOther)) b->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
  if (g_NewJy == 12) {
    if (CSkinButton* b = Button(kBtnOther)) b->SetText(ToTradStr(mode == 7 ? "获取密码" : "短信密码"));
  }
}

CString CLogoDlgClassic::GetAccountLabel(short kind) const {
  if (kind == kKindFutures && (std::strcmp(g_QHShortName, "期权交易") == 0 ||
                               std::strcmp(g_QHShortName, "期权专业版") == 0))
    return CString("期权账号");
  return AccountKindLabel(kind);
}

void CLogoDlgClassic::SetPasswordLabel(short kind, int mode) {
  static const short kUserKinds[] = {32, 33, 34, 35, 37, 99, 101, 300, 310, 311, 320, 330, 331, 340, 341, 999};
  const char* text = nullptr;
  if (kind == kKindServiceUser) {
    text = EmbUiSettings.RuvekBrokerVersion ? "员工密码" : "服务密码";
  } else {
    for (short k : kUserKinds) {
      if (k == kind) text = "用户密码";
    }
  }
  if (!text) text = mode == 103 || g_HKVersion ? "登录密码" : "交易密码";
  m_skin.Label(kLabelPassword).text = text;
}

void CLogoDlgClassic::UpdateLoginFields() {
  short kind = ChosenKind();
  int mode = ChosenSecureMode();
  const SkinLayout& l = m_skin.Layout();
  const CRect* r = l.rect;
  bool userKind = IsUserAccountType(kind);
  // User-account kinds do not use the security row.
  if (userKind) {
    Combo(kIdcSecure)->EnableWindow(FALSE);
    Combo(kIdcSecure)->SetCurSel(0);
    mode = ChosenSecureMode();
  } else if (g_nLoginMode != 1) {
    Combo(kIdcSecure)->EnableWindow(TRUE);
  }
  // The security tool button.
  bool tool = !userKind && !(mode == 0 || mode == 5) && !(mode == 1 && !EmbUiSettings.CanProcessAuthPass);
  if (CSkinButton* b = Button(kBtnSecureTool)) b->ShowWindow(tool ? SW_SHOW : SW_HIDE);
  // The security row: side by side with the chooser, or the picture code.
  if (!m_bNoSecureMode && mode != 0 && mode != 100) {
    MoveCtrlToRect(this, GetDlgItem(kIdcSecure), r[kSkinSecureChooser].left, r[kSkinSecureChooser].top,
                   r[kSkinSecureChooser].right, r[kSkinSecureChooser].bottom);
    MoveCtrlToRect(this, &m_security, r[kSkinSecureField].left, r[kSkinSecureField].top,
                   r[kSkinSecureField].right, r[kSkinSecureField].bottom);
    m_security.EnableWindow(TRUE);
    bool plain = mode == 5;
    m_security.ModifyEditStyle(plain ? kSafePassword : 0, plain ? 0 : kSafePassword);
    m_bPictureCode = mode == 5 ? 1 : 0;
  } else {
    m_security.ModifyEditStyle(kSafePassword, 0);
    m_bPictureCode = 1;
  }
  // The branch chooser: parked for user-account kinds and without branches.
  FillBranchesForKind();
  const int branches = m_bBranchIsFutures ? g_CtpBrokerLists.Count() : g_WtDef.nBranchCount;
  if (userKind || branches == 0 || (kind == kKindFunds && g_NewJy == 7 && ChosenBranchNo() == 0)) {
    if (CWnd* b = GetDlgItem(kIdcBranch)) b->MoveWindow(-10000, -10000, 0, 0);
    const CRect& j = l.joinedChooser;
    MoveCtrlToRect(this, GetDlgItem(kIdcKind), j.left, j.top, j.right, j.bottom);
  } else {
    if (CWnd* b = GetDlgItem(kIdcBranch)) b->ShowWindow(SW_SHOW);
    MoveCtrlToRect(this, GetDlgItem(kIdcKind), r[kSkinKindChooser].left, r[kSkinKindChooser].top,
                   r[kSkinKindChooser].right, r[kSkinKindChooser].bottom);
    MoveCtrlToRect(this, GetDlgItem(kIdcBranch), r[kSkinBranchChooser].left, r[kSkinBranchChooser].top,
                   r[kSkinBranchChooser].right, r[kSkinBranchChooser].bottom);
  }
  // Labels and the account length.
  m_skin.Label(kLabelAccount).text = GetAccountLabel(kind);
  SetPasswordLabel(kind, mode);
  int limit = 30;
  if ((kind == kKindFunds || kind == kKindCustomer) && g_WtDef.nAccountLimit > 0) limit = g_WtDef.nAccountLimit;
  m_account.Edit().SetLimitText(limit);
  if (m_bHideTradeControls) {
    for (CWnd* w : {(CWnd*)&m_account, (CWnd*)&m_password, (CWnd*)&m_security, (CWnd*)&m_extra})
      w->ShowWindow(SW_HIDE);
  }
  if (EmbUiSettings.RuvekBrokerVersion || EmbUiSettings.FCLogoVersion) {
    for (int id : {kIdcKind, kIdcBranch, kIdcSecure}) {
      if (CWnd* c = GetDlgItem(id)) c->ShowWindow(SW_HIDE);
    }
    m_security.ShowWindow(SW_HIDE);
    m_extra.ShowWindow(SW_HIDE);
  }
  Invalidate();
}

void CLogoDlgClassic::OnAccountKindChanged() {
  short kind = ChosenKind();
  int kindClass = ChosenBranchNo();
  int sel = g_WtDef.nBranchSel;
  if (g_WtDef.nBranchCount > 0 && g_WtDef.nKindCount > 0 && sel >= 0 && sel < g_WtDef.nBranchCount &&
      g_WtDef.Branches[sel].nBranchNo != kindClass && kind != kKindFutures) {
    for (int i = 0; i < g_WtDef.nBranchCount; ++i) {
      if (g_WtDef.Branches[i].nBranchNo == kindClass) {
        g_WtDef.nBranchSel = i;
        Combo(kIdcBranch)->SetCurSel(i);
        std::snprintf(g_szCurYybId, sizeof g_szCurYybId, "%s", g_WtDef.Branches[i].szId);
        break;
      }
    }
  }
  UpdateLoginFields();
}

void CLogoDlgClassic::FillBranchesForKind() {
  const bool futures = g_CTPWTVersion && ChosenKind() == kKindFutures;
  if (futures && !m_bBranchIsFutures) {
    FillCtpBrokerChooser(Combo(kIdcBranch));
    if (m_nCtpBrokerRow >= g_CtpBrokerLists.Count()) m_nCtpBrokerRow = 0;
    Combo(kIdcBranch)->SetCurSel(m_nCtpBrokerRow);
    m_bBranchIsFutures = 1;
  } else if (!futures && m_bBranchIsFutures) {
    FillBranchChooser();
    m_bBranchIsFutures = 0;
  } else {
    return;
  }
  FillSecurityModes();
  ApplySecurityMode(1);
}

void CLogoDlgClassic::OnBranchChanged() {
  int sel = Combo(kIdcBranch)->GetCurSel();
  if (m_bBranchIsFutures) {
    if (sel < 0) return;
    m_nCtpBrokerRow = sel;
    PrepareCtpBroker(sel);
    return;
  }
  if (sel < 0 || sel >= g_WtDef.nBranchCount) return;
  g_WtDef.nBranchSel = sel;
  std::snprintf(g_szCurYybId, sizeof g_szCurYybId, "%s", g_WtDef.Branches[sel].szId);
  int branchClass = g_WtDef.Branches[sel].nBranchNo;
  if (g_WtDef.nKindCount > 0 && ChosenBranchNo() != branchClass) {
    for (int i = 0; i < g_WtDef.nKindCount; ++i) {
      if (g_WtDef.Kinds[i].nBranchNo == branchClass) {
        Combo(kIdcKind)->SetCurSel(i);
        break;
      }
    }
  }
  UpdateLoginFields();
}

void CLogoDlgClassic::OnSecureModeChanged() { ApplySecurityMode(0); }

void CLogoDlgClassic::OnSavedAccountChosen() {
  int sel = m_account.GetCurSel();
  if (sel < 0 || sel >= g_nSavedZhCount) return;
  const SavedZhRecord& r = g_SavedZh[sel];
  int branch = FindYybById(r.szYybId);
  Combo(kIdcBranch)->SetCurSel(branch);
  g_WtDef.nBranchSel = branch;
  int kind = FindAccountTypeByNo(r.nKind, r.nBranchNo);
  if (kind >= 0) Combo(kIdcKind)->SetCurSel(kind);
  UpdateLoginFields();
  PostMessage(UM_LOGIN_SAVED_CHOSEN);
}

LRESULT CLogoDlgClassic::OnSavedChosenPost(WPARAM, LPARAM) {
  // The list shows "account(kind name)": the box keeps the account.
  CString text;
  m_account.Edit().GetText(text);
  int cut = text.Find('(');
  if (cut >= 0) m_account.Edit().SetText(text.Left(cut));
  m_account.Edit().SetFocus();
  return 0;
}

void CLogoDlgClassic::OnAccountSetFocus() {
  CString label = GetAccountLabel(ChosenKind());
  label.Remove(' ');
  char text[96];
  std::snprintf(text, sizeof text, "请输入%s信息!", label.GetString());
  SetStatusText(text);
}

void CLogoDlgClassic::OnAccountKillFocus() { CompleteAccountText(); }

void CLogoDlgClassic::CompleteAccountText() {
  CString text;
  m_account.Edit().GetText(text);
  std::string out = PadAccountText(text.GetString(), ChosenKind(), g_WtDef.nBranchSel);
  if (out != text.GetString()) m_account.Edit().SetText(out.c_str());
}

void CLogoDlgClassic::FillAccountList(BOOL prot) {
  m_account.ResetContent();
  if (prot) return;
  for (int i = 0; i < g_nSavedZhCount; ++i)
    m_account.AddString(ToTradStr(FormatSavedAccount(i)));
}

void CLogoDlgClassic::OnPasswordSetFocus() {
  SetStatusText("请输入密码信息!");
  if (HWND keys = SoftKey_Window()) ::PostMessage(keys, kMsgSoftKeyTo, 0, g_WtDef.bDigitPassword ? 1 : 0);
  m_nSoftKeyTarget = 0;
}

void CLogoDlgClassic::OnSecuritySetFocus() {
  short kind = ChosenKind();
  int mode = ChosenSecureMode();
  const char* text = "请输入右边图片中的4个数字!";
  char buf[128];
  if (!IsUserAccountType(kind) || kind == kKindPlatformAll) {
    switch (mode) {
      case 1:
        std::snprintf(buf, sizeof buf, EmbUiSettings.CanProcessAuthPass ? "请输入%s,若密码遗忘,点击右边按钮重置密码!"
                                                                         : "请输入%s!",
                      g_szVerifyKindName[1]);
        text = buf;
        if (HWND keys = SoftKey_Window()) ::PostMessage(keys, kMsgSoftKeyTo, 1, 0);
        m_nSoftKeyTarget = 1;
        break;
      case 2: text = "请输入证书密码!点击右边按钮可进行证书管理."; break;
      case 3:
      case 103:
        text = EmbUiSettings.SmsLoginUseOpt ? "请输入动态口令,若口令丢失,点击右边按钮以应急方式进入!"
                                            : "请输入动态令牌口令!";
        break;
      case 4:
      case 104: text = EmbUiSettings.PhoneUKey ? "请输入右边图片中的4个数字!" : "请输入UKey密码!"; break;
      case 6: text = "请输入动态口令!"; break;
      case 7: text = "请输入短信口令."; break;
      default: break;
    }
  }
  // Only the authentication password takes the soft keyboard.
  if (mode != 1 && !EmbUiSettings.AlwaysSoftKey) SoftKey_Close();
  SetStatusText(text);
}

void CLogoDlgClassic::OnExtraSetFocus() {
  if (HWND keys = SoftKey_Window()) ::PostMessage(keys, kMsgSoftKeyTo, 2, 0);
  m_nSoftKeyTarget = 2;
}

LRESULT CLogoDlgClassic::OnSoftKeyInput(WPARAM wParam, LPARAM lParam) {
  int target = (int)lParam;
  CSafeEdit* fields[3] = {&m_password, &m_security, &m_extra};
  if (target >= 0 && target <= 2) {
    CSafeEdit* f = fields[target];
    CString text;
    f->GetText(text);
    char c = (char)wParam;
    if (c == 8) {
      if (!text.IsEmpty()) text = text.Left(text.GetLength() - 1);
    } else if (target == 2 || text.GetLength() < f->GetLimitText()) {
      text += c;
    }
    f->SetText(text);
  } else if (target == kSoftKeyClose) {
    SoftKey_Close();
  } else if (target == kSoftKeyEnter) {
    int which = (int)wParam;
    if (which >= 0 && which <= 2) {
      fields[which]->SetFocus();
      fields[which]->SetSel(0, -1);
    }
    PostMessage(WM_KEYDOWN, VK_RETURN, 0);
  }
  return lParam - 2;
}
