// CView: creation into its document, activation within its frame, painting through OnDraw and
// command routing to the document.
#include "platform/docview/frame.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
  // The document must forget the view before its memory goes, or it would go on updating a dead
  // pointer.
  if (m_pDocument) m_pDocument->RemoveView(this);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL bActivate, CView*, CView*) {
  // The focus is taken only in the active top-level window, so activating a view in the background
  // does not pull the focus away from another window.
  if (bActivate && IsTopParentActive()) SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = "AfxFrameOrView42";
  // Views get the sunken client edge instead of a plain border.
  if (cs.style & WS_BORDER) {
    // AFX_WS_DEFAULT_VIEW contains WS_BORDER, so a view made with that style comes through here
    // and loses the bit.
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    cs.style &= ~static_cast<LONG>(WS_BORDER);
  }
  return TRUE;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) {
  // The view's own handlers come first, so a view can override a command that its document also
  // handles.
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, info)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, info);
}

// The view owns itself and must be made with new. Nothing may touch it once its window is gone.
void CView::PostNcDestroy() { delete this; }

BOOL CView::IsTopParentActive() const {
  CWnd* top = GetTopLevelParent();
  if (!top) return FALSE;
  CWnd* fg = CWnd::GetForegroundWindow();
  // A popup such as a dialog belonging to the top-level window also counts as that window being
  // active.
  return fg && (fg == top || fg == top->GetLastActivePopup());
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  auto* ctx = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  // A view created without a context, or with one that has no document, is left unattached.
  if (ctx && ctx->m_pCurrentDoc) ctx->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  CFrameWnd* frame = GetParentFrame();
  // The frame must drop its pointer first, because the object is deleted after its window is
  // destroyed.
  if (frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr);
  CWnd::OnDestroy();
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

// A click makes the view its frame's active view (and takes the focus).
int CView::OnMouseActivate(CWnd* desktop, UINT hit, UINT message) {
  int r = CWnd::OnMouseActivate(desktop, hit, message);
  if (r == MA_NOACTIVATE || r == MA_NOACTIVATEANDEAT) return r;
  CFrameWnd* frame = GetParentFrame();
  if (frame) {
    CView* active = frame->GetActiveView();
    HWND focus = ::GetFocus();
    // An active view that has lost the focus is activated again to take it back. Focus in one of
    // its children does not count as lost.
    if (active == this && m_hWnd != focus && !::IsChild(m_hWnd, focus))
      OnActivateView(TRUE, this, this);
    else
      frame->SetActiveView(this);
  }
  return r;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}
