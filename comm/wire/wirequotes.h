// Bodies of snapshots, supplementary records, detail, main-force events, sorted pages and the
// composite ranking, shared by the client's decoders and the quote host.
#pragma once

#include <vector>

#include "comm/wire/wirecodes.h"
#include "comm/wire/wiredata.h"
#include "comm/wire/wireformat.h"
#include "records/stockrecs.h"

namespace wire {

// ---- Function codes and answer kinds of these functions.
constexpr WORD kFuncQuotes = 1342;        // snapshots of at most 80 securities (compact layout)
constexpr WORD kFuncQuotesL2 = 1397;      // the same with level-2 rights (level-2 layout)
constexpr WORD kFuncQuotes11 = 1318;      // snapshots by 11-byte list (key + update stamp held)
constexpr WORD kFuncDetail = 1322;        // detail values of one security
constexpr WORD kFuncPush = 1379;          // main-force events of a market from a serial on
constexpr WORD kFuncSortList = 1341;      // a host-sorted page of a list type
constexpr WORD kFuncSortListL2 = 1396;    // the same with level-2 rights
constexpr WORD kFuncZhSort = 1343;        // composite ranking
constexpr WORD kFuncZhSortL2 = 1344;      // composite ranking with level-2 rights and item set
constexpr WORD kFuncL2Stat = 1390;        // supplementary: 20-byte level-2 record
constexpr WORD kFuncL2Flow = 1395;        // supplementary: 110-byte order-flow statistics
constexpr WORD kFuncStatBlock = 1398;     // supplementary: 132-byte statistics block
constexpr WORD kKindPushSz = 45;          // main-force events of Shenzhen
constexpr WORD kKindPushSh = 46;          //   and of Shanghai
constexpr WORD kKindSuppL2Stat = 48;      // the frame's supplementary answers (1390)
constexpr WORD kKindSuppL2Flow = 49;      //   (1395)

// ---- Limits.
constexpr size_t kMaxQuoteKeys = 80;      // securities of one snapshot request or sorted page
constexpr size_t kMaxPushEvents = 100;    // events of one main-force answer
constexpr size_t kRankBlocks = 9;         // blocks of the composite ranking
constexpr size_t kMaxRankEntries = 20;    // entries of one ranking block at most
constexpr size_t kRankEntrySize = 15;     // byte market, code[6], f32 price, f32 value

// ---- Snapshot answer layouts.
constexpr BYTE kLayoutCompact = 0;        // prices as integers scaled by 10^max(2, decimals)
constexpr BYTE kLayoutLevel2 = 1;         // the 150-byte quote, levels 6 to 10, level-2 values
constexpr size_t kCompactEntrySize = 154;
constexpr size_t kLevel2EntrySize = 301;

// The price scale of the compact layout: 10^max(2, decimals) (decimals above 6 count as 6).
LONG CompactPriceScale(int decimals);

// A snapshot in the compact layout: prices are integers times CompactPriceScale.
struct CompactQuote {
  DWORD stamp = 0;
  BYTE isIndex = 0;           // 1: the second price is taken x 0.01
  LONG prevClose = 0, open = 0, high = 0, low = 0, now = 0;
  LONG price2 = 0;            // second price minus the last price (see QuoteFromCompact)
  DWORD volume = 0;
  LONG nowVol = 0;
  float amount = 0;
  LONG inside = 0, outside = 0;
  LONG unmatched = 0;         // unmatched volume times the scale
  LONG avgPrice = 0;
  LONG buyPrice[5] = {}, sellPrice[5] = {};
  DWORD buyVol[5] = {}, sellVol[5] = {};
  WORD flags = 0;
};
// Host side: the store's snapshot as the compact layout carries it.
void CompactFromQuote(const CurrQuote& q, int decimals, bool isIndex, CompactQuote* out);
// Client side: decodes into *q with the security's decimals. Writes only the low 16 bits of the
// update stamp (the high 16 bits stay as stored) and leaves the futures fields, the level-2
// extras and the open-position volume as they are.
void QuoteFromCompact(const CompactQuote& c, int decimals, CurrQuote* q);

// One entry of a snapshot answer. `layout` tells which part holds the snapshot.
struct QuoteWire {
  SecKey key;
  BYTE layout = kLayoutCompact;
  CompactQuote compact;               // compact layout
  CurrQuote quote = {};               // level-2 layout: as the store keeps it
  BookLevels6to10 book = {};          // level-2 layout: levels 6 to 10
  DWORD l2[2][5] = {};                // level-2 layout: the two groups of level-2 values
  LONG volBase = 0;                   // base of the volume ratio
  float value = 0;                    // the value carried with the snapshot (StockInfo 268)
};

// Request 1342/1397: u16 function, u16 count (1..80), count 7-byte keys. An invalid key or a
// count outside 1..80 leaves *body empty.
void EncodeQuotesRequest(WORD wFunction, const SecKey* keys, size_t n, std::vector<BYTE>* body);
Fault DecodeQuotesRequest(const BYTE* p, size_t n, WORD* wFunction, std::vector<SecKey>* out);
// Answer of 1342/1397/1318: u8 layout, u16 count, count entries of that layout.
bool EncodeQuotesAnswer(BYTE layout, const std::vector<QuoteWire>& entries,
                        std::vector<BYTE>* body);
// Decodes into *out, reusing its room (a decoder that keeps one vector allocates once); *out is
// empty when the body is refused.
Fault DecodeQuotesAnswer(const BYTE* p, size_t n, std::vector<QuoteWire>* out);
// Host side: a snapshot answer appended to body entry by entry, without a vector of entries.
// Finish writes the count; false when the layout is unknown, an entry's key is invalid or there
// are more than 65535 entries (body then holds a partial answer that must not be sent).
class QuotesAnswerBuilder {
 public:
  QuotesAnswerBuilder(BYTE layout, std::vector<BYTE>* body, size_t expected = kMaxQuoteKeys);
  void Add(const QuoteWire& e);
  bool Finish();
  size_t Count() const { return m_count; }

 private:
  std::vector<BYTE>* m_body;
  size_t m_at;
  BYTE m_layout;
  size_t m_count = 0;
  bool m_ok;
};

// Request 1318: u16 function, u16 count (1..80), count 11-byte entries (key, i32 update stamp
// of the snapshot held; 0 when none). The host answers (level-2 layout) the securities whose
// snapshot differs from the stamp held.
struct KeyStamp {
  SecKey key;
  LONG stamp = 0;
};
bool EncodeKeyStampRequest(WORD wFunction, const KeyStamp* keys, size_t n,
                           std::vector<BYTE>* body);
Fault DecodeKeyStampRequest(const BYTE* p, size_t n, WORD* wFunction, std::vector<KeyStamp>* out);


// ---- Supplementary records (1390, 1395, 1398): request u16 function, u16 count (1..80), count
// 11-byte entries (key, i32 local last-data time). Answer: u16 count, count entries of the key
// and the record (20, 110 or 132 bytes by function).
constexpr size_t kStatBlockSize = 132;
// The record size of a supplementary function; 0 for another function.
size_t SupplementRecordSize(WORD wFunction);
struct SupplementEntry {
  SecKey key;
  BYTE rec[kStatBlockSize] = {};      // the first SupplementRecordSize bytes are used
};
bool EncodeSupplementAnswer(WORD wFunction, const std::vector<SupplementEntry>& entries,
                            std::vector<BYTE>* body);
Fault DecodeSupplementAnswer(const BYTE* p, size_t n, WORD wFunction,
                             std::vector<SupplementEntry>* out);

// ---- Detail (1322): request u16 1322, u16 market, code[6] (10 bytes). Answer: the 7-byte key,
// f32 CDP, NH, NL, AH, AL, u8 long/short flag, f32 balance, stop, target (40 bytes).
constexpr size_t kDetailRequestSize = 10;
constexpr size_t kDetailAnswerSize = 40;
struct DetailAnswer {
  SecKey key;
  float pivot[5] = {};                // CDP, NH, NL, AH, AL
  BYTE longShort = 0;                 // 1 long, 0 short
  float balance = 0, stop = 0, target = 0;
};
bool EncodeDetailRequest(const SecKey& key, std::vector<BYTE>* body);
Fault DecodeDetailRequest(const BYTE* p, size_t n, SecKey* out);
void EncodeDetailAnswer(const DetailAnswer& a, std::vector<BYTE>* body);
Fault DecodeDetailAnswer(const BYTE* p, size_t n, DetailAnswer* out);

// ---- Main-force events (1379): request u16 1379, u8 market, u32 first serial wanted, u16 most
// events (1..100). Answer: u8 market, u16 count (at most 100), count 48-byte events in serial
// order, every serial at or above the first one asked.
constexpr size_t kPushEventSize = 48;
constexpr size_t kPushSerialOffset = 27;
struct PushRequest {
  BYTE market = 0;
  DWORD from = 0;
  WORD most = kMaxPushEvents;
};
bool EncodePushRequest(const PushRequest& q, std::vector<BYTE>* body);
Fault DecodePushRequest(const BYTE* p, size_t n, PushRequest* out);
// `events` holds count x 48 bytes.
bool EncodePushAnswer(BYTE market, const BYTE* events, size_t count, std::vector<BYTE>* body);
struct PushAnswer {
  BYTE market = 0;
  WORD count = 0;
  const BYTE* events = nullptr;       // into the decoded body
};
Fault DecodePushAnswer(const BYTE* p, size_t n, PushAnswer* out);

// ---- Sorted pages (1341/1396): request u16 function, u8 list type (0..14), u16 column id,
// u32 first row, u8 rows (1..80), u8 direction (0 unsorted, 1 descending, 2 ascending) (11
// bytes). Answer: u32 rows of the list, u32 first row, then a snapshot answer (compact layout
// for 1341, level-2 layout for 1396) of the page's securities in page order.
constexpr size_t kSortRequestSize = 11;
constexpr BYTE kSortNone = 0, kSortDesc = 1, kSortAsc = 2;
constexpr BYTE kMaxListType = 14;
struct SortRequest {
  WORD function = kFuncSortList;
  BYTE listType = 0;
  WORD column = 0;
  DWORD first = 0;
  BYTE rows = 0;
  BYTE direction = kSortNone;
};
bool EncodeSortRequest(const SortRequest& q, std::vector<BYTE>* body);
Fault DecodeSortRequest(const BYTE* p, size_t n, SortRequest* out);
bool EncodeSortAnswer(DWORD total, DWORD first, BYTE layout, const std::vector<QuoteWire>& page,
                      std::vector<BYTE>* body);
Fault DecodeSortAnswer(const BYTE* p, size_t n, DWORD* total, DWORD* first,
                       std::vector<QuoteWire>* page);

// ---- Composite ranking. 1343 (12 bytes): u16 1343, u8 category, u16 N-minute period, u16 mode,
// 4 bytes 0, u8 entries a block at byte 11. 1344 (28 bytes): u16 1344, u8 category, u16
// period, u16 2, the 9 item codes (one byte each), 11 bytes 0, u8 entries a block at byte 27.
// Answer: u8 n (entries a block, at most 20), then 9 blocks of n 15-byte entries (u8 market,
// code[6], f32 price, f32 value); a block with fewer securities fills its tail with market 0xFF.
constexpr size_t kZhSortRequestSize = 12;
constexpr size_t kZhSortL2RequestSize = 28;
constexpr BYTE kZhSortNoEntry = 0xFF;
struct ZhSortRequest {
  WORD function = kFuncZhSort;
  BYTE category = 0;                  // list type of the ranked securities (0..14)
  WORD period = 5;                    // N-minute period of the five-minute rankings
  WORD mode = 0;                      // 1344: always 2
  BYTE items[kRankBlocks] = {1, 2, 3, 4, 5, 6, 7, 8, 9};   // 1344 only (any byte: an item
                                                            // the host lacks is an empty block)
  BYTE count = kMaxRankEntries;
};
bool EncodeZhSortRequest(const ZhSortRequest& q, std::vector<BYTE>* body);
Fault DecodeZhSortRequest(const BYTE* p, size_t n, ZhSortRequest* out);
struct ZhSortWire {
  BYTE market = kZhSortNoEntry;
  char code[7] = {};
  float price = 0;
  float value = 0;
};
// blocks[b] holds at most n entries; shorter blocks are filled.
bool EncodeZhSortAnswer(BYTE n, const std::vector<ZhSortWire> (&blocks)[kRankBlocks],
                        std::vector<BYTE>* body);
Fault DecodeZhSortAnswer(const BYTE* p, size_t n, BYTE* perBlock,
                         std::vector<ZhSortWire> (&blocks)[kRankBlocks]);

}  // namespace wire
