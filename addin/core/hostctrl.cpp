// Host controls: creation by the host, replacement of a template placeholder, release.
#include "addin/core/hostctrl.h"

#include <cstring>
#include <string>

#include "platform/sys/codepage.h"

BOOL CHostCtrl::CreateByHost(IAddinPort* creator, CWnd* parent, const RECT& rect, UINT id,
                             DWORD style, const char* text) {
  m_creator = creator;
  if (m_control) {
    m_hWnd = nullptr;
    if (m_creator) m_creator->ReleaseControl(m_control);
    m_control = nullptr;
  }
  if (!creator) return FALSE;
  m_control = creator->CreateControl(m_type.c_str(), parent ? parent->GetSafeHwnd() : nullptr,
                                     &rect, id, style, text ? text : "");
  if (!m_control) return FALSE;
  m_hWnd = m_control->GetHwnd();
  return TRUE;
}

BOOL CHostCtrl::Create(IAddinPort* creator, CWnd* parent, const RECT& rect, UINT id) {
  if (!CreateByHost(creator, parent, rect, id, 0x50000000, "")) return FALSE;
  QueryTyped();
  return TRUE;
}

BOOL CHostCtrl::ReplaceDlgItem(IAddinPort* creator, CWnd* dialog, UINT id) {
  CWnd* item = dialog ? dialog->GetDlgItem((int)id) : nullptr;
  if (!item) return FALSE;
  RECT r;
  item->GetWindowRect(&r);
  dialog->ScreenToClient(&r);
  if (r.right <= r.left || r.bottom <= r.top) return FALSE;
  char shown[260] = {};
  item->GetWindowText(shown, sizeof shown);
  // The host takes texts as the add-in keeps them (GBK), not as they are shown.
  std::string text = QelFromUtf16(QelToUtf16(shown, CP_BIG5), CP_GB);
  if (!CreateByHost(creator, dialog, r, id, item->GetStyle(), text.c_str())) return FALSE;
  SetWindowPos(item, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
  // The placeholder's object goes with its window when the layer made it; a program's own object
  // stays without a window.
  ::DestroyWindow(item->GetSafeHwnd());
  return TRUE;
}

BOOL CHostCtrl::AttachToDlgItem(IAddinPort* creator, CWnd* dialog, UINT id) {
  if (!ReplaceDlgItem(creator, dialog, id)) return FALSE;
  QueryTyped();
  return TRUE;
}

void CHostCtrl::Release() {
  if (m_creator && m_control) {
    m_hWnd = nullptr;
    m_creator->ReleaseControl(m_control);
    m_control = nullptr;
  }
  m_hWnd = nullptr;
}
