// CBigDataPanel: the big-data side panel at the main window's right edge (template 1003), a bar
// of the frame that lists the cloud-data functions marked for it and holds the function-bar
// expand button at the vertical centre of its left edge. Collapsed it takes no width; the button
// stays and opens it again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ctl/bars.h"

class CFuncBarExpandDlg;
struct BigDataSettings;

constexpr UINT kBigDataPanelTemplate = 1003;
constexpr UINT kBigDataPanelId = 0xE80A;

// Whether the frame makes the panel: the big-data module in effect, not broker edition 20, and
// an enabled function marked for the side panel (OutStand).
bool WantsBigDataPanel(const BigDataSettings& settings, bool moduleOn, int brokerEdition);

class CBigDataPanel : public CDialogBar {
 public:
  CBigDataPanel();
  ~CBigDataPanel() override;

  // Creates the panel in the frame (hidden width while collapsed) and its expand button.
  BOOL CreatePanel(CFrameWnd* frame, const BigDataSettings& settings);
  // Expanded or collapsed: the panel's width follows; the button repaints.
  void SetExpanded(BOOL expanded);
  BOOL IsExpanded() const { return m_bExpanded; }
  // The button at the vertical centre of the panel's left edge, its right side on that edge (the
  // collapsed panel has no width: its edge is where the panel opens).
  void PlaceButton();
  CFuncBarExpandDlg* GetExpandButton() const { return m_pButton.get(); }
  // The functions listed, in the panel's order (indices into the settings' functions).
  const std::vector<int>& ListedFuncs() const { return m_funcs; }
  // Opens the listed function `row` (its configured web address in the browser view).
  BOOL OpenFunc(int row);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::unique_ptr<CFuncBarExpandDlg> m_pButton;
  std::vector<int> m_funcs;
  std::vector<std::string> m_urls;
  BOOL m_bExpanded = FALSE;
};
