// The ten-level order book of HQ10_UNIT without a window: the book record built from the
// snapshot and levels 6 to 10, its history and trends, the change marks and the rows' geometry.
#pragma once

#include <cstdint>
#include <vector>

#include "datastore/classify/names.h"
#include "extlibs/jelk/jelkrecords.h"
#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

#pragma pack(push, 1)
// The book shown: copied as a whole and compared as a whole.
struct TenLevelBook {
  float fPrevClose;
  float fNow;
  float fHigh;
  float fLow;
  float fBuyPrice[10];    // level 1 first
  DWORD dwBuyVol[10];
  float fSellPrice[10];
  DWORD dwSellVol[10];
  float fAvgBuy;
  float fAvgSell;
  DWORD dwTotalBuy;
  DWORD dwTotalSell;
};
#pragma pack(pop)
static_assert(sizeof(TenLevelBook) == 192, "TenLevelBook is 192 bytes");

constexpr double kBookEps = 0.00009;

// Levels 1-5 from the snapshot; levels 6-10 and the side summaries only with the level-2 flag.
TenLevelBook MakeTenLevelBook(const CurrQuote& quote, const BookLevels6to10& deep, bool level2);
bool SameBook(const TenLevelBook& a, const TenLevelBook& b);
// The price and volume arrays (160 bytes) are equal.
bool SameLevels(const TenLevelBook& a, const TenLevelBook& b);
// A call-auction book: the best bid equals the best ask.
bool IsAuctionBook(const TenLevelBook& b);

// Trends: 0 risen, 1 fallen, 2 unknown.
enum { kTrendAvgBuy, kTrendAvgSell, kTrendTotalBuy, kTrendTotalSell };

struct Hq10History {
  TenLevelBook latest = {};     // the last book that differed from its predecessor
  TenLevelBook previous = {};   // the book before latest
  TenLevelBook painted = {};    // the book at the last paint
  int trend[4] = {2, 2, 2, 2};

  // A new security: every book is the current one, the trends unknown.
  void Seed(const TenLevelBook& current);
  // A book whose levels differ from latest moves latest to previous and becomes latest.
  void Advance(const TenLevelBook& current);
  // The side-summary trends against painted, then painted = current.
  void UpdateTrends(const TenLevelBook& current);
};

// The volume change of one level between previous and latest.
struct ChangeMark {
  int sign = 0;          // 0 no mark, +1 "+%u" (up colour), -1 "-%u" (down colour)
  DWORD amount = 0;
};
// ask: the ask side; level 0..9. newSecurity: the first paint of a security (no marks).
ChangeMark ComputeChangeMark(const Hq10History& h, bool ask, int level, bool newSecurity);
// "+%u" / "-%u", empty without a mark.
void FormatChangeMark(const ChangeMark& m, char* out, size_t size);

// Best-price arrow of level 1: icon 730 risen, 9112 fallen, 0 none.
int BestPriceArrow(const Hq10History& h, bool ask);
constexpr int kIconRise = 730, kIconFall = 9112, kIconAvgAt = 731;

// The average-price icon of a row (0 none): the bid average at its level (731), or beyond level
// 10 (9113 within one book depth, 9114 farther); the ask average at its level (9115), beyond
// level 10 (9116 within one book depth, 9117 farther).
int AveragePriceIcon(const TenLevelBook& b, bool ask, int level, float rowPrice);

// The rows of the book: ask levels 10..1 then bid levels 1..10, and the summary rows.
struct Hq10Row {
  bool ask;
  int level;   // 0..9
  int y;
};
// Rows mode: ask row i at y0 + 18 i, bid row j at y0 + 181 + 18 j.
std::vector<Hq10Row> LayoutBookRows(int y0);
constexpr int kBookRowHeight = 18;
inline int BookMidLineY(int y0, bool barsMode) { return y0 + (barsMode ? 180 : 179); }
inline int BookEndLineY(int y0) { return y0 + 360; }
inline int SellSummaryY(int y0) { return y0 + 362; }
inline int BuySummaryY(int y0) { return y0 + 380; }

// The columns of rows mode for a unit w pixels wide.
struct Hq10Columns {
  int labelX = 3;
  int priceX, priceW;
  int volX, volW;
  int shiftedVolX;      // the volume moved left to make room for a change mark
};
Hq10Columns BookColumns(int w, bool amount);

// Bars mode: the bar end x for volume v with m the largest of the twenty volumes.
int BookBarRoom(int w, DWORD largest);
int BookBarEnd(int w, DWORD volume, DWORD largest);
DWORD LargestVolume(const TenLevelBook& b);

// The user's working orders at one price: sums of (order - filled) / lot for buys and sells.
struct OwnOrder {
  int market;
  char code[23];
  int side;          // 0 buy, 1 sell
  float price;
  double ordered;
  double filled;
};
// The fields of one of the trading host's 140-byte order records.
OwnOrder OwnOrderOf(const JelkOrderRecord& r);
// The marks of one row: "(%.0f)" of each side above 0 when either exceeds 0.503 lots; false
// (and empty texts) when neither does.
bool OwnOrderTexts(double buy, double sell, char* buyText, char* sellText, int size);
void SumOwnOrders(const OwnOrder* orders, int count, int market, const char* code, float price,
                  double lot, double* buy, double* sell);

// The Hong Kong level-2 layout: for 卖十 .. 卖一 then 买一 .. 买十 a price item with the level's
// order count (kind 20, left) and a volume item (kind 4, right; dashes for none), a separator
// after each side, then 委比 (percent) and 委差, left out when the last price is not above
// 0.00009 or the ten levels hold no volume. The order counts are the u16 fields of the
// 140-byte extended record (+64 bid 1-5, +74 ask 1-5, +113 bid 6-10, +123 ask 6-10). Returns
// the number of items (at most 44).
constexpr int kHkBookItems = 44;
int BuildHkBookItems(const TenLevelBook& b, const ExtQuoteInfo& ext, LabelValueItem* out);
// 委比 in percent and 委差 over the ten levels of both sides; false when they are left out.
bool BookRatio(const TenLevelBook& b, double* ratio, long long* difference);
