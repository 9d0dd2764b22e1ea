// Bodies of the extended host: its login, server information, files (9304/9305), snapshots,
// ticks, minute lines, ranking and arbitrage; the choice of function by host version.
#pragma once

#include <vector>

#include "comm/wire/wirebodies.h"
#include "comm/wire/wirebuf.h"
#include "comm/wire/wiredata.h"
#include "comm/wire/wireformat.h"
#include "comm/wire/wirelogin.h"
#include "comm/wire/wireprobe.h"
#include "comm/wire/wirequotes.h"
#include "comm/wire/wireseries.h"
#include "records/stockrecs.h"

namespace wire {

// ---- Function codes of the extended host.
constexpr WORD kFuncDsServerInfo = 9200;    // the code-table header (keep-alive every 20 s)
constexpr WORD kFuncDsLogin = 9201;         // the extended login
constexpr WORD kFuncDsQuotes = 9211;        // snapshots (150-byte quote)
constexpr WORD kFuncDsTicks = 9212;         // today's ticks
constexpr WORD kFuncDsMinute = 9213;        // today's minute line (price, volume)
constexpr WORD kFuncDsSortList = 9216;      // a sorted page of an extended market
constexpr WORD kFuncDsPriceVol = 9217;      // price-volume table
constexpr WORD kFuncDsTicksEx = 9222;       // a past day's ticks
constexpr WORD kFuncDsHisMinute = 9223;     // a past day's minute line (price, volume)
constexpr WORD kFuncDsTicksEx2 = 9224;      // a past day's ticks with the reference values
constexpr WORD kFuncDsZhSort = 9225;        // composite ranking, 15-byte entries
constexpr WORD kFuncDsQuotesL = 9226;       // snapshots with levels 6 to 10
constexpr WORD kFuncDsMinuteAvg = 9227;     // today's minute line with the average price
constexpr WORD kFuncDsHisMinuteAvg = 9228;  // a past day's minute line with the average price
constexpr WORD kFuncDsDownload = 9229;      // bars of one security in a date range
constexpr WORD kFuncDsFileInfo = 9304;      // length and MD5 of a table or base file
constexpr WORD kFuncDsFileChunk = 9305;     // a chunk of it
constexpr WORD kFuncDsMinuteOi = 9421;      // today's minute line with the open interest
constexpr WORD kFuncDsZhSortWide = 9422;    // composite ranking, 32-byte entries
constexpr WORD kFuncDsArbitrage = 9425;     // arbitrage rows of an underlying
constexpr WORD kFuncDsSeat = 9218;          // Hong Kong broker seats of a security
constexpr WORD kFuncDsPush = 9220;          // snapshots of a list that changed
constexpr WORD kFuncDsSeatStocks = 9420;    // securities a broker seat trades
constexpr WORD kFuncDsQueue = 9423;         // order queue of the best prices
constexpr WORD kFuncDsOrderStart = 9555;    // per-order sequence number of the day
constexpr WORD kFuncDsOrders = 9556;        // per-order page
constexpr WORD kFuncDsTick2Start = 9560;    // per-trade records of the day
constexpr WORD kFuncDsTick2Back = 9561;     // per-trade page back from the newest
constexpr WORD kFuncDsTick2Fwd = 9562;      // per-trade page from a position
constexpr WORD kFuncDsOrderStartF = 9565;   // per-order start of futures (class 3)
constexpr WORD kFuncDsOrdersF = 9566;       // per-order page of futures
constexpr WORD kFuncDsMainForce = 9570;     // main-force events of a market group
constexpr WORD kKindDsLogin = 101;          // the background login's answer kind
constexpr WORD kKindDsArbitrage = 47;

// ---- Host versions at which the requests change.
constexpr float kDsVerHisMinuteAvg = 2.155f;  // above: 9228 for 9223
constexpr float kDsVerNewQuotes = 2.59f;      // above: 9226 for 9211, 9227 for 9213
constexpr float kDsVerWideRank = 3.125f;      // above: 9422 for 9225, 9421 for 9227
constexpr float kDsVerTickSeconds = 3.256f;   // above: ticks carry their second
WORD DsQuotesFunction(float version);
WORD DsMinuteFunction(float version);
WORD DsHisMinuteFunction(float version);
WORD DsZhSortFunction(float version);
bool DsTicksCarrySeconds(float version);

// ---- Keys: market byte and nine code characters (10 bytes). Codes of the extended markets have
// at most 8 characters in the code table; the ninth byte stays 0.
constexpr size_t kDsCodeMax = 8;
struct DsKey {
  BYTE market = 0;
  char code[kDsCodeMax + 1] = {};
};
void WriteDsKey(Writer& w, const DsKey& k);
// False when the code is empty or longer than kDsCodeMax.
bool ReadDsKey(Reader& r, DsKey* k);
bool ValidDsKey(const DsKey& k);
bool SameDsKey(const DsKey& a, const DsKey& b);

// ---- Login (9201): u16 code, char user[64], 16-byte client nonce, 32-byte proof (as function
// 30, over the code 9201 and the extended host's greeting), f32 client version (116 bytes).
constexpr size_t kDsLoginRequestSize = 2 + kLoginUserField + kNonceSize + kLoginKeySize + 4;
struct DsLoginRequest {
  char user[kLoginUserField] = {};
  BYTE clientNonce[kNonceSize] = {};
  BYTE proof[kLoginKeySize] = {};
  float clientVersion = 0;
};
bool EncodeDsLoginRequest(const DsLoginRequest& q, std::vector<BYTE>* body);
Fault DecodeDsLoginRequest(const BYTE* p, size_t n, DsLoginRequest* out);
// Answer: u8 result (1 accepted), char message[50], f32 host version, u8 Hong Kong grant, u8
// main-force events served, i32 host date, i32 host seconds of the day, u16 entries of market
// 60, 32-byte signature (zero for an anonymous host).
struct DsLoginAnswer {
  BYTE result = 0;
  char message[kLoginMessageField] = {};
  float version = 0;
  BYTE hkGrant = 0;
  BYTE mainForce = 0;
  LONG hostDate = 0;
  LONG hostSeconds = 0;
  WORD market60 = 0;
  BYTE signature[kLoginKeySize] = {};
};
void EncodeDsLoginAnswer(const DsLoginAnswer& a, std::vector<BYTE>* body);
Fault DecodeDsLoginAnswer(const BYTE* p, size_t n, DsLoginAnswer* out);

// ---- Server information (9200): request the code alone; answer the 31-byte code-table header.
void EncodeDsServerInfoAnswer(const DsCodeHeader& h, std::vector<BYTE>* body);
Fault DecodeDsServerInfoAnswer(const BYTE* p, size_t n, DsCodeHeader* out);

// ---- Files. 9304 (42 bytes): u16 code, char name[40]; answer as 709. 9305 (50 bytes): u16 code,
// i32 0 @2, i32 offset @6, char name[40] @10; answer as 1721 (i32 offset, the bytes).
constexpr size_t kDsFileInfoRequestSize = 42;
constexpr size_t kDsFileChunkRequestSize = 50;
constexpr size_t kDsFileNameField = 40;
bool EncodeDsFileInfoRequest(const char* name, std::vector<BYTE>* body);
Fault DecodeDsFileInfoRequest(const BYTE* p, size_t n, std::string* name);
bool EncodeDsFileChunkRequest(const char* name, LONG offset, std::vector<BYTE>* body);
Fault DecodeDsFileChunkRequest(const BYTE* p, size_t n, std::string* name, LONG* offset);

// ---- Snapshots (9211/9226): u16 code, u16 count (1..80), count 10-byte keys, u8 flag. Answer:
// u16 count, count entries of the key, the 150-byte quote and, for 9226, the levels 6 to 10 and
// the 140-byte extended quote record.
struct DsQuoteEntry {
  DsKey key;
  CurrQuote quote = {};
  BookLevels6to10 book = {};
  ExtQuoteInfo ext = {};
};
bool EncodeDsQuotesRequest(WORD function, const DsKey* keys, size_t n, BYTE flag,
                           std::vector<BYTE>* body);
Fault DecodeDsQuotesRequest(const BYTE* p, size_t n, WORD* function, std::vector<DsKey>* out,
                            BYTE* flag);
bool EncodeDsQuotesAnswer(WORD function, const std::vector<DsQuoteEntry>& e,
                          std::vector<BYTE>* body);
Fault DecodeDsQuotesAnswer(WORD function, const BYTE* p, size_t n, std::vector<DsQuoteEntry>* out);

// ---- Requests of one security: u16 code, the 10-byte key, then by function:
//   9212                 i32 start, u16 count
//   9222, 9224           i32 date, i32 start, u16 count
//   9213, 9227, 9421     i32 trade date (0 today), u16 first minute wanted
//   9223, 9228           i32 date
//   9217                 nothing
//   9425                 nothing (the underlying; 42 bytes with the code field of 38 bytes)
//   9423                 i32 update stamp held
//   9560, 9555, 9565     i32 position / start
//   9561, 9562, 9556, 9566, 9218   i32 start, u16 count
//   9229                 u16 period @12, i32 start date @14, i32 end date @18 (22 bytes)
struct DsSeriesRequest {
  WORD function = 0;
  DsKey key;
  LONG date = 0;
  LONG start = 0;
  WORD count = 0;
  WORD period = 0;      // 9229
  LONG end = 0;         // 9229
};
bool IsDsSeriesRequest(WORD function);
bool EncodeDsSeriesRequest(const DsSeriesRequest& q, std::vector<BYTE>* body);
Fault DecodeDsSeriesRequest(const BYTE* p, size_t n, DsSeriesRequest* out);

// ---- Tick answers (9212, 9222, 9224): the key, f32 reference price, i32 closing open interest,
// u16 count, count 16-byte WireTick oldest first. Above host version 3.256 the side field is
// side x 10000 + second of the minute.
struct DsTickAnswer {
  DsKey key;
  float refPrice = 0;
  LONG closeOi = 0;
  std::vector<WireTick> ticks;
};
bool EncodeDsTickAnswer(const DsTickAnswer& a, std::vector<BYTE>* body);
Fault DecodeDsTickAnswer(const BYTE* p, size_t n, DsTickAnswer* out);

// ---- Minute answers: the key, i32 date, f32 previous close, u16 count, count records:
// 9213/9223 i16 minute, f32 price, u32 volume (10 bytes); 9227/9228 with f32 average price (14);
// 9421 with f32 average price and u32 open interest (18).
struct DsMinute {
  SHORT minute = 0;
  float price = 0;
  float avgPrice = 0;
  DWORD volume = 0;
  DWORD openInterest = 0;
};
size_t DsMinuteRecordSize(WORD function);
struct DsMinuteAnswer {
  DsKey key;
  LONG date = 0;
  float prevClose = 0;
  std::vector<DsMinute> minutes;
};
bool EncodeDsMinuteAnswer(WORD function, const DsMinuteAnswer& a, std::vector<BYTE>* body);
Fault DecodeDsMinuteAnswer(WORD function, const BYTE* p, size_t n, DsMinuteAnswer* out);

// ---- Composite ranking (9225/9422), 12 bytes: u16 code, u8 market @2, 8 bytes 0, u8 entries a
// block @11. Answer: u8 n, 9 blocks of n entries: 9225 the 15-byte entry of 1343 (market byte,
// code[6]); 9422 32 bytes (i16 market, char code[22], f32 price @24, f32 value @28). A block's
// tail is filled with market 0xFF.
constexpr size_t kDsZhSortRequestSize = 12;
constexpr size_t kDsWideRankEntrySize = 32;
struct DsRankEntry {
  SHORT market = 0xFF;
  char code[23] = {};
  float price = 0;
  float value = 0;
};
bool EncodeDsZhSortRequest(WORD function, BYTE market, BYTE count, std::vector<BYTE>* body);
Fault DecodeDsZhSortRequest(const BYTE* p, size_t n, WORD* function, BYTE* market, BYTE* count);
bool EncodeDsZhSortAnswer(WORD function, BYTE n, const std::vector<DsRankEntry> (&blocks)[kRankBlocks],
                          std::vector<BYTE>* body);
Fault DecodeDsZhSortAnswer(WORD function, const BYTE* p, size_t n, BYTE* perBlock,
                           std::vector<DsRankEntry> (&blocks)[kRankBlocks]);

// ---- Arbitrage (9425), 42 bytes: u16 code, u16 market @2, char code[38] @4. Answer: u16 count
// (at most 9900), count 26-byte rows: u16 market, char code[8] (not terminated when full), f32
// values 1 to 4.
constexpr size_t kDsArbitrageRequestSize = 42;
constexpr size_t kArbitrageRowSize = 26;
constexpr int kMaxArbitrageRows = 9900;
#pragma pack(push, 1)
struct ArbitrageRow {
  WORD nMarket;
  char Code[8];
  float fValue[4];
};
#pragma pack(pop)
static_assert(sizeof(ArbitrageRow) == kArbitrageRowSize, "arbitrage row is 26 bytes");
bool EncodeDsArbitrageRequest(const DsKey& underlying, std::vector<BYTE>* body);
Fault DecodeDsArbitrageRequest(const BYTE* p, size_t n, DsKey* out);
bool EncodeDsArbitrageAnswer(const std::vector<ArbitrageRow>& rows, std::vector<BYTE>* body);
Fault DecodeDsArbitrageAnswer(const BYTE* p, size_t n, std::vector<ArbitrageRow>* out);
// Merges answer rows into a table of *pCount rows: a row of the same market and code replaces
// the values of the one held; a new one is appended while fewer than kMaxArbitrageRows are held.
// The rows taken (replaced or appended).
int MergeArbitrageRows(ArbitrageRow* table, int* pCount, const ArbitrageRow* rows, int n);

// ---- Record lists of one security: the key, i32 value1, i32 value2, u16 count, count records of
// the function's size:
//   9217 price-volume   16-byte PriceVolEntry (price x 10^decimals)     values 0, 0
//   9423 queue          216-byte BestOrderQueue, 0 or 1 (1: changed)     value1 the stamp
//   9560/9561/9562      12-byte TradeDetailRec                            value1 the position
//                                                                         after the last, value2
//                                                                         the day's total
//   9555/9556/9565/9566 16-byte OrderRec                                  the same
//   9218 seats          38-byte text entry: a seat number in decimal, value1 entries of the
//                       or a marker between price steps   first list (the rest the second)
//                       (first byte NUL, ' ', '+' or '-')
//   9229 download       32-byte BarRecord                                 value1 the period
constexpr size_t kDsSeatEntrySize = 38;
constexpr int kMaxDsSeats = 40;
struct DsList {
  DsKey key;
  LONG value1 = 0;
  LONG value2 = 0;
  std::vector<BYTE> recs;     // count x DsListRecordSize
  size_t Count(WORD function) const;
};
size_t DsListRecordSize(WORD function);
WORD DsListCap(WORD function);
bool EncodeDsList(WORD function, const DsList& a, std::vector<BYTE>* body);
Fault DecodeDsList(WORD function, const BYTE* p, size_t n, DsList* out);
#pragma pack(push, 1)
struct DsSeat {
  char text[kDsSeatEntrySize];   // NUL-terminated
};
#pragma pack(pop)
static_assert(sizeof(DsSeat) == kDsSeatEntrySize, "seat entry is 38 bytes");
// A marker entry between price steps (no seat): first byte NUL, blank, '+' or '-'.
bool IsSeatMarker(const DsSeat& e);
// The seat number of a seat entry from its leading digits (0 for a marker or no digits).
int SeatNumberOf(const DsSeat& e);
// A seat entry of a number or a marker text (cut at 37 bytes).
DsSeat MakeSeatEntry(const char* text);

// ---- Push (9220): u16 code, u16 count (1..80), count 14-byte entries (key, i32 update stamp
// held). Answer: as 9226 (key, quote, levels 6 to 10), only the securities whose stamp differs.
struct DsStampKey {
  DsKey key;
  LONG stamp = 0;
};
bool EncodeDsPushRequest(const std::vector<DsStampKey>& keys, std::vector<BYTE>* body);
Fault DecodeDsPushRequest(const BYTE* p, size_t n, std::vector<DsStampKey>* out);

// ---- Sorted page (9216, 11 bytes): u16 code, u8 market @2, u16 column @3 (0 table order, 1 last
// price, 2 change %, 3 volume, 4 amount), u32 first row @5, u8 rows @9 (1..80), u8 direction @10
// (0 unsorted, 1 descending, 2 ascending). Answer: u32 rows of the market, u32 first row, then a
// 9211 answer of the page's securities in page order.
struct DsSortRequest {
  BYTE market = 0;
  WORD column = 0;
  DWORD first = 0;
  BYTE rows = 0;
  BYTE direction = 0;
};
bool EncodeDsSortRequest(const DsSortRequest& q, std::vector<BYTE>* body);
Fault DecodeDsSortRequest(const BYTE* p, size_t n, DsSortRequest* out);

// ---- Seat stocks (9420, 8 bytes): u16 code, i32 1 @2, u16 seat @6. Answer: u16 seat, u16 count
// (at most 200), count 18-byte entries: u8 market, char code[11], i16 level, f32 price.
constexpr size_t kDsSeatStockSize = 18;
constexpr int kMaxDsSeatStocks = 200;
struct DsSeatStock {
  BYTE market = 0;
  char code[12] = {};
  SHORT level = 0;
  float price = 0;
};
bool EncodeDsSeatStocksRequest(WORD seat, std::vector<BYTE>* body);
Fault DecodeDsSeatStocksRequest(const BYTE* p, size_t n, WORD* seat);
bool EncodeDsSeatStocksAnswer(WORD seat, const std::vector<DsSeatStock>& e, std::vector<BYTE>* body);
Fault DecodeDsSeatStocksAnswer(const BYTE* p, size_t n, WORD* seat, std::vector<DsSeatStock>* out);

// ---- Main-force events of a group (9570): u16 code, u8 group @2 (1 futures and options, 2 Hong
// Kong, 3 US), u32 first serial wanted @3, u16 most @7 (1..100). Answer: u8 group, u16 count (at
// most 100), count 48-byte events (DeepWarnEvent) in serial order.
constexpr BYTE kDsGroupFutures = 1, kDsGroupHk = 2, kDsGroupUs = 3;
bool EncodeDsMainForceRequest(BYTE group, DWORD from, WORD most, std::vector<BYTE>* body);
Fault DecodeDsMainForceRequest(const BYTE* p, size_t n, BYTE* group, DWORD* from, WORD* most);
// `events` holds count x 48 bytes; the decoder refuses serials that do not rise.
bool EncodeDsMainForceAnswer(BYTE group, const BYTE* events, size_t count, std::vector<BYTE>* body);
struct DsMainForceAnswer {
  BYTE group = 0;
  WORD count = 0;
  const BYTE* events = nullptr;   // into the decoded body
};
Fault DecodeDsMainForceAnswer(const BYTE* p, size_t n, DsMainForceAnswer* out);

}  // namespace wire
