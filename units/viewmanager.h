// CViewManager, the one registry of the views open in the main window: their titles, open counts
// per view class, the active and previous view and the navigation history of Back and Forward.
// Every view subsystem registers here, so the registry sits below them with the views' base.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"

class CView;
class CObject;

constexpr int kViewClassRows = 37;
constexpr int kViewHistorySlots = 3000;

// The view classes that have an open count, in the order of their counts, with the title each
// registers ("" for the two page views, whose title is their page's).
struct ViewClassInfo {
  const char* className;
  const char* title;   // GB
};
extern const ViewClassInfo g_ViewClassRows[kViewClassRows];
// The row of a view (by its class or a base class of that name), -1 when none.
int FindViewClassRow(const CObject* view);
// The object is of the class named (or derived from it).
BOOL IsObjectOfClass(const CObject* obj, const char* className);

class CViewManager {
 public:
  CViewManager();
  virtual ~CViewManager();

  void AddView(const char* title, CView* view);
  void RemoveView(CView* view);
  void SetViewName(const char* title, CView* view);
  int GetViewCount() const { return static_cast<int>(m_views.size()); }
  // Records an activation; the history count as step 1 left it.
  int SetActiveView(CView* view);
  // From a view's activation handler; nonzero without doing anything while closing.
  int ActivateView(BOOL bActivate, CView* view);
  int GoBack();
  int GoForward();
  // Empties the two lists (the frame closes); counts and history stay.
  void Clear();

  // How a history step activates the frame of a view (the frame's activate operation unless a
  // test sets another).
  using FrameActivator = void (*)(CView* view);
  void SetFrameActivator(FrameActivator f) { m_activator = f; }

  // ---- Read directly by the rest of the program.
  std::vector<CView*> m_views;
  std::vector<std::string> m_titles;
  int m_nOpenCount[kViewClassRows] = {};
  CView* m_history[kViewHistorySlots] = {};
  int m_nHistoryCount = 0;
  int m_nHistoryPos = 0;
  CView* m_pActiveView = nullptr;
  CView* m_pPrevView = nullptr;
  BOOL m_bNavigating = FALSE;
  BOOL m_bClosing = FALSE;   // set by the main window once the exit is confirmed; never cleared

  int IndexOf(const CView* view) const;
  const char* GetTitle(int i) const { return m_titles[static_cast<size_t>(i)].c_str(); }

 private:
  void Navigate(int slot);
  FrameActivator m_activator = nullptr;
};

extern CViewManager g_ViewManager;

// A view is current: the main frame is up, the registry is not closing, at least one view is
// registered and the active view is set.
BOOL HasCurrentView();
