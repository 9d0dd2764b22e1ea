// Property sheets: the sheet window (its tab control, pages and OK / Cancel / Apply / Help buttons),
// page activation with the pages' checks, the sheet's OK over every page made so far, and
// CPropertyPage.
#include "platform/ctl/propsheet.h"

#include <algorithm>
#include <string>

#include "platform/ctl/ctlfactory.h"
#include "platform/ctl/ctlimpl.h"
#include "platform/docview/winapp.h"
#include "platform/sys/resource.h"
#include "platform/wnd/wndimpl.h"

namespace qelctl {
namespace {

// WM_NOTIFY recognises the tab control by its window handle, so this id only has to differ from
// the button ids that Layout looks up.
constexpr int kTabsId = 0x3020;

// Converts a UTF-8 literal to the code page in kQelAnsiCodePage, because captions here go to
// byte-string window functions.
std::string Big5(const char8_t* utf8) {
  return QelFromUtf8(reinterpret_cast<const char*>(utf8), kQelAnsiCodePage);
}

}  // namespace
}  // namespace qelctl

using namespace qelctl;

// ---------------------------------------------------------------------------------------------
// CPropertyPage.
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT id, UINT caption) { Construct(id, caption); }

// The name is kept as a bare pointer in m_psp, so the caller's string has to stay alive as long as
// the page may still be created from it.
CPropertyPage::CPropertyPage(LPCSTR name, UINT caption) : CDialog(name, nullptr) {
  m_psp.pszTemplate = name;
  m_nIDCaption = caption;
}

void CPropertyPage::Construct(UINT id, UINT caption) {
  m_lpszTemplateName = MAKEINTRESOURCE(id);
  m_nIDHelp = id;
  m_psp.pszTemplate = m_lpszTemplateName;
  m_nIDCaption = caption;
}

// Tries three sources in turn: the string resource, the title in m_psp, then the caption in the
// dialog template. A caption id whose string fails to load falls through to the next source
// instead of giving an empty tab.
CString CPropertyPage::QelCaption() const {
  if (m_nIDCaption) {
    char buf[256];
    if (LoadStringA(AfxGetResourceHandle(), m_nIDCaption, buf, sizeof buf) > 0) return CString(buf);
  }
  if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle) return CString(m_psp.pszTitle);
  DWORD size = 0;
  // An in-memory template comes with no length, so it is parsed with size 0, while a resource
  // template passes the size that QelTemplate reported.
  LPCDLGTEMPLATE t = (m_psp.dwFlags & PSP_DLGINDIRECT) && m_psp.pResource ? m_psp.pResource : QelTemplate(&size);
  QelDlgTemplateInfo info;
  if (t && QelParseDialogTemplate(t, (m_psp.dwFlags & PSP_DLGINDIRECT) ? 0 : size, &info)) return CString(info.caption);
  return CString();
}

void CPropertyPage::CancelToClose() {
  if (m_pSheet) m_pSheet->SendMessage(PSM_CANCELTOCLOSE, 0, 0);
}

// The flag is kept even when the page is in no sheet yet. UpdateApply looks at all pages, so
// clearing one page leaves Apply enabled while another is still modified.
void CPropertyPage::SetModified(BOOL changed) {
  m_bModified = changed;
  if (m_pSheet) m_pSheet->UpdateApply();
}

// The sheet passes the query to its created pages in tab order and stops at the first nonzero
// answer. The asking page is among them, so its own handler can receive the query too.
LRESULT CPropertyPage::QuerySiblings(WPARAM w, LPARAM l) {
  if (!m_pSheet) return 0;
  return m_pSheet->SendMessage(PSM_QUERYSIBLINGS, w, l);
}

// The first activation comes straight after the page's window is made, so the members are written
// to the controls only from the second one on. RemovePage and the sheet's WM_NCDESTROY set the
// flag again, since the page then gets a new window.
BOOL CPropertyPage::OnSetActive() {
  if (m_bFirstSetActive) m_bFirstSetActive = FALSE;
  else UpdateData(FALSE);
  return TRUE;
}

// Copies the controls into the members and fails when validation does. DoOK calls this for hidden
// pages as well, so an override must not assume that its page is on screen.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
void CPropertyPage::OnOK() {}
// Clearing the flag here is what lets UpdateApply grey the Apply button after DoOK. An override
// that skips the base version has to clear it itself.
BOOL CPropertyPage::OnApply() {
  OnOK();
  m_bModified = FALSE;
  return TRUE;
}
void CPropertyPage::OnCancel() {}
void CPropertyPage::OnReset() { OnCancel(); }
// Returning FALSE keeps the sheet open. DoCancel asks only the current page.
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

// The sheet handles the dialog keys of its pages (Enter is the sheet's OK, Escape its Cancel).
BOOL CPropertyPage::PreTranslateMessage(MSG*) { return FALSE; }

// ---------------------------------------------------------------------------------------------
// CPropertySheet.
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

CPropertySheet::CPropertySheet() { EnsureClasses(); }

CPropertySheet::CPropertySheet(UINT caption, CWnd* parent, UINT select) {
  EnsureClasses();
  Construct(caption, parent, select);
}

CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parent, UINT select) {
  EnsureClasses();
  Construct(caption, parent, select);
}

// The window is destroyed here, while the object is still a CPropertySheet, so that WM_NCDESTROY
// reaches this class's WindowProc. In the base destructor the virtual call would no longer get
// there.
CPropertySheet::~CPropertySheet() {
  if (m_hWnd && QelState()) DestroyWindow();
}

// If the string cannot be loaded, the caption keeps its previous value and the rest is still set.
void CPropertySheet::Construct(UINT caption, CWnd* parent, UINT select) {
  char buf[256];
  if (LoadStringA(AfxGetResourceHandle(), caption, buf, sizeof buf) > 0) m_strCaption = buf;
  m_pParentWnd = parent;
  m_psh.nStartPage = select;
}

void CPropertySheet::Construct(LPCSTR caption, CWnd* parent, UINT select) {
  m_strCaption = caption ? caption : "";
  m_pParentWnd = parent;
  m_psh.nStartPage = select;
}

// Stores the pointer without taking ownership, as the destructor does not delete pages, so a page
// has to outlive its stay in the sheet. No page window is made here; EnsurePage does that when the
// page is first shown.
void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  page->m_pSheet = this;
  m_pages.push_back(page);
  m_psh.nPages = static_cast<UINT>(m_pages.size());
  if (m_hTabs) AddTab(page);
}

// Tabs are appended in the order of m_pages, so a tab's index equals its page's index. RemovePage
// and the TCN_SELCHANGE handler depend on that.
void CPropertySheet::AddTab(CPropertyPage* page) {
  CString caption = page->QelCaption();
  m_tabs.InsertItem(m_tabs.GetItemCount(), caption.GetString());
}

// Moves the tab selection only; the visible page and m_nCurrent are left to the caller.
void CPropertySheet::ShowTab(int n) {
  if (m_hTabs) m_tabs.SetCurSel(n);
}

// A page that is not in the sheet gives index -1, which the index overload ignores.
void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

// Takes the page out without asking its OnKillActive, so unsaved input in its controls is dropped
// with its window.
void CPropertySheet::RemovePage(int n) {
  if (n < 0 || n >= GetPageCount()) return;
  CPropertyPage* page = m_pages[static_cast<size_t>(n)];
  bool wasCurrent = n == m_nCurrent;
  if (page->m_hWnd) page->DestroyWindow();
  page->m_pSheet = nullptr;
  page->m_bFirstSetActive = TRUE;
  m_pages.erase(m_pages.begin() + n);
  m_psh.nPages = static_cast<UINT>(m_pages.size());
  // Keeps m_nCurrent on the same page after the shift: with page 3 current, removing page 1 makes
  // it 2. Removing the current page leaves -1, so ShowPage finds no old page to hide.
  if (m_nCurrent > n) --m_nCurrent;
  else if (wasCurrent) m_nCurrent = -1;
  if (m_hTabs) {
    m_tabs.DeleteItem(n);
    // The page that moved into the gap is shown, or the new last one: removing current page 3 of
    // four gives min(3, 2) = 2.
    if (wasCurrent && !m_pages.empty()) ShowPage(std::min(n, GetPageCount() - 1));
    else ShowTab(m_nCurrent);
  }
}

int CPropertySheet::GetPageCount() const { return static_cast<int>(m_pages.size()); }

CPropertyPage* CPropertySheet::GetPage(int n) const {
  return n >= 0 && n < GetPageCount() ? m_pages[static_cast<size_t>(n)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) {
  auto it = std::find(m_pages.begin(), m_pages.end(), page);
  return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

// Until the window exists the start page counts as the active one. nStartPage is not checked
// against the page count, so the result can be null.
CPropertyPage* CPropertySheet::GetActivePage() const {
  return m_hWnd ? GetPage(m_nCurrent) : GetPage(static_cast<int>(m_psh.nStartPage));
}

int CPropertySheet::GetActiveIndex() const { return m_hWnd ? m_nCurrent : static_cast<int>(m_psh.nStartPage); }

// Before the window exists this only records the start page, and TRUE does not mean that the page
// can be created. On an open sheet the current page may refuse the change.
BOOL CPropertySheet::SetActivePage(int n) {
  if (n < 0 || n >= GetPageCount()) return FALSE;
  if (!m_hWnd) {
    m_psh.nStartPage = static_cast<UINT>(n);
    return TRUE;
  }
  return Activate(n, true);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

// Only the PSH_PROPTITLE bit of style is taken. The suffix goes on a copy and m_strCaption stays
// bare, so repeated calls do not pile up suffixes and Build can add its own.
void CPropertySheet::SetTitle(LPCSTR text, UINT style) {
  m_strCaption = text ? text : "";
  m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (style & PSH_PROPTITLE);
  if (m_hWnd) {
    std::string title = m_strCaption.Str();
    if (m_psh.dwFlags & PSH_PROPTITLE) title += Big5(u8" 內容");
    SetWindowText(title.c_str());
  }
}

CTabCtrl* CPropertySheet::GetTabControl() const { return m_hTabs ? &m_tabs : nullptr; }

// Creates a page's window on first use and leaves it hidden, so ShowPage can still be refused by
// OnSetActive before anything appears.
bool CPropertySheet::EnsurePage(int n) {
  CPropertyPage* page = GetPage(n);
  if (!page) return false;
  if (page->m_hWnd) return true;
  DWORD size = 0;
  LPCDLGTEMPLATE tpl = (page->m_psp.dwFlags & PSP_DLGINDIRECT) && page->m_psp.pResource
                           ? page->m_psp.pResource
                           : page->QelTemplate(&size);
  QelDlgTemplateInfo t;
  if (!tpl || !QelParseDialogTemplate(tpl, (page->m_psp.dwFlags & PSP_DLGINDIRECT) ? 0 : size, &t)) return false;
  // A page is a child dialog inside the sheet.
  t.style = (t.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_THICKFRAME | WS_VISIBLE |
                         WS_DISABLED | DS_CENTER | DS_ABSALIGN)) |
            WS_CHILD | DS_CONTROL | DS_3DLOOK;
  // Lets dialog keyboard navigation step from the sheet into the controls of the page.
  t.exStyle |= WS_EX_CONTROLPARENT;
  // The template's own position is dropped, since the page is placed at m_rcPage below.
  t.x = t.y = 0;
  // Set before creation, so that the page's start-up code can already reach the sheet, for example
  // through SetModified.
  page->m_pSheet = this;
  page->m_pParentWnd = this;
  if (!page->QelCreateFromTemplate(t, this, false)) return false;
  ::SetWindowPos(page->m_hWnd, m_hTabs, m_rcPage.left, m_rcPage.top, m_rcPage.right - m_rcPage.left,
                 m_rcPage.bottom - m_rcPage.top, SWP_NOACTIVATE | SWP_HIDEWINDOW);
  return true;
}

// Shows page n without asking the current one (it has been asked, or need not be).
BOOL CPropertySheet::ShowPage(int n) {
  if (!EnsurePage(n)) return FALSE;
  CPropertyPage* page = GetPage(n);
  // Runs before any state changes, so a refusal leaves the old page visible and m_nCurrent as it
  // was.
  if (!page->OnSetActive()) return FALSE;
  CPropertyPage* old = GetPage(m_nCurrent);
  // Read before the old page is hidden, because hiding a window that contains the focus can move
  // the focus away.
  HWND focus = ::GetFocus();
  bool focusInOld = old && old->m_hWnd && focus && ::IsChild(old->m_hWnd, focus);
  if (old && old != page && old->m_hWnd) old->ShowWindow(SW_HIDE);
  m_nCurrent = n;
  ::SetWindowPos(page->m_hWnd, m_hTabs, m_rcPage.left, m_rcPage.top, m_rcPage.right - m_rcPage.left,
                 m_rcPage.bottom - m_rcPage.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ShowTab(n);
  // Focus follows only if it was inside the old page. A user moving along the tabs with the
  // keyboard therefore stays on the tab control.
  if (focusInOld) {
    HWND first = ::GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE);
    if (first) FocusControl(m_hWnd, first);
    else if (m_hTabs) ::SetFocus(m_hTabs);
  }
  return TRUE;
}

// Choosing the page that is already current succeeds without running its checks.
BOOL CPropertySheet::Activate(int n, bool validate) {
  if (n < 0 || n >= GetPageCount()) return FALSE;
  if (n == m_nCurrent) return TRUE;
  CPropertyPage* cur = GetPage(m_nCurrent);
  // When the user clicked a tab, the control has already moved its selection, so a refusal has to
  // set it back to the page still shown.
  if (validate && cur && cur->m_hWnd && !cur->OnKillActive()) {
    ShowTab(m_nCurrent);
    return FALSE;
  }
  if (!ShowPage(n)) {
    ShowTab(m_nCurrent);
    return FALSE;
  }
  return TRUE;
}

// Without an Apply button, as with PSH_NOAPPLYNOW, there is nothing to update.
void CPropertySheet::UpdateApply() {
  HWND apply = m_hWnd ? ::GetDlgItem(m_hWnd, ID_APPLY_NOW) : nullptr;
  if (!apply) return;
  bool any = false;
  for (CPropertyPage* p : m_pages) any = any || p->m_bModified;
  ::EnableWindow(apply, any);
}

// The checks of the current page and then of every other page made so far; when all pass, each
// made page's OnApply (its OnOK) in tab order, then the sheet closes (OK) or stays (Apply).
BOOL CPropertySheet::DoOK(bool close) {
  CPropertyPage* cur = GetPage(m_nCurrent);
  if (cur && cur->m_hWnd && !cur->OnKillActive()) return FALSE;
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* p = GetPage(i);
    // A page that was never opened has no window, hence no controls to check or apply, and is
    // skipped in both loops.
    if (i == m_nCurrent || !p->m_hWnd) continue;
    if (!p->OnKillActive()) {
      // The page whose check failed comes up as it is (its fields are not written back).
      CPropertyPage* old = GetPage(m_nCurrent);
      if (old && old->m_hWnd) old->ShowWindow(SW_HIDE);
      m_nCurrent = i;
      ::SetWindowPos(p->m_hWnd, m_hTabs, m_rcPage.left, m_rcPage.top, m_rcPage.right - m_rcPage.left,
                     m_rcPage.bottom - m_rcPage.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
      ShowTab(i);
      return FALSE;
    }
  }
  // Starts only after all checks have passed, so no page applies its data while another still
  // holds invalid input.
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* p = GetPage(i);
    if (!p->m_hWnd) continue;
    // A refusal here stops the loop but undoes nothing: if page 1 of 0, 1, 2 refuses, page 0 has
    // applied and page 2 has not.
    if (!p->OnApply()) {
      if (i != m_nCurrent) ShowPage(i);
      return FALSE;
    }
    // OnApply may have destroyed the sheet. The handle is then null and the remaining steps have
    // no window to work on.
    if (!m_hWnd) return TRUE;
  }
  UpdateApply();
  if (close) EndDialog(IDOK);
  return TRUE;
}

// Only the current page can veto; after that each created page gets OnReset before the sheet
// closes.
void CPropertySheet::DoCancel() {
  CPropertyPage* cur = GetPage(m_nCurrent);
  if (cur && cur->m_hWnd && !cur->OnQueryCancel()) return;
  for (CPropertyPage* p : m_pages)
    if (p->m_hWnd) p->OnReset();
  EndDialog(IDCANCEL);
}

// The result tells whether the button code is known, not whether the action succeeded: PSBTN_OK
// gives TRUE even when a page fails its check.
BOOL CPropertySheet::PressButton(int button) {
  if (!m_hWnd) return FALSE;
  switch (button) {
    case PSBTN_OK: DoOK(true); return TRUE;
    case PSBTN_APPLYNOW: DoOK(false); return TRUE;
    case PSBTN_CANCEL: DoCancel(); return TRUE;
    case PSBTN_HELP:
      if (CPropertyPage* p = GetPage(m_nCurrent)) p->SendMessage(WM_COMMAND, IDHELP, 0);
      return TRUE;
    default: return FALSE;
  }
}

// The result is also kept in the object, because DoModal needs it when the window is already gone
// by the time its loop returns.
void CPropertySheet::EndDialog(int id) {
  m_nModalResult = id;
  if (m_hWnd) ::EndDialog(m_hWnd, id);
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

// Measures templates, not windows, since most pages may not exist yet. It sets m_rcPage, which
// EnsurePage and ShowPage use, so it must run before the first page is shown.
void CPropertySheet::Layout() {
  HFONT font = FontOf(m_hWnd);
  SIZE base = QelDialogBaseUnits(font);
  // The page area: the largest page.
  int pw = 0, ph = 0;
  for (CPropertyPage* p : m_pages) {
    DWORD size = 0;
    LPCDLGTEMPLATE tpl = (p->m_psp.dwFlags & PSP_DLGINDIRECT) && p->m_psp.pResource ? p->m_psp.pResource
                                                                                     : p->QelTemplate(&size);
    QelDlgTemplateInfo t;
    if (!tpl || !QelParseDialogTemplate(tpl, (p->m_psp.dwFlags & PSP_DLGINDIRECT) ? 0 : size, &t)) continue;
    bool owned = false;
    HFONT f = QelDialogFont(t, &owned);
    // Each page is converted with the base units of its own font, which may differ from the
    // sheet's.
    SIZE b = QelDialogBaseUnits(f);
    if (owned) DeleteObject(f);
    // Dialog units are quarters of the base width and eighths of the base height: a width of 212
    // with a base of 6 gives 318 pixels.
    pw = std::max(pw, MulDiv(t.cx, b.cx, 4));
    ph = std::max(ph, MulDiv(t.cy, b.cy, 8));
  }
  // Used when no page supplied a usable size, so an empty sheet still has an area.
  if (pw == 0) pw = MulDiv(212, base.cx, 4);
  if (ph == 0) ph = MulDiv(188, base.cy, 8);
  const int margin = MulDiv(4, base.cx, 4) + 3;
  // The tab control stands above the page area as a strip of its row of tabs.
  int tabH = LineHeight(font) + 8;
  if (m_hTabs) {
    RECT probe{0, 0, 100, 100};
    // AdjustRect turns a window rectangle into its display area, so the top it yields is the
    // height taken by the tab row.
    m_tabs.AdjustRect(FALSE, &probe);
    tabH = probe.top;
  }
  const int bw = MulDiv(50, base.cx, 4), bh = MulDiv(14, base.cy, 8), gap = MulDiv(4, base.cx, 4);
  // The extra 4 is a border of 2 pixels on each side of the page. With margin 9 and page width 318
  // the client is 340 wide and m_rcPage runs from 11 to 329.
  int clientW = margin * 2 + pw + 4;
  int clientH = margin + tabH + ph + 4 + margin + bh + margin;
  SetClientSize(m_hWnd, clientW, clientH, !(GetStyle() & WS_CHILD));
  if (m_hTabs) ::MoveWindow(m_hTabs, margin, margin, pw + 4, tabH + 2, TRUE);
  m_rcPage = RECT{margin + 2, margin + tabH + 2, margin + 2 + pw, margin + tabH + 2 + ph};
  // The buttons, right-aligned under the page area.
  int x = clientW - margin;
  int y = clientH - margin - bh;
  // Placed from right to left, so OK ends up leftmost. A button that was not created takes no
  // room: with x at 331, width 75 and gap 6, the first one found stands at 256 and the next at
  // 175.
  for (int id : {IDHELP, ID_APPLY_NOW, IDCANCEL, IDOK}) {
    HWND b = ::GetDlgItem(m_hWnd, id);
    if (!b) continue;
    x -= bw;
    ::MoveWindow(b, x, y, bw, bh, TRUE);
    x -= gap;
  }
}

BOOL CPropertySheet::Build(CWnd* parent, bool modal, DWORD style, DWORD exStyle) {
  QelDlgTemplateInfo st;
  st.style = style;
  st.exStyle = exStyle | WS_EX_CONTROLPARENT;
  // The sheet speaks in its first page's font, as the platform's does.
  for (CPropertyPage* p : m_pages) {
    DWORD size = 0;
    LPCDLGTEMPLATE tpl = (p->m_psp.dwFlags & PSP_DLGINDIRECT) && p->m_psp.pResource ? p->m_psp.pResource
                                                                                     : p->QelTemplate(&size);
    QelDlgTemplateInfo t;
    if (tpl && QelParseDialogTemplate(tpl, (p->m_psp.dwFlags & PSP_DLGINDIRECT) ? 0 : size, &t)) {
      if (t.style & (DS_SETFONT | DS_FIXEDSYS)) {
        st.style |= DS_SETFONT;
        st.pointSize = t.pointSize;
        st.weight = t.weight;
        st.face = t.face;
      }
      // The first page whose template parses decides, even if it names no font; unreadable ones
      // are passed over.
      break;
    }
  }
  st.caption = m_strCaption.Str();
  if (m_psh.dwFlags & PSH_PROPTITLE) st.caption += Big5(u8" 內容");
  // A placeholder size; Layout sets the real one during WM_INITDIALOG.
  st.cx = 100;
  st.cy = 100;
  HWND owner = parent ? parent->GetSafeHwnd() : nullptr;
  HWND h = CreateDialogFrom(st, owner, nullptr, 0, this, modal);
  if (!h) return FALSE;
  // Start-up code may already have closed the sheet, so the handle is checked again before the
  // focus is put on the first control of the shown page.
  if (IsWindow(h) && m_nCurrent >= 0) {
    CPropertyPage* p = GetPage(m_nCurrent);
    HWND first = p && p->m_hWnd ? ::GetNextDlgTabItem(p->m_hWnd, nullptr, FALSE) : nullptr;
    if (first) SetDialogInitialFocus(h, first);
  }
  return IsWindow(h);
}

LRESULT CPropertySheet::WindowProc(UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    // The order matters: Layout finds the buttons by id and measures the tab control, and ShowPage
    // needs the rectangle that Layout computes.
    case WM_INITDIALOG: {
      // The tab control, the buttons, the layout and the start page, then the sheet's own
      // start-up.
      HFONT font = FontOf(m_hWnd);
      RECT none{0, 0, 0, 0};
      m_hTabs = m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, none, this, kTabsId) ? m_tabs.m_hWnd : nullptr;
      if (m_hTabs) {
        m_tabs.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        for (CPropertyPage* p : m_pages) AddTab(p);
      }
      struct Btn { int id; const char8_t* text; DWORD style; bool show; };
      const Btn buttons[] = {
          {IDOK, u8"確定", BS_DEFPUSHBUTTON, true},
          {IDCANCEL, u8"取消", BS_PUSHBUTTON, true},
          {ID_APPLY_NOW, u8"套用(&A)", BS_PUSHBUTTON, !(m_psh.dwFlags & PSH_NOAPPLYNOW)},
          {IDHELP, u8"說明", BS_PUSHBUTTON, (m_psh.dwFlags & PSH_HASHELP) != 0},
      };
      // Each button is sent to the bottom of the z-order while pages are inserted right behind the
      // tab control, so the Tab key goes through tabs, page, OK, Cancel, Apply and Help in that
      // order.
      for (const Btn& b : buttons) {
        if (!b.show) continue;
        CButton* btn = new CButton;
        RECT none{0, 0, 0, 0};
        if (btn->Create(Big5(b.text).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | b.style, none, this,
                        static_cast<UINT>(b.id))) {
          if (qelwnd::WndState* st = btn->QelState()) st->layerOwned = true;
          btn->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
          ::SetWindowPos(btn->m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        } else {
          delete btn;
        }
      }
      // Disabled before the first page is shown, so a page that calls SetModified during its
      // start-up can still enable it.
      if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, FALSE);
      Layout();
      // A start page of 7 in a sheet of three becomes 2. The inner max keeps the upper bound at 0
      // for an empty sheet, as clamp needs a valid range.
      int start = std::clamp(static_cast<int>(m_psh.nStartPage), 0, std::max(0, GetPageCount() - 1));
      if (GetPageCount() > 0 && !ShowPage(start)) {
        // If the start page cannot be shown or refuses, the first other page that accepts is used.
        for (int i = 0; i < GetPageCount(); ++i)
          if (i != start && ShowPage(i)) break;
      }
      // A page may have destroyed the sheet while being shown, in which case OnInitDialog must not
      // run.
      if (!m_hWnd) return FALSE;
      return OnInitDialog();
    }
    case WM_NOTIFY: {
      // A tab the user chose: the current page is asked first; a refusal keeps its tab.
      const auto* hdr = reinterpret_cast<const NMHDR*>(l);
      if (hdr && m_hTabs && hdr->hwndFrom == m_hTabs && hdr->code == TCN_SELCHANGE) {
        Activate(m_tabs.GetCurSel(), true);
        return 0;
      }
      return CWnd::WindowProc(msg, w, l);
    }
    case PSM_SETCURSEL:
      // A page window in lParam takes precedence over the index in wParam. A handle that matches
      // no page ends as -1, and SetActivePage returns FALSE.
      if (l) return SetActivePage(GetPageIndex(dynamic_cast<CPropertyPage*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(l)))));
      return SetActivePage(static_cast<int>(w));
    case PSM_CHANGED:
    case PSM_UNCHANGED:
      for (CPropertyPage* p : m_pages)
        if (p->m_hWnd == reinterpret_cast<HWND>(w)) p->m_bModified = msg == PSM_CHANGED;
      UpdateApply();
      return 0;
    case PSM_CANCELTOCLOSE:
      m_bCancelToClose = true;
      if (HWND ok = ::GetDlgItem(m_hWnd, IDOK)) ::SetWindowText(ok, Big5(u8"關閉").c_str());
      if (HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL)) ::EnableWindow(cancel, FALSE);
      return 0;
    case PSM_QUERYSIBLINGS:
      for (CPropertyPage* p : m_pages) {
        if (!p->m_hWnd) continue;
        LRESULT r = p->SendMessage(PSM_QUERYSIBLINGS, w, l);
        if (r) return r;
      }
      return 0;
    case PSM_PRESSBUTTON:
      return PressButton(static_cast<int>(w));
    // Unlike PSM_PRESSBUTTON, this reports whether the pages accepted the changes.
    case PSM_APPLY:
      return DoOK(false);
    case PSM_SETTITLEA:
      SetTitle(reinterpret_cast<LPCSTR>(l), static_cast<UINT>(w));
      return 0;
    case PSM_GETTABCONTROL:
      return reinterpret_cast<LRESULT>(m_hTabs);
    case PSM_GETCURRENTPAGEHWND: {
      CPropertyPage* p = GetPage(m_nCurrent);
      return reinterpret_cast<LRESULT>(p ? p->m_hWnd : nullptr);
    }
    // Resets the state tied to the window so that the same sheet object, with its pages, can be
    // built again.
    case WM_NCDESTROY: {
      LRESULT r = CWnd::WindowProc(msg, w, l);
      m_hTabs = nullptr;
      m_nCurrent = -1;
      for (CPropertyPage* p : m_pages) p->m_bFirstSetActive = TRUE;
      return r;
    }
    default:
      return CWnd::WindowProc(msg, w, l);
  }
}

BOOL CPropertySheet::OnCommand(WPARAM w, LPARAM l) {
  if (CWnd::OnCommand(w, l)) return TRUE;
  // With a control handle in lParam only clicks count. Without one the command came from
  // elsewhere, such as an accelerator, and the high word is not a notification code.
  if (l && HIWORD(w) != BN_CLICKED) return FALSE;
  switch (LOWORD(w)) {
    case IDOK: DoOK(true); return TRUE;
    case IDCANCEL: DoCancel(); return TRUE;
    case ID_APPLY_NOW: DoOK(false); return TRUE;
    case IDHELP: PressButton(PSBTN_HELP); return TRUE;
    default: return FALSE;
  }
}

BOOL CPropertySheet::PreTranslateMessage(MSG* m) {
  if (m->message == WM_KEYDOWN && (GetKeyState(VK_CONTROL) & 0x8000) && GetPageCount() > 0) {
    bool back = (m->wParam == VK_TAB && (GetKeyState(VK_SHIFT) & 0x8000)) || m->wParam == VK_PRIOR;
    bool fwd = (m->wParam == VK_TAB && !(GetKeyState(VK_SHIFT) & 0x8000)) || m->wParam == VK_NEXT;
    if (back || fwd) {
      int n = GetPageCount();
      // Adding n - 1 steps back without going negative: from page 0 of three, back gives (0 + 2) %
      // 3 = 2, and forward from 2 gives 0. The key is consumed even if the page refuses to be
      // left.
      Activate((m_nCurrent + (back ? n - 1 : 1)) % n, true);
      return TRUE;
    }
  }
  if (m->message < WM_KEYFIRST || m->message > WM_KEYLAST) return FALSE;
  return ::IsDialogMessage(m_hWnd, m);
}

INT_PTR CPropertySheet::DoModal() {
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  // The top-level window has to be the owner, since disabling just a child would leave the rest of
  // its frame usable.
  HWND owner = parent && parent->GetSafeHwnd() ? ::GetAncestor(parent->GetSafeHwnd(), GA_ROOT) : nullptr;
  if (owner && !::IsWindow(owner)) owner = nullptr;
  // Remembers whether this call did the disabling, so that an owner already disabled by an outer
  // modal dialog is not enabled too early.
  const bool disabled = QelDisableForModal(owner);
  m_nModalResult = -1;
  INT_PTR result = -1;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_CENTER;
  if (Build(owner ? CWnd::FromHandlePermanent(owner) : nullptr, true, style, WS_EX_DLGMODALFRAME)) {
    HWND h = m_hWnd;
    bool answered = false;
    // An installed hook may answer in place of the user, and then the sheet is neither shown nor
    // run in a loop. A sheet that ended during start-up skips both as well.
    if (QelModalHook hook = GetModalHook(); hook && !DialogEnded(h)) answered = hook(this, h);
    if (!answered && ::IsWindow(h) && !DialogEnded(h)) {
      ShowModal(h);
      if (::IsWindow(h) && !DialogEnded(h)) RunModalLoop(0);
    }
    // If the window is gone, the value stored by EndDialog is used, or -1 if EndDialog never ran.
    result = ::IsWindow(h) ? DialogResult(h) : m_nModalResult;
    if (::IsWindow(h)) ::DestroyWindow(h);
  }
  if (disabled && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
  if (owner && ::IsWindow(owner) && ::IsWindowVisible(owner)) ::SetActiveWindow(owner);
  return result;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle) {
  // A style of -1 asks for the default. It includes WS_VISIBLE, which DoModal leaves out because
  // it shows the sheet later through ShowModal.
  if (style == static_cast<DWORD>(-1)) style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | WS_VISIBLE;
  if (!parent) parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  m_pParentWnd = parent;
  return Build(parent, false, style, exStyle);
}
