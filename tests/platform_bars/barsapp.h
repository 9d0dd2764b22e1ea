// The frame of the bar tests: a popup frame (no window manager's frame, so its pictures are the
// same everywhere) with a tool bar from the test resources, a status bar with the key indicators,
// and the command and update handlers the tests watch.
#pragma once

#include <QApplication>

#include <vector>

#include "platform/ctl/bars.h"
#include "platform/docview/docview.h"
#include "platform/sys/module.h"
#include "platform/wnd/wndtest.h"

inline void EnsureQApp() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "qel_bars_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  QelNoteUiThread();
}

// The test resources become the resource module for the whole run.
inline HINSTANCE BarsResources() {
  static HINSTANCE module = [] {
    HINSTANCE m = reinterpret_cast<HINSTANCE>(LoadLibraryA(QEL_PROGRAM_DIR "/QelBarsTestRes.dll"));
    if (m) AfxSetResourceHandle(m);
    return m;
  }();
  return module;
}

constexpr UINT kCmdOpen = 32771, kCmdSave = 32772, kCmdGrid = 32773, kCmdTools = 32774;
constexpr UINT kToolBar = 410;

class CBarsFrame : public CFrameWnd {
public:
  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;
  std::vector<UINT> commands;
  std::vector<int> dropDowns;
  BOOL saveEnabled = FALSE;
  int gridCheck = 0;
  BOOL handleTools = FALSE;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER |
                                                      CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC) ||
        !m_wndToolBar.LoadToolBar(kToolBar))
      return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 3)) return -1;
    return 0;
  }
  afx_msg void OnCmd(UINT id) { commands.push_back(id); }
  afx_msg void OnUpdateSave(CCmdUI* ui) { ui->Enable(saveEnabled); }
  afx_msg void OnUpdateGrid(CCmdUI* ui) { ui->SetCheck(gridCheck); }
  afx_msg void OnUpdateTools(CCmdUI* ui) {
    if (handleTools) ui->Enable(TRUE);
    else ui->ContinueRouting();
  }
  afx_msg void OnDropDown(NMHDR* nm, LRESULT* result) {
    dropDowns.push_back(reinterpret_cast<NMTOOLBAR*>(nm)->iItem);
    *result = TBDDRET_DEFAULT;
  }
  afx_msg BOOL OnEraseBkgnd(CDC* dc) {
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, RGB(255, 255, 255));
    return TRUE;
  }
  // The idle update of the bars, as the message loop runs it.
  void Idle() {
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    for (CControlBar* b : m_listControlBars)
      if (b->IsFloating()) b->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    QelTest::Pump();
  }
  DECLARE_MESSAGE_MAP()
};


// A frame at a fixed place on the screen, made and shown; deleted with its window.
inline CBarsFrame* MakeFrame(int x = 40, int y = 40, int w = 480, int h = 320) {
  EnsureQApp();
  BarsResources();
  auto* f = new CBarsFrame;
  if (!f->Create(nullptr, "bars", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(x, y, x + w, y + h))) return nullptr;
  f->RecalcLayout();
  QelTest::Pump();
  return f;
}

inline CRect RectIn(CWnd* of, CWnd* in) {
  CRect r;
  of->GetWindowRect(&r);
  in->ScreenToClient(&r);
  return r;
}
