// COwnerTree, the tree control the program draws in the scheme's tree colours, telling its
// parent (message 2174) whenever it scrolls so that a skinned scroll bar can follow; and
// TreeColours, which gives a tree and its skinned bar the program-wide tree look.
#pragma once

#include "platform/ctl/commonctl.h"
#include "toolkit/skinscrollbar.h"

class COwnerTree : public CTreeCtrl {
  DECLARE_DYNAMIC(COwnerTree)
 public:
  // The style value: 0 the scheme's tree colours; 1 full-row selection in those colours.
  explicit COwnerTree(int styleValue = 0);
  // A visible child of the parent with the id.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetStyleValue() const { return m_styleValue; }

  // The vertical range a skinned bar takes (min, max - page + 1) and the position.
  void GetScrollState(int* min, int* max, int* pos) const;
  // Makes visible row `pos` the first one shown (the skinned bar's message lands here).
  void ScrollToRow(int pos);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnCustomDraw(NMHDR* nm, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  int m_styleValue;
  int m_lastPos = 0;
  BOOL m_notifying = FALSE;
  int m_depth = 0;
};

// The tree's background and text in the two program-wide tree colours; the bar (when given)
// skinned from the colour resource "IDR_COLOR", entries "Tree_MyScrollBar" 0 to 3 (base, mode,
// background, line colour) of the current resource module.
void TreeColours(CTreeCtrl* tree, CSkinScrollBar* bar = nullptr);
