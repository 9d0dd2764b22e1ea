// The add-in's one data block: login information, broker switches, the two shareholder-account
// lists with default accounts per kind, user settings; the per-user account cache; quick-order rows.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>

#include "platform/win/wintypes.h"

constexpr int kMaxAccounts = 500;
constexpr int kKindSlots = 7;
constexpr int kUserGddmRows = 10;   // rows of a 1318 answer kept

struct GGQQ_ACCOUNT {
  char name[49];
  char code[20];
  SHORT market;   // market (37, 42) or account kind
  LONG f116;
  char user[16];
  char f173[12];
  char f1217[20];
  LONG f281;
};

struct GGQQ_DATA {
  char uid[32];
  LONG mixedKinds;
  LONG uidType;
  LONG defaultKind1Index;
  LONG countA;
  LONG countB;
  GGQQ_ACCOUNT listA[kMaxAccounts];
  GGQQ_ACCOUNT listB[kMaxAccounts];
  char defaultCode[kKindSlots][15];
  SHORT defaultFound[kKindSlots];
  char secondDefaultCode[kKindSlots][15];
  SHORT secondDefaultFound[kKindSlots];
  LONG kindCount[kKindSlots];
  LONG qsid;
  // Broker switches (section "Configs").
  LONG LIMITPRICEDOT, HANINFO, WTFSSHORTENABLE, SZGDCompatible, BKCWTTXMSG, QQLSCXSPAN,
      BKCWTTXWBP, ONTIMERSXYHYEWBP, BZZLSSENDCX, CXSIZELOGINTX, CYSIZELOGINTX, BEVENTENABLE,
      BDDGTZDXQENABLE, ZDXQSUPPORTCZLX, FXDQUERYTIME;
  char TIPJelkTOTS[1024];
  LONG YHYEREFESHTIME, URGENTREADTIME, EnableSZGGQQ, GetPriceCXHQQQWT, IsOverlapQQCode,
      GTWTFSQQWT, SELHYMCQQWT, ShowStyleMarket;
  LONG noticeChoice;
  LONG GGQQBDTXPERDAY, GGQQJWTXRATIO, GGQQKCMESSAGE, GGQQKCMESBOX, GGQQKCMESTEXT;
  LONG ISKCWTTX;
  LONG GTUID, pwdType, PwdMaxLength, PwdMinLength, NewPwdType, NewPwdMaxLength, NewPwdMinLength,
      AuthType, AuthMaxLength, AuthMinLength, ZJpwdType, ZJPwdMaxLength, ZJPwdMinLength,
      YhpwdType, YhPwdMaxLength, YhPwdMinLength;
};

// The kind slot of an account kind, or -1 for kinds without one.
int KindSlot(int kind);

// The data block, module-wide (null before IAddin::Initialize).
extern GGQQ_DATA* g_pGGQQData;
// A switch or setting of the data block (0 before the block exists).
inline LONG DataSetting(LONG GGQQ_DATA::*field) { return g_pGGQQData ? g_pGGQQData->*field : 0; }

// Shareholder accounts of a user by function 1318, kept until logout.
struct UserGddmBlock {
  LONG count = 0;
  GGQQ_ACCOUNT rows[kMaxAccounts] = {};
};
extern std::map<std::string, std::unique_ptr<UserGddmBlock>> UserGddmCache;

// One quick-order row of the settings file.
struct KSXD_ITEM {
  char hydmxl[10];   // contract text
  char hydm[9];      // contract code
  char sljs[20];     // quantity base
};
extern std::list<KSXD_ITEM> QuickOrderList;
// 1: ask before sending a quick order.
extern LONG g_nQuickOrderConfirm;
// The settings file's path ("%sGGQQSet.xml" in the user's folder), set when it is first read.
extern std::string g_strSettingsPath;
