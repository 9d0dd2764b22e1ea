// The big-data side panel (see bigdatapanel.h).
#include "frame/bigdatapanel.h"

#include <cstring>
#include <string>

#include "app/bigdatacfg.h"
#include "app/util/tradstr.h"
#include "frame/funcbarexpanddlg.h"
#include "frame/infocmds.h"
#include "info/openers/urlopen.h"
#include "platform/ctl/controls.h"
#include "platform/docview/frame.h"

namespace {
// Lists the enabled functions marked for the side panel and opens the address behind a
// double-clicked row. CreatePanel fills the list together with m_funcs and m_urls, which OpenFunc
// then indexes by row. The expand button is a separate window placed against the panel's left edge
// again after each move or show, and m_bExpanded decides the width reported to the frame's layout.
constexpr UINT kTitle = 1001, kList = 1002;
}  // namespace

bool WantsBigDataPanel(const BigDataSettings& s, bool moduleOn, int brokerEdition) {
  if (!moduleOn || brokerEdition == 20) return false;
  for (const BigDataFunc& f : s.funcs)
    if (f.enabled && f.outStand) return true;
  return false;
}

CBigDataPanel::CBigDataPanel() = default;

CBigDataPanel::~CBigDataPanel() {
  // The button was created with the frame as parent, so destroying the panel's window does not
  // take it along.
  if (m_pButton && m_pButton->GetSafeHwnd()) m_pButton->DestroyWindow();
}

BOOL CBigDataPanel::CreatePanel(CFrameWnd* frame, const BigDataSettings& s) {
  if (!Create(frame, kBigDataPanelTemplate, WS_CHILD | WS_VISIBLE | CBRS_RIGHT, kBigDataPanelId)) return FALSE;
  if (CWnd* title = GetDlgItem(kTitle)) title->SetWindowText(ToTradStr(s.name[0] ? s.name : "云数据"));
  if (auto* list = static_cast<CListBox*>(GetDlgItem(kList))) {
    for (size_t i = 0; i < s.funcs.size(); ++i) {
      const BigDataFunc& f = s.funcs[i];
      // Skipped functions use no row: with functions 0 and 2 marked, row 1 maps to function 2 in
      // m_funcs.
      if (!f.enabled || !f.outStand) continue;
      list->AddString(ToTradStr(std::string(f.name, strnlen(f.name, sizeof f.name)).c_str()));
      m_funcs.push_back(static_cast<int>(i));
      m_urls.emplace_back(f.url, strnlen(f.url, sizeof f.url));
    }
  }
  m_pButton = std::make_unique<CFuncBarExpandDlg>(frame);
  // A button that cannot be created does not fail the panel; PlaceButton and SetExpanded test for
  // its window.
  if (m_pButton->Create(kFuncBarExpandDlgId, frame)) {
    m_pButton->ShowWindow(SW_SHOWNOACTIVATE);
    PlaceButton();
  }
  return TRUE;
}

// This sets the state and repaints the button; the width changes when the frame next lays out its
// bars and calls CalcFixedLayout.
void CBigDataPanel::SetExpanded(BOOL expanded) {
  // Collapsed the panel stays a bar of no width, so the layout still tells where its edge is.
  m_bExpanded = expanded ? TRUE : FALSE;
  if (m_pButton && m_pButton->GetSafeHwnd()) m_pButton->PaintLook(FALSE);
}

CSize CBigDataPanel::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  const CSize size = CDialogBar::CalcFixedLayout(bStretch, bHorz);
  return m_bExpanded ? size : CSize(0, size.cy);
}

void CBigDataPanel::OnUpdateCmdUI(CFrameWnd*, BOOL) {
  // The list is no command: nothing to enable or disable.
}

void CBigDataPanel::PlaceButton() {
  if (!m_pButton || !m_pButton->GetSafeHwnd() || !GetSafeHwnd()) return;
  const CSize size = m_pButton->GetButtonSize();
  CRect edge;
  GetWindowRect(&edge);
  // For a panel from 100 to 500 and a button 60 high, y is 100 + (400 - 60) / 2 = 270.
  const int y = edge.top + (edge.Height() - size.cy) / 2;
  m_pButton->SetWindowPos(nullptr, edge.left - size.cx, y, size.cx, size.cy,
                          SWP_NOZORDER | SWP_NOACTIVATE);
  m_pButton->PaintLook(FALSE);
}

BOOL CBigDataPanel::OpenFunc(int row) {
  // GetCurSel gives a negative value without a selection, which is refused here.
  if (row < 0 || row >= static_cast<int>(m_urls.size())) return FALSE;
  const std::string& url = m_urls[static_cast<size_t>(row)];
  // Only web and internal command addresses: the file comes from the host.
  if (!IsConfiguredWebAddress(url.c_str())) return FALSE;
  CWnd* frame = GetParent();
  return OpenURL(frame ? frame->GetSafeHwnd() : nullptr, url.c_str(), 1);
}

LRESULT CBigDataPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kList && HIWORD(wParam) == LBN_DBLCLK) {
    if (auto* list = static_cast<CListBox*>(GetDlgItem(kList))) OpenFunc(list->GetCurSel());
    return 0;
  }
  // The base class runs first, so PlaceButton measures the panel after the change.
  const LRESULT r = CDialogBar::WindowProc(message, wParam, lParam);
  if (message == WM_WINDOWPOSCHANGED || message == WM_SHOWWINDOW) PlaceButton();
  return r;
}
