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
#include "comm/commmsg.h"
#include "comm/hostconnect.h"
#include "frame/viewhelpers.h"
#include "units/frameservices.h"

#include <chrono>
#include <cstdio>
#include <thread>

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

// The main frame shown, the answers of the sink's connection handed to it as the program's sink
// does (4045), the quote host marked online as the login leaves it, and the composite view of the
// Shanghai security `code` opened in it (null when any step failed).
template <class Sink>
CComView* OpenLiveComView(CFrameTestApp& app, Sink& sink, const char* code, CMainFrame** frame) {
  std::snprintf(g_PendingShow.code, sizeof g_PendingShow.code, "%s", code);
  g_PendingShow.market = 1;
  *frame = MakeShownMainFrame(app);
  if (!*frame) return nullptr;
  const HWND hFrame = (*frame)->GetSafeHwnd();
  sink.onAnswer = [hFrame](int c, const auto&) {
    SendMessage(hFrame, UM_ANSWER_ARRIVED, static_cast<WPARAM>(c), 0);
  };
  g_bHostOnline[kQuoteHost] = TRUE;
  return static_cast<CComView*>(OpenViewByName("Com"));
}

// Pumps the window messages until the connection has no request left unanswered (at most 5 s);
// true when it got there.
inline bool WaitConnectionIdle(CHostConnect& conn) {
  for (int i = 0; i < 500 && (i < 3 || conn.IsBusy()); ++i) {
    QelTest::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  QelTest::Pump();
  return !conn.IsBusy();
}

inline void CloseMainFrame(CFrameTestApp& app) {
  if (app.m_pMainWnd && app.m_pMainWnd->GetSafeHwnd()) app.m_pMainWnd->DestroyWindow();
  app.m_pMainWnd = nullptr;
  QelTest::Pump();
}
