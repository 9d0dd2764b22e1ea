// CLogoButton: a function button of the login windows that posts message 2025 with its id to
// its parent when clicked, as the skinned buttons do; a push-like check button for the three
// login-mode buttons. It stands where the toolkit's skinned button (CSkinButton) will.
#pragma once

#include "platform/ctl/controls.h"

constexpr UINT UM_SKINBTN_CLICKED = WM_USER + 1001;   // 2025, lparam the button id

class CLogoButton : public CButton {
  DECLARE_DYNAMIC(CLogoButton)
 public:
  // checkable: a push-like check button (its checked state shows the login mode).
  BOOL CreateButton(const char* gbCaption, const RECT& rect, CWnd* parent, UINT id,
                    BOOL checkable = FALSE, BOOL visible = TRUE);
  void SetChecked(BOOL on) { SetCheck(on ? BST_CHECKED : BST_UNCHECKED); }
  BOOL IsChecked() const { return GetCheck() == BST_CHECKED; }

 protected:
  afx_msg void OnClicked();
  DECLARE_MESSAGE_MAP()
};
