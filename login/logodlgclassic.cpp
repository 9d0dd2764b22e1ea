// The classic login window: its creation from the skin, the initialisation of its controls and
// choosers, painting, the function buttons, the trade-connection watch and the overrides of the
// login road's window operations.
#include "login/logodlgclassic.h"

#include "extlibs/umbrel/softkey.h"

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/applogs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/registry.h"
#include "app/util/tradstr.h"
#include "comm/configreaders.h"
#include "comm/hostlist.h"
#include "comm/loginconfig.h"
#include "datastore/basedata/extralists.h"
#include "info/shellopen.h"
#include "login/accountcaches.h"
#include "login/accountkinds.h"
#include "login/ctrlplace.h"
#include "login/entryrules.h"
#include "login/l2account.h"
#include "login/loginfiles.h"
#include "login/loginstate.h"
#include "login/savedaccounts.h"
#include "platform/ctl/ctlconst.h"
#include "platform/gdi/dc.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "platform/sys/resource.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/windc.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawmodule.h"
#include "trade/modulehost.h"

namespace {

// OnInitDialog hands this to RegLoadShifted to fetch the plain login password when
// g_LoginCfg.bSavePass is set.
const char kRememberedPassword[] = "SKmsamj";

// In creation order: OK, OK2, offline, cancel, settings, help, system test, other, the three
// login modes, close, security tool, soft keyboard.
const int kButtons[CLogoDlgClassic::kButtonCount] = {
    CLogoDlgClassic::kBtnOk,       CLogoDlgClassic::kBtnOk2,    CLogoDlgClassic::kBtnOffline,
    CLogoDlgClassic::kBtnCancel,   CLogoDlgClassic::kBtnSettings, CLogoDlgClassic::kBtnHelp,
    CLogoDlgClassic::kBtnSysTest,  CLogoDlgClassic::kBtnOther,  CLogoDlgClassic::kBtnMode1,
    CLogoDlgClassic::kBtnMode2,    CLogoDlgClassic::kBtnMode3,  CLogoDlgClassic::kBtnClose,
    CLogoDlgClassic::kBtnSecureTool, CLogoDlgClassic::kBtnSoftKey,
};

// A three-piece set: the prefix followed by N_L, N_R, N_BK, D_L, D_R, D_BK, O_L, O_R, O_BK.
void LoadThreePiece(CSkinButton& b, const std::string& p) {
  // The prefix "IDB_LOGOBT_" asks for "IDB_LOGOBT_N_L", "IDB_LOGOBT_N_R", "IDB_LOGOBT_N_BK" and so
  // on. The strings are temporaries that die at the end of this statement, so the pointers passed
  // are good for the duration of the call and no longer.
  b.LoadBitmaps((p + "N_L").c_str(), (p + "N_R").c_str(), (p + "N_BK").c_str(),
                (p + "D_L").c_str(), (p + "D_R").c_str(), (p + "D_BK").c_str(),
                (p + "O_L").c_str(), (p + "O_R").c_str(), (p + "O_BK").c_str());
}

// A whole-picture set: the prefix followed by N, D and (when the set has it) O.
void LoadWhole(CSkinButton& b, const std::string& p, bool over = true) {
  // The arguments run left, right, middle for each state, so a whole picture travels as the middle
  // piece with null sides. "IDB_LOGOOK_" gives "IDB_LOGOOK_N", "IDB_LOGOOK_D" and "IDB_LOGOOK_O";
  // with over false the last one is null too.
  b.LoadBitmaps(nullptr, nullptr, (p + "N").c_str(), nullptr, nullptr, (p + "D").c_str(), nullptr,
                nullptr, over ? (p + "O").c_str() : nullptr);
}

// The function buttons without their own pictures (settings, help, system test, other).
void LoadFunctionSet(CSkinButton& b) {
  const EmbUiSettingsRec& e = EmbUiSettings;
  // The second background set brings its own colour choice: g_NewJy 8 wins over RedBtnForeColor,
  // and with neither the button's colours are left as they are.
  if (e.UseBtn2Back) {
    LoadThreePiece(b, "IDB_LOGOBT2_");
    if (g_NewJy == 8) b.SetTextColors(RGB(254, 219, 77), RGB(254, 219, 77), RGB(254, 219, 77));
    else if (e.RedBtnForeColor) b.SetTextColors(RGB(192, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0));
    // Leaving here keeps the white and yellow settings below from recolouring a button that uses
    // the second set.
    return;
  }
  LoadThreePiece(b, "IDB_LOGOBT_");
  // White wins when both flags are set. CLR_INVALID stands for "no colour asked for", and then
  // SetTextColors is not called at all.
  COLORREF c = e.WhiteBtnForeColor ? RGB(220, 255, 255)
               : e.YellowBtnForeColor ? RGB(226, 216, 41) : CLR_INVALID;
  if (c != CLR_INVALID) b.SetTextColors(c, c, c);
}

// The pictures of a button by its id (resource names of the skin's module; a missing picture
// leaves the button its framed face).
void LoadButtonPictures(CSkinButton& b, int id, const CLogoSkin& skin) {
  const EmbUiSettingsRec& e = EmbUiSettings;
  // Two independent switches: sel decides between whole pictures and three-piece sets for the OK,
  // offline, cancel and mode buttons, cfg does so for settings, help, system test and other. The
  // close, security tool and soft keyboard buttons follow neither.
  const bool sel = e.SelBtnUseBmp != 0, cfg = e.CfgBtnUseBmp != 0;
  switch (id) {
    case CLogoDlgClassic::kBtnOk:
      sel ? LoadWhole(b, "IDB_LOGOOK_") : LoadThreePiece(b, "IDB_LOGOBT_");
      break;
    case CLogoDlgClassic::kBtnOk2:
      sel ? LoadWhole(b, "IDB_LOGOOK2_") : LoadThreePiece(b, "IDB_LOGOBT_");
      break;
    case CLogoDlgClassic::kBtnOffline:
      sel ? LoadWhole(b, "IDB_LOGOOFFLINE_") : LoadThreePiece(b, "IDB_LOGOBT_");
      break;
    case CLogoDlgClassic::kBtnCancel:
      if (sel) LoadWhole(b, "IDB_LOGOCANCEL_");
      else LoadThreePiece(b, e.CustomLogoBtnStyle ? "IDB_LOGOBT3_" : "IDB_LOGOBT_");
      break;
    case CLogoDlgClassic::kBtnSettings:
      cfg ? LoadWhole(b, "IDB_LOGOCFG_") : LoadFunctionSet(b);
      break;
    case CLogoDlgClassic::kBtnHelp:
      cfg ? LoadWhole(b, "IDB_LOGOHELP_") : LoadFunctionSet(b);
      break;
    case CLogoDlgClassic::kBtnSysTest:
      cfg ? LoadWhole(b, "IDB_LOGOSYSTEST_") : LoadFunctionSet(b);
      break;
    case CLogoDlgClassic::kBtnOther:
      cfg ? LoadWhole(b, "IDB_LOGOOTHERBTN_") : LoadFunctionSet(b);
      break;
    case CLogoDlgClassic::kBtnMode1:
    case CLogoDlgClassic::kBtnMode2:
    case CLogoDlgClassic::kBtnMode3: {
      if (sel) {
        char prefix[32];
        // The picture number comes from the distance to kBtnMode1, so the three mode ids must stay
        // consecutive: the id one above kBtnMode1 gives "IDB_LOGOSEL2_".
        std::snprintf(prefix, sizeof prefix, "IDB_LOGOSEL%d_", id - CLogoDlgClassic::kBtnMode1 + 1);
        LoadWhole(b, prefix);
      } else {
        LoadThreePiece(b, "IDB_LOGOSELBT_");
      }
      // The colours are passed in the order N, O, D, whereas the picture loaders above take N, D,
      // O. Keep the two orders apart when adding a state.
      b.SetTextColors(skin.SkinColor("LOGODLG_SELBT_N"), skin.SkinColor("LOGODLG_SELBT_O"),
                      skin.SkinColor("LOGODLG_SELBT_D"));
      break;
    }
    case CLogoDlgClassic::kBtnClose:
      LoadWhole(b, "IDB_BT_CLOSE_");
      break;
    case CLogoDlgClassic::kBtnSecureTool:
      // This set has no O picture, so false is passed and the loader gets null for that state.
      LoadWhole(b, "IDB_LOGOBT_KEY_", false);
      break;
    case CLogoDlgClassic::kBtnSoftKey:
      LoadWhole(b, "IDB_LOGOBT_KEYBOARD_", false);
      break;
    default:
      break;
  }
}

// The result serves two purposes: OnCreate puts it on the button, and PlaceControls and
// LayoutFunctionButtons read its first character to see whether a mode button or the other button
// gets any room. It must therefore never be null; an empty string is how a button without text is
// expressed.
const char* ButtonCaption(int id) {
  const EmbUiSettingsRec& e = EmbUiSettings;
  switch (id) {
    case CLogoDlgClassic::kBtnOk: return "登 录";
    case CLogoDlgClassic::kBtnOk2: return e.LogoOK2Str;
    case CLogoDlgClassic::kBtnOffline: return g_HKVersion ? "离 线" : "脱 机";
    case CLogoDlgClassic::kBtnCancel: return "取 消";
    case CLogoDlgClassic::kBtnSettings: return e.CfgBtnUseBmp ? "" : "通讯设置";
    case CLogoDlgClassic::kBtnHelp: return e.CfgBtnUseBmp ? "" : e.UserGuideCaption;
    case CLogoDlgClassic::kBtnSysTest: return e.CfgBtnUseBmp ? "" : e.SysTestCaption;
    case CLogoDlgClassic::kBtnOther: return e.CfgBtnUseBmp ? "" : e.OtherBtCaption;
    case CLogoDlgClassic::kBtnMode1: return e.Sel1Caption;
    case CLogoDlgClassic::kBtnMode2: return e.Sel2Caption;
    case CLogoDlgClassic::kBtnMode3: return (e.SelBtnUseBmp || g_NewJy == 8) ? "" : e.Sel3Caption;
    case CLogoDlgClassic::kBtnClose: return "X";
    case CLogoDlgClassic::kBtnSoftKey: return "...";
    default: return "";
  }
}

}  // namespace

// Function buttons reach their ON_COMMAND entries through WM_COMMAND messages posted by
// OnButtonClicked. The timer and mouse entries here take precedence over those of CLogoDlg, so
// their handlers have to pass on what they do not deal with themselves.
BEGIN_MESSAGE_MAP(CLogoDlgClassic, CLogoDlg)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(UM_LOGIN_REQUEST, OnRequestLogin)
  ON_MESSAGE(UM_LOGIN_START, OnStartLogin)
  ON_MESSAGE(UM_LOGIN_SAVED_CHOSEN, OnSavedChosenPost)
  ON_MESSAGE(UM_LOGIN_NEW_USER, OnNewUser)
  ON_MESSAGE(UM_SOFTKEY_FROM, OnSoftKeyInput)
  ON_CBN_SELCHANGE(kIdcKind, OnAccountKindChanged)
  ON_CBN_SELCHANGE(kIdcBranch, OnBranchChanged)
  ON_CBN_SELCHANGE(kIdcSecure, OnSecureModeChanged)
  ON_CBN_SELCHANGE(kIdcHost, OnHostChanged)
  ON_CBN_SELCHANGE(kIdcAccount, OnSavedAccountChosen)
  ON_CBN_SETFOCUS(kIdcAccount, OnAccountSetFocus)
  ON_CBN_KILLFOCUS(kIdcAccount, OnAccountKillFocus)
  ON_EN_SETFOCUS(kIdcPassword, OnPasswordSetFocus)
  ON_EN_SETFOCUS(kIdcSecureField, OnSecuritySetFocus)
  ON_EN_SETFOCUS(kIdcExtraPassword, OnExtraSetFocus)
  ON_BN_CLICKED(kIdcSaveAccounts, OnSaveAccountsClicked)
  ON_BN_CLICKED(kIdcProtect, OnProtectClicked)
  ON_COMMAND(kBtnOffline, OnOffline)
  ON_COMMAND(kBtnOk2, OnOk2)
  ON_COMMAND(kBtnSecureTool, OnSecurityTool)
  ON_COMMAND(kIdcCommButton, OnCommSettingsCommand)
  ON_COMMAND(kCmdCommSettings, OnCommSettingsCommand)
END_MESSAGE_MAP()

HMODULE g_hCompanionLoginRes = nullptr;

// The resource module is settled here because OnCreate needs it for the window bitmap and the
// button pictures. Flag 1 selects the companion's resources only if that module handle is set;
// otherwise the program's own resources are used.
CLogoDlgClassic::CLogoDlgClassic(CWnd* pParent, int skinFlag)
    : CLogoDlg(IDD, pParent), m_nSkinFlag(skinFlag) {
  m_hSkinModule = skinFlag == 1 && g_hCompanionLoginRes ? g_hCompanionLoginRes : AfxGetResourceHandle();
  // Waits for the broker run module (QSRun): QS_Trigger (0, 0).
}

// The soft keyboard was opened for this window's handle (SoftKey_Switch in OnButtonClicked), so it
// is closed together with the window object.
CLogoDlgClassic::~CLogoDlgClassic() {
  // Waits for the broker run module (QS_Trigger (1, 0)).
  SoftKey_Close();
}

// kButtons and m_buttons are parallel arrays: the position of the id in the first is the position
// of the button object in the second. An id that is not listed gives null, which most callers test
// for.
CSkinButton* CLogoDlgClassic::Button(int id) {
  for (int i = 0; i < kButtonCount; ++i) {
    if (kButtons[i] == id) return &m_buttons[i];
  }
  return nullptr;
}

// UpdateData(TRUE) fills these five members from the controls and UpdateData(FALSE) writes all
// five back, so text typed since the last read is lost on a write. The trade account, its
// password, the extra password and the security field are not exchanged here; they are read and
// set through their own edit objects.
void CLogoDlgClassic::DoDataExchange(CDataExchange* pDX) {
  CLogoDlg::DoDataExchange(pDX);
  DDX_Text(pDX, kIdcUserPass, m_strUserPassword);
  DDX_Text(pDX, kIdcUserName, m_strUserName);
  DDX_Check(pDX, kIdcRememberPass, m_bRememberPass);
  DDX_Check(pDX, kIdcSaveAccounts, m_bSaveAccounts);
  DDX_Check(pDX, kIdcProtect, m_bProtect);
}

// ---- Creation.

int CLogoDlgClassic::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // The base creates its part first; returning -1 makes Windows abandon the creation of the
  // window.
  if (CLogoDlg::OnCreate(lpCreateStruct) == -1) return -1;
  // The bitmap comes first because both the window size and the window region below are derived
  // from it.
  m_skin.LoadWindowBitmap(m_hSkinModule);
  CSize size = m_skin.BitmapSize();
  // Without a loaded picture the size is 0 by 0 and the window keeps the size it was created with.
  if (size.cx > 0 && size.cy > 0) SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
  // The window takes the shape of the skin picture (its green pixels cut away); it owns the
  // region from here on.
  if (HRGN region = m_skin.MakeWindowRegion()) SetWindowRgn(region, TRUE);
  // The edit fields and buttons start with an empty rectangle and stay invisible in effect until
  // PlaceControls gives them their place from the skin. A control that is deliberately not placed
  // there simply keeps this empty size.
  CRect none(0, 0, 0, 0);
  // For a drop-down combo box the height given at creation covers the opened list as well, hence
  // 200 here instead of the empty rectangle.
  m_account.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | WS_TABSTOP, CRect(0, 0, 10, 200),
                   this, kIdcAccount);
  m_password.Create(WS_VISIBLE | WS_TABSTOP, none, this, kIdcPassword);
  m_extra.Create(WS_VISIBLE | WS_TABSTOP, none, this, kIdcExtraPassword);
  m_security.Create(WS_VISIBLE | WS_TABSTOP, none, this, kIdcSecureField);
  m_account.Edit().SetLimitText(30);
  m_password.SetLimitText(EmbUiSettings.LogoMaxPassordLen);
  m_extra.SetLimitText(EmbUiSettings.LogoMaxAuthPassLen);
  m_security.SetLimitText(EmbUiSettings.LogoMaxAuthPassLen);
  for (CSafeEdit* f : {&m_account.Edit(), &m_password, &m_extra, &m_security}) f->RefuseBarChar();
  m_account.Edit().SetEditStyle(0x3000);
  for (CSafeEdit* f : {&m_password, &m_extra, &m_security}) f->SetEditStyle(0x3E00 | kSafePassword);
  // The toolkit's skinned buttons never take the focus, so the skin's focus frame
  // (CLogoSkin::DrawFocusFrame) has nothing to frame on them.
  for (int i = 0; i < kButtonCount; ++i) {
    int id = kButtons[i];
    // Hidden buttons are created as well, so later code can show, enable or check any of them
    // without first asking whether its window exists. ApplyLoginMode relies on this for the three
    // mode buttons.
    bool visible = !(id == kBtnSecureTool || (id == kBtnHelp && EmbUiSettings.NoHelpBtnInLogo));
    CSkinButton& b = m_buttons[i];
    b.SetText(ToTradStr(ButtonCaption(id)));
    // The image source has to be set before LoadButtonPictures, which passes resource names and no
    // module.
    b.SetImageSource(m_hSkinModule);
    b.Create(visible ? WS_VISIBLE : 0, none, this, (UINT)id);
    LoadButtonPictures(b, id, m_skin);
  }
  return 0;
}

// ---- Initialisation.

void CLogoDlgClassic::FillKindChooser() {
  CComboBox* kind = Combo(kIdcKind);
  ::FillKindChooser(kind);
  // The saved index may come from a time when more account kinds were configured. With nKindCount
  // 3 a saved 5 is out of range and the first kind is chosen; a negative value is treated
  // likewise.
  int sel = UserSettings.Embed_ScSel;
  kind->SetCurSel(sel >= 0 && sel < g_WtDef.nKindCount ? sel : 0);
}

void CLogoDlgClassic::FillBranchChooser() {
  CComboBox* branch = Combo(kIdcBranch);
  ::FillBranchChooser(branch);
  // The selection follows g_szCurYybId, so that global must hold the wanted branch before this
  // call. OnInitDialog copies it from the saved account first for this reason.
  g_WtDef.nBranchSel = FindYybById(g_szCurYybId);
  branch->SetCurSel(g_WtDef.nBranchSel);
}

// Moves the controls to the rectangles of the skin, so LoadLayout must have run before. The kind
// and branch choosers are not placed here.
void CLogoDlgClassic::PlaceControls() {
  const SkinLayout& l = m_skin.Layout();
  const CRect* r = l.rect;
  auto place = [&](CWnd* w, const CRect& rc) {
    // Controls that are missing from the dialog or have no window yet are passed over without an
    // error.
    if (w && w->GetSafeHwnd()) MoveCtrlToRect(this, w, rc.left, rc.top, rc.right, rc.bottom);
  };
  place(&m_account, r[kSkinAccountBox]);
  place(&m_password, r[kSkinPasswordField]);
  place(&m_extra, r[kSkinExtraField]);
  place(GetDlgItem(kIdcSaveAccounts), r[kSkinSaveCheck]);
  if (EmbUiSettings.ProtectZH > 0) {
    place(GetDlgItem(kIdcProtect), l.protectCheck);
  } else if (CWnd* p = GetDlgItem(kIdcProtect)) {
    // Without account protection the box is moved out of the window and shrunk to nothing, which
    // keeps it out of sight and reach whatever its visible flag says.
    p->MoveWindow(-1000, -1000, 0, 0);
  }
  // The security row: without a security method the field shows the picture code from the
  // chooser's left edge.
  bool anyMode = false;
  // One enabled method is enough for the chooser to be shown. The result is kept in
  // m_bNoSecureMode, which PreTranslateMessage also consults when Enter is pressed in the password
  // field.
  for (BYTE b : g_WtDef.bSecureEnable) anyMode = anyMode || b;
  m_bNoSecureMode = anyMode ? 0 : 1;
  if (m_bNoSecureMode) {
    m_skin.Label(kLabelSecure).text = "验 证 码";
    if (CWnd* c = GetDlgItem(kIdcSecure)) c->MoveWindow(-100, -100, 0, 0);
    CRect field = r[kSkinSecureField];
    // The field takes over the chooser's room: with the chooser starting at 100 and the field
    // running from 180 to 260, the field now runs from 100 to 260.
    field.left = r[kSkinSecureChooser].left;
    place(&m_security, field);
  } else {
    place(GetDlgItem(kIdcSecure), r[kSkinSecureChooser]);
    place(&m_security, r[kSkinSecureField]);
  }
  struct {
    int id;
    int rect;
  } buttons[] = {{kBtnOk, kSkinOk},         {kBtnOk2, kSkinOk2},       {kBtnSoftKey, kSkinSoftKey},
                 {kBtnSecureTool, kSkinSecureTool}, {kBtnCancel, kSkinCancel}, {kBtnOffline, kSkinOffline}};
  // With HideCloseBt the button is not placed and so keeps the empty rectangle from its creation.
  if (!EmbUiSettings.HideCloseBt) place(Button(kBtnClose), r[kSkinClose]);
  LayoutFunctionButtons();
  for (auto& b : buttons) place(Button(b.id), r[b.rect]);
  // A mode button without caption and the other button without caption have no room.
  for (int id : {kBtnMode1, kBtnMode2, kBtnMode3, kBtnOther}) {
    // This has to follow LayoutFunctionButtons, which has just given the mode buttons their skin
    // rectangles regardless of caption; the empty rectangle takes that room away again.
    if (!ButtonCaption(id)[0]) place(Button(id), CRect());
  }
}

void CLogoDlgClassic::LayoutFunctionButtons() {
  const CRect* r = m_skin.Layout().rect;
  auto place = [&](int id, const CRect& rc) {
    if (CWnd* w = Button(id)) MoveCtrlToRect(this, w, rc.left, rc.top, rc.right, rc.bottom);
  };
  place(kBtnSettings, r[kSkinSettings]);
  place(kBtnHelp, r[kSkinHelp]);
  place(kBtnSysTest, r[kSkinSysTest]);
  // Once the main frame exists, an other button that stands for the offline command
  // (OffLineUseOtherBtn) gets no place.
  if (ButtonCaption(kBtnOther)[0] && (!g_bMainFrameCreated || !EmbUiSettings.OffLineUseOtherBtn))
    place(kBtnOther, r[kSkinOther]);
  place(kBtnMode1, r[kSkinMode1]);
  place(kBtnMode2, r[kSkinMode2]);
  place(kBtnMode3, r[kSkinMode3]);
}

// Prepares the window in an order that matters: the layout is loaded before the controls are
// placed, the saved account is copied to the globals before the choosers are filled from them, and
// the members are written to the controls near the end by UpdateData(FALSE). Which controls are
// usable depends on m_bReLogin (the frame's trade login) and m_bMainWindow.
BOOL CLogoDlgClassic::OnInitDialog() {
  CLogoDlg::OnInitDialog();
  ApplyLoginMode();
  // HideJYControl hides the trade controls at an ordinary start, but a re-login is a trade login
  // and needs them, so there the setting is ignored.
  m_bHideTradeControls = EmbUiSettings.HideJYControl && !m_road.m_bReLogin ? 1 : 0;
  if (g_WtDef.bDigitPassword) m_password.ModifyEditStyle(kSafeClassMask, 1);
  SetChoosersEnabled(m_road.m_bReLogin || g_nLoginMode != 1);
  // PlaceControls further down reads the rectangles this call fills in.
  m_skin.LoadLayout(this, FALSE, FALSE);
  // Box 1894: the saved accounts.
  m_bSaveAccounts = UserSettings.SAVEZH ? 1 : 0;
  if (CWnd* b = GetDlgItem(kIdcSaveAccounts)) b->ShowWindow(SW_SHOW);
  // Box 1893: the account protection.
  if (EmbUiSettings.ProtectZH > 0) {
    m_bProtect = UserSettings.ENCRYPTACCOUNT > 0 ? 1 : 0;
    if (CWnd* b = GetDlgItem(kIdcProtect)) b->ShowWindow(SW_SHOW);
  }
  // Forced protection overrules both user settings, so it must come after they have been read into
  // the members above.
  if (g_WtDef.bForceProtect) {
    m_bSaveAccounts = 0;
    m_bProtect = 1;
    if (CWnd* b = GetDlgItem(kIdcSaveAccounts)) b->EnableWindow(FALSE);
  }
  m_extra.EnableWindow(g_WtDef.bExtraPassword ? TRUE : FALSE);
  if (!g_WtDef.bExtraPassword) m_extra.ShowWindow(SW_HIDE);
  PlaceControls();
  if (g_WtDef.bTwoColumn) {
    // The branch chooser stands before the account-kind chooser: their rectangles exchanged.
    SkinLayout& l = m_skin.Layout();
    // PlaceControls reads neither of these two rectangles, so the exchange can follow it.
    std::swap(l.rect[kSkinKindChooser], l.rect[kSkinBranchChooser]);
  }
  if (!m_road.m_bMainWindow) {
    for (int id : {kBtnMode1, kBtnMode2, kBtnMode3, kBtnOffline, kBtnSoftKey, kBtnSecureTool}) {
      if (CWnd* b = Button(id)) b->EnableWindow(FALSE);
    }
    // The frame's trade login keeps the fields the user types: without them it could never log in.
    if (!m_road.m_bReLogin) {
      m_account.EnableWindow(FALSE);
      m_password.EnableWindow(FALSE);
      m_extra.EnableWindow(FALSE);
      m_security.EnableWindow(FALSE);
    }
    if (CWnd* k = GetDlgItem(kIdcKind)) k->EnableWindow(FALSE);
  }
  for (int id : {32954, kIdcStatus, kIdcCommButton}) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  }
  // Cancel does not end the login: it clears g_DebugMode and the window goes on in normal mode. OK
  // changes g_PreName, which OnPaint writes as the title when WritePreNameInLogo is set.
  if (g_DebugMode) {
    int r = AppMessageBox(GetSafeHwnd(),
                          "您是否是调试版方式进入客户端?\r\n调试版用于调试功能和校对数据等,\r\n\r\n"
                          "本调试版的[次新股,ST板块,ETF基金板块]由资讯部整理",
                          MB_OKCANCEL | MB_ICONQUESTION);
    if (r != IDOK) {
      g_DebugMode = 0;
    } else {
      std::snprintf(g_PreName, sizeof g_PreName, "%s", "Qel[调试模式]");
    }
  }
  m_newUserLink.SubclassDlgItem(kIdcNewUserLink, this);
  m_speedLink.SubclassDlgItem(kIdcSpeedLink, this);
  // The links report by message: the new-user link ends in OnNewUser, and the speed link sends the
  // same message that the system test button posts.
  m_newUserLink.SetLinkTarget(this, UM_LOGIN_NEW_USER);
  m_speedLink.SetLinkTarget(this, UM_LOGIN_CHOOSE_HOST);
  // The lists go back to their first host before RefreshHostChoice runs, since that method selects
  // the row of nCurrent.
  if (m_road.m_bMainWindow && g_LoginCfg.bEveryFirstHost) {
    g_HostLists[kListHq].nCurrent = 0;
    g_HostLists[kListDs].nCurrent = 0;
    g_HostLists[kListL2].nCurrent = 0;
  }
  if (!m_road.m_bMainWindow) {
    if (CWnd* b = Button(kBtnOffline)) b->EnableWindow(FALSE);
  }
  // The plain login data: the remembered password comes from the protected store.
  m_strUserName = g_LoginCfg.szUserName;
  m_bRememberPass = g_LoginCfg.bSavePass ? 1 : 0;
  if (m_bRememberPass) {
    // The password passes through a stack buffer that is wiped as soon as the member holds the
    // text. It reaches the edit field later, through UpdateData(FALSE).
    char pass[20] = {};
    RegLoadShifted(kRememberedPassword, pass, sizeof pass);
    m_strUserPassword = pass;
    WipeBuffer(pass, sizeof pass);
  }
  RefreshHostChoice();
  if (g_nSavedZhCount > 0) {
    int pos = UserSettings.Embed_SaveZhPos;
    // The remembered position can point past the end after accounts were removed; the first record
    // is used then. The enclosing test guarantees that there is at least one.
    if (pos < 0 || pos >= g_nSavedZhCount) pos = 0;
    const SavedZhRecord& r = g_SavedZh[pos];
    std::snprintf(g_szCurAccount, sizeof g_szCurAccount, "%s", r.szAccount);
    std::snprintf(g_szCurYybId, sizeof g_szCurYybId, "%s", r.szYybId);
    // The record overrides the remembered chooser positions, but a kind no longer configured
    // (negative result) or a record without a security index leaves the user setting as it was.
    // All this must happen before the choosers are filled.
    int kind = FindAccountTypeByNo(r.nKind, r.nBranchNo);
    if (kind >= 0) UserSettings.Embed_ScSel = kind;
    if (r.nSecureIdx >= 0) UserSettings.Embed_AqfsSel = r.nSecureIdx;
  }
  FillKindChooser();
  FillBranchChooser();
  m_nCtpBrokerRow = GetCtpBrokerIndex(g_szCurYybId);
  // A trade login cannot be made with a user account kind, so the first kind that is not one is
  // selected. If there is none, the selection stays.
  if (m_road.m_bReLogin && IsUserAccountType(ChosenKind())) {
    for (int i = 0; i < g_WtDef.nKindCount; ++i) {
      if (!IsUserAccountType(g_WtDef.Kinds[i].nCode)) {
        Combo(kIdcKind)->SetCurSel(i);
        break;
      }
    }
  }
  FillSecurityModes();
  ApplySecurityMode(1);
  BOOL focusOnPassword = FALSE;
  // The saved account is shown only when saving is on. A filled account field also moves the
  // initial focus to the password, the next thing to be typed.
  if (m_bSaveAccounts) {
    m_account.Edit().SetText(g_szCurAccount);
    focusOnPassword = g_szCurAccount[0] != 0;
  } else {
    m_account.Edit().SetText("");
  }
  FillAccountList(m_bProtect && EmbUiSettings.ProtectZH == 1);
  SetWelcomeCaption(this);
  UpdateLoginFields();
  if (!m_road.m_bMainWindow) {
    if (CWnd* k = GetDlgItem(kIdcKind)) k->EnableWindow(FALSE);
    if (CWnd* b = GetDlgItem(kIdcBranch)) b->EnableWindow(FALSE);
  }
  MakeNewVerifyCode();
  // The check boxes and the plain login fields show the values gathered above only after this
  // call.
  UpdateData(FALSE);
  // The trade-connection watch is meant for a login without a main frame; its ticks go through
  // OnTimer to TradeWatchTick.
  if (!g_bMainFrameCreated) SetTimer(kTimerTradeWatch, kTradeWatchMs, nullptr);
  // The certificate query in OnTimer is repeated every half second, so the timer is started only
  // where security mode 4 or 8 is enabled.
  if (g_WtDef.bSecureEnable[4] || g_WtDef.bSecureEnable[8]) SetTimer(kTimerUKey, 500, nullptr);
  // Posted rather than called, so the keyboard opens after the initialisation has returned. It
  // takes the same road as a real click: the button id in lParam, through DefWindowProc to
  // OnButtonClicked.
  if (EmbUiSettings.AlwaysSoftKey) PostMessage(kMsgSkinButtonClick, 0, kBtnSoftKey);
  if (!m_road.m_bMainWindow) {
    if (CWnd* ok = Button(kBtnOk)) ok->SetFocus();
  } else if (focusOnPassword) {
    m_password.SetFocus();
  } else {
    m_account.Edit().SetFocus();
  }
  // FALSE tells the dialog manager that the focus has been set here; TRUE would make it move the
  // focus to its own default control.
  return FALSE;
}

// ---- Login modes and enabling.

void CLogoDlgClassic::SetChoosersEnabled(BOOL on) {
  for (int id : {kIdcKind, kIdcBranch, kIdcSecure}) {
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(on);
  }
}

// Brings the inputs and the mode buttons in line with g_nLoginMode: 0 and 3 check the first
// button, 1 (quotes only) the second, 2 the third. In mode 1 the account fields, the save box, the
// soft keyboard button and the choosers are disabled. Call it after each change of the mode.
void CLogoDlgClassic::ApplyLoginMode() {
  CSkinButton* m1 = Button(kBtnMode1);
  CSkinButton* m2 = Button(kBtnMode2);
  CSkinButton* m3 = Button(kBtnMode3);
  // A re-login has no choice of mode: the trade inputs are enabled whatever g_nLoginMode says, and
  // the mode buttons disappear.
  if (m_road.m_bReLogin) {
    for (CWnd* w : {(CWnd*)&m_account, (CWnd*)&m_password, (CWnd*)&m_extra, (CWnd*)&m_security})
      w->EnableWindow(TRUE);
    if (CWnd* b = GetDlgItem(kIdcSaveAccounts)) b->EnableWindow(TRUE);
    for (CSkinButton* b : {m1, m2, m3}) b->ShowWindow(SW_HIDE);
    SetChoosersEnabled(TRUE);
    return;
  }
  BOOL quotesOnly = g_nLoginMode == 1;
  for (CWnd* w : {(CWnd*)&m_account, (CWnd*)&m_password, (CWnd*)&m_extra, (CWnd*)&m_security})
    w->EnableWindow(!quotesOnly);
  if (CWnd* b = GetDlgItem(kIdcSaveAccounts)) b->EnableWindow(!quotesOnly);
  if (CWnd* b = Button(kBtnSoftKey)) b->EnableWindow(!quotesOnly);
  SetChoosersEnabled(!quotesOnly);
  m1->SetCheck(g_nLoginMode == 0 || g_nLoginMode == 3);
  m2->SetCheck(quotesOnly);
  m3->SetCheck(g_nLoginMode == 2);
}

// Locks the window while a login is running and opens it again afterwards. The OK, help, system
// test and other buttons follow in every case; the remaining inputs only in the main login window,
// so elsewhere they stay as OnInitDialog left them.
void CLogoDlgClassic::EnableLoginInputs(BOOL enable) {
  if (CWnd* b = Button(kBtnOk)) b->EnableWindow(enable);
  if (CWnd* b = Button(kBtnOk2)) b->EnableWindow(enable);
  if (m_road.m_bMainWindow) {
    for (int id : {kBtnMode1, kBtnMode2, kBtnMode3, kBtnOffline, kBtnSecureTool, kBtnSoftKey}) {
      if (CWnd* b = Button(id)) b->EnableWindow(enable);
    }
    m_account.EnableWindow(enable);
    m_password.EnableWindow(enable);
    if (g_WtDef.bExtraPassword) m_extra.EnableWindow(enable);
    m_security.EnableWindow(enable);
    if (!g_WtDef.bForceProtect) {
      if (CWnd* b = GetDlgItem(kIdcSaveAccounts)) b->EnableWindow(enable);
    }
    for (int id : {kIdcKind, kIdcSecure, kIdcBranch}) {
      if (CWnd* c = GetDlgItem(id)) c->EnableWindow(enable);
    }
    // Painting at once makes the new state visible even if the caller keeps the thread busy before
    // returning to the message loop.
    for (CWnd* f : {(CWnd*)&m_password, (CWnd*)&m_security, (CWnd*)&m_extra}) f->UpdateWindow();
    if (enable) {
      // Must come last: the lines above have enabled the inputs without regard to the mode, and in
      // quotes-only mode this call disables the account fields again.
      ApplyLoginMode();
    } else {
      SetChoosersEnabled(FALSE);
    }
  }
  for (int id : {kBtnHelp, kBtnSysTest, kBtnOther}) {
    if (CWnd* b = Button(id)) b->EnableWindow(enable);
  }
}

// ---- The variant's other operations.

void CLogoDlgClassic::SetStatusText(const char* text) {
  // The text is kept in m_status, so the caller's buffer may go away after the call; null counts
  // as an empty text.
  m_status = text ? text : "";
  g_DebugLog.WriteLog("%s", m_status.c_str());
  SkinLabelItem& l = m_skin.Label(kLabelStatus);
  l.text = m_status.c_str();
  // The status can be set before the window exists. Only the label is updated then, and there is
  // nothing to repaint.
  if (GetSafeHwnd()) {
    CRect r = l.rect;
    // A skin that gives the status line no rectangle offers no area to refresh, so the whole
    // window is repainted.
    if (r.IsRectEmpty()) {
      Invalidate();
    } else {
      InvalidateRect(&r);
    }
  }
}

void CLogoDlgClassic::RefreshHostChoice() {
  CComboBox* host = Combo(kIdcHost);
  if (!host) return;
  host->ResetContent();
  const HostList& l = g_HostLists[kListHq];
  int areas = g_pExtraDataLists ? g_pExtraDataLists->GetAreaCount() : 0;
  int select = 0;
  for (int i = 0; i < l.nCount; ++i) {
    // Hosts outside the user's area are left out, so rows and list positions drift apart and each
    // row carries its list position as item data. If host 1 of five is skipped, host 2 sits in row
    // 1, and nCurrent 2 selects row 1. When the current host itself is left out, row 0 is
    // selected.
    if (!IsAreaInList(areas, UserSettings.CurArea, l.Hosts[i].Areas)) continue;
    int row = host->AddString(ToTradStr(l.Hosts[i].Name));
    host->SetItemData(row, (DWORD_PTR)i);
    if (i == l.nCurrent) select = row;
  }
  host->SetCurSel(select);
  // With bNLB set the user cannot pick a host; the list is still filled.
  host->EnableWindow(g_LoginCfg.bNLB ? FALSE : TRUE);
}

void CLogoDlgClassic::OnHostChanged() {
  CComboBox* host = Combo(kIdcHost);
  int sel = host->GetCurSel();
  // The item data is the position in the host list; the row number would be wrong as soon as
  // RefreshHostChoice has left a host out.
  if (sel >= 0) g_HostLists[kListHq].nCurrent = (short)host->GetItemData(sel);
}

// Gives the members as the last UpdateData or direct assignment left them; it does not read the
// controls itself.
void CLogoDlgClassic::GetLoginUser(CString& user, CString& password) {
  user = m_strUserName;
  password = m_strUserPassword;
}

void CLogoDlgClassic::OnLoginSucceeded() { CLogoDlg::OnLoginSucceeded(); }

void CLogoDlgClassic::OnLoginCancelled() { CLogoDlg::OnLoginCancelled(); }

void CLogoDlgClassic::OnAccountInfoArrived(const LONG values[16]) {
  // The sixteen values are a 64-byte record: the account takes 42 bytes from offset 2, the
  // password 20 bytes from offset 44, ending exactly at 64. Both buffers are one byte longer and
  // zeroed, so a text that fills its field is still terminated.
  const char* rec = reinterpret_cast<const char*>(values);
  char account[43] = {}, password[21] = {};
  std::memcpy(account, rec + 2, 42);
  std::memcpy(password, rec + 44, 20);
  m_account.Edit().SetText(account);
  m_password.SetText(password);
  WipeBuffer(password, sizeof password);
  // SendMessage runs the login request before this method returns; the fields must be filled by
  // then.
  SendMessage(UM_LOGIN_REQUEST, 2, 0);
}

void CLogoDlgClassic::RefreshVerifyCode() {
  MakeNewVerifyCode();
  // No erasing is needed for the new digits, because OnPaint fills their box with a solid colour
  // first. The field is emptied next, since an entry for the old code is of no use against the new
  // one.
  Invalidate(FALSE);
  m_security.SetText("");
  UpdateData(FALSE);
}

void CLogoDlgClassic::RefreshLoginMode() {
  CString user, pass;
  int type = 0;
  GetL2Account(user, pass, type);
  std::string wipe = pass.Str();
  WipeText(wipe);
  CWnd* box = GetDlgItem(kIdcProtect);
  int pz = EmbUiSettings.ProtectZH;
  // With one of these protection settings and an advanced-quote user present, the box is hidden,
  // its label emptied and the protection switched off; m_bProtect goes to the control through
  // UpdateData. Otherwise the box is shown again where protection is offered and the trade
  // controls are not hidden.
  if ((pz == 6 || pz == 7 || pz == 8) && !user.IsEmpty()) {
    if (box) box->ShowWindow(SW_HIDE);
    m_skin.Label(kLabelProtect).text = "";
    m_bProtect = 0;
    UpdateData(FALSE);
  } else if (box && pz > 0 && !m_bHideTradeControls) {
    box->ShowWindow(SW_SHOW);
  }
  Invalidate();
}

// Either pointer may be null. Without a valid selection *kind is left untouched, so the caller
// should give it a starting value.
void CLogoDlgClassic::GetChosenAccount(short* kind, CString* text) {
  int sel = Combo(kIdcKind)->GetCurSel();
  if (kind && sel >= 0 && sel < g_WtDef.nKindCount) *kind = g_WtDef.Kinds[sel].nCode;
  if (text) m_account.Edit().GetText(*text);
}

void CLogoDlgClassic::OnCancel() {
  if (m_road.m_bReLogin) {
    OnLoginCancelled();
  } else {
    CLogoDlg::OnCancel();
  }
}

// ---- Painting.

BOOL CLogoDlgClassic::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  // The skin covers the whole client area, and TRUE tells Windows that no further erasing is
  // needed.
  m_skin.PaintBackground(pDC, client, FALSE, m_bHideTradeControls);
  return TRUE;
}

void CLogoDlgClassic::OnPaint() {
  CPaintDC dc(this);
  if (m_bPictureCode && !m_bHideTradeControls && !EmbUiSettings.RuvekBrokerVersion &&
      !EmbUiSettings.FCLogoVersion) {
    // The picture code beside the security field; the toolkit's digit drawing (DrawDigit) waits
    // for the toolkit's second issue, so the digits are drawn as text.
    CRect field = m_skin.Layout().rect[kSkinSecureField];
    // The code box starts 4 pixels right of the security field and is 62 wide: a field ending at
    // 300 puts it from 304 to 366, at the field's own height.
    CRect code(field.right + 4, field.top, field.right + 4 + 62, field.bottom);
    dc.FillSolidRect(&code, RGB(218, 218, 218));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_skin.YzmColor(0));
    char digits[5];
    // Each m_verify.digit holds a number from 0 to 9, turned into its character by adding '0': 7
    // becomes '7'.
    for (int i = 0; i < 4; ++i) digits[i] = (char)('0' + m_verify.digit[i]);
    digits[4] = 0;
    dc.DrawText(digits, 4, &code, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (EmbUiSettings.WritePreNameInLogo) {
    CFont font;
    font.CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MingLiU");
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(20, 20, 20));
    char title[160];
    if (EmbUiSettings.WriteVersionInLogo) {
      std::snprintf(title, sizeof title, "%sV%s", g_PreName, g_MAINVERSION);
    } else {
      std::snprintf(title, sizeof title, "%s", g_PreName);
    }
    dc.TextOut(36, 14, ToTradStr(title));
    // The old font goes back before the local CFont is destroyed; GDI does not delete a font that
    // is still selected into a device context.
    dc.SelectObject(old);
  }
}

// ---- Buttons, boxes and timers.

void CLogoDlgClassic::OnButtonClicked(int id) {
  const EmbUiSettingsRec& e = EmbUiSettings;
  switch (id) {
    case kBtnOk:
      PostMessage(WM_COMMAND, IDOK, 0);
      break;
    case kBtnCancel:
    case kBtnClose:
      PostMessage(WM_COMMAND, IDCANCEL, 0);
      break;
    case kBtnOther:
      // The other button has one meaning at a time, taken in this order: advanced-quote settings,
      // offline, web address. With none configured the click does nothing.
      if (e.Level2CfgUseOtherBtn) {
        PostMessage(UM_LOGIN_L2_SETTINGS);
      } else if (e.OffLineUseOtherBtn) {
        PostMessage(WM_COMMAND, kBtnOffline, 0);
      } else if (e.OtherBtUrl[0]) {
        ShellOpenURL(GetSafeHwnd(), "open", e.OtherBtUrl, SW_SHOWNORMAL);
      }
      break;
    case kBtnSettings:
      // wParam is 1 only when g_CTPWTVersion is set and the chosen kind is kKindFutures; the
      // comparison and && bind tighter than the conditional operator.
      PostMessage(UM_LOGIN_COMM_SETTINGS, g_CTPWTVersion && ChosenKind() == kKindFutures ? 1 : 0, 0);
      break;
    case kBtnSoftKey: {
      CRect anchor(0, 0, 0, 0);
      if (CWnd* b = Button(kBtnSoftKey)) b->GetWindowRect(&anchor);
      SoftKey_Switch(m_hWnd, &anchor);
      CSafeEdit* fields[3] = {&m_password, &m_security, &m_extra};
      // The focus goes back to the field the keyboard types for: 0 password, 1 security, 2 extra
      // password. Any other value leaves the focus alone.
      if (m_nSoftKeyTarget >= 0 && m_nSoftKeyTarget <= 2 && fields[m_nSoftKeyTarget]->GetSafeHwnd())
        fields[m_nSoftKeyTarget]->SetFocus();
      break;
    }
    case kBtnHelp:
      if (e.LogoHelpURL[0]) ShellOpenURL(GetSafeHwnd(), "open", e.LogoHelpURL, SW_SHOWNORMAL);
      break;
    case kBtnSysTest:
      PostMessage(UM_LOGIN_CHOOSE_HOST, 0, 0);
      break;
    case kBtnMode1:
    case kBtnMode3:
      g_nLoginMode = id == kBtnMode1 ? 0 : 2;
      if (id == kBtnMode3 && e.HasHQWT2) break;
      ApplyLoginMode();
      SetChoosersEnabled(TRUE);
      if (m_account.Edit().GetTextLength() > 0) {
        m_password.SetFocus();
      } else {
        m_account.Edit().SetFocus();
      }
      break;
    case kBtnMode2:
      // The mode is stored before ApplyLoginMode reads it and before the posted OK starts the
      // login with it.
      g_nLoginMode = 1;
      ApplyLoginMode();
      SetChoosersEnabled(FALSE);
      if (CWnd* ok = Button(kBtnOk)) ok->SetFocus();
      PostMessage(WM_COMMAND, IDOK, 0);   // quotes only: the login starts at once
      break;
    case kBtnSecureTool:
      PostMessage(WM_COMMAND, kBtnSecureTool, 0);
      break;
    case kBtnOffline:
      PostMessage(WM_COMMAND, kBtnOffline, 0);
      break;
    case kBtnOk2:
      PostMessage(WM_COMMAND, kBtnOk2, 0);
      break;
    default:
      break;
  }
}

LRESULT CLogoDlgClassic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The button message has no entry in the message map and therefore arrives here, with the button
  // id in lParam. It is still handed to the base afterwards.
  if (message == kMsgSkinButtonClick) OnButtonClicked((int)lParam);
  return CLogoDlg::DefWindowProc(message, wParam, lParam);
}

// Goes on without a connection, from the main login window only. In a re-login there is nothing to
// go offline from, so it counts as a cancel. Otherwise the boxes and plain login fields are read
// first, then the mode becomes quotes only and the road finishes.
void CLogoDlgClassic::OnOffline() {
  if (!m_road.m_bMainWindow) return;
  if (m_road.m_bReLogin) {
    OnCancel();
    return;
  }
  UpdateData(TRUE);
  g_nLoginMode = 1;
  m_road.FinishLoginOffline();
}

void CLogoDlgClassic::OnOk2() {
  const EmbUiSettingsRec& e = EmbUiSettings;
  // The second OK button takes the first configured meaning: trade login, connection settings,
  // then web address.
  if (e.SmsLoginUseOK2) {
    RequestTradeLogin();
  } else if (e.ConnectCfgUseOK2) {
    PostMessage(WM_COMMAND, kIdcCommButton, 0);
  } else if (e.LogoOK2URL[0]) {
    ShellOpenURL(GetSafeHwnd(), "open", e.LogoOK2URL, SW_SHOWNORMAL);
  }
}

void CLogoDlgClassic::OnSecurityTool() {
  int mode = ChosenSecureMode();
  static const struct {
    int mode;
    int tool;
  } kTools[] = {{1, 11}, {2, 1}, {3, 21}, {6, 21}, {103, 21}, {4, 22}, {104, 22}, {100, 12}};
  // Mode 7 has no tool window; its button asks for the trade login instead.
  if (mode == 7) {
    RequestTradeLogin();
    return;
  }
  // Translates the security mode into the tool number for the trade module: 103 opens tool 21, 104
  // opens tool 22. A mode missing from the table does nothing, and neither does a listed one while
  // the module offers no pJelk_GetDlg.
  for (const auto& t : kTools) {
    if (t.mode == mode) {
      if (g_ModuleEntry.pJelk_GetDlg) g_ModuleEntry.pJelk_GetDlg(t.tool);
      return;
    }
  }
}

CRect CLogoDlgClassic::SettingsButtonRect() {
  CRect r(0, 0, 0, 0);
  if (CWnd* b = Button(kBtnSettings)) b->GetWindowRect(&r);
  return r;
}

void CLogoDlgClassic::OnCommSettingsCommand() { PostMessage(UM_LOGIN_COMM_SETTINGS, 0, 0); }

LRESULT CLogoDlgClassic::OnNewUser(WPARAM, LPARAM) {
  char url[300] = {};
  GetPrivateProfileStringA("UserHost", "Web_RegisterURL", "", url, sizeof url, g_ConnectCfg);
  if (url[0]) ShellOpenURL(GetSafeHwnd(), "open", url, SW_SHOWNORMAL);
  return 0;
}

void CLogoDlgClassic::OnLButtonUp(UINT nFlags, CPoint point) {
  // A click on the drawn label of a check box toggles it (when enabled).
  struct {
    int label;
    int box;
  } labels[] = {{kLabelRemember, kIdcSaveAccounts}, {kLabelProtect, kIdcProtect}};
  for (auto& l : labels) {
    if (l.box == kIdcProtect && EmbUiSettings.ProtectZH <= 0) continue;
    CWnd* box = GetDlgItem(l.box);
    if (box && box->IsWindowEnabled() && m_skin.Label(l.label).rect.PtInRect(point)) {
      // CheckDlgButton changes the mark without notifying the dialog, so the BN_CLICKED is posted
      // by hand; otherwise OnSaveAccountsClicked and OnProtectClicked would not run. The mark is
      // changed first because both read it with UpdateData(TRUE).
      CheckDlgButton(l.box, IsDlgButtonChecked(l.box) ? BST_UNCHECKED : BST_CHECKED);
      PostMessage(WM_COMMAND, MAKEWPARAM(l.box, BN_CLICKED), (LPARAM)box->GetSafeHwnd());
    }
  }
  CLogoDlg::OnLButtonUp(nFlags, point);
}

void CLogoDlgClassic::OnSaveAccountsClicked() {
  UpdateData(TRUE);
  // Ticking the box only shows the notice about stored accounts. Clearing it goes on to offer the
  // removal of what was saved.
  if (m_bSaveAccounts) {
    AppMessageBox(GetSafeHwnd(),
                  "记住帐号后,帐号信息等加密保存在客户端安装目录下,\r\n敬请知悉,注意保护信息安全.",
                  MB_ICONINFORMATION);
    return;
  }
  // With an empty list there is nothing to remove, so no question is asked. Refusing the question
  // below keeps both the list and the files.
  if (m_account.GetCount() <= 0) return;
  if (AppMessageBox(GetSafeHwnd(), "是否将之前保存的帐号都清除掉?", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  m_account.ResetContent();
  m_account.Edit().SetText("");
  for (const char* f : {"clcache.dat", "zxcache.dat", "cccache.dat", "info_cache\\zjzh.dat"})
    DeleteFileA(UserFilePath(f).c_str());
  char usercomm[MAX_PATH * 2];
  GetUserCommIni(usercomm, sizeof usercomm);
  WritePrivateProfileStringA("OTHER", "SAVEZH", "0", usercomm);
  // The count and the current account are cleared along with the files, so the saved records no
  // longer count as present in memory.
  g_nSavedZhCount = 0;
  g_szCurAccount[0] = 0;
  WriteJyzhInfo();
}

void CLogoDlgClassic::OnProtectClicked() {
  UpdateData(TRUE);
  FillAccountList(m_bProtect && EmbUiSettings.ProtectZH == 1);
  // The setting stores the edition's protection number and not a plain 1: with ProtectZH 6 a
  // ticked box stores 6. OnInitDialog treats each value above 0 as ticked.
  UserSettings.ENCRYPTACCOUNT = m_bProtect ? EmbUiSettings.ProtectZH : 0;
}

void CLogoDlgClassic::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerTradeWatch) {
    // The two timers of this window are handled here and end with a return; others go on to the
    // base at the bottom.
    TradeWatchTick(&m_bRestart);
    return;
  }
  if (nIDEvent == kTimerUKey) {
    // The UKey certificates (function 15 of the trading host): none without a trade account.
    if (g_ModuleEntry.pJelk_DoBrannokGN) {
      BYTE certs[2560] = {};
      int len = sizeof certs;
      g_ModuleEntry.pJelk_DoBrannokGN(15, nullptr, 0, certs, &len, 0);
    }
    return;
  }
  CLogoDlg::OnTimer(nIDEvent);
}

BOOL CLogoDlgClassic::PreTranslateMessage(MSG* pMsg) {
  // Enter walks through the fields instead of confirming at once: kind, account, password, then
  // the extra password and the security field where they can be used. Returning TRUE swallows the
  // key; when no next field applies it goes on to the base.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    HWND h = pMsg->hwnd;
    // Unused fields are often left with an empty rectangle instead of being hidden, so the width
    // is tested too; without that the focus could land in a field nobody sees.
    auto usable = [](CWnd& w) {
      CRect r;
      w.GetWindowRect(&r);
      return w.IsWindowVisible() && w.IsWindowEnabled() && r.Width() > 0;
    };
    if (h == GetDlgItem(kIdcKind)->GetSafeHwnd()) {
      m_account.Edit().SetFocus();
      // Selecting the whole text lets the next keystroke replace the old entry.
      m_account.Edit().SetSel(0, -1);
      return TRUE;
    }
    // The key may come from the edit part or from the combo box itself, so both handles are
    // compared.
    if (h == m_account.Edit().GetSafeHwnd() || h == m_account.GetSafeHwnd()) {
      m_password.SetFocus();
      m_password.SetSel(0, -1);
      return TRUE;
    }
    if (h == m_password.GetSafeHwnd()) {
      if (g_WtDef.bExtraPassword && usable(m_extra)) {
        m_extra.SetFocus();
        return TRUE;
      }
      if (!m_bNoSecureMode && usable(m_security)) {
        m_security.SetFocus();
        return TRUE;
      }
    }
    if (h == m_extra.GetSafeHwnd() && usable(m_security)) {
      m_security.SetFocus();
      return TRUE;
    }
  }
  return CLogoDlg::PreTranslateMessage(pMsg);
}
