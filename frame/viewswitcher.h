// The Ctrl+Tab window switcher: a pop-up list of the open views (the active one first, the others
// in registry order) shown while Ctrl is held; Tab and Shift+Tab move the selection, releasing
// Ctrl activates the selected view, Esc closes it without a change.
#pragma once

#include <string>
#include <vector>

#include "platform/wnd/wnd.h"

class CView;

class CViewSwitcher : public CWnd {
 public:
  // The entries: the active view, then every other open view; the previous view is selected.
  void Fill(const std::vector<CView*>& views, const std::vector<std::string>& titles, CView* active);
  // Shows the list centred on the owner (moved 62 pixels left and up).
  BOOL Open(CWnd* owner);
  void Next();
  void Prev();
  // The view chosen (null when the list is empty) and its activation; the list closes.
  CView* Selected() const;
  void Choose();
  void Cancel();
  int GetCount() const { return static_cast<int>(m_views.size()); }
  int GetSel() const { return m_nSel; }

  // The frame's keys while the switcher is open: TRUE when the switcher took the message.
  BOOL HandleKey(const MSG* msg);

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<CView*> m_views;
  std::vector<std::string> m_titles;   // GB
  int m_nSel = 0;
};

// The frame's one switcher.
CViewSwitcher& FrameViewSwitcher();
// The frame's keys for the switcher: Ctrl+Tab with two or more open views opens it; while it is
// open it takes Tab, Shift+Tab, Esc and the release of Ctrl. TRUE when the key was taken.
BOOL RouteSwitcherKey(CWnd* frame, const MSG* msg);
// The frame's timers: an open switcher takes its selection once Ctrl is up.
void EndSwitcherWithoutCtrl();
// The frame's Ctrl mode: the switcher is open (Ctrl held since Ctrl+Tab); views leave Tab alone.
BOOL IsFrameCtrlMode();
