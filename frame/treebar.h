// The main window's two side bars. CMyControlBar is the program's sizing control bar: docked it
// keeps its own width (left and right) or height (top and bottom), its inner edge is dragged to
// resize it, and small buttons hide it (1000), float or dock it (1001), give it its default height
// (1002) or stretch it over the frame (1004). CTreeBar hosts pages behind a tab strip: the left
// function-tree bar and the assistant bar at the bottom.
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/bars.h"
#include "platform/ctl/controls.h"
#include "toolkit/myswitchbar2.h"

// The bar's own commands (its buttons post them to it).
constexpr UINT kBarCmdHide = 1000;
constexpr UINT kBarCmdFloat = 1001;
constexpr UINT kBarCmdDefaultHeight = 1002;
constexpr UINT kBarCmdFullSize = 1004;
// A page is told that it became the current one.
constexpr UINT kMsgTreePageShown = 2578;
// The default width of the left tree bar.
constexpr int kTreeBarDefaultWidth = 214;

// A small button of the bar: a 13 x 13 icon of the bar's image list, its command posted to the bar.
class CBarButton : public CButton {
 public:
  BOOL CreateFor(CWnd* bar, UINT id);
  CImageList* m_pImages = nullptr;
  int m_nImage = 0;

 protected:
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
};

class CMyControlBar : public CControlBar {
  DECLARE_DYNAMIC(CMyControlBar)
 public:
  CMyControlBar();
  ~CMyControlBar() override;

  // Docked width and height given; the style keeps its low 16 bits and bit 22. Nonzero on success.
  virtual BOOL Create(CWnd* parent, UINT id, LPCSTR title, int dockedWidth, int dockedHeight, DWORD style);
  // Not docked at a side.
  virtual BOOL IsFloatingBar() const;
  virtual void SetOptions(BOOL hideButton, BOOL sizeButtons, BOOL rememberFloat);
  // The icons of the buttons, handed over before creation; the previous list is returned.
  CImageList* SetImageList(CImageList* images);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;

  int GetDockedHeight() const { return m_szHorz.cy; }
  int GetDockedWidth() const { return m_szVert.cx; }
  CSize GetFloatSize() const { return m_szFloat; }
  // The dock bar's id for a docked bar (59419..59422), 0 floating.
  UINT DockSide() const;
  BOOL IsHorzDocked() const;
  // The splitter strip in window coordinates (empty when floating).
  CRect SplitterRect() const;
  // Starts, moves and ends a splitter drag (screen points); a drag without a move changes nothing.
  void BeginSplitterDrag(CPoint screen);
  void MoveSplitterDrag(CPoint screen);
  void EndSplitterDrag(BOOL apply);
  BOOL IsDraggingSplitter() const { return m_bDragging; }

  BOOL m_bCaption = TRUE;   // the 14-pixel caption strip of a docked bar
  BOOL m_bButtons = TRUE;
  UINT m_nMenuId = 0;       // the context menu, 0 none

 protected:
  afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
  afx_msg void OnNcPaint();
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  afx_msg void OnNcLButtonDown(UINT hitTest, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* wnd);
  afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnSkinClose(WPARAM wParam, LPARAM lParam);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

  // The pages' place after a move or resize (CTreeBar).
  virtual void LayoutPages() {}
  void PlaceButtons();
  void RelayoutFrame();
  void RunDefaultHeight();
  void RunFullSize();
  void RunFloat();
  CRect FrameClient() const;

 public:
  CSize m_szMin{27, 27};
  CSize m_szHorz{200, 200};   // cy: the docked height of a top or bottom bar
  CSize m_szVert{200, 200};   // cx: the docked width of a side bar
  CSize m_szFloat;
  int m_cxEdge = 2;
  BOOL m_bHideButton = FALSE, m_bSizeButtons = FALSE, m_bRememberFloat = FALSE;
  BOOL m_bFullSize = FALSE, m_bMinimized = FALSE, m_bAltHeight = FALSE;
  BOOL m_bTabsRight = FALSE;

 protected:
  BOOL m_bDragging = FALSE;
  CPoint m_ptDragStart;
  CRect m_rectTracker, m_rectShown;
  CBarButton m_btn[4];        // 1000, 1001, 1002, 1004
  CToolTipCtrl m_tip;
  CImageList* m_pImages = nullptr;
};

class CTreeBar : public CMyControlBar {
  DECLARE_DYNAMIC(CTreeBar)
 public:
  CTreeBar();
  ~CTreeBar() override;

  BOOL Create(CWnd* parent, UINT id, LPCSTR title, int dockedWidth, int dockedHeight, DWORD style) override;
  // Creates a page of the class (a visible child, id 0) with a tab of the name; 1 on success.
  int AddPage(LPCSTR name, CRuntimeClass* pageClass);
  // Takes the page and its tab out; its window stays its owner's.
  void RemovePage(int index);
  // The index selected (see the code), or the page count for an index beyond the pages.
  int SelectPage(int index);
  int GetCurPage() const;
  CWnd* GetPage(int index) const;
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CMySwitchBar2& Tabs() { return m_tabs; }

  BOOL IsMaximized() const { return m_bFullSize; }
  BOOL IsMinimized() const { return m_bMinimized; }
  void SetMaximized(BOOL maximized);
  void Minimize();
  void ReapplyFullSize();
  void PostDefaultHeight();
  void SetAltHeightMode(BOOL alt);

  BOOL m_bShowTabs = TRUE;
  BOOL m_bResetWidthOnSelect = FALSE;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void LayoutPages() override;

 private:
  struct Page {
    CWnd* wnd;
    std::string name;   // GB, at most 31 bytes
  };
  std::vector<Page> m_pages;
  CMySwitchBar2 m_tabs;
  int m_nCur = 0;
};

// Whether a bar that remembers floating floats again at start-up: user.ini [Other] RestFloat.
BOOL ReadRestFloat();
// Whether the first paint after start-up has read it (a new run of the frame clears it).
extern bool g_bRestFloatRead;
