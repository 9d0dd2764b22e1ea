// The add-in's windows during a modal state the platform begins on them: each disables its own
// window and enables it again when the state ends (only when it was the one that disabled it).
#pragma once

#include "platform/wnd/wnd.h"

class CAddinModalState {
 public:
  void Begin(HWND h) {
    if (m_depth++ == 0) m_disabled = QelDisableForModal(h);
  }
  void End(HWND h) {
    if (m_depth == 0 || --m_depth > 0) return;
    if (m_disabled && ::IsWindow(h)) ::EnableWindow(h, TRUE);
    m_disabled = FALSE;
  }

 private:
  int m_depth = 0;
  BOOL m_disabled = FALSE;
};
