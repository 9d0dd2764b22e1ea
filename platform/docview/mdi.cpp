// Multiple-document frames: the MDI client window (activation order of the children, maximised
// state kept across activations, next/previous, cascade and tile), CMDIFrameWnd and CMDIChildWnd.
#include <algorithm>
#include <map>

#include "platform/docview/doctemplate.h"
#include "platform/docview/hooks.h"
#include "platform/sys/resource.h"

namespace {

struct MdiClient {
  HWND active = nullptr;
  std::vector<HWND> order;  // most recently active first
  bool maximized = false;   // the children are shown maximised
};
std::map<HWND, MdiClient> g_clients;  // UI thread only

MdiClient& ClientOf(HWND client) {
  MdiClient& c = g_clients[client];
  c.order.erase(std::remove_if(c.order.begin(), c.order.end(),
                               [client](HWND h) { return !IsWindow(h) || GetParent(h) != client; }),
                c.order.end());
  if (c.active && !IsWindow(c.active)) c.active = nullptr;
  return c;
}

void Activate(HWND client, HWND child) {
  MdiClient& c = ClientOf(client);
  if (!child || !IsWindow(child) || GetParent(child) != client || c.active == child) return;
  HWND old = c.active;
  bool max = c.maximized || (old && IsZoomed(old));
  c.active = child;
  c.order.erase(std::remove(c.order.begin(), c.order.end(), child), c.order.end());
  c.order.insert(c.order.begin(), child);
  if (max && !IsZoomed(child) && IsWindowVisible(child)) ShowWindow(child, SW_SHOWMAXIMIZED);
  if (!IsWindow(child)) return;
  SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (old && IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  }
  if (!IsWindow(child) || ClientOf(client).active != child) return;
  SendMessage(child, WM_NCACTIVATE, TRUE, 0);
  // While the frame is active, a focus on the client itself (or nowhere) moves to the child; the
  // child's own activation (its view) places the focus otherwise.
  if (GetActiveWindow() == GetAncestor(client, GA_ROOT) && (GetFocus() == client || !GetFocus()))
    SetFocus(child);
  if (IsWindow(child))
    SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
}

void ChildGone(HWND client, HWND child) {
  auto it = g_clients.find(client);
  if (it == g_clients.end()) return;
  MdiClient& c = it->second;
  c.order.erase(std::remove(c.order.begin(), c.order.end(), child), c.order.end());
  if (c.active != child) return;
  c.active = nullptr;
  for (HWND next : ClientOf(client).order)
    if (IsWindowVisible(next)) {
      Activate(client, next);
      return;
    }
  ClientOf(client).maximized = false;
}

// Children in z-order (top first) that can be switched to.
std::vector<HWND> VisibleChildren(HWND client) {
  std::vector<HWND> out;
  for (HWND h = GetWindow(client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (IsWindowVisible(h)) out.push_back(h);
  return out;
}

void Arrange(HWND client, bool tile, bool vertical) {
  std::vector<HWND> kids;
  for (HWND h : VisibleChildren(client))
    if (!IsIconic(h)) kids.push_back(h);
  if (kids.empty()) return;
  ClientOf(client).maximized = false;
  for (HWND h : kids)
    if (IsZoomed(h)) ShowWindow(h, SW_RESTORE);
  RECT rc;
  GetClientRect(client, &rc);
  int w = rc.right, hgt = rc.bottom, n = static_cast<int>(kids.size());
  std::reverse(kids.begin(), kids.end());  // bottom of the z-order first
  for (int i = 0; i < n; ++i) {
    HWND h = kids[i];
    if (!IsWindow(h)) continue;
    if (!tile) {
      int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
      SetWindowPos(h, HWND_TOP, i * step, i * step, w * 3 / 4, hgt * 3 / 4, SWP_NOACTIVATE);
    } else if (vertical) {
      SetWindowPos(h, nullptr, w * i / n, 0, w * (i + 1) / n - w * i / n, hgt, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      SetWindowPos(h, nullptr, 0, hgt * i / n, w, hgt * (i + 1) / n - hgt * i / n, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

LRESULT MdiClientProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_CREATE:
      g_clients[h];
      return 0;
    case WM_NCDESTROY:
      g_clients.erase(h);
      break;
    case WM_MDIACTIVATE:
      Activate(h, reinterpret_cast<HWND>(w));
      return 0;
    case WM_MDIGETACTIVE: {
      MdiClient& c = ClientOf(h);
      if (l) *reinterpret_cast<BOOL*>(l) = c.active && IsZoomed(c.active);
      return reinterpret_cast<LRESULT>(c.active);
    }
    case WM_MDIMAXIMIZE:
      ShowWindow(reinterpret_cast<HWND>(w), SW_SHOWMAXIMIZED);
      return 0;
    case WM_MDIRESTORE:
      ShowWindow(reinterpret_cast<HWND>(w), SW_RESTORE);
      return 0;
    case WM_MDIDESTROY:
      ::DestroyWindow(reinterpret_cast<HWND>(w));
      return 0;
    case WM_MDINEXT: {
      std::vector<HWND> kids = VisibleChildren(h);
      if (kids.size() < 2) return 0;
      HWND from = w ? reinterpret_cast<HWND>(w) : ClientOf(h).active;
      auto it = std::find(kids.begin(), kids.end(), from);
      size_t i = it == kids.end() ? 0 : static_cast<size_t>(it - kids.begin());
      // Next: the one at the bottom comes up (the current goes down); previous: the one below.
      HWND to = l ? kids[(i + 1) % kids.size()] : kids.back();
      if (!l && from) SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      if (!l) to = VisibleChildren(h).front() == from ? kids[1] : to;
      Activate(h, to);
      return 0;
    }
    case WM_MDICASCADE:
      Arrange(h, false, false);
      return TRUE;
    case WM_MDITILE:
      Arrange(h, true, (w & 1) == 0);  // MDITILE_VERTICAL is 0, MDITILE_HORIZONTAL 1
      return TRUE;
    case WM_MDIICONARRANGE:
    case WM_MDISETMENU:
    case WM_MDIREFRESHMENU:
      return 0;
    case WM_SIZE: {
      LRESULT r = DefWindowProc(h, msg, w, l);
      for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsZoomed(c)) QelRefitMaximizedChild(c);
      return r;
    }
    default:
      break;
  }
  return DefWindowProc(h, msg, w, l);
}

void RegisterMdiClientClass() {
  static bool done = false;
  if (done) return;
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &MdiClientProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = "MDICLIENT";
  done = RegisterClass(&wc) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
  ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = "AfxMDIFrame42";
  return TRUE;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) {
  return CreateClient(lpcs, nullptr);
}

// The client has no scroll bars of its own here: maximised children always fit it.
BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu*) {
  RegisterMdiClientClass();
  CLIENTCREATESTRUCT ccs{nullptr, AFX_IDM_FIRST_MDICHILD};
  m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                     WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | MDIS_ALLCHILDSTYLES,
                                     0, 0, 0, 0, m_hWnd,
                                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                                     AfxGetInstanceHandle(), &ccs);
  return m_hWndMDIClient != nullptr;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
  if (pbMaximized) *pbMaximized = FALSE;
  if (!m_hWndMDIClient) return nullptr;
  HWND h = reinterpret_cast<HWND>(::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                reinterpret_cast<LPARAM>(pbMaximized)));
  CWnd* w = CWnd::FromHandlePermanent(h);
  return w && w->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(w) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* w) {
  if (w) ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(w->m_hWnd), 0);
}
void CMDIFrameWnd::MDIMaximize(CWnd* w) {
  if (w) ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(w->m_hWnd), 0);
}
void CMDIFrameWnd::MDIRestore(CWnd* w) {
  if (w) ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(w->m_hWnd), 0);
}
void CMDIFrameWnd::MDINext() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
void CMDIFrameWnd::MDIPrev() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1); }
void CMDIFrameWnd::MDICascade() { ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void CMDIFrameWnd::MDITile(int type) { ::SendMessage(m_hWndMDIClient, WM_MDITILE, type, 0); }
void CMDIFrameWnd::MDIIconArrange() { ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* c = MDIGetActive();
  return c ? static_cast<CFrameWnd*>(c) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) {
  // The active child (its view, document, itself and the application) first.
  if (CMDIChildWnd* c = MDIGetActive())
    if (c->OnCmdMsg(nID, nCode, pExtra, info)) return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, info);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The active child sees the command message first (its own OnCommand overrides included).
  CMDIChildWnd* c = MDIGetActive();
  if (c && c->SendMessage(WM_COMMAND, wParam, lParam)) return TRUE;
  if (CFrameWnd::OnCommand(wParam, lParam)) return TRUE;
  UINT nID = LOWORD(wParam);
  if (!lParam && nID >= AFX_IDM_FIRST_MDICHILD) {
    // The window list of the Window menu: the n-th child.
    std::vector<HWND> kids = VisibleChildren(m_hWndMDIClient);
    size_t n = nID - AFX_IDM_FIRST_MDICHILD;
    if (n < kids.size()) {
      ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(kids[n]), 0);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  CMDIChildWnd* child = MDIGetActive();
  if (child && child->PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    const QelFrameResourceHooks& hooks = QelGetFrameResourceHooks();
    if (m_hAccelTable && hooks.translateAccelerator && hooks.translateAccelerator(m_hWnd, m_hAccelTable, pMsg))
      return TRUE;
    // The MDI keys: Ctrl+F4 closes the active child, Ctrl+F6 / Ctrl+Tab go to the next one.
    if (!GetActiveView() && child && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) &&
        (GetKeyState(VK_CONTROL) & 0x8000) && !(GetKeyState(VK_MENU) & 0x8000)) {
      bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
      if (pMsg->wParam == VK_F4) {
        child->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
      }
      if (pMsg->wParam == VK_F6 || pMsg->wParam == VK_TAB) {
        ::SendMessage(m_hWndMDIClient, WM_MDINEXT, reinterpret_cast<WPARAM>(child->m_hWnd), shift ? 1 : 0);
        return TRUE;
      }
    }
  }
  return FALSE;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (!(GetStyle() & FWS_ADDTOTITLE)) return;
  CMDIChildWnd* child = MDIGetActive();
  CDocument* doc = GetActiveDocument();
  if (bAddToTitle && child && !(child->GetStyle() & WS_MAXIMIZE) &&
      (doc || (doc = child->GetActiveDocument()) != nullptr)) {
    UpdateFrameTitleForDocument(doc->GetTitle());
  } else {
    CString t;
    if (child) t = child->GetTitle();
    UpdateFrameTitleForDocument(t.IsEmpty() ? nullptr : t.GetString());
  }
  m_nIdleFlags &= ~idleTitle;
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
  switch (nID) {
    case ID_WINDOW_ARRANGE: MDIIconArrange(); return TRUE;
    case ID_WINDOW_CASCADE: MDICascade(); return TRUE;
    case ID_WINDOW_TILE_HORZ: MDITile(1); return TRUE;
    case ID_WINDOW_TILE_VERT: MDITile(0); return TRUE;
    default: return FALSE;
  }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* ui) { ui->Enable(MDIGetActive() != nullptr); }

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_MOUSEACTIVATE()
  ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CHILD;
  return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMDIChildWnd::Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& rc,
                          CMDIFrameWnd* parent, CCreateContext* ctx) {
  if (!parent) {
    CWnd* main = AfxGetMainWnd();
    parent = main && main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(main) : nullptr;
  }
  if (!parent || !parent->m_hWndMDIClient) {
    PostNcDestroy();
    return FALSE;
  }
  parent->RecalcLayout();
  bool byDefault = rc.left == CW_USEDEFAULT;
  CREATESTRUCT cs{ctx, AfxGetInstanceHandle(), nullptr, parent->m_hWndMDIClient,
                  byDefault ? CW_USEDEFAULT : rc.bottom - rc.top, byDefault ? CW_USEDEFAULT : rc.right - rc.left,
                  rc.top, rc.left, static_cast<LONG>(style | WS_CHILD), name, cls, 0};
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  m_strTitle = cs.lpszName ? cs.lpszName : "";
  // As through WM_MDICREATE: made hidden and unmaximised, the context in the MDI record.
  MDICREATESTRUCT mcs{cs.lpszClass, cs.lpszName, cs.hInstance, cs.x, cs.y, cs.cx, cs.cy,
                      static_cast<DWORD>(cs.style) & ~(WS_MAXIMIZE | WS_VISIBLE),
                      reinterpret_cast<LPARAM>(cs.lpCreateParams)};
  CREATESTRUCT real = cs;
  real.style = static_cast<LONG>(mcs.style);
  real.dwExStyle |= WS_EX_MDICHILD;
  real.hwndParent = parent->m_hWndMDIClient;
  real.lpCreateParams = &mcs;
  if (real.x == CW_USEDEFAULT) {
    RECT client;
    ::GetClientRect(parent->m_hWndMDIClient, &client);
    int n = static_cast<int>(VisibleChildren(parent->m_hWndMDIClient).size()) % 8;
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    real.x = real.y = n * step;
    real.cx = std::max<LONG>(client.right * 3 / 4, 100);
    real.cy = std::max<LONG>(client.bottom * 3 / 4, 80);
  }
  if (!QelCreateWindowFor(this, real)) return FALSE;
  HWND h = m_hWnd;
  ClientOf(parent->m_hWndMDIClient).order.push_back(h);
  if (cs.style & WS_VISIBLE) {
    ::BringWindowToTop(h);
    if (cs.style & WS_MINIMIZE) ShowWindow(SW_SHOWMINIMIZED);
    else if (cs.style & WS_MAXIMIZE) ShowWindow(SW_SHOWMAXIMIZED);
    else ShowWindow(SW_SHOWNORMAL);
    if (IsWindow(h)) parent->MDIActivate(this);
  }
  return IsWindow(h);
}

BOOL CMDIChildWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* ctx) {
  m_nIDHelp = id;
  char text[1024];
  CString title;
  if (LoadStringA(AfxGetResourceHandle(), id, text, sizeof text) > 0)
    AfxExtractSubString(title, text, CDocTemplate::docName);
  CMDIFrameWnd* frame = parent && parent->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))
                            ? static_cast<CMDIFrameWnd*>(parent)
                            : nullptr;
  // The template's shared menu and accelerators are the child's.
  if (ctx && ctx->m_pNewDocTemplate && ctx->m_pNewDocTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate))) {
    auto* t = static_cast<CMultiDocTemplate*>(ctx->m_pNewDocTemplate);
    m_hMenuShared = t->m_hMenuShared;
    m_hAccelTable = t->m_hAccelTable;
  }
  return Create(nullptr, title, style, rectDefault, frame, ctx);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  HWND client = ::GetParent(m_hWnd);
  CWnd* f = CWnd::FromHandlePermanent(::GetParent(client));
  return f && f->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(f) : nullptr;
}

void CMDIChildWnd::MDIDestroy() { ::SendMessage(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIActivate() { ::SendMessage(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIMaximize() { ::SendMessage(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIRestore() { ::SendMessage(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0); }

BOOL CMDIChildWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  // The frame's title is left alone while the child goes, then brought up to date.
  CMDIFrameWnd* frame = GetMDIFrame();
  HWND hFrame = frame ? frame->m_hWnd : nullptr;
  LONG_PTR style = hFrame ? GetWindowLong(hFrame, GWL_STYLE) : 0;
  if (hFrame) SetWindowLong(hFrame, GWL_STYLE, style & ~static_cast<LONG_PTR>(FWS_ADDTOTITLE));
  MDIDestroy();
  if (hFrame && IsWindow(hFrame)) {
    SetWindowLong(hFrame, GWL_STYLE, style);
    frame->OnUpdateFrameTitle(TRUE);
  }
  return TRUE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
  CMDIFrameWnd* frame = GetMDIFrame();
  if (nCmdShow == -1 && frame) {
    BOOL maximized = FALSE;
    frame->MDIGetActive(&maximized);
    DWORD s = GetStyle();
    if (maximized || (s & WS_MAXIMIZE)) nCmdShow = SW_SHOWMAXIMIZED;
    else if (s & WS_MINIMIZE) nCmdShow = SW_SHOWMINIMIZED;
  }
  CFrameWnd::ActivateFrame(nCmdShow);
  if (frame && m_hWnd && frame->MDIGetActive() != this) MDIActivate();
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
  // A child's accelerators act in the MDI frame, which has the menu.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    HACCEL accel = GetDefaultAccelerator();
    CMDIFrameWnd* frame = GetMDIFrame();
    const QelFrameResourceHooks& hooks = QelGetFrameResourceHooks();
    return accel && frame && hooks.translateAccelerator &&
           hooks.translateAccelerator(frame->m_hWnd, accel, pMsg);
  }
  return FALSE;
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(bAddToTitle);
  if (!(GetStyle() & FWS_ADDTOTITLE)) return;
  if (bAddToTitle) {
    CDocument* doc = GetActiveDocument();
    CString text = doc ? doc->GetTitle() : m_strTitle;
    CString now;
    GetWindowText(now);
    if (now != text) SetWindowText(text);
  }
  m_nIdleFlags &= ~idleTitle;
}

// The platform's default processing of an MDI child.
LRESULT CMDIChildWnd::DefWindowProc(UINT msg, WPARAM w, LPARAM l) {
  HWND client = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  switch (msg) {
    case WM_SYSCOMMAND:
      switch (w & 0xFFF0) {
        case SC_NEXTWINDOW: ::SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(m_hWnd), 0); return 0;
        case SC_PREVWINDOW: ::SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(m_hWnd), 1); return 0;
        default: break;
      }
      break;
    case WM_SIZE: {
      LRESULT r = CFrameWnd::DefWindowProc(msg, w, l);
      MdiClient& c = ClientOf(client);
      if (w == SIZE_MAXIMIZED) c.maximized = true;
      else if (c.active == m_hWnd || c.active == nullptr) c.maximized = false;
      return r;
    }
    case WM_CHILDACTIVATE:
      if (client) ::SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
      return 0;
    case WM_DESTROY: {
      HWND self = m_hWnd;
      LRESULT r = CFrameWnd::DefWindowProc(msg, w, l);
      if (client) ChildGone(client, self);
      return r;
    }
    default:
      break;
  }
  return CFrameWnd::DefWindowProc(msg, w, l);
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs) {
  // The creation record carries the MDI record, whose lParam is the frame's context.
  auto* mcs = static_cast<MDICREATESTRUCT*>(lpcs->lpCreateParams);
  return OnCreateHelper(lpcs, mcs ? reinterpret_cast<CCreateContext*>(mcs->lParam) : nullptr);
}

int CMDIChildWnd::OnMouseActivate(CWnd* desktop, UINT hit, UINT message) {
  int r = CFrameWnd::OnMouseActivate(desktop, hit, message);
  if (r == MA_NOACTIVATE || r == MA_NOACTIVATEANDEAT) return r;
  CMDIFrameWnd* frame = GetMDIFrame();
  if (frame && frame->MDIGetActive() != this) MDIActivate();
  return r;
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* activate, CWnd*) {
  CView* view = GetActiveView();
  if (!bActivate && view) view->OnActivateView(FALSE, view, view);
  if (bActivate) {
    OnUpdateFrameMenu(m_hMenuShared);
    if (view && GetActiveView() == view) view->OnActivateView(TRUE, view, view);
  } else if (!activate) {
    // The last child went: the frame's own menu comes back.
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameMenu(nullptr);
  }
  if (CMDIFrameWnd* frame = GetMDIFrame()) frame->DelayUpdateFrameTitle();
}
