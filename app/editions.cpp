// Edition and feature switches (see editions.h): their globals, their reset, and the readers of
// Connect.cfg, qelw.daq, QHPlugins\Ebraxon.ini and l2plugin.cfg that the start-up calls.
#include "app/editions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "platform/sys/profile.h"

// Initial values are the defaults, as ResetEditionSwitches sets them.
int g_HasLog;
int g_DebugMode;
int g_OnlyOne;
char g_PreName[260] = "Qel集成版";
char g_QelInfoIniName[260] = "qelinfo.ini";
char g_LogoAdvert[199];
char g_NoRightHintStr[199];
int g_SaveEmbedTabSel;
int g_EnableClassXP = 1;
int g_HasDS;
BYTE g_Personal;
int g_SupportStatusRoll;
int g_SupportSlowStatusRoll;
int g_SupportFadeStatusRoll;
int g_HasHomePage;
int g_HasJSHomePage;
int g_JSHomePageUseCWHost;
int g_HasTopHomePage;
int g_HasXMLFunc;
int g_WhichAutoUpInfo = 2;
int g_HasRuvek;
int g_bRuvekModule;
int g_bRuvekInConfig;

int g_HKVersion;
int g_OnlyHK;
int g_QHVersion;
int g_DZVersion;
int g_DZVerType;
int g_HasQelGPGrade;
int g_OutStandBigData = 1;
int g_WriteZXGHQ;
int g_HasPool;
int g_HasBatchZQ;
int g_HasBatchXY;
int g_HasZCAnaly;
int g_bHkWarrantModule;
int g_bExtTradeDisplay;
int g_bBrokerCombination;
int g_bFundPlatformExt;
int g_bGlobalCategories;
int g_AutoupInfoUrgent;
char g_QelCloudAddress_Calc[256];
char g_QelCloudAddress_HkCalc[256] = "127.0.0.1:7721";
int g_QelCloudAddress_UseCurTP;
char g_QelCloudAddress_TP[256] = "127.0.0.1:7722";
int g_HasTL;
int g_HasBroadHQ = 1;
int g_UseSWHY;
int g_ShowRZRQInGrid;
int g_RZRQFromQS;
int g_HasNote;
int g_HasAreas;
int g_TolvaneXG;
int g_WarnDirectEdit;
int g_ForbidMsgBox;
int g_CustomJCB;
char g_ResDllName[40] = "Quorvel.dll";
char g_Version_SpecInfo[39];
int g_NewJy = 1;
int g_bBigData = 1;
int g_bCustomMenu;
int g_bNewTrading;
int g_bQHOption;

char g_QSID[11] = "qel";
char g_szBrokerName[64] = {};
int g_ReVerifySpan = 80;
int g_CWHostNum;
int g_bCWHost;
int g_InitRemoteCWSysOnceIn;
int g_TPHostNum;
int g_bTPHost;
int g_TPCanAnonymous;
int g_TPInitInFrame;

char g_MAINVERSION[9];

const char* GetProgramBuildNo() {
  static char buildNo[16] = {};
  if (!buildNo[0]) MakeBuildNo(__DATE__, __TIME__, buildNo);
  return buildNo;
}
int g_HasCL;
char g_DSBatchUser[50];
char g_ValidJYJJXW[101];
double g_MAINTC;
int g_HasQELF11;
int g_HasQELF11_ZS;
int g_HasQELF11_HKUSJJ;
int g_HasQELInfoMore;
int g_HasQSHKInfo;
int g_QSQYB;
int g_HasGLWeb;
int g_IsAldroskVersion;
int g_AllLoginUseServicePsw = 1;
char g_CloudQSID[11];
int g_SupportCloudHQ;
int g_CTPWTVersion;
int g_CTPWTFirst;
BYTE g_QSWTVersion;
BYTE g_RelatedInfoMenu;
BYTE g_HasScriptComponent;
int g_UseChromeCore;
int g_HasCloudCalc;
int g_HasFlatJY;
int g_bNoTrading;
int g_HGT5MMP;
int g_HGT5MMPMustJY;
int g_SupportPopScreen;

char g_QHPreName[40];
char g_QHShortName[40];
int g_SecureNum;
short g_SecureType[kMaxSecureNum];
char g_SecureStr[kMaxSecureNum][32];

int g_bLevel2;
int g_bLevel2Adv;
int g_bHomeLevel2;
int g_MustQelLevel2;
int g_AutoupFromLevel1;
int g_KQS;
int g_QSUserHost;
char g_Level2_AutoupId[10];
char g_Level2_SepcComte[20] = "zdcomte.dat";
char g_szExternL2User[50];
char g_szExternL2Pass[50];

namespace {

// Built-in defaults of the texts the configuration may replace.
const char kDefaultPreName[] = "Qel集成版";
const char kDefaultInfoIniName[] = "qelinfo.ini";
const char kDefaultResDll[] = "Quorvel.dll";
const char kDefaultLevel2Comte[] = "zdcomte.dat";
const char kDefaultHkCalcAddress[] = "127.0.0.1:7721";
const char kDefaultTPAddress[] = "127.0.0.1:7722";
// The fixed words of the two protected-file pass phrases; an installation may set its own.
const char kDefaultVersionWord[] = "Qelwdq";
const char kDefaultProtectedIniPass[] = "QelEmbUiDai1";

template <size_t N>
void SetText(char (&field)[N], const char* text) {
  std::snprintf(field, N, "%s", text);
}

int CfgInt(const char* section, const char* key, int def) {
  return static_cast<int>(GetPrivateProfileInt(section, key, def, g_ConnectCfg));
}

template <size_t N>
void CfgText(const char* section, const char* key, const char* def, char (&out)[N]) {
  GetPrivateProfileString(section, key, def, out, N, g_ConnectCfg);
}

void ProgramFile(char* out, size_t size, const char* name) {
  std::snprintf(out, size, "%s%s", g_ProgramDir, name);
}

}  // namespace

void ResetEditionSwitches() {
  SetText(g_PreName, kDefaultPreName);
  SetText(g_QelInfoIniName, kDefaultInfoIniName);
  g_LogoAdvert[0] = g_NoRightHintStr[0] = 0;
  g_SaveEmbedTabSel = 0;
  g_EnableClassXP = 1;
  g_HasDS = 0;
  g_Personal = 0;
  g_SupportStatusRoll = g_SupportSlowStatusRoll = g_SupportFadeStatusRoll = 0;
  g_HasHomePage = g_HasJSHomePage = g_JSHomePageUseCWHost = g_HasTopHomePage = 0;
  g_HasXMLFunc = 0;
  g_WhichAutoUpInfo = 2;
  g_HasRuvek = g_bRuvekModule = g_bRuvekInConfig = 0;

  g_HKVersion = g_OnlyHK = g_QHVersion = g_DZVersion = g_DZVerType = 0;
  g_HasQelGPGrade = 0;
  g_OutStandBigData = 1;
  g_WriteZXGHQ = g_HasPool = g_HasBatchZQ = g_HasBatchXY = g_HasZCAnaly = 0;
  g_AutoupInfoUrgent = 0;
  g_QelCloudAddress_Calc[0] = 0;
  SetText(g_QelCloudAddress_HkCalc, kDefaultHkCalcAddress);
  g_QelCloudAddress_UseCurTP = 0;
  SetText(g_QelCloudAddress_TP, kDefaultTPAddress);
  g_HasTL = 0;
  g_HasBroadHQ = 1;
  g_UseSWHY = g_ShowRZRQInGrid = g_RZRQFromQS = 0;
  g_HasNote = g_HasAreas = g_TolvaneXG = g_WarnDirectEdit = 0;
  g_ForbidMsgBox = g_CustomJCB = 0;
  SetText(g_ResDllName, kDefaultResDll);
  g_Version_SpecInfo[0] = 0;
  g_NewJy = 1;
  g_bSpecialEdition = g_bTradEdition = 0;
  g_bBigData = 1;
  g_bCustomMenu = g_bNewTrading = g_bQHOption = 0;

  SetText(g_QSID, "qel");
  g_ReVerifySpan = 80;
  g_CWHostNum = g_bCWHost = g_InitRemoteCWSysOnceIn = 0;
  g_TPHostNum = g_bTPHost = g_TPCanAnonymous = g_TPInitInFrame = 0;

  g_MAINVERSION[0] = 0;
  g_HasCL = 0;
  g_DSBatchUser[0] = g_ValidJYJJXW[0] = 0;
  g_MAINTC = 0;
  g_HasQELF11 = g_HasQELF11_ZS = g_HasQELF11_HKUSJJ = g_HasQELInfoMore = g_HasQSHKInfo = 0;
  g_QSQYB = g_HasGLWeb = g_IsAldroskVersion = 0;
  g_AllLoginUseServicePsw = 1;
  g_CloudQSID[0] = 0;
  g_SupportCloudHQ = g_CTPWTVersion = g_CTPWTFirst = 0;
  g_QSWTVersion = 0;
  g_UseChromeCore = g_HasCloudCalc = g_HasFlatJY = g_HGT5MMP = g_HGT5MMPMustJY = 0;
  g_SupportPopScreen = 0;

  g_QHPreName[0] = g_QHShortName[0] = 0;
  g_SecureNum = 0;
  std::memset(g_SecureType, 0, sizeof g_SecureType);
  std::memset(g_SecureStr, 0, sizeof g_SecureStr);

  g_bLevel2 = g_bLevel2Adv = g_bHomeLevel2 = 0;
  g_MustQelLevel2 = g_AutoupFromLevel1 = g_KQS = g_QSUserHost = 0;
  g_Level2_AutoupId[0] = 0;
  SetText(g_Level2_SepcComte, kDefaultLevel2Comte);
  std::memset(g_szExternL2User, 0, sizeof g_szExternL2User);
  std::memset(g_szExternL2Pass, 0, sizeof g_szExternL2Pass);
}

void ReadConnectSwitches() {
  // [Other] PreName to HasDS
  CfgText("Other", "PreName", kDefaultPreName, g_PreName);
  CfgText("Other", "QelInfoIniName", kDefaultInfoIniName, g_QelInfoIniName);
  if (!g_QelInfoIniName[0]) SetText(g_QelInfoIniName, kDefaultInfoIniName);
  CfgText("Other", "LogoAdvert", "", g_LogoAdvert);
  CfgText("Other", "NoRightHintStr", "", g_NoRightHintStr);
  g_nLoginMode = CfgInt("Other", "EmbedTabSel", 0);
  g_SaveEmbedTabSel = CfgInt("Other", "SaveEmbedTabSel", 0);
  g_EnableClassXP = CfgInt("Other", "EnableClassXP", 1);
  g_HasDS = CfgInt("Other", "HasDS", 0);

  // [Version] HKVersion to QelCloudAddress_TP
  g_HKVersion = CfgInt("Version", "HKVersion", 0);
  g_OnlyHK = CfgInt("Version", "OnlyHK", 0);
  if (g_OnlyHK) g_HKVersion = 1;
  g_QHVersion = CfgInt("Version", "QHVersion", 0);
  g_DZVersion = CfgInt("Version", "DZVersion", 0);
  g_DZVerType = g_DZVersion ? CfgInt("Version", "DZVerType", 0) : 0;
  g_HasQelGPGrade = CfgInt("Version", "HasQelGPGrade", 0);
  g_OutStandBigData = CfgInt("Version", "OutStandBigData", 1);
  g_WriteZXGHQ = CfgInt("Version", "WriteZXGHQ", 0);
  g_HasPool = CfgInt("Version", "HasPool", 0);
  g_HasBatchZQ = CfgInt("Version", "HasBatchZQ", 0);
  g_HasBatchXY = CfgInt("Version", "HasBatchXY", 0);
  g_HasZCAnaly = CfgInt("Version", "HasZCAnaly", 0);
  g_AutoupInfoUrgent = CfgInt("Version", "AutoupInfoUrgent", 0);
  CfgText("Version", "QelCloudAddress_Calc", "", g_QelCloudAddress_Calc);
  CfgText("Version", "QelCloudAddress_HkCalc", kDefaultHkCalcAddress, g_QelCloudAddress_HkCalc);
  g_QelCloudAddress_UseCurTP = CfgInt("Version", "QelCloudAddress_UseCurTP", 0);
  CfgText("Version", "QelCloudAddress_TP", kDefaultTPAddress, g_QelCloudAddress_TP);

  g_bSpecialEdition = (g_HKVersion || g_QHVersion || g_DZVersion) ? 1 : 0;
  g_bBigData = !g_bSpecialEdition;

  // [Version] HasTL to RZRQFromQS
  g_HasTL = CfgInt("Version", "HasTL", 0);
  g_HasBroadHQ = CfgInt("Version", "HasBroadHQ", 1);
  g_UseSWHY = CfgInt("Version", "UseSWHY", 0);
  g_ShowRZRQInGrid = CfgInt("Version", "ShowRZRQInGrid", 0);
  g_RZRQFromQS = CfgInt("Version", "RZRQFromQS", 0);

  // [Other] HasRuvek to HasTopHomePage
  g_HasRuvek = CfgInt("Other", "HasRuvek", 0);
  g_bRuvekInConfig = g_HasRuvek ? 1 : 0;
  g_HasRuvek = g_bRuvekModule = 0;
  g_Personal = static_cast<BYTE>(CfgInt("Other", "Personal", 0));
  g_SupportStatusRoll = CfgInt("Other", "SupportStatusRoll", 0);
  if (g_SupportStatusRoll) {
    g_SupportSlowStatusRoll = CfgInt("Other", "SupportSlowStatusRoll", 0);
    g_SupportFadeStatusRoll = CfgInt("Other", "SupportFadeStatusRoll", 0);
  }
  g_HasHomePage = CfgInt("Other", "HasHomePage", 0);
  if (g_HasHomePage) {
    g_HasJSHomePage = CfgInt("Other", "HasJSHomePage", 0);
    if (g_HasJSHomePage) g_JSHomePageUseCWHost = CfgInt("Other", "JSHomePageUseCWHost", 0);
  }
  g_HasTopHomePage = CfgInt("Other", "HasTopHomePage", 0);

  CfgText("UserHost", "QSID", "qel", g_QSID);
  g_HasNote = CfgInt("Version", "HasNote", 0);
  g_HasAreas = CfgInt("Version", "HasAreas", 0);
  g_TolvaneXG = CfgInt("Version", "TolvaneXG", 0);
  g_WarnDirectEdit = CfgInt("Version", "WarnDirectEdit", 0);
  g_ReVerifySpan = CfgInt("UserHost", "ReVerifySpan", 80);
  if (g_ReVerifySpan < 1) g_ReVerifySpan = 1;
  if (g_ReVerifySpan > 100) g_ReVerifySpan = 100;
  g_HasXMLFunc = CfgInt("Other", "HasXMLFunc", 0);
  g_CWHostNum = CfgInt("CWSYS", "CWHostNum", 0);
  g_bCWHost = g_CWHostNum ? 1 : 0;
  g_TPHostNum = CfgInt("TPSYS", "TPHostNum", 0);
  g_bTPHost = g_TPHostNum ? 1 : 0;
  g_TPCanAnonymous = CfgInt("TPSYS", "TPCanAnonymous", 0);
  g_TPInitInFrame = CfgInt("TPSYS", "TPInitInFrame", 0);
  g_InitRemoteCWSysOnceIn = CfgInt("CWSYS", "InitRemoteCWSysOnceIn", 0);
}

void ReadVersionFileSwitches(HQELINI ini) {
  auto num = [ini](const char* key, int def) { return GetQELProfileInt("VERSION", key, def, ini); };
  GetQELProfileString("VERSION", "MAINVERSION", "", g_MAINVERSION, sizeof g_MAINVERSION, ini);
  g_HasCL = num("HasCL", 0);
  GetQELProfileString("VERSION", "DSBatchUser", "", g_DSBatchUser, sizeof g_DSBatchUser, ini);
  GetQELProfileString("VERSION", "ValidJYJJXW", "", g_ValidJYJJXW, sizeof g_ValidJYJJXW, ini);
  char tc[51];
  GetQELProfileString("VERSION", "MAINTC", "", tc, sizeof tc, ini);
  g_MAINTC = std::atof(tc);
  g_HasQELF11 = num("HasQELF11", 0);
  g_HasQELF11_ZS = num("HasQELF11_ZS", 0);
  g_HasQELF11_HKUSJJ = num("HasQELF11_HKUSJJ", 0);
  g_HasQELInfoMore = num("HasQELInfoMore", 0);
  g_HasQSHKInfo = num("HasQSHKInfo", 0);
  g_QSQYB = num("QSQYB", 0);
  g_HasGLWeb = num("HasGLWeb", 0);
  g_IsAldroskVersion = num("IsAldroskVersion", 0);
  g_AllLoginUseServicePsw = num("AllLoginUseServicePsw", 1);
  GetQELProfileString("VERSION", "CloudQSID", "", g_CloudQSID, sizeof g_CloudQSID, ini);
  g_SupportCloudHQ = num("SupportCloudHQ", 0);
  g_CTPWTVersion = num("CTPWTVersion", 0);
  g_CTPWTFirst = num("CTPWTFirst", 0);
  g_QSWTVersion = static_cast<BYTE>(num("QSWTVersion", 0));
  g_UseChromeCore = num("UseChromeCore", 0);
  g_HasCloudCalc = num("HasCloudCalc", 0);
  g_HasFlatJY = num("HasFlatJY", 0);
  g_HGT5MMP = num("HGT5MMP", 0);
  g_HGT5MMPMustJY = num("HGT5MMPMustJY", 0);
  g_SupportPopScreen = num("SupportPopScreen", 0);
}

void ReadFuturesPluginSettings() {
  char path[MAX_PATH * 2];
  ProgramFile(path, sizeof path, "QHPlugins\\Ebraxon.ini");
  GetPrivateProfileString("OTHER", "PreName", "期货期权交易", g_QHPreName, sizeof g_QHPreName, path);
  GetPrivateProfileString("OTHER", "ShortName", "期权交易", g_QHShortName, sizeof g_QHShortName,
                          path);
  g_SecureNum = static_cast<int>(GetPrivateProfileInt("OTHER", "SecureNum", 0, path));
  if (g_SecureNum > kMaxSecureNum) g_SecureNum = kMaxSecureNum;
  if (g_SecureNum < 0) g_SecureNum = 0;
  for (int i = 0; i < g_SecureNum; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "Secure_Type%d", i + 1);
    g_SecureType[i] = static_cast<short>(GetPrivateProfileInt("OTHER", key, 0, path));
    std::snprintf(key, sizeof key, "Secure_Str%d", i + 1);
    GetPrivateProfileString("OTHER", key, "", g_SecureStr[i], sizeof g_SecureStr[i], path);
  }
  g_bQHOption = g_QHVersion ? 0 : 1;

  // This build is the traditional-Chinese edition: menus and dialogs come from the resource library.
  g_bTradEdition = 1;
  g_bCustomMenu = 1;
  CfgText("Version", "Version_SpecInfo", "", g_Version_SpecInfo);
  g_bNewTrading = 1;
}

int ReadLevel2PluginSettings() {
  char path[MAX_PATH * 2];
  ProgramFile(path, sizeof path, "l2plugin.cfg");
  g_bLevel2Adv = 1;
  g_bLevel2 = static_cast<int>(GetPrivateProfileInt("Version", "HasLevel2Engine", 0, path)) ? 1 : 0;
  if (!g_bLevel2) return 0;
  if (static_cast<int>(GetPrivateProfileInt("Version", "QelLevel2Adv", 1, path)) != 1)
    g_bLevel2Adv = 0;
  if (!g_HKVersion) g_bHomeLevel2 = 1;
  g_MustQelLevel2 = GetPrivateProfileInt("Version", "MustQelLevel2", 0, path) ? 1 : 0;
  g_AutoupFromLevel1 = GetPrivateProfileInt("Version", "AutoupFromLevel1", 0, path) ? 1 : 0;
  g_KQS = GetPrivateProfileInt("Version", "KQS", 0, path) ? 1 : 0;
  g_QSUserHost = GetPrivateProfileInt("Version", "QSUserHost", 0, path) ? 1 : 0;
  GetPrivateProfileString("Version", "Level2_AutoupId", "", g_Level2_AutoupId,
                          sizeof g_Level2_AutoupId, path);
  GetPrivateProfileString("Version", "Level2_SepcComte", kDefaultLevel2Comte, g_Level2_SepcComte,
                          sizeof g_Level2_SepcComte, path);
  return 1;
}

void ForceUrgentUpdateNotices() {
  if (g_HKVersion || g_QHVersion) g_AutoupInfoUrgent = 1;
}

void BuildVersionPassPhrase(char* out, size_t size) {
  char word[64];
  GetPrivateProfileString("Other", "VersionWord", kDefaultVersionWord, word, sizeof word, g_ConnectCfg);
  if (!word[0]) SetText(word, kDefaultVersionWord);
  std::snprintf(out, size, "%s@%d@%s", g_QSID, g_WhichAutoUpInfo, word);
  std::memset(word, 0, sizeof word);
}

void GetProtectedIniPassPhrase(char* out, size_t size) {
  GetPrivateProfileString("Other", "ProtectedIniPass", kDefaultProtectedIniPass, out,
                          static_cast<DWORD>(size), g_ConnectCfg);
  if (!out[0]) std::snprintf(out, size, "%s", kDefaultProtectedIniPass);
}
