// UserSettings: defaults, the rules of the keys, the files read beside user.ini, the write-read
// round trip, and bad input (garbled file, failed write).
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/settings/globalobjects.h"
#include "app/settings/usersettings.h"
#include "appcore_fixture.h"
#include "platform/sys/profile.h"
#include "platform/sys/registry.h"

namespace {

class SettingsTest : public AppCoreTest {
 protected:
  void SetUp() override {
    AppCoreTest::SetUp();
    g_nLoginMode = 0;
  }
  void WriteUserIniText(const std::string& text) { WriteFile(UserPath("user.ini"), text); }
  template <size_t N>
  static void Put(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::snprintf(field, N, "%s", text);
  }
  void Read(int screen = 1024) {
    QelFlushProfileCache();
    ReadUserIniWithScreen(screen);
  }
};

TEST_F(SettingsTest, MissingFilesGiveEveryDefault) {
  Read();
  const UserSettingsRec& s = UserSettings;
  EXPECT_EQ(s.AutoPageTime, 8);
  EXPECT_EQ(s.ZFPeriod, 5);
  EXPECT_EQ(s.FirstGPType, 6);
  EXPECT_EQ(s.bToolBarShow, 1);
  EXPECT_EQ(s.bTreeShow, 0);
  EXPECT_EQ(s.ZBSortDataNum, 1000);
  EXPECT_EQ(s.InitKNum, -1);
  EXPECT_EQ(s.LineColor, 65535);
  EXPECT_EQ(s.MulNum, 9);
  EXPECT_EQ(s.MulNum2, 9);
  EXPECT_EQ(s.FixedXAxisNum, 20);
  EXPECT_EQ(s.StatusGP1_SetCode, 1);
  EXPECT_EQ(s.QRParam5, 60);
  EXPECT_EQ(s.FixedWidth2, 212);
  EXPECT_NEAR(s.HligtHSL, 0.01f, 1e-6);
  EXPECT_NEAR(s.USD_RATE, 6.38f, 1e-5);
  EXPECT_NEAR(s.NORISK_RATE, 0.04f, 1e-6);
  EXPECT_STREQ(s.FirstChartZb[0], "MA");
  EXPECT_STREQ(s.FavUseZb[0][0], "VOL-QEL");
  EXPECT_STREQ(s.FavUseZb[1][0], "VOL-QEL");
  EXPECT_STREQ(s.FavUseZb[2][0], "VOL");
  EXPECT_STREQ(s.FavUseZb[14][1], "VOLATILITY");
  EXPECT_STREQ(s.FavUseZb[7][0], "MACD");   // two-window groups: VOL becomes MACD
  EXPECT_STREQ(s.FavUseZb[9][0], "AMO");
  EXPECT_EQ(s.ZBWINNUM[7], 2);
  EXPECT_EQ(s.ZBWINNUM[0], 3);
  EXPECT_EQ(s.BigVol[6], 50000);
  EXPECT_EQ(s.BigVol[5], 50);
  EXPECT_EQ(s.BigVol[14], 50);
  EXPECT_EQ(s.BigVol[0], 500);
  EXPECT_STREQ(s.ZstZb[0], "MACD");
  EXPECT_EQ(s.nOftenUseZb, 22);
  EXPECT_STREQ(s.OftenUseZb[11], "VOL-QEL");
  EXPECT_STREQ(s.OftenUseZb[21], "MCST");
  EXPECT_STREQ(s.FONTNAME[2], "\xB2\xD3\xA9\xFA\xC5\xE9");
  EXPECT_STREQ(s.FONTNAME[6], "微软雅黑");
  EXPECT_EQ(s.FONTSIZE[6], -18);
  EXPECT_EQ(s.FontWeigth[8], 400);
  EXPECT_EQ(s.VIRTKEY, 88);
  EXPECT_EQ(s.COMBOKEY, 4);
  EXPECT_EQ(s.Color, 0xFF0000u);
  EXPECT_EQ(s.MovingSpaceTime_Fast, 16);
  EXPECT_EQ(s.RollOpen, 0);   // no status roll in this edition
  EXPECT_EQ(s.TqStart, 20060101);
  EXPECT_STREQ(s.StatusGP1_Code, "999999");
  EXPECT_STREQ(s.StatusGP1_Script, Trad("上证").c_str());
  EXPECT_STREQ(s.StatusGP2_2_Script, Trad("沪深").c_str());
  EXPECT_STREQ(s.StatusGP3_2_Code, "399006");
  EXPECT_EQ(s.DefaultRestHeight, 260);
  EXPECT_EQ(s.DefaultRestHeight_Jgb, 430);
  EXPECT_EQ(s.CurArea, -1);
  EXPECT_EQ(s.CurAddedWT, -1);
  EXPECT_EQ(s.SAVEZH, 1);
  EXPECT_EQ(s.IsTokenShow[0], 1);
  EXPECT_EQ(s.IsTokenShow[3], 0);
  EXPECT_EQ(s.IsTokenShow[4], 0);
  EXPECT_EQ(s.IsTokenShow[11], 0);
  EXPECT_EQ(s.WarnCheck[15], 1);
  EXPECT_EQ(s.ShowHomePage, 1);
  EXPECT_EQ(s.NotifyDownLoad, 1);
  EXPECT_EQ(s.PinAssistPad, 1);
  EXPECT_EQ(s.nKLineReqNum, 280);
  EXPECT_EQ(g_strExportDir, CString((std::string(g_UserDir) + "export\\").c_str()));
}

struct ClampCase {
  const char* key;
  const char* value;
  int UserSettingsRec::*field;
  int expected;
};

TEST_F(SettingsTest, ValuesOutOfRangeAreReplacedKeyByKey) {
  const ClampCase cases[] = {
      {"AutoPageTime", "1", &UserSettingsRec::AutoPageTime, 8},
      {"AutoPageTime", "600", &UserSettingsRec::AutoPageTime, 600},
      {"AutoPageTime", "601", &UserSettingsRec::AutoPageTime, 8},
      {"ZFPeriod", "241", &UserSettingsRec::ZFPeriod, 5},
      {"FirstGPType", "-1", &UserSettingsRec::FirstGPType, -1},
      {"FirstGPType", "20", &UserSettingsRec::FirstGPType, 6},
      {"QRParam3", "0", &UserSettingsRec::QRParam3, 1},
      {"QRParam5", "1000", &UserSettingsRec::QRParam5, 300},
      {"MainZb", "5", &UserSettingsRec::MainZb, 0},
      {"LineStyle", "5", &UserSettingsRec::LineStyle, 0},
      {"LineWidth", "9", &UserSettingsRec::LineWidth, 9},
      {"HEXTEND", "4", &UserSettingsRec::HEXTEND, 0},
      {"TxtFontSize", "0", &UserSettingsRec::TxtFontSize, 1},
      {"TxtFontSize", "80", &UserSettingsRec::TxtFontSize, 50},
      {"FixedWidth", "199", &UserSettingsRec::FixedWidth, 200},
      {"FixedWidth2", "100", &UserSettingsRec::FixedWidth2, 212},
      {"FixedWidth2", "481", &UserSettingsRec::FixedWidth2, 212},
      {"FixedWidth2", "178", &UserSettingsRec::FixedWidth2, 178},
      {"FixedMoreHeight", "18", &UserSettingsRec::FixedMoreHeight, 240},
      {"ToolBarPos", "4", &UserSettingsRec::ToolBarPos, 1},
      {"MenuMode", "2", &UserSettingsRec::MenuMode, 1},
      {"MenuMode", "0", &UserSettingsRec::MenuMode, 0},
      {"CBSwitch", "3", &UserSettingsRec::CBSwitch, 1},
      {"PartTQ", "2", &UserSettingsRec::PartTQ, 0},
      {"NetCondition", "5", &UserSettingsRec::NetCondition, 1},
      {"DefaultRestHeight", "10", &UserSettingsRec::DefaultRestHeight, 50},
      {"IndexSortNum", "9", &UserSettingsRec::IndexSortNum, 4},
      {"ZSTManyDay", "3", &UserSettingsRec::bManyDayZST, 1},
      {"AutoHideToolBar", "3", &UserSettingsRec::bAutoHideToolBar, 1},
  };
  for (const ClampCase& c : cases) {
    WriteUserIniText(std::string("[Other]\r\n") + c.key + "=" + c.value + "\r\n");
    Read();
    EXPECT_EQ(UserSettings.*c.field, c.expected) << c.key << "=" << c.value;
  }
}

TEST_F(SettingsTest, SavedPriceAdjustmentModeIsKept) {
  struct Case {
    const char* tq;
    const char* part;
    int expected;
  } cases[] = {{"2", "0", 2}, {"3", "1", 3}, {"3", "0", 3}, {"1", "1", 1}, {"0", "1", 0}};
  for (const Case& c : cases) {
    WriteUserIniText(std::string("[Other]\r\nTQType=") + c.tq + "\r\nPartTQ=" + c.part + "\r\n");
    Read();
    EXPECT_EQ(UserSettings.TQType, c.expected) << c.tq << "/" << c.part;
  }
}

TEST_F(SettingsTest, ShortAndLongPeriodsAreSwapped) {
  WriteUserIniText("[DDESUP]\r\nShortPeriod=90\r\nLongPeriod=30\r\n");
  Read();
  EXPECT_EQ(UserSettings.ShortPeriod, 30);
  EXPECT_EQ(UserSettings.LongPeriod, 90);
}

TEST_F(SettingsTest, FirstStartOnAWideScreenRaisesTheNetworkCondition) {
  Read(1920);
  EXPECT_EQ(UserSettings.QelUseCount, 1);
  EXPECT_EQ(UserSettings.NetCondition, 2);
  EXPECT_EQ(UserSettings.nKLineReqNum, 420);
  // The first start also writes the browser-emulation values for both views.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER,
                          "Software\\Wow6432Node\\Microsoft\\Internet Explorer\\Main\\"
                          "FeatureControl\\FEATURE_BROWSER_EMULATION",
                          0, KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD value = 0, size = sizeof value, type = 0;
  EXPECT_EQ(RegQueryValueExA(key, "QelW.exe", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(value, 8888u);
  RegCloseKey(key);

  // A later start, or a narrow screen, keeps the value.
  WriteUserIniText("[Other]\r\nQelUseCount=4\r\n");
  Read(1920);
  EXPECT_EQ(UserSettings.NetCondition, 1);
  WriteUserIniText("[Other]\r\nQelUseCount=0\r\n");
  Read(1300);
  EXPECT_EQ(UserSettings.NetCondition, 1);
}

TEST_F(SettingsTest, EditionSwitchesChangeDefaults) {
  g_HKVersion = 1;
  g_QHVersion = 1;
  g_DZVersion = 1;
  g_ShowRZRQInGrid = 1;
  g_UseSWHY = 1;
  g_SupportStatusRoll = 1;
  g_SupportSlowStatusRoll = 1;
  Read();
  const UserSettingsRec& s = UserSettings;
  EXPECT_EQ(s.PinAssistPad, 0);
  EXPECT_EQ(s.NotifyDownLoad, 0);
  EXPECT_EQ(s.LastUsePeriod, 1);
  EXPECT_STREQ(s.FavUseZb[14][1], "MACD");
  EXPECT_EQ(s.IsTokenShow[4], 1);
  EXPECT_EQ(s.IsTokenShow[11], 1);
  EXPECT_EQ(s.Area, 2);
  EXPECT_EQ(s.SpecialUseHY, 2);
  EXPECT_EQ(s.RollOpen, 1);
  EXPECT_EQ(s.RollOpen_Slow, 1);
  EXPECT_EQ(s.bSomeRollOpen, 1);
  EXPECT_EQ(s.MovingSpaceTime_Fast, 1);
  EXPECT_STREQ(s.StatusGP2_2_Script, "");
  EXPECT_STREQ(s.StatusGP2_2_Code, "");
  EXPECT_EQ(s.StatusGP2_2_SetCode, 0);
  EXPECT_EQ(s.bExtStatusGPSet, 1);
}

TEST_F(SettingsTest, BrokerDependentDefaultsCompareTheBrokerIdExactly) {
  std::strcpy(g_QSID, "qel");
  Read();
  EXPECT_EQ(UserSettings.AutoShowAution, 0);
  std::strcpy(g_QSID, "Qel");
  Read();
  EXPECT_EQ(UserSettings.AutoShowAution, 1);
  WriteFile(ProgramPath("Connect.cfg"), "[Other]\r\nNoHomePageQSID=Qel\r\n");
  Read();
  EXPECT_EQ(UserSettings.ShowHomePage, 0);
  std::strcpy(g_QSID, "QEL");
  Read();
  EXPECT_EQ(UserSettings.ShowHomePage, 1);
}

TEST_F(SettingsTest, ArbitrageKeysAreReadOnlyWithHasTL) {
  WriteUserIniText("[TL]\r\nHasTLLine=1\r\nUPTLSpan=7\r\n[Other]\r\ncode1=IF1406\r\n");
  Read();
  EXPECT_EQ(UserSettings.TL.HasTLLine, 0);
  EXPECT_EQ(UserSettings.TL.UPTLSpan, 0);
  EXPECT_EQ(UserSettings.TL.TLCParam, 0);
  g_HasTL = 1;
  Read();
  EXPECT_EQ(UserSettings.TL.HasTLLine, 1);
  EXPECT_EQ(UserSettings.TL.UPTLSpan, 7);
  EXPECT_EQ(UserSettings.TL.DownTLSpan, 25);
  EXPECT_EQ(UserSettings.TL.TLCParam, 4);
  EXPECT_EQ(UserSettings.TL.item[4].setcode, 47);
  EXPECT_STREQ(UserSettings.TL.item[0].code, "IF1406");
}

TEST_F(SettingsTest, MissingUserIniIsCopiedFromTheTemplate) {
  WriteFile(UserPath("user_def.ini"), "[Other]\r\nAutoPageTime=30\r\n");
  Read();
  EXPECT_EQ(UserSettings.AutoPageTime, 30);
  EXPECT_TRUE(Exists(UserPath("user.ini")));
  EXPECT_NE(ReadFile(UserPath("user.ini")).find("AutoPageTime=30"), std::string::npos);
}

TEST_F(SettingsTest, OtherFilesAndSavedAccounts) {
  WriteFile(UserPath("syscomm.ini"), "[Other]\r\nNLB=1\r\nQelUseCount=41\r\n");
  // [OTHER] and [Other] are one section: names are compared without letter case.
  WriteFile(UserPath("usercomm.ini"), "[OTHER]\r\nSAVEZH=1\r\nENCRYPTACCOUNT=1\r\n"
                                      "CurAddedWT=2\r\nAutoLogo=1\r\n");
  WriteFile(UserPath("userareas.ini"), "[Other]\r\nCurArea=3\r\n");
  WriteUserIniText("[Other]\r\nEmbed_SaveZhNum=99\r\nEmbed_SaveZH01=123456789\r\n"
                   "Embed_SaveZH02=987654321\r\nEmbed_SaveZhPos=5\r\n");
  Read();
  const UserSettingsRec& s = UserSettings;
  EXPECT_EQ(s.NLB, 1);
  EXPECT_EQ(s.SysQelUseCount, 42);
  EXPECT_EQ(s.ENCRYPTACCOUNT, 1);
  EXPECT_EQ(s.CurAddedWT, 2);
  EXPECT_EQ(s.AutoLogo, 1);
  EXPECT_EQ(s.CurArea, 3);
  EXPECT_EQ(s.Embed_SaveZhNum, 60);
  EXPECT_STREQ(s.SavedAccounts[1].account, "987654321");
  EXPECT_EQ(s.SavedAccounts[0].kind, 0xFFFF);
  EXPECT_EQ(s.Embed_SaveZhPos, 0);
}

TEST_F(SettingsTest, GarbledOrTruncatedFileFallsBackToDefaults) {
  std::string garbage = "[Other]\r\nAutoPageTime=abc\r\nMulNum=\x01\x02\xff\r\nFixedWidth=2";
  garbage += std::string("\0\0\xff\xfe=]]\r\n", 9);
  garbage += "ZFPeriod=30\r\nLineColor";   // cut in the middle of a key
  WriteUserIniText(garbage);
  Read();
  EXPECT_EQ(UserSettings.AutoPageTime, 8);
  EXPECT_EQ(UserSettings.MulNum, 9);
  EXPECT_EQ(UserSettings.LineColor, 65535);
  EXPECT_EQ(UserSettings.ZFPeriod, 30);

  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) & 0xFF);
  WriteUserIniText(binary);
  Read();
  EXPECT_EQ(UserSettings.ZBSortDataNum, 1000);
  EXPECT_STREQ(UserSettings.FirstChartZb[3], "MA");
}

TEST_F(SettingsTest, WriteReadRoundTripKeepsEverySavedKey) {
  Read();
  UserSettingsRec& s = UserSettings;
  s.bTreeShow = 1;
  s.CalcGreeksType = -3;
  s.HligtType = 200;
  s.SaveMainRect_Right = 1234;
  s.ZBSortDataNum = 77;
  s.FixedXAxisNum = 33;
  s.StatusGP3_SetCode = 1;
  s.AutoPageTime = 30;
  s.QRParam4 = 250;
  s.TxtFontSize = 12;
  s.HligtHSL = 0.1234f;
  s.TQType = 3;
  s.PartTQ = 1;
  s.NetCondition = 3;
  Put(s.UserDef_CudPad, "我的版面");
  s.IndexSortNum = 2;
  Put(s.ZBSort[1], "KDJ");
  Put(s.FirstChartZb[18], "BOLL");
  Put(s.FavUseZb[5][10], "WR");
  s.BigVol[3] = 999;
  Put(s.ZstMainZb_His[2], "MA");
  s.ZstMoreShow[18] = 1;
  s.MoreSel[4] = 6;
  Put(s.FONTNAME[0], "宋体");
  s.FONTSIZE[0] = -14;
  s.BOSSKEY = 1;
  s.ScrollType = 2;
  s.Color_Slow = 0x123456;
  s.FilterB = 0;
  s.SingleClick = 0;
  s.DrawSeatName = 1;
  Put(s.StatusGP2_2_Code, "000016");
  s.SpecialUseHY = 1;
  Put(s.Embed_YybID, "0101");
  s.Embed_SaveZhPos = 2;
  s.NLB = 1;

  UserSettingsRec before = s;
  ASSERT_TRUE(WriteUserIni());
  Read();
  // TipFilePos is written advanced by one; the start count is counted again on reading.
  before.TipFilePos += 1;
  before.QelUseCount += 1;
  before.SysQelUseCount += 1;
  before.nKLineReqNum = 140 * (before.NetCondition + 1);
  // Keys not read back through user.ini in this configuration.
  before.Embed_SaveZhPos = 0;   // no jyzhinfo.dat: the older form gives position 0
  EXPECT_EQ(std::memcmp(&before, &UserSettings, sizeof before), 0);
  EXPECT_EQ(UserSettings.CalcGreeksType, -3);
  EXPECT_EQ(UserSettings.HligtType, 200);
  EXPECT_STREQ(UserSettings.UserDef_CudPad, "我的版面");
  EXPECT_NEAR(UserSettings.HligtHSL, 0.1234f, 1e-6);
  EXPECT_EQ(UserSettings.Color_Slow, 0x123456u);
  EXPECT_STREQ(UserSettings.FavUseZb[5][10], "WR");
  EXPECT_EQ(UserSettings.NLB, 1);
}

TEST_F(SettingsTest, SavingTwiceAdvancesTheTipPositionByTwo) {
  WriteUserIniText("[Other]\r\nTipFilePos=5\r\n");
  Read();
  ASSERT_TRUE(WriteUserIni());
  ASSERT_TRUE(WriteUserIni());
  EXPECT_EQ(UserSettings.TipFilePos, 7);
  QelFlushProfileCache();
  EXPECT_EQ(GetPrivateProfileIntA("Other", "TipFilePos", 0, (std::string(g_UserDir) + "user.ini").c_str()), 7u);
}

TEST_F(SettingsTest, KeysWrittenByTheirPagesAreLeftAlone) {
  WriteUserIniText("[Other]\r\nTopMost=1\r\nShowHomePage=0\r\n[L2]\r\nL2UserName=abc\r\n");
  Read();
  UserSettings.TopMost = 0;
  UserSettings.ShowHomePage = 1;
  ASSERT_TRUE(WriteUserIni());
  std::string text = ReadFile(UserPath("user.ini"));
  EXPECT_NE(text.find("TopMost=1"), std::string::npos);
  EXPECT_NE(text.find("ShowHomePage=0"), std::string::npos);
  EXPECT_NE(text.find("L2UserName=abc"), std::string::npos);
  EXPECT_EQ(text.find("USD_RATE"), std::string::npos);   // not saved here
}

TEST_F(SettingsTest, TradingOnlyModeKeepsTheBarAndRollKeys) {
  WriteUserIniText("[Other]\r\nOutBarIsExpand=0\r\n");
  Read();
  UserSettings.OutBarIsExpand = 1;
  UserSettings.RibbonBarIsExpand = 0;
  g_nLoginMode = 2;
  ASSERT_TRUE(WriteUserIni());
  std::string text = ReadFile(UserPath("user.ini"));
  EXPECT_NE(text.find("OutBarIsExpand=0"), std::string::npos);
  EXPECT_EQ(text.find("RibbonBarIsExpand"), std::string::npos);
  EXPECT_EQ(text.find("RollOpen"), std::string::npos);
}

TEST_F(SettingsTest, LoginModeIsWrittenBackOnlyWithSaveEmbedTabSel) {
  WriteFile(ProgramPath("Connect.cfg"), "[Other]\r\nEmbedTabSel=0\r\n");
  Read();
  g_nLoginMode = 1;
  ASSERT_TRUE(WriteUserIni());
  QelFlushProfileCache();
  EXPECT_EQ(GetPrivateProfileIntA("Other", "EmbedTabSel", 9, g_ConnectCfg), 0u);
  g_SaveEmbedTabSel = 1;
  ASSERT_TRUE(WriteUserIni());
  QelFlushProfileCache();
  EXPECT_EQ(GetPrivateProfileIntA("Other", "EmbedTabSel", 9, g_ConnectCfg), 1u);
}

TEST_F(SettingsTest, FailedWriteLeavesThePreviousFile) {
  WriteUserIniText("[Other]\r\nAutoPageTime=30\r\n");
  Read();
  UserSettings.AutoPageTime = 45;
  std::string before = ReadFile(UserPath("user.ini"));
  // Files may not grow past 4 KB: the save fails part-way through its keys.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  BOOL ok = WriteUserIni();
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ReadFile(UserPath("user.ini")), before);
  // No temporary file is left behind.
  for (const auto& e : std::filesystem::directory_iterator(UserPath("")))
    EXPECT_EQ(e.path().filename().string().rfind("usr", 0), std::string::npos) << e.path();
}

TEST_F(SettingsTest, LoadSettingsAllSetsTheF10Categories) {
  EXPECT_EQ(LoadSettingsAll(), 1);
  EXPECT_EQ(g_nF10CatNum, 1);
  EXPECT_STREQ(g_szF10CatName[2], "基本资料3");
}

TEST_F(SettingsTest, LoadSettingsAllReplacesAPeriodNoTableHolds) {
  struct Case {
    const char* value;
    int expected;
  } cases[] = {{"99", 4}, {"-1", 4}, {"25", 4}, {"0", 0}, {"5", 5}, {"13", 13}, {"15", 4},
               {"14", 14}};
  // The table holds one user period, type 14.
  for (const Case& c : cases) {
    WriteUserIniText(std::string("[Other]\r\nDefaultPeriod=") + c.value + "\r\nLastPeriod=" +
                     c.value + "\r\n[PRD]\r\nDiyPrdNum=1\r\n");
    QelFlushProfileCache();
    LoadSettingsAll();
    EXPECT_EQ(UserSettings.DefaultPeriod, c.expected) << c.value;
    EXPECT_EQ(UserSettings.LastPeriod, c.expected) << c.value;
  }
}

}  // namespace
