// CTabBar, the vertical tab bar: tabs stacked down a narrow column, each sending its message with
// its value when clicked; marked tabs are drawn as larger buttons; scrolled by the wheel.
#pragma once

#include <vector>

#include "platform/wnd/wnd.h"
#include "toolkit/ctlcommon.h"

struct TabBarTab {
  char label[61] = {};
  char second[61] = {};     // a second, smaller line
  UINT message = 0;
  int value = 0;
  COLORREF color = CLR_NONE;
  BOOL marked = FALSE;
  CRect rect;
};

class CTabBar : public CWnd {
  DECLARE_DYNAMIC(CTabBar)
 public:
  explicit CTabBar(CWnd* owner = nullptr);
  ~CTabBar() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Texts are display texts, cut to 60 bytes on a whole character. A click sends the message
  // with the value as wParam (WM_COMMAND: the value is the command, lParam 0). Return the index.
  int AddTab(LPCSTR label, LPCSTR second, UINT message, int value, COLORREF color = CLR_NONE,
             BOOL marked = FALSE);
  int AddTab(LPCSTR text, UINT command) { return AddTab(text, nullptr, WM_COMMAND, int(command)); }
  void DeleteAllTabs();
  int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
  const TabBarTab* GetTab(int pos) const;
  // A NULL text leaves that text as it was.
  BOOL SetTabText(int pos, LPCSTR label, LPCSTR second = nullptr);
  // pos outside the tabs selects none. Returns the previous selection.
  int SetCurTab(int pos);
  int GetCurTab() const { return m_cur; }
  // The size of marked tabs (as wide as the bar when width is 0).
  void SetMarks(int width, int height);
  // The nine bar colours (BarColor order, NULL: the scheme's), the font face and its height.
  void SetStyle(const COLORREF colors[kBarColorNum], LPCSTR face, int size);

  // What a click on the tab does: selects it and sends its message.
  void ClickTab(int pos);
  int HitTest(CPoint pt) const;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnMouseLeave();
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  CFont* Font(BOOL small);
  void Look(COLORREF out[kBarColorNum]) const;

  std::vector<TabBarTab> m_tabs;
  int m_cur = -1;
  int m_hot = -1;
  int m_first = 0;
  int m_markWidth = 0;
  int m_markHeight = 32;
  BOOL m_hasLook = FALSE;
  COLORREF m_look[kBarColorNum] = {};
  char m_face[LF_FACESIZE] = "Arial";
  int m_size = -12;
  CFont m_font, m_small;
  BOOL m_fontDirty = TRUE;
  BOOL m_tracking = FALSE;
  CWnd* m_owner = nullptr;
};
