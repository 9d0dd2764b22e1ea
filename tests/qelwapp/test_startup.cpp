// The application object's start-up and shut-down in a temporary program folder: the command-line
// table, the single-instance guard, and each start-up failure with its own message.
#include <QApplication>
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/notefile.h"
#include "app/predicates.h"
#include "app/rightsrecord.h"
#include "app/settings/usersettings.h"
#include "app/settings/globalobjects.h"
#include "frame/qelwapp.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/codepage.h"
#include "platform/sys/files.h"
#include "platform/sys/mutex.h"
#include "platform/sys/sync.h"
#include "platform/ctl/ctltest.h"
#include "platform/ctl/dialog.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/msgqueue.h"
#include "platform/docview/view.h"
#include "tests/common/testfolders.h"
#include "login/loginstate.h"
#include "login/logodlgclassic.h"
#include "sectors/blocks/customblocks.h"
#include "units/viewmanager.h"
#include "platform/wnd/winapi.h"
#include "platform/net/outsidewire.h"
#include "platform/wnd/outsidelink.h"

namespace fs = std::filesystem;

namespace {

struct Box {
  std::string text;  // as shown (Big5)
  UINT type;
};

const char* const kModules[] = {"Quorvel.dll", "Gosmer.dll", "QelImage.dll", "Preskin.dll",
                                "Jelk.dll",    "Yeltor.dll", "QelRun.dll",   "QelDeep.dll",
                                "Sorvane.exe"};

// A program folder of its own for each test, with the built modules and a Connect.cfg.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string tmpl = MakeTestRoot("w-startup");
    dir_ = tmpl;
    for (const char* m : kModules) {
      fs::path from = fs::path(QEL_PROGRAM_DIR) / m;
      if (fs::exists(from)) fs::copy_file(from, dir_ / m);
    }
    // The formula engine's shipped formula file (its start-up fails without it).
    fs::create_directories(dir_ / "vandel");
    fs::copy_file(fs::path(QEL_PROGRAM_DIR) / "vandel" / "system.fml", dir_ / "vandel" / "system.fml");
    WriteConnect("[Other]\nHasLog=1\n[Version]\nNewJy=6\n");
    WriteVersionFile("[VERSION]\nMAINVERSION=7.20\n", "qel@2@Qelwdq");
    const char embui[] = "[EMBUI]\nQSID=qel\n";
    ASSERT_TRUE(WriteQelIniFile((dir_ / "embui.dai").string().c_str(), "QelEmbUiDai1", embui,
                                sizeof embui - 1));
    // The code tables the login would have fetched: one security a market.
    fs::create_directories(dir_ / "K0002" / "hq_cache");
    for (const char* table : {"szm.tnf", "shm.tnf"})
      std::ofstream(dir_ / "K0002" / "hq_cache" / table, std::ios::binary) << std::string(364, '\0');
    oldCwd_ = fs::current_path();
    fs::current_path(dir_);
    ResetGlobals();
    // The login window (step 35) is answered as a successful login: the start-up goes on.
    if (!QCoreApplication::instance()) {
      static int argc = 1;
      static char name[] = "qelw_startup_test";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
      QelNoteUiThread();
    }
    dialogs_ = std::make_unique<QelCtlTest::Scope>();
    dialogs_->AnswerDialog(11001, [this](CWnd* d) {
      ++logins_;
      if (onLogin_) onLogin_();
      static_cast<CDialog*>(d)->EndDialog(loginResult_);
    });
    QelSetMessageBoxHook([this](HWND, LPCSTR text, LPCSTR, UINT type) {
      boxes_.push_back({text ? text : "", type});
      return answer_;
    });
  }
  void TearDown() override {
    QelSetMessageBoxHook(nullptr);
    dialogs_.reset();
    fs::current_path(oldCwd_);
    fs::remove_all(dir_);
  }

  static void ResetGlobals() {
    std::memset(g_ProgramDir, 0, sizeof g_ProgramDir);
    std::memset(g_UserDir, 0, sizeof g_UserDir);
    ResetEditionSwitches();
    g_bAutoConnect = g_bStartedByTradeProg = g_nLoginMode = 0;
  }

  void WriteConnect(const std::string& text, const char* name = "Connect.cfg") {
    std::ofstream(dir_ / name) << text;
  }
  void WriteVersionFile(const std::string& text, const char* pass) {
    std::string path = (dir_ / "qelw.daq").string();
    ASSERT_TRUE(WriteQelIniFile(path.c_str(), pass, text.data(), text.size()));
  }

  // Runs InitInstance and ExitInstance on a fresh application object; a main window the
  // start-up made is closed in between, as the message loop's end would.
  BOOL Start(const char* cmdLine = "") {
    CQelWApp app;
    app.m_lpCmdLine = const_cast<char*>(cmdLine);
    BOOL ok = app.InitInstance();
    quit_ = app.m_bQuit;
    if (app.m_pMainWnd) {
      mainTitle_.clear();
      CString t;
      app.m_pMainWnd->GetWindowText(t);
      mainTitle_ = t;
      firstView_ = g_ViewManager.m_views.empty() ? "" : g_ViewManager.m_views[0]->GetRuntimeClass()->m_lpszClassName;
      app.m_pMainWnd->DestroyWindow();
      app.m_pMainWnd = nullptr;
    }
    QelPumpMessages();
    app.ExitInstance();
    return ok;
  }

  // The boxes shown, as the GB texts given to AppMessageBox (converted the same way).
  bool Shown(const char* gb) const {
    std::string want = ToTradStr(gb);
    for (const auto& b : boxes_)
      if (b.text == want) return true;
    return false;
  }

  bool ShownStartingWith(const char* gb) const {
    std::string want = ToTradStr(gb);
    for (const auto& b : boxes_)
      if (b.text.rfind(want, 0) == 0) return true;
    return false;
  }

  // Every box shown, readable in a failure message.
  std::string ShownTexts() const {
    std::string all;
    for (const auto& b : boxes_) all += QelToUtf8(b.text, CP_BIG5) + "\n";
    return all;
  }

  fs::path dir_, oldCwd_;
  std::unique_ptr<QelCtlTest::Scope> dialogs_;
  int logins_ = 0;
  std::function<void()> onLogin_;   // run as the login window opens
  int loginResult_ = IDOK;
  std::vector<Box> boxes_;
  int answer_ = IDOK;
  int quit_ = 0;
  std::string mainTitle_, firstView_;
};

TEST_F(StartupTest, CleanInstallationRunsToTheMainFrameAndShutsDownQuietly) {
  EXPECT_TRUE(Start());
  EXPECT_TRUE(boxes_.empty()) << ShownTexts();
  // The main frame's title is the program title with the version; the first view opened is the
  // quote grid.
  EXPECT_EQ(std::string(ToTradStr("Qel集成版V7.20")), mainTitle_);
  EXPECT_EQ("CGridView", firstView_);
  EXPECT_EQ(1, logins_);  // the login window ran once
  EXPECT_EQ(dir_.string(), fs::path(QelOsPath(g_ProgramDir)).parent_path().string());
  // The system log has the version line; the debug log the three shut-down phases.
  std::ifstream sys(dir_ / "K0001" / "qelsys.log");
  std::string all((std::istreambuf_iterator<char>(sys)), {});
  EXPECT_NE(std::string::npos, all.find("版本:V7.20"));
  bool sawExit = false;
  for (const auto& e : fs::directory_iterator(dir_)) {
    if (e.path().filename().string().rfind("qelw_", 0) != 0) continue;
    std::ifstream dbg(e.path());
    std::string d((std::istreambuf_iterator<char>(dbg)), {});
    sawExit = d.find("退出交易模块") != std::string::npos &&
              d.find("退出其它模块") != std::string::npos && d.find("退出程序") != std::string::npos;
  }
  EXPECT_TRUE(sawExit);
}

TEST_F(StartupTest, LowerCaseConnectCfgIsFoundInTheCurrentFolder) {
  fs::remove(dir_ / "Connect.cfg");
  WriteConnect("[Version]\nNewJy=6\n", "connect.cfg");
  Start();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(dir_.string(), fs::path(QelOsPath(g_ProgramDir)).parent_path().string());
}

TEST_F(StartupTest, WithoutConnectCfgTheExecutablesFolderIsTheProgramFolder) {
  fs::remove(dir_ / "Connect.cfg");
  // The first step alone: the rest of the start-up would make its folders in the test's.
  CQelWApp probe;
  probe.FindProgramDir();
  char exeDir[MAX_PATH];
  GetModuleDir(exeDir, sizeof exeDir);
  EXPECT_STREQ(exeDir, g_ProgramDir);
}

TEST_F(StartupTest, SecondInstanceIsRefusedOrAskedAboutByOnlyOne) {
  char name[MAX_PATH + 16];
  {
    // Learn the program folder the start-up will use, then hold its mutex as an instance would.
    CQelWApp probe;
    probe.FindProgramDir();
  }
  BuildInstanceMutexName(g_ProgramDir, name, sizeof name);
  HANDLE other = CreateMutexA(nullptr, FALSE, name);
  ASSERT_NE(nullptr, other);

  WriteConnect("[Other]\nOnlyOne=1\n[Version]\nNewJy=6\n");
  EXPECT_FALSE(Start());
  EXPECT_TRUE(Shown("一个目录下只能运行一个本系统!"));
  EXPECT_EQ(MB_ICONERROR, boxes_.at(0).type & MB_ICONMASK);
  EXPECT_EQ(1, quit_);
  EXPECT_EQ(1u, boxes_.size());

  // Without OnlyOne the user is asked; Cancel quits, OK goes on.
  WriteConnect("[Version]\nNewJy=6\n");
  boxes_.clear();
  answer_ = IDCANCEL;
  EXPECT_FALSE(Start());
  ASSERT_EQ(1u, boxes_.size());
  EXPECT_EQ(MB_ICONWARNING | MB_OKCANCEL, boxes_[0].type);
  EXPECT_EQ(1, quit_);
  boxes_.clear();
  answer_ = IDOK;
  Start();
  EXPECT_EQ(1u, boxes_.size());
  EXPECT_EQ(0, quit_);

  // The companion programs' command lines skip the test.
  WriteConnect("[Other]\nOnlyOne=1\n[Version]\nNewJy=6\n");
  for (const char* cmd : {"nodetect", "/hq", "/HQ", "/Wt", "/wt extra"}) {
    boxes_.clear();
    Start(cmd);
    EXPECT_TRUE(boxes_.empty()) << cmd;
  }
  // "NoDetect" is not "nodetect".
  boxes_.clear();
  Start("NoDetect");
  EXPECT_TRUE(Shown("一个目录下只能运行一个本系统!"));
  CloseHandle(other);
}

TEST_F(StartupTest, CompanionCommandLinesSetTheirFlags) {
  // "/hq" logs in by itself, for quotes only, and keeps that choice out of Connect.cfg.
  WriteConnect("[Other]\nEmbedTabSel=2\nSaveEmbedTabSel=1\n[Version]\nNewJy=6\n");
  Start("/HQ");
  EXPECT_EQ(1, g_bAutoConnect);
  EXPECT_EQ(0, g_bStartedByTradeProg);
  EXPECT_EQ(1, g_nLoginMode);
  EXPECT_EQ(0, g_SaveEmbedTabSel);
  ResetGlobals();
  g_nLoginMode = 2;
  Start("/wT");
  EXPECT_EQ(1, g_bStartedByTradeProg);
  EXPECT_EQ(0, g_nLoginMode);
}

// An older instance in a process of its own hears the companion start's close request through
// its local link: the folder-named message by its name.
TEST_F(StartupTest, CompanionStartAsksTheOlderInstanceToCloseOverItsLink) {
  const std::string folder = OutsideLinkFolder();
  ASSERT_TRUE(EnsurePrivateFolder(folder));
  const std::string path = OutsideSocketPath(folder);
  ::unlink(path.c_str());
  const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(server, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(0, ::bind(server, reinterpret_cast<const sockaddr*>(&addr), sizeof addr));
  ASSERT_EQ(0, ::listen(server, 4));
  std::vector<std::string> heard;
  std::thread older([&] {
    // The first frame of each client until the socket is shut down.
    for (;;) {
      pollfd p{server, POLLIN, 0};
      if (::poll(&p, 1, 60000) <= 0 || !(p.revents & POLLIN)) return;
      const int c = ::accept(server, nullptr, nullptr);
      if (c < 0) return;
      std::vector<uint8_t> in;
      uint8_t buf[512];
      OutsideFrame f;
      size_t used = 0;
      for (;;) {
        pollfd q{c, POLLIN, 0};
        if (::poll(&q, 1, 60000) <= 0) break;
        const ssize_t n = ::read(c, buf, sizeof buf);
        if (n <= 0) break;
        in.insert(in.end(), buf, buf + n);
        const OutsideDecode d = DecodeOutsideFrame(in.data(), in.size(), &f, &used);
        if (d == OutsideDecode::kFrame) heard.push_back(f.name);
        if (d != OutsideDecode::kNeedMore) break;
      }
      ::close(c);
    }
  });
  Start("/hq");
  ::shutdown(server, SHUT_RDWR);
  older.join();
  ::close(server);
  ::unlink(path.c_str());
  char name[MAX_PATH + 32] = {};
  ASSERT_GT(GetWindowMessageName(g_uCloseClientMsg, name, sizeof name), 0);
  EXPECT_NE(std::string(name).find("_CLOSECLIENT"), std::string::npos);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard[0], name);
}

TEST_F(StartupTest, LoginModeAdjustmentsOfTheCustomisation) {
  struct Case {
    const char* embui;
    const char* cmd;
    int mode, autoConnect;
  } cases[] = {
      {"", "", 2, 0},                          // the saved mode stays
      {"FCLogoVersion=1\n", "/hq", 0, 0},      // captions emptied: no login by itself
      {"NoJY=1\n", "", 1, 0},
      {"NoJY=1\nFCLogoVersion=1\n", "", 0, 0},
      {"Sel2Caption=\n", "/hq", 2, 0},          // no quotes-only choice offered
  };
  for (const auto& c : cases) {
    ResetGlobals();
    WriteConnect("[Other]\nEmbedTabSel=2\n[Version]\nNewJy=6\n");
    std::string embui = std::string("[EMBUI]\nQSID=qel\n") + c.embui;
    ASSERT_TRUE(WriteQelIniFile((dir_ / "embui.dai").string().c_str(), "QelEmbUiDai1", embui.data(),
                                embui.size()));
    Start(c.cmd);
    EXPECT_EQ(c.mode, g_nLoginMode) << c.embui << c.cmd;
    EXPECT_EQ(c.autoConnect, g_bAutoConnect) << c.embui << c.cmd;
    EXPECT_EQ(std::strstr(c.embui, "NoJY=1") ? 1 : 0, g_bNoTrading) << c.embui;
  }
}

TEST_F(StartupTest, PostUpdateActionsOnlyWithLowerCaseConnectAndOnlyInsideTheProgramFolder) {
  fs::path outside = dir_.parent_path() / (dir_.filename().string() + "-outside.txt");
  std::ofstream(outside) << "keep";
  std::ofstream(dir_ / "old.txt") << "x";
  std::ofstream(dir_ / "run.sh") << "#!/bin/sh\necho \"$PWD\" > ran.txt\n";
  fs::permissions(dir_ / "run.sh", fs::perms::owner_all);
  WriteConnect("[Version]\nNewJy=6\n[Other]\nAutoupDeleteFile1=old.txt\nAutoupDeleteFile2=../" +
               outside.filename().string() + "\nAutoupRunFile1=run.sh\n");

  Start("Connect");
  EXPECT_TRUE(fs::exists(dir_ / "old.txt"));

  Start("connect");
  EXPECT_FALSE(fs::exists(dir_ / "old.txt"));
  EXPECT_TRUE(fs::exists(outside));
  for (int i = 0; i < 100 && !fs::exists(dir_ / "ran.txt"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(dir_ / "ran.txt"));
  std::ifstream ran(dir_ / "ran.txt");
  std::string pwd;
  std::getline(ran, pwd);
  EXPECT_EQ(fs::canonical(dir_).string(), fs::canonical(pwd).string());
  fs::remove(outside);
}

TEST_F(StartupTest, UpdateChannelOutOfRangeWarnsAndGoesOn) {
  for (const char* v : {"0", "200"}) {
    WriteConnect(std::string("[Version]\nNewJy=6\n[Other]\nWhichAutoUpInfo=") + v + "\n");
    WriteVersionFile("[VERSION]\nMAINVERSION=7.20\n", (std::string("qel@") + v + "@Qelwdq").c_str());
    boxes_.clear();
    Start();
    ASSERT_EQ(1u, boxes_.size()) << v;
    EXPECT_TRUE(Shown("升级标识设置不合法(1-125)"));
    EXPECT_EQ(std::atoi(v), g_WhichAutoUpInfo);
  }
}

TEST_F(StartupTest, VersionFileFailures) {
  struct Case {
    const char* what;
    std::string versionText;
    const char* pass;  // null: no file
    const char* message;
  } cases[] = {
      {"missing file", "", nullptr, "版本解析出错！"},
      {"another broker's pass phrase", "[VERSION]\nMAINVERSION=1\n", "zz@2@Qelwdq", "版本解析出错！"},
      {"cloud quotes without broker id", "[VERSION]\nSupportCloudHQ=1\n", "qel@2@Qelwdq",
       "支持云行情的话,需要设置qelw.daq的CloudQSID"},
      {"strategy trading without futures trading", "[VERSION]\nHasCL=1\n", "qel@2@Qelwdq",
       "策略交易功能需要CTP交易模式！"},
  };
  for (const auto& c : cases) {
    fs::remove(dir_ / "qelw.daq");
    if (c.pass) WriteVersionFile(c.versionText, c.pass);
    boxes_.clear();
    EXPECT_FALSE(Start()) << c.what;
    EXPECT_TRUE(Shown(c.message)) << c.what;
    EXPECT_EQ(1u, boxes_.size()) << c.what;
    EXPECT_EQ(MB_ICONERROR, boxes_.at(0).type & MB_ICONMASK) << c.what;
  }
}

TEST_F(StartupTest, ResourceLibraryFallsBackOnlyFromTheBuiltInName) {
  fs::rename(dir_ / "Quorvel.dll", dir_ / "Quorvel2.dll");
  Start();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_STREQ("Quorvel2.dll", g_ResDllName);

  ResetGlobals();
  WriteConnect("[Version]\nNewJy=6\nCustomJCB=1\nResDllName=Mine.dll\n");
  boxes_.clear();
  EXPECT_FALSE(Start());
  EXPECT_TRUE(Shown("加载资源文件失败!"));
  EXPECT_STREQ("Mine.dll", g_ResDllName);
}

// The customisation's switches on the settings and caches, as the login window finds them: the
// saved login caches deleted with NoCacheRight, the cloud sync and the broad quotes switched off,
// the stock-pool right with HasPool and Harvol.dll; a login resource library asked for must load.
TEST_F(StartupTest, CustomisationSwitchesCachesAndLoginResources) {
  const fs::path user = dir_ / "K0002";
  fs::create_directories(user / "info_cache");
  const char* const caches[] = {"clcache.dat", "zxcache.dat", "cccache.dat", "info_cache/zjzh.dat"};
  for (const char* c : caches) std::ofstream(user / c) << "x";
  std::ofstream(user / "otcache.dat") << "x";   // not a login cache of this switch
  std::ofstream(user / "user.ini") << "[Other]\nAutoCloud=1\n";
  std::ofstream(dir_ / "Harvol.dll") << "x";
  WriteConnect("[Other]\nHasLog=1\n[Version]\nNewJy=6\nHasPool=1\n");
  auto writeEmbUi = [&](const std::string& keys) {
    const std::string embui = "[EMBUI]\nQSID=qel\n" + keys;
    ASSERT_TRUE(WriteQelIniFile((dir_ / "embui.dai").string().c_str(), "QelEmbUiDai1", embui.data(),
                                embui.size()));
  };
  writeEmbUi("NoCacheRight=1\nZXGUseZjzh=1\nCanUpDownZXG=1\nUpDownZXGInJy=1\nNoAdvert=1\n");
  int autoCloud = -1, broadHq = -1, poolRight = -1, noAdvert = -1;
  HMODULE companionRes = nullptr;
  onLogin_ = [&] {
    autoCloud = UserSettings.AutoCloud;
    broadHq = g_HasBroadHQ;
    poolRight = g_UserRight.bStockPoolRight;
    noAdvert = g_bNoAdvert;
    companionRes = g_hCompanionLoginRes;
  };
  EXPECT_TRUE(Start()) << ShownTexts();
  for (const char* c : caches) EXPECT_FALSE(fs::exists(user / c)) << c;
  EXPECT_TRUE(fs::exists(user / "otcache.dat"));
  EXPECT_EQ(0, autoCloud);
  EXPECT_EQ(0, broadHq);
  EXPECT_EQ(1, poolRight);
  EXPECT_EQ(1, noAdvert);
  EXPECT_EQ(nullptr, companionRes);

  // Without the switches the caches stay and the cloud sync keeps its setting (CanUpDownZXG set).
  for (const char* c : caches) std::ofstream(user / c) << "x";
  std::ofstream(user / "user.ini") << "[Other]\nAutoCloud=1\n";
  fs::remove(dir_ / "Harvol.dll");
  writeEmbUi("CanUpDownZXG=1\n");
  ResetGlobals();
  EXPECT_TRUE(Start()) << ShownTexts();
  for (const char* c : caches) EXPECT_TRUE(fs::exists(user / c)) << c;
  EXPECT_EQ(1, autoCloud);
  EXPECT_EQ(1, broadHq);
  EXPECT_EQ(0, poolRight);
  EXPECT_EQ(0, noAdvert);

  // A login resource library asked for: missing, its message and the end; present, it loads.
  writeEmbUi("HQPopRuvekLogin=1\n");
  ResetGlobals();
  boxes_.clear();
  EXPECT_FALSE(Start());
  EXPECT_TRUE(Shown("加载弹出Ruvek登录资源文件失败!")) << ShownTexts();
  fs::copy_file(dir_ / "Quorvel.dll", dir_ / "res_ruveklogin.dll");
  ResetGlobals();
  boxes_.clear();
  EXPECT_TRUE(Start()) << ShownTexts();
  EXPECT_TRUE(boxes_.empty()) << ShownTexts();
  EXPECT_NE(nullptr, companionRes);   // for the companion-login window
  onLogin_ = nullptr;
}

// The home-page switches: a shown home page hides the function tree, ShowHomePage 0 turns the
// home page off, and a trading-only login has neither home pages nor rolling rows.
TEST_F(StartupTest, HomePageSwitchesAndTheTradingOnlyLogin) {
  struct Case {
    const char* user;
    int embedTab;
    int homePage, treeShow, roll;
  } cases[] = {
      {"[Other]\nShowHomePage=1\nbTreeShow=1\n", 0, 1, 0, 1},
      {"[Other]\nShowHomePage=0\nbTreeShow=1\n", 0, 0, 1, 1},
      {"[Other]\nShowHomePage=1\nbTreeShow=1\n", 2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ResetGlobals();
    WriteConnect("[Other]\nHasLog=1\nHasHomePage=1\nSupportStatusRoll=1\nEmbedTabSel=" +
                 std::to_string(c.embedTab) + "\n[Version]\nNewJy=6\n");
    fs::create_directories(dir_ / "K0002");
    std::ofstream(dir_ / "K0002" / "user.ini") << c.user << "[Roll]\nRollOpen=1\n";
    EXPECT_TRUE(Start()) << ShownTexts();
    EXPECT_EQ(c.homePage, g_HasHomePage) << c.user << c.embedTab;
    EXPECT_EQ(c.treeShow, UserSettings.bTreeShow) << c.user << c.embedTab;
    EXPECT_EQ(c.roll, g_SupportStatusRoll && UserSettings.RollOpen ? 1 : 0) << c.user << c.embedTab;
  }
}

// The notice file's logo address is read before the login, its other texts with the start-up's
// later data.
TEST_F(StartupTest, TheNoticeFileIsReadInItsTwoSteps) {
  fs::create_directories(dir_ / "K0002" / "hq_cache");
  std::ofstream(dir_ / "K0002" / "hq_cache" / "neednote.dat")
      << "[URL]\nZDLogoPopURL=https://notes.example/logo\nHKCenterURL=https://notes.example/hk\n"
         "[Mail]\nMailContent1=mail one\n";
  EXPECT_TRUE(Start()) << ShownTexts();
  EXPECT_STREQ("https://notes.example/logo", g_NoteRecord.ZDLogoPopURL);
  EXPECT_STREQ("https://notes.example/hk", g_NoteRecord.HKCenterURL);
  EXPECT_STREQ("mail one", g_NoteRecord.MailContent1);
  EXPECT_STREQ(kDefaultHolidayUrl, g_NoteRecord.HolidayURL);
}

TEST_F(StartupTest, StatusRollsFollowTheLoginAnswersRight) {
  for (int right : {0, 1}) {
    ResetGlobals();
    WriteConnect("[Other]\nHasLog=1\n[Version]\nNewJy=6\n");
    fs::create_directories(dir_ / "K0002");
    std::ofstream(dir_ / "K0002" / "user.ini") << "[Roll]\nRollOpen=1\n";
    onLogin_ = [right] { g_UserRight.bStatusRollRight = right; };
    EXPECT_TRUE(Start()) << ShownTexts();
    EXPECT_EQ(right, g_SupportStatusRoll) << right;
    EXPECT_EQ(right, g_SupportFadeStatusRoll) << right;
  }
  onLogin_ = nullptr;
}

// My-stocks are the login user's own file only in an edition that keeps them per user.
TEST_F(StartupTest, MyStocksArePerUserOnlyWhereTheEditionKeepsThem) {
  onLogin_ = [] { std::snprintf(g_szLoginUser, sizeof g_szLoginUser, "%s", "alice"); };
  for (BYTE perUser : {0, 1}) {
    ResetGlobals();
    g_PredInputs.bZxgPerUser = perUser;
    EXPECT_TRUE(Start()) << ShownTexts();
    EXPECT_EQ(perUser ? "blocknew\\ZXG_alice.blk" : "blocknew\\ZXG.blk", GetZxgFileName()) << +perUser;
  }
  g_PredInputs.bZxgPerUser = 0;
  SetZxgUser("", false);
}

TEST_F(StartupTest, MissingModulesStopWithTheirMessages) {
  struct Case {
    const char* module;
    const char* message;
    UINT icon;
  } cases[] = {
      {"Quorvel.dll", "加载资源文件失败!", MB_ICONWARNING},
      {"Gosmer.dll", "Gosmer或QelImage.dll模块加载文件失败!", MB_ICONWARNING},
      {"QelImage.dll", "Gosmer或QelImage.dll模块加载文件失败!", MB_ICONWARNING},
      {"Sorvane.exe", "版本文件不匹配!缺少Sorvane.exe文件", MB_ICONWARNING},
      {"Jelk.dll", "交易模块装载失败!请检查运行环境是否完整.", MB_ICONERROR},
      {"Yeltor.dll", "Yeltor模块装载失败!请检查运行环境是否完整.", MB_ICONERROR},
      {"QelRun.dll", "QelRun和QelDeep模块装载失败!请检查运行环境是否完整.", MB_ICONERROR},
      {"QelDeep.dll", "QelRun和QelDeep模块装载失败!请检查运行环境是否完整.", MB_ICONERROR},
  };
  fs::path keep = dir_ / "keep";
  fs::create_directory(keep);
  for (const auto& c : cases) {
    fs::rename(dir_ / c.module, keep / c.module);
    ResetGlobals();
    boxes_.clear();
    EXPECT_FALSE(Start()) << c.module;
    EXPECT_TRUE(Shown(c.message)) << c.module;
    ASSERT_EQ(1u, boxes_.size()) << c.module;
    EXPECT_EQ(c.icon, boxes_[0].type & MB_ICONMASK) << c.module;
    fs::rename(keep / c.module, dir_ / c.module);
  }
  // Without its optional URL-parameter module the start-up goes on.
  fs::remove(dir_ / "Preskin.dll");
  boxes_.clear();
  Start();
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(StartupTest, OptionalModulesWithoutWithAndBroken) {
  // Every switch that starts an optional module on (the big-data flag is on by default).
  WriteConnect("[Other]\nHasLog=1\n[Version]\nNewJy=6\nHasZCAnaly=1\nQelCloudAddress_Calc=x\n");
  WriteVersionFile("[VERSION]\nMAINVERSION=7.20\nCTPWTVersion=1\nUseChromeCore=1\nHasCloudCalc=1\n",
                   "qel@2@Qelwdq");
  struct Module {
    const char* file;
    const char* message;   // shown when the file is there but is not the module; null: none
    bool quits;
  } modules[] = {
      {"Tarnovek.dll", "BigData模块加载文件失败!", false},
      {"QHPlugins/Ebraxon.dll", "CTP模块加载文件失败!", false},
      {"QelChrome.dll", nullptr, false},
      {"Tessalin.dll", nullptr, false},
      {"Nimbarat.dll", "CloudCalc模块装载失败!请检查运行环境是否完整.", true},
      {"Lombrec.dll", "Lombrec模块装载失败!请检查运行环境是否完整.", true},
  };
  fs::create_directories(dir_ / "QHPlugins");
  // Without them the stand-ins start quietly; with them the start-up goes on quietly too.
  for (const char* from : {static_cast<const char*>(nullptr), OPTIONAL_FULL_PATH}) {
    for (const Module& m : modules) {
      fs::remove(dir_ / m.file);
      if (from) fs::copy_file(from, dir_ / m.file);
    }
    ResetGlobals();
    boxes_.clear();
    EXPECT_TRUE(Start()) << (from ? from : "none") << ShownTexts();
    EXPECT_TRUE(boxes_.empty()) << ShownTexts();
  }
  // A file that is not the module: its message, then on or out.
  for (const Module& m : modules) {
    for (const Module& x : modules) fs::remove(dir_ / x.file);
    fs::copy_file(BROKEN_NONE_PATH, dir_ / m.file);
    ResetGlobals();
    boxes_.clear();
    EXPECT_EQ(Start(), m.quits ? FALSE : TRUE) << m.file;
    if (m.message) {
      EXPECT_TRUE(Shown(m.message)) << m.file << ShownTexts();
      EXPECT_EQ(1u, boxes_.size()) << m.file << ShownTexts();
    } else {
      EXPECT_TRUE(boxes_.empty()) << m.file << ShownTexts();
    }
  }
}

TEST_F(StartupTest, VersionFileChecksOfTheInstallation) {
  // Trading mode 1 (the default NewJy) belongs to one broker only.
  WriteConnect("[Other]\n");
  Start();
  EXPECT_TRUE(Shown("版本文件不匹配!版本设置不一致"));
  // A Hong Kong edition without the Level-2 engine needs no Level-2 host file.
  ResetGlobals();
  WriteConnect("[Version]\nNewJy=6\nHKVersion=1\n");
  boxes_.clear();
  Start();
  EXPECT_FALSE(ShownStartingWith("版本文件不匹配!")) << ShownTexts();
  // With the engine on, the missing host file is named.
  ResetGlobals();
  std::ofstream(dir_ / "l2plugin.cfg") << "[Version]\nHasLevel2Engine=1\nLevel2_SepcComte=sscomte.dat\n";
  boxes_.clear();
  Start();
  EXPECT_TRUE(Shown("版本文件不匹配!缺少sscomte.dat文件")) << ShownTexts();
}

TEST_F(StartupTest, LevelTwoHostFileIsCheckedOnlyWithTheEngineAndAlwaysWithAReason) {
  Start();  // the program folder and the switches of a clean installation
  struct Case {
    int hk, engine;
    const char* name;
    bool present;
    int ok;
    const char* reason;
  } cases[] = {
      {1, 0, "zdcomte.dat", false, 1, ""},
      {1, 1, "zdcomte.dat", true, 0, "Level2主站文件应为sscomte.dat"},
      {1, 1, "sscomte.dat", false, 0, "缺少sscomte.dat文件"},
      {1, 1, "sscomte.dat", true, 1, ""},
      {0, 1, "zdcomte.dat", false, 1, ""},
  };
  for (const Case& c : cases) {
    g_HKVersion = c.hk;
    g_bLevel2 = c.engine;
    std::snprintf(g_Level2_SepcComte, sizeof g_Level2_SepcComte, "%s", c.name);
    fs::remove(dir_ / c.name);
    if (c.present) std::ofstream(dir_ / c.name) << "x";
    char reason[128] = "stale";
    EXPECT_EQ(CheckVersionFiles(reason, sizeof reason), c.ok) << c.name << " engine " << c.engine;
    EXPECT_STREQ(reason, c.reason) << c.name << " engine " << c.engine;
    fs::remove(dir_ / c.name);
  }
  ResetEditionSwitches();
}

TEST_F(StartupTest, TradingHostVersionMustMatchMainTc) {
  WriteVersionFile("[VERSION]\nMAINTC=99.5\n", "qel@2@Qelwdq");
  EXPECT_FALSE(Start());
  EXPECT_TRUE(Shown("版本配置出错！"));
  // 0 skips the comparison.
  WriteVersionFile("[VERSION]\nMAINTC=0\n", "qel@2@Qelwdq");
  boxes_.clear();
  Start();
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(StartupTest, CancelledLoginEndsTheStartUpBeforeTheMarketData) {
  loginResult_ = IDCANCEL;
  EXPECT_FALSE(Start());
  EXPECT_EQ(1, logins_);
  EXPECT_TRUE(boxes_.empty()) << ShownTexts();
  // The store (step 37) was never made: it leaves no snapshot caches at the shut-down.
  EXPECT_FALSE(fs::exists(dir_ / "K0002" / "hq_cache" / "sz.tcu"));
  // With the login done it is, and the start-up runs to the main frame.
  loginResult_ = IDOK;
  EXPECT_TRUE(Start());
  EXPECT_TRUE(fs::exists(dir_ / "K0002" / "hq_cache" / "sz.tcu"));
}

TEST(StartupHelpers, ExternZhCommandLine) {
  struct Case {
    const char* line;
    int ok;
    const char* name;
    const char* password;
  } cases[] = {
      {"externzh,alice,secret", 1, "alice", "secret"},
      {"EXTERNZH,bob,pw", 1, "bob", "pw"},
      {"externzh,,pw", 0, "", "pw"},
      {"externzh,alice", 0, "", ""},
      {"external,alice,pw", 0, "", ""},
      {"externzh,a,b,c", 1, "a", "b"},
  };
  for (const auto& c : cases) {
    char name[50], pw[50];
    EXPECT_EQ(c.ok, ParseExternZhCommand(c.line, name, pw)) << c.line;
    if (c.ok) {
      EXPECT_STREQ(c.name, name);
      EXPECT_STREQ(c.password, pw);
    }
  }
  // Each field is cut at 49 characters; an overlong line does no harm.
  std::string longName(300, 'n'), longPw(300, 'p');
  std::string line = "externzh," + longName + "," + longPw;
  char name[50], pw[50];
  EXPECT_EQ(1, ParseExternZhCommand(line.c_str(), name, pw));
  EXPECT_EQ(std::string(49, 'n'), name);
  EXPECT_EQ(std::string(49, 'p'), pw);
}

TEST(StartupHelpers, MutexNameHoldsTheFolderWithBlanksForBackslashes) {
  char a[300], b[300];
  BuildInstanceMutexName("\\Opt\\QelW\\", a, sizeof a);
  EXPECT_STREQ(" opt qelw qelw mutex", a);
  BuildInstanceMutexName("\\opt\\QelW2\\", b, sizeof b);
  EXPECT_STRNE(a, b);
}

TEST(StartupHelpers, DocumentTemplateTableInOrder) {
  EXPECT_EQ(132u, g_DocTemplateTable[0].resource);
  EXPECT_STREQ("HomePage", g_DocTemplateTable[0].typeName);
  EXPECT_STREQ("Grid", g_DocTemplateTable[1].typeName);
  EXPECT_STREQ("CZCAnalyView", g_DocTemplateTable[36].viewClass);
  for (const auto& e : g_DocTemplateTable) {
    EXPECT_NE(nullptr, e.typeName);
    EXPECT_EQ('C', e.viewClass[0]);
  }
}

}  // namespace
