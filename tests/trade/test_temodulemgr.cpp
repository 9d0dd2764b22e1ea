// The function-module registry against the program's "GNPlugins" and against program folders
// holding a broken module, a duplicate name and a link to a module outside the folder; a plug-in
// unit's component bound to its module; module names holding a path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "records/stockrecs.h"
#include "trade/modulebind.h"
#include "trade/modulehost.h"
#include "trade/temodulemgr.h"
#include "trade/temodules/tesample.h"
#include "units/comview2.h"
#include "units/hostunit.h"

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

  // Entries it lacks stay null; those it has work through the registry, the unit key last.
  EXPECT_EQ(e->pShowFunc, nullptr);
  ASSERT_NE(e->pSetCurrentGPCode, nullptr);
  EXPECT_EQ(m_mgr.ForwardMessage("Sample", kTESampleMsgHasCallbacks, 0, 0, 7), 1);
  char record[9] = "600000";
  e->pSetCurrentGPCode(1, record, 7);
  char code[32] = {};
  EXPECT_EQ(m_mgr.ForwardMessage("Sample", kTESampleMsgCode, sizeof code,
                                 reinterpret_cast<LPARAM>(code), 7), 8);
  EXPECT_STREQ(code, "1:600000");
  EXPECT_EQ(m_mgr.ForwardMessage("Nothing", kTESampleMsgCode, sizeof code,
                                 reinterpret_cast<LPARAM>(code), 7), 0);
  const char scheme[300] = {};
  EXPECT_EQ(m_mgr.PushScheme(scheme, sizeof scheme), 1);
  EXPECT_EQ(m_mgr.ForwardMessage("Sample", kTESampleMsgSchemeSize, 0, 0, 0), 300);

  // Released by its exit entry: the registry is empty and may scan again.
  m_mgr.Release();
  EXPECT_EQ(m_mgr.GetModuleNum(), 0);
  EXPECT_EQ(m_mgr.FindModule("Sample"), nullptr);
  EXPECT_EQ(m_mgr.LoadAll(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(m_mgr.ForwardMessage("Sample", kTESampleMsgCode, sizeof code,
                                 reinterpret_cast<LPARAM>(code), 7), 0);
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

TEST(PluginUnits, AComponentUnitCallsItsModuleWithItsKeyLast) {
  SetModuleHostDirs(QEL_PROGRAM_DIR, "");
  ASSERT_EQ(g_TEModuleMgr.LoadAll(nullptr, nullptr, nullptr), 1);
  UnitCreateInfo info;
  info.nSlot = 4;
  info.nLayoutFamily = 1;   // a custom layout: key 105
  CComponentUnit unit(info, "Sample");
  ASSERT_EQ(unit.GetUnitKey(), 105);
  EXPECT_EQ(unit.Show(reinterpret_cast<HWND>(1)), 1);
  unit.Arrange(300, 200);
  EXPECT_EQ(unit.ProcessMessage(kTESampleMsgSize, 0, 0), 3000200);
  StockInfo s{};
  std::strcpy(s.Code, "600000");
  s.nMarket = 1;
  unit.SetCurrentStock(&s);
  char code[32] = {};
  EXPECT_EQ(unit.ProcessMessage(kTESampleMsgCode, sizeof code, reinterpret_cast<LPARAM>(code)), 8);
  EXPECT_STREQ(code, "1:600000");
  unit.Destroy();
  EXPECT_EQ(unit.ProcessMessage(kTESampleMsgSize, 0, 0), -1);
  // A name the registry does not hold binds nothing.
  CComponentUnit none(info, "Nothing");
  EXPECT_EQ(none.Show(reinterpret_cast<HWND>(1)), 0);
  EXPECT_EQ(none.ProcessMessage(kTESampleMsgSize, 0, 0), 0);
  g_TEModuleMgr.Release();
  SetModuleHostDirs(nullptr, nullptr);
}

// The layout view's plug-in types 100 to 138: the module registered under the type gets a host
// unit marked as a plug-in; a type without a module makes nothing.
TEST(PluginUnits, TheLayoutFactoryMakesTheRegisteredModulesUnit) {
  SetModuleHostDirs(QEL_PROGRAM_DIR, "");
  ASSERT_EQ(g_TEModuleMgr.LoadAll(nullptr, nullptr, nullptr), 1);
  {
    CComView2 view;
    CUnitBase* slot = nullptr;
    view.CreateUnit(-1, 100, 0, 2, slot);
    auto* host = dynamic_cast<CHostUnit*>(slot);
    ASSERT_NE(nullptr, host);
    EXPECT_EQ(1, host->m_byPlugin);
    EXPECT_EQ(g_TEModuleMgr.FindModule("Sample")->info.cUnitOption, host->m_byPluginOption);
    view.CreateUnit(-1, 101, 0, 2, slot);   // the old unit goes first
    EXPECT_EQ(nullptr, slot);
  }
  g_TEModuleMgr.Release();
  SetModuleHostDirs(nullptr, nullptr);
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
