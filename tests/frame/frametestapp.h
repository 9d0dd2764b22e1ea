// The application object of the frame tests (one a process) with the composite view's document
// template, and a main frame made and shown for a test.
#pragma once

#include "frame/childframe.h"
#include "frame/mainframe.h"
#include "platform/docview/doctemplate.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/resourcelib.h"
#include "units/comview.h"

#include <vector>

// A composite view that records the show-in-view messages it gets (2229, 2231, 2234, commands
// the re-layout 2238 and the pushed quotes 2233), message and wparam.
class CRecComView : public CComView {
  DECLARE_DYNCREATE(CRecComView)
 public:
  struct Got {
    UINT msg;
    WPARAM w;
  };
  static std::vector<Got>& Log();
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override;
};

class CFrameTestApp : public CWinApp {
 public:
  CFrameTestApp() : CWinApp("QelWTest") {}
};

// The application with one template "Com" of the recording composite view, made once.
inline CFrameTestApp& FrameTestApp() {
  static CFrameTestApp app;
  static bool made = false;
  if (!made) {
    made = true;
    UseTestResourceLibrary();   // the template reads its strings from it
    app.AddDocTemplate(new CMultiDocTemplate(449, RUNTIME_CLASS(CComDoc), RUNTIME_CLASS(CChildFrame),
                                             RUNTIME_CLASS(CRecComView)));
  }
  return app;
}

// A main frame from resource 128, shown at 1024 x 700 and made the application's main window.
inline CMainFrame* MakeShownMainFrame(CFrameTestApp& app) {
  UseTestResourceLibrary();
  auto* frame = new CMainFrame;
  if (!frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return nullptr;
  app.m_pMainWnd = frame;
  frame->MoveWindow(0, 0, 1024, 700);
  frame->ShowWindow(SW_SHOW);
  return frame;
}

inline void CloseMainFrame(CFrameTestApp& app) {
  if (app.m_pMainWnd && app.m_pMainWnd->GetSafeHwnd()) app.m_pMainWnd->DestroyWindow();
  app.m_pMainWnd = nullptr;
  QelTest::Pump();
}
