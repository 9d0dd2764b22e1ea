// The scrolling views of the class library: CScrollView (a document's picture larger than the
// window, scrolled through the window's own bars, the DC's origin following) and CFormView (a
// view made from a dialog template, its controls scrolled with it).
#pragma once

#include "platform/ctl/dialog.h"
#include "platform/docview/view.h"

class CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)
public:
  CScrollView();

  static const SIZE sizeDefault;   // a tenth (line) and the window's extent (page)

  // Only MM_TEXT: logical units are pixels (the drawing layer refuses the metric modes).
  void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                      const SIZE& sizeLine = sizeDefault);
  CPoint GetScrollPosition() const;
  CPoint GetDeviceScrollPosition() const;
  CSize GetTotalSize() const { return m_totalLog; }
  void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
  void ScrollToPosition(POINT pt);
  void CenterOnPoint(CPoint ptCenter);
  // Fills the part of the window the document does not cover.
  void FillOutsideRect(CDC* pDC, CBrush* pBrush);
  // Sizes the parent frame so the view shows the whole document (only smaller with bShrinkOnly).
  void ResizeParentToFit(BOOL bShrinkOnly = TRUE);
  virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
  virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

  void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

protected:
  void UpdateBars();
  int m_nMapMode = 0;
  CSize m_totalLog{0, 0}, m_totalDev{0, 0}, m_pageDev{0, 0}, m_lineDev{0, 0};
  BOOL m_bCenter = FALSE;
  BOOL m_bInsideUpdate = FALSE;
  // Children move with the picture (the form view's controls).
  BOOL m_bScrollChildren = FALSE;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  DECLARE_MESSAGE_MAP()
};

class CFormView : public CScrollView {
  DECLARE_DYNAMIC(CFormView)
public:
  explicit CFormView(UINT nIDTemplate);
  explicit CFormView(LPCSTR lpszTemplateName);

  // The window from the template as a child dialog of the frame (its controls made, the
  // document the context names attached), scrollable to the template's size.
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;
  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  LPCSTR m_lpszTemplateName = nullptr;
};
