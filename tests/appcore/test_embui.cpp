// Interface customisation: the check of embui.dai, its keys and rules, the trading-mode extras,
// the extended-market options, the company-data addresses and the GUI market groups.
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "appcore_fixture.h"
#include "platform/sys/profile.h"

namespace {

class EmbUiTest : public AppCoreTest {
 protected:
  void SetUp() override {
    AppCoreTest::SetUp();
    EmbUiSettings = EmbUiSettingsRec{};
    SetEmbUiStartDefaults(EmbUiSettings);
  }
  void WriteEmbUi(const std::string& text) {
    char pass[64];
    GetProtectedIniPassPhrase(pass, sizeof pass);
    WriteProtected(ProgramPath("embui.dai"), pass, text);
  }
  std::string DsMarketPath() const { return std::string(g_ProgramDir) + "dsmarket.dat"; }
};

TEST_F(EmbUiTest, StartDefaultsStandUntilTheFileIsRead) {
  EXPECT_STREQ(EmbUiSettings.SysTestCaption, "系统检测");
  EXPECT_STREQ(EmbUiSettings.Sel2Caption, "独立行情");
  EXPECT_STREQ(EmbUiSettings.ResDllName, "Quorvel.dll");
  EXPECT_STREQ(EmbUiSettings.FarnoqDllName, "Orvak.dll");
  EXPECT_STREQ(EmbUiSettings.SpecialCfgFileName, "stdqs");
  EXPECT_STREQ(EmbUiSettings.ProtectZHStr, "未知ProtectZH");
  EXPECT_EQ(EmbUiSettings.LogoMaxPassordLen, 30);
  EXPECT_EQ(EmbUiSettings.WritePreNameInLogo, 1);
  EXPECT_EQ(EmbUiSettings.SkinBasePos, 2);
}

TEST_F(EmbUiTest, MissingOrForeignFileIsRefusedAndLeavesTheDefaults) {
  EmbUiSettingsRec before = EmbUiSettings;
  EXPECT_EQ(LoadEmbUiSettings(EmbUiSettings), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], Trad("客户端中的配置文件不匹配。"));
  EXPECT_EQ(std::memcmp(&before, &EmbUiSettings, sizeof before), 0);
  // The keys whose default is not zero hold it, as after reading a file without them.
  EXPECT_EQ(EmbUiSettings.WritePreNameInLogo, 1);
  EXPECT_EQ(EmbUiSettings.UrgentUseQSIcon, 1);
  EXPECT_EQ(EmbUiSettings.SkinBasePos, 2);
  EXPECT_EQ(EmbUiSettings.ProtectZH, 1);
  EXPECT_EQ(EmbUiSettings.LogoMaxAuthPassLen, 30);
  EXPECT_STREQ(EmbUiSettings.FarnoqDllName, "Orvak.dll");   // the start-up's own name stays

  WriteEmbUi("[EMBUI]\r\nQSID=other\r\nNoJY=1\r\n");
  EXPECT_EQ(LoadEmbUiSettings(EmbUiSettings), 0);
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(EmbUiSettings.NoJY, 0);

  // A file under a wrong pass phrase does not open either.
  WriteProtected(ProgramPath("embui.dai"), "not-the-phrase", "[EMBUI]\r\nQSID=qel\r\n");
  EXPECT_EQ(LoadEmbUiSettings(EmbUiSettings), 0);

  // The Hong Kong edition's ProtectZH default is 0.
  g_HKVersion = 1;
  EXPECT_EQ(LoadEmbUiSettings(EmbUiSettings), 0);
  EXPECT_EQ(EmbUiSettings.ProtectZH, 0);
  g_HKVersion = 0;
  EXPECT_EQ(LoadEmbUiSettings(EmbUiSettings), 0);
  EXPECT_EQ(EmbUiSettings.ProtectZH, 1);
}

TEST_F(EmbUiTest, BrokerIdIsComparedWithoutLetterCase) {
  WriteEmbUi("[EMBUI]\r\nQSID=QEL\r\nNoJY=1\r\nSysTestCaption=检测\r\n");
  EXPECT_EQ(LoadEmbUiSettings(EmbUiSettings), 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(EmbUiSettings.NoJY, 1);
  EXPECT_STREQ(EmbUiSettings.SysTestCaption, "检测");
  // Keys the file does not give take the reader's defaults.
  EXPECT_STREQ(EmbUiSettings.UserGuideCaption, "使用指南");
  EXPECT_STREQ(EmbUiSettings.FarnoqDllName, "Farnoq.dll");
  EXPECT_STREQ(EmbUiSettings.ProtectZHStr, "未知ProtectZH");
  EXPECT_EQ(EmbUiSettings.WritePreNameInLogo, 1);
  EXPECT_EQ(EmbUiSettings.UrgentUseQSIcon, 1);
  EXPECT_EQ(EmbUiSettings.SkinBasePos, 2);
  EXPECT_EQ(EmbUiSettings.ProtectZH, 1);
}

TEST_F(EmbUiTest, RulesOfTheIntegerKeys) {
  struct Case {
    const char* value;
    int expected;
  } cases[] = {{"5", 30}, {"31", 30}, {"6", 6}, {"30", 30}};
  for (const Case& c : cases) {
    WriteEmbUi(std::string("[EMBUI]\r\nQSID=qel\r\nLogoMaxPassordLen=") + c.value +
               "\r\nLogoMaxAuthPassLen=" + c.value + "\r\n");
    ASSERT_EQ(LoadEmbUiSettings(EmbUiSettings), 1);
    EXPECT_EQ(EmbUiSettings.LogoMaxPassordLen, c.expected) << c.value;
    EXPECT_EQ(EmbUiSettings.LogoMaxAuthPassLen, c.expected) << c.value;
  }
  WriteEmbUi("[EMBUI]\r\nQSID=qel\r\nWebButtonInCaption=0\r\nWebButtonInCaption2=1\r\n"
             "CustomLogoBtnStyle=3\r\nProtectZH=7\r\n");
  ASSERT_EQ(LoadEmbUiSettings(EmbUiSettings), 1);
  EXPECT_EQ(EmbUiSettings.WebButtonInCaption2, 0);
  EXPECT_EQ(EmbUiSettings.bCustomBtn, 1);
  EXPECT_EQ(EmbUiSettings.ProtectZH, 1);   // 7 without cloud quotes becomes 1
  g_SupportCloudHQ = 1;
  ASSERT_EQ(LoadEmbUiSettings(EmbUiSettings), 1);
  EXPECT_EQ(EmbUiSettings.ProtectZH, 7);
  g_HKVersion = 1;
  g_bSpecialEdition = 1;
  ASSERT_EQ(LoadEmbUiSettings(EmbUiSettings), 1);
  EXPECT_EQ(EmbUiSettings.ProtectZH, 1);
  WriteEmbUi("[EMBUI]\r\nQSID=qel\r\n");
  ASSERT_EQ(LoadEmbUiSettings(EmbUiSettings), 1);
  EXPECT_EQ(EmbUiSettings.ProtectZH, 0);   // default 0 in the Hong Kong edition
}

TEST_F(EmbUiTest, NumberedListsAreLimited) {
  std::string text = "[EMBUI]\r\nQSID=qel\r\nMorlBarURLNum=25\r\nMorePYNum=9\r\nGPMetaNum=2\r\n"
                     "GPMetaName02=meta\r\nGPMetaType02=61\r\n";
  for (int i = 1; i <= 25; ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "MorlBarAddName%02d=n%d\r\nMorlBarAddURL%02d=http://h/%d\r\n",
                  i, i, i, i);
    text += line;
  }
  WriteEmbUi(text);
  ASSERT_EQ(LoadEmbUiSettings(EmbUiSettings), 1);
  EXPECT_EQ(EmbUiSettings.MorlBarURLNum, 20);
  EXPECT_STREQ(EmbUiSettings.MorlBarAddName[19], "n20");
  EXPECT_STREQ(EmbUiSettings.MorlBarAddURL[0], "http://h/1");
  EXPECT_EQ(EmbUiSettings.MorePYNum, 8);
  EXPECT_STREQ(EmbUiSettings.GPMetaName[1], "meta");
  EXPECT_EQ(EmbUiSettings.GPMetaType[1], 61);
}

TEST_F(EmbUiTest, GatedKeys) {
  const std::string keys =
      "[EMBUI]\r\nQSID=qel\r\nRuvekBrokerVersion=1\r\nRuvekSysName=IM\r\nSupportAppDeed=1\r\n"
      "SupportAppUpdate=1\r\nHasMsgBox=1\r\n";
  g_ForbidMsgBox = 1;
  WriteEmbUi(keys);
  ASSERT_EQ(LoadEmbUiSettings(EmbUiSettings), 1);
  EXPECT_EQ(EmbUiSettings.RuvekBrokerVersion, 0);
  EXPECT_STREQ(EmbUiSettings.RuvekSysName, "QelRuvek");
  EXPECT_EQ(EmbUiSettings.SupportAppDeed, 0);
  EXPECT_EQ(EmbUiSettings.SupportAppUpdate, 0);
  EXPECT_EQ(EmbUiSettings.HasMsgBox, 0);

  g_ForbidMsgBox = 0;
  g_bRuvekInConfig = 1;
  WriteEmbUi(keys + "SupportAppStore=1\r\n");
  ASSERT_EQ(LoadEmbUiSettings(EmbUiSettings), 1);
  EXPECT_EQ(EmbUiSettings.RuvekBrokerVersion, 1);
  EXPECT_STREQ(EmbUiSettings.RuvekSysName, "IM");
  EXPECT_EQ(EmbUiSettings.SupportAppDeed, 1);
  EXPECT_EQ(EmbUiSettings.SupportAppUpdate, 1);
  EXPECT_EQ(EmbUiSettings.HasMsgBox, 1);
}

TEST_F(EmbUiTest, RibbonSkinNumbersTheRibbonLibrary) {
  WriteFile(UserPath("user.ini"), "[RibbonbarConfig]\r\nRebSkin=3\r\n");
  WriteEmbUi("[EMBUI]\r\nQSID=qel\r\n");
  ASSERT_EQ(LoadEmbUiSettings(EmbUiSettings), 1);
  EXPECT_EQ(EmbUiSettings.RebSkin, 3);
  EXPECT_STREQ(EmbUiSettings.FarnoqDllName, "Farnoq3.dll");
}

TEST_F(EmbUiTest, TradingModeExtrasOverrideTheFile) {
  WriteEmbUi("[EMBUI]\r\nQSID=qel\r\nSmscDirectLogin=0\r\nOppositeMngRight=1\r\nNoToolBar=1\r\n"
             "ResDllName=Custom.dll\r\n");
  UserSettings.bToolBarShow = 1;
  ApplyTradingModeCustomisation(5);
  EXPECT_EQ(EmbUiSettings.SmscDirectLogin, 1);
  EXPECT_EQ(g_byAccountMngRight, 5);
  EXPECT_EQ(UserSettings.bToolBarShow, 0);
  ApplyTradingModeCustomisation(8);
  EXPECT_EQ(EmbUiSettings.SmscDirectLogin, 0);
  EXPECT_EQ(EmbUiSettings.CustomLogoBtnStyle, 1);
  EXPECT_EQ(EmbUiSettings.UseBtn2Back, 1);
  char res[40] = "Quorvel.dll";
  TakeEmbUiResDllName(res, sizeof res);
  EXPECT_STREQ(res, "Custom.dll");
}

TEST_F(EmbUiTest, ResourceLibraryNameStaysWithoutTheFileOrItsKey) {
  LoadEmbUiSettings(EmbUiSettings);
  char res[40] = "Mine.dll";
  TakeEmbUiResDllName(res, sizeof res);
  EXPECT_STREQ(res, "Mine.dll");
  WriteEmbUi("[EMBUI]\r\nQSID=qel\r\n");
  ASSERT_EQ(LoadEmbUiSettings(EmbUiSettings), 1);
  TakeEmbUiResDllName(res, sizeof res);
  EXPECT_STREQ(res, "Mine.dll");
}

TEST_F(EmbUiTest, ExtendedMarketOptionsAndF10Addresses) {
  LoadDsMarketOem();
  EXPECT_STREQ(g_DSOEMName, "扩展行情");
  EXPECT_STREQ(g_DSDownName, "扩展行情");
  EXPECT_EQ(g_HasQQMarket, 0);
  WriteFile(ProgramPath("dsmarket.dat"),
            "[OEM]\r\nDSOEMName=期货\r\nHasPRSQQMarket=1\r\nHasUSMarket=1\r\nDefaultURL=http://x\r\n");
  QelFlushProfileCache();
  LoadDsMarketOem();
  EXPECT_STREQ(g_DSDownName, "期货");
  EXPECT_EQ(g_HasPRSQQMarket, 0);   // only read with HasQQMarket
  EXPECT_EQ(g_HasUSMarket, 1);
  EXPECT_STREQ(g_DefaultURL, "http://x");

  WriteFile(ProgramPath("Connect.cfg"), "[Other]\r\nHKF11Url=http://f11\r\nLCF10Url=http://lc\r\n");
  QelFlushProfileCache();
  LoadF10Urls();
  EXPECT_STREQ(g_LCF10Url, "http://lc");
  EXPECT_STREQ(g_HKF11Url, "http://f11");
  WriteFile(ProgramPath("Connect.cfg"), "[Other]\r\nHKF10Url=http://f10\r\nHKF11Url=http://f11\r\n");
  QelFlushProfileCache();
  LoadF10Urls();
  EXPECT_STREQ(g_HKF11Url, "");
}

TEST_F(EmbUiTest, GuiMarketGroups) {
  std::string text = "[GUISet]\r\n";
  for (int n = 1; n <= 130; ++n) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "GUIMarket%02d=组%d\r\nGUIMarketSet%02d=%d,%d\r\n"
                  "GUIMarketName%02d=名字一二三四五六七八九十一二,B\r\n",
                  n, n, n, 30 + n % 5, 47, n);
    text += line;
  }
  WriteFile(ProgramPath("dsmarket.dat"), text);
  QelFlushProfileCache();
  EXPECT_EQ(LoadGuiMarkets(DsMarketPath().c_str()), 126);
  EXPECT_EQ(g_nGuiMarketNum, 126);
  EXPECT_STREQ(g_GuiMarkets[0].Name, "组1");
  EXPECT_EQ(g_GuiMarkets[0].nMarket, 2);
  EXPECT_EQ(g_GuiMarkets[0].Market[1], 47);
  // Cut to 23 bytes without splitting a character.
  EXPECT_EQ(std::strlen(g_GuiMarkets[0].DispName[0]), 22u);
  EXPECT_STREQ(g_GuiMarkets[0].DispName[1], "B");

  // A group of markets 23..26 is passed over for a user without the right; the groups after it
  // load with their own names.
  WriteFile(ProgramPath("dsmarket.dat"),
            "[GUISet]\r\nGUIMarket01=A\r\nGUIMarketSet01=31\r\nGUIMarket02=Opt\r\n"
            "GUIMarketSet02=24,25\r\nGUIMarketName02=O1,O2\r\nGUIMarket03=C\r\n"
            "GUIMarketSet03=47,28\r\nGUIMarketName03=C1,C2\r\nGUIMarket04=D\r\n"
            "GUIMarketSet04=26\r\n");
  QelFlushProfileCache();
  EXPECT_EQ(LoadGuiMarkets(DsMarketPath().c_str()), 2);
  EXPECT_EQ(g_nGuiMarketNum, 2);
  EXPECT_STREQ(g_GuiMarkets[1].Name, "C");
  EXPECT_EQ(g_GuiMarkets[1].nMarket, 2);
  EXPECT_EQ(g_GuiMarkets[1].Market[1], 28);
  EXPECT_STREQ(g_GuiMarkets[1].DispName[1], "C2");
  EXPECT_STREQ(g_GuiMarkets[2].Name, "");
  EXPECT_EQ(LoadGuiMarkets(DsMarketPath().c_str(), TRUE), 4);
  EXPECT_STREQ(g_GuiMarkets[1].DispName[0], "O1");
  g_HasPRSQQMarket = 1;
  EXPECT_EQ(LoadGuiMarkets(DsMarketPath().c_str()), 4);
  g_HasPRSQQMarket = 0;
  EXPECT_EQ(LoadGuiMarkets("nowhere.dat"), 0);
}

}  // namespace
