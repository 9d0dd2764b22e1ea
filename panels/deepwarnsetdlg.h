// CDeepWarnSetDlg (dialog 11033 "主力監控設置"): which event kinds the main-force lists show,
// what their second tab holds, the markets of the first tab and the larger big-order area, in a
// copy until OK (user.ini [BigVol], [Other] MoreBigVol).
#pragma once

#include <string>

#include "platform/ctl/commonctl.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"

constexpr UINT kDeepWarnSetTemplate = 11033;
constexpr UINT kIdcDwsKinds = 2048, kIdcDwsSector = 2049, kIdcDwsArea = 2050, kIdcDwsMore = 2208,
               kIdcDwsHint = 1726, kIdcDwsFirstRadio = 1373;
constexpr int kDeepWarnKinds = 16;

class CDeepWarnSetDlg : public CDialog {
 public:
  explicit CDeepWarnSetDlg(CWnd* parent = nullptr);

  BYTE kinds[kDeepWarnKinds] = {};   // the dialog's copy of WarnCheck1..16
  int secondTab = 0;                 // HasZDG: the radios in template order
  int moreBigVol = 0;

  // A click on row k: its flag and icon swap.
  void ToggleKind(int row);
  // The sector picker only for kind 3, the hint only for kind 3 without a user sector.
  void UpdateSectorControls();
  static const char* KindLabel(int kind);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  CImageList m_Icons;
};

// Command 1926 of the main window: the dialog over parent, then, whatever it returned, the
// sector member caches reloaded and 2176 posted to the active view and the monitor window.
INT_PTR RunDeepWarnSettings(CWnd* parent);
