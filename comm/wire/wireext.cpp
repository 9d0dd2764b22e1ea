// The extended host's bodies: every encoder writes the layout of wireext.h, every decoder checks
// the function code, lengths and counts before it hands anything on.
#include "comm/wire/wireext.h"

#include <cstdio>
#include <cstring>

#include "comm/wire/wirebuf.h"
#include "comm/wire/wireparts.h"

namespace wire {

namespace {

// A fixed name field holding a file name of the extended host's folder: not empty, terminated.
bool ReadName(Reader& r, size_t field, std::string* name) {
  char buf[kDsFileNameField + 1] = {};
  if (field > kDsFileNameField || !r.Need(1, field)) return false;
  BYTE raw[kDsFileNameField] = {};
  r.Bytes(raw, field);
  size_t n = TextLen(reinterpret_cast<const char*>(raw), field);
  if (n == 0 || n == field) return false;
  std::memcpy(buf, raw, n);
  *name = std::string(buf, n);
  return true;
}

}  // namespace

WORD DsQuotesFunction(float v) { return v > kDsVerNewQuotes ? kFuncDsQuotesL : kFuncDsQuotes; }
WORD DsMinuteFunction(float v) {
  if (v > kDsVerWideRank) return kFuncDsMinuteOi;
  return v > kDsVerNewQuotes ? kFuncDsMinuteAvg : kFuncDsMinute;
}
WORD DsHisMinuteFunction(float v) {
  return v > kDsVerHisMinuteAvg ? kFuncDsHisMinuteAvg : kFuncDsHisMinute;
}
WORD DsZhSortFunction(float v) { return v > kDsVerWideRank ? kFuncDsZhSortWide : kFuncDsZhSort; }
bool DsTicksCarrySeconds(float v) { return v > kDsVerTickSeconds; }

// ---- Keys.

bool ValidDsKey(const DsKey& k) {
  size_t n = TextLen(k.code, sizeof k.code);
  return n > 0 && n <= kDsCodeMax;
}

bool SameDsKey(const DsKey& a, const DsKey& b) {
  return a.market == b.market && std::strncmp(a.code, b.code, sizeof a.code) == 0;
}

void WriteDsKey(Writer& w, const DsKey& k) {
  w.U8(k.market);
  char code[9] = {};
  std::memcpy(code, k.code, TextLen(k.code, kDsCodeMax));
  w.Bytes(code, 9);
}

bool ReadDsKey(Reader& r, DsKey* k) {
  k->market = r.U8();
  char code[9] = {};
  r.Bytes(code, 9);
  std::memset(k->code, 0, sizeof k->code);
  size_t n = TextLen(code, 9);
  std::memcpy(k->code, code, n > kDsCodeMax ? kDsCodeMax : n);
  return r.ok() && n > 0 && n <= kDsCodeMax;
}

// ---- Login.

bool EncodeDsLoginRequest(const DsLoginRequest& q, std::vector<BYTE>* body) {
  size_t n = TextLen(q.user, sizeof q.user);
  if (n == 0 || n > kMaxLoginUser) return false;
  Writer w(body);
  w.U16(kFuncDsLogin);
  w.Text(q.user, kLoginUserField);
  w.Bytes(q.clientNonce, kNonceSize);
  w.Bytes(q.proof, kLoginKeySize);
  w.F32(q.clientVersion);
  return true;
}

Fault DecodeDsLoginRequest(const BYTE* p, size_t n, DsLoginRequest* out) {
  if (n != kDsLoginRequestSize) return Fault::BadBody;
  Reader r(p, n);
  if (!CheckCode(r, kFuncDsLogin)) return Fault::BadBody;
  DsLoginRequest q;
  r.Text(q.user, sizeof q.user, kLoginUserField);
  r.Bytes(q.clientNonce, kNonceSize);
  r.Bytes(q.proof, kLoginKeySize);
  q.clientVersion = r.F32();
  if (Finish(r) != Fault::None || q.user[0] == 0) return Fault::BadBody;
  *out = q;
  return Fault::None;
}

void EncodeDsLoginAnswer(const DsLoginAnswer& a, std::vector<BYTE>* body) {
  Writer w(body);
  w.U8(a.result);
  w.Text(a.message, kLoginMessageField);
  w.F32(a.version);
  w.U8(a.hkGrant);
  w.U8(a.mainForce);
  w.I32(a.hostDate);
  w.I32(a.hostSeconds);
  w.U16(a.market60);
  w.Bytes(a.signature, kLoginKeySize);
}

Fault DecodeDsLoginAnswer(const BYTE* p, size_t n, DsLoginAnswer* out) {
  Reader r(p, n);
  DsLoginAnswer a;
  a.result = r.U8();
  r.Text(a.message, sizeof a.message, kLoginMessageField);
  a.version = r.F32();
  a.hkGrant = r.U8();
  a.mainForce = r.U8();
  a.hostDate = r.I32();
  a.hostSeconds = r.I32();
  a.market60 = r.U16();
  r.Bytes(a.signature, kLoginKeySize);
  if (Finish(r) != Fault::None || a.result > 1) return Fault::BadBody;
  // A version that is no number, or none, cannot choose the requests.
  if (a.result == 1 && !(a.version > 0.0f && a.version < 1000.0f)) return Fault::BadBody;
  if (a.hostSeconds < 0 || a.hostSeconds >= 86400) return Fault::BadBody;
  *out = a;
  return Fault::None;
}

// ---- Server information.

void EncodeDsServerInfoAnswer(const DsCodeHeader& h, std::vector<BYTE>* body) {
  Writer w(body);
  w.Text(h.Text, sizeof h.Text);
  w.I32(h.lCodeVersion);
  w.I32(h.lTimeVersion);
  w.I32(h.lCodeCount);
  w.I32(h.lTimeCount);
  w.I32(h.lValue5);
}

Fault DecodeDsServerInfoAnswer(const BYTE* p, size_t n, DsCodeHeader* out) {
  if (n != sizeof(DsCodeHeader)) return Fault::BadBody;
  Reader r(p, n);
  DsCodeHeader h;
  std::memset(&h, 0, sizeof h);
  r.Text(h.Text, sizeof h.Text, sizeof h.Text);
  h.lCodeVersion = r.I32();
  h.lTimeVersion = r.I32();
  h.lCodeCount = r.I32();
  h.lTimeCount = r.I32();
  h.lValue5 = r.I32();
  if (Finish(r) != Fault::None || h.lCodeCount < 0 || h.lTimeCount < 0) return Fault::BadBody;
  *out = h;
  return Fault::None;
}

// ---- Files.

bool EncodeDsFileInfoRequest(const char* name, std::vector<BYTE>* body) {
  size_t n = name ? std::strlen(name) : 0;
  if (n == 0 || n >= kDsFileNameField) return false;
  Writer w(body);
  w.U16(kFuncDsFileInfo);
  w.Text(name, kDsFileNameField);
  return true;
}

Fault DecodeDsFileInfoRequest(const BYTE* p, size_t n, std::string* name) {
  if (n != kDsFileInfoRequestSize) return Fault::BadBody;
  Reader r(p, n);
  if (!CheckCode(r, kFuncDsFileInfo) || !ReadName(r, kDsFileNameField, name)) return Fault::BadBody;
  return Finish(r);
}

bool EncodeDsFileChunkRequest(const char* name, LONG offset, std::vector<BYTE>* body) {
  size_t n = name ? std::strlen(name) : 0;
  if (n == 0 || n >= kDsFileNameField || offset < 0) return false;
  Writer w(body);
  w.U16(kFuncDsFileChunk);
  w.I32(0);
  w.I32(offset);
  w.Text(name, kDsFileNameField);
  return true;
}

Fault DecodeDsFileChunkRequest(const BYTE* p, size_t n, std::string* name, LONG* offset) {
  if (n != kDsFileChunkRequestSize) return Fault::BadBody;
  Reader r(p, n);
  if (!CheckCode(r, kFuncDsFileChunk)) return Fault::BadBody;
  r.I32();
  LONG off = r.I32();
  if (!ReadName(r, kDsFileNameField, name) || off < 0) return Fault::BadBody;
  *offset = off;
  return Finish(r);
}

// ---- Snapshots.

bool EncodeDsQuotesRequest(WORD function, const DsKey* keys, size_t n, BYTE flag,
                           std::vector<BYTE>* body) {
  if ((function != kFuncDsQuotes && function != kFuncDsQuotesL) || !keys || n == 0 ||
      n > kMaxQuoteKeys)
    return false;
  for (size_t i = 0; i < n; ++i)
    if (!ValidDsKey(keys[i])) return false;
  Writer w(body);
  w.U16(function);
  w.U16((WORD)n);
  for (size_t i = 0; i < n; ++i) WriteDsKey(w, keys[i]);
  w.U8(flag);
  return true;
}

Fault DecodeDsQuotesRequest(const BYTE* p, size_t n, WORD* function, std::vector<DsKey>* out,
                            BYTE* flag) {
  Reader r(p, n);
  WORD f = r.U16();
  WORD count = r.U16();
  if (!r.ok() || (f != kFuncDsQuotes && f != kFuncDsQuotesL) || count == 0 ||
      count > kMaxQuoteKeys || !r.Need(count, kKeySize10))
    return Fault::BadBody;
  std::vector<DsKey> keys(count);
  for (DsKey& k : keys)
    if (!ReadDsKey(r, &k)) return Fault::BadBody;
  BYTE fl = r.U8();
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *function = f;
  *out = std::move(keys);
  if (flag) *flag = fl;
  return Fault::None;
}

bool EncodeDsQuotesAnswer(WORD function, const std::vector<DsQuoteEntry>& e,
                          std::vector<BYTE>* body) {
  if (e.size() > kMaxQuoteKeys) return false;
  Writer w(body);
  w.U16((WORD)e.size());
  for (const DsQuoteEntry& q : e) {
    WriteDsKey(w, q.key);
    w.Bytes(&q.quote, sizeof q.quote);
    if (function == kFuncDsQuotesL) {
      w.Bytes(&q.book, sizeof q.book);
      w.Bytes(&q.ext, sizeof q.ext);
    }
  }
  return true;
}

Fault DecodeDsQuotesAnswer(WORD function, const BYTE* p, size_t n,
                           std::vector<DsQuoteEntry>* out) {
  size_t entry = kKeySize10 + sizeof(CurrQuote) +
                 (function == kFuncDsQuotesL ? sizeof(BookLevels6to10) + sizeof(ExtQuoteInfo) : 0);
  Reader r(p, n);
  WORD count = r.U16();
  if (!r.ok() || count > kMaxQuoteKeys || !r.Need(count, entry)) return Fault::BadBody;
  std::vector<DsQuoteEntry> v(count);
  for (DsQuoteEntry& q : v) {
    if (!ReadDsKey(r, &q.key)) return Fault::BadBody;
    r.Bytes(&q.quote, sizeof q.quote);
    if (function == kFuncDsQuotesL) {
      r.Bytes(&q.book, sizeof q.book);
      r.Bytes(&q.ext, sizeof q.ext);
    }
  }
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *out = std::move(v);
  return Fault::None;
}

// ---- Requests of one security.

namespace {
enum : unsigned {
  kPDate = 1, kPStart = 2, kPCount = 4, kPTradeDate = 8, kPFirst = 16, kPDownload = 32
};
unsigned ParamsOf(WORD f) {
  switch (f) {
    case kFuncDsTicks: return kPStart | kPCount;
    case kFuncDsTicksEx:
    case kFuncDsTicksEx2: return kPDate | kPStart | kPCount;
    case kFuncDsMinute:
    case kFuncDsMinuteAvg:
    case kFuncDsMinuteOi: return kPTradeDate | kPFirst;
    case kFuncDsHisMinute:
    case kFuncDsHisMinuteAvg: return kPDate;
    case kFuncDsPriceVol: return 0;
    case kFuncDsQueue:
    case kFuncDsTick2Start:
    case kFuncDsOrderStart:
    case kFuncDsOrderStartF: return kPStart;
    case kFuncDsTick2Back:
    case kFuncDsTick2Fwd:
    case kFuncDsOrders:
    case kFuncDsOrdersF:
    case kFuncDsSeat: return kPStart | kPCount;
    case kFuncDsDownload: return kPDownload;
    default: return ~0u;
  }
}
}  // namespace

bool IsDsSeriesRequest(WORD f) { return ParamsOf(f) != ~0u; }

bool EncodeDsSeriesRequest(const DsSeriesRequest& q, std::vector<BYTE>* body) {
  unsigned p = ParamsOf(q.function);
  if (p == ~0u || !ValidDsKey(q.key)) return false;
  if ((p & kPCount) && (q.count == 0 || q.count > kMaxTickRecs)) return false;
  Writer w(body);
  w.U16(q.function);
  WriteDsKey(w, q.key);
  if (p & (kPDate | kPTradeDate)) w.I32(q.date);
  if (p & kPStart) w.I32(q.start);
  if (p & kPCount) w.U16(q.count);
  if (p & kPFirst) w.U16((WORD)q.start);
  if (p & kPDownload) {
    w.U16(q.period);
    w.I32(q.start);
    w.I32(q.end);
  }
  return true;
}

Fault DecodeDsSeriesRequest(const BYTE* b, size_t n, DsSeriesRequest* out) {
  Reader r(b, n);
  DsSeriesRequest q;
  q.function = r.U16();
  unsigned p = ParamsOf(q.function);
  if (!r.ok() || p == ~0u || !ReadDsKey(r, &q.key)) return Fault::BadBody;
  if (p & (kPDate | kPTradeDate)) q.date = r.I32();
  if (p & kPStart) q.start = r.I32();
  if (p & kPCount) q.count = r.U16();
  if (p & kPFirst) q.start = r.U16();
  if (p & kPDownload) {
    q.period = r.U16();
    q.start = r.I32();
    q.end = r.I32();
    if (q.end < q.start) return Fault::BadBody;
  }
  if (Finish(r) != Fault::None || q.start < 0) return Fault::BadBody;
  if ((p & kPCount) && (q.count == 0 || q.count > kMaxTickRecs)) return Fault::BadBody;
  *out = q;
  return Fault::None;
}

// ---- Ticks.

bool EncodeDsTickAnswer(const DsTickAnswer& a, std::vector<BYTE>* body) {
  if (a.ticks.size() > kMaxTickRecs) return false;
  Writer w(body);
  WriteDsKey(w, a.key);
  w.F32(a.refPrice);
  w.I32(a.closeOi);
  w.U16((WORD)a.ticks.size());
  if (!a.ticks.empty()) w.Bytes(a.ticks.data(), a.ticks.size() * sizeof(WireTick));
  return true;
}

Fault DecodeDsTickAnswer(const BYTE* p, size_t n, DsTickAnswer* out) {
  Reader r(p, n);
  DsTickAnswer a;
  if (!ReadDsKey(r, &a.key)) return Fault::BadBody;
  a.refPrice = r.F32();
  a.closeOi = r.I32();
  WORD count = r.U16();
  if (!r.ok() || count > kMaxTickRecs || !r.Need(count, sizeof(WireTick))) return Fault::BadBody;
  a.ticks.resize(count);
  if (count) r.Bytes(a.ticks.data(), count * sizeof(WireTick));
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *out = std::move(a);
  return Fault::None;
}

// ---- Minutes.

size_t DsMinuteRecordSize(WORD f) {
  switch (f) {
    case kFuncDsMinute:
    case kFuncDsHisMinute: return 10;
    case kFuncDsMinuteAvg:
    case kFuncDsHisMinuteAvg: return 14;
    case kFuncDsMinuteOi: return 18;
    default: return 0;
  }
}

bool EncodeDsMinuteAnswer(WORD f, const DsMinuteAnswer& a, std::vector<BYTE>* body) {
  size_t rs = DsMinuteRecordSize(f);
  if (!rs || a.minutes.size() > kMaxMinutes) return false;
  Writer w(body);
  WriteDsKey(w, a.key);
  w.I32(a.date);
  w.F32(a.prevClose);
  w.U16((WORD)a.minutes.size());
  for (const DsMinute& m : a.minutes) {
    w.I16(m.minute);
    w.F32(m.price);
    if (rs >= 14) w.F32(m.avgPrice);
    w.U32(m.volume);
    if (rs >= 18) w.U32(m.openInterest);
  }
  return true;
}

Fault DecodeDsMinuteAnswer(WORD f, const BYTE* p, size_t n, DsMinuteAnswer* out) {
  size_t rs = DsMinuteRecordSize(f);
  if (!rs) return Fault::BadBody;
  Reader r(p, n);
  DsMinuteAnswer a;
  if (!ReadDsKey(r, &a.key)) return Fault::BadBody;
  a.date = r.I32();
  a.prevClose = r.F32();
  WORD count = r.U16();
  if (!r.ok() || count > kMaxMinutes || !r.Need(count, rs)) return Fault::BadBody;
  a.minutes.resize(count);
  for (DsMinute& m : a.minutes) {
    m.minute = r.I16();
    m.price = r.F32();
    if (rs >= 14) m.avgPrice = r.F32();
    m.volume = r.U32();
    if (rs >= 18) m.openInterest = r.U32();
    // Prices are finite and not below 0 (the night sessions' minutes need not rise).
    if (!(m.price >= 0 && m.price <= 3.4e38f && m.avgPrice >= 0 && m.avgPrice <= 3.4e38f))
      return Fault::BadBody;
  }
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *out = std::move(a);
  return Fault::None;
}

// ---- Ranking.

bool EncodeDsZhSortRequest(WORD f, BYTE market, BYTE count, std::vector<BYTE>* body) {
  if ((f != kFuncDsZhSort && f != kFuncDsZhSortWide) || count == 0 || count > kMaxRankEntries)
    return false;
  Writer w(body);
  w.U16(f);
  w.U8(market);
  w.Zero(8);
  w.U8(count);
  return true;
}

Fault DecodeDsZhSortRequest(const BYTE* p, size_t n, WORD* f, BYTE* market, BYTE* count) {
  if (n != kDsZhSortRequestSize) return Fault::BadBody;
  Reader r(p, n);
  WORD fn = r.U16();
  BYTE m = r.U8();
  r.Skip(8);
  BYTE c = r.U8();
  if ((fn != kFuncDsZhSort && fn != kFuncDsZhSortWide) || c == 0 || c > kMaxRankEntries)
    return Fault::BadBody;
  *f = fn;
  *market = m;
  *count = c;
  return Finish(r);
}

bool EncodeDsZhSortAnswer(WORD f, BYTE n, const std::vector<DsRankEntry> (&blocks)[kRankBlocks],
                          std::vector<BYTE>* body) {
  if (n > kMaxRankEntries) return false;
  bool wide = f == kFuncDsZhSortWide;
  Writer w(body);
  w.U8(n);
  for (size_t b = 0; b < kRankBlocks; ++b) {
    if (blocks[b].size() > n) return false;
    for (size_t i = 0; i < n; ++i) {
      DsRankEntry e;
      if (i < blocks[b].size()) e = blocks[b][i];
      if (wide) {
        w.I16(e.market);
        w.Text(e.code, 22);
      } else {
        w.U8((BYTE)e.market);
        WriteCode6(w, e.code);
      }
      w.F32(e.price);
      w.F32(e.value);
    }
  }
  return true;
}

Fault DecodeDsZhSortAnswer(WORD f, const BYTE* p, size_t n, BYTE* perBlock,
                           std::vector<DsRankEntry> (&blocks)[kRankBlocks]) {
  bool wide = f == kFuncDsZhSortWide;
  size_t es = wide ? kDsWideRankEntrySize : kRankEntrySize;
  Reader r(p, n);
  BYTE per = r.U8();
  if (!r.ok() || per > kMaxRankEntries || !r.Need((size_t)per * kRankBlocks, es))
    return Fault::BadBody;
  std::vector<DsRankEntry> out[kRankBlocks];
  for (size_t b = 0; b < kRankBlocks; ++b) {
    for (size_t i = 0; i < per; ++i) {
      DsRankEntry e;
      if (wide) {
        e.market = r.I16();
        r.Text(e.code, sizeof e.code, 22);
      } else {
        e.market = r.U8();
        r.Text(e.code, 7, 6);
      }
      e.price = r.F32();
      e.value = r.F32();
      bool none = wide ? e.market == 0xFF || e.market < 0 : e.market == kZhSortNoEntry;
      if (!none && e.code[0]) out[b].push_back(e);
    }
  }
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *perBlock = per;
  for (size_t b = 0; b < kRankBlocks; ++b) blocks[b] = std::move(out[b]);
  return Fault::None;
}

// ---- Arbitrage.

bool EncodeDsArbitrageRequest(const DsKey& u, std::vector<BYTE>* body) {
  if (!ValidDsKey(u)) return false;
  Writer w(body);
  w.U16(kFuncDsArbitrage);
  w.U16(u.market);
  w.Text(u.code, 38);
  return true;
}

Fault DecodeDsArbitrageRequest(const BYTE* p, size_t n, DsKey* out) {
  if (n != kDsArbitrageRequestSize) return Fault::BadBody;
  Reader r(p, n);
  if (!CheckCode(r, kFuncDsArbitrage)) return Fault::BadBody;
  WORD m = r.U16();
  char code[39] = {};
  r.Text(code, sizeof code, 38);
  size_t len = TextLen(code, sizeof code);
  if (Finish(r) != Fault::None || m > 0xFF || len == 0 || len > kDsCodeMax) return Fault::BadBody;
  DsKey k;
  k.market = (BYTE)m;
  std::memcpy(k.code, code, len);
  *out = k;
  return Fault::None;
}

bool EncodeDsArbitrageAnswer(const std::vector<ArbitrageRow>& rows, std::vector<BYTE>* body) {
  if (rows.size() > (size_t)kMaxArbitrageRows) return false;
  Writer w(body);
  w.U16((WORD)rows.size());
  if (!rows.empty()) w.Bytes(rows.data(), rows.size() * sizeof(ArbitrageRow));
  return true;
}

Fault DecodeDsArbitrageAnswer(const BYTE* p, size_t n, std::vector<ArbitrageRow>* out) {
  Reader r(p, n);
  WORD count = r.U16();
  if (!r.ok() || count > kMaxArbitrageRows || !r.Need(count, kArbitrageRowSize))
    return Fault::BadBody;
  std::vector<ArbitrageRow> rows(count);
  if (count) r.Bytes(rows.data(), count * sizeof(ArbitrageRow));
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *out = std::move(rows);
  return Fault::None;
}

int MergeArbitrageRows(ArbitrageRow* table, int* pCount, const ArbitrageRow* rows, int n) {
  if (!table || !pCount || !rows || n <= 0) return 0;
  int held = *pCount < 0 ? 0 : (*pCount > kMaxArbitrageRows ? kMaxArbitrageRows : *pCount);
  int taken = 0;
  for (int i = 0; i < n; ++i) {
    const ArbitrageRow& a = rows[i];
    int at = -1;
    for (int k = 0; k < held; ++k) {
      if (table[k].nMarket == a.nMarket && std::memcmp(table[k].Code, a.Code, 8) == 0) {
        at = k;
        break;
      }
    }
    if (at >= 0) {
      std::memcpy(table[at].fValue, a.fValue, sizeof a.fValue);
      ++taken;
    } else if (held < kMaxArbitrageRows) {
      table[held++] = a;
      ++taken;
    }
  }
  *pCount = held;
  return taken;
}

// ---- Record lists.

size_t DsListRecordSize(WORD f) {
  switch (f) {
    case kFuncDsPriceVol: return 16;
    case kFuncDsQueue: return sizeof(BestOrderQueue);
    case kFuncDsTick2Start:
    case kFuncDsTick2Back:
    case kFuncDsTick2Fwd: return 12;
    case kFuncDsOrderStart:
    case kFuncDsOrders:
    case kFuncDsOrderStartF:
    case kFuncDsOrdersF: return 16;
    case kFuncDsSeat: return kDsSeatEntrySize;
    case kFuncDsDownload: return 32;
    default: return 0;
  }
}

WORD DsListCap(WORD f) {
  switch (f) {
    case kFuncDsQueue: return 1;
    case kFuncDsTick2Start:
    case kFuncDsOrderStart:
    case kFuncDsOrderStartF: return 0;
    case kFuncDsSeat: return 2 * kMaxDsSeats;
    case kFuncDsDownload: return 20000;
    case kFuncDsPriceVol: return kMaxPriceVol;
    default: return kMaxTickRecs;
  }
}

size_t DsList::Count(WORD f) const {
  size_t rs = DsListRecordSize(f);
  return rs ? recs.size() / rs : 0;
}

bool EncodeDsList(WORD f, const DsList& a, std::vector<BYTE>* body) {
  size_t rs = DsListRecordSize(f);
  if (!rs || a.recs.size() % rs || a.recs.size() / rs > DsListCap(f)) return false;
  Writer w(body);
  WriteDsKey(w, a.key);
  w.I32(a.value1);
  w.I32(a.value2);
  w.U16((WORD)(a.recs.size() / rs));
  if (!a.recs.empty()) w.Bytes(a.recs.data(), a.recs.size());
  return true;
}

Fault DecodeDsList(WORD f, const BYTE* p, size_t n, DsList* out) {
  size_t rs = DsListRecordSize(f);
  if (!rs) return Fault::BadBody;
  Reader r(p, n);
  DsList a;
  if (!ReadDsKey(r, &a.key)) return Fault::BadBody;
  a.value1 = r.I32();
  a.value2 = r.I32();
  WORD count = r.U16();
  if (!r.ok() || count > DsListCap(f) || !r.Need(count, rs)) return Fault::BadBody;
  a.recs.resize(count * rs);
  if (count) r.Bytes(a.recs.data(), a.recs.size());
  if (Finish(r) != Fault::None) return Fault::BadBody;
  if (f == kFuncDsSeat && (a.value1 < 0 || a.value1 > kMaxDsSeats || a.value1 > count ||
                           count - a.value1 > kMaxDsSeats))
    return Fault::BadBody;
  *out = std::move(a);
  return Fault::None;
}

// ---- Seat entries.

bool IsSeatMarker(const DsSeat& e) {
  const char c = e.text[0];
  return c == 0 || c == ' ' || c == '+' || c == '-';
}

int SeatNumberOf(const DsSeat& e) {
  if (IsSeatMarker(e)) return 0;
  // Digits only, at most nine of them: no sign, no overflow.
  int n = 0;
  for (size_t i = 0; i < 9 && i < sizeof e.text && e.text[i] >= '0' && e.text[i] <= '9'; ++i)
    n = n * 10 + (e.text[i] - '0');
  return n;
}

DsSeat MakeSeatEntry(const char* text) {
  DsSeat e;
  std::memset(&e, 0, sizeof e);
  if (text) std::snprintf(e.text, sizeof e.text, "%s", text);
  return e;
}

// ---- Push.

bool EncodeDsPushRequest(const std::vector<DsStampKey>& keys, std::vector<BYTE>* body) {
  if (keys.empty() || keys.size() > kMaxQuoteKeys) return false;
  for (const DsStampKey& k : keys)
    if (!ValidDsKey(k.key)) return false;
  Writer w(body);
  w.U16(kFuncDsPush);
  w.U16((WORD)keys.size());
  for (const DsStampKey& k : keys) {
    WriteDsKey(w, k.key);
    w.I32(k.stamp);
  }
  return true;
}

Fault DecodeDsPushRequest(const BYTE* p, size_t n, std::vector<DsStampKey>* out) {
  Reader r(p, n);
  if (!CheckCode(r, kFuncDsPush)) return Fault::BadBody;
  WORD count = r.U16();
  if (!r.ok() || count == 0 || count > kMaxQuoteKeys || !r.Need(count, kKeySize10 + 4))
    return Fault::BadBody;
  std::vector<DsStampKey> v(count);
  for (DsStampKey& k : v) {
    if (!ReadDsKey(r, &k.key)) return Fault::BadBody;
    k.stamp = r.I32();
  }
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *out = std::move(v);
  return Fault::None;
}

// ---- Sorted page.

bool EncodeDsSortRequest(const DsSortRequest& q, std::vector<BYTE>* body) {
  if (q.market < 2 || q.rows == 0 || q.rows > kMaxQuoteKeys || q.direction > kSortAsc || q.column > 4)
    return false;
  Writer w(body);
  w.U16(kFuncDsSortList);
  w.U8(q.market);
  w.U16(q.column);
  w.U32(q.first);
  w.U8(q.rows);
  w.U8(q.direction);
  return true;
}

Fault DecodeDsSortRequest(const BYTE* p, size_t n, DsSortRequest* out) {
  if (n != 11) return Fault::BadBody;
  Reader r(p, n);
  if (!CheckCode(r, kFuncDsSortList)) return Fault::BadBody;
  DsSortRequest q;
  q.market = r.U8();
  q.column = r.U16();
  q.first = r.U32();
  q.rows = r.U8();
  q.direction = r.U8();
  if (Finish(r) != Fault::None || q.market < 2 || q.rows == 0 || q.rows > kMaxQuoteKeys ||
      q.direction > kSortAsc || q.column > 4)
    return Fault::BadBody;
  *out = q;
  return Fault::None;
}

// ---- Seat stocks.

bool EncodeDsSeatStocksRequest(WORD seat, std::vector<BYTE>* body) {
  Writer w(body);
  w.U16(kFuncDsSeatStocks);
  w.I32(1);
  w.U16(seat);
  return true;
}

Fault DecodeDsSeatStocksRequest(const BYTE* p, size_t n, WORD* seat) {
  if (n != 8) return Fault::BadBody;
  Reader r(p, n);
  if (!CheckCode(r, kFuncDsSeatStocks)) return Fault::BadBody;
  r.I32();
  *seat = r.U16();
  return Finish(r);
}

bool EncodeDsSeatStocksAnswer(WORD seat, const std::vector<DsSeatStock>& e,
                              std::vector<BYTE>* body) {
  if (e.size() > (size_t)kMaxDsSeatStocks) return false;
  Writer w(body);
  w.U16(seat);
  w.U16((WORD)e.size());
  for (const DsSeatStock& s : e) {
    w.U8(s.market);
    w.Text(s.code, 11);
    w.I16(s.level);
    w.F32(s.price);
  }
  return true;
}

Fault DecodeDsSeatStocksAnswer(const BYTE* p, size_t n, WORD* seat, std::vector<DsSeatStock>* out) {
  Reader r(p, n);
  WORD st = r.U16();
  WORD count = r.U16();
  if (!r.ok() || count > kMaxDsSeatStocks || !r.Need(count, kDsSeatStockSize)) return Fault::BadBody;
  std::vector<DsSeatStock> v(count);
  for (DsSeatStock& s : v) {
    s.market = r.U8();
    r.Text(s.code, sizeof s.code, 11);
    s.level = r.I16();
    s.price = r.F32();
  }
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *seat = st;
  *out = std::move(v);
  return Fault::None;
}

// ---- Main-force events.

bool EncodeDsMainForceRequest(BYTE group, DWORD from, WORD most, std::vector<BYTE>* body) {
  if (group < kDsGroupFutures || group > kDsGroupUs || most == 0 || most > kMaxPushEvents)
    return false;
  Writer w(body);
  w.U16(kFuncDsMainForce);
  w.U8(group);
  w.U32(from);
  w.U16(most);
  return true;
}

Fault DecodeDsMainForceRequest(const BYTE* p, size_t n, BYTE* group, DWORD* from, WORD* most) {
  if (n != 9) return Fault::BadBody;
  Reader r(p, n);
  if (!CheckCode(r, kFuncDsMainForce)) return Fault::BadBody;
  BYTE g = r.U8();
  DWORD f = r.U32();
  WORD m = r.U16();
  if (Finish(r) != Fault::None || g < kDsGroupFutures || g > kDsGroupUs || m == 0 ||
      m > kMaxPushEvents)
    return Fault::BadBody;
  *group = g;
  *from = f;
  *most = m;
  return Fault::None;
}

bool EncodeDsMainForceAnswer(BYTE group, const BYTE* events, size_t count,
                             std::vector<BYTE>* body) {
  if (group < kDsGroupFutures || group > kDsGroupUs || count > kMaxPushEvents ||
      (count && !events))
    return false;
  Writer w(body);
  w.U8(group);
  w.U16((WORD)count);
  if (count) w.Bytes(events, count * kPushEventSize);
  return true;
}

Fault DecodeDsMainForceAnswer(const BYTE* p, size_t n, DsMainForceAnswer* out) {
  Reader r(p, n);
  DsMainForceAnswer a;
  a.group = r.U8();
  a.count = r.U16();
  if (!r.ok() || a.group < kDsGroupFutures || a.group > kDsGroupUs || a.count > kMaxPushEvents ||
      !ReadPushEvents(r, p, a.count, &a.events))
    return Fault::BadBody;
  *out = a;
  return Fault::None;
}

}  // namespace wire
