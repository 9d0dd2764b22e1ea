// The function-module registry against the program's "GNPlugins" and against program folders
// holding a broken module, a duplicate name and a link to a module outside the folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "trade/modulebind.h"
#include "trade/modulehost.h"
#include "trade/temodulemgr.h"
#include "trade/temodules/tesample.h"

namespace fs = std::filesystem;

namespace {

int DataCb(char*, short, short, void*, short, tag_NTime, tag_NTime, BYTE, DWORD_PTR) { return 0; }

struct TempDir {
  TempDir() {
    std::string t = (fs::temp_directory_path() / "qeltemodXXXXXX").string();
    if (mkdtemp(t.data()) != nullptr) path = t;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

const fs::path kSample = fs::path(QEL_PROGRAM_DIR) / "GNPlugins" / kTESampleFile;

class TEModuleMgrTest : public ::testing::Test {
 protected:
  void TearDown() override {
    m_mgr.Release();
    SetModuleHostDirs(nullptr, nullptr);
  }
  CTEModuleMgr m_mgr;
};

TEST_F(TEModuleMgrTest, TheBuiltModuleIsListedFromItsInformationRecord) {
  SetModuleHostDirs(QEL_PROGRAM_DIR, "");
  ASSERT_EQ(m_mgr.LoadAll(&DataCb, nullptr, nullptr), 1);
  EXPECT_EQ(m_mgr.LoadAll(&DataCb, nullptr, nullptr), 1);   // scanned once
  TEModuleSummary s{};
  ASSERT_EQ(m_mgr.GetModuleInfo(0, &s), 1);
  EXPECT_STREQ(s.szName, "Sample");
  EXPECT_STREQ(s.szDisplayName, "示例功能");
  EXPECT_EQ(s.nKind, kTEKindView);
  EXPECT_EQ(s.cQuoteFlag, 1);
  EXPECT_EQ(s.cDataNeeds, 1);
  EXPECT_EQ(s.cRightLetter, 'S');
  EXPECT_EQ(s.nUnitType, 100);
  EXPECT_EQ(m_mgr.GetModuleInfo(1, &s), 0);
  EXPECT_EQ(m_mgr.GetModuleInfo(-1, &s), 0);

  // Lookups by name, unit type and kind.
  const TEModuleEntry* e = m_mgr.FindModule("Sample");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(m_mgr.FindModule("sample"), nullptr);
  EXPECT_STREQ(m_mgr.FindModuleById(100), "Sample");
  EXPECT_EQ(m_mgr.FindModuleById(101), nullptr);
  EXPECT_EQ(m_mgr.FindModuleById(99), nullptr);
  EXPECT_EQ(m_mgr.FindPluginModule("Sample", kTEKindView), 0);
  EXPECT_EQ(m_mgr.FindPluginModule("Sample", kTEKindDialog), -1);
  EXPECT_EQ(m_mgr.GetNthModuleOfKind(kTEKindView, 0), 0);
  EXPECT_EQ(m_mgr.GetNthModuleOfKind(kTEKindView, 1), -1);

  // Entries it lacks stay null; those it has work through the registry.
  EXPECT_EQ(e->pShowFunc, nullptr);
  EXPECT_EQ(e->pShowModule, nullptr);
  ASSERT_NE(e->pSetCurrentGPCode, nullptr);
  EXPECT_EQ(m_mgr.ForwardMessage("Sample", 7, kTESampleMsgHasCallbacks, 0, 0), 1);
  e->pSetCurrentGPCode(7, "600000", 1);
  char code[32] = {};
  EXPECT_EQ(m_mgr.ForwardMessage("Sample", 7, kTESampleMsgCode, sizeof code,
                                 reinterpret_cast<LPARAM>(code)), 8);
  EXPECT_STREQ(code, "1:600000");
  EXPECT_EQ(m_mgr.ForwardMessage("Nothing", 7, kTESampleMsgCode, sizeof code,
                                 reinterpret_cast<LPARAM>(code)), 0);
  const char scheme[300] = {};
  EXPECT_EQ(m_mgr.PushScheme(scheme, sizeof scheme), 1);
  EXPECT_EQ(m_mgr.ForwardMessage("Sample", 0, kTESampleMsgSchemeSize, 0, 0), 300);

  // Released by its exit entry: the registry is empty and may scan again.
  m_mgr.Release();
  EXPECT_EQ(m_mgr.GetModuleNum(), 0);
  EXPECT_EQ(m_mgr.FindModule("Sample"), nullptr);
  EXPECT_EQ(m_mgr.LoadAll(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(m_mgr.ForwardMessage("Sample", 7, kTESampleMsgCode, sizeof code,
                                 reinterpret_cast<LPARAM>(code)), 0);
}

TEST_F(TEModuleMgrTest, OnlyModulesInsideTheFolderWithAnInformationRecordAreKept) {
  TempDir prog, outside;
  fs::create_directories(prog.path / "GNPlugins");
  fs::copy_file(kSample, outside.path / "TE_Out.dll");
  // A link leading out of the folder, a module without TE_GetModuleInfo, a second module of the
  // same name, a name outside the pattern: only the first "Sample" (by file name) is kept.
  fs::create_symlink(outside.path / "TE_Out.dll", prog.path / "GNPlugins" / "TE_Aout.dll");
  fs::copy_file(BROKEN_NONE_PATH, prog.path / "GNPlugins" / "TE_Broken.dll");
  fs::copy_file(kSample, prog.path / "GNPlugins" / "TE_B.dll");
  fs::copy_file(kSample, prog.path / "GNPlugins" / "te_c.DLL");
  fs::copy_file(kSample, prog.path / "GNPlugins" / "XTE_D.dll");
  SetModuleHostDirs((prog.path.string() + "/").c_str(), "");
  ASSERT_EQ(m_mgr.LoadAll(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(m_mgr.FindModule("Sample")->fileName, "TE_B.dll");
  // No function module folder: nothing.
  m_mgr.Release();
  fs::remove_all(prog.path / "GNPlugins");
  EXPECT_EQ(m_mgr.LoadAll(nullptr, nullptr, nullptr), 0);
}

TEST(ModuleHostNames, NamesHoldingAPathAreNeverLoaded) {
  SetModuleHostDirs(QEL_PROGRAM_DIR, "");
  for (const char* name : {"../bin/Jelk.dll", "GNPlugins/TE_Sample.dll", "GNPlugins\\TE_Sample.dll",
                           "/tmp/Jelk.dll", "C:Jelk.dll", ".hidden.dll", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(modulehost::OpenModule(name), nullptr);
  }
  EXPECT_EQ(modulehost::OpenModuleIn("..", "Jelk.dll"), nullptr);
  HMODULE m = modulehost::OpenModuleIn("GNPlugins", kTESampleFile);
  EXPECT_NE(m, nullptr);
  if (m) FreeLibrary(m);
  SetModuleHostDirs(nullptr, nullptr);
}

}  // namespace
