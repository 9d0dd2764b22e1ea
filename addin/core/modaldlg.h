// The base of the add-in's modal dialogs: a copy of the opener's host binding, the waiting state
// shown by the host, every message offered to the host first, the skinned background.
#pragma once

#include "addin/core/modalstate.h"
#include "addin/core/portref.h"
#include "platform/ctl/dialog.h"

class CAddinModalDlg : public CDialog {
 public:
  // The template is the add-in's own of that id.
  CAddinModalDlg(UINT templateId, const CAddinPortRef& binding, CWnd* parent);
  ~CAddinModalDlg() override;

  virtual void BeginWait();
  virtual void EndWait();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void BeginModalState() override { m_modal.Begin(m_hWnd); }
  void EndModalState() override { m_modal.End(m_hWnd); }

  const CAddinPortRef& Binding() const { return m_binding; }
  IAddinPort* Port() const { return m_binding.port; }
  bool Waiting() const { return m_waiting != 0; }

 protected:
  // The host's message box (the add-in's own without the host's utility).
  int HostMessageBox(const char* text, const char* caption, UINT style);
  // Centres over the parent window, or over the host's main window without one.
  void CentreOverParent(CWnd* parent);

  CAddinPortRef m_binding;
  LONG m_waiting = 0;
  bool m_skinErase = false;   // WM_ERASEBKGND goes to the host's skin first

 private:
  CAddinModalState m_modal;
};
