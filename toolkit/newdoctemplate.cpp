// The document template with an owner-drawn shared menu.
#include "toolkit/newdoctemplate.h"

void CNewMultiDocTemplate::LoadTemplate() {
  CMultiDocTemplate::LoadTemplate();
  if (m_hMenuShared && !m_menu.m_hMenu && m_menu.AttachMenu(m_hMenuShared))
    m_menu.LoadToolBarIcons(m_nIDResource);
}

CNewMultiDocTemplate::~CNewMultiDocTemplate() {
  if (m_hMenuShared && m_hMenuShared == m_menu.m_hMenu) m_hMenuShared = nullptr;
  m_menu.DestroyMenu();
}
