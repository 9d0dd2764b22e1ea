// CWebUrlDlg (dialog 11070), the web unit's address dialog: a file path or web address (with a
// file browser), whether indices and extended securities are followed (ZSCheck), and the refresh
// minutes. RunWebUnitUrlDialog runs it for a web unit and stores the answer.
#pragma once

#include "platform/ctl/dialog.h"
#include "platform/sys/cstring.h"

class WEB_UNIT;

constexpr UINT kWebUrlDlgId = 11070;

class CWebUrlDlg : public CDialog {
 public:
  explicit CWebUrlDlg(CWnd* parent = nullptr);
  CString m_strUrl;        // GB; trimmed on OK
  BOOL m_bZSCheck = TRUE;
  int m_nRefreshMin = 0;   // 0 to 9999

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  enum { kPromptId = 1001, kUrlId = 1002, kBrowseId = 1003, kZSCheckId = 1004, kMinutesId = 1005,
         kMinutesTextId = 1006 };
};

// The dialog for the unit (its current values first); on OK the address is stored with load now 1
// and follows security 0. FALSE when cancelled.
BOOL RunWebUnitUrlDialog(WEB_UNIT* unit, CWnd* parent);
