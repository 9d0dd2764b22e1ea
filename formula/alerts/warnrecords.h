// The alert records shared by the condition alerts and the market radar: the settings block, the
// condition items, arbitrage pairs, alert formulas and radar list, their files, the signal kinds
// and the two hit lists.
#pragma once

#include <vector>

#include "platform/win/wintypes.h"

constexpr int kMaxWarnCond = 5000;
constexpr int kMaxWarnPair = 100;
constexpr int kWarnFormulaCount = 50;
constexpr int kMaxRadarGp = 100000;
constexpr int kWarnHitCapacity = 2000;
constexpr int kWarnKindCount = 46;
constexpr int kFormulaWarnKindBase = 100;

#pragma pack(push, 1)
// The first 868 bytes of col_cfgwarn.dat.
struct WarnSettings {
  int nFastRiseFall;        // 0   kinds 38, 39
  int nAvgCross;            // 4   kinds 24, 25
  float fRiseRatio;         // 8
  int nRiseBreak;           // 12  kind 3
  float fFallRatio;         // 16
  int nFallBreak;           // 20  kind 4
  float fHugeAmount;        // 24  yuan
  int nHugeAmount;          // 28  kind 6
  float fSingleRatio;       // 32
  int nSingleTrade;         // 36  kinds 7, 8
  float fBigVolRatio;       // 40  share of the circulating capital
  int nBigVol;              // 44  kind 5
  int nLowOpenRise;         // 48  kind 9
  int nHighOpenFall;        // 52  kind 10
  int nUpLimitSealed;       // 56  kinds 17, 22
  int nReserved60;          // 60
  int nNewHigh;             // 64  kind 11
  int nNewLow;              // 68  kind 12
  int nBigBuyOrder;         // 72  kind 0
  int nBigSellOrder;        // 76  kind 1
  int nRadarPopup;          // 80
  int nContBigVol;          // 84  kind 23
  int nContMinutes;         // 88
  int nContHits;            // 92
  int nRadarSound;          // 96  0 none, 1 beep, 2 wave file
  char RadarWave[80];       // 100
  int nCondPopup;           // 180
  int nCondSound;           // 184
  char CondWave[80];        // 188
  BYTE nRadarDomain;        // 268 0 A-shares, 1 my-stocks, 2 own list, 3 custom sector, 4 indices
  BYTE bHitsToBlock;        // 269
  char HitBlockStem[50];    // 270
  BYTE bMail;               // 320
  BYTE bClearBlockFirst;    // 321
  BYTE bLog;                // 322
  char LogPath[80];         // 323
  BYTE bDeleteLogAtStart;   // 403
  BYTE bRadarOnce;          // 404
  int nDownLimitSealed;     // 405 kinds 18, 21
  int nUpLimitOpened;       // 409 kind 19
  int nDownLimitOpened;     // 413 kind 20
  BYTE bRepeatBreak;        // 417
  BYTE Reserved[450];       // 418
};
static_assert(sizeof(WarnSettings) == 868, "WarnSettings is 868 bytes");

struct WarnCondItem {
  char Code[23];
  short nMarket;            // 23
  float fUpPrice;           // 25
  float fDownPrice;         // 29
  BYTE nUpAction;           // 33 0 none, 1 buy, 2 sell
  BYTE nDownAction;         // 34
  BYTE bAvgCross;           // 35
  BYTE Reserved36;
  WORD wEtfPremium;         // 37 hundredths of a percent
  WORD wTurnover;           // 39
  WORD wDailyChange;        // 41
  BYTE Reserved[18];        // 43
};
static_assert(sizeof(WarnCondItem) == 61, "WarnCondItem is 61 bytes");

struct WarnPairItem {
  short nMarket1;
  char Code1[23];           // 2
  short nMarket2;           // 25
  char Code2[23];           // 27
  int nOperation;           // 50 0 minus, 1 divided by, 2 plus, 3 times
  float fThreshold;         // 54
  float fLastValue;         // 58
  BYTE Reserved[50];        // 62
};
static_assert(sizeof(WarnPairItem) == 112, "WarnPairItem is 112 bytes");

struct WarnFormulaItem {
  int nFormula;             // -1 free
  int bEnabled;             // 4
  char Name[50];            // 8
  float Params[16];         // 58
  int nPeriod;              // 122
};
static_assert(sizeof(WarnFormulaItem) == 126, "WarnFormulaItem is 126 bytes");

struct RadarGpItem {
  char Code[23];
  short nMarket;            // 23
  BYTE Reserved[36];
};
static_assert(sizeof(RadarGpItem) == 61, "RadarGpItem is 61 bytes");
#pragma pack(pop)

struct WarnHit {
  LONG lDate;
  LONG lSeconds;
  int nSecurity;
  float fPrice;
  float fPrevClose;
  DWORD dwVolume;
  WORD wTradeBits;
  short nKind;
  short nStatus;
};

// The records of the run; the UI thread owns them (the formula records are shared with the
// calculation thread under its evaluation lock).
struct WarnRecords {
  WarnSettings settings;
  std::vector<WarnCondItem> cond;        // at most kMaxWarnCond, newest first
  std::vector<WarnPairItem> pairs;       // at most kMaxWarnPair
  WarnFormulaItem formulas[kWarnFormulaCount];
  std::vector<RadarGpItem> radarList;
  std::vector<WarnHit> radarHits;        // newest last, at most kWarnHitCapacity
  std::vector<WarnHit> condHits;         // newest last, fewer than kWarnHitCapacity
};
extern WarnRecords g_Warn;

// The defaults; radarDomainMyStocks picks domain 1 (the editions that ask for it), else 4.
void SetWarnDefaults(WarnRecords& w, bool radarDomainMyStocks);
// Defaults, then col_cfgwarn.dat, col_tlwarn.dat and col_tjwarn.dat of the folder over them.
// Counts are clamped (items 0..5000, radar list 0..100000, pairs 0..100); records beyond what a
// file holds are not read.
void LoadWarnFiles(WarnRecords& w, const char* folder, bool radarDomainMyStocks);
// Writes the three files; false when one cannot be written.
bool SaveWarnFiles(const WarnRecords& w, const char* folder);

// The settings loader reads the alert files into its byte lists at start-up (with the older
// forms converted) and writes them at the close: the records are taken from those lists and
// handed back to them before the close writes them.
struct AlertLists;
void TakeWarnLists(WarnRecords& w, const AlertLists& a);
void PutWarnLists(const WarnRecords& w, AlertLists& a);

const char* GetWarnKindName(int kind);
// 0 rise, 1 fall, 2 neutral.
int GetWarnKindDirection(int kind, int tradeBits);

int FindWarnCondItem(const WarnRecords& w, short market, const char* code);
int FindWarnPairItem(const WarnRecords& w, short market, const char* code);
bool HasCondHit(const WarnRecords& w, int security, int kind);
bool HasRadarHit(const WarnRecords& w, int security, int kind);
void MarkWarnHitsOfGP(WarnRecords& w, int security);
// The radar list drops its oldest when full; the condition list takes a hit only while it holds
// fewer than 1999. True when recorded.
bool AddRadarHit(WarnRecords& w, const WarnHit& hit);
bool AddCondHit(WarnRecords& w, const WarnHit& hit);
// A new condition item at position 0 (false with 5000 items).
bool InsertWarnCondItem(WarnRecords& w, const WarnCondItem& item);
// The program's records (g_Warn) only: hands the securities whose entry has a price limit above
// 0.0001 or a condition set to the store's alert marks and refreshes byte 0 of its flag records.
// Called after every change of the entries.
void PublishWarnMarks(const WarnRecords& w);
