// CTipCtrl, the tooltip of a window: created with a whole-window tool (tips at most 500 pixels
// wide, shown after 150 ms), with tools for areas added and removed and the whole-window text
// replaced (an empty text deactivates the tip). Tools follow their windows' mouse themselves.
#pragma once

#include <vector>

#include "platform/ctl/commonctl.h"

constexpr int kTipMaxWidth = 500;
constexpr UINT kTipDelay = 150;

class CTipCtrl : public CToolTipCtrl {
  DECLARE_DYNAMIC(CTipCtrl)
 public:
  CTipCtrl();
  // The tip of the window with its whole-window tool (id 0, no text yet). flag 1: the tip also
  // shows while the window is not active. FALSE for an invalid window or a failed creation.
  BOOL CreateFor(CWnd* window, int flag = 1);
  // Adds a tool for the rectangle of the window and activates the tip; a pointer already inside
  // the rectangle gets the tip without another move. Nothing for an invalid window. FALSE when
  // nothing was added.
  BOOL AddWindowTool(CWnd* window, LPCSTR text, LPCRECT rect, UINT_PTR id);
  // Removes every tool added for the window and deactivates the tip.
  void RemoveWindowTool(CWnd* window);
  // The whole-window tool's text; a non-empty text activates the tip, an empty one deactivates it.
  // Activated with the pointer over the owner, the tip shows there without waiting for a move.
  void UpdateText(CWnd* owner, LPCSTR text);
  BOOL IsActive() const { return m_active; }

 private:
  BOOL AddSubclassedTool(CWnd* window, LPCSTR text, LPCRECT rect, UINT_PTR id);
  void SetActive(BOOL active);
  void RelayPointer(HWND window, const RECT& area);
  struct Tool {
    HWND window;
    UINT_PTR id;
  };
  std::vector<Tool> m_tools;
  HWND m_owner = nullptr;
  BOOL m_active = FALSE;
};
