// The bodies of the series functions: K-line, minute lines, intraday auxiliaries, ticks, level-2
// per-trade and per-order lists, order queues, tick statistics, price-volume tables, downloads.
// Shared by the client's decoders and the quote host; decoders check every length and count.
#pragma once

#include <vector>

#include "comm/wire/wiredata.h"
#include "comm/wire/wireformat.h"
#include "records/edayrecs.h"

namespace wire {

// ---- Function codes.
constexpr WORD kFuncPriceVol = 1306;       // price-volume table of today
constexpr WORD kFuncZstAux1 = 1307;        // buy and sell side a minute
constexpr WORD kFuncZstAux2 = 1308;        // volume ratio a minute
constexpr WORD kFuncMinute = 1309;         // today's minute line
constexpr WORD kFuncQueue = 1319;          // order queues (11-byte entries)
constexpr WORD kFuncMinuteClass = 1326;    // today's minute line, one security class
constexpr WORD kFuncTicks = 1327;          // ticks (variant 0)
constexpr WORD kFuncMinuteAlt = 1335;      // today's minute line, program switch
constexpr WORD kFuncKLine = 1350;          // a page of bars
constexpr WORD kFuncTick2Start = 1360;     // per-trade records of the day
constexpr WORD kFuncTick2Back = 1361;      // per-trade page counted back from the newest
constexpr WORD kFuncTick2Fwd = 1362;       // per-trade page from a host position
constexpr WORD kFuncOrderStart = 1365;     // latest per-order sequence number
constexpr WORD kFuncOrdersBack = 1366;     // per-order page counted back from the newest
constexpr WORD kFuncOrdersFwd = 1367;      // per-order page from a sequence number
constexpr WORD kFuncZstAux3 = 1380;        // book averages and totals a minute
constexpr WORD kFuncZstAux4 = 1381;        // order flow a minute
constexpr WORD kFuncZstAux5 = 1385;        // call-auction series
constexpr WORD kFuncZstAux8 = 1391;        // level-2 statistics a minute (fund flow)
constexpr WORD kFuncZstAux6 = 1392;        // level-2 statistics a minute (causes)
constexpr WORD kFuncZstAux7 = 1393;        // level-2 statistics a minute (large orders)
constexpr WORD kFuncTickStat = 1394;       // tick statistics (110 bytes)
constexpr WORD kFuncHisMinute = 4020;      // a past day's minute line
constexpr WORD kFuncHisTicks = 4021;       // a past day's ticks
constexpr WORD kFuncHisPriceVol = 4024;    // a past day's price-volume table
constexpr WORD kFuncDayDownload = 4029;    // snapshots of a list (after-hours download)
constexpr WORD kFuncTicksAlt = 4037;       // ticks (variant 1)
constexpr WORD kFuncHisTicksFund = 4038;   // a past day's ticks of a listed fund
constexpr WORD kFuncDownloadInfo = 4043;   // a chunk of a market's day file list
constexpr WORD kFuncDownloadData = 4045;   // bars of one security in a date range

// ---- Limits.
constexpr WORD kMaxKLineBars = 2000;       // bars a K-line request and answer
constexpr WORD kMaxMinutes = 1500;         // minute records (also the auxiliaries a minute)
constexpr WORD kMaxAuction = 500;
constexpr WORD kMaxTickRecs = 2000;        // ticks, per-trade and per-order records an answer
constexpr WORD kMaxPriceVol = 2000;
constexpr WORD kMaxQueueKeys = 80;
constexpr WORD kMaxDayDownloadKeys = 250;
constexpr LONG kMaxDownloadChunk = 30000;
constexpr DWORD kMaxDownloadBytes = 32u * 20000u;   // bars of one download answer

// ---- Requests of one security. Every one begins with u16 code, u16 market, char code[6]; the
// rest depends on the function (docs/protocol-series.md).
constexpr size_t kSecHeadSize = 10;
struct SeriesRequest {
  WORD function = 0;
  SecKey key;
  WORD period = 0;      // K-line
  WORD multiple = 0;    // K-line
  LONG start = 0;       // K-line offset; ticks, per-trade, per-order start
  WORD count = 0;       // K-line, ticks, per-trade, per-order
  DWORD key1 = 0;       // K-line: the two keys of the bar cache
  DWORD key2 = 0;
  LONG date = 0;        // past-day functions
  WORD param = 0;       // auxiliaries: 1308 statistics-index flag, 1385 entries wanted
};
// True for the functions SeriesRequest carries.
bool IsSeriesRequest(WORD function);
// False for another function, a code of no characters or a count over the function's cap.
bool EncodeSeriesRequest(const SeriesRequest& q, std::vector<BYTE>* body);
Fault DecodeSeriesRequest(const BYTE* p, size_t n, SeriesRequest* out);

// ---- K-line answer: the security, u16 period, u16 multiple, i32 offset, u16 bars asked,
// u32 key1, u32 key2, u16 count (at most the bars asked), count 32-byte bars oldest first
// (prices as floats).
struct KLineAnswer {
  SecKey key;
  WORD period = 0;
  WORD multiple = 0;
  LONG offset = 0;
  WORD asked = 0;
  DWORD key1 = 0;
  DWORD key2 = 0;
  WORD count = 0;
  const BYTE* bars = nullptr;   // into the decoded body
};
bool EncodeKLineAnswer(const KLineAnswer& a, const void* bars, std::vector<BYTE>* body);
Fault DecodeKLineAnswer(const BYTE* p, size_t n, KLineAnswer* out);

// ---- Record lists: the security, i32 value1, i32 value2, u16 count, count records of the
// function's size. What the values mean depends on the function.
struct SeriesList {
  SecKey key;
  LONG value1 = 0;
  LONG value2 = 0;
  WORD count = 0;
  const BYTE* recs = nullptr;   // into the decoded body
};
// The record size and the cap of a list answer; 0 for a function that answers no list.
size_t SeriesRecordSize(WORD function);
WORD SeriesRecordCap(WORD function);
bool EncodeSeriesList(WORD function, const SeriesList& a, const void* recs,
                      std::vector<BYTE>* body);
Fault DecodeSeriesList(WORD function, const BYTE* p, size_t n, SeriesList* out);

// Wire records of the list answers (packed, little-endian).
#pragma pack(push, 1)
struct WireTick {             // 1327, 4037, 4021, 4038
  SHORT minute;
  LONG price;                 // price x 10^min(decimals, 3)
  DWORD volume;               // lots; home-market indices: the amount in hundreds of yuan
  LONG extra;
  SHORT side;
};
struct WireSidePair {         // 1307: buy and sell side of a minute
  DWORD buy;
  DWORD sell;
};
struct WireBookMinute {       // 1380
  SHORT minute;
  float bidAvgPrice;
  float bidTotal;
  float askAvgPrice;
  float askTotal;
};
struct WireFlowMinute {       // 1381
  SHORT minute;
  float buyOrderAdd;
  float buyCancel;
  float sellOrderAdd;
  float sellCancel;
};
#pragma pack(pop)
static_assert(sizeof(WireTick) == 16, "wire tick is 16 bytes");
static_assert(sizeof(WireSidePair) == 8, "side pair is 8 bytes");
static_assert(sizeof(WireBookMinute) == 18, "book minute is 18 bytes");
static_assert(sizeof(WireFlowMinute) == 18, "flow minute is 18 bytes");

// ---- Order queues (1319): u16 code, u16 count, count 11-byte entries (key, i32 stamp).
// Answer: u16 count, count entries of key (7), i32 stamp, 216-byte BestOrderQueue.
constexpr size_t kQueueAnswerEntry = 7 + 4 + 216;
struct QueueKey {
  SecKey key;
  LONG stamp = 0;
};
bool EncodeQueueRequest(const QueueKey* keys, size_t n, std::vector<BYTE>* body);
Fault DecodeQueueRequest(const BYTE* p, size_t n, std::vector<QueueKey>* out);
struct QueueEntry {
  SecKey key;
  LONG stamp = 0;
  BYTE queue[216] = {};
};
bool EncodeQueueAnswer(const std::vector<QueueEntry>& e, std::vector<BYTE>* body);
Fault DecodeQueueAnswer(const BYTE* p, size_t n, std::vector<QueueEntry>* out);

// ---- Day download (4029): u16 code, u16 count, count 7-byte keys. Answer: u16 count, count
// entries of key (7) and the 150-byte CurrQuote.
constexpr size_t kDayDownloadEntry = 7 + 150;
bool EncodeDayDownloadRequest(const SecKey* keys, size_t n, std::vector<BYTE>* body);
Fault DecodeDayDownloadRequest(const BYTE* p, size_t n, std::vector<SecKey>* out);
struct DayDownloadEntry {
  SecKey key;
  BYTE quote[150] = {};
};
bool EncodeDayDownloadAnswer(const std::vector<DayDownloadEntry>& e, std::vector<BYTE>* body);
Fault DecodeDayDownloadAnswer(const BYTE* p, size_t n, std::vector<DayDownloadEntry>* out);

// ---- Download information (4043): 16 bytes, u16 code, u16 kind (10 Shenzhen, 11 Shanghai),
// i32 date, i32 offset, i32 largest chunk. Answer: u16 kind, i32 date, i32 total, i32 offset,
// u16 chunk length, the chunk.
struct DownloadInfoRequest {
  WORD kind = 10;
  LONG date = 0;
  LONG offset = 0;
  LONG maxChunk = kMaxDownloadChunk;
};
void EncodeDownloadInfoRequest(const DownloadInfoRequest& q, std::vector<BYTE>* body);
Fault DecodeDownloadInfoRequest(const BYTE* p, size_t n, DownloadInfoRequest* out);
struct DownloadInfoAnswer {
  WORD kind = 10;
  LONG date = 0;
  LONG total = 0;
  LONG offset = 0;
  WORD length = 0;
  const BYTE* chunk = nullptr;
};
bool EncodeDownloadInfoAnswer(const DownloadInfoAnswer& a, std::vector<BYTE>* body);
Fault DecodeDownloadInfoAnswer(const BYTE* p, size_t n, DownloadInfoAnswer* out);
// The content the chunks carry: the market's day statistics of the date, one 118-byte record per
// security with statistics that day, as the day-statistics packages hold it (records/edayrecs.h):
// i32 date, the statistics at 4 to 111, i32 code number at 112, bytes 116 and 117 zero. Chunks
// cut it anywhere; the whole content is a multiple of 118 bytes.
constexpr size_t kDayStatRecSize = kEdayPackRecSize;
// Appends one record with the code number (false for a code number <= 0).
bool AppendDayStatRec(const EdayPackRec& rec, LONG codeNumber, std::vector<BYTE>* content);
// The records of a whole content; BadBody when its length is not a multiple of 118 or a record
// has no code number or no date.
Fault DecodeDayStatRecs(const BYTE* p, size_t n, std::vector<EdayPackRec>* out);
// The code number of a record (bytes 112 to 115).
LONG DayStatRecCode(const EdayPackRec& rec);

// ---- Download data (4045): 20 bytes, u16 code, u8 market @2, char code[6] @4, i32 start @10,
// i32 end @14, u16 period @18. Answer: u16 period, u32 byte length, the 32-byte bars in the
// local files' form.
struct DownloadDataRequest {
  SecKey key;
  LONG start = 0;
  LONG end = 0;
  WORD period = 4;
};
bool EncodeDownloadDataRequest(const DownloadDataRequest& q, std::vector<BYTE>* body);
Fault DecodeDownloadDataRequest(const BYTE* p, size_t n, DownloadDataRequest* out);
struct DownloadDataAnswer {
  WORD period = 4;
  DWORD length = 0;
  const BYTE* data = nullptr;
};
bool EncodeDownloadDataAnswer(const DownloadDataAnswer& a, std::vector<BYTE>* body);
Fault DecodeDownloadDataAnswer(const BYTE* p, size_t n, DownloadDataAnswer* out);

}  // namespace wire
