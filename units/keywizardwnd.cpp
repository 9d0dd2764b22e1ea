// The typed characters of a window to the keyboard wizard.
#include "units/keywizardwnd.h"

#include "units/frameservices.h"

BOOL CKeyWizardWnd::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_CHAR && !IsEditFocus() && PassCharToKeyGuy(msg, GetSafeHwnd())) return TRUE;
  return CWnd::PreTranslateMessage(msg);
}
