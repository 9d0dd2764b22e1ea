// The login windows' function buttons.
#include "login/logobutton.h"

#include "app/util/tradstr.h"
#include "platform/ctl/ctlconst.h"
#include "platform/ctl/ctlmsgmap.h"

// Turns a click into a posted UM_SKINBTN_CLICKED: the button catches its own BN_CLICKED by
// reflection, and the parent gets the id from its message queue after the click has returned.
IMPLEMENT_DYNAMIC(CLogoButton, CButton)

BEGIN_MESSAGE_MAP(CLogoButton, CButton)
  ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

BOOL CLogoButton::CreateButton(const char* gbCaption, const RECT& rect, CWnd* parent, UINT id,
                               BOOL checkable, BOOL visible) {
  // BS_CHECKBOX does not toggle by itself on a click, so a checkable button changes its look only
  // through SetChecked.
  DWORD style = WS_CHILD | WS_TABSTOP | (visible ? WS_VISIBLE : 0) |
                (checkable ? (BS_CHECKBOX | BS_PUSHLIKE) : BS_PUSHBUTTON);
  return Create(ToTradStr(gbCaption ? gbCaption : ""), style, rect, parent, id);
}

void CLogoButton::OnClicked() {
  if (CWnd* p = GetParent()) p->PostMessage(UM_SKINBTN_CLICKED, 0, (LPARAM)GetDlgCtrlID());
}
