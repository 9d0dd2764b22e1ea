// The frame's bars: the tool bar and status bar controls (ToolbarWindow32, msctls_statusbar32)
// with their wrappers CToolBarCtrl and CStatusBarCtrl, the class library's CToolBar and
// CStatusBar (control bars over those controls, with update-UI, tips and prompts), and
// CDialogBar, a control bar made from a dialog template.
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/imagelist.h"
#include "platform/docview/dock.h"
#include "platform/win/commctrl.h"

// Button styles of CToolBar: the button's style in the low word, its state in the high word (the
// disabled bit meaning "not enabled").
#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP MAKELONG(TBSTYLE_CHECKGROUP, 0)
#define TBBS_DROPDOWN MAKELONG(TBSTYLE_DROPDOWN, 0)
#define TBBS_AUTOSIZE MAKELONG(TBSTYLE_AUTOSIZE, 0)
#define TBBS_NOPREFIX MAKELONG(TBSTYLE_NOPREFIX, 0)
#define TBBS_CHECKED MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED MAKELONG(0, TBSTATE_PRESSED)
#define TBBS_DISABLED MAKELONG(0, TBSTATE_ENABLED)
#define TBBS_INDETERMINATE MAKELONG(0, TBSTATE_INDETERMINATE)
#define TBBS_HIDDEN MAKELONG(0, TBSTATE_HIDDEN)
#define TBBS_WRAPPED MAKELONG(0, TBSTATE_WRAP)
#define TBBS_ELLIPSES MAKELONG(0, TBSTATE_ELLIPSES)
#define TBBS_MARKED MAKELONG(0, TBSTATE_MARKED)

// Pane styles of CStatusBar.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS SBT_NOBORDERS
#define SBPS_POPOUT SBT_POPOUT
#define SBPS_OWNERDRAW SBT_OWNERDRAW
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

// ---- The tool bar control. Buttons are laid out in rows (a button with TBSTATE_WRAP ends its row),
// drawn flat (TBSTYLE_FLAT: raised only while the pointer is over them) or raised, with images from
// the control's image lists (normal, hot, disabled; a disabled image is embossed when there is no
// disabled list). A click sends WM_COMMAND (id, BN_CLICKED) to the notify window (TB_SETPARENT, else
// the parent); a check button toggles first (a check group keeps one checked); a drop-down button
// sends TBN_DROPDOWN on the press (on its arrow only with TBSTYLE_EX_DRAWDDARROWS). With
// TBSTYLE_TOOLTIPS each button is a tool of the control's tooltip, whose texts are asked of the
// notify window (TTN_GETDISPINFO with the command as id).
class CToolBarCtrl : public CQelControl {
  DECLARE_DYNAMIC(CToolBarCtrl)
public:
  CToolBarCtrl();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CCS_TOP, UINT nID = AFX_IDW_TOOLBAR);

  BOOL AddButtons(int nNumButtons, LPCTBBUTTON lpButtons);
  BOOL InsertButton(int nIndex, LPCTBBUTTON lpButton);
  BOOL DeleteButton(int nIndex);
  BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const;
  int GetButtonCount() const;
  UINT CommandToIndex(UINT nID) const;
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
  BOOL GetRect(int nID, LPRECT lpRect) const;
  int HitTest(LPPOINT ppt) const;
  BOOL SetButtonSize(CSize size);
  CSize GetButtonSize() const;
  BOOL SetBitmapSize(CSize size);
  int AddBitmap(int nNumButtons, UINT nBitmapID);
  int AddBitmap(int nNumButtons, CBitmap* pBitmap);
  int AddStrings(LPCSTR lpszStrings);
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const;
  CImageList* SetHotImageList(CImageList* pImageList);
  CImageList* GetHotImageList() const;
  CImageList* SetDisabledImageList(CImageList* pImageList);
  CImageList* GetDisabledImageList() const;
  BOOL EnableButton(int nID, BOOL bEnable = TRUE);
  BOOL CheckButton(int nID, BOOL bCheck = TRUE);
  BOOL PressButton(int nID, BOOL bPress = TRUE);
  BOOL HideButton(int nID, BOOL bHide = TRUE);
  BOOL Indeterminate(int nID, BOOL bIndeterminate = TRUE);
  BOOL IsButtonEnabled(int nID) const;
  BOOL IsButtonChecked(int nID) const;
  BOOL IsButtonPressed(int nID) const;
  BOOL IsButtonHidden(int nID) const;
  BOOL IsButtonIndeterminate(int nID) const;
  BOOL SetState(int nID, UINT nState);
  int GetState(int nID) const;
  BOOL GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const;
  BOOL SetButtonInfo(int nID, TBBUTTONINFO* ptbbi);
  DWORD SetExtendedStyle(DWORD dwExStyle);
  DWORD GetExtendedStyle() const;
  DWORD GetStyle() const;
  void SetStyle(DWORD dwStyle);
  CToolTipCtrl* GetToolTips() const;
  void SetToolTips(CToolTipCtrl* pTip);
  void SetOwner(CWnd* pWnd);
  void AutoSize();
  int GetRows() const;
  BOOL GetMaxSize(LPSIZE pSize) const;
  BOOL SetIndent(int iIndent);
  int GetHotItem() const;
  int SetHotItem(int nHot);
  BOOL SetMaxTextRows(int iMaxRows);

private:
  mutable CToolTipCtrl m_tip;   // a handle wrapper of the control's tooltip
};

// ---- The status bar control: parts whose right edges SB_SETPARTS gives (-1 to the end), each with
// a text (a tab centres what follows, a second tab puts it at the right) drawn sunken, without
// border or raised, or owner-drawn (WM_DRAWITEM to the parent, itemID the part, itemData the
// value given); a simple mode with one text; SBARS_SIZEGRIP sizes the top-level window.
class CStatusBarCtrl : public CQelControl {
  DECLARE_DYNAMIC(CStatusBarCtrl)
public:
  CStatusBarCtrl();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL SetText(LPCSTR lpszText, int nPane, int nType);
  CString GetText(int nPane, int* pType = nullptr) const;
  int GetTextLength(int nPane, int* pType = nullptr) const;
  BOOL SetParts(int nParts, int* pWidths);
  int GetParts(int nParts, int* pParts) const;
  BOOL GetBorders(int* pBorders) const;
  void SetMinHeight(int nMin);
  BOOL SetSimple(BOOL bSimple = TRUE);
  BOOL IsSimple() const;
  BOOL GetRect(int nPane, LPRECT lpRect) const;
  COLORREF SetBkColor(COLORREF cr);
};

// ---- CToolBar: a control bar whose window is a tool bar control.
class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)
public:
  CToolBar();
  ~CToolBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
              UINT nID = AFX_IDW_TOOLBAR);
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);

  // Image and button sizes (the button at least the image plus 7 x 6).
  void SetSizes(SIZE sizeButton, SIZE sizeImage);
  void SetHeight(int cyHeight);
  // A tool-bar resource: its buttons, sizes, and the bitmap of the same id.
  BOOL LoadToolBar(LPCSTR lpszResourceName);
  BOOL LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCE(nIDResource)); }
  // The button images from a bitmap resource or a bitmap (one image a button size wide each);
  // black, dark grey, light grey and white take the system's button colours.
  BOOL LoadBitmap(LPCSTR lpszResourceName);
  BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
  BOOL SetBitmap(HBITMAP hbmImageWell);
  // Buttons in order, ID_SEPARATOR for a separator; images numbered along the buttons. NULL ids:
  // nIDCount separators, to be set with SetButtonInfo.
  BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  virtual void GetItemRect(int nIndex, LPRECT lpRect) const;
  UINT GetButtonStyle(int nIndex) const;
  void SetButtonStyle(int nIndex, UINT nStyle);
  void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
  // iImage is the width for a separator.
  void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
  BOOL SetButtonText(int nIndex, LPCSTR lpszText);
  CString GetButtonText(int nIndex) const;
  void GetButtonText(int nIndex, CString& rString) const;
  int GetCount() const;
  CToolBarCtrl& GetToolBarCtrl() const;

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void CalcInsideRect(CRect& rect, BOOL bHorz) const override;

  HBITMAP m_hbmImageWell = nullptr;
  HINSTANCE m_hInstImageWell = nullptr;
  HRSRC m_hRsrcImageWell = nullptr;
  CSize m_sizeButton{23, 22};
  CSize m_sizeImage{16, 15};
  int m_nMRUWidth = 32767;

protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnNcPaint();
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  DECLARE_MESSAGE_MAP()

private:
  // The size of the buttons laid out for the mode (wraps set as the mode asks).
  CSize CalcLayout(DWORD dwMode, int nLength = -1);
  CSize ButtonsExtent() const;
  void SetWraps(int width);
  mutable CToolBarCtrl m_ctrl;   // a handle wrapper of the bar's own window
  HIMAGELIST m_hImageWellList = nullptr;   // the images of the image well
  UINT m_nFlyBy = 0;            // the command whose prompt the frame shows
};

// ---- CStatusBar: a control bar whose window is a status bar control, with panes per indicator.
struct AFX_STATUSPANE {
  UINT nID;
  UINT nStyle;     // SBPS_*
  int cxText;      // the text's width (0 for a stretching pane before layout)
  CString strText;
};

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)
public:
  CStatusBar();
  ~CStatusBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
              UINT nID = AFX_IDW_STATUS_BAR);
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
  // One pane per id: the text of its string (its width measured), ID_SEPARATOR for a pane the
  // program fills (the first such pane stretches and takes the frame's prompts).
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  void GetPaneText(int nIndex, CString& rString) const;
  CString GetPaneText(int nIndex) const;
  BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  UINT GetPaneStyle(int nIndex) const;
  void SetPaneStyle(int nIndex, UINT nStyle);
  int GetCount() const { return static_cast<int>(m_panes.size()); }
  CStatusBarCtrl& GetStatusBarCtrl() const;
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  int m_nMinHeight = 0;

protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnNcPaint();
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetMinHeight(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

private:
  void UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText);
  std::vector<AFX_STATUSPANE> m_panes;
  mutable CStatusBarCtrl m_ctrl;
};

// ---- CDialogBar: a control bar made from a dialog template (a child dialog whose controls send
// their notifications to the bar's owner); its size is the template's, stretched along its edge.
class CDialogBar : public CControlBar {
  DECLARE_DYNAMIC(CDialogBar)
public:
  CDialogBar();
  BOOL Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, UINT nStyle, UINT nID);
  BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    return Create(pParentWnd, MAKEINTRESOURCE(nIDTemplate), nStyle, nID);
  }
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CSize m_sizeDefault;
};
