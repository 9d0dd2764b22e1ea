// The communication-settings dialog 1449 from its template: a new quote host and a proxy are
// saved and give IDOK; OK without a change gives IDCANCEL; a locked proxy stays as it was; a
// proxy without an address is refused and the dialog stays open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "commdlg/commsetdlg.h"
#include "comm/hostlist.h"
#include "comm/loginconfig.h"
#include "comm/proxy.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/module.h"
#include "platform/sys/profile.h"
#include "platform/sys/resource.h"
#include "platform/wnd/winapi.h"
#include "tests/common/testfolders.h"
#include "tests/platform_wnd/testapp.h"

namespace fs = std::filesystem;

namespace {

// Runs the real communication-settings dialog in a scratch folder and compares what it leaves in
// memory with what it leaves on disk. SetUp takes the resources from the program's DLL, writes a
// small Connect.cfg and resets the global proxy, login and host-list data that the dialog works
// on. Run then sets the controls from inside the modal dialog and presses OK, and the tests read
// the same globals afterwards. Because those globals belong to the whole test program, TearDown
// clears the lists and the proxy again.
class CommSetDlgTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureQApp();
    // The handle is kept for the whole run and not freed, so a repeated suite finds it set and
    // does not load the DLL twice.
    if (!s_res) s_res = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  }
  void SetUp() override {
    // A fatal failure here skips the test body, but TearDown still runs, with m_root empty.
    ASSERT_NE(s_res, nullptr) << QelLastModuleError();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(s_res));
    m_root = MakeTestRoot("commset", {"K0002"});
    SetTestFolders(m_root, kTestConnectCfg);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a dialog opens.
    std::ofstream(m_root + "/Connect.cfg") << "[HQHOST]\r\nPrimaryHost=0\r\n";
    g_ProxySettings = ProxySettings{};
    g_LoginCfg = LoginConfig{};
    HostList& l = g_HostLists[kListHq];
    l = HostList();
    l.nCount = 3;
    for (int i = 0; i < 3; ++i) {
      std::snprintf(l.Hosts[i].Name, sizeof l.Hosts[i].Name, "host%d", i);
      std::snprintf(l.Hosts[i].Address, sizeof l.Hosts[i].Address, "10.0.0.%d", i + 1);
      l.Hosts[i].nPort = 7709;
    }
  }
  void TearDown() override {
    for (HostList& l : g_HostLists) l = HostList();
    g_ProxySettings = ProxySettings{};
    fs::remove_all(m_root);
  }
  // Runs the dialog; `answer` sets its controls, then OK is pressed.
  int Run(CCommSetDlg& dlg, std::function<void(HWND)> answer, bool* stayedOpen = nullptr) {
    // Both answers must be registered before DoModal, which does not return until the dialog ends.
    QelCtlTest::Scope scope;
    scope.AnswerNextBox(IDOK);
    scope.AnswerDialog(1449, [&](CWnd* w) {
      HWND h = w->m_hWnd;
      answer(h);
      ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(h, IDOK));
      // SendMessage returns only after the dialog has handled OK, so a window that is still
      // visible here means that OK was refused.
      if (stayedOpen) *stayedOpen = ::IsWindow(h) && ::IsWindowVisible(h);
    });
    return (int)dlg.DoModal();
  }
  std::string m_root;
  static HMODULE s_res;
};
HMODULE CommSetDlgTest::s_res = nullptr;

// BM_SETCHECK changes the tick without notifying the parent, so the click is sent as well to make
// the dialog's own handler run.
void Check(HWND dlg, int id, bool on) {
  HWND b = ::GetDlgItem(dlg, id);
  ::SendMessage(b, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)b);
}

TEST_F(CommSetDlgTest, AChangedHostAndProxyAreSavedAndGiveOk) {
  CCommSetDlg dlg(TRUE, FALSE);
  EXPECT_EQ(IDOK, Run(dlg, [](HWND h) {
              ::SendMessage(::GetDlgItem(h, CCommSetDlg::kIdcQuoteHost), CB_SETCURSEL, 2, 0);
              Check(h, CCommSetDlg::kIdcUseProxy, true);
              ::SendMessage(::GetDlgItem(h, CCommSetDlg::kIdcProxyKind), CB_SETCURSEL, 2, 0);
              ::SetDlgItemText(h, CCommSetDlg::kIdcProxyAddr, "proxy.example");
              ::SetDlgItemText(h, CCommSetDlg::kIdcProxyPort, "3128");
            }));
  EXPECT_EQ(2, g_HostLists[kListHq].nCurrent);
  char value[16];
  // The default is empty, so a missing key cannot pass for the expected 2.
  GetPrivateProfileString("HQHOST", "PrimaryHost", "", value, sizeof value, g_ConnectCfg);
  EXPECT_STREQ("2", value);
  EXPECT_EQ(1, g_ProxySettings.bUseProxy);
  EXPECT_EQ(kProxyHttp, g_ProxySettings.nKind);
  EXPECT_STREQ("proxy.example", g_ProxySettings.szAddress);
  EXPECT_EQ(3128, g_ProxySettings.nPort);
  // Reading into a fresh structure proves that the proxy was stored, not just set in
  // g_ProxySettings.
  ProxySettings saved;
  ReadProxySettings(&saved);
  EXPECT_STREQ("proxy.example", saved.szAddress);
  EXPECT_EQ(3128, saved.nPort);

  // Shown again and OK without a change: nothing changed.
  CCommSetDlg again(TRUE, FALSE);
  EXPECT_EQ(IDCANCEL, Run(again, [](HWND) {}));
}

TEST_F(CommSetDlgTest, ALockedProxyStaysAndAProxyWithoutAddressIsRefused) {
  CCommSetDlg locked(FALSE, TRUE);
  // A disabled control still takes sent messages, so the tick does reach the box; the dialog has
  // to ignore it when OK is pressed.
  EXPECT_EQ(IDCANCEL, Run(locked, [](HWND h) {
              EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, CCommSetDlg::kIdcUseProxy)));
              Check(h, CCommSetDlg::kIdcUseProxy, true);
            }));
  EXPECT_EQ(0, g_ProxySettings.bUseProxy);

  CCommSetDlg open(FALSE, FALSE);
  // Starts as false, so the test also fails if the handler never runs.
  bool stayed = false;
  // SetUp cleared the proxy, so ticking the box alone asks for a proxy with an empty address.
  Run(open, [](HWND h) { Check(h, CCommSetDlg::kIdcUseProxy, true); }, &stayed);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(0, g_ProxySettings.bUseProxy);
}

}  // namespace
