// CKeyWizardWnd: the base of the program's own windows that open the keyboard wizard on a typed
// character, as the views do (unless an edit control has the focus).
#pragma once

#include "platform/wnd/wnd.h"

class CKeyWizardWnd : public CWnd {
 public:
  BOOL PreTranslateMessage(MSG* msg) override;
};
