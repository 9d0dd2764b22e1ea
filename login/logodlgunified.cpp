// The unified login window: creation of its fields and windowless buttons, initialisation from
// the trading definition and the skin, painting and the routing of the mouse to the buttons, the
// button clicks and the settings menu, the field hints, the soft keyboard and the timers.
#include "login/logodlgunified.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/applogs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/globalstate.h"
#include "app/predicates.h"
#include "app/qsedition.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "extlibs/umbrel/softkey.h"
#include "info/helplaunch.h"
#include "info/shellopen.h"
#include "login/accountkinds.h"
#include "login/ctrlplace.h"
#include "login/entryrules.h"
#include "login/loginfiles.h"
#include "login/loginstate.h"
#include "login/savedaccounts.h"
#include "platform/ctl/commonctl.h"
#include "platform/gdi/dc.h"
#include "platform/sys/resource.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/windc.h"
#include "toolkit/memdc.h"
#include "trade/modulehost.h"

namespace {

// The button table in creation order: id, picture, tooltip, hand cursor, caption drawn on it.
const struct ButtonDef {
  UINT id;
  const char* image;
  const char* tooltip;
  bool hand;
  const char* caption;
} kButtonTable[] = {
    {CLogoDlgUnified::kBtClose, "IDR_BT_CLOSE", "关闭", false, "×"},
    {CLogoDlgUnified::kBtMin, "IDR_BT_MIN", "最小化", false, "－"},
    {CLogoDlgUnified::kBtSet, "IDR_BT_SET", "设置", false, "≡"},
    {CLogoDlgUnified::kBtQuotes, "IDR_BT_SEL2", "", true, nullptr},
    {CLogoDlgUnified::kBtTradeOnly, "IDR_BT_SEL3", "", false, nullptr},
    {CLogoDlgUnified::kBtOk, "IDR_BT_OK", "", false, "登 录"},
    {CLogoDlgUnified::kBtOk2, "IDR_BT_OK2", "", false, nullptr},
    {CLogoDlgUnified::kBtCancel, "IDR_BT_CANCEL", "", false, "取 消"},
    {CLogoDlgUnified::kBtManage, "IDR_BT_CA", "", false, "…"},
    {CLogoDlgUnified::kBtSoftKey, "IDR_BT_SOFTKEY", "", false, "键"},
    {CLogoDlgUnified::kBtOther, "IDR_BT_OTHER", "", true, nullptr},
    {CLogoDlgUnified::kBtOther2, "IDR_BT_OTHER2", "", true, nullptr},
    {CLogoDlgUnified::kBtOther3, "IDR_BT_OTHER3", "", true, nullptr},
    {CLogoDlgUnified::kBtOther4, "IDR_BT_OTHER4", "", true, nullptr},
    {CLogoDlgUnified::kBtOther5, "IDR_BT_OTHER5", "", true, nullptr},
    {CLogoDlgUnified::kBtKindMenu, "IDR_BT_CHANGEZHTYPE", "", true, "类型"},
    {CLogoDlgUnified::kBtAddAccount, "IDR_BT_ADDZH1", "", true, "添加"},
    {CLogoDlgUnified::kBtDropDown, "IDR_BT_DROP_DOWN", "", false, "▼"},
    {CLogoDlgUnified::kBtConfirmAdd, "IDR_BT_ADDZH2", "", false, "确 定"},
    {CLogoDlgUnified::kBtLeaveAdd, "IDR_BT_CANCELADDZH", "", false, "返 回"},
};

// Skin rectangles of the unified window (beside the shared ones of the layout).
enum {
  kSkinMin = 37, kSkinSet, kSkinAddAccount, kSkinKindMenu, kSkinDropDown, kSkinAddAccountLabel,
  kSkinAddAccountField, kSkinAddSecureLabel, kSkinConfirmAdd, kSkinLeaveAdd, kSkinOther2
};

const int kResolutionCalls = 7;
int g_nStatusCalls = 0;

struct ResourceSwitch {
  HINSTANCE old;
  explicit ResourceSwitch(HMODULE m) : old(AfxGetResourceHandle()) { if (m) AfxSetResourceHandle(m); }
  ~ResourceSwitch() { AfxSetResourceHandle(old); }
};

}  // namespace

BEGIN_MESSAGE_MAP(CLogoDlgUnified, CLogoDlg)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSELEAVE()
  ON_WM_NCACTIVATE()
  ON_WM_NCHITTEST()
  ON_WM_SETCURSOR()
  ON_MESSAGE(kMsgSkinItemClick, OnItemClick)
  ON_MESSAGE(UM_POPUP_ROW, OnListRow)
  ON_MESSAGE(UM_POPUP_MENU, OnSettingsItem)
  ON_MESSAGE(UM_POPUP_KIND, OnKindItem)
  ON_MESSAGE(UM_LOGIN_REQUEST, OnRequestLogin)
  ON_MESSAGE(UM_LOGIN_START, OnStartLogin)
  ON_MESSAGE(UM_LOGIN_OUTSIDE_SIGNIN, OnThirdLogin)
  ON_MESSAGE(UM_SOFTKEY_FROM, OnSoftKeyInput)
  ON_EN_SETFOCUS(kIdcAccount, OnAccountSetFocus)
  ON_EN_KILLFOCUS(kIdcAccount, OnAccountKillFocus)
  ON_EN_SETFOCUS(kIdcPassword, OnPasswordSetFocus)
  ON_EN_KILLFOCUS(kIdcPassword, OnPasswordKillFocus)
  ON_EN_SETFOCUS(kIdcSecurity, OnSecuritySetFocus)
  ON_EN_KILLFOCUS(kIdcSecurity, OnSecurityKillFocus)
  ON_CBN_SELCHANGE(kIdcKind, OnKindChanged)
  ON_CBN_SELCHANGE(kIdcBranch, OnBranchChanged)
END_MESSAGE_MAP()

CLogoDlgUnified::CLogoDlgUnified(CWnd* pParent, BOOL addAccount, const BYTE* record)
    : CLogoDlg(IDD, pParent), m_bAddAccount(addAccount) {
  if (record) std::memcpy(m_subAccount, record, sizeof m_subAccount);
  // The login resource library (AldroskForJYLogin) is loaded at start-up beside the edition's;
  // this build has the edition's resource library, which carries both sets.
  m_hResModule = AfxGetResourceHandle();
  m_skin.LoadWindowBitmap(m_hResModule);
  // Waits for the broker run module (QSRun): QS_Trigger (0, 0).
}

CLogoDlgUnified::~CLogoDlgUnified() {
  SoftKey_Close();
  ClosePopup();
  m_items.clear();
  WipeBuffer(m_subAccount, sizeof m_subAccount);
}

void CLogoDlgUnified::DoDataExchange(CDataExchange* pDX) { CLogoDlg::DoDataExchange(pDX); }

CSkinWindowless* CLogoDlgUnified::Item(UINT id) {
  for (auto& i : m_items) {
    if (i->GetId() == id) return i.get();
  }
  return nullptr;
}

// ---- Creation.

int CLogoDlgUnified::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CLogoDlg::OnCreate(lpCreateStruct) == -1) return -1;
  m_tooltip = std::make_unique<CToolTipCtrl>();
  if (m_tooltip->Create(this)) {
    m_tooltip->Activate(TRUE);
    m_tooltip->AddTool(this, "");
    m_tooltip->SetDelayTime(200);
  }
  {
    ResourceSwitch res(m_hResModule);
    CSize size = m_skin.BitmapSize();
    if (size.cx > 0 && size.cy > 0) SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    if (HRGN region = m_skin.MakeWindowRegion()) SetWindowRgn(region, TRUE);
    m_levelColor = m_skin.SkinColor("LOGODLG_LEVEL2");
    for (int i = 0; i < 5; ++i) m_linkColor[i] = m_skin.SkinColor("LOGODLG_HELPURL", i);
  }
  CRect none(0, 0, 0, 0);
  m_account.Create(WS_VISIBLE | WS_TABSTOP, none, this, kIdcAccount);
  m_password.Create(WS_VISIBLE | WS_TABSTOP, none, this, kIdcPassword);
  m_security.Create(WS_VISIBLE | WS_TABSTOP, none, this, kIdcSecurity);
  m_account.SetLimitText(30);
  m_password.SetLimitText(EmbUiSettings.LogoMaxPassordLen);
  m_security.SetLimitText(EmbUiSettings.LogoMaxAuthPassLen);
  for (CSafeEdit* f : {&m_account, &m_password, &m_security}) f->RefuseBarChar();
  m_account.SetEditStyle(kSafeDefaultStyle & ~(kSafeBorder | kSafePassword));
  m_password.SetEditStyle(kSafeDefaultStyle & ~0x1E00u);
  m_security.SetEditStyle(kSafeDefaultStyle & ~(0x1E00u | kSafePassword));
  CreateSkinButtons();
  return 0;
}

void CLogoDlgUnified::CreateSkinButtons() {
  ResourceSwitch res(m_hResModule);
  const EmbUiSettingsRec& e = EmbUiSettings;
  for (const ButtonDef& d : kButtonTable) {
    std::unique_ptr<CSkinWindowless> item;
    if (d.id == kBtTradeOnly) {
      item = std::make_unique<CSkinItem>(this, d.id, ToTradStr(e.Sel3Caption), d.tooltip[0] ? ToTradStr(d.tooltip) : "");
      static_cast<CSkinItem*>(item.get())->SetTextColor(RGB(255, 255, 255));
    } else {
      auto b = std::make_unique<CSkinImageButton>(this, d.id, d.tooltip[0] ? ToTradStr(d.tooltip) : "");
      const bool picture = b->LoadImage(d.image) != FALSE;
      const char* caption = d.caption;
      // These pictures carry their sign; the caption stands in for a missing one.
      for (UINT id : {kBtClose, kBtMin, kBtSet, kBtSoftKey, kBtDropDown, kBtManage}) {
        if (picture && d.id == id) caption = nullptr;
      }
      if (d.id == kBtQuotes) caption = e.Sel2Caption;
      if (d.id == kBtOther) caption = e.OtherBtCaption;
      if (d.id == kBtOk2) caption = e.LogoOK2Str;
      if (caption && caption[0]) b->SetCaption(ToTradStr(caption));
      item = std::move(b);
    }
    item->SetHandCursor(d.hand);
    m_items.push_back(std::move(item));
  }
}

void CLogoDlgUnified::PlaceItem(UINT id, const CRect& r) {
  if (CSkinWindowless* i = Item(id)) i->SetRect(r);
}

// ---- Initialisation.

BOOL CLogoDlgUnified::OnInitDialog() {
  m_road.m_bReLogin = 1;
  CLogoDlg::OnInitDialog();
  // The binding waits for the user's OK: no automatic login when first shown.
  m_bFirstShow = 0;
  SetForegroundWindow();
  m_skin.LoadLayout(this, FALSE, TRUE);
  for (int n : {kLabelRemember, kLabelProtect, kLabelComm, kLabelUnnamed, kLabelAdvanced})
    m_skin.Label(n).text = "";
  m_skin.Label(kLabelMethod).text = "帐号类型";
  ApplyLoginMode();
  if (g_WtDef.bDigitPassword) m_password.ModifyEditStyle(kSafeClassMask, 1);
  m_security.ShowWindow(SW_HIDE);
  PlaceItem(kBtManage, CRect());
  const CRect* r = m_skin.Layout().rect;
  auto place = [&](CWnd* w, const CRect& rc) {
    if (w && w->GetSafeHwnd()) MoveCtrlToRect(this, w, rc.left, rc.top, rc.right, rc.bottom);
  };
  for (int id : {kIdcKind, kIdcBranch, kIdcMethod}) {
    if (CComboBox* c = Combo(id)) {
      c->SetItemHeight(-1, 16);
      c->SetItemHeight(0, 16);
    }
  }
  place(Combo(kIdcKind), r[kSkinKindChooser]);
  place(Combo(kIdcBranch), r[kSkinBranchChooser]);
  place(Combo(kIdcMethod), r[kSkinSecureChooser]);
  UpdateBranchChooser(0);
  bool anyMethod = false;
  for (int i = 1; i <= 6; ++i) anyMethod = anyMethod || g_WtDef.bSecureEnable[i];
  CRect field = r[kSkinSecureField];
  if (!anyMethod) {
    m_skin.Label(kLabelSecure).text = "验 证 码";
    if (CComboBox* c = Combo(kIdcMethod)) c->MoveWindow(-100, -100, 0, 0);
    field.left = r[kSkinSecureChooser].left;
  }
  place(&m_security, field);
  // The picture code stands right of the security field.
  m_codeRect = CRect(field.right + 4, field.top, field.right + 4 + 62, field.bottom);
  m_pictureRect = m_codeRect;
  if (!EmbUiSettings.HideCloseBt) PlaceItem(kBtClose, r[kSkinClose]);
  PlaceItem(kBtMin, r[kSkinMin]);
  if (!(g_bMainFrameCreated && EmbUiSettings.OffLineUseOtherBtn) && EmbUiSettings.OtherBtCaption[0])
    PlaceItem(kBtOther, r[kSkinOther]);
  if (EmbUiSettings.Sel2Caption[0]) PlaceItem(kBtQuotes, r[kSkinMode2]);
  if (EmbUiSettings.Sel3Caption[0]) PlaceItem(kBtTradeOnly, r[kSkinMode3]);
  PlaceItem(kBtSet, r[kSkinSet]);
  PlaceItem(kBtOk, r[kSkinOk]);
  PlaceItem(kBtOk2, r[kSkinOk2]);
  PlaceItem(kBtCancel, r[kSkinCancel]);
  CRect account = r[kSkinAccountBox];
  account.bottom = account.top + r[kSkinPasswordField].Height();
  place(&m_account, account);
  place(&m_password, r[kSkinPasswordField]);
  PlaceItem(kBtSoftKey, r[kSkinSoftKey]);
  PlaceItem(kBtDropDown, r[kSkinDropDown]);
  if (g_WtDef.nKindCount > 1 || g_WtDef.nBranchCount > 1) PlaceItem(kBtAddAccount, r[kSkinAddAccount]);
  if (g_WtDef.nKindCount > 1) PlaceItem(kBtKindMenu, r[kSkinKindMenu]);
  PlaceItem(kBtConfirmAdd, r[kSkinConfirmAdd]);
  PlaceItem(kBtLeaveAdd, r[kSkinLeaveAdd]);
  if (!g_bMainFrameCreated && !g_bLoggedInOnce) {
    for (int i = 0; i < 4; ++i) PlaceItem(kBtOther2 + i, r[kSkinOther2 + i]);
  }
  // The choosers.
  FillKindChooser(Combo(kIdcKind));
  Combo(kIdcKind)->SetCurSel(0);
  FillBranchChooser(Combo(kIdcBranch));
  Combo(kIdcBranch)->SetCurSel(0);
  FillSecurityMethodChooser(Combo(kIdcMethod));
  Combo(kIdcMethod)->SetCurSel(0);
  UserSettings.Embed_ScSel = 0;
  UserSettings.Embed_AqfsSel = 0;
  g_WtDef.nBranchSel = 0;
  // The first kind may be the futures kind: its brokers in the branch chooser.
  m_bBranchIsFutures = 0;
  if (g_CTPWTVersion) UpdateBranchChooser(0);
  m_account.SetText(g_szCurAccount);
  if (!g_szCurAccount[0]) {
    SetFieldHint(0, TRUE);
    SetFieldHint(1, TRUE);
  }
  if (m_bAddAccount) {
    SetFieldHint(0, FALSE);
    m_account.SetText("");
    m_account.SetSel(0, 0);
    m_account.SetFocus();
  }
  MakeNewVerifyCode();
  SetWelcomeCaption(this);
  if (!g_bMainFrameCreated) SetTimer(kTimerTradeWatch, 60000, nullptr);
  if (g_WtDef.bSecureEnable[4] || g_WtDef.bSecureEnable[8]) SetTimer(kTimerUKey, 500, nullptr);
  ApplySecurityMethod();
  SetAccountEntryMode(1);
  SetFieldHint(2, TRUE);
  if (g_bMainFrameCreated) {
    if (CSkinWindowless* b = Item(kBtQuotes)) b->SetVisible(FALSE);
    if (CSkinWindowless* b = Item(kBtTradeOnly)) b->SetVisible(FALSE);
  }
  return FALSE;
}

void CLogoDlgUnified::ApplyLoginMode() {
  if (m_road.m_bReLogin) {
    EnableLoginInputs(TRUE);
    return;
  }
  if (CSkinItem* t = static_cast<CSkinItem*>(Item(kBtTradeOnly))) t->SetCheck(g_nLoginMode == 2);
}

// ---- The variant's operations.

void CLogoDlgUnified::SetStatusText(const char* text) {
  ++g_nStatusCalls;
  m_status = text ? text : "";
  if ((EmbUiSettings.LogoResolutionHint || EmbUiSettings.LogoResolutionHint2) && g_nStatusCalls <= kResolutionCalls &&
      GetSystemMetrics(SM_CXSCREEN) < 1024)
    m_status += " 建议使用1024*768或以上分辨率";
  g_DebugLog.WriteLog("%s", m_status.c_str());
  SkinLabelItem& l = m_skin.Label(kLabelStatus);
  l.text = m_status.c_str();
  if (GetSafeHwnd()) {
    CRect rc = l.rect;
    if (rc.IsRectEmpty()) Invalidate(FALSE);
    else InvalidateRect(&rc, FALSE);
  }
}

void CLogoDlgUnified::EnableLoginInputs(BOOL enable) {
  ShowLoginAnimation(!enable);
  for (UINT id : {kBtOk, kBtOk2, kBtQuotes, kBtTradeOnly, kBtManage, kBtSoftKey, kBtSet, kBtMin, kBtOther, kBtOther2,
                  kBtOther3, kBtOther4, kBtOther5, kBtAddAccount}) {
    if (CSkinWindowless* b = Item(id)) b->SetDisabled(!enable);
  }
  if (CSkinWindowless* b = Item(kBtDropDown)) b->SetDisabled(!enable || g_bLoggedInOnce);
  m_account.EnableWindow(enable);
  m_password.EnableWindow(enable);
  m_security.EnableWindow(enable && !m_bUKeyMode && !m_bSecurityLocked);
  for (CWnd* f : {(CWnd*)&m_account, (CWnd*)&m_password, (CWnd*)&m_security}) {
    if (f->GetSafeHwnd()) f->UpdateWindow();
  }
}

void CLogoDlgUnified::ShowLoginAnimation(BOOL show) {
  const ModuleEntryPointers& e = g_ModuleEntry;
  // Loaded once; without the image module or the picture the window shows no animation.
  if (!m_bAnimationTried && GetSafeHwnd() && e.pNewGP && e.pDeleteGP) {
    m_bAnimationTried = 1;
    const std::string path = std::string(g_ProgramDir) + "loging.gif";
    IQelGP* p = e.pNewGP();
    const RECT none{0, 0, 0, 0};
    if (p && p->Create(m_hWnd, none, 0, WS_CHILD) && p->LoadFile(path.c_str()) && p->GetWidth() > 0)
      m_pAnimation = p;
    else if (p)
      e.pDeleteGP(p);
  }
  if (!m_pAnimation) return;
  if (!show) {
    m_pAnimation->Hide();
    return;
  }
  const int edition = GetQsEditionNumber();
  HWND picture = m_pAnimation->GetHwnd();
  if (picture && (edition == 9 || edition == 3)) {
    const bool nine = edition == 9;
    ::SetWindowPos(picture, nullptr, nine ? 3 : 25, nine ? 200 : 284, nine ? 364 : 500,
                   m_pAnimation->GetHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_pAnimation->Play();
}

void CLogoDlgUnified::OnDestroy() {
  if (m_pAnimation && g_ModuleEntry.pDeleteGP) g_ModuleEntry.pDeleteGP(m_pAnimation);
  m_pAnimation = nullptr;
  m_bAnimationTried = 0;
  CLogoDlg::OnDestroy();
}

void CLogoDlgUnified::RefreshVerifyCode() {
  if (m_bUKeyMode) return;
  MakeNewVerifyCode();
  InvalidateRect(&m_codeRect, FALSE);
  m_security.ModifyEditStyle(kSafePassword, 0);
  UpdateData(FALSE);
}

void CLogoDlgUnified::GetChosenAccount(short* kind, CString* text) {
  if (kind) *kind = CurrentKindCode();
  if (text) m_account.GetText(*text);
}

void CLogoDlgUnified::OnCancel() {
  WriteJyzhInfo();
  if (m_road.m_bReLogin) {
    OnLoginCancelled();
  } else {
    CLogoDlg::OnCancel();
  }
}

// ---- Painting and the mouse.

void CLogoDlgUnified::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CMemDC dc(&paint, &client);
  m_skin.PaintBackground(&dc, client, TRUE, FALSE);
  // Frames of the shown fields.
  CBrush grey(RGB(152, 152, 152));
  for (CSafeEdit* f : {&m_account, &m_password, &m_security}) {
    if (!f->GetSafeHwnd() || !f->IsWindowVisible()) continue;
    CRect r;
    f->GetWindowRect(&r);
    ScreenToClient(&r);
    if (r.Width() <= 0) continue;
    r.InflateRect(1, 1);
    dc.FrameRect(&r, &grey);
  }
  CRect clip = paint.m_ps.rcPaint;
  if (clip.IsRectEmpty()) clip = client;
  CFont font;
  std::string face = ToTradStr("细明体");
  font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str());
  CFont* old = dc.SelectObject(&font);
  for (auto& i : m_items) {
    if (i->IsVisible()) i->Paint(&dc, clip);
  }
  dc.SelectObject(old);
  if (PictureCodeShown() && !EmbUiSettings.RuvekBrokerVersion && !EmbUiSettings.FCLogoVersion) {
    dc.FillSolidRect(&m_codeRect, m_skin.YzmColor(1));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_skin.YzmColor(0));
    char digits[5];
    for (int k = 0; k < 4; ++k) digits[k] = (char)('0' + m_verify.digit[k]);
    digits[4] = 0;
    CRect code = m_codeRect;
    dc.DrawText(digits, 4, &code, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

LRESULT CLogoDlgUnified::OnNcHitTest(CPoint) { return HTCLIENT; }

BOOL CLogoDlgUnified::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (pWnd == this && m_pHover && m_pHover->HasHandCursor()) {
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    return TRUE;
  }
  return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

void CLogoDlgUnified::OnMouseMove(UINT nFlags, CPoint point) {
  m_lastMouse = point;
  if (m_pHover && m_pHover->GetRect().PtInRect(point)) {
    if (m_pHover->OnMouseMove(nFlags, point.x, point.y)) m_pHover->Invalidate();
    return;
  }
  if (!m_bPressed) {
    CSkinWindowless* hover = nullptr;
    for (auto& i : m_items) {
      if (!i->IsLive()) continue;
      if (i->OnMouseMove(nFlags, point.x, point.y)) i->Invalidate();
      if (!hover && i->GetRect().PtInRect(point)) hover = i.get();
    }
    if (hover != m_pHover) {
      if (m_pHover) m_pHover->Invalidate();
      m_pHover = hover;
      if (m_tooltip && m_tooltip->GetSafeHwnd()) m_tooltip->UpdateTipText(hover ? hover->GetTooltip() : "", this);
      if (m_pHover) m_pHover->Invalidate();
    }
  }
  TRACKMOUSEEVENT t = {};
  t.cbSize = sizeof t;
  t.dwFlags = TME_LEAVE;
  t.hwndTrack = m_hWnd;
  TrackMouseEvent(&t);
  CLogoDlg::OnMouseMove(nFlags, point);
}

void CLogoDlgUnified::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_pHover && m_pHover->GetRect().PtInRect(point)) {
    if (m_pHover->OnLButtonDown(nFlags, point.x, point.y)) m_pHover->Invalidate();
    m_bPressed = 1;
    m_pressRect = m_pHover->GetRect();
    SetCapture();
    m_bCapture = 1;
    return;
  }
  if (LinkAt(point) < 0 && !m_codeRect.PtInRect(point)) {
    // Anywhere else the window is dragged.
    PostMessage(WM_SYSCOMMAND, 0xF012, 0);
    return;
  }
  CDialog::OnLButtonDown(nFlags, point);
}

void CLogoDlgUnified::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bCapture) {
    ReleaseCapture();
    m_bCapture = 0;
  }
  m_bPressed = 0;
  if (m_pHover) {
    CSkinWindowless* item = m_pHover;
    if (item->OnLButtonUp(nFlags, point.x, point.y)) item->Invalidate();
    if (!m_pressRect.PtInRect(point) && !item->GetRect().PtInRect(point)) m_pHover = nullptr;
  }
  m_pressRect.SetRectEmpty();
  if (m_codeRect.PtInRect(point) && PictureCodeShown()) RefreshVerifyCode();
  CLogoDlg::OnLButtonUp(nFlags, point);
}

void CLogoDlgUnified::OnMouseLeave() {
  if (m_bPressed || !m_pHover) return;
  m_pHover->OnMouseMove(0, -1, -1);
  m_pHover->Invalidate();
  m_pHover = nullptr;
}

BOOL CLogoDlgUnified::OnNcActivate(BOOL bActive) {
  if (!bActive) {
    if (m_pHover) {
      if (m_bPressed) m_pHover->OnLButtonUp(0, -1, -1);
      else m_pHover->OnMouseMove(0, -1, -1);
      m_pHover->Invalidate();
    }
    m_pHover = nullptr;
    m_bPressed = 0;
  } else {
    ClosePopup();
  }
  return CDialog::OnNcActivate(bActive);
}

// ---- Clicks.

LRESULT CLogoDlgUnified::OnItemClick(WPARAM wParam, LPARAM lParam) {
  if (wParam != 2) return 0;
  const EmbUiSettingsRec& e = EmbUiSettings;
  switch ((UINT)lParam) {
    case kBtOk:
      PostMessage(WM_COMMAND, IDOK, 0);
      break;
    case kBtCancel:
    case kBtClose:
      PostMessage(WM_COMMAND, IDCANCEL, 0);
      break;
    case kBtMin:
      PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
      break;
    case kBtSet:
      OpenSettingsMenu();
      break;
    case kBtDropDown:
      OpenAccountList();
      break;
    case kBtKindMenu:
      OpenKindMenu();
      break;
    case kBtAddAccount:
      OpenAddAccount();
      break;
    case kBtConfirmAdd:
      ConfirmAddAccount();
      break;
    case kBtLeaveAdd:
      LeaveAddAccount();
      break;
    case kBtQuotes:
      // Logged in already: the window ends as a success (a quotes-only login after it would
      // run on a closing window).
      if (g_bLoggedInOnce) {
        OnLoginSucceeded();
        break;
      }
      g_nLoginMode = 1;
      ApplyLoginMode();
      PostMessage(WM_COMMAND, IDOK, 0);
      break;
    case kBtTradeOnly:
      g_nLoginMode = g_nLoginMode == 2 ? 0 : 2;
      if (CSkinItem* t = static_cast<CSkinItem*>(Item(kBtTradeOnly))) t->SetCheck(g_nLoginMode == 2);
      ApplyLoginMode();
      break;
    case kBtManage: {
      int m = GetSecurityMethodCode(Combo(kIdcMethod)->GetCurSel());
      if (m == 7 || ((m == 3 || m == 6 || m == 103) && e.SmsLoginUseOpt)) {
        RequestTradeLogin();
        break;
      }
      static const struct {
        int method, tool;
      } kTools[] = {{1, 11}, {2, 1}, {3, 21}, {6, 21}, {103, 21}, {4, 22}, {104, 22}, {100, 12}};
      for (const auto& t : kTools) {
        if (t.method == m && g_ModuleEntry.pJelk_GetDlg) g_ModuleEntry.pJelk_GetDlg(t.tool);
      }
      break;
    }
    case kBtSoftKey:
      OpenSoftKeyboard();
      break;
    case kBtOther:
      if (e.SmscDirectLogin) {
        int m = GetSecurityMethodCode(Combo(kIdcMethod)->GetCurSel());
        if (g_NewJy == 12 && m != 7) {
          CComboBox* c = Combo(kIdcMethod);
          for (int i = 0; i < c->GetCount(); ++i) {
            if ((int)c->GetItemData(i) == 7) c->SetCurSel(i);
          }
          ApplySecurityMethod();
        } else {
          RequestTradeLogin();
        }
      } else if (e.Level2CfgUseOtherBtn) {
        PostMessage(UM_LOGIN_L2_SETTINGS);
      } else if (e.OffLineUseOtherBtn) {
        PostMessage(WM_COMMAND, 7001, 0);
      } else if (e.OtherBtUrl[0]) {
        ShellOpenURL(GetSafeHwnd(), "open", e.OtherBtUrl, SW_SHOWNORMAL);
      }
      break;
    case kBtOther2:
    case kBtOther3:
    case kBtOther4:
    case kBtOther5: {
      const char* urls[4] = {e.OtherBtUrl2, e.OtherBtUrl3, e.OtherBtUrl4, e.OtherBtUrl5};
      const char* url = urls[(UINT)lParam - kBtOther2];
      if (url[0]) ShellOpenURL(GetSafeHwnd(), "open", url, SW_SHOWNORMAL);
      break;
    }
    case kBtOk2:
      if (e.SmsLoginUseOK2) RequestTradeLogin();
      else if (e.ConnectCfgUseOK2) PostMessage(WM_COMMAND, 1447, 0);
      else if (e.LogoOK2URL[0]) ShellOpenURL(GetSafeHwnd(), "open", e.LogoOK2URL, SW_SHOWNORMAL);
      break;
    case 7001:
      PostMessage(WM_COMMAND, 7001, 0);
      break;
    default:
      break;
  }
  return 0;
}

CRect CLogoDlgUnified::SettingsButtonRect() {
  CSkinWindowless* b = Item(kBtSet);
  if (!b) return CRect(0, 0, 0, 0);
  CRect r = b->GetRect();
  ClientToScreen(&r);
  return r;
}

void CLogoDlgUnified::ClosePopup() {
  if (m_popup) m_popup->Close();
  m_popup.reset();
}

void CLogoDlgUnified::OpenSettingsMenu() {
  ClosePopup();
  CSkinWindowless* b = Item(kBtSet);
  if (!b) return;
  CRect r = b->GetRect();
  ClientToScreen(&r);
  m_popup = std::make_unique<CWndPopup>(CWndPopup::kMenu);
  if (!m_popup->CreatePopup(this, CRect(r.left, r.bottom, r.left + 120, r.bottom + 1), UM_POPUP_MENU)) {
    m_popup.reset();
    return;
  }
  const EmbUiSettingsRec& e = EmbUiSettings;
  bool icons = GetQsEditionNumber() != 3;
  if (!e.HideCommSetInLogo) m_popup->AddRow(ToTradStr("通讯设置"), kMenuComm, icons ? "IDR_BT_CFG" : nullptr);
  m_popup->AddRow(ToTradStr(e.UserGuideCaption), kMenuGuide, icons ? "IDR_BT_HELP" : nullptr);
  m_popup->AddRow(ToTradStr(e.SysTestCaption), kMenuSysTest, icons ? "IDR_BT_SYS" : nullptr);
  if (g_bLevel2 && !e.Level2CfgNoShow)
    m_popup->AddRow(ToTradStr("高级行情设置"), kMenuL2, icons ? "IDR_BT_L2CFG" : nullptr);
}

LRESULT CLogoDlgUnified::OnSettingsItem(WPARAM, LPARAM lParam) {
  if (!m_popup) return 0;
  switch ((UINT)lParam) {
    case kMenuComm:
      PostMessage(UM_LOGIN_COMM_SETTINGS, CurrentKindCode() == kKindFutures ? 1 : 0, 0);
      break;
    case kMenuGuide:
      if (EmbUiSettings.SmsGuideLogin) RequestTradeLogin();
      else if (EmbUiSettings.LogoHelpURL[0]) ShellOpenURL(GetSafeHwnd(), "open", EmbUiSettings.LogoHelpURL, SW_SHOWNORMAL);
      else OpenUserHelp();
      break;
    case kMenuSysTest:
      PostMessage(UM_LOGIN_CHOOSE_HOST, 0, 0);
      break;
    case kMenuL2:
      PostMessage(UM_LOGIN_L2_SETTINGS, 0, 0);
      break;
    default:
      break;
  }
  ClosePopup();
  return 0;
}

// ---- Hints.

void CLogoDlgUnified::SetFieldHint(int field, BOOL on) {
  CSafeEdit* f = Field(field);
  m_bHint[field] = on ? 1 : 0;
  if (on) {
    f->ModifyEditStyle(0, kSafeOwnFont);
    f->SetTextColor(RGB(128, 128, 128));
    f->ModifyEditStyle(kSafePassword, 0);
    if (field == 0) {
      CString label = GetAccountKindLabel(CurrentKindIndex());
      f->SetText((std::string(" ") + label.GetString()).c_str());
    } else if (field == 1) {
      f->SetText(IsQsEdition20() ? " 交易密码" : " 密码");
    } else {
      f->SetText(" 安全信息");
    }
  } else {
    f->ModifyEditStyle(kSafeOwnFont, 0);
    f->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  }
}

void CLogoDlgUnified::OnAccountSetFocus() {
  CString label = GetAccountKindLabel(m_nEntryMode == 0 ? Combo(kIdcKind)->GetCurSel() : CurrentKindIndex());
  label.Remove(' ');
  char text[96];
  std::snprintf(text, sizeof text, "请输入%s信息!", label.GetString());
  SetStatusText(text);
  if (m_bHint[0]) {
    SetFieldHint(0, FALSE);
    m_account.SetText("");
  }
  m_account.SetSel(m_account.GetTextLength(), m_account.GetTextLength());
}

void CLogoDlgUnified::OnAccountKillFocus() {
  if (m_account.GetTextLength() == 0) {
    if (m_nEntryMode == 1) SetFieldHint(0, TRUE);
    return;
  }
  if (m_bHint[0]) return;
  int du = EmbUiSettings.DynUKeyMode;
  int m = GetSecurityMethodCode(Combo(kIdcMethod)->GetCurSel());
  if (((du >= 1 && du <= 3) || (du >= 5 && du <= 7)) && (m == 4 || m == 104) && FillFromUKey()) return;
  PadAccountField();
}

void CLogoDlgUnified::OnPasswordSetFocus() {
  const char* text = "请输入密码信息!";
  if (IsQsEdition20()) text = "请输入交易密码信息";
  if (std::strcmp(g_szBrokerName, "Cusdra证券") == 0 && GetSecurityMethodCode(Combo(kIdcMethod)->GetCurSel()) == 103)
    text = "请输入动态密码(6位)+交易密码!";
  SetStatusText(text);
  if (HWND keys = SoftKey_Window()) ::PostMessage(keys, kMsgSoftKeyTo, 0, g_WtDef.bDigitPassword ? 1 : 0);
  m_nSoftKeyTarget = 0;
  if (m_bHint[1]) {
    SetFieldHint(1, FALSE);
    m_password.SetText("");
    m_password.ModifyEditStyle(0, kSafePassword);
  }
}

void CLogoDlgUnified::OnPasswordKillFocus() {
  if (m_password.GetTextLength() == 0) SetFieldHint(1, TRUE);
}

void CLogoDlgUnified::OnSecuritySetFocus() {
  if (m_bHint[2]) {
    SetFieldHint(2, FALSE);
    m_security.SetText("");
    if (m_bSecurityMasked) m_security.ModifyEditStyle(0, kSafePassword);
  }
  const EmbUiSettingsRec& e = EmbUiSettings;
  int m = GetSecurityMethodCode(Combo(kIdcMethod)->GetCurSel());
  const char* picture = "请输入右边图片中的4个数字!";
  const char* text = picture;
  char buf[160];
  if (!IsUserAccountType(CurrentKindCode())) {
    switch (m) {
      case 1:
        std::snprintf(buf, sizeof buf,
                      e.CanProcessAuthPass ? "请输入%s,若密码遗忘,点击右边按钮重置密码!" : "请输入%s!",
                      g_szVerifyKindName[1]);
        if (e.CanProcessAuthPass && e.AuthPromptFromDef && g_WtDef.szAuthPrompt[0])
          std::snprintf(buf, sizeof buf, "%s.", g_WtDef.szAuthPrompt);
        text = buf;
        break;
      case 2: text = "请输入证书密码!点击右边按钮可进行证书管理."; break;
      case 3:
      case 103:
        text = e.SmsLoginUseOpt ? "请输入动态口令,若口令丢失,点击右边按钮以应急方式进入!" : "请输入动态令牌口令!";
        break;
      case 4:
      case 104: text = e.PhoneUKey ? picture : "请输入UKey密码!"; break;
      case 6: text = "请输入动态口令!"; break;
      case 7: text = "请输入短信口令."; break;
      default: break;
    }
  }
  if (m != 1 && !e.AlwaysSoftKey) SoftKey_Close();
  SetStatusText(text);
  if (m == 1) {
    if (HWND keys = SoftKey_Window()) ::PostMessage(keys, kMsgSoftKeyTo, 1, 0);
    m_nSoftKeyTarget = 1;
  }
}

void CLogoDlgUnified::OnSecurityKillFocus() {
  if (m_security.GetTextLength() == 0) SetFieldHint(2, TRUE);
}

// ---- The soft keyboard.

void CLogoDlgUnified::OpenSoftKeyboard() {
  CSkinWindowless* b = Item(kBtSoftKey);
  if (!b) return;
  CRect anchor = b->GetRect();
  ClientToScreen(&anchor);
  SoftKey_Switch(m_hWnd, &anchor);
  CSafeEdit* f = m_nSoftKeyTarget == 1 ? &m_security : &m_password;
  if (f->GetSafeHwnd()) f->SetFocus();
}

LRESULT CLogoDlgUnified::OnSoftKeyInput(WPARAM wParam, LPARAM lParam) {
  int target = (int)lParam;
  if (target == 0 || target == 1) {
    CSafeEdit* f = target == 0 ? &m_password : &m_security;
    int n = target == 0 ? 1 : 2;
    if (m_bHint[n]) {
      SetFieldHint(n, FALSE);
      f->SetText("");
      if (target == 0 || m_bSecurityMasked) f->ModifyEditStyle(0, kSafePassword);
    }
    CString text;
    f->GetText(text);
    char c = (char)wParam;
    if (c == 8) {
      if (!text.IsEmpty()) text = text.Left(text.GetLength() - 1);
    } else if (text.GetLength() < f->GetLimitText()) {
      text += c;
    }
    f->SetText(text);
    std::string wipe = text.Str();
    WipeText(wipe);
  } else if (target == kSoftKeyClose) {
    SoftKey_Close();
  } else if (target == kSoftKeyEnter) {
    if (wParam == 0 || wParam == 1) {
      CSafeEdit* f = wParam == 0 ? &m_password : &m_security;
      f->SetFocus();
      f->SetSel(f->GetTextLength(), f->GetTextLength());
    }
    PostMessage(WM_KEYDOWN, VK_RETURN, 0);
  }
  // The keyboard defines one result for both login windows.
  return lParam - 2;
}

// ---- Timers.

void CLogoDlgUnified::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerTradeWatch) {
    TradeWatchTick(&m_bRestart);
  } else if (nIDEvent == kTimerUKey) {
    if (g_ModuleEntry.pJelk_DoBrannokGN) {
      BYTE certs[2560] = {};
      int len = sizeof certs;
      g_ModuleEntry.pJelk_DoBrannokGN(15, nullptr, 0, certs, &len, 0);
      int count = std::clamp(len / 256, 0, 10);
      if (count != m_nUKeyCount || std::memcmp(certs, m_ukey, sizeof m_ukey) != 0) {
        m_nUKeyCount = count;
        std::memcpy(m_ukey, certs, sizeof m_ukey);
        RefreshUKeyAccount();
        ApplySecurityMethod();
        if (m_nEntryMode == 0) SetAccountEntryMode(1);
      }
    }
  }
  CLogoDlg::OnTimer(nIDEvent);
}

// ---- Keys.

BOOL CLogoDlgUnified::PreTranslateMessage(MSG* pMsg) {
  if (m_tooltip && m_tooltip->GetSafeHwnd()) m_tooltip->RelayEvent(pMsg);
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    HWND h = pMsg->hwnd;
    auto moveTo = [](CSafeEdit& f) {
      f.SetFocus();
      f.SetSel(0, -1);
      return TRUE;
    };
    if (m_nEntryMode == 0) {
      if (h == m_account.GetSafeHwnd()) {
        ConfirmAddAccount();
        return TRUE;
      }
      return moveTo(m_account);
    }
    if (h == m_account.GetSafeHwnd()) return moveTo(m_password);
    if (h == m_password.GetSafeHwnd()) {
      bool other = false;
      for (int i = 1; i < kWtSecureMethods; ++i) other = other || g_WtDef.bSecureEnable[i];
      CRect r;
      m_security.GetWindowRect(&r);
      if ((other || g_WtDef.bExtraSecure) && m_security.IsWindowVisible() && m_security.IsWindowEnabled() &&
          r.Width() > 0 && !m_bUKeyMode)
        return moveTo(m_security);
    }
  }
  return CLogoDlg::PreTranslateMessage(pMsg);
}

// ---- The binding's runner.

int RunUnifiedBindLogin(HWND owner, const BYTE* record) {
  CLogoDlgUnified dlg(owner ? CWnd::FromHandle(owner) : nullptr, TRUE, record);
  dlg.Road().m_bReLogin = 1;
  return (int)dlg.DoModal();
}
