// The add-in's modal dialog base.
#include "addin/core/modaldlg.h"

#include "addin/res/dialogs.h"
#include "addin/support/gbmsgbox.h"

CAddinModalDlg::CAddinModalDlg(UINT templateId, const CAddinPortRef& binding, CWnd* parent)
    : CDialog(templateId, parent) {
  m_binding.Copy(binding);
  m_lpDialogTemplate = AddinDialogTemplate(templateId);
}

CAddinModalDlg::~CAddinModalDlg() { EndWait(); }

void CAddinModalDlg::BeginWait() {
  if (m_waiting) return;
  m_waiting = 1;
  if (m_binding.port) m_binding.port->SetBusy(1);
}

void CAddinModalDlg::EndWait() {
  if (!m_waiting) return;
  m_waiting = 0;
  if (m_binding.port) m_binding.port->SetBusy(0);
}

LRESULT CAddinModalDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (m_binding.port && m_binding.port->FilterMessage(m_hWnd, message, wParam, lParam, &result))
    return result;
  if (m_skinErase && message == WM_ERASEBKGND && m_binding.skin &&
      m_binding.skin->EraseBackground(m_hWnd, (HDC)wParam))
    return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

int CAddinModalDlg::HostMessageBox(const char* text, const char* caption, UINT style) {
  if (m_binding.gui) return m_binding.gui->MessageBox(text, caption, style, m_hWnd, 0);
  return GbMessageBox(m_hWnd, text, caption, style);
}

void CAddinModalDlg::CentreOverParent(CWnd* parent) {
  HWND over = parent ? parent->GetSafeHwnd() : nullptr;
  if (!over && m_binding.port) over = m_binding.port->GetMainWnd();
  CenterWindow(over ? CWnd::FromHandle(over) : nullptr);
}
