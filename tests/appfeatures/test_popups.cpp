// The start-up pop-ups and the About window from their templates in the resource library: the
// splash window and its message filter, the tip of the day, the self-closing message, the About
// dialog's edition line, its AboutURL road and the credits loop; the progress pop-up.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/editions.h"
#include "app/features/aboutdlg.h"
#include "app/features/autoclosemsg.h"
#include "app/features/logopop.h"
#include "app/features/progresspopupwnd.h"
#include "app/features/splash.h"
#include "app/features/tipdlg.h"
#include "app/settings/brokerpages.h"
#include "app/settings/usersettings.h"
#include "app/util/progresspopup.h"
#include "app/util/tradstr.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/testfolders.h"
#include "tests/platform_wnd/testapp.h"
#include "trade/modulehost.h"

using QelCtlTest::Scope;

namespace {

// Turns text in the kQelAnsiCodePage code page into UTF-8, so that what a control shows can be
// compared with the UTF-8 literals below.
std::string U8(const std::string& big5) { return QelToUtf8(big5, kQelAnsiCodePage); }
// A u8 literal has type char8_t in C++20 and does not convert to std::string; the cast keeps its
// UTF-8 bytes as they are.
std::string S(const char8_t* s) { return reinterpret_cast<const char*>(s); }
// Reads a control's text as UTF-8. The buffer starts zeroed, so a call that writes nothing gives
// an empty string; a text longer than the buffer cannot be compared whole.
std::string TextOf(CWnd* dlg, int id) {
  char buf[2048] = {};
  dlg->GetDlgItemText(id, buf, sizeof buf);
  return U8(buf);
}

// Gives the tests a folder of their own as working directory and the resource library as the
// source of the dialog templates. The tests write files by relative name, such as Tips.dat, and
// rely on that directory.
class PopupsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureQApp();
    // The handle is static and loaded once for the suite; the null check keeps a repeated run of
    // the suite from loading it again.
    if (!s_res) s_res = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  }
  void SetUp() override {
    ASSERT_NE(s_res, nullptr) << QelLastModuleError();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(s_res));
    m_root = MakeTestRoot("popups", {"K0002"});
    SetTestFolders(m_root, kTestConnectCfg);
    // The empty section leaves AboutURL and HQSourceInfo unset; a test that needs one of them
    // rewrites the file before it opens the About window.
    std::ofstream(m_root + "/Connect.cfg") << "[Other]\r\n";
    // Saved before the change of directory, since TearDown has to return to it.
    m_oldDir = std::filesystem::current_path();
    std::filesystem::current_path(m_root);
    // The user settings are global to the process, so values left by an earlier tip test are
    // cleared here.
    UserSettings.StartTips = 0;
    UserSettings.TipFilePos = 0;
  }
  void TearDown() override {
    // Closes a splash that a test stopped by a failed assertion may have left open. The working
    // directory is then moved out of m_root before that folder is deleted.
    HideSplash();
    std::filesystem::current_path(m_oldDir);
    std::filesystem::remove_all(m_root);
  }
  std::string m_root;
  std::filesystem::path m_oldDir;
  static HMODULE s_res;
};
HMODULE PopupsTest::s_res = nullptr;

// Hands the splash filter a message that carries just its number, the other fields being zero. 1
// means the filter took the message, 0 that it goes on to the program.
int Filter(UINT message) {
  MSG m{};
  m.message = message;
  return SplashFilterMessage(&m);
}

}  // namespace

TEST_F(PopupsTest, SplashShowsOnceAndTheFirstClickOrKeyClosesItAndIsConsumed) {
  ShowSplash(nullptr);
  EXPECT_EQ(g_pSplashWnd, nullptr) << "no load.bmp, no splash window";
  EXPECT_EQ(Filter(WM_KEYDOWN), 0);

  // Width and height differ, so the size checks below would also notice the two being swapped.
  QImage pic(40, 30, QImage::Format_RGB32);
  pic.fill(Qt::blue);
  ASSERT_TRUE(pic.save(QString::fromStdString(m_root + "/load.bmp"), "BMP"));
  ShowSplash(nullptr);
  ASSERT_NE(g_pSplashWnd, nullptr);
  // Kept to compare with the global after the second ShowSplash: the same pointer means the window
  // was not replaced.
  CSplashWnd* first = g_pSplashWnd;
  ShowSplash(nullptr);
  EXPECT_EQ(g_pSplashWnd, first) << "one splash window at most";
  RECT r;
  first->GetWindowRect(&r);
  EXPECT_EQ(r.right - r.left, 40);
  EXPECT_EQ(r.bottom - r.top, 30);

  // A mouse move or a key release leaves it; a key press closes it and is taken.
  EXPECT_EQ(Filter(WM_MOUSEMOVE), 0);
  EXPECT_EQ(Filter(WM_KEYUP), 0);
  EXPECT_NE(g_pSplashWnd, nullptr);
  EXPECT_EQ(Filter(WM_KEYDOWN), 1);
  EXPECT_EQ(g_pSplashWnd, nullptr);
  EXPECT_EQ(Filter(WM_KEYDOWN), 0) << "the next key goes on to the program";

  // A click outside the client area, a key pressed with Alt and the middle button count as well.
  // Every round opens a new splash because the round before closed its own.
  for (UINT m : {WM_NCRBUTTONDOWN, WM_SYSKEYDOWN, WM_MBUTTONDOWN}) {
    ShowSplash(nullptr);
    ASSERT_NE(g_pSplashWnd, nullptr);
    EXPECT_EQ(Filter(m), 1) << m;
    EXPECT_EQ(g_pSplashWnd, nullptr);
  }
}

// The tip number is a zero-based index. With three tips the start value 5 is out of range and
// gives the first tip, not 5 mod 3 = 2, the third. Previous stays on index 0, Next twice reaches
// index 2, and OK stores 2 along with the start-up check box.
TEST_F(PopupsTest, TipOfTheDayFollowsTheTipNumberAndWrapsToTheFirst) {
  std::ofstream("Tips.dat") << "first tip\r\nsecond tip\r\nthird tip\r\n";
  UserSettings.TipFilePos = 5;
  UserSettings.StartTips = 0;
  Scope scope;
  std::vector<std::string> shown;
  // The handler is registered ahead of DoModal, which does not return until the dialog ends; the
  // handler's last press ends it.
  scope.AnswerDialog(CTipDlg::IDD, [&](CWnd* d) {
    shown.push_back(TextOf(d, CTipDlg::kIdcText));
    QelCtlTest::Press(d, CTipDlg::kIdcPrev);   // on the first tip: stays there
    shown.push_back(TextOf(d, CTipDlg::kIdcText));
    QelCtlTest::Press(d, CTipDlg::kIdcNext);
    QelCtlTest::Press(d, CTipDlg::kIdcNext);
    shown.push_back(TextOf(d, CTipDlg::kIdcText));
    d->CheckDlgButton(CTipDlg::kIdcStartup, BST_CHECKED);
    QelCtlTest::Press(d, IDOK);
  });
  {
    CTipDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
  ASSERT_EQ(shown.size(), 3u);
  // The dialog puts a line break and three spaces before the tip; they are part of the expected
  // text.
  EXPECT_EQ(shown[0], "\n   first tip");
  EXPECT_EQ(shown[1], "\n   first tip");
  EXPECT_EQ(shown[2], "\n   third tip");
  EXPECT_EQ(UserSettings.TipFilePos, 2);
  EXPECT_EQ(UserSettings.StartTips, 1);
}

TEST_F(PopupsTest, MissingOrEmptyTipsFile) {
  Scope scope;
  // Both start as true, so the test also fails if the handler never runs.
  bool prevEnabled = true, nextEnabled = true;
  std::string text;
  scope.AnswerDialog(CTipDlg::IDD, [&](CWnd* d) {
    prevEnabled = d->GetDlgItem(CTipDlg::kIdcPrev)->IsWindowEnabled();
    nextEnabled = d->GetDlgItem(CTipDlg::kIdcNext)->IsWindowEnabled();
    text = TextOf(d, CTipDlg::kIdcText);
    QelCtlTest::Press(d, IDCANCEL);
  });
  {
    CTipDlg dlg;
    dlg.DoModal();
  }
  EXPECT_FALSE(prevEnabled);
  EXPECT_FALSE(nextEnabled);
  EXPECT_EQ(text, S(u8"每日一帖文件Tips.txt不存在!"));

  // Opening and closing the stream leaves an existing file of zero length, the second case of this
  // test.
  std::ofstream("Tips.dat").close();
  UserSettings.TipFilePos = 3;
  CTipDlg empty;
  // Asked of a dialog object without a window. The call also resets the stored tip number, here
  // from 3 to 0, which the next check relies on.
  EXPECT_EQ(empty.CurrentTip(), "Tips文件中没有内容。");
  EXPECT_EQ(UserSettings.TipFilePos, 0);
}

// The program folder ships its tips: every line one tip, shown converted for display.
TEST_F(PopupsTest, TheShippedTipsAreShown) {
  std::filesystem::copy_file(QEL_PROGRAM_DIR "/Tips.dat", "Tips.dat",
                             std::filesystem::copy_options::overwrite_existing);
  // Index 1 is the second line of the file, so a dialog that ignored the stored number would show
  // another tip.
  UserSettings.TipFilePos = 1;
  Scope scope;
  std::string text;
  scope.AnswerDialog(CTipDlg::IDD, [&](CWnd* d) {
    text = TextOf(d, CTipDlg::kIdcText);
    QelCtlTest::Press(d, IDCANCEL);
  });
  {
    CTipDlg dlg;
    dlg.DoModal();
  }
  // The expected text takes the same road as the shown one: ToTradStr converts it for display,
  // then U8 brings it to UTF-8.
  EXPECT_EQ(text, U8((std::string("\n   ") +
                      ToTradStr("在行情报价表中按回车键进入该品种的分析图,按F5键在分时图和K线图之间切换."))
                         .c_str()));
  UserSettings.TipFilePos = 0;
}

// Drives the countdown by calling Tick directly, so no real seconds pass. From 300 the first tick
// leaves 299, which is 4 * 60 + 59 and reads 04:59; from 1 it leaves 0, reads 00:00 and ends the
// dialog at once.
TEST_F(PopupsTest, CountdownShowsMinutesAndSecondsAndEndsAsOk) {
  struct Case {
    int seconds;
    const char* afterOne;
  } cases[] = {{60, "00:59"}, {300, "04:59"}, {1, "00:00"}};
  for (const Case& c : cases) {
    Scope scope;
    std::string first;
    int ticksToEnd = 0;
    scope.AnswerDialog(CAutoCloseMsgDlg::IDD, [&](CWnd* d) {
      auto* dlg = static_cast<CAutoCloseMsgDlg*>(d);
      dlg->Tick();
      first = TextOf(d, CAutoCloseMsgDlg::kIdcCountdown);
      ticksToEnd = 1;
      // The window is checked before the counter because a tick may close the dialog. The bound of
      // 1000 lies above the longest case, 300, and stops a countdown that never ends.
      while (d->GetSafeHwnd() && ::IsWindowVisible(d->m_hWnd) && dlg->m_nSeconds > 0 && ticksToEnd < 1000) {
        dlg->Tick();
        ++ticksToEnd;
      }
    });
    CAutoCloseMsgDlg dlg;
    dlg.m_strMessage = "x";
    dlg.m_nSeconds = c.seconds;
    // The handler presses no button, so IDOK has to come from the countdown itself.
    EXPECT_EQ(dlg.DoModal(), IDOK) << c.seconds;
    EXPECT_EQ(first, c.afterOne) << c.seconds;
    EXPECT_EQ(ticksToEnd, c.seconds) << "it closes on the tick that reaches 0";
    EXPECT_FALSE(scope.Log().back().leftOpen);
  }
}

TEST(AboutText, EditionLineNamesTheFeaturesInOrder) {
  // Three switches and the text they give. Each part brings its own leading space after the line
  // break, and the QS01 set below appears just where cloud is 1.
  struct Case {
    int cloud, infoMore, qyb;
    const char* text;
  } cases[] = {{0, 0, 0, ""},
               {0, 1, 0, "\r\n 增强版资讯"},
               {1, 1, 1, "\r\n 支持云行情,QS01 增强版资讯 全赢版交易"},
               {0, 0, 1, "\r\n 全赢版交易"}};
  std::snprintf(g_CloudQSID, sizeof g_CloudQSID, "QS01");
  for (const Case& c : cases) {
    g_SupportCloudHQ = c.cloud;
    g_HasQELInfoMore = c.infoMore;
    g_QSQYB = c.qyb;
    EXPECT_EQ(AboutEditionText(), c.text);
  }
  // These switches are globals of the process; they go back to 0 so that later tests see no
  // edition features.
  g_SupportCloudHQ = g_HasQELInfoMore = g_QSQYB = 0;
}

// The engine's line depends on whether its library is loaded in this process at the time of the
// call, so the text is asked for before loading, while loaded and after release.
TEST(AboutText, BuildLinesNameTheDataEngineOnceItIsLoaded) {
  EXPECT_EQ(AboutBuildText("260101").find("Pruv"), std::string::npos);
  HMODULE engine = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Wunsa.dll").c_str());
  ASSERT_NE(engine, nullptr) << QelLastModuleError();
  EXPECT_EQ(AboutBuildText("260101"), "行情主内核:5.891 Build:260101\r\nPruv内核:1.00");
  // The last check holds if this drops the final reference; a second holder in the process would
  // keep the library loaded and its line in the text.
  FreeLibrary(engine);
  EXPECT_EQ(AboutBuildText("260101").find("Pruv"), std::string::npos);
}

TEST_F(PopupsTest, AboutUrlOpensThePageInsteadOfTheDialog) {
  // A stand-in for the desktop's opener records what it was asked to open.
  const std::string bin = m_root + "/bin";
  std::filesystem::create_directories(bin);
  const std::string opened = m_root + "/opened.txt";
  {
    std::ofstream f(bin + "/xdg-open");
    f << "#!/bin/sh\necho \"$1\" > '" << opened << "'\n";
  }
  // The search along PATH runs a file only if it has the execute permission, which a newly written
  // file lacks.
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  // Copied into a string because the pointer from getenv may become invalid once setenv changes
  // the variable.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
  std::ofstream(m_root + "/Connect.cfg") << "[Other]\r\nAboutURL=http://about.example/page\r\n";
  Scope scope;
  RunAbout();
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(scope.Count(QelCtlTest::Kind::Dialog), 0);
  std::string got;
  // The opener may still be running when RunAbout returns. The loop polls up to 500 times 10 ms,
  // about five seconds, and treats a file that is missing or still empty as not ready.
  for (int i = 0; i < 500 && got.empty(); ++i) {
    std::ifstream in(opened);
    std::getline(in, got);
    if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(got, "http://about.example/page");
}

TEST_F(PopupsTest, AboutShowsTheInstallationAndTheCreditsToggleAndLoop) {
  std::ofstream(m_root + "/risk.txt") << "风险提示";
  std::ofstream(m_root + "/Connect.cfg") << "[Other]\r\nHQSourceInfo=demo source\r\n";
  Scope scope;
  std::string version, source, risk, memory, buttonOn, buttonOff;
  bool riskHiddenWithCredits = false, riskBack = false, creditsButtonHidden = false;
  std::vector<int> order;
  scope.AnswerDialog(CAboutDlg::IDD, [&](CWnd* d) {
    auto* about = static_cast<CAboutDlg*>(d);
    version = TextOf(d, CAboutDlg::kIdcVersion);
    source = TextOf(d, CAboutDlg::kIdcSource);
    risk = TextOf(d, CAboutDlg::kIdcRisk);
    memory = TextOf(d, CAboutDlg::kIdcMemory);
    creditsButtonHidden = !::IsWindowVisible(d->GetDlgItem(CAboutDlg::kIdcCredits)->m_hWnd);
    // The credits button is hidden in the resource: its command comes from the credits timer.
    d->SendMessage(WM_COMMAND, CAboutDlg::kIdcCredits, 0);
    buttonOn = TextOf(d, CAboutDlg::kIdcCredits);
    riskHiddenWithCredits = !::IsWindowVisible(d->GetDlgItem(CAboutDlg::kIdcRisk)->m_hWnd);
    // Asked for after the command that switches the credits on. If it is null, order stays empty
    // and the final comparison fails.
    CCreditsDlg* credits = about->Credits();
    if (credits) {
      // The line index after each line taken, over more than one round of the ten lines.
      int last = credits->NextLine();
      // Twelve changes cover one full round of ten and two more. The tick bound ends the loop if
      // the credits stop advancing.
      for (int tick = 0; tick < 20000 && order.size() < 12 && !credits->Stopped(); ++tick) {
        credits->Tick();
        // A tick that leaves the index unchanged is not recorded, so the result does not depend on
        // how many ticks a line takes.
        if (credits->NextLine() != last) order.push_back(last = credits->NextLine());
      }
    }
    // The same command switches the credits off again: the button gets its other caption and the
    // risk text returns.
    d->SendMessage(WM_COMMAND, CAboutDlg::kIdcCredits, 0);
    buttonOff = TextOf(d, CAboutDlg::kIdcCredits);
    riskBack = ::IsWindowVisible(d->GetDlgItem(CAboutDlg::kIdcRisk)->m_hWnd);
    QelCtlTest::Press(d, IDOK);
  });
  CAboutDlg dlg;
  dlg.DoModal();
  EXPECT_NE(version.find("V"), std::string::npos);
  EXPECT_EQ(source, "demo source");
  EXPECT_EQ(risk, S(u8"\r\n風險提示"));
  EXPECT_NE(memory.find("MB"), std::string::npos);
  EXPECT_TRUE(creditsButtonHidden);
  EXPECT_EQ(buttonOn, S(u8"版權信息"));
  EXPECT_TRUE(riskHiddenWithCredits);
  EXPECT_EQ(buttonOff, S(u8"協作團隊"));
  EXPECT_TRUE(riskBack);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2})) << "the tenth line wraps to the first";
}

// ShowLogoGif returns 0 without a dialog when the picture is missing or the switch is off, and 1
// once it has shown it. The two refusals come first, so the dialog count of 0 covers both.
TEST_F(PopupsTest, LogoPopUpTakesThePicturesSizeAndReleasesItOnItsTimer) {
  g_BrokerPages.ShowLogoGIF = 1;
  Scope scope;
  EXPECT_EQ(ShowLogoGif(), 0) << "no logo.gif";
  // A one-pixel GIF.
  const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff,
                               '!', 0xf9, 4, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
  // The temporary stream is closed at the end of this statement, so the whole picture is on disk
  // before ShowLogoGif looks for it.
  std::ofstream(m_root + "/logo.gif", std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);
  g_BrokerPages.ShowLogoGIF = 0;
  EXPECT_EQ(ShowLogoGif(), 0) << "switched off in the broker file";
  EXPECT_EQ(scope.Count(QelCtlTest::Kind::Dialog), 0);

  g_BrokerPages.ShowLogoGIF = 1;
  SetModuleHostDirs(QEL_PROGRAM_DIR, (m_root + "/K0002/").c_str());
  ASSERT_TRUE(LoadImageDll());
  ASSERT_NE(g_ModuleEntry.pNewGP, nullptr);
  bool hadPicture = false, releasedBeforeEnd = false;
  RECT rc{};
  scope.AnswerDialog(CLogoPopDlg::IDD, [&](CWnd* d) {
    auto* dlg = static_cast<CLogoPopDlg*>(d);
    hadPicture = dlg->Picture() != nullptr;
    d->GetWindowRect(&rc);
    // Sends the timer message by hand instead of waiting for the timer; the pump after it handles
    // what the closing posted, and the picture is checked while the dialog object still exists.
    d->SendMessage(WM_TIMER, CLogoPopDlg::kTimerClose, 0);
    QelTest::Pump();
    releasedBeforeEnd = dlg->Picture() == nullptr;
  });
  EXPECT_EQ(ShowLogoGif(), 1);
  EXPECT_TRUE(hadPicture);
  EXPECT_EQ(rc.right - rc.left, 1);
  EXPECT_EQ(rc.bottom - rc.top, 1);
  EXPECT_TRUE(releasedBeforeEnd);
  ASSERT_NE(scope.Last(QelCtlTest::Kind::Dialog), nullptr);
  EXPECT_FALSE(scope.Last(QelCtlTest::Kind::Dialog)->leftOpen) << "its own timer closed it";
  // Comes after the dialog has ended and released its picture; it pairs with LoadImageDll above.
  FreeImageDll();
}

// The installed progress pop-up is the toolkit's window: shown with its title over a disabled
// owner while open, gone and the owner enabled again once released.
TEST_F(PopupsTest, ProgressPopupShowsTheWindowAndReleasingItClosesIt) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  // Without an installed maker no pop-up is created and the caller gets null, which callers have
  // to allow for.
  EXPECT_EQ(OpenProgressPopup(owner.m_hWnd, "t", "Progress", TRUE), nullptr) << "none installed";
  InstallProgressPopupWindow();
  std::unique_ptr<CProgressPopup> popup = OpenProgressPopup(owner.m_hWnd, "正在计算,请稍等...", "Progress", TRUE);
  ASSERT_NE(popup, nullptr);
  popup->SetRange(0, 10);
  popup->StepIt();
  EXPECT_FALSE(popup->Pump());
  // The handle is taken while the pop-up is open, so that IsWindow can be asked about it after the
  // release.
  HWND shown = ::FindWindow(nullptr, "Progress");
  EXPECT_NE(shown, nullptr);
  EXPECT_FALSE(owner.IsWindowEnabled());
  popup.reset();
  EXPECT_FALSE(::IsWindow(shown));
  EXPECT_TRUE(owner.IsWindowEnabled());
  // The maker is global to the process; clearing it restores the state that the first check of
  // this test expects.
  SetProgressPopupMaker(nullptr);
  owner.DestroyWindow();
}
