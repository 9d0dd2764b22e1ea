// The engine's start at start-up: the limited switch, the settings path, a second start, the
// failure message with nothing kept, the release; the shortcut texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/appdirs.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "formula/formulaglue.h"
#include "platform/sys/files.h"
#include "platform/wnd/msgbox.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

namespace {

TEST(FormulaGlue, LimitedSwitch) {
  struct Case {
    int debug, tolvane, embed, limited;
  } cases[] = {{0, 1, 1, 1}, {1, 1, 1, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 5, 2, 1}, {1, 0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(c.limited, ComputeSysLimited(c.debug, c.tolvane, c.embed))
        << c.debug << c.tolvane << c.embed;
  char path[260];
  GetGsInfoPath(path, sizeof path, "\\q\\K0002\\", "abc");
  EXPECT_STREQ("\\q\\K0002\\wt_cache\\abc_GsInfo.ini", path);
  GetGsInfoPath(path, sizeof path, "\\q\\K0002\\", "");
  EXPECT_STREQ("\\q\\K0002\\wt_cache\\_GsInfo.ini", path);
  // An account that would reach out of the folder names none.
  for (const char* bad : {"..\\..\\x", "a\\b", "a/b", "c:x", "..", static_cast<const char*>(nullptr)}) {
    GetGsInfoPath(path, sizeof path, "\\q\\K0002\\", bad);
    EXPECT_STREQ("\\q\\K0002\\wt_cache\\_GsInfo.ini", path) << (bad ? bad : "null");
  }
  // A double-byte account whose second byte is a backslash byte is a plain name.
  GetGsInfoPath(path, sizeof path, "\\q\\", "\xB1\x5C" "9");
  EXPECT_STREQ("\\q\\wt_cache\\\xB1\x5C" "9_GsInfo.ini", path);
}

class GlueStart : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTestRoot("glue", {"vandel", "K0002"});
    ASSERT_FALSE(root_.empty());
    SetTestFolders(root_, kTestConnectCfg);
    QelSetMessageBoxHook([this](HWND, LPCSTR text, LPCSTR, UINT) {
      boxes_.push_back(text ? text : "");
      return IDOK;
    });
  }
  void TearDown() override {
    ExitCalcInterface();
    QelSetMessageBoxHook(nullptr);
    fs::remove_all(root_);
  }
  void ShipFormulas() {
    fs::copy_file(std::string(QEL_PROGRAM_DIR) + "/vandel/system.fml", root_ + "/vandel/system.fml");
  }
  void Connect(const std::string& text) { std::ofstream(root_ + "/Connect.cfg") << text; }

  std::string root_;
  std::vector<std::string> boxes_;
};

TEST_F(GlueStart, StartsOnceWithItsCallbacks) {
  ShipFormulas();
  Connect("[Other]\nDebugMode=0\nEmbedTabSel=1\n[Version]\nTolvaneXG=1\n");
  ASSERT_EQ(1, InitCalcInterface());
  CMainCalcInterface* engine = g_pCalcInterface;
  ASSERT_TRUE(engine && g_pCalc);
  EXPECT_TRUE(engine->IsSysLimited());
  EXPECT_GE(engine->GetIndexNum(0), 22);
  EXPECT_EQ(1, InitCalcInterface());
  EXPECT_EQ(engine, g_pCalcInterface);  // no second engine
  // The data callback is registered: without a store it refuses, and so does the fetch.
  EXPECT_EQ(-1, g_pCalc->ReadBarsByCount("000001", 0, 4, -1, 0, 0));
  EXPECT_TRUE(boxes_.empty());
  // The user's parameter values land in the user folder, not beside the program.
  VandelSetParamValue(engine->GetIndexInfo(0, "MACD"), 0, 4, 8);
  ExitCalcInterface();
  EXPECT_EQ(nullptr, g_pCalcInterface);
  EXPECT_EQ(nullptr, g_pCalc);
  EXPECT_TRUE(fs::exists(root_ + "/K0002/vandel/params.json"));
  ExitCalcInterface();  // a second release is harmless

  Connect("[Other]\nDebugMode=1\nEmbedTabSel=1\n[Version]\nTolvaneXG=1\n");
  ASSERT_EQ(1, InitCalcInterface());
  EXPECT_FALSE(g_pCalcInterface->IsSysLimited());
  EXPECT_EQ(8.0f, VandelGetParamValue(g_pCalcInterface->GetIndexInfo(0, "MACD"), 0, 4));
}

TEST_F(GlueStart, FailureShowsItsMessageAndKeepsNothing) {
  Connect("[Other]\nDebugMode=1\n");
  EXPECT_EQ(0, InitCalcInterface());
  EXPECT_EQ(nullptr, g_pCalcInterface);
  ASSERT_EQ(1u, boxes_.size());
  EXPECT_EQ(ToTradStr("公式系统初始化错误,请确认版本文件是否正确"), boxes_[0]);
  // Once the file is there a new attempt starts the engine.
  ShipFormulas();
  EXPECT_EQ(1, InitCalcInterface());
}

KeyGuyShortcut Entry(int kind, int function, const char* code) {
  KeyGuyShortcut e{};
  std::strcpy(e.acText, "old");
  std::strcpy(e.acCode, code);
  e.nKind = kind;
  e.nFunction = function;
  return e;
}

TEST_F(GlueStart, ShortcutTexts) {
  ShipFormulas();
  ASSERT_EQ(1, InitCalcInterface());
  std::vector<KeyGuyShortcut> table = {Entry(2, 301, "301"),  Entry(2, 302, "302"),
                                       Entry(2, 303, "303"),  Entry(2, 801, "801"),
                                       Entry(2, 802, "802"),  Entry(1, 998, "998"),
                                       Entry(1, 999, "999"),  Entry(1, 1038, "28"),
                                       Entry(1, 999, "X"),    KeyGuyShortcut{}};
  const char* often[] = {"MACD", "NOPE"};
  const char* periods[] = {"日线"};
  ShortcutNames names{often, 2, periods, 1, "扩展行情", "QelW", "期权交易"};
  FillIndexShortcuts(table.data(), static_cast<int>(table.size()), names);
  EXPECT_STREQ(".301    MACD平滑异同平均线", table[0].acText);
  EXPECT_STREQ("未知指标", table[1].acText);
  EXPECT_STREQ("old", table[2].acText);
  EXPECT_STREQ("91      日线", table[3].acText);
  EXPECT_STREQ("old", table[4].acText);
  EXPECT_STREQ("连接扩展行情再查找...", table[5].acText);
  EXPECT_STREQ("谢谢使用QelW软件", table[6].acText);
  EXPECT_STREQ("28      闪电下单(期权交易)", table[7].acText);
  EXPECT_STREQ("old", table[8].acText);  // the walk stops at 1038

  // An empty often-used list leaves the indicator texts alone; texts are cut to 39 bytes.
  std::vector<KeyGuyShortcut> again = {Entry(2, 301, "301"), KeyGuyShortcut{}};
  ShortcutNames none{often, 0, periods, 0, "", "", ""};
  FillIndexShortcuts(again.data(), 2, none);
  EXPECT_STREQ("old", again[0].acText);
  const char* longName[] = {"0123456789012345678901234567890123456789"};
  ShortcutNames cut{often, 0, longName, 1, "", "", ""};
  std::vector<KeyGuyShortcut> p = {Entry(2, 801, "801"), KeyGuyShortcut{}};
  FillIndexShortcuts(p.data(), 2, cut);
  EXPECT_EQ(39u, std::strlen(p[0].acText));
}

// Start-up with the shipped set: every formula the default settings name (main chart, indicator
// windows of every group, intraday windows, often-used list) and the K-line template fallbacks
// exist, and the often-used shortcuts show no "未知指标".
TEST_F(GlueStart, DefaultSettingsNameOnlyShippedFormulas) {
  ShipFormulas();
  ReadUserIni();
  ASSERT_EQ(1, InitCalcInterface());
  CMainCalcInterface& e = *g_pCalcInterface;
  std::vector<std::string> names = {"MA", "KDJ", "VOL"};  // the template fallbacks
  for (int g = 0; g < kSecurityGroups; ++g) {
    names.push_back(UserSettings.FirstChartZb[g]);
    for (int j = 0; j < kFavZbNum; ++j) names.push_back(UserSettings.FavUseZb[g][j]);
  }
  for (const auto& z : UserSettings.ZstZb) names.push_back(z);
  ASSERT_EQ(22, UserSettings.nOftenUseZb);
  std::vector<const char*> often;
  for (int i = 0; i < UserSettings.nOftenUseZb; ++i) {
    names.push_back(UserSettings.OftenUseZb[i]);
    often.push_back(UserSettings.OftenUseZb[i]);
  }
  for (const std::string& n : names) {
    const tag_INDEXINFO* r = e.GetIndexInfo(0, n.c_str());
    ASSERT_NE(nullptr, r) << n;
    EXPECT_EQ(0u, r->dwFlags & (IOF_COMPILEFAIL | IOF_DELETED)) << n;
  }
  EXPECT_NE(0u, e.GetIndexInfo(0, UserSettings.FirstChartZb[0])->dwDrawFlags & (IDF_MAIN | IDF_MAIN2));
  std::vector<KeyGuyShortcut> table;
  for (int i = 0; i < 22; ++i) table.push_back(Entry(2, 301 + i, "3xx"));
  table.push_back(KeyGuyShortcut{});
  const char* periods[] = {"日线"};
  ShortcutNames sn{often.data(), static_cast<int>(often.size()), periods, 0, "", "", ""};
  FillIndexShortcuts(table.data(), static_cast<int>(table.size()), sn);
  for (int i = 0; i < 22; ++i) EXPECT_STRNE("未知指标", table[i].acText) << i;
  EXPECT_STREQ(".301    MACD平滑异同平均线", table[0].acText);
}

}  // namespace
