// The keyboard wizard window, the typed-character entry of the views with its input-method burst,
// and the security picker of dialogs.
#include "frame/keyguydlg.h"

#include <cstring>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "frame/mainframe.h"
#include "platform/gdi/dc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/drawmodule.h"
#include "units/viewmanager.h"

namespace {

const COLORREF kClassColours[6] = {RGB(0, 0, 0),   RGB(64, 0, 128), RGB(255, 0, 0),
                                   RGB(0, 0, 255), RGB(0, 0, 128),  RGB(128, 0, 0)};

KeyGuyBarMaximizedHook s_barMaximized = nullptr;
int BarMaximized() { return s_barMaximized ? s_barMaximized() : 0; }

struct Placement {
  int big, editX, editY, editW, listY, listH, closeX;
};
const Placement kSmall = {0, 4, 24, 165, 48, 176, 150};
const Placement kBig = {1, 4, 23, 277, 47, 290, 262};

// The anchor of a view window: its lower right corner, or 150 right of and 180 below its centre.
POINT AnchorOf(HWND view) {
  RECT r{};
  if (view) GetWindowRect(view, &r);
  if (UserSettings.KeyGuyPos == 1) return {(r.left + r.right) / 2 + 150, (r.top + r.bottom) / 2 + 180};
  return {r.right, r.bottom};
}

// Runs the wizard anchored at the view with the text; carries out an OK result.
int RunAtView(HWND view, const std::string& text, int keepOpen, int skip, int* handled) {
  CKeyGuyDlg dlg(g_pMainFrame);
  const POINT a = AnchorOf(view);
  dlg.m_nAnchorX = a.x;
  dlg.m_nAnchorY = a.y;
  dlg.m_strText = text;
  dlg.m_bFullMode = 1;
  dlg.m_bKeepOpenEmpty = keepOpen;
  if (handled) *handled = 1;
  const INT_PTR r = dlg.DoModal();
  if (r == IDOK && dlg.m_nResultKind != -1) ExecKeyGuyResult(dlg.m_nResultKind, dlg.m_szResultCode, skip);
  if (handled) *handled = 0;
  return 1;
}

}  // namespace

void SetKeyGuyBarMaximizedHook(KeyGuyBarMaximizedHook hook) { s_barMaximized = hook; }

KeyGuyPending& KeyGuyPendingText() {
  static KeyGuyPending p;
  return p;
}

BEGIN_MESSAGE_MAP(CKeyGuyDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_NCHITTEST()
  ON_WM_LBUTTONDOWN()
  ON_WM_ACTIVATE()
  ON_WM_SHOWWINDOW()
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_EN_CHANGE(kIdcKeyGuyEdit, OnEditChange)
  ON_LBN_DBLCLK(kIdcKeyGuyList, OnListDblClk)
END_MESSAGE_MAP()

CKeyGuyDlg::CKeyGuyDlg(CWnd* parent) : CDialog(kKeyGuyDlgId, parent) {
  m_bBig = UserSettings.UseBigKeyGuy ? 1 : 0;
  // Broker edition 3 takes the pictures 878 and 876; this edition's broker-edition number is 0.
  m_nBitmap = m_bBig ? 702 : 701;
  if (HBITMAP b = CDrawModule::LoadResBitmap(MAKEINTRESOURCE(m_nBitmap))) m_bitmap.Attach(b);
  CSize s = m_bitmap.GetSafeHandle() ? CDrawModule::GetBitmapSize(&m_bitmap) : CSize(0, 0);
  m_size = s.cx > 0 ? s : (m_bBig ? CSize(285, 340) : CSize(173, 228));
}

CKeyGuyDlg::~CKeyGuyDlg() = default;

CRect CKeyGuyDlg::CloseBox() const {
  const Placement& p = m_bBig ? kBig : kSmall;
  return CRect(p.closeX, 3, p.closeX + 17, 20);
}

BOOL CKeyGuyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText("Qel");
  ::SetWindowPos(GetSafeHwnd(), HWND_TOPMOST, 0, 0, m_size.cx, m_size.cy, SWP_NOMOVE | SWP_NOACTIVATE);
  if (m_bitmap.GetSafeHandle())
    if (HRGN region = CDrawModule::BitmapToRegion(&m_bitmap, RGB(0, 255, 0)))
      SetWindowRgn(region, TRUE);
  // The traditional-Chinese face, given as its Big5 bytes.
  m_font.CreateFont(14, 0, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                    "\xB2\xD3\xA9\xFA\xC5\xE9");
  const Placement& p = m_bBig ? kBig : kSmall;
  if (CWnd* e = GetDlgItem(kIdcKeyGuyEdit)) {
    e->SetFont(&m_font);
    e->MoveWindow(p.editX, p.editY, p.editW, 22);
  }
  if (CWnd* l = GetDlgItem(kIdcKeyGuyList)) {
    l->SetFont(&m_font);
    l->MoveWindow(p.editX, p.listY, p.editW, p.listH);
    static_cast<CListBox*>(l)->SetItemHeight(0, kKeyGuyRowHeight);
  }
  m_bShown = 1;
  if (m_nX) SetWindowPos(nullptr, m_nX, m_nY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  else
    SetWindowPos(nullptr, m_nAnchorX - 1 - m_size.cx, m_nAnchorY - 1 - m_size.cy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  auto* edit = static_cast<CEdit*>(GetDlgItem(kIdcKeyGuyEdit));
  ShowList(!m_strText.empty() || m_bIndicatorOnly);
  if (edit) {
    const char* shown = ToTradStr(m_strText.c_str());
    edit->SetWindowText(shown ? shown : "");
    const int end = edit->GetWindowTextLength();
    edit->SetSel(end, end);
    edit->SetFocus();
  }
  OnEditChange();
  return FALSE;
}

void CKeyGuyDlg::ShowList(bool shown) {
  if (CWnd* l = GetDlgItem(kIdcKeyGuyList)) l->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CKeyGuyDlg::OnEditChange() {
  if (m_bClosing || !m_bShown) return;
  auto* edit = static_cast<CEdit*>(GetDlgItem(kIdcKeyGuyEdit));
  auto* list = static_cast<CListBox*>(GetDlgItem(kIdcKeyGuyList));
  if (!edit || !list) return;
  CString shown;
  edit->GetWindowText(shown);
  const char* gb = shown.IsEmpty() ? "" : ToSimpStr(shown);
  const std::string text = NormalizeKeyGuyText(gb ? gb : "");
  if (!m_bIndicatorOnly) ShowList(!text.empty());
  if (text.empty() && (!m_bKeepOpenEmpty || m_bSearched)) {
    OnCancel();
    return;
  }
  m_strLast = text;
  m_bSearched = m_bSearched || !text.empty();
  if (m_bFullMode && text.empty()) ShowList(true);
  m_rows = BuildKeyGuyRows(ProgramKeyGuySource(), text, m_bFullMode, m_nMarketKind,
                           m_bIndicatorOnly, m_bBig);
  list->SetRedraw(FALSE);
  list->ResetContent();
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const int at = list->AddString(m_rows[i].text.c_str());
    list->SetItemData(at, static_cast<DWORD_PTR>(i));
  }
  if (!m_rows.empty()) list->SetCurSel(0);
  list->SetRedraw(TRUE);
  list->Invalidate();
}

BOOL CKeyGuyDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const WPARAM k = msg->wParam;
    if (k == VK_PRIOR || k == VK_NEXT || k == VK_UP || k == VK_DOWN ||
        (ctrl && (k == VK_HOME || k == VK_END))) {
      if (CWnd* l = GetDlgItem(kIdcKeyGuyList)) {
        l->SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
        return TRUE;
      }
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

void CKeyGuyDlg::OnOK() {
  m_nResultKind = -1;
  m_szResultCode[0] = 0;
  auto* list = static_cast<CListBox*>(GetDlgItem(kIdcKeyGuyList));
  const int sel = list ? list->GetCurSel() : -1;
  if (sel >= 0 && static_cast<size_t>(sel) < m_rows.size()) {
    const size_t shown = static_cast<size_t>(list->GetItemData(sel));
    const int pos = m_rows[shown < m_rows.size() ? shown : static_cast<size_t>(sel)].position;
    const KeyGuyResults& r = KeyGuyResultArrays();
    m_nResultKind = r.rows[pos].nKind;
    std::memcpy(m_szResultCode, r.rows[pos].acCode, sizeof r.rows[pos].acCode);
    m_szResultCode[19] = 0;
    if (m_bFullMode) PushKeyGuyRecent(r.codes[pos]);
  }
  m_bClosing = true;
  CDialog::OnOK();
}

void CKeyGuyDlg::OnCancel() {
  m_bClosing = true;
  CDialog::OnCancel();
}

void CKeyGuyDlg::OnListDblClk() { OnOK(); }

BOOL CKeyGuyDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CKeyGuyDlg::OnPaint() {
  CPaintDC dc(this);
  if (m_bitmap.GetSafeHandle()) {
    CDrawModule::DrawBitmap(&dc, &m_bitmap, 0, 0);
  } else {
    dc.FillSolidRect(0, 0, m_size.cx, m_size.cy, RGB(214, 222, 236));
    dc.FillSolidRect(0, 0, m_size.cx, 22, RGB(36, 60, 112));
  }
}

LRESULT CKeyGuyDlg::OnNcHitTest(CPoint point) {
  CPoint p = point;
  ScreenToClient(&p);
  const int stripRight = m_bBig ? 277 : 173;
  if (p.y >= 0 && p.y < 22 && p.x >= 0 && p.x < stripRight && !CloseBox().PtInRect(p)) return HTCAPTION;
  return HTCLIENT;
}

void CKeyGuyDlg::OnLButtonDown(UINT, CPoint point) {
  if (CloseBox().PtInRect(point)) OnCancel();
}

void CKeyGuyDlg::OnActivate(UINT state, CWnd*, BOOL) {
  if (state == WA_INACTIVE && m_bShown && !m_bClosing) OnCancel();
}

void CKeyGuyDlg::OnShowWindow(BOOL, UINT) {}

void CKeyGuyDlg::OnMeasureItem(int id, MEASUREITEMSTRUCT* item) {
  if (id == static_cast<int>(kIdcKeyGuyList) && item) item->itemHeight = kKeyGuyRowHeight;
}

void CKeyGuyDlg::OnDrawItem(int id, DRAWITEMSTRUCT* item) {
  if (id != static_cast<int>(kIdcKeyGuyList) || !item || item->itemID == static_cast<UINT>(-1)) return;
  CDC* dc = CDC::FromHandle(item->hDC);
  const size_t i = static_cast<size_t>(item->itemData);
  if (!dc || i >= m_rows.size()) return;
  const CRect r(item->rcItem);
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  dc->FillSolidRect(&r, selected ? RGB(0, 0, 128) : RGB(255, 255, 255));
  const int cls = m_rows[i].colour >= 0 && m_rows[i].colour < 6 ? m_rows[i].colour : 0;
  dc->SetTextColor(selected ? RGB(255, 255, 0) : kClassColours[cls]);
  dc->SetBkMode(TRANSPARENT);
  CFont* old = dc->SelectObject(&m_font);
  CRect t = r;
  t.left += 2;
  dc->DrawText(m_rows[i].text.c_str(), -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (old) dc->SelectObject(old);
}

// ---- Entry points -------------------------------------------------------------------------------

int KeyGuyOnChar(const MSG* msg, HWND view, int* handled, int skip) {
  if (!msg) return 0;
  const unsigned c = static_cast<unsigned>(msg->wParam) & 0xFF;
  KeyGuyPending& p = KeyGuyPendingText();
  if (c >= 129 && c <= 254 && !p.pending) {
    p = KeyGuyPending{};
    p.pending = 1;
    p.view = view;
    p.text[0] = static_cast<char>(c);
    return 0;
  }
  if (p.pending && view == p.view) {
    if (g_pMainFrame) g_pMainFrame->KillTimer(kKeyGuyTimer);
    const size_t n = std::strlen(p.text);
    if (n < sizeof p.text - 1) p.text[n] = static_cast<char>(c);
    if (g_pMainFrame) g_pMainFrame->SetTimer(kKeyGuyTimer, 10);
    return 0;
  }
  const bool takes = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                     c == '.' || c == '?';
  if (!takes || BarMaximized()) return 0;
  const char first[2] = {static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c), 0};
  return RunAtView(view, first, 0, skip, handled);
}

void OnKeyGuyTimer() {
  KeyGuyPending& p = KeyGuyPendingText();
  if (!p.pending || !p.view) return;
  if (BarMaximized()) return;
  // The input method's bytes are the display code page's (Big5); the wizard searches GB text.
  // A lead byte cut off by the 19-byte limit is dropped.
  size_t n = 0;
  for (size_t i = 0; p.text[i]; i += static_cast<unsigned char>(p.text[i]) >= 0x81 ? 2 : 1) {
    if (static_cast<unsigned char>(p.text[i]) >= 0x81 && !p.text[i + 1]) break;
    n = i + (static_cast<unsigned char>(p.text[i]) >= 0x81 ? 2 : 1);
  }
  const std::string text = ToSimpStr(std::string(p.text, n).c_str());
  const HWND view = p.view;
  p = KeyGuyPending{};
  RunAtView(view, text, 0, 0, nullptr);
}

void OpenKeyGuyAtActiveView() {
  CView* v = HasCurrentView() ? g_ViewManager.m_pActiveView : nullptr;
  if (!v || !v->GetSafeHwnd()) return;
  RunAtView(v->GetSafeHwnd(), "", 1, 0, nullptr);
}

const char* OpenKeyGuyDlg(int x, int y, int anchorX, int anchorY, int marketKind, int hasChar,
                          char firstChar, short* market) {
  static char s_code[20];
  CKeyGuyDlg dlg(g_pDlgOwnerFrame ? g_pDlgOwnerFrame : g_pMainFrame);
  dlg.m_nX = x;
  dlg.m_nY = y;
  dlg.m_nAnchorX = anchorX;
  dlg.m_nAnchorY = anchorY;
  dlg.m_bFullMode = 0;
  dlg.m_nMarketKind = static_cast<BYTE>(marketKind);
  dlg.m_bKeepOpenEmpty = 1;
  if (hasChar) dlg.m_strText = std::string(1, firstChar);
  if (dlg.DoModal() != IDOK) return nullptr;
  std::memcpy(s_code, dlg.m_szResultCode, sizeof s_code);
  s_code[19] = 0;
  if (market) {
    const int k = dlg.m_nResultKind;
    if (k >= 20) *market = static_cast<short>(k - 20);
    else if (k == 1) *market = 0;
    else if (k == 2) *market = 1;
  }
  return s_code;
}
