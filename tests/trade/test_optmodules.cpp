// The optional modules, each without its file (the stand-in, or a failure for the mail module),
// with a module answering all their entries, and with a file that is not a module of theirs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "trade/modulehost.h"
#include "trade/optmodules.h"

namespace fs = std::filesystem;

namespace {

int g_exits = 0;
int CountExit(int type, void*, int, void*, int&, int) {
  if (type == 9999) ++g_exits;
  return 0;
}

class OptModulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string t = (fs::temp_directory_path() / "qeloptXXXXXX").string();
    ASSERT_NE(mkdtemp(t.data()), nullptr);
    dir = t;
    SetModuleHostDirs((dir.string() + "/").c_str(), (dir.string() + "/").c_str());
    SetOptModuleCallbacks({nullptr, nullptr, &CountExit});
    g_exits = 0;
  }
  void TearDown() override {
    for (int i = 0; i < kOptModuleCount; ++i) FreeOptModule(static_cast<OptModuleId>(i));
    SetModuleHostDirs(nullptr, nullptr);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Copies a module file under every optional module's folder and name.
  void PlaceEverywhere(const char* from) {
    for (const OptModuleDef& d : kOptModules) {
      fs::path to = d.folder ? dir / d.folder : dir;
      fs::create_directories(to);
      fs::copy_file(from, to / d.file, fs::copy_options::overwrite_existing);
    }
  }
  fs::path dir;
};

TEST_F(OptModulesTest, WithoutTheirFilesTheStandInsLoadAndOfferNothing) {
  for (int i = 0; i < kOptModuleCount; ++i) {
    const auto id = static_cast<OptModuleId>(i);
    SCOPED_TRACE(kOptModules[i].title);
    EXPECT_EQ(StartOptModule(id, 0), kOptModules[i].standIn ? TRUE : FALSE);
    EXPECT_FALSE(IsOptModulePresent(id));
    EXPECT_EQ(OptModuleEntry(id, kOptModules[i].init), nullptr);
  }
  EXPECT_STREQ(OptModuleState(kOptFutures), "未安装(替代)");
  EXPECT_STREQ(OptModuleState(kOptMail), "未装载");
  EXPECT_EQ(CheckTPLogin(nullptr, 0, "a", "", "", "", "p"), -1);
  EXPECT_EQ(StartImModule(nullptr, "a", "p", 0), 0);
  BYTE record[kImSwapRecordSize] = {};
  EXPECT_EQ(SendImSwapData(record), 0);
  EXPECT_EQ(GetCtpJyStatus(), 0);
  EXPECT_EQ(LoadMailDll(), 0);
  for (int i = 0; i < kOptModuleCount; ++i) FreeOptModule(static_cast<OptModuleId>(i));
  EXPECT_EQ(g_exits, 0);
  EXPECT_FALSE(IsOptModuleLoaded(kOptFutures));
}

TEST_F(OptModulesTest, RealModulesAreStartedAnsweredAndReleasedByTheirExitEntries) {
  PlaceEverywhere(OPTIONAL_FULL_PATH);
  for (int i = 0; i < kOptModuleCount; ++i) {
    const auto id = static_cast<OptModuleId>(i);
    SCOPED_TRACE(kOptModules[i].title);
    ASSERT_TRUE(StartOptModule(id, 0));
    EXPECT_TRUE(IsOptModulePresent(id));
    EXPECT_NE(OptModuleEntry(id, kOptModules[i].exit), nullptr);
  }
  EXPECT_STREQ(OptModuleState(kOptFutures), "已装载");
  EXPECT_EQ(CheckTPLogin(nullptr, 0, "a", "", "", "", "p"), 0);
  EXPECT_EQ(StartImModule(nullptr, "a", "p", 0), 1);
  BYTE record[kImSwapRecordSize] = {};
  EXPECT_EQ(SendImSwapData(record), 1);
  EXPECT_EQ(SendImSwapData(nullptr), 0);
  EXPECT_EQ(GetCtpJyStatus() & 1, 1);
  EXPECT_EQ(LoadMailDll(), 1);
  EXPECT_EQ(LoadMailDll(), 1);   // already loaded
  // Entries are kept once looked up (a miss too) until the module goes, then asked for afresh.
  EXPECT_EQ(OptModuleEntry(kOptStockPool, "NoSuchEntry"), nullptr);
  EXPECT_EQ(OptModuleEntry(kOptStockPool, "NoSuchEntry"), nullptr);
  void* exitEntry = OptModuleEntry(kOptStockPool, kOptModules[kOptStockPool].exit);
  EXPECT_EQ(exitEntry, OptModuleEntry(kOptStockPool, kOptModules[kOptStockPool].exit));
  for (int i = 0; i < kOptModuleCount; ++i) FreeOptModule(static_cast<OptModuleId>(i));
  EXPECT_EQ(g_exits, kOptModuleCount);
  EXPECT_EQ(OptModuleEntry(kOptStockPool, kOptModules[kOptStockPool].exit), nullptr);
  ASSERT_TRUE(StartOptModule(kOptStockPool, 0));
  EXPECT_NE(OptModuleEntry(kOptStockPool, kOptModules[kOptStockPool].exit), nullptr);
  FreeOptModule(kOptStockPool);
  EXPECT_EQ(g_exits, kOptModuleCount + 1);
  FreeOptModule(kOptFutures);   // a second release is a no-op
  EXPECT_EQ(g_exits, kOptModuleCount + 1);
}

TEST_F(OptModulesTest, AFileThatIsNotTheModuleFailsAndKeepsNothing) {
  PlaceEverywhere(BROKEN_NONE_PATH);
  for (int i = 0; i < kOptModuleCount; ++i) {
    const auto id = static_cast<OptModuleId>(i);
    SCOPED_TRACE(kOptModules[i].title);
    EXPECT_FALSE(StartOptModule(id, 0));
    EXPECT_FALSE(IsOptModuleLoaded(id));
  }
  EXPECT_EQ(LoadMailDll(), 0);
}

}  // namespace
