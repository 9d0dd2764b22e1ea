// Encoders and checked decoders of the extended K-line page (9231) and of the day-statistics
// cache of a security (1351).
#include "comm/wire/wirebars.h"

#include "comm/wire/wirebuf.h"
#include "comm/wire/wireparts.h"

namespace wire {

// The limits are tested before the Writer is made, so a refused request writes nothing. The
// decoder below tests count, offset and adjust against the same limits, and reads the fields in
// the order written here; the two must change together.
bool EncodeDsKLineRequest(const DsKLineRequest& q, std::vector<BYTE>* body) {
  if (!ValidDsKey(q.key) || q.count == 0 || q.count > kMaxKLineBars || q.offset < 0 ||
      q.adjust > kDsAdjustBackward)
    return false;
  Writer w(body);
  w.U16(kFuncDsKLine);
  WriteDsKey(w, q.key);
  w.U16(q.period);
  w.U16(q.multiple);
  w.I32(q.offset);
  w.U16(q.count);
  w.U32(q.key1);
  w.U32(q.key2);
  w.U8(q.adjust);
  return true;
}

// The fields go into a local q, and *out is set only when every test has passed, so a caller's
// record keeps its old value on BadBody. A null out just validates the body.
Fault DecodeDsKLineRequest(const BYTE* p, size_t n, DsKLineRequest* out) {
  Reader r(p, n);
  DsKLineRequest q;
  if (!CheckCode(r, kFuncDsKLine) || !ReadDsKey(r, &q.key)) return Fault::BadBody;
  q.period = r.U16();
  q.multiple = r.U16();
  q.offset = r.I32();
  q.count = r.U16();
  q.key1 = r.U32();
  q.key2 = r.U32();
  q.adjust = r.U8();
  if (Finish(r) != Fault::None || q.count == 0 || q.count > kMaxKLineBars || q.offset < 0 ||
      q.adjust > kDsAdjustBackward)
    return Fault::BadBody;
  if (out) *out = q;
  return Fault::None;
}

// An answer may hold fewer bars than asked but not more. With count 0, bars may be null; otherwise
// it must point to count * 32 bytes.
bool EncodeDsKLineAnswer(const DsKLineAnswer& a, const void* bars, std::vector<BYTE>* body) {
  if (!ValidDsKey(a.key) || a.count > kMaxKLineBars || a.count > a.asked || (a.count && !bars))
    return false;
  Writer w(body);
  WriteDsKey(w, a.key);
  WriteKLinePage(w, a);
  w.U8(a.adjust);
  w.U16(a.count);
  w.Bytes(bars, (size_t)a.count * 32);
  return true;
}

Fault DecodeDsKLineAnswer(const BYTE* p, size_t n, DsKLineAnswer* out) {
  Reader r(p, n);
  DsKLineAnswer a;
  if (!ReadDsKey(r, &a.key)) return Fault::BadBody;
  ReadKLinePage(r, &a);
  a.adjust = r.U8();
  a.count = r.U16();
  if (!ReadKLineBars(r, p, a.count, a.asked, kMaxKLineBars, &a.bars) ||
      !SoundKLineBars(a.bars, a.count, a.period))
    return Fault::BadBody;
  if (out) *out = a;
  return Fault::None;
}

// Packs n values as 16-bit counts sharing one scale in units of 0.00002. With a top of 2.6214 the
// scale is about 2 and the step about 0.00004, so 1.0 packs as 25000 and the top as 65535.
// Negative values pack as 0.
void PackEdayGroup(const double* v, size_t n, float* scale, WORD* counts) {
  double top = 0;
  for (size_t i = 0; i < n; ++i) top = v[i] > top ? v[i] : top;
  // The largest value takes the largest count; a group of zeros keeps scale 1.
  double unit = top > 0 ? top / 65535.0 : 0.00002;
  *scale = (float)(unit / 0.00002);
  // The step comes from the scale after its rounding to float, so the counts match the value that
  // is handed out.
  double step = (double)*scale * 0.00002;
  for (size_t i = 0; i < n; ++i) {
    double c = v[i] > 0 ? v[i] / step + 0.5 : 0;
    // The added 0.5 lifts the top's quotient past 65535, so it is capped before the cast.
    counts[i] = (WORD)(c > 65535 ? 65535 : c);
  }
}

bool EncodeEdayRequest(const SecKey& k, std::vector<BYTE>* body) {
  if (!ValidKey(k)) return false;
  Writer w(body);
  w.U16(kFuncEdayCache);
  WriteKey8(w, k);
  return true;
}

Fault DecodeEdayRequest(const BYTE* p, size_t n, SecKey* out) {
  Reader r(p, n);
  SecKey k;
  if (!CheckCode(r, kFuncEdayCache) || !ReadKey8(r, &k) || Finish(r) != Fault::None)
    return Fault::BadBody;
  if (out) *out = k;
  return Fault::None;
}

// The records must already be in strictly ascending date order, or DecodeEdayAnswer refuses the
// body.
bool EncodeEdayAnswer(const SecKey& k, const void* recs, WORD count, std::vector<BYTE>* body) {
  if (!ValidKey(k) || count > kMaxEdayRecs || (count && !recs)) return false;
  Writer w(body);
  WriteKey8(w, k);
  w.U16(count);
  w.Bytes(recs, (size_t)count * kEdayRecSize);
  return true;
}

Fault DecodeEdayAnswer(const BYTE* p, size_t n, EdayAnswer* out) {
  Reader r(p, n);
  EdayAnswer a;
  if (!ReadKey8(r, &a.key)) return Fault::BadBody;
  a.count = r.U16();
  if (!r.ok() || a.count > kMaxEdayRecs || !r.Need(a.count, kEdayRecSize)) return Fault::BadBody;
  // recs points into the caller's buffer, which must outlive the answer.
  a.recs = p + r.pos();
  r.Skip((size_t)a.count * kEdayRecSize);
  if (Finish(r) != Fault::None) return Fault::BadBody;
  // The records must be in date order: the cache file is read oldest first.
  LONG last = 0;
  // Each record starts with its date. Equal dates are refused too, and so is a first date of 0 or
  // less.
  for (WORD i = 0; i < a.count; ++i) {
    Reader d(a.recs + (size_t)i * kEdayRecSize, 4);
    LONG date = d.I32();
    if (date <= last) return Fault::BadBody;
    last = date;
  }
  if (out) *out = a;
  return Fault::None;
}

}  // namespace wire
