// COwnerTree: the scroll watch after every message, the custom draw in the tree colours, and
// moving the first visible row; TreeColours.
#include "toolkit/ownertree.h"

#include <algorithm>

#include "platform/ctl/ctlmsgmap.h"
#include "platform/ctl/scrollbar.h"
#include "app/settings/colorscheme.h"
#include "platform/sys/resource.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawmodule.h"

IMPLEMENT_DYNAMIC(COwnerTree, CTreeCtrl)

BEGIN_MESSAGE_MAP(COwnerTree, CTreeCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

COwnerTree::COwnerTree(int styleValue) : m_styleValue(styleValue) {}

BOOL COwnerTree::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (m_styleValue == 1) style |= TVS_FULLROWSELECT;
  if (!CTreeCtrl::Create(style | WS_CHILD | WS_VISIBLE, rect, parent, id)) return FALSE;
  TreeColours(this);
  return TRUE;
}

LRESULT COwnerTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  ++m_depth;
  const LRESULT result = CTreeCtrl::WindowProc(message, wParam, lParam);
  --m_depth;
  // Checked once the outermost message is done, so one scroll gives one notice.
  if (m_depth > 0 || !m_hWnd || m_notifying || message == WM_DESTROY || message == WM_NCDESTROY)
    return result;
  const int pos = ::GetScrollPos(m_hWnd, SB_VERT);
  if (pos != m_lastPos) {
    m_lastPos = pos;
    if (CWnd* parent = GetParent()) {
      m_notifying = TRUE;
      parent->SendMessage(kMsgOwnerTreeScroll, static_cast<WPARAM>(GetDlgCtrlID()), 0);
      m_notifying = FALSE;
    }
  }
  return result;
}

void COwnerTree::GetScrollState(int* min, int* max, int* pos) const {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  ::GetScrollInfo(m_hWnd, SB_VERT, &si);
  if (min) *min = si.nMin;
  if (max) *max = std::max(si.nMin, si.nMax - static_cast<int>(si.nPage) + 1);
  if (pos) *pos = si.nPos;
}

void COwnerTree::ScrollToRow(int pos) {
  HTREEITEM item = GetRootItem();
  for (int i = 0; i < pos && item; ++i) {
    HTREEITEM next = GetNextVisibleItem(item);
    if (!next) break;
    item = next;
  }
  if (item) SelectSetFirstVisible(item);
}

void COwnerTree::OnCustomDraw(NMHDR* nm, LRESULT* result) {
  auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(nm);
  if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
    return;
  }
  *result = CDRF_DODEFAULT;
  if (cd->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;
  const COLORREF text = g_TreeColor.text, back = g_TreeColor.back;
  if (cd->nmcd.uItemState & CDIS_SELECTED) {
    // The selection in the tree colours turned round rather than the system highlight.
    cd->nmcd.uItemState &= ~CDIS_SELECTED;
    cd->clrText = back;
    cd->clrTextBk = text;
  } else {
    cd->clrText = text;
    cd->clrTextBk = back;
  }
}

void TreeColours(CTreeCtrl* tree, CSkinScrollBar* bar) {
  if (tree && tree->GetSafeHwnd()) {
    tree->SetBkColor(g_TreeColor.back);
    tree->SetTextColor(g_TreeColor.text);
    tree->SetLineColor(CDrawModule::BlendColor(g_TreeColor.text, 50, g_TreeColor.back));
    tree->Invalidate();
  }
  if (bar) {
    HMODULE res = AfxGetResourceHandle();
    auto c = [res](int i) { return CDrawModule::GetSkinColor(res, "IDR_COLOR", "Tree_MyScrollBar", i); };
    bar->SetColors(c(0), static_cast<int>(c(1)), c(2), c(3));
  }
}
