// CFrameWnd: creation from a resource id with its view, active view, control-bar layout, command
// routing (view, frame, application), idle update of bars and title, closing; and CControlBar.
#include <algorithm>
#include <vector>
#include <cstring>

#include "platform/docview/dock.h"
#include "platform/win/commctrl.h"
#include "platform/docview/doctemplate.h"
#include "platform/docview/hooks.h"
#include "platform/sys/resource.h"

namespace {
// The functions here load, show and free menus and accelerator tables for frames. Each is tested
// for null before its call, so with none installed frames still work, without menus or
// accelerators.
QelFrameResourceHooks g_hooks;
}

// Replaces the whole table. Create and LoadFrame read it while a frame is being made, so hooks set
// later give no menu or accelerators to frames that already exist.
void QelSetFrameResourceHooks(const QelFrameResourceHooks& hooks) { g_hooks = hooks; }
const QelFrameResourceHooks& QelGetFrameResourceHooks() { return g_hooks; }

// ---- CWnd members that need the frame class.
CFrameWnd* CWnd::GetParentFrame() const {
  if (!m_hWnd) return nullptr;
  // The walk starts at the parent, so a frame never gets itself back; GetTopLevelFrame relies on
  // this to climb one frame at a time.
  for (CWnd* p = GetParent(); p; p = p->GetParent())
    if (p->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(p);
  return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
  if (!m_hWnd) return nullptr;
  // A frame starts the climb from itself, any other window from the frame around it; the last
  // frame with no frame above it is the result.
  CFrameWnd* f = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this))
                                                     : GetParentFrame();
  while (f) {
    CFrameWnd* up = f->GetParentFrame();
    if (!up) break;
    f = up;
  }
  return f;
}

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_ERASEBKGND()
  ON_WM_ACTIVATE()
  ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
  ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
  ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
  ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
  // The menu layer's entries (platform/ctl/menu.h) written out: the frame needs no menus.
  QEL_MSG_ENTRY(WM_MENUSELECT, 0, 0, 0, nullptr,
                p->OnMenuSelect(LOWORD(a.wParam), HIWORD(a.wParam), reinterpret_cast<HMENU>(a.lParam)))
  QEL_MSG_ENTRY(WM_EXITMENULOOP, 0, 0, 0, nullptr, p->OnExitMenuLoop((BOOL)a.wParam))
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_KANA, OnUpdateKeyIndicator)
  ON_NOTIFY_EX_RANGE(TTN_GETDISPINFOA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

namespace {
struct OwnedWindows {
  HWND frame;
  std::vector<HWND>* out;
};
// Follows the whole owner chain, so indirectly owned windows count too: if the frame owns a dialog
// and the dialog owns a popup, the popup's chain reaches the frame and it is collected. Returning
// TRUE keeps the enumeration going.
BOOL CALLBACK CollectOwned(HWND h, LPARAM p) {
  auto* o = reinterpret_cast<OwnedWindows*>(p);
  for (HWND owner = ::GetWindow(h, GW_OWNER); owner; owner = ::GetWindow(owner, GW_OWNER))
    if (owner == o->frame) {
      o->out->push_back(h);
      break;
    }
  return TRUE;
}
}  // namespace

void CFrameWnd::BeginModalState() {
  // Modal states nest. With Begin, Begin, End, End the count goes 1, 2, 1, 0, and just the first
  // and last calls change any window.
  if (m_nModalStates++ > 0 || !m_hWnd) return;
  std::vector<HWND> windows{m_hWnd};
  OwnedWindows owned{m_hWnd, &windows};
  ::EnumWindows(CollectOwned, reinterpret_cast<LPARAM>(&owned));
  // Only windows for which QelDisableForModal returns true are remembered, and EndModalState
  // enables exactly those again.
  for (HWND h : windows)
    if (QelDisableForModal(h)) m_modalDisabled.push_back(h);
  for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (CWnd* obj = CWnd::FromHandlePermanent(c)) {
      // The handle is kept rather than the object's pointer, since the child may be destroyed
      // before the modal state ends; EndModalState looks the object up again.
      m_modalChildren.push_back(c);
      obj->BeginModalState();
    }
}

void CFrameWnd::EndModalState() {
  // The zero test keeps an unmatched call from taking the count below zero.
  if (m_nModalStates == 0 || --m_nModalStates > 0) return;
  for (HWND c : m_modalChildren)
    if (CWnd* obj = ::IsWindow(c) ? CWnd::FromHandlePermanent(c) : nullptr) obj->EndModalState();
  for (HWND h : m_modalDisabled)
    if (::IsWindow(h)) ::EnableWindow(h, TRUE);
  m_modalChildren.clear();
  m_modalDisabled.clear();
}

BOOL CFrameWnd::Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& rc, CWnd* parent,
                       LPCSTR menuName, DWORD exStyle, CCreateContext* ctx) {
  HMENU menu = nullptr;
  if (menuName && g_hooks.loadMenu) {
    menu = g_hooks.loadMenu(AfxGetResourceHandle(), menuName);
    // A menu given by name must load or the creation fails; a missing menu for a numeric id just
    // leaves the frame without one. No window exists yet whose end would call PostNcDestroy, so it
    // is called by hand. It deletes the frame, and the caller must not use the pointer after
    // FALSE.
    if (!menu && !IS_INTRESOURCE(menuName)) {
      PostNcDestroy();
      return FALSE;
    }
  }
  m_strTitle = name ? name : "";
  // rectDefault asks for the platform's default place and size.
  bool byDefault = rc.left == CW_USEDEFAULT;
  int x = rc.left, y = rc.top;
  // With rectDefault the subtraction would overflow an int, so the default marker is passed on
  // instead. An ordinary rectangle of 10, 20, 110, 70 gives a width of 100 and a height of 50.
  int w = byDefault ? CW_USEDEFAULT : rc.right - rc.left;
  int h = byDefault ? CW_USEDEFAULT : rc.bottom - rc.top;
  if (!CreateEx(exStyle, cls, name, style, x, y, w, h, parent ? parent->GetSafeHwnd() : nullptr, menu, ctx)) {
    // Uses just the local handle and the shared table: a creation that fails in WM_CREATE may
    // already have destroyed the window and, through PostNcDestroy, deleted the frame.
    if (menu && g_hooks.destroyMenu) g_hooks.destroyMenu(menu);
    return FALSE;
  }
  // Kept as the menu OnUpdateFrameMenu falls back to and the one OnDestroy puts back before the
  // window goes.
  m_hMenuDefault = menu;
  if (menu && g_hooks.menuChanged) g_hooks.menuChanged(m_hWnd, menu);
  return TRUE;
}

// One resource id serves for the title string, the menu and the accelerator table. The frame must
// have been made with new, as its window's end deletes it.
BOOL CFrameWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* ctx) {
  m_nIDHelp = id;
  char text[1024];
  // The first newline-separated part of the string is the frame's title; if the string is missing,
  // m_strTitle keeps what it held.
  if (LoadStringA(AfxGetResourceHandle(), id, text, sizeof text) > 0) AfxExtractSubString(m_strTitle, text, 0);
  // A copy is needed because Create assigns its name argument to m_strTitle, and would otherwise
  // read from the string it is overwriting.
  CString title = m_strTitle;
  if (!Create(nullptr, title, style, rectDefault, parent, MAKEINTRESOURCE(id), 0, ctx)) return FALSE;
  if (g_hooks.loadAccelerators) {
    m_hAccelTable = g_hooks.loadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    // Remembered apart from m_hAccelTable, so that OnDestroy frees the table loaded here even if
    // the frame has since been switched to another.
    m_hAccelOwned = m_hAccelTable;
  }
  // With a context the first update is left to the caller, usually through InitialUpdateFrame;
  // sending it here as well would initialise the views twice.
  if (!ctx) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = "AfxFrameOrView42";
  // FWS_PREFIXTITLE makes UpdateFrameTitleForDocument put the document's name before the frame's
  // title.
  if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return TRUE;
}

// lpCreateParams is the context that Create handed to CreateEx as its last argument.
int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  return OnCreateHelper(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams));
}

// The view is made before the layout, so that RecalcLayout finds a pane to size. Returning -1
// makes the window's creation fail.
int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* ctx) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (!OnCreateClient(lpcs, ctx)) return -1;
  // Posted, not sent, so it arrives after creation is over, when a derived class has had the
  // chance to make its status bar.
  if (!(GetStyle() & WS_CHILD)) PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* ctx) {
  if (ctx && ctx->m_pNewViewClass) return CreateView(ctx, AFX_IDW_PANE_FIRST) != nullptr;
  return TRUE;
}

// Makes the view at zero size; the layout that follows in OnCreateHelper gives it its real place.
// The id matters, since RecalcLayout and InitialUpdateFrame find the main pane by
// AFX_IDW_PANE_FIRST.
CWnd* CFrameWnd::CreateView(CCreateContext* ctx, UINT nID) {
  if (!ctx || !ctx->m_pNewViewClass) return nullptr;
  CObject* obj = ctx->m_pNewViewClass->CreateObject();
  auto* view = obj && obj->IsKindOf(RUNTIME_CLASS(CWnd)) ? static_cast<CWnd*>(obj) : nullptr;
  if (!view) {
    // An object that is not a window cannot serve as a view and has no window to end its life, so
    // it is deleted here; deleting null does nothing.
    delete obj;
    return nullptr;
  }
  if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, ctx))
    return nullptr;  // the view deletes itself when its window goes
  // The view's own sunken edge replaces the frame's.
  if (view->GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  return view;
}

void CFrameWnd::SetActiveView(CView* next, BOOL bNotify) {
  CView* old = m_pViewActive;
  if (next == old) return;
  // Cleared while the old view is told, so that a nested SetActiveView made from its
  // OnActivateView shows up as a non-null pointer below and wins over this call.
  m_pViewActive = nullptr;
  if (old) old->OnActivateView(FALSE, next, old);
  if (m_pViewActive) return;  // the old view's deactivation chose another
  m_pViewActive = next;
  // With bNotify FALSE the view becomes active without being told, which InitialUpdateFrame uses
  // for a view that has not had its first update.
  if (next && bNotify) next->OnActivateView(TRUE, next, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* v = GetActiveView();
  return v ? v->GetDocument() : nullptr;
}

void CFrameWnd::RecalcLayout(BOOL) {
  // Moving the children can lead back into this method; the flag stops the nested call.
  if (m_bInRecalcLayout || !m_hWnd) return;
  m_bInRecalcLayout = TRUE;
  // The bars take their strips through WM_SIZEPARENT, and the pane with id AFX_IDW_PANE_FIRST gets
  // what is left, less m_rectBorder.
  RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
  m_bInRecalcLayout = FALSE;
  // The layout is now up to date, so a delayed one still waiting for idle time is dropped.
  m_nIdleFlags &= ~(idleLayout | idleNotify);
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify) {
  // Only marks the work; OnIdleUpdateCmdUI does it, so several requests before the next idle pass
  // cost one layout.
  m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  // With -1 a hidden frame is shown and a minimised one restored. A frame already visible at
  // normal size keeps -1, so it is raised below without a ShowWindow call.
  if (nCmdShow == -1) {
    if (!IsWindowVisible()) nCmdShow = SW_SHOWNORMAL;
    else if (IsIconic()) nCmdShow = SW_RESTORE;
  }
  if (nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE && nCmdShow != SW_SHOWMINNOACTIVE &&
      nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE)
    BringWindowToTop();
  if (nCmdShow != -1) {
    ShowWindow(nCmdShow);
    if (nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE && nCmdShow != SW_SHOWMINNOACTIVE &&
        nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE)
      BringWindowToTop();
  }
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL bMakeVisible) {
  CView* view = nullptr;
  // A frame that already has an active view keeps it, and view stays null, so the notifications
  // below are skipped.
  if (!GetActiveView()) {
    CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
      view = static_cast<CView*>(pane);
      SetActiveView(view, FALSE);
    }
  }
  if (bMakeVisible) {
    // The order counts: the views get their first update, then the frame is shown, and only then
    // is the view told it is active, so it never handles activation without its initial data.
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (view) view->OnActivateFrame(WA_INACTIVE, this);
    ActivateFrame(-1);
    // Checked again because showing the frame may have made another view active.
    if (view && GetActiveView() == view) view->OnActivateView(TRUE, view, view);
  }
  if (doc) doc->UpdateFrameCounts();
  OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (!(GetStyle() & FWS_ADDTOTITLE)) return;
  CDocument* doc = GetActiveDocument();
  if (bAddToTitle && doc) UpdateFrameTitleForDocument(doc->GetTitle());
  else UpdateFrameTitleForDocument(nullptr);
  m_nIdleFlags &= ~idleTitle;
}

// With the frame title "Editor" and the document "a.txt", the prefix style gives "a.txt - Editor"
// and the other "Editor - a.txt". An empty frame title gives just "a.txt", an empty document name
// just "Editor".
void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR docName) {
  CString text;
  if (!docName || !*docName) {
    text = m_strTitle;
  } else if (GetStyle() & FWS_PREFIXTITLE) {
    text = CString(docName);
    if (!m_strTitle.IsEmpty()) text += " - " + m_strTitle;
  } else {
    text = m_strTitle;
    if (!text.IsEmpty()) text += " - ";
    text += docName;
  }
  CString now;
  GetWindowText(now);
  // Setting the same text again would redraw the caption for nothing.
  if (now != text) SetWindowText(text);
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
  // A null argument means the frame's own menu; another menu passed in is shown but not stored, so
  // m_hMenuDefault still names the frame's own.
  HMENU m = hMenuAlt ? hMenuAlt : m_hMenuDefault;
  if (g_hooks.menuChanged && m) g_hooks.menuChanged(m_hWnd, m);
  m_nIdleFlags &= ~idleMenu;
}

HACCEL CFrameWnd::GetDefaultAccelerator() { return m_hAccelTable; }

// The list holds plain pointers and a bar at most once. Bars enter it in their OnCreate and leave
// it in OnDestroy or their destructor.
void CFrameWnd::AddControlBar(CControlBar* bar) {
  if (std::find(m_listControlBars.begin(), m_listControlBars.end(), bar) == m_listControlBars.end())
    m_listControlBars.push_back(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
  m_listControlBars.erase(std::remove(m_listControlBars.begin(), m_listControlBars.end(), bar),
                          m_listControlBars.end());
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
  for (CControlBar* b : m_listControlBars)
    if (static_cast<UINT>(b->GetDlgCtrlID()) == nID) return b;
  return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL bShow, BOOL bDelay) {
  if (!bar || !bar->m_hWnd) return;
  // SW_SHOWNA shows the bar without taking the activation from the window in use.
  bar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
  // A floating bar's frame shows while the bar does.
  if (bar->IsFloating())
    if (CFrameWnd* f = bar->GetDockingFrame()) {
      // Laid out before it is shown, so the floating frame appears at its right size.
      if (bShow) f->RecalcLayout();
      f->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    }
  if (bDelay) DelayRecalcLayout();
  else RecalcLayout();
}

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

void CFrameWnd::SetMessageText(LPCSTR text) {
  if (CWnd* bar = GetMessageBar()) bar->SetWindowText(text);
}

void CFrameWnd::SetMessageText(UINT nID) {
  char text[512];
  // An id without a string empties the status bar instead of leaving the previous text. For "Opens
  // a file\nOpen" the bar shows "Opens a file", and OnToolTipText uses "Open".
  if (LoadStringA(AfxGetResourceHandle(), nID, text, sizeof text) <= 0) text[0] = 0;
  // A command's string holds the prompt before a newline (the tip after it).
  if (char* nl = std::strchr(text, '\n')) *nl = 0;
  SetMessageText(text);
}

void CFrameWnd::QelUpdateControlBars(BOOL bDisable) {
  // Goes by the list, not by child windows, so it also reaches bars that now float in another
  // frame but are still registered here.
  for (CControlBar* b : m_listControlBars)
    if (b->m_hWnd) b->SendMessage(WM_IDLEUPDATECMDUI, bDisable, 0);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    HACCEL accel = GetDefaultAccelerator();
    // Without a table or a hook this is FALSE, and the key goes on to the focused window as usual.
    return accel && g_hooks.translateAccelerator && g_hooks.translateAccelerator(m_hWnd, accel, pMsg);
  }
  return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) {
  // The active view first (it passes on to its document), then the frame, then the application.
  if (CView* v = GetActiveView())
    if (v->OnCmdMsg(nID, nCode, pExtra, info)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, info)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, info);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) { return CWnd::OnCommand(wParam, lParam); }

// The object ends with its window, so frames must live on the heap and must not be used after
// DestroyWindow.
void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnDestroy() {
  // Bars destroyed after this still call RemoveControlBar, which does nothing on an empty list.
  m_listControlBars.clear();
  // The window takes its menu with it: the frame's own, not a template's shared menu it shows.
  if (m_hMenuDefault && QelGetMenuHandle() != m_hMenuDefault) QelSetMenuHandle(m_hMenuDefault);
  if (m_hAccelOwned) {
    if (g_hooks.destroyAccelerators) g_hooks.destroyAccelerators(m_hAccelOwned);
    // A table that someone else put in m_hAccelTable is left alone; only the frame's own is freed
    // and forgotten.
    if (m_hAccelTable == m_hAccelOwned) m_hAccelTable = nullptr;
    m_hAccelOwned = nullptr;
  }
  CWnd::OnDestroy();
}

void CFrameWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  // The document refuses when this is the last frame showing it and its changes could not be
  // saved; the frame then stays open.
  if (doc && !doc->CanCloseFrame(this)) return;
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    if (!doc && !app->SaveAllModified()) return;
    app->HideApplication();
    app->CloseAllDocuments(FALSE);
    // Closing the documents may have taken the main window with it.
    if (!app->m_pMainWnd) {
      // The frame itself may have been deleted by now, so this path touches none of its members.
      AfxPostQuitMessage(0);
      return;
    }
  }
  if (doc && doc->m_bAutoDelete) {
    bool other = false;
    // Looks for a view of the document in another frame, which decides whether the document or
    // just this frame closes.
    for (CView* v : doc->m_viewList)
      if (v->GetParentFrame() != this) {
        other = true;
        break;
      }
    if (!other) {
      // Destroys this frame along with the document, hence the return straight after.
      // OnCloseDocument calls PreCloseFrame itself, so the call below is for the case where the
      // document lives on.
      doc->OnCloseDocument();
      return;
    }
    doc->PreCloseFrame(this);
  }
  DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimised window has no useful client area, and a layout would squeeze the bars and the view
  // to nothing.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* old) {
  // The frame passes the focus on so that typing reaches the view.
  if (m_pViewActive && m_pViewActive->m_hWnd) m_pViewActive->SetFocus();
  else CWnd::OnSetFocus(old);
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* dc) {
  if (m_pViewActive) return TRUE;  // the view paints everything
  return CWnd::OnEraseBkgnd(dc);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* other, BOOL minimized) {
  CWnd::OnActivate(nState, other, minimized);
  // The floating frames of the frame's bars look as active as the frame.
  if (!(GetStyle() & WS_CHILD)) {
    // The handles are gathered first and the messages sent afterwards, so no handler runs in the
    // middle of the enumeration.
    std::vector<HWND> all;
    EnumWindows([](HWND h, LPARAM l) -> BOOL {
      reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
      return TRUE;
    }, reinterpret_cast<LPARAM>(&all));
    for (HWND h : all)
      if (::GetWindow(h, GW_OWNER) == m_hWnd)
        if (CWnd* w = CWnd::FromHandlePermanent(h); w && w->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
          w->SendMessage(WM_FLOATSTATUS, nState != WA_INACTIVE ? FS_ACTIVATE : FS_DEACTIVATE, 0);
  }
  CView* v = GetActiveView();
  // A frame without a view of its own, such as an MDI main frame, speaks for the view of its
  // active child frame.
  if (!v) {
    CFrameWnd* f = GetActiveFrame();
    v = f ? f->GetActiveView() : nullptr;
  }
  if (v) {
    // The same view in both places marks a return of the frame, not a change of view.
    // OnActivateFrame below is called on deactivation as well.
    if (nState != WA_INACTIVE && !minimized) v->OnActivateView(TRUE, v, v);
    v->OnActivateFrame(nState, this);
  }
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  // Text in lParam wins over a string id in wParam; with both zero the bar is emptied.
  if (lParam) SetMessageText(reinterpret_cast<LPCSTR>(lParam));
  else if (wParam) SetMessageText(static_cast<UINT>(wParam));
  else SetMessageText("");
  return 0;
}

// The prompt of the menu item under the pointer, the idle text when the menu closes; nothing
// for sub-menus and separators.
void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
  UINT id;
  // These values are how the platform reports that the menu has closed.
  if (nFlags == 0xFFFF && !hSysMenu) id = AFX_IDS_IDLEMESSAGE;
  else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP))) id = 0;
  else if (nItemID >= 0xF000 && nItemID < 0xF1F0) id = 0;   // system commands have no prompts here
  else id = nItemID;
  // Moving from one separator to another gives 0 twice and sends nothing the second time; the idle
  // text is let through even when repeated.
  if (id == m_nIDTracking && id != AFX_IDS_IDLEMESSAGE) return;
  m_nIDTracking = id;
  SendMessage(WM_SETMESSAGESTRING, id, 0);
}

void CFrameWnd::OnExitMenuLoop(BOOL) {
  m_nIDTracking = AFX_IDS_IDLEMESSAGE;
  SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* ui) {
  UINT vk = ui->m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL
          : ui->m_nID == ID_INDICATOR_NUM  ? VK_NUMLOCK
          : ui->m_nID == ID_INDICATOR_SCRL ? VK_SCROLL
                                           : 0;
  // The low bit of GetKeyState is the on or off state of a toggle key; the high bit would only say
  // that it is held down. An id with no key here, such as ID_INDICATOR_KANA, is disabled.
  ui->Enable(vk && (::GetKeyState(static_cast<int>(vk)) & 1));
}

// A tool's tip: the part after the newline of the command's string (the prompt before it).
BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* nm, LRESULT* result) {
  auto* di = reinterpret_cast<NMTTDISPINFOA*>(nm);
  UINT id = static_cast<UINT>(nm->idFrom);
  // With this flag idFrom holds the tool's window handle, and the command is that window's control
  // id.
  if (di->uFlags & TTF_IDISHWND) id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(nm->idFrom)));
  if (!id) return FALSE;
  char text[256];
  if (LoadStringA(AfxGetResourceHandle(), id, text, sizeof text) <= 0) return FALSE;
  const char* nl = std::strchr(text, '\n');
  const char* tip = nl ? nl + 1 : text;
  std::strncpy(di->szText, tip, sizeof di->szText - 1);
  // strncpy leaves no terminator when the tip fills the buffer, so the last byte is set by hand
  // and a longer tip is cut.
  di->szText[sizeof di->szText - 1] = 0;
  // Points into the caller's structure, which outlives this call; the local text does not.
  di->lpszText = di->szText;
  if (result) *result = 0;
  return TRUE;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (m_nIdleFlags & idleLayout) RecalcLayout(m_nIdleFlags & idleNotify);
  if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
  if (m_nIdleFlags & idleMenu) OnUpdateFrameMenu(nullptr);
  // Drops bits the steps above may leave, such as idleTitle in a frame without FWS_ADDTOTITLE, so
  // they are not tried again at the next idle.
  m_nIdleFlags = 0;
  return 0;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* ui) {
  CControlBar* bar = GetControlBar(ui->m_nID);
  if (bar) {
    // A bar's control id doubles as its menu command. The bar's own style bit is read, so the
    // check mark stays right even while the frame is hidden.
    ui->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
    return;
  }
  ui->ContinueRouting();
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
  CControlBar* bar = GetControlBar(nID);
  // FALSE tells ON_COMMAND_EX that the command was not handled, and routing goes on.
  if (!bar) return FALSE;
  ShowControlBar(bar, !(bar->GetStyle() & WS_VISIBLE), FALSE);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;
CControlBar::~CControlBar() {
  // A bar whose object goes before its window leaves no pointer to itself in its dock bar.
  if (m_pDockBar) m_pDockBar->RemoveControlBar(this);
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
  delete m_pDockContext;
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  // 32767 stands for as long as possible; TakeLayoutStrip cuts it to the room there is.
  CSize size(bStretch && bHorz ? 32767 : 0, bStretch && !bHorz ? 32767 : 0);
  CRect inside;
  CalcInsideRect(inside, bHorz);
  // Shrinking an empty rectangle gives a negative size, so the subtraction adds the borders: top
  // and bottom edges of 2 make the height -4 and add 4 to size.cy.
  size.cx -= inside.Width();
  size.cy -= inside.Height();
  return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD nMode) {
  return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
  DWORD s = m_dwStyle;
  if (s & CBRS_BORDER_LEFT) rect.left += 2;
  if (s & CBRS_BORDER_TOP) rect.top += 2;
  if (s & CBRS_BORDER_RIGHT) rect.right -= 2;
  if (s & CBRS_BORDER_BOTTOM) rect.bottom -= 2;
  // The gripper of a docked bar takes the start of its length.
  if ((s & CBRS_GRIPPER) && !(s & CBRS_FLOATING)) {
    if (bHorz) rect.left += 7;
    else rect.top += 7;
  }
  // The four margins are named for a horizontal bar and turn with it: on a vertical bar the left
  // margin lies at the top and the top margin at the left.
  if (bHorz) {
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
  } else {
    rect.left += m_cyTopBorder;
    rect.top += m_cxLeftBorder;
    rect.right -= m_cyBottomBorder;
    rect.bottom -= m_cxRightBorder;
  }
}

void CControlBar::SetBarStyle(DWORD s) {
  if (m_dwStyle == s) return;
  m_dwStyle = s;
  // Delayed, so several style changes in a row lead to one layout.
  if (m_pDockSite) m_pDockSite->DelayRecalcLayout();
}

BOOL CControlBar::IsVisible() const { return (GetStyle() & WS_VISIBLE) != 0; }

void CControlBar::PostNcDestroy() {
  // A bar that is a member of its frame must have m_bAutoDelete off, or it would be deleted twice.
  if (m_bAutoDelete) delete this;
}

int CControlBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CWnd* parent = GetParent();
  if (parent && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
    // Under a parent that is not a frame, m_pDockSite stays null and the bar is in no frame's
    // list.
    m_pDockSite = static_cast<CFrameWnd*>(parent);
    m_pDockSite->AddControlBar(this);
    // The frame stays the bar's owner wherever it docks or floats: commands and updates go there.
    if (!GetOwner() || GetOwner() == parent) SetOwner(parent);
  }
  // Bars made earlier lie further out, as the platform keeps them in the order they were made.
  ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return 0;
}

void CControlBar::OnDestroy() {
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
  if (m_pDockBar) m_pDockBar->RemoveControlBar(this);
  // Cleared so that the destructor, which may run after the frame is gone, does not call into it.
  m_pDockSite = nullptr;
  CWnd::OnDestroy();
}

// Takes the bar's strip from the free part of the parent (top, bottom, left or right as its
// style says) and moves the bar there when laying out.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  // Visibility is taken from the window and the other bits from m_dwStyle, whose own visible bit
  // may be out of date.
  DWORD style = (m_dwStyle & ~WS_VISIBLE) | (GetStyle() & WS_VISIBLE);
  if (!(style & WS_VISIBLE) || !(style & CBRS_ALIGN_ANY)) return 0;
  DWORD mode = layout->bStretch ? LM_STRETCH : 0;
  mode |= (style & CBRS_ORIENT_HORZ) ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
  TakeLayoutStrip(layout, CalcDynamicLayout(-1, mode), style);
  return 0;
}

// In a free area of 800 by 600, a top bar asking for 32767 by 30 is cut to 800 by 30 and the area
// then starts at 30. A bottom bar 20 high next gets 580 to 600, and the area ends at 580. The
// order of the bars therefore decides who lies further out.
void CControlBar::TakeLayoutStrip(AFX_SIZEPARENTPARAMS* layout, CSize size, DWORD style) {
  CRect rect(layout->rect);
  CSize avail = rect.Size();
  size.cx = std::min(size.cx, avail.cx);
  size.cy = std::min(size.cy, avail.cy);
  if (style & CBRS_ORIENT_HORZ) {
    layout->sizeTotal.cy += size.cy;
    layout->sizeTotal.cx = std::max(layout->sizeTotal.cx, size.cx);
    if (style & CBRS_ALIGN_TOP) {
      layout->rect.top += size.cy;
    } else if (style & CBRS_ALIGN_BOTTOM) {
      rect.top = rect.bottom - size.cy;
      layout->rect.bottom -= size.cy;
    }
  } else {
    layout->sizeTotal.cx += size.cx;
    layout->sizeTotal.cy = std::max(layout->sizeTotal.cy, size.cy);
    if (style & CBRS_ALIGN_LEFT) {
      layout->rect.left += size.cx;
    } else if (style & CBRS_ALIGN_RIGHT) {
      rect.left = rect.right - size.cx;
      layout->rect.right -= size.cx;
    }
  }
  rect.right = rect.left + size.cx;
  rect.bottom = rect.top + size.cy;
  // The handle serves only as a flag: when it is null the space is counted but the bar is not
  // moved, which lets a caller measure the layout.
  if (layout->hDWP)
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  if (!(GetStyle() & WS_VISIBLE)) return 0;
  CWnd* owner = GetOwner();
  // The owner set in OnCreate comes first, so a floating bar is updated through its main frame,
  // not the small frame around it.
  CFrameWnd* target = owner && owner->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(owner)
                                                                        : GetParentFrame();
  if (target) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
  return 0;
}
