// CView: a child window that shows a document, becomes its frame's active view on a click and
// paints through OnDraw.
#pragma once

#include "platform/docview/document.h"
#include "platform/wnd/windc.h"

class CFrameWnd;
struct CPrintInfo;  // printing is not offered by this layer

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
public:
  CView();
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  virtual BOOL IsSelected(const CObject*) const { return FALSE; }

  // Called once, after the frame is made (WM_INITIALUPDATE); the default calls OnUpdate.
  virtual void OnInitialUpdate();
  // The default invalidates the whole view.
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  // The default takes the focus when the view is activated in an active frame.
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
  virtual void OnDraw(CDC* pDC) = 0;
  virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void PostNcDestroy() override;
  // TRUE when the view's top-level window is the active one.
  BOOL IsTopParentActive() const;

protected:
  CDocument* m_pDocument = nullptr;
  friend class CDocument;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};
