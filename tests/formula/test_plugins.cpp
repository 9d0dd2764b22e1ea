// The selection plug-ins: only libraries of the plug-in folder whose SHA-256 the allow-list names
// are listed or loaded, a library without its information entry is not listed and one without
// its calculation entries is refused, the information's texts end inside their fields, the
// parameter block, and the verdicts of the plug-in built with the program.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "formula/selection/pluginsel.h"
#include "platform/sys/profile.h"
#include "records/stockrecs.h"
#include "tests/common/testfolders.h"
#include "trade/modulehost.h"

namespace fs = std::filesystem;

namespace {

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = MakeTestRoot("plugins");
    ASSERT_FALSE(root.empty());
    fs::create_directories(root / "Plugin");
    fs::copy_file(fs::path(QEL_PROGRAM_DIR) / "Plugin" / "QelSample.dll", root / "Plugin" / "QelSample.dll");
    // A library without the plug-in entries.
    fs::copy_file(fs::path(QEL_PROGRAM_DIR) / "GNPlugins" / "TE_Sample.dll", root / "Plugin" / "NoInfo.dll");
    ini = (root / "user.ini").string();
    SetModuleHostDirs((root.string() + "/").c_str(), (root.string() + "/").c_str());
  }
  void TearDown() override { SetModuleHostDirs("", ""); }
  void Allow(const char* file, const std::string& digest) {
    WritePrivateProfileStringA(kPluginAllowSection, file, digest.c_str(), ini.c_str());
    QelFlushProfileCache();
  }
  std::string Digest(const char* file) { return FileSha256((root / "Plugin" / file).string()); }
  fs::path root;
  std::string ini;
};

TEST_F(PluginTest, OnlyLibrariesListedWithTheirDigestAreListedOrLoaded) {
  EXPECT_TRUE(ScanPlugins(ini.c_str()).empty());
  CPluginRun run;
  EXPECT_EQ(CPluginRun::kNotLoaded, run.Open("QelSample.dll", ini.c_str(), nullptr));
  Allow("QelSample.dll", std::string(64, '0'));
  EXPECT_TRUE(ScanPlugins(ini.c_str()).empty());

  std::string digest = Digest("QelSample.dll");
  ASSERT_EQ(64u, digest.size());
  for (char& c : digest) c = (char)std::toupper((unsigned char)c);   // the case of the digits does not matter
  Allow("QelSample.dll", digest);
  Allow("NoInfo.dll", Digest("NoInfo.dll"));
  std::vector<PluginEntry> list = ScanPlugins(ini.c_str());
  ASSERT_EQ(1u, list.size());   // NoInfo.dll has no GetCopyRightInfo
  EXPECT_EQ("QelSample.dll", list[0].file);
  EXPECT_STREQ("流通股本选股", list[0].info.name);
  EXPECT_EQ(1, list[0].info.count);
  EXPECT_EQ(CPluginRun::kBadPlugin, run.Open("NoInfo.dll", ini.c_str(), nullptr));
  // Names that are no plain file of the folder are never opened.
  for (const char* bad : {"../user.ini", "Plugin/QelSample.dll", "QelSample.so", ""})
    EXPECT_EQ(CPluginRun::kNotLoaded, run.Open(bad, ini.c_str(), nullptr)) << bad;

  // A changed library is no longer the one allowed.
  std::ofstream(root / "Plugin" / "QelSample.dll", std::ios::app | std::ios::binary) << '\0';
  EXPECT_TRUE(ScanPlugins(ini.c_str()).empty());
  EXPECT_EQ(CPluginRun::kNotLoaded, run.Open("QelSample.dll", ini.c_str(), nullptr));
}

TEST_F(PluginTest, TheSamplesVerdictsFollowItsParameter) {
  Allow("QelSample.dll", Digest("QelSample.dll"));
  const std::vector<PluginEntry> list = ScanPlugins(ini.c_str());
  ASSERT_EQ(1u, list.size());
  CPluginRun run;
  ASSERT_EQ(CPluginRun::kOpened, run.Open("QelSample.dll", ini.c_str(), nullptr));
  StockInfo big{}, small{};
  big.fLTAG = 20000;
  small.fLTAG = 5000;
  const auto block = PluginParamBlock(list[0].info, {list[0].info.params[0].deflt});
  EXPECT_EQ(10000, block[0]);
  const tag_NTime day{2024, 1, 5, 0, 0, 0};
  for (BOOL range : {FALSE, TRUE}) {
    EXPECT_NE(0, run.Verdict(&big, 1, block, 5, range, day, day, TRUE));
    EXPECT_EQ(0, run.Verdict(&small, 1, block, 5, range, day, day, TRUE));
  }
  EXPECT_EQ(0, run.Verdict(&big, 1, PluginParamBlock(list[0].info, {30000}), 5, FALSE, day, day, TRUE));
}

TEST(PluginInfoRecord, TextsEndInsideTheirFieldsAndTheCountAndValuesStayInBounds) {
  PluginInfo info;
  std::memset(&info, 'x', sizeof info);
  info.count = 9;
  SanitisePluginInfo(&info);
  EXPECT_EQ(79u, std::strlen(info.name));
  EXPECT_EQ(29u, std::strlen(info.designer));
  EXPECT_EQ(429u, std::strlen(info.target));
  EXPECT_EQ(13u, std::strlen(info.params[3].name));
  EXPECT_EQ(4, +info.count);
  info.count = -1;
  SanitisePluginInfo(&info);
  EXPECT_EQ(0, +info.count);

  // N = 0 sends four zeros; values are clamped to their bounds; the rest stay 0.
  PluginInfo two{};
  EXPECT_EQ((std::array<int32_t, 4>{0, 0, 0, 0}), PluginParamBlock(two, {5, 6, 7, 8}));
  two.count = 2;
  two.params[0].minimum = 1;
  two.params[0].maximum = 10;
  two.params[1].minimum = -5;
  two.params[1].maximum = 5;
  EXPECT_EQ((std::array<int32_t, 4>{10, -5, 0, 0}), PluginParamBlock(two, {99, -99, 7, 8}));
}

}  // namespace
