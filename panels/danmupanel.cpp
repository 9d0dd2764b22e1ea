// CDanmuPanel and CDanmuSetDlg (see danmupanel.h).
#include "panels/danmupanel.h"

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/qsedition.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "comm/loginconfig.h"
#include "datastore/hqdatamgr.h"
#include "login/accountkinds.h"
#include "login/usercomm.h"
#include "panels/bulletfetch.h"
#include "panels/bulletlist.h"
#include "platform/ctl/ddx.h"
#include "platform/sys/profile.h"
#include "platform/win/commctrl.h"
#include "platform/win/winuser.h"
#include "platform/wnd/windc.h"
#include "toolkit/drawtoolkit.h"
#include "units/comview.h"
#include "units/frameservices.h"
#include "units/viewmanager.h"

namespace {

constexpr BYTE kAntialiased = 4;
constexpr UINT kCmdBulletsOff = 23298, kCmdBulletSettings = 23299;
char g_user[64];

}  // namespace

CDanmuPanel::CDanmuPanel(CWnd* parent) : CDialog(kDanmuPanelTemplate, parent) {}

CDanmuPanel::~CDanmuPanel() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CDanmuPanel::CreateStrip(CWnd* view) { return Create(kDanmuPanelTemplate, view); }

BOOL CDanmuPanel::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Font.CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, kAntialiased, 0,
                    ToTradStr("细明体"));
  m_Edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, kIdcDanmuEdit);
  m_Edit.SetFont(&m_Font);
  m_Edit.LimitText(140);
  UpdatePrompt();
  struct Def {
    CFlatColorButton* button;
    UINT id;
    const char* text;
  } defs[] = {{&m_SendButton, kIdcDanmuSend, "发射弹幕"}, {&m_SetButton, kIdcDanmuSet, "设"},
              {&m_OffButton, kIdcDanmuOff, "关"}};
  for (const Def& d : defs) {
    d.button->Create(ToTradStr(d.text), WS_CHILD, CRect(0, 0, 0, 0), this, d.id);
    d.button->SetFont(&m_Font);
    d.button->SetStyle(0);
  }
  SetTimer(kDanmuTimer, 500, nullptr);
  ApplyColors(FALSE);
  return FALSE;   // the strip takes no focus when it is made: the view keeps the keys
}

void CDanmuPanel::UpdatePrompt() {
  if (m_Edit.GetSafeHwnd()) m_Edit.SetPrompt(ToTradStr(kBulletPrompt));
}

void CDanmuPanel::ApplyColors(BOOL repaint) {
  const COLORREF text = GetSchemeColor(9), back = GetSchemeColor(0);
  if (m_Edit.GetSafeHwnd()) m_Edit.SetColors(text, back);
  for (CFlatColorButton* b : {&m_SendButton, &m_SetButton, &m_OffButton}) {
    if (!b->GetSafeHwnd()) continue;
    b->SetTextColor(text);
    b->SetBkColor(back);
    b->SetHotColor(back);
  }
  if (repaint && GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CDanmuPanel::Layout(int width) {
  if (!m_Edit.GetSafeHwnd()) return;
  constexpr UINT kShow = SWP_NOZORDER | SWP_SHOWWINDOW;
  m_Edit.SetWindowPos(nullptr, 7, 5, std::max(width - 142, 0), 17, kShow);
  m_SendButton.SetWindowPos(nullptr, width - 128, 2, 80, 21, kShow);
  m_SetButton.SetWindowPos(nullptr, width - 46, 2, 20, 21, kShow);
  m_OffButton.SetWindowPos(nullptr, width - 22, 2, 20, 21, kShow);
}

void CDanmuPanel::Paint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  CDC mem;
  CBitmap picture;
  const bool buffered = r.Width() > 0 && r.Height() > 0 && mem.CreateCompatibleDC(&dc) &&
                        picture.CreateCompatibleBitmap(&dc, r.Width(), r.Height());
  CDC* out = buffered ? &mem : &dc;
  CBitmap* old = buffered ? mem.SelectObject(&picture) : nullptr;
  out->FillSolidRect(&r, GetSchemeColor(0));
  out->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, GetSchemeColor(1));
  if (buffered) {
    dc.BitBlt(0, 0, r.Width(), r.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
  }
}

int CDanmuPanel::ActiveSecurity() { return g_pHqDataMgr && AfxGetMainWnd() ? GetCurGpIndex() : -1; }

CWnd* CDanmuPanel::ActiveView() { return g_ViewManager.m_pActiveView; }

void CDanmuPanel::RefreshCount() {
  CRect r;
  GetClientRect(&r);
  if (!m_SendButton.GetSafeHwnd() || r.Width() <= 10) return;
  LONG total = 0;
  const int security = ActiveSecurity();
  {
    std::lock_guard<std::mutex> hold(g_BulletComments.lock);
    if (security >= 0 && g_BulletComments.security == security) total = g_BulletComments.total;
  }
  const int n = BulletCountOfTotal(total);
  if (n == m_nShown) return;
  m_nShown = n;
  m_SendButton.SetWindowText(ToTradStr(BulletSendButtonText(n).c_str()));
}

BulletSendContext CDanmuPanel::SendContext() {
  BulletSendContext ctx;
  const int security = ActiveSecurity();
  ctx.stock = g_pHqDataMgr && security >= 0 ? g_pHqDataMgr->GetStockByIndex(security) : nullptr;
  // Edition 20 sends without a trading login.
  ctx.tradeLogin = IsJyLogin() || GetQsEditionNumber() == 20 ? TRUE : FALSE;
  ctx.breedType = g_BulletSettings.breedType;
  ctx.speedStyle = g_BulletSettings.speedStyle;
  ctx.colorStyle = g_BulletSettings.colorStyle;
  ctx.channel = g_WhichAutoUpInfo & 0xFF;
  char password[64] = {};
  GetHqLoginUser(g_user, 50, password, sizeof password, FALSE);
  std::memset(password, 0, sizeof password);
  ctx.user = g_user;
  ctx.broker = g_QSID;
  ctx.prompt = kBulletPrompt;
  ctx.module = g_pUserComm;
  return ctx;
}

void CDanmuPanel::Send() {
  if (!m_Edit.GetSafeHwnd()) return;
  const BulletSendContext ctx = SendContext();
  if (!ctx.stock) return;
  char shown[512] = {};
  m_Edit.GetWindowText(shown, sizeof shown);
  const std::string typed = shown[0] ? ToSimpStr(shown) : "";
  BYTE record[240];
  BOOL isError = FALSE;
  const char* refused = SendBulletText(ctx, typed.c_str(), record, &isError);
  if (refused) {
    const std::string text = refused;   // the module's text may change with the next call
    AppMessageBox(GetSafeHwnd(), text.c_str(), isError ? MB_ICONERROR : MB_ICONINFORMATION);
    if (isError || text == "请说点什么呗...") m_Edit.SetFocus();
    return;
  }
  m_Edit.SetWindowText("");
  if (auto* view = dynamic_cast<CComView*>(ActiveView())) view->PassToChart(reinterpret_cast<const char*>(record));
}

BOOL CDanmuPanel::PreTranslateMessage(MSG* pMsg) {
  if (pMsg && pMsg->message == WM_KEYDOWN) {
    const UINT key = static_cast<UINT>(pMsg->wParam);
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    CWnd* view = ActiveView();
    if ((key >= VK_F1 && key <= VK_F12) || (key == 'A' && ctrl && !alt && !shift)) {
      // Re-addressed to the view, the main window taking the focus: the view and the frame
      // above the strip then take the key as their own (Ctrl+A switches the comments off).
      if (view && view->GetSafeHwnd()) pMsg->hwnd = view->GetSafeHwnd();
      if (CWnd* main = AfxGetMainWnd()) main->SetFocus();
      return FALSE;
    }
    if (key == VK_RETURN) {
      Send();
      return TRUE;
    }
    if (key == VK_ESCAPE) return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CDanmuPanel::OnOK() { Send(); }

void CDanmuPanel::OnCancel() {}

BOOL CDanmuPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    CWnd* parent = GetParent();
    switch (LOWORD(wParam)) {
      case kIdcDanmuSend:
        Send();
        return TRUE;
      case kIdcDanmuSet:
        if (parent) parent->PostMessage(WM_COMMAND, kCmdBulletSettings, 0);
        return TRUE;
      case kIdcDanmuOff:
        if (parent) parent->PostMessage(WM_COMMAND, kCmdBulletsOff, 0);
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT CDanmuPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Layout(LOWORD(lParam));
      break;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_TIMER:
      if (wParam == kDanmuTimer) {
        RefreshCount();
        return 0;
      }
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// ---- CDanmuSetDlg.

CDanmuSetDlg::CDanmuSetDlg(CWnd* parent) : CDialog(kDanmuSetTemplate, parent) {}

std::string CDanmuSetDlg::SpeedText(int s) {
  if (s <= 0) return "自动";
  char t[16];
  std::snprintf(t, sizeof t, "速度:%d", s);
  return t;
}

std::string CDanmuSetDlg::ColourText(int c) {
  static const char* const kNames[4] = {"自动", "青色", "黄色", "前景色"};
  return kNames[c >= 0 && c <= 3 ? c : 0];
}

void CDanmuSetDlg::RefreshLabels() {
  SetDlgItemText(4830, ToTradStr(SpeedText(speed).c_str()));
  SetDlgItemText(4831, ToTradStr(ColourText(colour).c_str()));
}

BOOL CDanmuSetDlg::OnInitDialog() {
  const BulletSettings& s = g_BulletSettings;
  speed = s.speedStyle;
  colour = s.colorStyle;
  onlyZst = s.onlyZst;
  breedType = s.breedType;
  instant = s.instant;
  contentType = s.contentType;
  if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(2228))) slider->SetRange(0, 9);
  if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(2229))) slider->SetRange(0, 3);
  CDialog::OnInitDialog();
  RefreshLabels();
  return TRUE;
}

void CDanmuSetDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Slider(pDX, 2228, speed);
  DDX_Slider(pDX, 2229, colour);
  DDX_Radio(pDX, 1373, onlyZst);
  DDX_Radio(pDX, 1375, breedType);
  DDX_Radio(pDX, 1379, instant);
  DDX_Radio(pDX, 1377, contentType);
}

LRESULT CDanmuSetDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HSCROLL) {
    const LRESULT r = CDialog::WindowProc(message, wParam, lParam);
    UpdateData(TRUE);
    RefreshLabels();
    return r;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CDanmuSetDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  BulletSettings& s = g_BulletSettings;
  s.speedStyle = speed;
  s.colorStyle = colour;
  s.onlyZst = onlyZst;
  s.breedType = breedType;
  s.instant = instant;
  s.contentType = contentType;   // kept and saved; no filter reads it
  const struct {
    const char* key;
    int value;
  } keys[] = {{"PsShow_OnlyZst", onlyZst}, {"PsShow_BreedType", breedType}, {"PsShow_ContentType", contentType},
              {"PsShow_Instant", instant}, {"speedstyle", speed},          {"colorstyle", colour}};
  for (const auto& k : keys) {
    char v[16];
    std::snprintf(v, sizeof v, "%d", k.value);
    WritePrivateProfileString("Trans", k.key, v, g_ConnectCfg);
  }
  EndDialog(IDOK);
}

// ---- The composite view's hooks.

namespace {

class CViewDanmuPanel : public CDanmuPanel {
 public:
  using CDanmuPanel::CDanmuPanel;

 protected:
  void PostNcDestroy() override { delete this; }
};

CWnd* CreatePanel(CWnd* view) {
  auto* panel = new CViewDanmuPanel(view);
  if (!panel->CreateStrip(view)) {
    delete panel;
    return nullptr;
  }
  return panel;
}

void RefreshPanel(CWnd* wnd) {
  auto* panel = dynamic_cast<CDanmuPanel*>(wnd);
  if (!panel) return;
  panel->ApplyColors(TRUE);
  panel->UpdatePrompt();
}

INT_PTR RunSettings(CWnd* parent) {
  CDanmuSetDlg dlg(parent);
  return dlg.DoModal();
}

}  // namespace

void InstallBulletPanel() {
  BulletPanelHooks hooks;
  hooks.create = &CreatePanel;
  hooks.refresh = &RefreshPanel;
  hooks.settings = &RunSettings;
  SetBulletPanelHooks(hooks);
}
