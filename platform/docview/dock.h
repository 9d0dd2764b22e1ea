// Docking of control bars: CDockBar (a frame's side where bars lie in rows, or the inside of a
// floating frame), CDockContext (dragging a bar between sides and floating), CMiniFrameWnd and
// CMiniDockFrameWnd (the small frame a floating bar lives in).
#pragma once

#include <vector>

#include "platform/docview/frame.h"

// A side of the frame holding bars in rows (columns for the left and right sides); the bars are
// its children. In a floating frame it holds the floating bar.
class CDockBar : public CControlBar {
  DECLARE_DYNAMIC(CDockBar)
public:
  explicit CDockBar(BOOL bFloating = FALSE);
  ~CDockBar() override;
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

  // Lays the rows out (and places the bars unless m_bLayoutQuery); the size of all rows, stretched
  // along the side with bStretch.
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override {}

  // Takes the bar: in the row and place of lpRect (screen) when given, else a row of its own.
  void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
  // Lets the bar go; an emptied floating frame hides.
  BOOL RemoveControlBar(CControlBar* pBar, BOOL bAddPlaceHolder = FALSE);
  int GetDockedCount() const;
  int GetDockedVisibleCount() const;
  // Where a bar lies: its row and its order in the row (-1, -1 when not here).
  void GetBarPlace(const CControlBar* pBar, int* row, int* order) const;
  // The bars in order, NULL ending each row.
  const std::vector<CControlBar*>& Bars() const { return m_arrBars; }
  void SetBarsInRows(const std::vector<CControlBar*>& bars) { m_arrBars = bars; }
  BOOL IsHorzDock() const { return m_bFloating || (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }

  BOOL m_bFloating;
  BOOL m_bLayoutQuery = FALSE;
  // The free length along the side at the last layout pass (0 before the first).
  int m_nLayoutLength = 0;

protected:
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  std::vector<CControlBar*> m_arrBars;   // rows of bars, each row ended by NULL
};

// Dragging a bar: an outline (XOR over all windows) follows the mouse, shaped as the bar would lie
// where it is (docked along a side its style allows, else floating; Ctrl keeps it floating);
// letting go docks or floats it there, Escape or a lost capture leaves it where it was.
class CDockContext {
public:
  explicit CDockContext(CControlBar* pBar);
  virtual ~CDockContext() = default;
  virtual void StartDrag(CPoint pt);       // screen
  // Docks a floating bar where it was last docked, floats a docked bar where it last floated.
  virtual void ToggleDocking();
  // The bar's mouse, capture and key messages while dragging; TRUE when taken.
  BOOL HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  BOOL IsDragging() const { return m_bDragging; }
  void FloatFrameMargins(RECT* r) const;

  CControlBar* m_pBar;
  CFrameWnd* m_pDockSite;
  DWORD m_dwDockStyle = 0;
  CPoint m_ptLast;
  CRect m_rectLast;
  CRect m_rectDragHorz, m_rectDragVert, m_rectFrameDragHorz;
  DWORD m_dwOverDockStyle = 0;
  BOOL m_bDragging = FALSE;
  // Where the bar last was: the dock bar and rectangle docked, the point floating.
  UINT m_uMRUDockID = 0;
  CRect m_rectMRUDockPos;
  CPoint m_ptMRUFloatPos{-1, -1};

private:
  void Move(CPoint pt);
  void EndDrag(BOOL bApply);
  void DrawOutline(const CRect& rect, BOOL thin);
  CRect m_rectShown;          // the outline on the screen, empty when none
  BOOL m_bShownThin = FALSE;
};

// A small frame with a tool-window caption that the layer draws; moving it by its caption.
class CMiniFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMiniFrameWnd)
public:
  CMiniFrameWnd();
  BOOL Create(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd = nullptr, UINT nID = 0);
  BOOL CreateEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                const RECT& rect, CWnd* pParentWnd = nullptr, UINT nID = 0);

protected:
  afx_msg LRESULT OnNcHitTest(CPoint point);
  DECLARE_MESSAGE_MAP()
};

// The floating frame of a bar: holds one floating dock bar, fits the bar's size, follows its
// text, hides the bar on close, docks it again when its caption is dragged onto a side or double
// clicked.
class CMiniDockFrameWnd : public CMiniFrameWnd {
  DECLARE_DYNCREATE(CMiniDockFrameWnd)
public:
  CMiniDockFrameWnd();
  virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle);
  void RecalcLayout(BOOL bNotify = TRUE) override;

  CDockBar m_wndDockBar{TRUE};

protected:
  afx_msg void OnClose();
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

