// CFrameWnd (a frame with its active view, control bars laid out by RecalcLayout, command routing
// to the view and update-UI in idle time) and CControlBar, the base of the bars a frame hosts.
// docview/'s application, templates, documents, frames, views and bars are one object model.
#pragma once

#include <vector>

#include "platform/docview/view.h"
#include "platform/wnd/framemsg.h"

class CControlBar;

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
public:
  static const CRect rectDefault;  // the platform's default position and size

  CFrameWnd();
  ~CFrameWnd() override;

  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName,
                      DWORD dwStyle = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                      CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
                      DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
  // Creates the frame with the title (first part of string nIDResource), menu and accelerators of
  // the resource id.
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  virtual CDocument* GetActiveDocument();
  virtual CFrameWnd* GetActiveFrame() { return this; }
  virtual BOOL IsFrameWnd() const { return TRUE; }

  // Lays the control bars out along the client edges and gives the rest to the pane
  // (AFX_IDW_PANE_FIRST: the view, or the MDI client).
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  void DelayRecalcLayout(BOOL bNotify = TRUE);
  virtual void ActivateFrame(int nCmdShow = -1);
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  void UpdateFrameTitleForDocument(LPCSTR lpszDocName);
  void DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }
  virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
  virtual HACCEL GetDefaultAccelerator();
  void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : ""; }
  CString GetTitle() const { return m_strTitle; }
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);

  // Control bars.
  void AddControlBar(CControlBar* pBar);
  void RemoveControlBar(CControlBar* pBar);
  CControlBar* GetControlBar(UINT nID);
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  virtual CWnd* GetMessageBar();

  // While a modal state lasts (states nest) the frame and the top-level windows it owns are
  // disabled, and its child windows' objects are in a modal state of their own; the end enables
  // again what the beginning disabled.
  void BeginModalState() override;
  void EndModalState() override;
  BOOL InModalState() const { return m_nModalStates > 0; }
  void SetMessageText(LPCSTR lpszText);
  void SetMessageText(UINT nID);
  // Sends WM_IDLEUPDATECMDUI to the frame's bars (the idle update).
  void QelUpdateControlBars(BOOL bDisableIfNoHndler);

  // ---- Docking (platform/docview/dock.h): dock bars along the sides CBRS_ALIGN_* allows, bars
  // docked in them or floating in small frames of their own, and their state kept in the profile.
  void EnableDocking(DWORD dwDockStyle);
  // Docks the bar in the dock bar of that id (0: the first its style and the bar's allow), at the
  // place of lpRect (screen) when given, else in a row of its own after the others.
  void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
  void DockControlBar(CControlBar* pBar, class CDockBar* pDockBar, LPCRECT lpRect = nullptr);
  // Floats the bar in a frame of m_pFloatingFrameClass with its top-left corner at point (screen).
  void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
  // The dock side a rectangle (screen) falls on for a bar of dwDockStyle, 0 for none.
  DWORD CanDock(CRect rect, DWORD dwDockStyle, class CDockBar** ppDockBar = nullptr);
  // Each bar's place (dock bar, row, position or floating point), visibility and MRU width, in the
  // application's profile sections "<name>-Bar<n>" and "<name>-Summary".
  void SaveBarState(LPCSTR lpszProfileName) const;
  void LoadBarState(LPCSTR lpszProfileName);
  CRuntimeClass* m_pFloatingFrameClass = nullptr;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

  enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
  BOOL m_bAutoMenuEnable = TRUE;
  CString m_strTitle;
  UINT m_nIDHelp = 0;
  HACCEL m_hAccelTable = nullptr;
  HMENU m_hMenuDefault = nullptr;
  // The accelerator table LoadFrame loaded: the frame's own, released with the window (an MDI
  // child's m_hAccelTable is its template's).
  HACCEL m_hAccelOwned = nullptr;
  CView* m_pViewActive = nullptr;
  int m_nIdleFlags = 0;
  BOOL m_bInRecalcLayout = FALSE;
  CRect m_rectBorder;
  std::vector<CControlBar*> m_listControlBars;

protected:
  // WM_CREATE of a frame: the client (view, MDI client) and the first layout.
  int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
  afx_msg BOOL OnBarCheck(UINT nID);
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  afx_msg void OnExitMenuLoop(BOOL bIsTrackPopupMenu);
  afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
  afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
  UINT m_nIDTracking = 0;     // the menu item whose prompt shows

private:
  int m_nModalStates = 0;
  std::vector<HWND> m_modalDisabled;   // what the modal state disabled
  std::vector<HWND> m_modalChildren;   // children told of the modal state
};

// Layout modes of CControlBar::CalcDynamicLayout.
#define LM_STRETCH 0x01
#define LM_HORZ 0x02
#define LM_MRUWIDTH 0x04
#define LM_HORZDOCK 0x08
#define LM_VERTDOCK 0x10
#define LM_LENGTHY 0x20
#define LM_COMMIT 0x40

// A bar along an edge of its frame (tool bar, status bar, dialog bar): the frame's RecalcLayout
// asks its size through CalcFixedLayout / CalcDynamicLayout and gives it its strip of the client
// area; in idle time it updates its items through OnUpdateCmdUI. The control layer derives the
// real bars from it.
class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
public:
  CControlBar();
  ~CControlBar() override;

  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
  // The rectangle less the bar's borders, its inner margins and its gripper.
  virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;
  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle);
  BOOL IsVisible() const;
  BOOL IsFloating() const;
  // The frame the bar is docked in, or the small frame it floats in.
  CFrameWnd* GetDockingFrame() const;
  void PostNcDestroy() override;
  void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
  void SetBorders(LPCRECT lpRect) { SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }
  // Docking: the sides the bar may go to (CBRS_ALIGN_*, 0: none). With it the bar can be dragged
  // by its gripper and empty parts between dock bars and floating frames.
  void EnableDocking(DWORD dwDockStyle);
  // The frame of the bar's non-client area: borders (CBRS_BORDER_*, etched with CBRS_BORDER_3D)
  // and the gripper (CBRS_GRIPPER) while docked. The tool, status and dialog bars draw it in
  // WM_NCPAINT; the insets are CalcInsideRect's.
  virtual void DrawBorders(CDC* pDC, CRect& rect);
  virtual void DrawGripper(CDC* pDC, const CRect& rect);
  void EraseNonClient();
  void NcCalcInsets(NCCALCSIZE_PARAMS* lpncsp) const;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CFrameWnd* m_pDockSite = nullptr;
  DWORD m_dwStyle = 0;     // CBRS_* bar style
  BOOL m_bAutoDelete = FALSE;
  int m_cxLeftBorder = 6, m_cxRightBorder = 0, m_cyTopBorder = 1, m_cyBottomBorder = 1;
  DWORD m_dwDockStyle = 0;
  class CDockBar* m_pDockBar = nullptr;        // the dock bar that holds the bar, NULL: none
  class CDockContext* m_pDockContext = nullptr;

protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  // Takes a strip of `size` (clipped to what is free) from the layout's free part on the side
  // `style` aligns to, and moves the bar there when the layout is applied.
  void TakeLayoutStrip(AFX_SIZEPARENTPARAMS* layout, CSize size, DWORD style);
  DECLARE_MESSAGE_MAP()
};
