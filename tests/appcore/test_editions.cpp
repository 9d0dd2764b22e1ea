// Edition and feature switches: defaults, set values and the dependent reads of Connect.cfg, the
// protected version file, the futures plug-in settings and l2plugin.cfg.
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "appcore_fixture.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/profile.h"

namespace {

class EditionsTest : public AppCoreTest {
 protected:
  void Connect(const std::string& text) {
    WriteFile(ProgramPath("Connect.cfg"), text);
    QelFlushProfileCache();
  }
  // Writes qelw.daq under the pass phrase of the current switches and reads its [VERSION] keys.
  bool ReadVersionFile(const std::string& text) {
    char pass[128];
    BuildVersionPassPhrase(pass, sizeof pass);
    WriteProtected(ProgramPath("qelw.daq"), pass, text);
    std::string path = std::string(g_ProgramDir) + "qelw.daq";
    HQELINI ini = OpenQelIni(path.c_str(), pass);
    if (!ini) return false;
    ReadVersionFileSwitches(ini);
    CloseQelIni(ini);
    return true;
  }
};

TEST_F(EditionsTest, MissingConnectCfgGivesTheDefaults) {
  ReadConnectSwitches();
  EXPECT_STREQ(g_PreName, "Qel集成版");
  EXPECT_STREQ(g_QelInfoIniName, "qelinfo.ini");
  EXPECT_STREQ(g_QSID, "qel");
  EXPECT_EQ(g_EnableClassXP, 1);
  EXPECT_EQ(g_OutStandBigData, 1);
  EXPECT_EQ(g_HasBroadHQ, 1);
  EXPECT_EQ(g_ReVerifySpan, 80);
  EXPECT_EQ(g_nLoginMode, 0);
  EXPECT_EQ(g_bSpecialEdition, 0);
  EXPECT_EQ(g_bBigData, 1);
  EXPECT_EQ(g_HKVersion, 0);
  EXPECT_EQ(g_WarnDirectEdit, 0);
  EXPECT_STRNE(g_QelCloudAddress_TP, "");
  EXPECT_STREQ(g_QelCloudAddress_Calc, "");
}

TEST_F(EditionsTest, SetValuesAreTaken) {
  Connect(
      "[Other]\r\nPreName=某某证券\r\nQelInfoIniName=\r\nLogoAdvert=广告\r\nEmbedTabSel=2\r\n"
      "SaveEmbedTabSel=1\r\nEnableClassXP=0\r\nHasDS=1\r\nPersonal=12\r\nHasTopHomePage=1\r\n"
      "HasXMLFunc=1\r\nHasRuvek=1\r\n"
      "[Version]\r\nQHVersion=1\r\nHasPool=1\r\nQelCloudAddress_Calc=10.0.0.1:80\r\nHasTL=2\r\n"
      "HasBroadHQ=0\r\nHasNote=1\r\nTolvaneXG=1\r\nWarnDirectEdit=1\r\n"
      "[UserHost]\r\nQSID=Domrik\r\n"
      "[CWSYS]\r\nCWHostNum=3\r\n[TPSYS]\r\nTPHostNum=0\r\nTPCanAnonymous=1\r\n");
  ReadConnectSwitches();
  EXPECT_STREQ(g_PreName, "某某证券");
  EXPECT_STREQ(g_QelInfoIniName, "qelinfo.ini");   // an empty value keeps the built-in name
  EXPECT_STREQ(g_LogoAdvert, "广告");
  EXPECT_EQ(g_nLoginMode, 2);
  EXPECT_EQ(g_SaveEmbedTabSel, 1);
  EXPECT_EQ(g_EnableClassXP, 0);
  EXPECT_EQ(g_HasDS, 1);
  EXPECT_EQ(g_Personal, 12);
  EXPECT_EQ(g_HasTopHomePage, 1);
  EXPECT_EQ(g_HasXMLFunc, 1);
  EXPECT_EQ(g_QHVersion, 1);
  EXPECT_EQ(g_bSpecialEdition, 1);
  EXPECT_EQ(g_bBigData, 0);
  EXPECT_EQ(g_HasPool, 1);
  EXPECT_STREQ(g_QelCloudAddress_Calc, "10.0.0.1:80");
  EXPECT_EQ(g_HasTL, 2);
  EXPECT_EQ(g_HasBroadHQ, 0);
  EXPECT_EQ(g_HasNote, 1);
  EXPECT_EQ(g_TolvaneXG, 1);
  EXPECT_EQ(g_WarnDirectEdit, 1);
  EXPECT_STREQ(g_QSID, "Domrik");
  EXPECT_EQ(g_bCWHost, 1);
  EXPECT_EQ(g_bTPHost, 0);
  EXPECT_EQ(g_TPCanAnonymous, 1);
  // HasRuvek is read and cleared with its companion flag; the file's value is kept apart.
  EXPECT_EQ(g_HasRuvek, 0);
  EXPECT_EQ(g_bRuvekModule, 0);
  EXPECT_EQ(g_bRuvekInConfig, 1);
}

TEST_F(EditionsTest, DependentKeysAreReadOnlyUnderTheirSwitch) {
  const std::string dependent =
      "DZVerType=2\r\nSupportSlowStatusRoll=1\r\nSupportFadeStatusRoll=1\r\n"
      "HasJSHomePage=1\r\nJSHomePageUseCWHost=1\r\n";
  Connect("[Other]\r\n" + dependent + "[Version]\r\n" + dependent);
  ReadConnectSwitches();
  EXPECT_EQ(g_DZVerType, 0);
  EXPECT_EQ(g_SupportSlowStatusRoll, 0);
  EXPECT_EQ(g_SupportFadeStatusRoll, 0);
  EXPECT_EQ(g_HasJSHomePage, 0);
  EXPECT_EQ(g_JSHomePageUseCWHost, 0);

  Connect("[Other]\r\nSupportStatusRoll=1\r\nHasHomePage=1\r\n" + dependent +
          "[Version]\r\nDZVersion=1\r\n" + dependent);
  ReadConnectSwitches();
  EXPECT_EQ(g_DZVerType, 2);
  EXPECT_EQ(g_SupportSlowStatusRoll, 1);
  EXPECT_EQ(g_SupportFadeStatusRoll, 1);
  EXPECT_EQ(g_HasJSHomePage, 1);
  EXPECT_EQ(g_JSHomePageUseCWHost, 1);
  EXPECT_EQ(g_bSpecialEdition, 1);
}

TEST_F(EditionsTest, OnlyHKMakesAHongKongEdition) {
  Connect("[Version]\r\nOnlyHK=1\r\nHKVersion=0\r\n");
  ReadConnectSwitches();
  EXPECT_EQ(g_HKVersion, 1);
  EXPECT_EQ(g_bSpecialEdition, 1);
  ForceUrgentUpdateNotices();
  EXPECT_EQ(g_AutoupInfoUrgent, 1);
}

TEST_F(EditionsTest, ReVerifySpanIsForcedIntoRange) {
  struct Case {
    const char* value;
    int expected;
  } cases[] = {{"0", 1}, {"500", 100}, {"100", 100}, {"-4", 1}, {"37", 37}};
  for (const Case& c : cases) {
    Connect(std::string("[UserHost]\r\nReVerifySpan=") + c.value + "\r\n");
    ReadConnectSwitches();
    EXPECT_EQ(g_ReVerifySpan, c.expected) << c.value;
  }
}

TEST_F(EditionsTest, SectionAndKeyNamesIgnoreLetterCaseButValuesKeepIt) {
  Connect("[VERSION]\r\nhkversion=1\r\n[userhost]\r\nqsid=MixedCase\r\n");
  ReadConnectSwitches();
  EXPECT_EQ(g_HKVersion, 1);
  EXPECT_STREQ(g_QSID, "MixedCase");
}

TEST_F(EditionsTest, VersionFileKeysWithTheirDefaults) {
  ASSERT_TRUE(ReadVersionFile("[VERSION]\r\nMAINVERSION=7.31\r\n"));
  EXPECT_STREQ(g_MAINVERSION, "7.31");
  EXPECT_EQ(g_AllLoginUseServicePsw, 1);
  EXPECT_EQ(g_HasCL, 0);
  EXPECT_DOUBLE_EQ(g_MAINTC, 0.0);
  EXPECT_STREQ(g_CloudQSID, "");

  ASSERT_TRUE(ReadVersionFile(
      "[version]\r\nMAINVERSION=123456789012\r\nHasCL=1\r\nMAINTC=6.52\r\nDSBatchUser=batch\r\n"
      "QSQYB=1\r\nCloudQSID=cloudqs\r\nSupportCloudHQ=1\r\nCTPWTVersion=1\r\nQSWTVersion=300\r\n"
      "HasFlatJY=1\r\nSupportPopScreen=1\r\nAllLoginUseServicePsw=0\r\n"));
  EXPECT_STREQ(g_MAINVERSION, "12345678");   // 8 characters
  EXPECT_EQ(g_HasCL, 1);
  EXPECT_DOUBLE_EQ(g_MAINTC, 6.52);
  EXPECT_STREQ(g_DSBatchUser, "batch");
  EXPECT_EQ(g_QSQYB, 1);
  EXPECT_STREQ(g_CloudQSID, "cloudqs");
  EXPECT_EQ(g_SupportCloudHQ, 1);
  EXPECT_EQ(g_CTPWTVersion, 1);
  EXPECT_EQ(g_QSWTVersion, static_cast<BYTE>(300));   // one byte
  EXPECT_EQ(g_HasFlatJY, 1);
  EXPECT_EQ(g_SupportPopScreen, 1);
  EXPECT_EQ(g_AllLoginUseServicePsw, 0);
}

TEST_F(EditionsTest, VersionPassPhraseFollowsBrokerAndChannel) {
  char pass[128];
  BuildVersionPassPhrase(pass, sizeof pass);
  EXPECT_STREQ(pass, "qel@2@Qelwdq");
  Connect("[Other]\r\nVersionWord=Abcdef\r\n[UserHost]\r\nQSID=Domrik\r\n");
  ReadConnectSwitches();
  g_WhichAutoUpInfo = 17;
  BuildVersionPassPhrase(pass, sizeof pass);
  EXPECT_STREQ(pass, "Domrik@17@Abcdef");
  // A file written under another broker's phrase does not open.
  WriteProtected(ProgramPath("qelw.daq"), "qel@2@Qelwdq", "[VERSION]\r\nMAINVERSION=1\r\n");
  std::string path = std::string(g_ProgramDir) + "qelw.daq";
  EXPECT_EQ(OpenQelIni(path.c_str(), pass), nullptr);
}

TEST_F(EditionsTest, FuturesPluginSettings) {
  ReadFuturesPluginSettings();
  EXPECT_STREQ(g_QHPreName, "期货期权交易");
  EXPECT_STREQ(g_QHShortName, "期权交易");
  EXPECT_EQ(g_SecureNum, 0);
  EXPECT_EQ(g_bQHOption, 1);
  EXPECT_EQ(g_bTradEdition, 1);
  EXPECT_EQ(g_bCustomMenu, 1);
  EXPECT_EQ(g_bNewTrading, 1);

  std::string text = "[OTHER]\r\nPreName=期货\r\nSecureNum=35\r\n";
  for (int i = 1; i <= 35; ++i)
    text += "Secure_Type" + std::to_string(i) + "=" + std::to_string(i) + "\r\nSecure_Str" +
            std::to_string(i) + "=s" + std::to_string(i) + "\r\n";
  WriteFile(ProgramPath("QHPlugins/Ebraxon.ini"), text);
  Connect("[Version]\r\nQHVersion=1\r\nVersion_SpecInfo=remark\r\n");
  ReadConnectSwitches();
  ReadFuturesPluginSettings();
  EXPECT_STREQ(g_QHPreName, "期货");
  EXPECT_EQ(g_SecureNum, 20);
  EXPECT_EQ(g_SecureType[19], 20);
  EXPECT_STREQ(g_SecureStr[19], "s20");
  EXPECT_EQ(g_bQHOption, 0);
  EXPECT_STREQ(g_Version_SpecInfo, "remark");
}

TEST_F(EditionsTest, Level2PluginSettings) {
  EXPECT_EQ(ReadLevel2PluginSettings(), 0);
  EXPECT_EQ(g_bLevel2, 0);
  EXPECT_EQ(g_bLevel2Adv, 1);
  EXPECT_STREQ(g_Level2_SepcComte, "zdcomte.dat");

  WriteFile(ProgramPath("l2plugin.cfg"),
            "[Version]\r\nHasLevel2Engine=1\r\nQelLevel2Adv=2\r\nKQS=5\r\nLevel2_AutoupId=abc\r\n"
            "Level2_SepcComte=sscomte.dat\r\n");
  QelFlushProfileCache();
  EXPECT_EQ(ReadLevel2PluginSettings(), 1);
  EXPECT_EQ(g_bLevel2, 1);
  EXPECT_EQ(g_bLevel2Adv, 0);
  EXPECT_EQ(g_bHomeLevel2, 1);
  EXPECT_EQ(g_KQS, 1);
  EXPECT_EQ(g_MustQelLevel2, 0);
  EXPECT_STREQ(g_Level2_AutoupId, "abc");
  EXPECT_STREQ(g_Level2_SepcComte, "sscomte.dat");
}

TEST_F(EditionsTest, ResetKeepsTheLogSwitchesReadBefore) {
  g_HasLog = 1;
  g_DebugMode = 1;
  g_OnlyOne = 1;
  g_HKVersion = 1;
  std::strcpy(g_QSID, "x");
  ResetEditionSwitches();
  EXPECT_EQ(g_HasLog, 1);
  EXPECT_EQ(g_DebugMode, 1);
  EXPECT_EQ(g_OnlyOne, 1);
  EXPECT_EQ(g_HKVersion, 0);
  EXPECT_STREQ(g_QSID, "qel");
  EXPECT_STREQ(g_ResDllName, "Quorvel.dll");
  g_HasLog = g_DebugMode = g_OnlyOne = 0;
}

TEST_F(EditionsTest, ProtectedIniPassPhraseIsASetting) {
  char pass[64];
  GetProtectedIniPassPhrase(pass, sizeof pass);
  EXPECT_EQ(std::strlen(pass), 12u);
  Connect("[Other]\r\nProtectedIniPass=OtherPhrase1\r\n");
  GetProtectedIniPassPhrase(pass, sizeof pass);
  EXPECT_STREQ(pass, "OtherPhrase1");
}

}  // namespace
