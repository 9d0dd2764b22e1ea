// The fixture of the keyboard-wizard and internal-command tests: a main frame over a small store
// with recording grid, layout and deep-data views (their templates added once).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/util/tradstr.h"
#include "frame/keyguydlg.h"
#include "frametestapp.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/files.h"
#include "tests/datastore/datastore_fixture.h"
#include "units/comview2.h"
#include "units/padlist.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

// Records what the grid, layout and deep-data views are sent; the layout view also acts on it.
struct RouteLog {
  UINT view;   // 130 grid, 448 layout, 338 deep data
  UINT msg;
  WPARAM w;
  LPARAM l = 0;
};
std::vector<RouteLog>& Routes();

// A program of the program folder that writes its arguments into OUT.
inline std::string RecordingProgram(const std::string& relative, const std::string& out) {
  const std::filesystem::path p = std::filesystem::path(QelOsPath(g_ProgramDir)) / relative;
  const std::string to = QelOsPath(out);
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << "#!/bin/sh\necho \"$#:$*\" > '" << to << ".part' && mv '" << to << ".part' '" << to << "'\n";
  std::filesystem::permissions(p, std::filesystem::perms::owner_all);
  return p.string();
}

// What the program wrote, waited for (empty when it did not run).
inline std::string RecordedArgs(const std::string& out, std::chrono::seconds within) {
  const auto end = std::chrono::steady_clock::now() + within;
  const std::string path = QelOsPath(out);
  while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

class CRecGridView : public CView {
  DECLARE_DYNCREATE(CRecGridView)
 public:
  UINT m_nId = 130;
  ~CRecGridView() override { g_ViewManager.RemoveView(this); }
  void OnDraw(CDC*) override {}
  void OnInitialUpdate() override {
    CView::OnInitialUpdate();
    g_ViewManager.AddView("Grid", this);
  }
  void OnActivateView(BOOL on, CView* a, CView* d) override {
    g_ViewManager.ActivateView(on, this);
    CView::OnActivateView(on, a, d);
  }
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == kMsgShowFunc || m == WM_COMMAND || m == 9001 || m == kMsgShowFuncGp)
      Routes().push_back({m_nId, m, w, l});
    return CView::WindowProc(m, w, l);
  }
};

// The deep-data view ("F9", template 338), recorded the same way.
class CRecF9View : public CRecGridView {
  DECLARE_DYNCREATE(CRecF9View)
 public:
  CRecF9View() { m_nId = 338; }
};

class CRecComView2 : public CComView2 {
  DECLARE_DYNCREATE(CRecComView2)
 public:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == kMsgOpenPad) Routes().push_back({448, m, w, l});
    return CComView2::WindowProc(m, w, l);
  }
};

class KeyGuyWindow : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    std::filesystem::create_directories(m_root + "K0002/pad");
    LoadStore({Stock("000001", "平安银行", 0)},
              {Stock("600000", "浦发银行", 1), Stock("601398", "工商银行", 1)});
    static bool templates = false;
    if (!templates) {
      templates = true;
      app.AddDocTemplate(new CMultiDocTemplate(130, RUNTIME_CLASS(CComDoc),
                                               RUNTIME_CLASS(CChildFrame),
                                               RUNTIME_CLASS(CRecGridView)));
      app.AddDocTemplate(new CMultiDocTemplate(448, RUNTIME_CLASS(CComDoc),
                                               RUNTIME_CLASS(CChildFrame),
                                               RUNTIME_CLASS(CRecComView2)));
      app.AddDocTemplate(new CMultiDocTemplate(338, RUNTIME_CLASS(CComDoc),
                                               RUNTIME_CLASS(CChildFrame),
                                               RUNTIME_CLASS(CRecF9View)));
    }
    frame = MakeShownMainFrame(app);
    ASSERT_NE(nullptr, frame);
    {
      // The frame's start-up takes the store's base reload over; its notices (no base.dbf in
      // the fixture) are answered here, not in a test.
      QelCtlTest::Scope scope;
      for (int i = 0; i < 500 && g_pHqDataMgr->IsBaseInfoThreadRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      QelTest::Pump();
    }
    g_pMainFrame = frame;
    g_bMainFrameCreated = 1;
    CRecComView::Log().clear();
    Routes().clear();
    ClearKeyGuyRecent();
    PadList.clear();
    PadSysCount = PadCloudCount = 0;
  }
  void TearDown() override {
    CloseMainFrame(app);
    g_pMainFrame = nullptr;
    g_ViewManager.Clear();
    g_ViewManager.m_bClosing = FALSE;
    g_ViewManager.m_pActiveView = g_ViewManager.m_pPrevView = nullptr;
    DataStoreTest::TearDown();
  }
  static std::string EditText(CWnd* dlg) {
    CString t;
    dlg->GetDlgItem(kIdcKeyGuyEdit)->GetWindowText(t);
    const char* gb = t.IsEmpty() ? "" : ToSimpStr(t);
    return gb ? gb : "";
  }
  static void Type(CWnd* dlg, const char* gb) {
    dlg->GetDlgItem(kIdcKeyGuyEdit)->SetWindowText(ToTradStr(gb));
  }
  CFrameTestApp& app = FrameTestApp();
  CMainFrame* frame = nullptr;
};
