// CDialogBar: a control bar made from a dialog template, its controls reporting to the bar's owner.
#include "platform/ctl/bars.h"
#include "platform/ctl/ctlimpl.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

CDialogBar::CDialogBar() { m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0; }

BOOL CDialogBar::Create(CWnd* parent, LPCSTR name, UINT style, UINT nID) {
  DWORD size = 0;
  LPCDLGTEMPLATE tpl = QelLoadDialogTemplate(AfxGetResourceHandle(), name, &size);
  QelDlgTemplateInfo t;
  if (!tpl || !QelParseDialogTemplate(tpl, size, &t)) return FALSE;
  // A child of the frame, without the template's own frame; shown as the bar style says.
  m_dwStyle = style & CBRS_ALL;
  t.style = (t.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_THICKFRAME | WS_VISIBLE |
                         WS_BORDER | WS_DLGFRAME)) | WS_CHILD | DS_CONTROL | (style & WS_VISIBLE);
  t.exStyle &= ~WS_EX_DLGMODALFRAME;
  t.x = t.y = 0;
  HWND h = qelctl::CreateDialogFrom(t, parent ? parent->m_hWnd : nullptr, nullptr, 0, this, false);
  if (!h) return FALSE;
  SetDlgCtrlID(static_cast<int>(nID));
  CRect r;
  GetWindowRect(&r);
  m_sizeDefault = r.Size();
  if (style & WS_VISIBLE) ShowWindow(SW_SHOWNA);
  return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  if (!bStretch) return m_sizeDefault;
  return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
}

// The bar's controls follow their commands' update handlers, as a dialog bar's do.
void CDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  for (CWnd* c = GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
    UINT id = static_cast<UINT>(c->GetDlgCtrlID());
    if (!id || id == 0xFFFF) continue;
    CCmdUI ui;
    ui.m_nID = id;
    ui.m_pOther = c;
    ui.DoUpdate(target, disableIfNoHandler && (c->SendMessage(WM_GETDLGCODE, 0, 0) & DLGC_BUTTON));
    if (ui.m_bEnableChanged) c->EnableWindow(ui.m_bEnabled);
  }
}

LRESULT CDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The dialog's own setup; everything else as a control bar.
  if (message == WM_INITDIALOG) return Default();
  return CControlBar::WindowProc(message, wParam, lParam);
}
