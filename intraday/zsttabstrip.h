// The windows of the intraday unit's lower band and of its multi-security list: the lower-area
// tab strip with its "+", "-" and "O" buttons, and the security tab strip above the unit.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"
#include "toolkit/switchex.h"

constexpr UINT kZstTabStripId = 215;
constexpr UINT kZstPlusButtonId = 254, kZstMinusButtonId = 255, kZstBackButtonId = 256;
constexpr UINT kZstTabCommand = 33187;       // a lower-area tab, through WM_COMMAND
constexpr UINT kZstButtonMessage = 1174;     // a button to the view, with the unit number
constexpr UINT kZstListTabCommand = 1182;    // a security tab, through kZstButtonMessage
constexpr UINT kZstListStripId = 260, kZstListSelectId = 261;
constexpr UINT kZstListSelectCommand = 784;  // the select button, through kZstButtonMessage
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

// Fills a security tab strip with the labels (names as shown; each tab sends kZstButtonMessage
// with kZstListTabCommand and the unit number to the view), selects the current one and places it
// above the unit: (left + 16, top - 19), (width - 15) x 19, shown and redrawn at once.
void FillSecurityStrip(CSwitchEx* strip, const std::vector<std::string>& labels, int current,
                       const RECT& unit, int unitNo);

// The multi-security list's select button and security strip, children of the view.
class CZstListBar {
 public:
  // Makes both as hidden children of parent; their items send kZstButtonMessage to the view
  // with the unit number. FALSE when a window could not be made.
  BOOL Create(CWnd* parent, CWnd* view, int unitNo);
  BOOL IsCreated() const { return m_Strip.m_hWnd != nullptr; }
  // Places both in the 18-pixel band above the unit rectangle (its top already moved down):
  // with decoration the button at (left - 1, top - 19) 18 x 19 and the strip at (left + 16,
  // top - 19) (width - 15) x 19; without it the button hidden and the strip at (left - 1,
  // top - 19) (width + 2) x 19. Both hidden when the rectangle has no height.
  void Place(const RECT& unit, BOOL decoration);
  void Hide();

  CSwitchEx m_Select{kSwitchFlat};
  CSwitchEx m_Strip{kSwitchDark};
};
