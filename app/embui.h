// EmbUiSettings, the interface-customisation record read from the protected "embui.dai"; the
// extended-market options and GUI market groups of "dsmarket.dat"; the company-data page addresses.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

// Text keys of [EMBUI]: name, buffer width (terminating zero included), default when read.
#define EMBUI_TEXT_KEYS(X)                                                                        \
  X(QSID, 11, "embuiqel")                                                                         \
  X(SysTestCaption, 39, "系统检测")                                                                \
  X(UserGuideCaption, 39, "使用指南")                                                              \
  X(OtherBtCaption, 39, "") X(OtherBtCaption2, 39, "") X(OtherBtCaption3, 39, "")                  \
  X(OtherBtCaption4, 39, "") X(OtherBtCaption5, 39, "")                                            \
  X(OtherBtUrl, 255, "") X(OtherBtUrl2, 255, "") X(OtherBtUrl3, 255, "") X(OtherBtUrl4, 255, "")   \
  X(OtherBtUrl5, 255, "")                                                                         \
  X(Sel1Caption, 39, "行情+交易")                                                                  \
  X(Sel2Caption, 39, "独立行情")                                                                   \
  X(Sel3Caption, 39, "独立交易")                                                                   \
  X(CustomQsZxTreeName, 39, "")                                                                   \
  X(ResDllName, 39, "Quorvel.dll")                                                                \
  X(FarnoqDllName, 39, "Farnoq.dll")                                                              \
  X(SpecialCfgFileName, 39, "stdqs")                                                              \
  X(ComboBoxKHWTName, 39, "") X(ComboBoxSHHYName, 39, "") X(DescKHWTName, 39, "")                  \
  X(DescSHHYName, 39, "")                                                                         \
  X(ErrURL_notesystem, 299, "") X(WebButtonURL, 299, "") X(WebButtonURL2, 299, "")                 \
  X(CaptionHQURL, 299, "") X(CaptionZXURL, 299, "") X(CaptionJYURL, 299, "")                       \
  X(CaptionQSWebURL, 299, "") X(VardiskHttp, 299, "")                                             \
  X(SpecUserPassword, 99, "")                                                                     \
  X(DefaultZjzhRight, 256, "")                                                                    \
  X(ProtectZHStr, 48, "未知ProtectZH")                                                             \
  X(LogoHelpStr, 48, "") X(LogoHelpStr2, 48, "") X(LogoHelpStr3, 48, "") X(LogoHelpStr4, 48, "")   \
  X(LogoHelpStr5, 48, "") X(LogoOK2Str, 48, "") X(StatusInfoAfterJY, 48, "")                       \
  X(StatusInfo, 48, "")                                                                           \
  X(LogoHelpURL, 250, "") X(LogoHelpURL2, 250, "") X(LogoHelpURL3, 250, "")                        \
  X(LogoHelpURL4, 250, "") X(LogoHelpURL5, 250, "") X(LogoOK2URL, 250, "")                         \
  X(LogoOtherURL3, 250, "") X(LogoOtherURL4, 250, "") X(LogoIEUrl, 250, "")                        \
  X(RuvekSysName, 18, "QelRuvek")                                                                 \
  X(SwitchMoreWebStr1, 18, "")                                                                    \
  X(SwitchMoreWebUrl1, 250, "")                                                                   \
  X(AldroskBindJYLink, 255, "")                                                                   \
  X(PyHomePage, 127, "")                                                                          \
  X(GolvaskTryPointYYBList, 255, "") X(VorbStatusManager, 255, "") X(VorbStatusMessage, 255, "")

// Integer keys of [EMBUI] in reading order: field type, name, default.
#define EMBUI_INT_KEYS(X)                                                                         \
  X(int, WebUseInputZjzh, 0) X(int, NoHelpBtnInLogo, 0) X(int, HasSoftKeyCaption, 0)               \
  X(int, Level2CfgUseOtherBtn, 0) X(int, ControlIE2UseOtherBtn, 0) X(int, Level2CfgNoShow, 0)      \
  X(int, SmsLoginUseGuideBtn, 0) X(int, SmsLoginUseOK2, 0) X(int, SmsLoginLogoHelpURL1, 0)         \
  X(int, SmsLoginUseOpt, 0) X(BYTE, Sel2UseHelpURL3, 0) X(int, OffLineUseHelpURL2, 0)              \
  X(int, OffLineUseHelpURL5, 0) X(int, OffLineUseOtherBtn, 0) X(int, ConnectCfgHelpURL2, 0)        \
  X(int, ConnectCfgUseOK2, 0) X(int, HasControlIE, 0) X(int, WritePreNameInLogo, 1)                \
  X(int, WriteVersionInLogo, 0) X(int, MediumFontInLogo, 0) X(int, CustomQsZXTree, 0)              \
  X(int, StatusInfoLeftAlign, 0) X(int, NoExpandTitleInQsZXTree, 0)                               \
  X(int, OutStandCusWebPageBack, 0) X(int, OutStandCusWebPageBack2, 0)                            \
  X(int, OppositeMngRight, 0) X(int, FormatAndUseYYBID, 0) X(int, HasRelativeInfo, 0)              \
  X(int, GgxxTopInZxTree, 0) X(int, MainWebPageInsideOpen, 0) X(int, HasQsZXOnlyLoginJy, 0)        \
  X(int, HasMetaCJZX, 0) X(int, HasMetaTree2, 0) X(int, HasGraphTS, 0)                             \
  X(int, MetaUseWebProfile, 0) X(int, HintCannotUseMinMetaRight, 0)                               \
  X(int, TopShowMetaRightInfo, 0) X(int, HintCannotUseMeta, 0) X(int, UrgentUseQSIcon, 1)          \
  X(int, WebButtonInCaption, 0) X(int, WebButtonInCaption2, 0) X(int, RightWebBtn, 0)              \
  X(int, ShowPreNameInTopCenter, 0) X(int, PopNoIEWindow, 0) X(int, HasMoreMine, 0)                \
  X(int, WhiteForeColor, 0) X(int, WhiteBtnForeColor, 0) X(int, YellowBtnForeColor, 0)             \
  X(int, RedBtnForeColor, 0) X(int, HideCloseBt, 0) X(int, UseBtn2Back, 0)                         \
  X(int, L2Cfg_Shift_left, 0) X(int, L2Cfg_Shift_right, 0) X(int, L2Cfg_Shift_top, 0)              \
  X(int, L2Cfg_Shift_bottom, 0) X(int, F9WTUseF12Key, 0) X(int, F12SelectWT, 0)                    \
  X(int, HideJYControl, 0) X(int, LogoMaxPassordLen, 30) X(int, LogoMaxAuthPassLen, 30)            \
  X(int, QSRun, 0) X(int, ShowTwoHostName, 0) X(int, AlwaysSoftKey, 0) X(int, NoCacheRight, 0)     \
  X(int, DynUKeyMode, 0) X(int, UKeyShowName, 0) X(int, UKeyRestoreFirst, 0) X(int, PhoneUKey, 0)  \
  X(int, CanProcessAuthPass, 0) X(int, AutoShowSmscDirectLogin, 0) X(int, OutStandZXGHY, 0)        \
  X(int, NoAdvert, 0) X(int, URLNoSilent, 0) X(int, CanRightButtonInIE, 0)                         \
  X(int, CanKeyGuyInAll, 0) X(int, StopKeyGuyInIE, 0) X(int, FirstUseShowDeclare, 0)               \
  X(int, NoToolBar, 0) X(int, NoJY, 0) X(int, JyOnlyCX, 0) X(int, ShowBrannokInHQGrid, 0)          \
  X(int, CanUpDownZXG, 0) X(int, CanUpDownDiyData, 0) X(int, UpDownZXGInJy, 0)                     \
  X(int, UpDownZXGInZXGSite, 0) X(int, UpDownZXGInTS, 0) X(int, OnlyGPTypeCanCloud, 0)             \
  X(int, UpDownZXGOnStartEnd, 0) X(int, ZXGUseZjzh, 0) X(int, OnlyGPTypeCanSSO, 0)                 \
  X(int, CanServiceUser, 0) X(int, HasServiceJyCenter, 0) X(int, CanKHHServiceUser, 0)             \
  X(int, MetaRightFromZXCookie, 0) X(int, MetaNoRightCanShowList, 0)                              \
  X(int, MetaUseZXPackageMode, 0) X(int, FirstHideWTFace, 0) X(int, FirstOpenZXTree, 0)            \
  X(int, FilterMetaRightByZjzh, 0) X(BYTE, ProtectZH, 1) X(int, HasQSIndex, 0) X(int, HasHQWT2, 0) \
  X(int, SelBtnUseBmp, 0) X(int, CfgBtnUseBmp, 0) X(int, CustomLogoBtnStyle, 0)                    \
  X(int, UrgentFromQSRun, 0) X(int, ForceShowSwitchV, 0) X(int, MorePYNum, 0)                      \
  X(int, MorlBarURLNum, 0) X(int, OtherHomePageNum, 0) X(int, GPMetaNum, 0)                        \
  X(int, ZSMetaUseSpecCode, 0) X(int, RuvekBrokerVersion, 0) X(int, RuvekUsePopWin, 0)             \
  X(int, RuvekUseSSOCode, 0) X(int, RuvekCannotSend, 0) X(int, SimpleLCHQ, 0) X(int, F1234_JY, 0)  \
  X(int, DisableSafeEdit, 0) X(int, SwitchMoreCanInput, 0) X(int, SmscDirectLogin, 0)              \
  X(int, SupportInfoDeed, 0) X(int, UseRiskControl, 0) X(int, SupportJCData, 0)                    \
  X(int, SupportFuncStore, 0) X(int, SupportAppStore, 0) X(int, SupportAppDeed, 0)                 \
  X(int, SupportAppUpdate, 0) X(int, HasMsgBox, 0) X(int, MsgBoxInTaskBar, 0)                      \
  X(int, FCLogoVersion, 0) X(int, DisableZJLX, 0) X(int, HQPopRuvekLogin, 0) X(int, HQNoHomePage, 0) \
  X(int, AldroskForJYLogin, 0) X(int, SkinBasePos, 2) X(int, LogoResolutionHint, 0)                \
  X(int, LogoResolutionHint2, 0) X(int, HideCommSetInLogo, 0) X(int, SmsGuideLogin, 0)             \
  X(int, AuthPromptFromDef, 0)

constexpr int kMaxMorePY = 8;
constexpr int kMaxMorlBarURL = 20;
constexpr int kMaxOtherHomePage = 20;
constexpr int kMaxGPMeta = 10;

struct EmbUiSettingsRec {
#define EMBUI_TEXT_FIELD(name, width, def) char name[width];
  EMBUI_TEXT_KEYS(EMBUI_TEXT_FIELD)
#undef EMBUI_TEXT_FIELD
#define EMBUI_INT_FIELD(type, name, def) type name;
  EMBUI_INT_KEYS(EMBUI_INT_FIELD)
#undef EMBUI_INT_FIELD
  char MorePYName[kMaxMorePY][19];
  char MorePYFile[kMaxMorePY][99];
  char MorlBarAddName[kMaxMorlBarURL][19];
  char MorlBarAddURL[kMaxMorlBarURL][299];
  char OtherHomePageName[kMaxOtherHomePage][19];
  char OtherHomePageURL[kMaxOtherHomePage][299];
  char GPMetaName[kMaxGPMeta][19];
  int GPMetaType[kMaxGPMeta];
  int bCustomBtn;   // CustomLogoBtnStyle is set
  int bFlatJY;      // the version file's HasFlatJY is set
  int RebSkin;      // user.ini [RibbonbarConfig] RebSkin: the ribbon skin number
};

extern EmbUiSettingsRec EmbUiSettings;
// The edition's interface settings, from its interface-customisation data, which this edition
// does not carry (every field 0): the interface style (3, 20 and 24 change looks and bar
// contents), the market-page mode, the two compact-frame options, the cloud-tab option and the
// Latin layout names.
struct EditionInterfaceSettingsRec {
  int style;
  BYTE marketPageMode;
  BYTE compactFrame[2];
  BYTE cloudTab;
  BYTE latinLayoutNames;
};
extern EditionInterfaceSettingsRec EditionInterfaceSettings;
// The account-management byte handed to the user-communication module.
extern BYTE g_byAccountMngRight;

// The defaults the global-state start-up puts into the record before the file is read: every
// key's default, then the start-up's own texts over them (the ribbon resource library "Orvak.dll").
void SetEmbUiStartDefaults(EmbUiSettingsRec& rec);
// Reads "embui.dai" of the program folder into the record: the integer keys first take their
// defaults (ProtectZH by the edition), then 1 when the file was read over them; 0 when the file
// cannot be opened or its broker id differs from Connect.cfg's (letter case aside), after the
// message "客户端中的配置文件不匹配。", with the texts unchanged and the integers at their defaults.
int LoadEmbUiSettings(EmbUiSettingsRec& rec);
// The start-up's trading-mode step on the customisation: the file is read, then trading mode 5
// turns on SmscDirectLogin and mode 8 CustomLogoBtnStyle and UseBtn2Back; OppositeMngRight sets
// the account-management byte to 5 and NoToolBar clears the user's tool-bar setting.
void ApplyTradingModeCustomisation(int jyMode);
// The resource library named by the customisation file, when it was read and names one other
// than the built-in "Quorvel.dll" (so a file without the key keeps Connect.cfg's custom name).
void TakeEmbUiResDllName(char* resDllName, size_t size);

// ---- dsmarket.dat [OEM] -------------------------------------------------------------------------
extern char g_DSOEMName[48];
extern char g_DSDownName[48];
extern int g_DSTabFirst;
extern int g_HasHKMarket;       // 2 once the user holds the HK right
extern int g_HasFundMarket, g_HasQSFundMarket, g_HasQQMarket, g_HasQWMarket, g_HasTLMarket;
extern int g_HasSZQQ10, g_HasFreeHK10, g_HasLCMatch, g_HasOTCJZ, g_HasGlobalZSMarket;
extern int g_HasSBMarket, g_HasUSMarket, g_UZMarketFlag, g_MustInGUI, g_DefaultMarket;
extern int g_HasPRSQQMarket;
extern char g_DefaultURL[198];
extern char g_CTPDefaultURL[198];
void LoadDsMarketOem();

// ---- Connect.cfg [Other] company-data pages ------------------------------------------------------
extern char g_LCF10Url[255], g_OTCF10Url[255], g_QWF10Url[255], g_HKF10Url[255], g_HKF11Url[255];
void LoadF10Urls();

// ---- GUI market groups (dsmarket.dat [GUISet]) ---------------------------------------------------
constexpr int kMaxGuiMarkets = 126;
struct GuiMarketGroup {
  char Name[32];
  int nMarket;
  short Market[kMaxGuiMarkets];
  char DispName[kMaxGuiMarkets][24];
};
extern GuiMarketGroup g_GuiMarkets[kMaxGuiMarkets];
extern int g_nGuiMarketNum;     // groups loaded, as the market menus see it
// Reads the groups of [GUISet]; a group whose first market is 23 to 26 is passed over (the groups
// after it still load) unless the user holds the HK "P" right (hasHKPRight) or HasPRSQQMarket is
// set. Returns the group count.
int LoadGuiMarkets(const char* path, BOOL hasHKPRight = FALSE);
