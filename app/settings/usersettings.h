// UserSettings: the one global record of the user's settings, one field per key of user.ini (and
// the few keys of syscomm.ini, usercomm.ini, userareas.ini), with its reader and writer.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

constexpr int kSecurityGroups = 19;   // security groups 0..18
constexpr int kFavZbNum = 11;         // indicator-window formulas per group
constexpr int kZbNameSize = 14;       // formula names: at most 13 characters
constexpr int kMaxOftenUseZb = 50;
constexpr int kMoreRows = 19;
constexpr int kFontNum = 9;
constexpr int kMaxIndexSort = 4;
constexpr int kMaxSavedAccounts = 60;
constexpr int kTLItems = 5;

// An account of the embedded trading terminal kept from an earlier start.
struct SavedAccount {
  char account[30];   // at most 29 characters
  WORD kind;          // 0xFFFF: unknown
};

// Arbitrage-line settings (user.ini [TL], and code%d of [Other]).
struct TLItem {
  short sc_order;
  short setcode;
  int PreVol;
  char code[11];
};
struct TLSettings {
  int HasTLLine;
  int UPTLSpan;
  int DownTLSpan;
  int TLGraphType;
  short TLCType;
  short TLCParam;     // the field after TLCType: 4 whenever the settings are read
  int TLFS;
  TLItem item[kTLItems];
};

struct UserSettingsRec {
  // [Other], plain integers
  int StartTips, TipFilePos, bTreeShow, bDrawToolBarShow, bRestShow, LastTreeSel, LastRestSel;
  int FirstBlockFlag, FirstHisBlockFlag;
  short CalcGreeksType;
  int CurrentJBM, ZBSortOnlyHasLine, ZBSortUseColorDiff, BigFontGrid, OnlyTodayMinLine;
  int HQMINIMIZE, RealUPK, ShowKGap, LocalData, OnlyDownAGData, AddBlockPrompt, LockHQSort;
  int MinuteDotLine, ShowTPPriceInZST, BlockColorInZXTFXT, BlockColorInHQTab, BlockToHead;
  int CheckUrgentDate, CheckUrgent, DrawToolPos_x, DrawToolPos_y, DefaultLine, HasIFAxis;
  int XHidden, HasZBFlag, NoUseMainZBMax, VOLTQ, QJBgnDate, DBTQ, TopMost, MoreBigVol;
  int UseQelL3HY, HasHYFLSel, BlockMenuSort, AutoCalcZB, AutoCloud, ManunalUpZXGCnt;
  int WarnSwitch, TjWarnSwitch, MoreDSSel, Day_WriteDisk, VerticalSelLine, ShowSelStockInGrid;
  int InsideOpenPage, CusWebPagShowColor, CusWebPageShowInVBar, EXTERNINFO, ExternInvest;
  int Min2Tray, LastLoginType, AWeekNoHint, NoHintStartDate, NoXHCol, ShowJUNJ, CurBlockFlag;
  BYTE HligtType;
  int PillarBSChart, ABMMPUseAmo, BoldZSTLine, BoldFXTLine, BigStatusBar, StatusBarShowZCJ;
  int EmptyMulZSTLeft, ADL_Ratio, DiffVolColor, ShowComBar, ZstGradient, BigHQ, ShowZAFInGrid;
  int ZsShowAverage, DenseZSTAxis, ZstNoAxis, CusPageHKUS, MultiPeriod_First, CheckRisk;
  int UserHideWTFace, FxtTabSel, BeFixedXAxis, MainAxisStatus, MainAxisType, ZSTAxis;
  int KeyGuyInAll, CycleReturn;
  short GridHZType;
  int ZHShowZAF, CustomPadSwitchPos, PopScreen_Show, LastIsMaximize;
  int SaveMainRect_Left, SaveMainRect_Top, SaveMainRect_Right, SaveMainRect_Bottom;
  BYTE CurSpecialIndex, CurSpecialIndex2;
  int SpecIndexUseJZAF, Embed_ScSel, Embed_AqfsSel, Embed_SaveZhPos, AutoXGCalcAll;
  int ShowVorbFuncBar;
  int bToolBarShow, bStatusBarShow, ShowGapNum, ShowMmpChg, ShowBSToken, HasPopTip, ShowBS;
  int Tick2Priority, ZSTLevel2Face, FXTLevel2Face, HQShowZJLX, HotBlockStatZJLX, BlockCache;
  int YHidden, HisViewTQ, DuiqiCWCL, AutoReCalcLC, DrawBlue, LongHighLine, FxtShowInfoDlg;
  int FxtShowTab, NoVScroll, ShowAverage, ZsShowLX, ShowAverage_ZBMain, ShowSwitchV;
  int RibbonBarIsExpand, OutBarIsExpand, ShowTopHomePage, DrawMainZb, DSInTabSet;
  int ForceUseCSIBond, ShowCustomPadSwitch, RightShow, RightShowGLWeb, ZHSortStyle;
  int ZBSortDataNum, HQX, HQY, InitKNum, InitKNum2, LineColor;
  int MulNum, MulNum2;   // the number of charts of the multi-security view, kept twice
  int LockLineNum, PerScale, PerSect, HligtNowVol, HligtAmount, ZSTVolScale;
  int LastPeriod, DefaultPeriod;
  short FixedXAxisNum;
  int PadPlaySeconds, ZxgPlaySeconds, ZBReportSortIndex;
  BYTE StatusGP1_SetCode, StatusGP2_SetCode, StatusGP3_SetCode, StatusGP1_2_SetCode;

  // [Other], keys with a rule
  int AutoPageTime, ZFPeriod, FirstGPType, FirstHisGPType;
  int QRParam1, QRParam2, QRParam3, QRParam4, QRParam5;
  int MainZb, PinAssistPad, LineStyle, LineWidth, HEXTEND, VEXTEND, TxtFontSize;
  int ZSTManyDay, bManyDayZST;
  // The intraday charts' options that no page writes (read, never written back).
  int ZstBulletMode, ZstAltBasicPage, ZstStackMines, ZstMarketReview, ZstGradedFundPages;
  int FixedWidth, FixedWidth2, HisFixedWidth, FixedMoreHeight, NotifyDownLoad, ToolBarPos;
  int AutoHideToolBar, bAutoHideToolBar;
  int MenuMode, CBSwitch;
  float HligtHSL;
  int LastUsePeriod, ShowHomePage, TQType, PartTQ, TqStart;
  int QelUseCount;                 // starts of this user, this one included
  int NetCondition, nKLineReqNum;  // bars asked per request: 140 * (NetCondition + 1)
  char UserDef_CudPad[64], GPVip_CudPad[64];
  int IndexSortNum;
  char ZBSort[kMaxIndexSort][kZbNameSize];
  int AutoShowAution;
  char StatusGP1_Script[9], StatusGP2_Script[9], StatusGP3_Script[9];
  char StatusGP1_Code[9], StatusGP2_Code[9], StatusGP3_Code[9];
  char StatusGP1_2_Script[9], StatusGP1_2_Code[9];
  char StatusGP2_2_Script[9], StatusGP2_2_Code[9];
  BYTE StatusGP2_2_SetCode;
  char StatusGP3_2_Script[9], StatusGP3_2_Code[9];
  BYTE StatusGP3_2_SetCode;
  int bExtStatusGPSet;             // the defaults of the extended-market edition were used
  int DefaultRestHeight, DefaultRestHeight_Jgb;
  BYTE SpecialUseHY;
  char Embed_YybID[6];   // 5 characters
  int Embed_SaveZhNum;
  SavedAccount SavedAccounts[kMaxSavedAccounts];

  // Per security group
  char FirstChartZb[kSecurityGroups][kZbNameSize];
  char LastKLine[kSecurityGroups][kZbNameSize];
  char LastExp[kSecurityGroups][kZbNameSize];
  char FavUseZb[kSecurityGroups][kFavZbNum][kZbNameSize];
  int ZBWINNUM[kSecurityGroups];
  int BigVol[kSecurityGroups];
  // Intraday indicator slots 0..2
  char ZstZb[3][kZbNameSize], ZstMainZb[3][kZbNameSize], ZstMainZb_His[3][kZbNameSize];
  // Frequently used indicators
  int nOftenUseZb;
  char OftenUseZb[kMaxOftenUseZb][kZbNameSize];
  // More-panel rows
  int MoreSel[kMoreRows], ZstMoreShow[kMoreRows], FxtMoreShow[kMoreRows], ZstStyleSel[kMoreRows];
  // Fonts 1..9 at index 0..8
  char FONTNAME[kFontNum][38];
  int FONTSIZE[kFontNum];
  int FontWeigth[kFontNum];

  // [RATE]
  float USD_RATE, HKD_RATE, NORISK_RATE;
  // [KeyGuy]
  int AutoKeyBoard, KeyGuyPos, UseBigKeyGuy;
  // [HK]
  int DrawSeatName;
  // [HOTKEY]
  short VIRTKEY, COMBOKEY;
  int INFO, BOSSKEY;
  // [Roll]
  int RollOpen, RollOpen_Slow, ScrollType, ScrollType_Slow, InfoType, InfoType_Slow;
  int MovingSpaceTime_Fast, MovingSpaceTime_Slow, MovingStopTime, MovingStopTime_Slow;
  COLORREF Color, Color_Slow;
  int bSomeRollOpen;
  // [DDESUP]
  int ShortPeriod, LongPeriod, Day_Choice, FilterWTVol;
  BYTE FilterB, FilterS, FilterOT, FilterErrorBS;
  int FilterCJVol;
  BYTE BeepFromTick2;
  // [TL], read only with HasTL
  TLSettings TL;
  // [BigVol] (its ZDGBlockFileName is the big-order sector file name of the global objects)
  BYTE HasZDG, Area;
  BYTE WarnCheck[16];
  // [TokenShow]: security mark kind n at index n - 1
  BYTE IsTokenShow[20];
  // [CustomPad]
  int SingleClick, QQDiyGlbd, QQTGridShowCode;
  // [Trans]
  int RunType;

  // Other files
  int NLB;                // syscomm.ini [Other]
  int SysQelUseCount;     // syscomm.ini [Other] QelUseCount: starts on this machine, plus 1
  int SAVEZH;             // usercomm.ini [OTHER]
  int ENCRYPTACCOUNT;     // usercomm.ini [OTHER]
  int CurAddedWT;         // usercomm.ini [Other]
  int AutoLogo;           // usercomm.ini [Other]
  int CurArea;            // userareas.ini [Other]
  int HasBigToolBar;      // Connect.cfg [Other], a default only
};

extern UserSettingsRec UserSettings;

// F10 categories set by LoadSettingsAll.
extern int g_nF10CatNum;
extern char g_szF10CatName[3][10];

// Start-up: the F10 categories, ReadUserIni and the tables that depend on it. Returns 1.
int LoadSettingsAll();
// Reads user.ini (copied from user_def.ini when missing) and the keys of the other files into
// UserSettings, every key with its default and rule. Never fails.
void ReadUserIni();
// The same with the screen width given (the first start raises NetCondition on a wide screen).
void ReadUserIniWithScreen(int screenWidth);
// Reads user.ini [Trans] RunType again.
void ReadRunType();
// Writes the saved keys back. The new user.ini replaces the old one whole, so a failed write
// leaves the previous file as it was; returns FALSE then.
BOOL WriteUserIni();

// The nine display fonts back to their built-in faces, heights and weights.
void RestoreDefaultFonts();

// The security-group suffix of a key: "" for group 0, "_%02d" for groups 1..18.
void GroupSuffix(int group, char* out, size_t size);
