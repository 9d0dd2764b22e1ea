// The account caches the trading host leaves after a trade login (clcache.dat, zxcache.dat,
// cccache.dat, qstoken.dat, qssafeinfo.dat), the login's otcache.dat and the customer XML files:
// their readers, the checks of the account information and the global blocks they fill.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

constexpr size_t kClCacheSize = 344;
constexpr size_t kCacheHeadSize = 1024;
constexpr size_t kZxEntrySize = 16;
constexpr size_t kCcEntrySize = 96;
constexpr size_t kQsTokenSize = 10240;
constexpr size_t kQsTokenOffset = 6144;
constexpr size_t kQsSafeInfoSize = 256;
constexpr size_t kOtCacheSize = 800;
constexpr int kMaxZxEntries = 1000;

#pragma pack(push, 1)
// clcache.dat: one record (enciphered in the file).
struct ClCacheRecord {
  char szAccount[11];        // 0
  char szBranchNo[21];       // 11, decimal text
  char szTradeAccount[41];   // 32
  LONG lMachineStamp;        // 73
  char szProgramDir[91];     // 77
  BYTE unused1[2];           // 168
  BYTE flagD;                // 170
  BYTE unused2[3];           // 171
  LONG lWriteTime;           // 174, seconds since 1970
  BYTE level;                // 178
  BYTE unused3;              // 179
  BYTE flagA, flagB, flagC;  // 180
  BYTE flagE;                // 183
  char szCustName[21];       // 184
  char szCustNo[21];         // 205
  char szShortText[9];       // 226
  char szSecondText[21];     // 235
  BYTE category[4];          // 256
  BYTE fifth;                // 260
  BYTE unused4[12];          // 261
  BYTE flagF;                // 273
  LONG valueG;               // 274
  WORD counterparty;         // 278
  char szToken[64];          // 280
};
// One signed contract of zxcache.dat.
struct ZxCacheEntry {
  LONG lContractNo;
  BYTE rest[12];
};
#pragma pack(pop)
static_assert(sizeof(ClCacheRecord) == kClCacheSize, "clcache.dat is 344 bytes");
static_assert(sizeof(ZxCacheEntry) == kZxEntrySize, "zxcache.dat entries are 16 bytes");

// The account information of the last trade login (filled by ReadClCache).
struct AccountInfoBlock {
  char szAccount[11];
  char szTradeAccount[41];
  short nBranchNo;
  BYTE level;
  BYTE flagA, flagB, flagC, flagD, flagE, flagF;
  char szCustName[21];
  char szSecondText[21];
  BYTE category[4];
  BYTE fifth;
  char szCustNo[21];
  char szShortText[9];
  WORD counterparty;
  LONG valueG;
  char szToken[65];
  BYTE bValid;
  char szDigest[11];
};

struct UserProInfoRec {   // wt_cache\UserProInfo.xml: TGNAME, ZSH, MYPRODUCT, RuvekID
  char text[4][50];
};
struct AdviserInfoRec {   // SwapInfo.xml: Name, Mobile, BranchID, BranchName, BranchPhone, EndDate
  char text[6][50];
};
#pragma pack(push, 1)
struct QelInfoRec {       // qelinfo.xml GSTQ: T002..T005 integers, T006 and T007 floats
  LONG t002, t003, t004, t005;
  float t006, t007;
};
#pragma pack(pop)
static_assert(sizeof(UserProInfoRec) == 200 && sizeof(AdviserInfoRec) == 300 &&
              sizeof(QelInfoRec) == 24, "customer XML records");

// The global blocks.
extern AccountInfoBlock g_AccountInfo;
extern ZxCacheEntry g_ZxEntries[kMaxZxEntries];
extern int g_nZxCount;
extern BYTE g_ZxHead[kCacheHeadSize];
extern char g_ZxTexts[4][50];
extern BYTE g_QsSafeInfo[kQsSafeInfoSize];
extern int g_nAccountLevel;

// Reads the account information, the broker block and the signed contracts; returns the level.
int LoadAccountCaches();
// 1 when valid (or when the interface file's NoJY is set).
int ReadClCache(AccountInfoBlock* block);
// Entries read (at most maxCount); texts is a 200-byte block of four 50-byte texts (NewJy 7).
int ReadZxCache(ZxCacheEntry* entries, int maxCount, char (*texts)[50], BYTE* head);
// Entries of 96 bytes read (the positions file is deleted when the account is not valid).
int ReadCcCache(BYTE* entries, int maxCount);
void ReadQsToken(char* text, int length);
void ReadQsSafeInfo(BYTE* block);
int ReadOtCache(BYTE* block);
int WriteOtCache(const BYTE* block);
void ReadUserProInfo(UserProInfoRec* rec);
void ReadAdviserInfo(AdviserInfoRec* rec);
void ReadQelInfo(QelInfoRec* rec);
