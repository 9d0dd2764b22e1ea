// The fastest-host wait dialog: its address list, the fastest of three answering addresses
// chosen from the real dialog 626, and Cancel when none answers.
#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <thread>

#include "commdlg/fasthostdlg.h"
#include "comm/proxy.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "platform/wnd/wndtest.h"
#include "tests/comm_probe/probehost.h"
#include "tests/platform_wnd/testapp.h"

namespace {

// Checks how the fastest-host dialog reads its address list, then lets the real dialog probe
// scripted hosts on loopback ports. Each dialog test starts its ProbeHosts first, builds the list
// from their free ports and passes it to the dialog. Run pumps messages from inside the modal loop
// until a host is chosen, the window goes or time runs out. The hosts are declared before the
// dialog, so they outlive it.
TEST(FastHostList, EntriesWithPortsDefaultsAndSkippedOnes) {
  // Spaces around an entry are trimmed and a missing port becomes 7709. Dropped are the empty
  // entry, the one with a space inside, ports 0, 99999 and x, and the one without an address,
  // which leaves three.
  auto e = ParseFastHostList(" 10.0.0.1:7711 ;;hq.example.cn; bad entry:1;1.2.3.4:0;5.6.7.8:99999;"
                             "9.9.9.9:x;:7709;8.8.8.8");
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].text, "10.0.0.1:7711");
  EXPECT_EQ(e[0].address, "10.0.0.1");
  EXPECT_EQ(e[0].port, 7711);
  EXPECT_EQ(e[1].address, "hq.example.cn");
  EXPECT_EQ(e[1].port, 7709);
  EXPECT_EQ(e[2].text, "8.8.8.8");
  EXPECT_TRUE(ParseFastHostList(nullptr).empty());
}

class FastHostDlgTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureQApp();
    if (!s_res) s_res = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  }
  void SetUp() override {
    ASSERT_NE(s_res, nullptr) << QelLastModuleError();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(s_res));
    g_ProxySettings = ProxySettings{};
  }
  // Runs the dialog, pumping until it ends by itself.
  int Run(CFastHostDlg& dlg, std::string* shownText) {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(626, [&](CWnd* w) {
      // The text is read before any pumping, while the dialog cannot yet have closed.
      char buf[256];
      ::GetWindowText(::GetDlgItem(w->m_hWnd, CFastHostDlg::kIdcText), buf, sizeof buf);
      *shownText = QelToUtf8(buf, kQelAnsiCodePage);
      auto t = std::chrono::steady_clock::now();
      // Pumping lets the dialog go on working while this handler holds the thread; the four
      // seconds keep a dialog that never ends from hanging the test.
      while (::IsWindow(w->m_hWnd) && ::IsWindowVisible(w->m_hWnd) &&
             std::chrono::steady_clock::now() - t < std::chrono::seconds(4)) {
        QelTest::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!dlg.GetChosen().empty()) break;
      }
    });
    return (int)dlg.DoModal();
  }
  static HMODULE s_res;
};
HMODULE FastHostDlgTest::s_res = nullptr;

TEST_F(FastHostDlgTest, ChoosesTheFastestAnsweringAddress) {
  // All but the silent host report the same load, so only the delay decides. The fast one stands
  // last in the list, so taking the first entry or the first answer in list order would fail.
  ProbeHost slow(300, 1, 10), fast(0, 1, 10), silent(-1, 0, 0);
  std::string list = "127.0.0.1:" + std::to_string(slow.Port()) + ";127.0.0.1:" +
                     std::to_string(silent.Port()) + ";127.0.0.1:" + std::to_string(fast.Port());
  CFastHostDlg dlg("正在查找最快的主站...", list.c_str());
  std::string shown;
  EXPECT_EQ(Run(dlg, &shown), IDOK);
  // A u8 literal is made of char8_t in C++20, hence the cast for comparing it with a std::string.
  EXPECT_EQ(shown, reinterpret_cast<const char*>(u8"正在查找最快的主站..."));
  EXPECT_EQ(dlg.GetChosen(), "127.0.0.1:" + std::to_string(fast.Port()));
  EXPECT_EQ(dlg.GetChosenPort(), fast.Port());
}

TEST_F(FastHostDlgTest, NoAnsweringAddressEndsWithCancel) {
  // Serve answers whatever request it gets, whatever its kind, so the extended host is ruled out
  // by its greeting alone.
  ProbeHost silent(-1, 0, 0), extended(0, 1, 1, 1);
  // An extended host does not answer the quote probe of this list.
  std::string list = "127.0.0.1:" + std::to_string(silent.Port()) + ";127.0.0.1:" +
                     std::to_string(extended.Port());
  CFastHostDlg dlg("", list.c_str());
  std::string shown;
  EXPECT_EQ(Run(dlg, &shown), IDCANCEL);
  EXPECT_EQ(dlg.GetChosen(), "");
}

}  // namespace
