// The records of the market data store: the security record of the code tables, the snapshot
// quote and its side records, the extended-market records and the extended host's table records.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

// Security indices: Shenzhen rows, then Shanghai rows, below kExtIndexBase; extended-market
// securities from kExtIndexBase up.
constexpr int kExtIndexBase = 20000;
// Spare rows of every per-market table: room for the local instruments without a new allocation.
constexpr int kSpareRows = 1200;
// The extended vector never grows beyond this (its capacity, reserved once).
constexpr int kExtCapacity = 80000;
// Time-record slots of the extended markets.
constexpr int kTimeSlotCount = 500;
// Market-table entries of the extended host.
constexpr int kMaxDsMarkets = 126;

#pragma pack(push, 1)

// One security as the code tables hold it (szm.tnf / shm.tnf) and as the store keeps it, for the
// domestic markets and, in the extended vector, for the extended markets.
struct StockInfo {
  char Code[9];             // 0   six digits (domestic), up to 8 characters (extended)
  BYTE Reserved9[10];       // 9   carried as received
  LONG nCode;               // 19  atol of the code (domestic)
  char Name[45];            // 23  converted for display at load
  LONG nRow;                // 68  row within the market, or the global index (extended)
  BYTE nDecimals;           // 72  price decimals of the number codec
  char nMark;               // 73  user mark 0..16 (mark.dat)
  float fVolUnit;           // 74  shares per lot
  float fAmountFactor;      // 78  applied to snapshot amounts when a bar is built from them
  float fLTAG;              // 82  circulating A shares
  LONG lVolBase;            // 86  base of the volume ratio (extended: from the 140-byte record)
  float fDetail[5];         // 90  detail answer values; extended: the percentage (margin) figure
  char cDetail;             // 110 detail byte; extended: 0 listed, -1 left over
  BYTE cKind;               // 111 extended: kind byte (sub-market)
  LONG lDetail112;          // 112 detail value; extended: contract figure (market 55: size)
  float fDetail116;         // 116 detail value; extended: price step
  float fDetail120;         // 120 detail value; extended: percentage figure of the limit rule
  short nRegion;            // 124 DY; -1 for extended records
  short nIndustry;          // 126 HY; -1 for extended records
  LONG lFinanceDate;        // 128 GXRQ, yyyymmdd
  LONG lListDate;           // 132 SSDATE, yyyymmdd
  float fFinance[29];       // 136 ZGB GJG FQRFRG FRG BG HG ZGG ZZC LDZC GDZC WXZC CQTZ LDFZ CQFZ
                            //     ZBGJJ JZC ZYSY ZYLY QTLY YYLY TZSY BTSY YYWSZ SNSYTZ LYZE SHLY
                            //     JLY WFPLY TZMGJZ
  float fReportMonths;      // 252 ZBNB
  WORD wL2Arrive20;         // 256 arrival of the 20-byte level-2 record, seconds of day - 21600
  WORD wL2Arrive110;        // 258 the same for the 110-byte record
  short nUnitWork1;         // 260 working field of the display units
  short nUnitWork2;         // 262 working field of the display units
  LONG lQuoteStamp;         // 264 update stamp of the last snapshot stored
  float fQuoteValue;        // 268 value carried by the snapshot answer
  short nFinanceVer;        // 272 base.map version
  short nGbbqVer;           // 274 gbbq.map version
  float fPrevClose;         // 276
  BYTE nMarket;             // 280
  BYTE nType;               // 281 type byte (extended: the kind from the code table)
  BYTE nExtDecimals;        // 282 extended: price decimals
  WORD wTimeSlot;           // 283 extended: time-table slot
  char PyCode[9];           // 285 pinyin initials of the name
  BYTE Reserved294[20];     // 294
};
static_assert(sizeof(StockInfo) == 314, "StockInfo is 314 bytes");
static_assert(offsetof(StockInfo, fPrevClose) == 276 && offsetof(StockInfo, PyCode) == 285);
// The working fields that the base reload clears: offsets 256 up to 268 inclusive.
constexpr size_t kStockWorkBegin = offsetof(StockInfo, wL2Arrive20);
constexpr size_t kStockWorkEnd = offsetof(StockInfo, nFinanceVer);

// The snapshot quote of one security (the .tcu files hold these rows).
struct CurrQuote {
  DWORD dwStamp;            // 0   update stamp
  float fPrevClose;         // 4
  float fOpen;              // 8
  float fHigh;              // 12
  float fLow;               // 16
  float fNow;               // 20  last price
  LONG lOpenPosVol;         // 24  futures: volume of the positions opened
  float fPrice2;            // 28  net value, income per 10000 units, nominal price...
  DWORD dwVolume;           // 32  total volume in lots
  LONG lNowVol;             // 36  volume of the latest trade
  float fAmount;            // 40
  LONG lInside;             // 44  volume traded at the bid
  LONG lOutside;            // 48  volume traded at the ask
  float fUnmatched;         // 52  unmatched volume of the call auction
  union {                   // 56  which one a quote holds goes by the security's type:
    float fAvgPrice;        //     the average price (indices, shares, market 70)
    DWORD dwOpenInterest;   //     the open interest (futures and options: HoldsOpenInterest)
  };
  float fBuyPrice[5];       // 60
  DWORD dwBuyVol[5];        // 80
  float fSellPrice[5];      // 100
  DWORD dwSellVol[5];       // 120
  WORD wFlags;              // 140 packed flag word
  union {
    DWORD dwExtra1;         // 142 level-2 layout: first extra value
    float fSettle;          //     extended quotes: settlement price
  };
  DWORD dwExtra2;           // 146 level-2 layout: second extra value; a stored extended quote:
                            //     the position of its 140-byte record
};
// Whether a quote of a security of this type (StockInfo::nType, the extended code table's
// kind) holds the open interest at 56 rather than the average price: futures (3), options (12).
inline bool HoldsOpenInterest(int type) { return type == 3 || type == 12; }
static_assert(sizeof(CurrQuote) == 150, "CurrQuote is 150 bytes");
static_assert(offsetof(CurrQuote, wFlags) == 140);

// Levels 6 to 10 of the ten-level book, as the host sends them after the quote.
struct BookLevels6to10 {
  float fBuyPrice[5];       // 0
  DWORD dwBuyVol[5];        // 20
  float fSellPrice[5];      // 40
  DWORD dwSellVol[5];       // 60
  DWORD dwStat[4];          // 80  read by the history statistics
};
static_assert(sizeof(BookLevels6to10) == 96, "BookLevels6to10 is 96 bytes");

// The order queue at the best bid and the best ask: the volumes of the first 50 orders of each
// side in queue order (side 0 the bid, side 1 the ask).
constexpr int kQueueListed = 50;
struct BestOrderQueue {
  LONG lStamp;                      // 0   update stamp of the snapshot
  float fBuyPrice;                  // 4
  float fSellPrice;                 // 8
  WORD wBuyOrders;                  // 12  orders at the best bid
  WORD wSellOrders;                 // 14
  WORD wBuyQueue[kQueueListed];     // 16
  WORD wSellQueue[kQueueListed];    // 116
};
static_assert(sizeof(BestOrderQueue) == 216, "BestOrderQueue is 216 bytes");

// The 20-byte level-2 record (answer of request 1390).
struct L2StatRec {
  DWORD dwValue[5];
};
static_assert(sizeof(L2StatRec) == 20, "L2StatRec is 20 bytes");

// The 110-byte level-2 order-flow statistics (answer of request 1395).
struct L2FlowStat {
  WORD wHead;               // 0
  float fValue2;            // 2
  float fValue6;            // 6
  float fValue10;           // 10
  WORD wCountA[16];         // 14
  WORD wCountM[16];         // 46
  WORD wCountB[16];         // 78
};
static_assert(sizeof(L2FlowStat) == 110, "L2FlowStat is 110 bytes");

// Today's or the last N minutes' flows of the four order-size groups (super-large, large,
// medium, small): inflow (active buy) and outflow (active sell) shares of a base total.
struct DayFlowShares {
  WORD wShare[4][2];        // 0   group g at 4g: inflow, outflow
};
static_assert(sizeof(DayFlowShares) == 16, "DayFlowShares is 16 bytes");

// The flows of one multi-day period before today (3, 5 or 10 days).
struct FlowPeriodItem {
  float fAmount;            // 0   amount total of the period
  WORD wShare[4][4];        // 4   per group: buy, sell, inflow (active buy), outflow (active sell)
  float fRise;              // 36  rise over the period, a fraction
  float fTurnover;          // 40  turnover over the period, a fraction
};
static_assert(sizeof(FlowPeriodItem) == 44, "FlowPeriodItem is 44 bytes");

// The fund-flow part of StockStatInfo::dwL2Snap: the base of today's shares, today's and the last
// N minutes' flows and the N-minute turnover.
struct StatFlowPart {
  float fBase;              // 0   today's flow base T0
  DayFlowShares today;      // 4
  DayFlowShares minutes;    // 20
  float fMinuteTurnover;    // 36  percent
};
static_assert(sizeof(StatFlowPart) == 40, "StatFlowPart is 40 bytes");

// The dynamic per-security record of the domestic markets (memory only).
struct StockStatInfo {
  char HyCode[10];          // 0   industry code
  char HyCode2[7];          // 10  second industry code
  BYTE cDelist;             // 17  delisting-arrangement mark: keeps the security out of class lists
  float fIndexFig[3];       // 18  index figures
  LONG lIndexDate;          // 30
  LONG lIndexExtra;         // 34
  float fIndexExtra[3];     // 38
  DWORD dwL2Snap[2][5];     // 50  level-2 snapshot values; the fund-flow part (StatFlowPart)
  BYTE StatBlock[132];      // 90  answer of request 1398: three FlowPeriodItem (3, 5, 10 days)
  BYTE cDayCache;           // 222
  BYTE Member[6];           // 223 membership and flag bytes
  BYTE Reserved[36];        // 229
};
static_assert(sizeof(StockStatInfo) == 265, "StockStatInfo is 265 bytes");
// The part written by the base reload: industry codes to index extras, and the membership bytes.
constexpr size_t kStatBaseEnd = offsetof(StockStatInfo, dwL2Snap);

// Per-security flag record (memory only).
struct StockFlagRec {
  BYTE Flag[5];
};
static_assert(sizeof(StockFlagRec) == 5, "StockFlagRec is 5 bytes");

// The 96-byte history-statistics record: 24 four-byte slots (their meaning is the history
// statistics').
struct HisStatRec {
  float fSlot[24];
};
static_assert(sizeof(HisStatRec) == 96, "HisStatRec is 96 bytes");

// The 140-byte extended quote record of an extended security.
struct ExtQuoteInfo {
  BYTE Head[97];
  LONG lTradeDate;          // 97  the market's current trading date, yyyymmdd
  BYTE Tail[39];
};
static_assert(sizeof(ExtQuoteInfo) == 140, "ExtQuoteInfo is 140 bytes");

// Extended information of an extended security, filled from the base-data lists.
struct ExtStockInfo {
  char Unit[11];            // 0   futures: trading unit
  char Currency[11];        // 11  futures: currency
  char LinkBroker[21];      // 22  linked broker (Hong Kong)
  BYTE Reserved43[31];      // 43
  char cLinkFlag1;          // 74
  char cLinkFlag2;          // 75
  char LongName[45];        // 76
  char Product[23];         // 121 options: product or underlying text
  char ProductName[45];     // 144 options: underlying or product name
  short nUnderMarket;       // 189 options: underlying market
  char UnderCode[23];       // 191 options: underlying code
  LONG lContractMonth;      // 214 options: contract month number
  char cMark218;            // 218 options: 'M' or a byte of the option list
  float fExerciseRatio;     // 219
  float fStrike;            // 223
  BYTE Reserved227[8];      // 227
  LONG lExpiryDate;         // 235 expiry or last trading date
  short nExpiryRule;        // 239
  short nExpiryCount;       // 241
  LONG lOptionValue[2];     // 243
  BYTE Reserved251;         // 251
  char cExerciseStyle;      // 252 'E' or 'A'
  char cCallPut;            // 253 'C' or 'P'
  BYTE OptionStatus[5];     // 254
  DWORD dwProductFigure;    // 259
  BYTE Reserved263[49];     // 263
};
static_assert(sizeof(ExtStockInfo) == 312, "ExtStockInfo is 312 bytes");
static_assert(offsetof(ExtStockInfo, LongName) == 76 && offsetof(ExtStockInfo, lExpiryDate) == 235);
static_assert(offsetof(ExtStockInfo, dwProductFigure) == 259);

// Trading times of one extended time table (ds_time.dat, and the store's 500 slots).
struct StockTimeInfo {
  BYTE nMarket;             // 0
  LONG lTableNo;            // 1   time-table number within the market
  BYTE Reserved5;           // 5
  WORD wOpen[4];            // 6   session openings, minutes of the day
  WORD wClose[4];           // 14  session closings
  WORD wDayStart;           // 22  start of the trading day (the night session's opening)
  WORD wDayEnd;             // 24  end of the trading day; above 1440 past midnight
};
static_assert(sizeof(StockTimeInfo) == 26, "StockTimeInfo is 26 bytes");

// One market of the extended host (ds_mrk.dat).
struct DsMarketInfo {
  BYTE nClass;              // 0   security class of the market's instruments
  char Name[32];            // 1
  BYTE nMarket;             // 33
  char ShortName[20];       // 34  such as "HG"
  BYTE nDefDecimals;        // 54  default for byte 2 of the code records
  short nTimeOffset;        // 55  minutes against local time (0 or less: none)
  BYTE Reserved57[7];       // 57
};
static_assert(sizeof(DsMarketInfo) == 64, "DsMarketInfo is 64 bytes");

// The header of ds_code.dat (and the one the extended host sends).
struct DsCodeHeader {
  char Text[11];            // 0   host table text
  LONG lCodeVersion;        // 11
  LONG lTimeVersion;        // 15
  LONG lCodeCount;          // 19
  LONG lTimeCount;          // 23
  LONG lValue5;             // 27  not compared
};
static_assert(sizeof(DsCodeHeader) == 31, "DsCodeHeader is 31 bytes");

// One security of ds_code.dat as the extended host sends it.
struct DsCodeRecord {
  BYTE nType;               // 0   at most 15
  BYTE nMarket;             // 1
  BYTE nDecimals;           // 2   0: the market's default
  BYTE Reserved3[2];        // 3
  char Code[8];             // 5
  BYTE CodeEnd;             // 13
  char Name[16];            // 14
  BYTE NameEnd;             // 30
  BYTE Reserved31[9];       // 31
  BYTE VolUnit[4];          // 40  32-bit, taken as it stands
  BYTE AmountFactor[4];     // 44  32-bit, taken as it stands
  BYTE Reserved48;          // 48
  BYTE cKind;               // 49
  BYTE Reserved50[4];       // 50
  short nTimeNo;            // 54  record number in ds_time.dat
  BYTE Value56[4];          // 56  int32; type 7: the 32-bit price step
  BYTE Value60[2];          // 60  int16 price step x 100; type 7: bytes 60..63 are the 32-bit
                            //     contract figure, and 62 and 63 no percentages
  signed char cPercent62;   // 62  limit-rule percentage x 100
  signed char cPercent63;   // 63  margin percentage x 100
};
static_assert(sizeof(DsCodeRecord) == 64, "DsCodeRecord is 64 bytes");

#pragma pack(pop)
