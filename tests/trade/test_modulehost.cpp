// The module host: every loader against the program folder, a folder without the modules, and
// modules that lack required entries; the release entries in the exit order, twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sys/module.h"
#include "trade/modulehost.h"
#include "trade/tcdll.h"

namespace fs = std::filesystem;

namespace {

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "qeltradeXXXXXX").string();
    if (mkdtemp(tmpl.data()) != nullptr) m_path = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
  }
  std::string str() const { return m_path.string() + "/"; }
  const fs::path& path() const { return m_path; }

 private:
  fs::path m_path;
};

void FreeAll() {
  // As ExitInstance releases them.
  FreeTcDll();
  FreePreskinDll();
  FreeEncryptDll();
  FreeImageDll();
  FreeHomeRunDll();
  FreeDeepDataDll();
  FreeYeltorDll();
}

bool NothingLoaded() {
  const ModuleEntryPointers& e = g_ModuleEntry;
  return !e.hPreskin && !e.hEncrypt && !e.hImage && !e.hTc && !e.hYeltor && !e.hHomeRun &&
         !e.hDeepData && !e.pT_Encode && !e.pNewQelImg && !e.pDeleteQelImg && !e.pJelk_Init &&
         !e.pJelk_GetVersion && !e.pJelk_GetJyStatus && !e.pJelk_DoBrannokGN &&
         !e.pTFrame_DllPreTranslateMessage && !e.pTFrame_ShowNotify &&
         !e.pQEL_MainFrameCreated && !e.pQEL_ShowGN && !e.pQelDeep_Func && !e.pQelDeep_Data &&
         !e.pPreskin_Exit && !e.tcInitialised;
}

class ModuleHostTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(m_user.path() / "K0002"); }
  void TearDown() override {
    FreeAll();
    EXPECT_TRUE(NothingLoaded());
  }
  std::string UserDir() const { return m_user.str() + "K0002\\"; }

  TempDir m_user;
};

TEST_F(ModuleHostTest, LoadsEveryModuleOfTheProgramFolderAndAnswersTruthfully) {
  SetModuleHostDirs(QEL_PROGRAM_DIR, UserDir().c_str());
  ASSERT_TRUE(LoadPreskinDll());
  ASSERT_TRUE(LoadEncryptDll());
  ASSERT_TRUE(LoadImageDll());
  ASSERT_TRUE(LoadTcDll());
  std::string prog = std::string(QEL_PROGRAM_DIR) + "/";
  ASSERT_TRUE(InitTcDll("qel", prog.c_str(), UserDir().c_str(), (prog + "Connect.cfg").c_str(),
                        "Quorvel.dll"));
  ASSERT_TRUE(InitYeltor());
  ASSERT_TRUE(InitHomeRun());
  ASSERT_TRUE(InitDeepData());

  const ModuleEntryPointers& e = g_ModuleEntry;
  EXPECT_TRUE(e.tcInitialised);
  using VersionFn = int (*)(float*, char*, int);
  const VersionFn versions[] = {e.pPreskin_GetVersion, e.pGosmer_GetVersion,
                                e.pQelImage_GetVersion, e.pYeltor_GetVersion,
                                e.pQelRun_GetVersion, e.pQelDeep_GetVersion};
  for (VersionFn v : versions) {
    ASSERT_NE(v, nullptr);
    float version = 0;
    char build[32];
    EXPECT_EQ(v(&version, build, sizeof build), 1);
    EXPECT_FLOAT_EQ(version, 1.0f);
  }
  ASSERT_NE(e.pJelk_GetVersion, nullptr);
  float tc = 0;
  char build[JELK_BUILD_TEXT_MAX + 1];
  EXPECT_TRUE(e.pJelk_GetVersion(&tc, build));
  EXPECT_FLOAT_EQ(tc, JELK_VERSION);
  EXPECT_EQ(e.pJelk_GetJyStatus(nullptr, nullptr, 0) & JELK_STATUS_LOGGED_IN, 0);
  int outLen = 0;
  EXPECT_EQ(e.pJelk_DoBrannokGN(25, "qel", 3, nullptr, &outLen, 0), 1);   // the broker name
  EXPECT_EQ(outLen, 0);
  int msg[8] = {};
  EXPECT_FALSE(e.pTFrame_DllPreTranslateMessage(msg));
  ASSERT_NE(e.pTFrame_ShowNotify, nullptr);
  EXPECT_EQ(e.pTFrame_ShowNotify(nullptr, "", "x", 2, 0, 1, 0, 0, 0), 0);
  EXPECT_EQ(e.pQEL_MainFrameCreated(nullptr, 0), 0);
  ASSERT_NE(e.pQelDeep_Data, nullptr);
  int size = 196;
  EXPECT_EQ(e.pQelDeep_Data(1, 20000, nullptr, nullptr, nullptr, &size, nullptr, 0), 0);
  IQelImg* img = e.pNewQelImg();
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->IsLoaded(), 0);
  e.pDeleteQelImg(img);

  // Loading again keeps the module as it is.
  HMODULE tc1 = e.hTc;
  EXPECT_TRUE(LoadTcDll());
  EXPECT_EQ(e.hTc, tc1);
  EXPECT_TRUE(e.tcInitialised);

  FreeAll();
  EXPECT_TRUE(NothingLoaded());
  FreeAll();   // a second release is a no-op
}

TEST_F(ModuleHostTest, AFolderWithoutTheModulesLoadsNothing) {
  TempDir empty;
  SetModuleHostDirs(empty.str().c_str(), UserDir().c_str());
  FreeAll();   // nothing loaded: no-ops
  EXPECT_FALSE(LoadPreskinDll());
  EXPECT_FALSE(LoadEncryptDll());
  EXPECT_FALSE(LoadImageDll());
  EXPECT_FALSE(LoadTcDll());
  EXPECT_FALSE(InitTcDll("qel", empty.str().c_str(), UserDir().c_str(), "Connect.cfg",
                         "Quorvel.dll"));
  EXPECT_FALSE(InitYeltor());
  EXPECT_FALSE(InitHomeRun());
  EXPECT_FALSE(InitDeepData());
  EXPECT_TRUE(NothingLoaded());
}

TEST_F(ModuleHostTest, AModuleWithoutItsRequiredEntriesIsRefused) {
  TempDir dir;
  for (const char* name : {ENCRYPT_DLL_NAME, IMAGE_DLL_NAME, TC_DLL_NAME, YELTOR_DLL_NAME,
                           HOMERUN_DLL_NAME, DEEPDATA_DLL_NAME, PRESKIN_DLL_NAME}) {
    fs::copy_file(BROKEN_NONE_PATH, dir.path() / name);
  }
  SetModuleHostDirs(dir.str().c_str(), UserDir().c_str());
  EXPECT_FALSE(LoadEncryptDll());
  EXPECT_FALSE(LoadImageDll());
  EXPECT_FALSE(LoadTcDll());
  EXPECT_FALSE(InitYeltor());
  EXPECT_FALSE(InitHomeRun());
  EXPECT_FALSE(InitDeepData());
  EXPECT_EQ(g_ModuleEntry.pGosmer_GetVersion, nullptr);   // nothing kept of a refused module
  EXPECT_EQ(g_ModuleEntry.pJelk_GetVersion, nullptr);
  // The URL-parameter module needs no entry: it loads, and its exit entry is bound.
  EXPECT_TRUE(LoadPreskinDll());
  EXPECT_NE(g_ModuleEntry.pPreskin_Exit, nullptr);
}

TEST_F(ModuleHostTest, TradingHostWithoutVersionEntryAndItsInitialisation) {
  EXPECT_FALSE(InitTcDll("qel", "", "", "", ""));   // not loaded
  TempDir dir;
  fs::copy_file(BROKEN_JELK_PATH, dir.path() / TC_DLL_NAME);
  SetModuleHostDirs(dir.str().c_str(), UserDir().c_str());
  ASSERT_TRUE(LoadTcDll());
  EXPECT_EQ(g_ModuleEntry.pJelk_GetVersion, nullptr);   // the start-up skips the comparison
  EXPECT_FALSE(InitTcDll("refuse", dir.str().c_str(), UserDir().c_str(), "Connect.cfg",
                         "Quorvel.dll"));
  EXPECT_NE(g_ModuleEntry.hTc, nullptr);   // stays loaded for ExitInstance
  EXPECT_FALSE(g_ModuleEntry.tcInitialised);
  EXPECT_TRUE(InitTcDll("Vorb", dir.str().c_str(), UserDir().c_str(), "Connect.cfg",
                        "Quorvel.dll"));
  auto last = reinterpret_cast<const char* (*)()>(
      reinterpret_cast<void*>(GetProcAddress(g_ModuleEntry.hTc, "Broken_LastBroker")));
  ASSERT_NE(last, nullptr);
  EXPECT_STREQ(last(), "Vorb");
}

TEST_F(ModuleHostTest, InitialisationFailuresOfTheRealModules) {
  TempDir missing;
  std::string gone = missing.str() + "gone\\";
  SetModuleHostDirs(QEL_PROGRAM_DIR, gone.c_str());
  EXPECT_FALSE(InitHomeRun());    // the user folder does not exist
  EXPECT_FALSE(InitDeepData());
  EXPECT_EQ(g_ModuleEntry.hHomeRun, nullptr);
  EXPECT_EQ(g_ModuleEntry.hDeepData, nullptr);
  EXPECT_TRUE(InitYeltor());      // needs the program folder only
  ASSERT_TRUE(LoadTcDll());
  std::string prog = std::string(QEL_PROGRAM_DIR) + "/";
  EXPECT_FALSE(InitTcDll("qel", prog.c_str(), gone.c_str(), (prog + "Connect.cfg").c_str(),
                         "Quorvel.dll"));
  EXPECT_FALSE(InitTcDll("", prog.c_str(), UserDir().c_str(), (prog + "Connect.cfg").c_str(),
                         "Quorvel.dll"));
  EXPECT_NE(g_ModuleEntry.hTc, nullptr);
}

}  // namespace
