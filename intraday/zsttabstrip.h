// The windows of the intraday unit's lower band and of its multi-security list: the lower-area
// tab strip with its "+", "-" and "O" buttons, and the security tab strip above the unit.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"
#include "toolkit/switchex.h"
#include "units/seclistbar.h"

constexpr UINT kZstTabStripId = 215;
constexpr UINT kZstPlusButtonId = 254, kZstMinusButtonId = 255, kZstBackButtonId = 256;
constexpr UINT kZstTabCommand = 33187;       // a lower-area tab, through WM_COMMAND
constexpr UINT kZstButtonMessage = kSecListButtonMessage;   // a button to the view, with the unit number
constexpr UINT kZstListTabCommand = kSecListTabCommand;
constexpr UINT kZstListSelectCommand = kSecListSelectCommand;
constexpr int kZstBandHeight = 18;

class CZstTabStrip {
 public:
  // Makes the strip and the three buttons as hidden children of parent; the buttons send
  // kZstButtonMessage (1175, 1176, 1177; the unit number) to the view. FALSE when a window could
  // not be made.
  BOOL Create(CWnd* parent, CWnd* view, int unitNo);
  BOOL IsCreated() const { return m_Strip.m_hWnd != nullptr; }
  // Empties the strip, then fills it with the tab texts (GB) in the band's look; count 0 leaves
  // it empty. Nothing before Create.
  void Fill(const char* const* tabs, int count);
  // Places the strip and the buttons along the bottom of the unit rectangle and shows them, or
  // hides them when the unit is not more than 18 pixels high.
  void Place(const RECT& unit);

  CSwitchEx m_Strip{kSwitchDark};
  CSwitchEx m_Plus{kSwitchFlat}, m_Minus{kSwitchFlat}, m_Back{kSwitchFlat};
};

using CZstListBar = CSecurityListBar;
