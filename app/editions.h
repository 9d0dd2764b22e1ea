// Edition and feature switches: one process-wide global per key of Connect.cfg, qelw.daq,
// QHPlugins\Ebraxon.ini and l2plugin.cfg, named g_<Key>, set once by the start-up.
#pragma once

#include <cstddef>

#include "app/util/editionflags.h"   // g_bTradEdition, g_bSpecialEdition
#include "extlibs/umbrel/umbrel.h"
#include "platform/win/wintypes.h"

// ---- Connect.cfg [Other] ------------------------------------------------------------------------
extern int g_HasLog;
extern int g_DebugMode;
extern int g_OnlyOne;
extern char g_PreName[260];          // program title, GB (converted when shown)
extern char g_QelInfoIniName[260];   // information-provider list file in the user folder
extern char g_LogoAdvert[199];
extern char g_NoRightHintStr[199];
extern int g_SaveEmbedTabSel;        // the login mode chosen is written back to EmbedTabSel
extern int g_EnableClassXP;
extern int g_HasDS;
extern BYTE g_Personal;
extern int g_SupportStatusRoll;
extern int g_SupportSlowStatusRoll;
extern int g_SupportFadeStatusRoll;
extern int g_HasHomePage;
extern int g_HasJSHomePage;
extern int g_JSHomePageUseCWHost;
extern int g_HasTopHomePage;
extern int g_HasXMLFunc;
extern int g_WhichAutoUpInfo;
extern int g_HasRuvek;               // read and cleared: the messaging module is not started
extern int g_bRuvekModule;           // its companion flag, cleared with it
extern int g_bRuvekInConfig;         // HasRuvek as Connect.cfg gives it (gates the [EMBUI] Ruvek keys)
// The Hong Kong warrant analysis is present (set when the grids install their hooks, not a key).
extern int g_bHkWarrantModule;
// The edition shows the extended-market trading notices (CanShowExtTrade); no key sets it: off.
extern int g_bExtTradeDisplay;
// The edition offers the broker portfolio lists (the "券商组合" tab and item 32873); no key sets it:
// off.
extern int g_bBrokerCombination;
// The fund platform (795) opens the extended markets' open-end fund list (9333) where the extended
// markets are; no key sets it: off.
extern int g_bFundPlatformExt;
// The grid row menu's sectors end with the global categories (the server's groups); no key sets
// it: off.
extern int g_bGlobalCategories;

// ---- Connect.cfg [Version] ----------------------------------------------------------------------
extern int g_HKVersion;
extern int g_OnlyHK;
extern int g_QHVersion;
extern int g_DZVersion;
extern int g_DZVerType;
extern int g_HasQelGPGrade;
extern int g_OutStandBigData;
extern int g_WriteZXGHQ;
extern int g_HasPool;
extern int g_HasBatchZQ;
extern int g_HasBatchXY;
extern int g_HasZCAnaly;
extern int g_AutoupInfoUrgent;
extern char g_QelCloudAddress_Calc[256];
extern char g_QelCloudAddress_HkCalc[256];
extern int g_QelCloudAddress_UseCurTP;
extern char g_QelCloudAddress_TP[256];
extern int g_HasTL;
extern int g_HasBroadHQ;
extern int g_UseSWHY;
extern int g_ShowRZRQInGrid;
extern int g_RZRQFromQS;
extern int g_HasNote;
extern int g_HasAreas;
extern int g_TolvaneXG;
extern int g_WarnDirectEdit;         // adding one alert security opens its conditions at once
extern int g_ForbidMsgBox;
extern int g_CustomJCB;
extern char g_ResDllName[40];        // the resource library ("Quorvel.dll" unless customised)
extern char g_Version_SpecInfo[39];
extern int g_NewJy;                  // trading-mode number as read (default 1)
// Derived flags
extern int g_bBigData;               // the negation of the special-edition flag
extern int g_bCustomMenu;            // menus come from the resource library
extern int g_bNewTrading;            // the new-trading flag of the start-up
extern int g_bQHOption;              // futures-option trading (set when QHVersion is not)

// ---- Connect.cfg [UserHost], [CWSYS], [TPSYS] ---------------------------------------------------
extern char g_QSID[11];              // broker id of this installation
extern char g_szBrokerName[64];      // the broker name of the trade definition (the login sets it)
extern int g_ReVerifySpan;           // 1..100
extern int g_CWHostNum;
extern int g_bCWHost;                // cooperating finance host present
extern int g_InitRemoteCWSysOnceIn;
extern int g_TPHostNum;
extern int g_bTPHost;                // cooperating host present
extern int g_TPCanAnonymous;
extern int g_TPInitInFrame;

// ---- qelw.daq [VERSION] -------------------------------------------------------------------------
extern char g_MAINVERSION[9];
// The program's build number: "yymmddhh" of this build's compile date and time (MakeBuildNo).
const char* GetProgramBuildNo();
extern int g_HasCL;
extern char g_DSBatchUser[50];
extern char g_ValidJYJJXW[101];
extern double g_MAINTC;
extern int g_HasQELF11;
extern int g_HasQELF11_ZS;
extern int g_HasQELF11_HKUSJJ;
extern int g_HasQELInfoMore;
extern int g_HasQSHKInfo;
extern int g_QSQYB;
extern int g_HasGLWeb;
extern int g_IsAldroskVersion;
extern int g_AllLoginUseServicePsw;
extern char g_CloudQSID[11];
extern int g_SupportCloudHQ;
extern int g_CTPWTVersion;
extern int g_CTPWTFirst;
extern BYTE g_QSWTVersion;
// The related-information item of the security menus ("相关资讯"): no start-up step sets it, so it
// is 0 in this edition.
extern BYTE g_RelatedInfoMenu;
// The script component of the fixed screens (type 26 becomes its host, type 49): no start-up step
// sets it, so it is 0 in this edition.
extern BYTE g_HasScriptComponent;
extern int g_UseChromeCore;
extern int g_HasCloudCalc;
extern int g_HasFlatJY;
// Trading switched off for this version (the customisation's NoJY at start-up).
extern int g_bNoTrading;
extern int g_HGT5MMP;
extern int g_HGT5MMPMustJY;
extern int g_SupportPopScreen;

// ---- QHPlugins\Ebraxon.ini [OTHER] --------------------------------------------------------------
constexpr int kMaxSecureNum = 20;
extern char g_QHPreName[40];
extern char g_QHShortName[40];
extern int g_SecureNum;
extern short g_SecureType[kMaxSecureNum];
extern char g_SecureStr[kMaxSecureNum][32];

// ---- l2plugin.cfg [Version] ---------------------------------------------------------------------
extern int g_bLevel2;                // HasLevel2Engine: the Level-2 engine is enabled
extern int g_bLevel2Adv;             // Level-2 advanced
extern int g_bHomeLevel2;            // home-market Level-2 (no HKVersion)
extern int g_MustQelLevel2;
extern int g_AutoupFromLevel1;
extern int g_KQS;
extern int g_QSUserHost;
extern char g_Level2_AutoupId[10];
extern char g_Level2_SepcComte[20];  // the Level-2 host file
// The Level-2 account handed over on the command line "externzh,<name>,<password>".
extern char g_szExternL2User[50];
extern char g_szExternL2Pass[50];

// Every switch back to its state before the start-up reads them (InitGlobalData); HasLog,
// DebugMode and OnlyOne, read before that, are kept.
void ResetEditionSwitches();

// Start-up step 7: the Connect.cfg keys in their order (login mode included), then the special-
// edition and big-data flags.
void ReadConnectSwitches();
// Start-up step 13: the [VERSION] keys of the opened version file, in their order.
void ReadVersionFileSwitches(HQELINI ini);
// Start-up step 15: the futures plug-in settings, the traditional-edition and custom-menu flags,
// Version_SpecInfo and the new-trading flag.
void ReadFuturesPluginSettings();
// Start-up step 17: l2plugin.cfg; returns 1 when the Level-2 engine is enabled (the caller then
// parses an "externzh" command line into g_szExternL2User / g_szExternL2Pass).
int ReadLevel2PluginSettings();
// Start-up step 18: AutoupInfoUrgent is forced for the Hong Kong and futures editions.
void ForceUrgentUpdateNotices();

// Builds the pass phrase of the protected version file from the broker id, the update channel and
// the configured fixed word (Connect.cfg [Other] VersionWord, default the built-in one).
void BuildVersionPassPhrase(char* out, size_t size);
// The pass phrase of the protected settings files (embui.dai, the broker's host files):
// Connect.cfg [Other] ProtectedIniPass, default the built-in one of 12 characters.
void GetProtectedIniPassPhrase(char* out, size_t size);
