// CChildFrame, the child frame of every view a document template opens: always maximised, no
// minimise or restore, the first view's frame protected from closing, the full-screen size
// followed and the border hidden.
#pragma once

#include "platform/docview/mdi.h"

class CChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CChildFrame)
 public:
  CChildFrame();
  ~CChildFrame() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName,
              DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
              const RECT& rect = rectDefault, CMDIFrameWnd* pParentWnd = nullptr,
              CCreateContext* pContext = nullptr) override;
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* params);
  DECLARE_MESSAGE_MAP()
};

// The frame of the first view the start-up opens: its close is ignored.
extern HWND g_hProtectedChildFrame;
// The main frame's full-screen size while full-screen mode is on (empty otherwise).
extern SIZE g_szFullScreen;
