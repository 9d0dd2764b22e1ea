// CHqProtocol's snapshot requests and answers (compact and level-2 layouts), supplementary
// records, detail, main-force events, sorted pages and the composite ranking with its cache.
#include <cmath>
#include <cstring>

#include "app/predicates.h"
#include "comm/hqprotocol.h"
#include "comm/quotestored.h"
#include "comm/seckeys.h"
#include "comm/wire/wirequotes.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "records/quoterecs.h"
#include "records/stockrecs.h"

// Builds the quote requests and turns their answers into updates of the store and records for the
// caller. Snapshots and sorted pages decode into one buffer per thread, from which
// StoreQuoteEntries updates g_pHqDataMgr, calls g_pOnQuoteStored and fills the output records.
// Supplementary answers leave arrival stamps on the securities, which later supplementary requests
// send back. Main-force events are filtered by the last serial taken for their market, and the
// next serial to ask for follows from it. Ranking answers are cached as received, so ReqZhSort can
// fill its blocks from the cache without sending anything.
void (*g_pOnQuoteStored)(const StockInfo*, const CurrQuote&) = nullptr;

namespace {

using wire::QuoteWire;
using wire::SecKey;

// The snapshot decoders' entries, kept per decoding thread: an answer allocates nothing.
std::vector<QuoteWire>& EntryBuffer() {
  // The reference shows whatever this thread decoded last; decoding another snapshot while the
  // entries are still in use would replace them.
  thread_local std::vector<QuoteWire> entries;
  return entries;
}

// The code is read up to its end or six characters and then terminated, so the key can be compared
// by strcmp with a decoded one.
SecKey KeyOf(const StockInfo* s) {
  SecKey k;
  k.market = s->nMarket;
  size_t n = 0;
  while (n < 6 && s->Code[n]) ++n;
  std::memcpy(k.code, s->Code, n);
  k.code[n] = 0;
  return k;
}

// 7-byte entries (market byte, six code characters) into keys; false for a count out of
// 1..limit or an entry that is no key.
bool EntriesToKeys(const BYTE* entries, int n, size_t stride, std::vector<SecKey>* keys) {
  // The stride lets one loop read both plain keys and keys followed by a 4-byte stamp; the stamp
  // is stepped over here.
  if (!entries || n <= 0 || (size_t)n > wire::kMaxQuoteKeys) return false;
  keys->resize((size_t)n);
  for (int i = 0; i < n; ++i) {
    SecKey& k = (*keys)[(size_t)i];
    k = SecKeyOfEntry(entries + (size_t)i * stride);
    // One bad entry refuses the whole list, so no request goes out for only part of the
    // securities. The keys are then half filled and must not be used.
    if (k.market > 1 || !k.code[0]) return false;
  }
  return true;
}

StockInfo* FindStock(const SecKey& k) {
  // Before the store exists each security counts as unknown, and a non-null result implies that
  // g_pHqDataMgr can be used.
  return g_pHqDataMgr ? g_pHqDataMgr->FindStockByCodeInMarket(k.code, k.market) : nullptr;
}

// Seconds of the host's day minus 21600: the arrival stamp of the level-2 records. 0 means "none
// arrived", so a record that arrives before 06:00 is stamped 1.
WORD ArrivalStamp() {
  SYSTEMTIME t = {};
  GetServerLocalTime(&t);
  LONG s = t.wHour * 3600L + t.wMinute * 60L + t.wSecond - 21600L;
  // 09:30:00 gives 34200 - 21600 = 12600. The last second of the day gives 64799, which still fits
  // a WORD.
  return (WORD)(s < 1 ? 1 : s);
}

void FillRecKey(BYTE* market, char* code, const SecKey& k) {
  *market = k.market;
  // Clearing all seven bytes ends the text and leaves nothing of an earlier, longer code.
  std::memset(code, 0, 7);
  std::memcpy(code, k.code, std::strlen(k.code));
}

// The first nMax snapshot entries into the store: the compact layout over the quote held (its
// decimals giving the scale), the level-2 layout as sent; and in answer order into pOut / pOut11
// when given. Returns the number of entries decoded.
int StoreQuoteEntries(const std::vector<QuoteWire>& entries, QuoteAnsRec* pOut, int nMax,
                      QuoteAnsRec11* pOut11) {
  int n = 0;
  for (const QuoteWire& e : entries) {
    // The limit holds for the store as well as for the output: entries past nMax are not stored at
    // all, and an nMax of 0 stores nothing.
    if (n >= nMax) break;
    // A security the store does not know is not skipped: it still takes its place in the output,
    // with index -1, so output positions match answer positions.
    StockInfo* s = FindStock(e.key);
    const bool haveBook = e.layout == wire::kLayoutLevel2;
    // The compact layout goes over the quote held (its decimals giving the scale; without the
    // security the host's are unknown: the record takes the least scale); the level-2 layout
    // brings the quote and the book whole.
    CurrQuote compactQuote;
    const CurrQuote* pq = &e.quote;
    if (!haveBook) {
      // With no quote to build on, the base is zeroed, so that whatever the compact layout does
      // not bring reads as zero and not as stray memory.
      if (!s || !g_pHqDataMgr->GetCurrQuote(s, &compactQuote, nullptr, nullptr))
        std::memset(&compactQuote, 0, sizeof compactQuote);
      wire::QuoteFromCompact(e.compact, s ? s->nDecimals : 2, &compactQuote);
      pq = &compactQuote;
    }
    const CurrQuote& q = *pq;
    if (s) {
      g_pHqDataMgr->SetCurrQuote(s->nMarket, s->nRow, &q, haveBook ? &e.book : nullptr);
      s->lQuoteStamp = (LONG)q.dwStamp;
      // Values closer to zero than 0.0001 are stored as exactly 0: 0.00005 becomes 0, while -0.2
      // stays. The output record below gets the value as sent.
      s->fQuoteValue = std::fabs(e.value) < 0.0001f ? 0.0f : e.value;
      // A base of 0 or less keeps the one already held, such as that from the code table.
      if (e.volBase > 0) s->lVolBase = e.volBase;
      if (e.layout == wire::kLayoutLevel2) {
        if (StockStatInfo* st = g_pHqDataMgr->GetStatInfoInMarket(s->nMarket, s->nRow))
          std::memcpy(st->dwL2Snap, e.l2, sizeof st->dwL2Snap);
      }
      // The hook comes after the store is updated, so it can read the new state. It runs inside
      // the loop over this thread's buffer and must not decode another snapshot on the same
      // thread.
      if (g_pOnQuoteStored) g_pOnQuoteStored(s, q);
    }
    if (pOut) {
      QuoteAnsRec& r = pOut[n];
      std::memset(&r, 0, sizeof r);
      FillRecKey(&r.nMarket, r.Code, e.key);
      r.Quote = q;
      if (e.layout == wire::kLayoutLevel2) std::memcpy(r.dwL2Snap, e.l2, sizeof r.dwL2Snap);
      r.fValue = e.value;
      int idx = s ? g_pHqDataMgr->GetIndexOf(s) : -1;
      // The field is a SHORT: index 32767 fits, while 32768 is reported as -1 instead of wrapping
      // to a negative number. So -1 can also mean a known security with a high index.
      r.nIndex = (SHORT)(idx >= 0 && idx <= 0x7FFF ? idx : -1);
    }
    if (pOut11) {
      QuoteAnsRec11& r = pOut11[n];
      std::memset(&r, 0, sizeof r);
      FillRecKey(&r.nMarket, r.Code, e.key);
      r.Quote = q;
      if (haveBook) {
        r.Book = e.book;
      } else if (s) {
        // The compact layout brings no book, so the levels come from the store and may be older
        // than the quote beside them. For an unknown security they stay zero.
        g_pHqDataMgr->GetCurrQuote(s, nullptr, &r.Book, nullptr);
      }
    }
    ++n;
  }
  return n;
}

// Key and level-2 time of a supplementary entry.
void PutKeyStamp(std::vector<BYTE>* b, const SecKey& k, LONG stamp, bool withStamp) {
  b->push_back(k.market);
  char code[6] = {};
  std::memcpy(code, k.code, std::strlen(k.code));
  b->insert(b->end(), code, code + 6);
  // The stamp goes out lowest byte first: 0x01020304 becomes 04 03 02 01. ReqByCodeList puts it
  // together in the same order.
  if (withStamp)
    for (int i = 0; i < 4; ++i) b->push_back((BYTE)((DWORD)stamp >> (8 * i)));
}

WORD SupplementFunction(int nKind) {
  // Any kind other than 0 and 1 selects the statistics block.
  return nKind == 0 ? wire::kFuncL2Stat : nKind == 1 ? wire::kFuncL2Flow : wire::kFuncStatBlock;
}

// The ranking cache's value: mode in the high byte, the N-minute period in the low byte.
WORD RankValue(int nMode, int nPeriod) { return (WORD)((nMode & 0xFF) << 8 | (nPeriod & 0xFF)); }

// A decoded ranking answer into the nine blocks: entries the store holds with a previous close
// of at least 0.0001.
void FillRankBlocks(std::vector<wire::ZhSortWire> (&blocks)[wire::kRankBlocks],
                    ZhSortBlock* pBlocks) {
  for (size_t b = 0; b < wire::kRankBlocks; ++b) {
    ZhSortBlock& out = pBlocks[b];
    out = ZhSortBlock();
    for (const wire::ZhSortWire& e : blocks[b]) {
      SecKey k;
      k.market = e.market;
      std::memcpy(k.code, e.code, sizeof k.code);
      StockInfo* s = FindStock(k);
      // Entries are filtered before the room is checked, so rejected ones use up no places. A
      // block can therefore hold fewer entries than were answered.
      if (!s || g_pHqDataMgr->GetPrevClose(s) < 0.0001f) continue;
      if (out.nCount >= kZhSortMaxEntries) break;
      ZhSortEntry& z = out.Entry[out.nCount];
      z.nMarket = e.market;
      std::memset(z.Code, 0, sizeof z.Code);
      std::memcpy(z.Code, e.code, std::strlen(e.code));
      z.fPrice = e.price;
      z.fValue = e.value;
      // nIndex runs parallel to Entry, so both are written at the same position before the count
      // moves on.
      out.nIndex[out.nCount] = g_pHqDataMgr->GetIndexOf(s);
      ++out.nCount;
    }
  }
}

// The items of the ranking key: the nine item codes, zero without an item set.
void RankKey(const BYTE* pItems, BYTE key[9]) {
  // All nine bytes are set either way, so a lookup without items compares equal to an answer
  // stored without them.
  std::memset(key, 0, 9);
  if (pItems) std::memcpy(key, pItems, 9);
}

// Level-2 quotes are in effect for this login and the host serves them.
bool UseL2Quotes() { return g_PredInputs.bHasL2Quote && g_bL2Server; }

}  // namespace

// ---- Snapshots.

BOOL CHqProtocol::ReqQuotes(const BYTE* pEntries, int nCount, int /*nFlag*/) {
  std::vector<SecKey> keys;
  if (!EntriesToKeys(pEntries, nCount, wire::kKeySize7, &keys)) return FALSE;
  m_ReqBuf.clear();
  wire::EncodeQuotesRequest(UseL2Quotes() ? wire::kFuncQuotesL2 : wire::kFuncQuotes, keys.data(),
                            keys.size(), &m_ReqBuf);
  // This encoder returns no result, so a buffer left empty is taken as its refusal.
  if (m_ReqBuf.empty()) return FALSE;
  return SendQuote();
}

BOOL CHqProtocol::ReqQuoteOne(const StockInfo* pStock) {
  if (!pStock || pStock->nMarket > 1) return FALSE;
  // The security is put into the 7-byte entry form so that a single quote takes the same path as a
  // list, including the stamp of the quote held.
  BYTE e[wire::kKeySize7] = {};
  e[0] = pStock->nMarket;
  std::memcpy(e + 1, pStock->Code, 6);
  return ReqQuoteList11(e, 1);
}

BOOL CHqProtocol::ReqQuoteList11(const BYTE* pEntries, int nCount) {
  std::vector<SecKey> keys;
  if (!EntriesToKeys(pEntries, nCount, wire::kKeySize7, &keys)) return FALSE;
  std::vector<wire::KeyStamp> list(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    list[i].key = keys[i];
    CurrQuote q = {};
    StockInfo* s = FindStock(keys[i]);
    // The stamp of the held quote goes with its key. A security that is unknown or has no quote
    // keeps the list entry's initial stamp.
    if (s && g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr)) list[i].stamp = (LONG)q.dwStamp;
  }
  m_ReqBuf.clear();
  if (!wire::EncodeKeyStampRequest(wire::kFuncQuotes11, list.data(), list.size(), &m_ReqBuf))
    return FALSE;
  return SendQuote();
}

int CHqProtocol::GetQuotesAns(QuoteAnsRec* pOut, int nMax, int /*nFlag*/) {
  // Snapshots and sorted pages share this decoder. The answer being delivered has one function
  // code, so at most one of these matches, and it decides which body layout is read.
  static const WORD kFuncs[] = {wire::kFuncQuotes, wire::kFuncQuotesL2, wire::kFuncSortList,
                                wire::kFuncSortListL2};
  int len = 0;
  const BYTE* body = nullptr;
  WORD func = 0;
  for (WORD f : kFuncs) {
    if ((body = AnswerFor(kQuoteHost, f, &len)) != nullptr) {
      func = f;
      break;
    }
  }
  if (!body) return 0;
  std::vector<QuoteWire>& entries = EntryBuffer();
  if (func == wire::kFuncSortList || func == wire::kFuncSortListL2) {
    DWORD total = 0, first = 0;
    if (wire::DecodeSortAnswer(body, (size_t)len, &total, &first, &entries) != wire::Fault::None) {
      DropBadAnswer(kQuoteHost, "sorted page");
      return 0;
    }
    // This is the total the host reports, kept apart from the number of entries in this page,
    // which is what the method returns.
    m_lSortTotal = (LONG)total;
  } else {
    int n = StoreQuotesBody(body, len, pOut, nMax);
    if (n < 0) {
      DropBadAnswer(kQuoteHost, "snapshot");
      return 0;
    }
    return n;
  }
  return StoreQuoteEntries(entries, pOut, nMax < 0 ? 0 : nMax, nullptr);
}

int CHqProtocol::StoreQuotesBody(const BYTE* pBody, int nLen, QuoteAnsRec* pOut, int nMax) {
  std::vector<QuoteWire>& entries = EntryBuffer();
  // A malformed body is reported as -1, distinct from 0 for no entries. The connection is left
  // alone here; GetQuotesAns closes it when it sees the -1.
  if (nLen < 0 || wire::DecodeQuotesAnswer(pBody, (size_t)nLen, &entries) != wire::Fault::None ||
      entries.size() > wire::kMaxQuoteKeys)
    return -1;
  return StoreQuoteEntries(entries, pOut, nMax < 0 ? 0 : nMax, nullptr);
}

// Kind-41 answers of this function are the frame's pushes; the frame announces each security to
// the composite views (message 2233) after this decoder.
int CHqProtocol::GetQuoteByCode11Ans(QuoteAnsRec11* pOut, int nMax) {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncQuotes11, &len);
  if (!body) return 0;
  std::vector<QuoteWire>& entries = EntryBuffer();
  if (wire::DecodeQuotesAnswer(body, (size_t)len, &entries) != wire::Fault::None ||
      entries.size() > wire::kMaxQuoteKeys) {
    DropBadAnswer(kQuoteHost, "snapshot list");
    return 0;
  }
  return StoreQuoteEntries(entries, nullptr, nMax < 0 ? 0 : nMax, pOut);
}

BOOL CHqProtocol::ReqQuotesAndRefresh(const StockInfo* pStock, CurrQuote* pQuote,
                                      BookLevels6to10* pBook) {
  if (!pStock || !g_pHqDataMgr) return FALSE;
  static const WORD kFuncs[] = {wire::kFuncQuotes11, wire::kFuncQuotes, wire::kFuncQuotesL2};
  int len = 0;
  const BYTE* body = nullptr;
  // Nothing is sent here: the method takes the snapshot answer already being delivered, of
  // whichever of the three functions it is.
  for (WORD f : kFuncs)
    if ((body = AnswerFor(kQuoteHost, f, &len)) != nullptr) break;
  if (!body) return FALSE;
  std::vector<QuoteWire>& entries = EntryBuffer();
  if (wire::DecodeQuotesAnswer(body, (size_t)len, &entries) != wire::Fault::None ||
      entries.size() > wire::kMaxQuoteKeys) {
    DropBadAnswer(kQuoteHost, "snapshot");
    return FALSE;
  }
  // The whole answer is stored first, not just the entry of pStock, so the quote read back below
  // already includes it.
  StoreQuoteEntries(entries, nullptr, (int)wire::kMaxQuoteKeys, nullptr);
  const SecKey mine = KeyOf(pStock);
  BOOL held = FALSE;
  for (const QuoteWire& e : entries)
    if (e.key.market == mine.market && std::strcmp(e.key.code, mine.code) == 0) held = TRUE;
  // The outputs are filled from the store even when the answer does not hold the security; a FALSE
  // result then tells the caller that the quote was not refreshed by it.
  g_pHqDataMgr->GetCurrQuote(pStock, pQuote, pBook, nullptr);
  return held;
}

// ---- Supplementary records.

BOOL CHqProtocol::ReqSupplementData(const int* pIndices, int nCount, int nKind) {
  if (!pIndices || nCount <= 0 || (size_t)nCount > wire::kMaxQuoteKeys || !g_pHqDataMgr)
    return FALSE;
  std::vector<BYTE> entries;
  int n = 0;
  for (int i = 0; i < nCount; ++i) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(pIndices[i]);
    // Indices without a security and those outside markets 0 and 1 are dropped one by one. Passed
    // on, a single one of the latter would make EntriesToKeys refuse the whole list.
    if (!s || s->nMarket > 1) continue;
    // Each kind sends the arrival stamp its own answers set in ApplyByCodeListBody; the statistics
    // block has none and sends 0.
    LONG stamp = nKind == 0 ? s->wL2Arrive20 : nKind == 1 ? s->wL2Arrive110 : 0;
    PutKeyStamp(&entries, KeyOf(s), stamp, true);
    ++n;
  }
  if (n == 0) return FALSE;
  return ReqByCodeList(entries.data(), n, SupplementFunction(nKind), (int)wire::kKeyStampSize);
}

BOOL CHqProtocol::ReqByCodeList(const BYTE* pEntries, int nCount, WORD wFunction,
                                int nEntrySize) {
  // A record size of 0 marks a function that has no supplementary answer. The entry size must be
  // one of the two known forms, because it is also the stride for reading the entries.
  if (!wire::SupplementRecordSize(wFunction) ||
      (nEntrySize != (int)wire::kKeyStampSize && nEntrySize != (int)wire::kKeySize7))
    return FALSE;
  std::vector<SecKey> keys;
  if (!EntriesToKeys(pEntries, nCount, (size_t)nEntrySize, &keys)) return FALSE;
  std::vector<wire::KeyStamp> list(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    list[i].key = keys[i];
    if (nEntrySize == (int)wire::kKeyStampSize) {
      const BYTE* st = pEntries + i * wire::kKeyStampSize + wire::kKeySize7;
      // The bytes are widened to DWORD before shifting, so a top byte of 0x80 or more does not
      // shift into the sign bit of an int.
      list[i].stamp = (LONG)((DWORD)st[0] | (DWORD)st[1] << 8 | (DWORD)st[2] << 16 |
                             (DWORD)st[3] << 24);
    }
  }
  m_ReqBuf.clear();
  if (!wire::EncodeKeyStampRequest(wFunction, list.data(), list.size(), &m_ReqBuf)) return FALSE;
  return SendQuote();
}

int CHqProtocol::GetByCodeListAns(WORD wFunction, int* pIndices, int nMax) {
  if (!wire::SupplementRecordSize(wFunction)) return 0;
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wFunction, &len);
  if (!body) return 0;
  int n = ApplyByCodeListBody(wFunction, body, len, pIndices, nMax);
  // Only a malformed body gives a negative count. An answer naming no known security gives 0 and
  // keeps the connection.
  if (n < 0) {
    DropBadAnswer(kQuoteHost, "supplementary");
    return 0;
  }
  return n;
}

int CHqProtocol::ApplyByCodeListBody(WORD wFunction, const BYTE* pBody, int nLen, int* pIndices,
                                     int nMax) {
  std::vector<wire::SupplementEntry> entries;
  if (!pBody || nLen < 0 ||
      wire::DecodeSupplementAnswer(pBody, (size_t)nLen, wFunction, &entries) != wire::Fault::None)
    return -1;
  if (!g_pHqDataMgr) return 0;
  // The time is taken once, so the securities of one answer share the same stamp.
  const WORD arrival = ArrivalStamp();
  int n = 0;
  for (const wire::SupplementEntry& e : entries) {
    StockInfo* s = FindStock(e.key);
    if (!s) continue;
    if (wFunction == wire::kFuncL2Stat) {
      L2StatRec r;
      std::memcpy(&r, e.rec, sizeof r);
      // An answer of this function holds just one of the two level-2 records, so null is passed
      // for the other.
      g_pHqDataMgr->SetL2Stat(s->nMarket, s->nRow, &r, nullptr);
      s->wL2Arrive20 = arrival;
    } else if (wFunction == wire::kFuncL2Flow) {
      L2FlowStat r;
      std::memcpy(&r, e.rec, sizeof r);
      g_pHqDataMgr->SetL2Stat(s->nMarket, s->nRow, nullptr, &r);
      s->wL2Arrive110 = arrival;
    } else {
      g_pHqDataMgr->SetStatBlock(s, e.rec);
    }
    // nMax limits only the indices written. The count goes on, so the result can exceed nMax and
    // must not be used unchecked as the length of pIndices.
    if (pIndices && n < nMax) pIndices[n] = g_pHqDataMgr->GetIndexOf(s);
    ++n;
  }
  return n;
}

// ---- Detail.

BOOL CHqProtocol::ReqDetail(const StockInfo* pStock) {
  if (!pStock || pStock->nMarket > 1) return FALSE;
  m_ReqBuf.clear();
  if (!wire::EncodeDetailRequest(KeyOf(pStock), &m_ReqBuf)) return FALSE;
  return SendQuote();
}

BOOL CHqProtocol::GetDetailAns(StockInfo* pStock) {
  if (!pStock) return FALSE;
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncDetail, &len);
  if (!body) return FALSE;
  wire::DetailAnswer a;
  if (wire::DecodeDetailAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "detail");
    return FALSE;
  }
  const SecKey mine = KeyOf(pStock);
  // A well-formed answer for another security is refused before anything is written to pStock, and
  // the connection stays open.
  if (a.key.market != mine.market || std::strcmp(a.key.code, mine.code) != 0) return FALSE;
  std::memcpy(pStock->fDetail, a.pivot, sizeof pStock->fDetail);
  // The long/short byte is kept as 16 bits at offset 110; balance, stop and target follow.
  SHORT flag = a.longShort;
  std::memcpy(&pStock->cDetail, &flag, sizeof flag);
  std::memcpy(&pStock->lDetail112, &a.balance, 4);
  pStock->fDetail116 = a.stop;
  pStock->fDetail120 = a.target;
  return TRUE;
}

// ---- Main-force events.

BOOL CHqProtocol::ReqPush(int nMarket, LONG lNext, int nMax) {
  if (nMarket < 0 || nMarket > 1 || lNext < 0 || nMax <= 0) return FALSE;
  wire::PushRequest q;
  q.market = (BYTE)nMarket;
  q.from = (DWORD)lNext;
  // The number is capped before the cast, so a large nMax does not wrap to a small WORD.
  q.most = (WORD)(nMax > (int)wire::kMaxPushEvents ? wire::kMaxPushEvents : nMax);
  m_ReqBuf.clear();
  if (!wire::EncodePushRequest(q, &m_ReqBuf)) return FALSE;
  // The kind depends on the market, so that the two markets' answers can be told apart. It is set
  // after encoding has succeeded and must be in place before the request is sent.
  g_CurRequest.answerKind = nMarket == 0 ? wire::kKindPushSz : wire::kKindPushSh;
  return SendQuote();
}

int CHqProtocol::GetPushAns(DeepWarnEvent* pOut, int nMax) {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncPush, &len);
  if (!body) return 0;
  wire::PushAnswer a;
  if (wire::DecodePushAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "main-force");
    return 0;
  }
  // Without a destination only the count is reported; the sequence number stays, so the same
  // events can still be taken later.
  if (!pOut) return a.count;
  LONG& last = PushSequenceNumbers[a.market];
  int n = 0;
  // With 100 as the last serial, events 99, 100, 101 and 102 yield 101 and 102, and NextPushSerial
  // then gives 103. If nMax is 1, only 101 is taken and the next request starts at 102, so nothing
  // is lost.
  for (WORD i = 0; i < a.count && n < nMax; ++i) {
    DeepWarnEvent ev;
    std::memcpy(&ev, a.events + (size_t)i * wire::kPushEventSize, sizeof ev);
    // An answer that overlaps what the list holds (a repeated poll) adds only the new events.
    if (ev.lSerial <= last) continue;
    ev.Code[22] = 0;
    pOut[n++] = ev;
    last = ev.lSerial;
  }
  return n;
}

LONG CHqProtocol::NextPushSerial(int nMarket) const {
  if (nMarket < 0 || nMarket > 1) return 0;
  return PushSequenceNumbers[nMarket] + 1;
}

// ---- Sorted pages.

BOOL CHqProtocol::ReqSortList(int nListType, int nColumn, int nFirstRow, int nRows,
                              int nDirection) {
  if (nListType < 0 || nListType > wire::kMaxListType || nColumn < 0 || nColumn > 0xFFFF ||
      nFirstRow < 0 || nRows <= 0 || nDirection < 0 || nDirection > wire::kSortAsc)
    return FALSE;
  wire::SortRequest q;
  q.function = UseL2Quotes() ? wire::kFuncSortListL2 : wire::kFuncSortList;
  q.listType = (BYTE)nListType;
  q.column = (WORD)nColumn;
  q.first = (DWORD)nFirstRow;
  // The row count is a BYTE: 300 rows cast directly would ask for 44, so the limit is applied
  // first.
  q.rows = (BYTE)(nRows > (int)wire::kMaxQuoteKeys ? wire::kMaxQuoteKeys : nRows);
  q.direction = (BYTE)nDirection;
  m_ReqBuf.clear();
  if (!wire::EncodeSortRequest(q, &m_ReqBuf)) return FALSE;
  return SendQuote();
}

// ---- Composite ranking.

BOOL CHqProtocol::ReqZhSort(int nCategory, int nCount, const BYTE* pItems, ZhSortBlock* pBlocks,
                            BOOL* pFromCache, int nPeriod) {
  if (nCategory < 0 || nCategory > wire::kMaxListType || nCount <= 0 || nPeriod <= 0 ||
      nPeriod > 0xFF)
    return FALSE;
  // The level-2 ranking needs the caller's item codes; without them the plain function is asked,
  // even on a level-2 host.
  const bool l2 = UseL2Quotes() && pItems;
  const int mode = l2 ? 2 : 0;
  // The cache is keyed as the answer stores it: the caller's mode there is 2 with level-2
  // quotes, whether or not this host serves them.
  const int cacheMode = g_PredInputs.bHasL2Quote ? 2 : 0;
  BYTE key[9];
  RankKey(cacheMode == 2 ? pItems : nullptr, key);
  // pFromCache works both ways. TRUE on entry allows a cached ranking, and it is still TRUE on
  // return only when the blocks were filled from it and nothing was sent.
  if (pFromCache && *pFromCache && pBlocks) {
    BYTE cached[kRankAnswerSize];
    if (FindRankCache((BYTE)nCategory, key, RankValue(cacheMode, nPeriod), cached)) {
      BYTE per = 0;
      std::vector<wire::ZhSortWire> blocks[wire::kRankBlocks];
      // The cache holds a fixed-size buffer without a length, so the length is worked out from the
      // first byte, the entries per block. With 10 entries it is 1 + 10 * kRankBlocks *
      // kRankEntrySize. If that exceeds the buffer, the host is asked instead.
      size_t n = 1 + (size_t)cached[0] * wire::kRankBlocks * wire::kRankEntrySize;
      if (n <= sizeof cached &&
          wire::DecodeZhSortAnswer(cached, n, &per, blocks) == wire::Fault::None) {
        FillRankBlocks(blocks, pBlocks);
        return TRUE;
      }
    }
  }
  // From here the blocks are not filled yet; the caller has to wait for the answer and
  // GetZhSortAns.
  if (pFromCache) *pFromCache = FALSE;
  wire::ZhSortRequest q;
  q.function = l2 ? wire::kFuncZhSortL2 : wire::kFuncZhSort;
  q.category = (BYTE)nCategory;
  q.period = (WORD)nPeriod;
  q.mode = (WORD)mode;
  if (l2) std::memcpy(q.items, pItems, wire::kRankBlocks);
  q.count = (BYTE)(nCount > (int)wire::kMaxRankEntries ? wire::kMaxRankEntries : nCount);
  m_ReqBuf.clear();
  if (!wire::EncodeZhSortRequest(q, &m_ReqBuf)) return FALSE;
  return SendQuote();
}

BOOL CHqProtocol::GetZhSortAns(int nCategory, const BYTE* pItems, int nMode, ZhSortBlock* pBlocks,
                               int nPeriod) {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncZhSort, &len);
  if (!body) body = AnswerFor(kQuoteHost, wire::kFuncZhSortL2, &len);
  // The category becomes a BYTE in the cache key, so larger values are refused and do not fall
  // onto another category's entry.
  if (!body || nCategory < 0 || nCategory > 0xFF) return FALSE;
  BYTE per = 0;
  std::vector<wire::ZhSortWire> blocks[wire::kRankBlocks];
  // The length is checked against the cache buffer as well, because the body is copied into one of
  // that size below.
  if (wire::DecodeZhSortAnswer(body, (size_t)len, &per, blocks) != wire::Fault::None ||
      (size_t)len > (size_t)kRankAnswerSize) {
    DropBadAnswer(kQuoteHost, "ranking");
    return FALSE;
  }
  if (pBlocks) FillRankBlocks(blocks, pBlocks);
  // The body is cached as received, not as the filled blocks, so each later use filters it against
  // the securities and previous closes the store holds by then. The rest of the buffer is zero.
  BYTE answer[kRankAnswerSize] = {};
  std::memcpy(answer, body, (size_t)len);
  BYTE key[9];
  // The key must be formed as in ReqZhSort: nMode has to be 2 exactly when the login has level-2
  // quotes, with the same items and period, or the lookup will not find this answer.
  RankKey(nMode == 2 ? pItems : nullptr, key);
  StoreRankCache((BYTE)nCategory, key, RankValue(nMode, nPeriod), answer);
  return TRUE;
}
