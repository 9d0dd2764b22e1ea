// Test support of the menu layer: scripted answers for TrackPopupMenu, so that code which opens a
// popup menu runs to completion headless, and a record of every popup menu tracked.
#pragma once

#include <functional>
#include <vector>

#include "platform/win/commctrl.h"

// What a scripted answer sees: the popup is shown (hPopup is its window, ready to be rendered
// with QelTest::RenderWindow) and the owner has had WM_INITMENUPOPUP and the update pass.
struct QelMenuTrackInfo {
  HMENU hMenu;
  HWND hOwner;
  HWND hPopup;
  UINT uFlags;
  POINT pt;
};

// An answer is a command to choose, 0 to cancel the menu, or kQelMenuTakeInput: the menu goes on
// taking input (the answer may have sent mouse or key input to the popup itself).
constexpr UINT kQelMenuTakeInput = 0xFFFFFFFFu;
using QelMenuAnswer = std::function<UINT(const QelMenuTrackInfo&)>;

namespace QelMenuTest {

// The next popup tracked takes this answer (answers queue up, first in first out). A command is
// chosen the way a user reaches it: the sub-menus on its way open (with their WM_INITMENUPOPUP)
// and it must be enabled there; a command that is missing or disabled cancels the menu instead
// and is recorded as refused.
void Answer(UINT command);
void Answer(QelMenuAnswer answer);
// The answer of every popup when no queued answer is left (none: the menu waits for input).
void SetDefault(QelMenuAnswer answer);
// Drops queued answers, the default and the records.
void Reset();

struct Record {
  HMENU menu;
  HWND owner;
  UINT flags;
  POINT pt;
  UINT chosen;   // the command chosen, 0 when cancelled
  bool refused;  // the answer named a command that could not be chosen
};
const std::vector<Record>& Records();

}  // namespace QelMenuTest
