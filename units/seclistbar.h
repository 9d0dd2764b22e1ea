// The multi-security list of a chart unit in a custom layout: its select button and the tab strip
// of the securities above the unit, children of the view.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"
#include "toolkit/switchex.h"

constexpr UINT kSecListButtonMessage = 1174;   // an item to the view, with the unit number
constexpr UINT kSecListTabCommand = 1182;      // a security tab, through kSecListButtonMessage
constexpr UINT kSecListStripId = 260, kSecListSelectId = 261;
constexpr UINT kSecListSelectCommand = 784;    // the select button, through kSecListButtonMessage

// The band's look: background scheme colour 0, frame 1, text 9, the selected and hot texts 4;
// font height 12.
void SetSecurityBandLook(CSwitchEx& bar);

// Fills a security tab strip with the labels (names as shown; each tab sends
// kSecListButtonMessage with kSecListTabCommand and the unit number to the view), selects the
// current one and places it above the unit: (left + 16, top - 19), (width - 15) x 19, shown and
// redrawn at once.
void FillSecurityStrip(CSwitchEx* strip, const std::vector<std::string>& labels, int current,
                       const RECT& unit, int unitNo);

// The tab texts of the securities: their names as shown; an extended-market security (index
// 20000 up) whose name is longer than 8 bytes loses a last "指数".
std::vector<std::string> SecurityListLabels(const int* list, int count);

class CSecurityListBar {
 public:
  // Makes both as hidden children of parent; their items send kSecListButtonMessage to the view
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
