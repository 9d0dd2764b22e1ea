// Encoders and checked decoders of the series bodies (wireseries.h): requests of one security,
// K-line answers, record lists, order queues and the downloads.
#include "comm/wire/wireseries.h"

#include <cstring>

#include "comm/wire/wirebuf.h"
#include "comm/wire/wireparts.h"

namespace wire {

namespace {

// The parameters after the security head, by function.
enum : unsigned {
  kPKLine = 1,    // period, multiple, offset, count, key1, key2
  kPDate = 2,     // i32 date
  kPStart = 4,    // i32 start
  kPCount = 8,    // u16 count
  kPParam = 16,   // u16 parameter
};

bool ParamsOf(WORD f, unsigned* params, WORD* cap) {
  *cap = 0;
  switch (f) {
    case kFuncKLine: *params = kPKLine; *cap = kMaxKLineBars; return true;
    case kFuncMinute: case kFuncMinuteClass: case kFuncMinuteAlt:
    case kFuncTickStat: case kFuncPriceVol:
      *params = 0; return true;
    case kFuncHisMinute: case kFuncHisPriceVol: *params = kPDate; return true;
    case kFuncZstAux1: case kFuncZstAux2: case kFuncZstAux3: case kFuncZstAux4:
    case kFuncZstAux5: case kFuncZstAux6: case kFuncZstAux7: case kFuncZstAux8:
      *params = kPParam; return true;
    case kFuncTicks: case kFuncTicksAlt:
    case kFuncTick2Back: case kFuncTick2Fwd: case kFuncOrdersBack: case kFuncOrdersFwd:
      *params = kPStart | kPCount; *cap = kMaxTickRecs; return true;
    case kFuncHisTicks: case kFuncHisTicksFund:
      *params = kPDate | kPStart | kPCount; *cap = kMaxTickRecs; return true;
    case kFuncTick2Start: case kFuncOrderStart: *params = kPStart; return true;
    default: return false;
  }
}

}  // namespace

bool IsSeriesRequest(WORD function) {
  unsigned p;
  WORD cap;
  return ParamsOf(function, &p, &cap);
}

bool EncodeSeriesRequest(const SeriesRequest& q, std::vector<BYTE>* body) {
  unsigned params;
  WORD cap;
  if (!ParamsOf(q.function, &params, &cap) || !ValidKey(q.key)) return false;
  if ((params & (kPKLine | kPCount)) && q.count > cap) return false;
  Writer w(body);
  w.U16(q.function);
  WriteKey8(w, q.key);
  if (params & kPKLine) {
    w.U16(q.period);
    w.U16(q.multiple);
    w.I32(q.start);
    w.U16(q.count);
    w.U32(q.key1);
    w.U32(q.key2);
  }
  if (params & kPDate) w.I32(q.date);
  if (params & kPStart) w.I32(q.start);
  if (params & kPCount) w.U16(q.count);
  if (params & kPParam) w.U16(q.param);
  return true;
}

Fault DecodeSeriesRequest(const BYTE* p, size_t n, SeriesRequest* out) {
  Reader r(p, n);
  SeriesRequest q;
  q.function = r.U16();
  unsigned params;
  WORD cap;
  if (!r.ok() || !ParamsOf(q.function, &params, &cap)) return Fault::BadBody;
  if (!ReadKey8(r, &q.key)) return Fault::BadBody;
  if (params & kPKLine) {
    q.period = r.U16();
    q.multiple = r.U16();
    q.start = r.I32();
    q.count = r.U16();
    q.key1 = r.U32();
    q.key2 = r.U32();
  }
  if (params & kPDate) q.date = r.I32();
  if (params & kPStart) q.start = r.I32();
  if (params & kPCount) q.count = r.U16();
  if (params & kPParam) q.param = r.U16();
  if (Finish(r) != Fault::None) return Fault::BadBody;
  if ((params & (kPKLine | kPCount)) && q.count > cap) return Fault::BadBody;
  if ((params & kPStart) && q.start < 0) return Fault::BadBody;
  *out = q;
  return Fault::None;
}

// ---- K-line.

bool EncodeKLineAnswer(const KLineAnswer& a, const void* bars, std::vector<BYTE>* body) {
  if (!ValidKey(a.key) || a.count > kMaxKLineBars || a.count > a.asked || (a.count && !bars))
    return false;
  Writer w(body);
  WriteKey8(w, a.key);
  WriteKLinePage(w, a);
  w.U16(a.count);
  w.Bytes(bars, (size_t)a.count * 32);
  return true;
}

Fault DecodeKLineAnswer(const BYTE* p, size_t n, KLineAnswer* out) {
  Reader r(p, n);
  KLineAnswer a;
  if (!ReadKey8(r, &a.key)) return Fault::BadBody;
  ReadKLinePage(r, &a);
  a.count = r.U16();
  if (!ReadKLineBars(r, p, a.count, a.asked, kMaxKLineBars, &a.bars) ||
      !SoundKLineBars(a.bars, a.count, a.period))
    return Fault::BadBody;
  *out = a;
  return Fault::None;
}

// ---- Record lists.

namespace {

bool IsMinuteList(WORD f) {
  return f == kFuncMinute || f == kFuncMinuteClass || f == kFuncMinuteAlt || f == kFuncHisMinute;
}

// The 26-byte minutes of a minute line: sound prices and averages, clock minutes that rise.
bool SoundMinutes(const BYTE* recs, WORD count) {
  int last = -1;
  for (WORD i = 0; i < count; ++i) {
    const BYTE* m = recs + (size_t)i * 26;
    Reader t(m, 2);
    int minute = (SHORT)t.U16();
    if (minute <= last || !SoundPrice(m + 2) || !SoundPrice(m + 6)) return false;
    last = minute;
  }
  return true;
}

}  // namespace

size_t SeriesRecordSize(WORD f) {
  switch (f) {
    case kFuncMinute: case kFuncMinuteClass: case kFuncMinuteAlt: case kFuncHisMinute:
      return 26;
    case kFuncZstAux1: return sizeof(WireSidePair);
    case kFuncZstAux2: return 4;
    case kFuncZstAux3: return sizeof(WireBookMinute);
    case kFuncZstAux4: return sizeof(WireFlowMinute);
    case kFuncZstAux5: return 16;
    case kFuncZstAux6: case kFuncZstAux7: case kFuncZstAux8: case kFuncTickStat: return 110;
    case kFuncTicks: case kFuncTicksAlt: case kFuncHisTicks: case kFuncHisTicksFund:
      return sizeof(WireTick);
    case kFuncTick2Start: case kFuncTick2Back: case kFuncTick2Fwd: return 12;
    case kFuncOrderStart: case kFuncOrdersBack: case kFuncOrdersFwd: return 16;
    case kFuncPriceVol: case kFuncHisPriceVol: return 16;
    default: return 0;
  }
}

WORD SeriesRecordCap(WORD f) {
  switch (f) {
    case kFuncTickStat: return 1;
    case kFuncTick2Start: case kFuncOrderStart: return 0;
    case kFuncTicks: case kFuncTicksAlt: case kFuncHisTicks: case kFuncHisTicksFund:
    case kFuncTick2Back: case kFuncTick2Fwd: case kFuncOrdersBack: case kFuncOrdersFwd:
      return kMaxTickRecs;
    case kFuncPriceVol: case kFuncHisPriceVol: return kMaxPriceVol;
    default: return SeriesRecordSize(f) ? kMaxMinutes : 0;
  }
}

bool EncodeSeriesList(WORD function, const SeriesList& a, const void* recs,
                      std::vector<BYTE>* body) {
  size_t size = SeriesRecordSize(function);
  if (!size || !ValidKey(a.key) || a.count > SeriesRecordCap(function) || (a.count && !recs))
    return false;
  Writer w(body);
  WriteKey8(w, a.key);
  w.I32(a.value1);
  w.I32(a.value2);
  w.U16(a.count);
  w.Bytes(recs, size * a.count);
  return true;
}

Fault DecodeSeriesList(WORD function, const BYTE* p, size_t n, SeriesList* out) {
  size_t size = SeriesRecordSize(function);
  if (!size) return Fault::BadBody;
  Reader r(p, n);
  SeriesList a;
  if (!ReadKey8(r, &a.key)) return Fault::BadBody;
  a.value1 = r.I32();
  a.value2 = r.I32();
  a.count = r.U16();
  if (!r.ok() || a.count > SeriesRecordCap(function) || !r.Need(a.count, size))
    return Fault::BadBody;
  a.recs = p + r.pos();
  r.Skip(size * a.count);
  if (Finish(r) != Fault::None) return Fault::BadBody;
  if (IsMinuteList(function) && !SoundMinutes(a.recs, a.count)) return Fault::BadBody;
  *out = a;
  return Fault::None;
}

// ---- Order queues.

bool EncodeQueueRequest(const QueueKey* keys, size_t n, std::vector<BYTE>* body) {
  if (!keys || n == 0 || n > kMaxQueueKeys) return false;
  Writer w(body);
  w.U16(kFuncQueue);
  w.U16((WORD)n);
  for (size_t i = 0; i < n; ++i) {
    if (!ValidKey(keys[i].key)) return false;
    WriteKey7(w, keys[i].key);
    w.I32(keys[i].stamp);
  }
  return true;
}

Fault DecodeQueueRequest(const BYTE* p, size_t n, std::vector<QueueKey>* out) {
  Reader r(p, n);
  if (!CheckCode(r, kFuncQueue)) return Fault::BadBody;
  WORD count = r.U16();
  if (!r.ok() || count == 0 || count > kMaxQueueKeys || !r.Need(count, kKeyStampSize))
    return Fault::BadBody;
  std::vector<QueueKey> keys(count);
  for (QueueKey& k : keys) {
    if (!ReadKey7(r, &k.key)) return Fault::BadBody;
    k.stamp = r.I32();
  }
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *out = std::move(keys);
  return Fault::None;
}

bool EncodeQueueAnswer(const std::vector<QueueEntry>& e, std::vector<BYTE>* body) {
  if (e.size() > kMaxQueueKeys) return false;
  Writer w(body);
  w.U16((WORD)e.size());
  for (const QueueEntry& q : e) {
    if (!ValidKey(q.key)) return false;
    WriteKey7(w, q.key);
    w.I32(q.stamp);
    w.Bytes(q.queue, sizeof q.queue);
  }
  return true;
}

Fault DecodeQueueAnswer(const BYTE* p, size_t n, std::vector<QueueEntry>* out) {
  Reader r(p, n);
  WORD count = r.U16();
  if (!r.ok() || count > kMaxQueueKeys || !r.Need(count, kQueueAnswerEntry)) return Fault::BadBody;
  std::vector<QueueEntry> e(count);
  for (QueueEntry& q : e) {
    if (!ReadKey7(r, &q.key)) return Fault::BadBody;
    q.stamp = r.I32();
    r.Bytes(q.queue, sizeof q.queue);
  }
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *out = std::move(e);
  return Fault::None;
}

// ---- Day download.

bool EncodeDayDownloadRequest(const SecKey* keys, size_t n, std::vector<BYTE>* body) {
  if (!keys || n == 0 || n > kMaxDayDownloadKeys) return false;
  Writer w(body);
  w.U16(kFuncDayDownload);
  w.U16((WORD)n);
  for (size_t i = 0; i < n; ++i) {
    if (!ValidKey(keys[i])) return false;
    WriteKey7(w, keys[i]);
  }
  return true;
}

Fault DecodeDayDownloadRequest(const BYTE* p, size_t n, std::vector<SecKey>* out) {
  Reader r(p, n);
  if (!CheckCode(r, kFuncDayDownload)) return Fault::BadBody;
  WORD count = r.U16();
  if (!r.ok() || count == 0 || count > kMaxDayDownloadKeys || !r.Need(count, kKeySize7))
    return Fault::BadBody;
  std::vector<SecKey> keys(count);
  for (SecKey& k : keys)
    if (!ReadKey7(r, &k)) return Fault::BadBody;
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *out = std::move(keys);
  return Fault::None;
}

bool EncodeDayDownloadAnswer(const std::vector<DayDownloadEntry>& e, std::vector<BYTE>* body) {
  if (e.size() > kMaxDayDownloadKeys) return false;
  Writer w(body);
  w.U16((WORD)e.size());
  for (const DayDownloadEntry& d : e) {
    if (!ValidKey(d.key)) return false;
    WriteKey7(w, d.key);
    w.Bytes(d.quote, sizeof d.quote);
  }
  return true;
}

Fault DecodeDayDownloadAnswer(const BYTE* p, size_t n, std::vector<DayDownloadEntry>* out) {
  Reader r(p, n);
  WORD count = r.U16();
  if (!r.ok() || count > kMaxDayDownloadKeys || !r.Need(count, kDayDownloadEntry))
    return Fault::BadBody;
  std::vector<DayDownloadEntry> e(count);
  for (DayDownloadEntry& d : e) {
    if (!ReadKey7(r, &d.key)) return Fault::BadBody;
    r.Bytes(d.quote, sizeof d.quote);
  }
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *out = std::move(e);
  return Fault::None;
}

// ---- Download information.

void EncodeDownloadInfoRequest(const DownloadInfoRequest& q, std::vector<BYTE>* body) {
  Writer w(body);
  w.U16(kFuncDownloadInfo);
  w.U16(q.kind);
  w.I32(q.date);
  w.I32(q.offset);
  w.I32(q.maxChunk);
}

Fault DecodeDownloadInfoRequest(const BYTE* p, size_t n, DownloadInfoRequest* out) {
  Reader r(p, n);
  if (!CheckCode(r, kFuncDownloadInfo)) return Fault::BadBody;
  DownloadInfoRequest q;
  q.kind = r.U16();
  q.date = r.I32();
  q.offset = r.I32();
  q.maxChunk = r.I32();
  if (Finish(r) != Fault::None || (q.kind != 10 && q.kind != 11) || q.offset < 0 ||
      q.maxChunk <= 0)
    return Fault::BadBody;
  *out = q;
  return Fault::None;
}

bool EncodeDownloadInfoAnswer(const DownloadInfoAnswer& a, std::vector<BYTE>* body) {
  if (a.length > kMaxDownloadChunk || (a.length && !a.chunk)) return false;
  Writer w(body);
  w.U16(a.kind);
  w.I32(a.date);
  w.I32(a.total);
  w.I32(a.offset);
  w.U16(a.length);
  w.Bytes(a.chunk, a.length);
  return true;
}

Fault DecodeDownloadInfoAnswer(const BYTE* p, size_t n, DownloadInfoAnswer* out) {
  Reader r(p, n);
  DownloadInfoAnswer a;
  a.kind = r.U16();
  a.date = r.I32();
  a.total = r.I32();
  a.offset = r.I32();
  a.length = r.U16();
  if (!r.ok() || a.length > kMaxDownloadChunk || !r.Need(a.length, 1)) return Fault::BadBody;
  a.chunk = p + r.pos();
  r.Skip(a.length);
  if (Finish(r) != Fault::None || a.total < 0 || a.offset < 0) return Fault::BadBody;
  *out = a;
  return Fault::None;
}

bool AppendDayStatRec(const EdayPackRec& rec, LONG codeNumber, std::vector<BYTE>* content) {
  if (codeNumber <= 0 || !content) return false;
  EdayPackRec r = rec;
  std::memset(r.Reserved, 0, sizeof r.Reserved);
  std::memcpy(reinterpret_cast<BYTE*>(&r) + 112, &codeNumber, 4);
  const BYTE* b = reinterpret_cast<const BYTE*>(&r);
  content->insert(content->end(), b, b + sizeof r);
  return true;
}

LONG DayStatRecCode(const EdayPackRec& rec) {
  LONG code;
  std::memcpy(&code, reinterpret_cast<const BYTE*>(&rec) + 112, 4);
  return code;
}

Fault DecodeDayStatRecs(const BYTE* p, size_t n, std::vector<EdayPackRec>* out) {
  if (n % kDayStatRecSize || (n && !p)) return Fault::BadBody;
  std::vector<EdayPackRec> recs(n / kDayStatRecSize);
  if (n) std::memcpy(recs.data(), p, n);
  for (const EdayPackRec& r : recs)
    if (r.lDate <= 0 || DayStatRecCode(r) <= 0) return Fault::BadBody;
  if (out) out->swap(recs);
  return Fault::None;
}

// ---- Download data.

bool EncodeDownloadDataRequest(const DownloadDataRequest& q, std::vector<BYTE>* body) {
  if (!ValidKey(q.key)) return false;
  Writer w(body);
  w.U16(kFuncDownloadData);
  w.U8(q.key.market);
  w.U8(0);
  WriteCode6(w, q.key.code);
  w.I32(q.start);
  w.I32(q.end);
  w.U16(q.period);
  return true;
}

Fault DecodeDownloadDataRequest(const BYTE* p, size_t n, DownloadDataRequest* out) {
  Reader r(p, n);
  if (!CheckCode(r, kFuncDownloadData)) return Fault::BadBody;
  DownloadDataRequest q;
  q.key.market = r.U8();
  r.Skip(1);
  r.Text(q.key.code, sizeof q.key.code, 6);
  q.start = r.I32();
  q.end = r.I32();
  q.period = r.U16();
  if (Finish(r) != Fault::None || !ValidKey(q.key)) return Fault::BadBody;
  *out = q;
  return Fault::None;
}

bool EncodeDownloadDataAnswer(const DownloadDataAnswer& a, std::vector<BYTE>* body) {
  if (a.length > kMaxDownloadBytes || (a.length && !a.data)) return false;
  Writer w(body);
  w.U16(a.period);
  w.U32(a.length);
  w.Bytes(a.data, a.length);
  return true;
}

Fault DecodeDownloadDataAnswer(const BYTE* p, size_t n, DownloadDataAnswer* out) {
  Reader r(p, n);
  DownloadDataAnswer a;
  a.period = r.U16();
  a.length = r.U32();
  if (!r.ok() || a.length > kMaxDownloadBytes || !r.Need(a.length, 1)) return Fault::BadBody;
  a.data = p + r.pos();
  r.Skip(a.length);
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *out = a;
  return Fault::None;
}

}  // namespace wire
