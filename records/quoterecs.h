// Records of the snapshot and ranking answers as the callers receive them: the 204- and 254-byte
// answer records, the 48-byte main-force event, the ranking entries and blocks.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

#pragma pack(push, 1)

// One answered security of a snapshot batch (1342/1397) or a sorted page, in answer order.
struct QuoteAnsRec {
  BYTE nMarket;             // 0
  char Code[7];             // 1   six characters, NUL-terminated
  CurrQuote Quote;          // 8   as stored
  DWORD dwL2Snap[2][5];     // 158 the level-2 values, the fund-flow part (level-2 layout; else 0)
  float fValue;             // 198 the value carried with the snapshot
  SHORT nIndex;             // 202 security index of the store, -1 when it does not hold it
};
static_assert(sizeof(QuoteAnsRec) == 204, "QuoteAnsRec is 204 bytes");

// One answered security of a snapshot list with stamps (1318): the quote and levels 6 to 10.
struct QuoteAnsRec11 {
  BYTE nMarket;             // 0
  char Code[7];             // 1
  CurrQuote Quote;          // 8
  BookLevels6to10 Book;     // 158
};
static_assert(sizeof(QuoteAnsRec11) == 254, "QuoteAnsRec11 is 254 bytes");

// One main-force event, as held in memory, in the day files and in the poll answers.
struct DeepWarnEvent {
  SHORT nMarket;            // 0   0 Shenzhen, 1 Shanghai, 2..125 extended
  char Code[23];            // 2   NUL-terminated; byte 24 always 0
  SHORT nKind;              // 25  1..15
  LONG lSerial;             // 27  running number within the market group
  BYTE byDirection;         // 31  sub-kind of kinds 1, 2 and 3
  float fValue1;            // 32
  float fValue2;            // 36
  BYTE Rest[5];             // 40  kind 1 only
  BYTE byHour;              // 45
  SHORT nMinSec;            // 46  minute x 100 + second
};
static_assert(sizeof(DeepWarnEvent) == 48, "DeepWarnEvent is 48 bytes");
static_assert(offsetof(DeepWarnEvent, lSerial) == 27, "serial at byte 27");

// One entry of a composite ranking block as the host sends it.
struct ZhSortEntry {
  BYTE nMarket;             // 0
  char Code[6];             // 1   not NUL-terminated when six characters
  float fPrice;             // 7
  float fValue;             // 11
};
static_assert(sizeof(ZhSortEntry) == 15, "ZhSortEntry is 15 bytes");

// The extended host's ranking entry.
struct DsZhSortEntry {
  SHORT nMarket;            // 0
  char Code[22];            // 2
  float fPrice;             // 24
  float fValue;             // 28
};
static_assert(sizeof(DsZhSortEntry) == 32, "DsZhSortEntry is 32 bytes");

#pragma pack(pop)

// Ranking items of the composite ranking (the item codes of the request, 1 to 20; 10 to 20 are
// the turnover and fund-flow items). Without an item set the answer's nine blocks are the items
// 1 to 9 in code order: block b holds item b + 1.
enum ZhSortItem : BYTE {
  kZhRise = 1,              // rise %
  kZhFall = 2,              // fall %
  kZhAmplitude = 3,         // amplitude %
  kZhRise5 = 4,             // N-minute rise %
  kZhFall5 = 5,             // N-minute fall %
  kZhVolRatio = 6,          // volume ratio
  kZhBidAskTop = 7,         // bid/ask ratio %, highest
  kZhBidAskBottom = 8,      // bid/ask ratio %, lowest
  kZhAmount = 9,            // amount
};
constexpr BYTE kZhLastItem = 20;
constexpr int kZhSortBlocks = 9;
constexpr int kZhSortMaxEntries = 20;

// One output block of the ranking decoder: the entries the store holds, in rank order.
struct ZhSortBlock {
  int nCount = 0;
  int nIndex[kZhSortMaxEntries] = {};     // security index of the store
  ZhSortEntry Entry[kZhSortMaxEntries] = {};
};
