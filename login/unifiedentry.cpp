// The unified login window's account side: the saved-account list and account-kind pop-ups, the
// add-account entry, the kind and branch choosers following each other, the security row that
// the security method lays out, the labels that follow the kind and the UKey certificates.
#include <cstdio>
#include <cstring>

#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "login/accountkinds.h"
#include "login/ctrlplace.h"
#include "login/entryrules.h"
#include "login/futureslogin.h"
#include "login/loginfiles.h"
#include "login/logodlgunified.h"
#include "login/savedaccounts.h"

namespace {

// Skin rectangles of the add-account entry.
constexpr int kSkinAddAccountLabel = 42, kSkinAddAccountField = 43, kSkinAddSecureLabel = 44;

bool IsUKeyMethod(int m) { return m == 4 || m == 104; }

}  // namespace

int CLogoDlgUnified::CurrentKindIndex() const {
  int k = UserSettings.Embed_ScSel;
  return k >= 0 && k < g_WtDef.nKindCount ? k : -1;
}

short CLogoDlgUnified::CurrentKindCode() const {
  int k = CurrentKindIndex();
  return k >= 0 ? g_WtDef.Kinds[k].nCode : (short)0;
}

CString CLogoDlgUnified::GetAccountKindLabel(int index) const {
  if (index < 0 || index >= g_WtDef.nKindCount) return CString();
  return AccountKindLabel(g_WtDef.Kinds[index].nCode);
}

int CLogoDlgUnified::GetSecurityMethodCode(int row) {
  CComboBox* c = Combo(kIdcMethod);
  if (row < 0 || !c || row >= c->GetCount()) return 0;
  return (int)c->GetItemData(row);
}

void CLogoDlgUnified::PadAccountField() {
  CString text;
  m_account.GetText(text);
  int branch = m_bBranchShown ? Combo(kIdcBranch)->GetCurSel() : -1;
  std::string out = PadAccountText(text.GetString(), CurrentKindCode(), branch);
  if (out != text.GetString()) m_account.SetText(out.c_str());
}

// ---- The saved-account list.

void CLogoDlgUnified::OpenAccountList() {
  ClosePopup();
  CRect field;
  m_account.GetWindowRect(&field);
  CSkinWindowless* drop = Item(kBtDropDown);
  CRect right = drop ? drop->GetRect() : CRect();
  ClientToScreen(&right);
  m_popup = std::make_unique<CWndPopup>(CWndPopup::kList);
  CRect at(field.left - 1, field.bottom + 1, std::max(right.right, field.right), field.bottom + 2);
  if (!m_popup->CreatePopup(this, at, UM_POPUP_ROW)) {
    m_popup.reset();
    return;
  }
  char text[128];
  if (m_nUKeyCount > 0) {
    for (int i = 0; i < m_nUKeyCount; ++i) {
      const char* account = reinterpret_cast<const char*>(m_ukey[i] + 10);
      const char* name = reinterpret_cast<const char*>(m_ukey[i] + 26);
      if (EmbUiSettings.UKeyShowName)
        std::snprintf(text, sizeof text, "%.16s-%.60s", account, name);
      else
        std::snprintf(text, sizeof text, "%.16s", account);
      m_popup->AddRow(ToTradStr(text), (UINT)i);
    }
    return;
  }
  for (int i = 0; i < g_nSavedZhCount; ++i) {
    const SavedZhRecord& r = g_SavedZh[i];
    if (g_WtDef.nKindCount <= 1) {
      std::snprintf(text, sizeof text, "%s", r.szAccount);
    } else {
      int kind = FindAccountTypeByNo(r.nKind, r.nBranchNo);
      CString label = GetAccountKindLabel(kind);
      std::snprintf(text, sizeof text, "%s(%s)", r.szAccount, label.GetString());
    }
    m_popup->AddRow(ToTradStr(text), (UINT)i, nullptr, TRUE);
  }
}

LRESULT CLogoDlgUnified::OnListRow(WPARAM wParam, LPARAM lParam) {
  if (!m_popup || m_popup->GetKind() != CWndPopup::kList) return 0;
  if (wParam == 1) OnListRowChosen((int)lParam);
  else if (wParam == 2) OnListRowClosed((int)lParam);
  return 0;
}

void CLogoDlgUnified::OnListRowChosen(int row) {
  if (row < 0) return;
  m_nListRow = row;
  m_bVerifyRequired = 0;
  SetFieldHint(0, FALSE);
  if (m_nUKeyCount > 0) {
    if (row >= m_nUKeyCount) return;
    m_account.SetText(ToSimpStr(m_popup->GetRowText(row)));
  } else {
    if (row >= g_nSavedZhCount) return;
    const SavedZhRecord& r = g_SavedZh[row];
    m_account.SetText(r.szAccount);
    std::snprintf(g_szCurAccount, sizeof g_szCurAccount, "%s", r.szAccount);
    int kind = FindAccountTypeByNo(r.nKind, r.nBranchNo);
    if (kind >= 0) {
      UserSettings.Embed_ScSel = kind;
      Combo(kIdcKind)->SetCurSel(kind);
    }
    std::snprintf(g_szCurYybId, sizeof g_szCurYybId, "%s", r.szYybId);
    g_WtDef.nBranchSel = FindYybById(r.szYybId);
    if (m_bBranchShown) Combo(kIdcBranch)->SetCurSel(g_WtDef.nBranchSel);
    CComboBox* m = Combo(kIdcMethod);
    if (r.nSecureIdx >= 0 && r.nSecureIdx < m->GetCount()) {
      UserSettings.Embed_AqfsSel = r.nSecureIdx;
      m->SetCurSel(r.nSecureIdx);
    }
    UpdateBranchChooser(CurrentKindIndex());
    RefreshSecurityRowAndPaint();
  }
  SetFieldHint(1, FALSE);
  m_password.SetText("");
  m_password.ModifyEditStyle(0, kSafePassword);
  m_password.SetFocus();
  ClosePopup();
}

void CLogoDlgUnified::OnListRowClosed(int row) {
  if (m_nUKeyCount > 0 || row < 0 || row >= g_nSavedZhCount) return;
  // The list in memory only: the file follows when the saved accounts are next written.
  for (int i = row; i + 1 < g_nSavedZhCount; ++i) g_SavedZh[i] = g_SavedZh[i + 1];
  --g_nSavedZhCount;
  std::memset(&g_SavedZh[g_nSavedZhCount], 0, sizeof g_SavedZh[0]);
  m_popup->RemoveRow(row);
}

// ---- The account-kind menu.

void CLogoDlgUnified::OpenKindMenu() {
  ClosePopup();
  CSkinWindowless* b = Item(kBtKindMenu);
  if (!b) return;
  CRect r = b->GetRect();
  ClientToScreen(&r);
  m_popup = std::make_unique<CWndPopup>(CWndPopup::kMenu);
  if (!m_popup->CreatePopup(this, CRect(r.left, r.bottom, r.left + 140, r.bottom + 1), UM_POPUP_KIND)) {
    m_popup.reset();
    return;
  }
  for (int i = 0; i < g_WtDef.nKindCount; ++i)
    m_popup->AddRow(ToTradStr(g_WtDef.Kinds[i].szName), kKindMenuBase + (UINT)i);
}

LRESULT CLogoDlgUnified::OnKindItem(WPARAM, LPARAM lParam) {
  if (!m_popup) return 0;
  int index = (int)lParam - (int)kKindMenuBase;
  if (index < 0 || index >= g_WtDef.nKindCount) return 0;
  UserSettings.Embed_ScSel = index;
  Combo(kIdcKind)->SetCurSel(index);
  g_WtDef.nBranchSel = 0;
  UserSettings.Embed_AqfsSel = 0;
  Combo(kIdcMethod)->SetCurSel(0);
  m_bVerifyRequired = 0;
  SetFieldHint(0, FALSE);
  m_account.SetText("");
  m_account.SetFocus();
  m_password.SetText("");
  SetFieldHint(1, TRUE);
  UpdateBranchChooser(index);
  RefreshSecurityRowAndPaint();
  ClosePopup();
  return 0;
}

// ---- The add-account entry.

void CLogoDlgUnified::OpenAddAccount() {
  CString text;
  m_account.GetText(text);
  m_rememberedAccount = m_bHint[0] ? std::string() : std::string(text.GetString());
  SetFieldHint(0, FALSE);
  m_account.SetText("");
  m_account.SetFocus();
  SetAccountEntryMode(0);
  CString label = GetAccountKindLabel(Combo(kIdcKind)->GetCurSel());
  m_skin.Label(kLabelAccount).text = label;
  label.Remove(' ');
  char status[96];
  std::snprintf(status, sizeof status, "请输入%s信息!", label.GetString());
  SetStatusText(status);
}

void CLogoDlgUnified::ConfirmAddAccount() {
  m_bVerifyRequired = 0;
  CString account;
  m_account.GetText(account);
  account.Trim();
  if (account.IsEmpty()) {
    AppMessageBox(GetSafeHwnd(), "帐号不能为空!", MB_ICONINFORMATION);
    return;
  }
  int kind = Combo(kIdcKind)->GetCurSel();
  if (kind < 0 || kind >= g_WtDef.nKindCount) kind = 0;
  UserSettings.Embed_ScSel = kind;
  int method = Combo(kIdcMethod)->GetCurSel();
  UserSettings.Embed_AqfsSel = method < 0 ? 0 : method;
  int branch = m_bBranchShown ? Combo(kIdcBranch)->GetCurSel() : g_WtDef.nBranchSel;
  g_WtDef.nBranchSel = branch < 0 ? 0 : branch;
  short code = g_WtDef.nKindCount > 0 ? g_WtDef.Kinds[kind].nCode : (short)0;
  std::string recorded;
  if (IsUserAccountType(code)) {
    std::snprintf(g_szCurYybId, sizeof g_szCurYybId, "%s", "10000");
  } else if (branch >= 0 && branch < g_WtDef.nBranchCount) {
    recorded = g_WtDef.Branches[branch].szId;
    std::snprintf(g_szCurYybId, sizeof g_szCurYybId, "%s", recorded.c_str());
  }
  std::snprintf(g_szCurAccount, sizeof g_szCurAccount, "%s", account.GetString());
  short branchNo = g_WtDef.nKindCount > 0 ? (short)g_WtDef.Kinds[kind].nBranchNo : (short)0;
  SaveLoginAccount(account, recorded.c_str(), code, branchNo, (short)UserSettings.Embed_AqfsSel);
  m_account.SetText(account);
  RefreshSecurityRowAndPaint();
  SetAccountEntryMode(1);
  SetFieldHint(1, FALSE);
  m_password.SetText("");
  m_password.ModifyEditStyle(0, kSafePassword);
  m_password.SetFocus();
}

void CLogoDlgUnified::LeaveAddAccount() {
  SetAccountEntryMode(1);
  if (!m_rememberedAccount.empty()) {
    m_account.SetText(m_rememberedAccount.c_str());
    m_password.SetFocus();
    return;
  }
  m_account.SetText("");
  m_account.SetFocus();
  CString label = GetAccountKindLabel(CurrentKindIndex());
  label.Remove(' ');
  char status[96];
  std::snprintf(status, sizeof status, "请输入%s信息!", label.GetString());
  SetStatusText(status);
}

void CLogoDlgUnified::SetAccountEntryMode(int normal) {
  m_nEntryMode = normal ? 1 : 0;
  const CRect* r = m_skin.Layout().rect;
  const EmbUiSettingsRec& e = EmbUiSettings;
  const BOOL n = m_nEntryMode == 1;
  auto show = [&](UINT id, BOOL on) {
    if (CSkinWindowless* i = Item(id)) i->SetVisible(on);
  };
  show(kBtQuotes, n && e.Sel2Caption[0] && !g_bMainFrameCreated);
  show(kBtTradeOnly, n && e.Sel3Caption[0] && !g_bMainFrameCreated);
  for (UINT id : {kBtOther, kBtOther2, kBtOther3, kBtOther4, kBtOther5, kBtSoftKey, kBtOk, kBtCancel,
                  kBtAddAccount, kBtKindMenu, kBtDropDown})
    show(id, n);
  show(kBtManage, n && m_bManageShown);
  show(kBtConfirmAdd, !n);
  show(kBtLeaveAdd, !n);
  CRect account = r[n ? kSkinAccountBox : kSkinAddAccountField];
  account.bottom = account.top + r[kSkinPasswordField].Height();
  if (account.Width() <= 0) account = r[kSkinAccountBox];
  MoveCtrlToRect(this, &m_account, account.left, account.top, account.right, account.bottom);
  CRect label = r[n ? kSkinAccountLabel : kSkinAddAccountLabel];
  if (label.Width() > 0) m_skin.Label(kLabelAccount).rect = label;
  m_password.ShowWindow(n ? SW_SHOW : SW_HIDE);
  m_skin.Label(kLabelPassword).text = n ? PasswordLabelText(CurrentKindCode(), GetSecurityMethodCode(Combo(kIdcMethod)->GetCurSel())) : "";
  m_security.ShowWindow(n && m_bFieldShown ? SW_SHOW : SW_HIDE);
  if (CComboBox* m = Combo(kIdcMethod)) m->ShowWindow(n ? SW_HIDE : SW_SHOW);
  SkinLabelItem& sec = m_skin.Label(kLabelSecure);
  CRect secRect = r[n ? kSkinSecureLabel : kSkinAddSecureLabel];
  if (secRect.Width() > 0) sec.rect = secRect;
  // In the add-account entry the label stands over the security-method chooser, when it has room.
  CRect chooser;
  if (CComboBox* m = Combo(kIdcMethod)) {
    m->GetWindowRect(&chooser);
  }
  sec.text = !n ? (chooser.Width() > 0 ? "安全方式" : "") : m_bRowShown ? (m_bPictureCode ? "验 证 码" : "安全信息") : "";
  for (int l = kLabelHelp1; l <= kLabelHelp5; ++l) {
    if (!n) m_skin.Label(l).text = "";
  }
  // The account-kind label and chooser stand in both layouts (the window adds accounts).
  if (CComboBox* k = Combo(kIdcKind)) k->ShowWindow(SW_SHOW);
  if (CComboBox* b = Combo(kIdcBranch)) b->ShowWindow(m_bBranchShown ? SW_SHOW : SW_HIDE);
  Invalidate(FALSE);
}

// ---- Kind and branch.

void CLogoDlgUnified::UpdateBranchChooser(int kindIndex) {
  short code = kindIndex >= 0 && kindIndex < g_WtDef.nKindCount ? g_WtDef.Kinds[kindIndex].nCode : (short)0;
  bool wanted = g_WtDef.nBranchCount > 0;
  // Kind 98 lists the futures plug-in's brokers; another kind the branches again.
  const bool futures = g_CTPWTVersion && code == kKindFutures;
  if (futures) wanted = g_CtpBrokerLists.Count() > 0;
  if (futures != (m_bBranchIsFutures != 0)) {
    if (futures) {
      FillCtpBrokerChooser(Combo(kIdcBranch));
    } else {
      FillBranchChooser(Combo(kIdcBranch));
    }
    m_bBranchIsFutures = futures ? 1 : 0;
  }
  if (IsUserAccountType(code)) wanted = false;
  int branchNo = kindIndex >= 0 && kindIndex < g_WtDef.nKindCount ? g_WtDef.Kinds[kindIndex].nBranchNo : 0;
  if (code == kKindFunds && branchNo == 0 && g_NewJy == 7) wanted = false;
  m_bBranchShown = wanted ? 1 : 0;
  const SkinLayout& l = m_skin.Layout();
  const CRect* r = l.rect;
  CComboBox* kind = Combo(kIdcKind);
  CComboBox* branch = Combo(kIdcBranch);
  if (wanted && futures) {
    if (m_nCtpBrokerRow >= g_CtpBrokerLists.Count()) m_nCtpBrokerRow = 0;
    branch->SetCurSel(m_nCtpBrokerRow);
  } else if (wanted) {
    int sel = FindYybById(g_szCurYybId);
    branch->SetCurSel(sel);
    g_WtDef.nBranchSel = sel;
  }
  if (wanted) {
    MoveCtrlToRect(this, kind, r[kSkinKindChooser].left, r[kSkinKindChooser].top, r[kSkinKindChooser].right,
                   r[kSkinKindChooser].bottom);
    MoveCtrlToRect(this, branch, r[kSkinBranchChooser].left, r[kSkinBranchChooser].top,
                   r[kSkinBranchChooser].right, r[kSkinBranchChooser].bottom);
    branch->ShowWindow(SW_SHOW);
  } else {
    branch->ShowWindow(SW_HIDE);
    const CRect& j = l.joinedChooser;
    MoveCtrlToRect(this, kind, j.left, j.top, j.right, j.bottom);
  }
}

void CLogoDlgUnified::OnKindChanged() {
  CComboBox* kind = Combo(kIdcKind);
  int sel = kind->GetCurSel();
  if (sel < 0 || sel >= g_WtDef.nKindCount) return;
  m_skin.Label(kLabelAccount).text = GetAccountKindLabel(sel);
  UserSettings.Embed_ScSel = sel;
  m_account.SetFocus();
  const WtAccountKind& k = g_WtDef.Kinds[sel];
  int b = g_WtDef.nBranchSel;
  if (std::strcmp(g_szBrokerName, "Cusdra证券") != 0 && g_WtDef.nBranchCount > 0 && b >= 0 &&
      b < g_WtDef.nBranchCount) {
    const WtBranch& branch = g_WtDef.Branches[b];
    if (((k.nCode != kKindFunds && k.nCode != kKindCustomer) || branch.nBranchNo != 1) &&
        branch.nBranchNo != k.nBranchNo) {
      for (int i = 0; i < g_WtDef.nBranchCount; ++i) {
        if (g_WtDef.Branches[i].nBranchNo == k.nBranchNo) {
          g_WtDef.nBranchSel = i;
          std::snprintf(g_szCurYybId, sizeof g_szCurYybId, "%s", g_WtDef.Branches[i].szId);
          break;
        }
      }
    }
  }
  CComboBox* m = Combo(kIdcMethod);
  if (IsUserAccountType(k.nCode)) {
    m->SetCurSel(0);
    m->EnableWindow(FALSE);
  } else if (g_nLoginMode != 1) {
    m->EnableWindow(TRUE);
  }
  UpdateBranchChooser(sel);
  RefreshSecurityRowAndPaint();
}

void CLogoDlgUnified::OnBranchChanged() {
  m_account.SetFocus();
  int sel = Combo(kIdcBranch)->GetCurSel();
  if (m_bBranchIsFutures) {
    if (sel < 0) return;
    m_nCtpBrokerRow = sel;
    PrepareCtpBroker(sel);
    return;
  }
  if (sel < 0 || sel >= g_WtDef.nBranchCount) return;
  if (std::strcmp(g_szBrokerName, "Cusdra证券") == 0 || g_WtDef.nKindCount == 0) return;
  g_WtDef.nBranchSel = sel;
  std::snprintf(g_szCurYybId, sizeof g_szCurYybId, "%s", g_WtDef.Branches[sel].szId);
  const WtBranch& b = g_WtDef.Branches[sel];
  int kind = Combo(kIdcKind)->GetCurSel();
  short code = kind >= 0 && kind < g_WtDef.nKindCount ? g_WtDef.Kinds[kind].nCode : (short)0;
  int kindNo = kind >= 0 && kind < g_WtDef.nKindCount ? g_WtDef.Kinds[kind].nBranchNo : 0;
  if (((code != kKindFunds && code != kKindCustomer) || b.nBranchNo != 1) && b.nBranchNo != kindNo) {
    int found = 0;
    for (int i = 0; i < g_WtDef.nKindCount; ++i) {
      if (g_WtDef.Kinds[i].nBranchNo == b.nBranchNo) {
        found = i;
        break;
      }
    }
    Combo(kIdcKind)->SetCurSel(found);
    UserSettings.Embed_ScSel = found;
    m_skin.Label(kLabelAccount).text = GetAccountKindLabel(found);
    RefreshSecurityRowAndPaint();
  }
}

// ---- The security row.

void CLogoDlgUnified::ApplySecurityMethod() {
  const EmbUiSettingsRec& e = EmbUiSettings;
  int m = GetSecurityMethodCode(Combo(kIdcMethod)->GetCurSel());
  int du = e.DynUKeyMode;
  if (du == 1 || du == 2 || du == 5 || du == 7) {
    m_bUKeyMode = IsUKeyMethod(m) ? 1 : 0;
    m_security.EnableWindow(!m_bUKeyMode);
  }
  if ((du == 1 || du == 5 || du == 6 || du == 7) && IsUKeyMethod(m)) FillFromUKey();
  if (m == 0 || m == 5 || m == 100 || (IsUKeyMethod(m) && e.PhoneUKey)) RefreshVerifyCode();
  LayoutSecurityRow();
  if (e.AutoShowSmscDirectLogin) {
    bool shown = m == 3 || m == 4 || m == 7 || m == 103 || m == 104;
    if (CSkinWindowless* b = Item(kBtOther)) b->SetVisible(shown);
  }
  if (g_NewJy == 12) {
    if (CSkinWindowless* b = Item(kBtOther)) b->SetCaption(ToTradStr(m == 7 ? "获取密码" : "短信密码"));
  }
  SetFieldHint(2, TRUE);
}

void CLogoDlgUnified::LayoutSecurityRow() {
  int kindIndex = CurrentKindIndex();
  if (kindIndex < 0) return;
  const EmbUiSettingsRec& e = EmbUiSettings;
  CComboBox* chooser = Combo(kIdcMethod);
  int m = GetSecurityMethodCode(chooser->GetCurSel());
  short k = g_WtDef.Kinds[kindIndex].nCode;
  int du = e.DynUKeyMode;
  if ((IsUserAccountType(k) || k == kKindFutures) && m != 0) {
    chooser->SetCurSel(0);
    UserSettings.Embed_AqfsSel = 0;
    MakeNewVerifyCode();
    if (e.AutoShowSmscDirectLogin) {
      if (CSkinWindowless* b = Item(kBtOther)) b->SetVisible(FALSE);
    }
    m = 0;
  }
  // The manage button.
  bool sms = g_NewJy == 12;
  bool hide = m == 0 || m == 5 || (IsUKeyMethod(m) && (e.PhoneUKey || du == 7)) ||
              ((m == 3 || m == 7 || m == 103) && (sms || g_WtDef.bSecureEnable[9])) ||
              (m == 1 && !e.CanProcessAuthPass) || (m == 3 && std::strcmp(g_szBrokerName, "Delvik") == 0) ||
              ((m == 3 || m == 103) && (du == 1 || du == 2 || du == 4)) || (IsUKeyMethod(m) && (du == 2 || du == 3)) ||
              (m == 6 && du == 2);
  m_bManageShown = hide ? 0 : 1;
  const CRect* r = m_skin.Layout().rect;
  PlaceItem(kBtManage, m_bManageShown ? r[kSkinSecureTool] : CRect());
  if (CSkinWindowless* b = Item(kBtManage)) b->SetVisible(m_bManageShown && m_nEntryMode == 1);
  // The row.
  if (m == 0 || m == 100) {
    // The picture code takes the row; it is shown once a trade login was refused.
    m_bPictureCode = 1;
    m_bRowShown = m_bVerifyRequired;
    m_bFieldShown = m_bVerifyRequired;
    m_bSecurityMasked = 0;
    m_security.ModifyEditStyle(kSafePassword, 0);
  } else {
    m_bRowShown = 1;
    m_bFieldShown = 1;
    m_security.EnableWindow(!m_bUKeyMode && g_nLoginMode != 1);
    m_bSecurityLocked = du == 2 && (m == 3 || m == 103 || m == 6) ? 1 : 0;
    if (m_bSecurityLocked) m_security.EnableWindow(FALSE);
    bool unmask = m == 5 || (IsUKeyMethod(m) && (e.PhoneUKey || du == 7));
    if (m == 3) unmask = !sms;
    m_bSecurityMasked = unmask ? 0 : 1;
    if (IsUKeyMethod(m) && du == 7) {
      m_security.EnableWindow(FALSE);
      m_security.SetText(m_nUKeyCount > 0 ? "UKEY已插入" : "UKEY未插入");
    }
    m_bPictureCode = m == 5 || (IsUKeyMethod(m) && e.PhoneUKey) ? 1 : 0;
  }
  CRect field;
  m_security.GetWindowRect(&field);
  ScreenToClient(&field);
  if (g_WtDef.bSecureEnable[10] && m == 103) {
    m_security.ShowWindow(SW_HIDE);
    m_bFieldShown = 0;
  }
  if (m_nEntryMode == 1) m_security.ShowWindow(m_bFieldShown ? SW_SHOW : SW_HIDE);
  SkinLabelItem& sec = m_skin.Label(kLabelSecure);
  if (m_nEntryMode == 1) sec.text = m_bRowShown ? (m_bPictureCode ? "验 证 码" : "安全信息") : "";
  m_skin.Label(kLabelAccount).text = GetAccountKindLabel(kindIndex);
  SetPasswordLabel(kindIndex, m);
  int limit = 30;
  if ((k == kKindFunds || k == kKindCustomer) && g_WtDef.nAccountLimit > 0) limit = g_WtDef.nAccountLimit;
  m_account.SetLimitText(limit);
}

void CLogoDlgUnified::SetPasswordLabel(int kindIndex, int method) {
  short k = kindIndex >= 0 && kindIndex < g_WtDef.nKindCount ? g_WtDef.Kinds[kindIndex].nCode : (short)0;
  m_skin.Label(kLabelPassword).text = PasswordLabelText(k, method);
}

void CLogoDlgUnified::RefreshSecurityRowAndPaint() {
  ApplySecurityMethod();
  Invalidate(FALSE);
}

// ---- UKey certificates.

int CLogoDlgUnified::FillFromUKey() {
  char typed[31] = {};
  m_account.GetTextTo(typed, 30);
  for (int i = 0; i < m_nUKeyCount; ++i) {
    char account[17] = {};
    std::memcpy(account, m_ukey[i] + 10, 16);
    if (std::strcmp(account, typed) != 0) continue;
    if (EmbUiSettings.DynUKeyMode != 5) {
      char sec[31] = {};
      std::memcpy(sec, m_ukey[i] + 122, 30);
      m_security.SetText(sec);
      WipeBuffer(sec, sizeof sec);
    }
    char branch[6] = {};
    std::memcpy(branch, m_ukey[i], 5);
    int b = FindYybById(branch);
    Combo(kIdcBranch)->SetCurSel(b);
    g_WtDef.nBranchSel = b;
    return 1;
  }
  return 0;
}

void CLogoDlgUnified::RefreshUKeyAccount() {
  CComboBox* m = Combo(kIdcMethod);
  if (m_nUKeyCount == 0) {
    m->SetCurSel(0);
    UserSettings.Embed_AqfsSel = 0;
    UserSettings.Embed_ScSel = 0;
    m_account.SetText("");
    m_account.ModifyEditStyle(kSafeReadOnly, 0);
    m_bAccountFromUKey = 0;
    if (CSkinWindowless* b = Item(kBtAddAccount)) b->SetVisible(TRUE);
    return;
  }
  for (int i = 0; i < m->GetCount(); ++i) {
    if (IsUKeyMethod((int)m->GetItemData(i))) {
      m->SetCurSel(i);
      UserSettings.Embed_AqfsSel = i;
      break;
    }
  }
  int def = FindDefaultAccountType();
  if (def >= 0) {
    UserSettings.Embed_ScSel = def;
    Combo(kIdcKind)->SetCurSel(def);
    char text[96];
    const char* account = reinterpret_cast<const char*>(m_ukey[0] + 10);
    const char* name = reinterpret_cast<const char*>(m_ukey[0] + 26);
    if (EmbUiSettings.UKeyShowName) std::snprintf(text, sizeof text, "%.16s-%.60s", account, name);
    else std::snprintf(text, sizeof text, "%.16s", account);
    SetFieldHint(0, FALSE);
    m_account.SetText(text);
  }
  char branch[6] = {};
  std::memcpy(branch, m_ukey[0], 5);
  g_WtDef.nBranchSel = FindYybById(branch);
  std::snprintf(g_szCurYybId, sizeof g_szCurYybId, "%s", branch);
  m_password.SetFocus();
  int du = EmbUiSettings.DynUKeyMode;
  if (du == 0 || du == 4) {
    m_account.ModifyEditStyle(0, kSafeReadOnly);
    m_bAccountFromUKey = 1;
  }
  if (CSkinWindowless* b = Item(kBtAddAccount)) b->SetVisible(FALSE);
}
