// Encoders and checked decoders of the snapshot, supplementary, detail, main-force, sorted-page
// and ranking bodies.
#include "comm/wire/wirequotes.h"

#include <cmath>
#include <cstring>

#include "comm/wire/wirebuf.h"
#include "comm/wire/wireparts.h"

namespace wire {

namespace {

// Turns quotes, key lists, sorted pages and rankings into little-endian bodies and back. Request
// encoders clear the body first, while answer encoders append to it, which lets a sorted page put
// its totals in front of an ordinary quotes answer. Decoders check a count against the bytes left
// before they size a vector by it, and refuse a body with bytes left over. Compact prices travel
// as integers scaled by CompactPriceScale, so both ends must use the same number of decimals.
LONG Scaled(double v, LONG scale) {
  // Halves go to the even neighbour in the default rounding mode: 0.125 at scale 100 is 12.5 and
  // gives 12.
  double s = std::nearbyint(v * scale);
  // Only a NaN differs from itself; it travels as 0.
  if (!(s == s)) return 0;
  // Converting a double beyond LONG's range is undefined, so such values, infinities included,
  // stop at the nearest limit.
  if (s > 2147483647.0) return 2147483647;
  if (s < -2147483648.0) return (LONG)-2147483647 - 1;
  return (LONG)s;
}

// Copies the object's memory as it stands, so the struct's layout in memory is its layout on the
// wire. A changed member or packing changes the protocol.
template <class W, class T>
void PutRaw(W& w, const T& v) {
  w.Bytes(&v, sizeof v);
}

// Order and widths must match GetCompact field by field, and their sum must fit kCompactEntrySize.
// QuotesAnswerBuilder::Add compares the bytes written with the entry size and fails the answer if
// they differ.
template <class W>
void PutCompact(W& w, const CompactQuote& c) {
  w.U32(c.stamp);
  w.U8(c.isIndex);
  w.I32(c.prevClose);
  w.I32(c.open);
  w.I32(c.high);
  w.I32(c.low);
  w.I32(c.now);
  w.I32(c.price2);
  w.U32(c.volume);
  w.I32(c.nowVol);
  w.F32(c.amount);
  w.I32(c.inside);
  w.I32(c.outside);
  w.I32(c.unmatched);
  w.I32(c.avgPrice);
  for (LONG v : c.buyPrice) w.I32(v);
  for (DWORD v : c.buyVol) w.U32(v);
  for (LONG v : c.sellPrice) w.I32(v);
  for (DWORD v : c.sellVol) w.U32(v);
  w.U16(c.flags);
}

// Little-endian fields at a position already known to lie within the body (the decoder checks
// the entries' room first): the snapshot decoder's fast road.
class Cursor {
 public:
  explicit Cursor(const BYTE* p) : m_p(p) {}
  BYTE U8() { return *m_p++; }
  WORD U16() {
    // Built byte by byte, so neither the alignment of the position nor the machine's byte order
    // matters.
    WORD v = (WORD)(m_p[0] | m_p[1] << 8);
    m_p += 2;
    return v;
  }
  DWORD U32() {
    DWORD v = (DWORD)m_p[0] | (DWORD)m_p[1] << 8 | (DWORD)m_p[2] << 16 | (DWORD)m_p[3] << 24;
    m_p += 4;
    return v;
  }
  LONG I32() { return (LONG)U32(); }
  float F32() {
    DWORD u = U32();
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  void Bytes(void* out, size_t n) {
    std::memcpy(out, m_p, n);
    m_p += n;
  }
  // The 7-byte key: market, code[6] NUL-padded; false unless a domestic market and a code.
  bool Key7(SecKey* k) {
    k->market = *m_p;
    size_t n = 0;
    while (n < 6 && m_p[1 + n]) ++n;
    std::memcpy(k->code, m_p + 1, n);
    // n can be 6, so k->code needs a seventh byte for this NUL.
    k->code[n] = 0;
    // Moves on by the whole key even when it is bad, so the fields after it are still read from
    // their right places.
    m_p += 7;
    return k->market <= 1 && n > 0;
  }

 private:
  const BYTE* m_p;
};

// The mirror of PutCompact. It checks no values itself; DecodeQuotesAnswer tests isIndex
// afterwards.
template <class R>
void GetCompact(R& r, CompactQuote* c) {
  c->stamp = r.U32();
  c->isIndex = r.U8();
  c->prevClose = r.I32();
  c->open = r.I32();
  c->high = r.I32();
  c->low = r.I32();
  c->now = r.I32();
  c->price2 = r.I32();
  c->volume = r.U32();
  c->nowVol = r.I32();
  c->amount = r.F32();
  c->inside = r.I32();
  c->outside = r.I32();
  c->unmatched = r.I32();
  c->avgPrice = r.I32();
  for (LONG& v : c->buyPrice) v = r.I32();
  for (DWORD& v : c->buyVol) v = r.U32();
  for (LONG& v : c->sellPrice) v = r.I32();
  for (DWORD& v : c->sellVol) v = r.U32();
  c->flags = r.U16();
}

}  // namespace

// Decimals outside 2 to 6 are clamped: 0 gives 100, 3 gives 1000 and 9 gives 1000000.
// QuoteFromCompact must be given the same decimals as CompactFromQuote, as the scale itself is not
// part of the record.
LONG CompactPriceScale(int decimals) {
  if (decimals < 2) decimals = 2;
  if (decimals > 6) decimals = 6;
  LONG s = 1;
  for (int i = 0; i < decimals; ++i) s *= 10;
  return s;
}

void CompactFromQuote(const CurrQuote& q, int decimals, bool isIndex, CompactQuote* out) {
  const LONG s = CompactPriceScale(decimals);
  CompactQuote c;
  c.stamp = q.dwStamp;
  c.isIndex = isIndex ? 1 : 0;
  c.prevClose = Scaled(q.fPrevClose, s);
  c.open = Scaled(q.fOpen, s);
  c.high = Scaled(q.fHigh, s);
  c.low = Scaled(q.fLow, s);
  c.now = Scaled(q.fNow, s);
  // The second price travels relative to the last price; for indices it is the value x 100.
  double p2 = isIndex ? (double)q.fPrice2 * 100.0 : (double)q.fPrice2;
  // The difference is taken from the already rounded c.now, the number the receiver adds it to.
  // With 2 decimals, a last price of 10.50 and a second price of 10.53 give now 1050 and price2 3.
  // For an index at 3000.00 with fPrice2 30.5, p2 is 3050 and price2 is 5000.
  c.price2 = Scaled(p2 - (double)c.now / s, s);
  c.volume = q.dwVolume;
  c.nowVol = q.lNowVol;
  c.amount = q.fAmount;
  c.inside = q.lInside;
  c.outside = q.lOutside;
  c.unmatched = Scaled(q.fUnmatched, s);
  c.avgPrice = Scaled(q.fAvgPrice, s);
  for (int i = 0; i < 5; ++i) {
    c.buyPrice[i] = Scaled(q.fBuyPrice[i], s);
    c.sellPrice[i] = Scaled(q.fSellPrice[i], s);
    c.buyVol[i] = q.dwBuyVol[i];
    c.sellVol[i] = q.dwSellVol[i];
  }
  c.flags = q.wFlags;
  *out = c;
}

void QuoteFromCompact(const CompactQuote& c, int decimals, CurrQuote* q) {
  // Times the reciprocal of the scale, at a fraction of a division's cost: rounded to a float,
  // the same as the quotient (the scales are 10^2 to 10^6; tests/comm_quotes checks it).
  const double s = 1.0 / (double)CompactPriceScale(decimals);
  // Only the low 16 bits come from the record; the high half stays as the caller had it, so *q
  // must be initialised before the call. A held 0x00050010 and a received 0x0023 give 0x00050023.
  q->dwStamp = (q->dwStamp & 0xFFFF0000u) | (c.stamp & 0xFFFFu);
  q->fPrevClose = (float)(c.prevClose * s);
  q->fOpen = (float)(c.open * s);
  q->fHigh = (float)(c.high * s);
  q->fLow = (float)(c.low * s);
  q->fNow = (float)(c.now * s);
  // Adds the integers before scaling: (300000 + 5000) / 100 is 3050, and an index takes a further
  // hundredth of it, 30.5.
  double p2 = ((double)c.now + (double)c.price2) * s;
  q->fPrice2 = (float)(c.isIndex ? p2 * 0.01 : p2);
  q->dwVolume = c.volume;
  q->lNowVol = c.nowVol;
  q->fAmount = c.amount;
  q->lInside = c.inside;
  q->lOutside = c.outside;
  q->fUnmatched = (float)(c.unmatched * s);
  q->fAvgPrice = (float)(c.avgPrice * s);
  for (int i = 0; i < 5; ++i) {
    q->fBuyPrice[i] = (float)(c.buyPrice[i] * s);
    q->fSellPrice[i] = (float)(c.sellPrice[i] * s);
    q->dwBuyVol[i] = c.buyVol[i];
    q->dwSellVol[i] = c.sellVol[i];
  }
  q->wFlags = c.flags;
}

// ---- Snapshot requests.

void EncodeQuotesRequest(WORD wFunction, const SecKey* keys, size_t n, std::vector<BYTE>* body) {
  // There is no result to test: a refused list shows as an empty body. All keys are therefore
  // checked before the first byte is written.
  body->clear();
  if (!keys || n == 0 || n > kMaxQuoteKeys) return;
  for (size_t i = 0; i < n; ++i)
    if (!ValidKey(keys[i])) return;
  Writer w(body);
  w.U16(wFunction);
  w.U16((WORD)n);
  for (size_t i = 0; i < n; ++i) WriteKey7(w, keys[i]);
}

Fault DecodeQuotesRequest(const BYTE* p, size_t n, WORD* wFunction, std::vector<SecKey>* out) {
  Reader r(p, n);
  WORD f = r.U16();
  WORD count = r.U16();
  if (!r.ok() || count == 0 || count > kMaxQuoteKeys || !r.Need(count, kKeySize7))
    return Fault::BadBody;
  out->resize(count);
  bool keys = true;
  // The read stands left of && so that it happens for each key, even after a bad one.
  for (SecKey& k : *out) keys = ReadKey7(r, &k) && keys;
  if (!keys || Finish(r) != Fault::None) {
    // A refused body leaves *out empty, not as it was before, and *wFunction unset.
    out->clear();
    return Fault::BadBody;
  }
  if (wFunction) *wFunction = f;
  return Fault::None;
}

// Like EncodeQuotesRequest, but each key is followed by its i32 stamp, 11 bytes an entry, and a
// refusal is returned as false.
bool EncodeKeyStampRequest(WORD wFunction, const KeyStamp* keys, size_t n,
                           std::vector<BYTE>* body) {
  body->clear();
  if (!keys || n == 0 || n > kMaxQuoteKeys) return false;
  for (size_t i = 0; i < n; ++i)
    if (!ValidKey(keys[i].key)) return false;
  Writer w(body);
  w.U16(wFunction);
  w.U16((WORD)n);
  for (size_t i = 0; i < n; ++i) {
    WriteKey7(w, keys[i].key);
    w.I32(keys[i].stamp);
  }
  return true;
}

Fault DecodeKeyStampRequest(const BYTE* p, size_t n, WORD* wFunction,
                            std::vector<KeyStamp>* out) {
  Reader r(p, n);
  WORD f = r.U16();
  WORD count = r.U16();
  if (!r.ok() || count == 0 || count > kMaxQuoteKeys || !r.Need(count, kKeyStampSize))
    return Fault::BadBody;
  // Decoded into a local list, so *out and *wFunction keep their old values when a later key or
  // the end of the body is bad.
  std::vector<KeyStamp> keys(count);
  for (KeyStamp& k : keys) {
    if (!ReadKey7(r, &k.key)) return Fault::BadBody;
    k.stamp = r.I32();
  }
  if (Finish(r) != Fault::None) return Fault::BadBody;
  if (wFunction) *wFunction = f;
  *out = std::move(keys);
  return Fault::None;
}

// ---- Snapshot answers.

QuotesAnswerBuilder::QuotesAnswerBuilder(BYTE layout, std::vector<BYTE>* body, size_t expected)
    : m_body(body), m_at(body->size()), m_layout(layout), m_ok(layout <= kLayoutLevel2) {
  // A layout above kLayoutLevel2 is sized as Level 2 here, but m_ok is already false, so Add takes
  // no entries and Finish refuses.
  size_t size = layout == kLayoutCompact ? kCompactEntrySize : kLevel2EntrySize;
  Writer w(body, 3 + expected * size);
  w.U8(layout);
  // Holds the count's place until Finish writes the real one. m_at was taken before this header,
  // because the body may already hold other bytes.
  w.U16(0);
}

// One refused entry spoils the whole answer: m_ok stays false, later calls do nothing and Finish
// returns false. The count is a u16 on the wire, so entry 65536 is refused as well.
void QuotesAnswerBuilder::Add(const QuoteWire& e) {
  if (!m_ok || !ValidKey(e.key) || m_count == 0xFFFF) {
    m_ok = false;
    return;
  }
  // The entry's room at once, then its fields into it.
  const size_t size = m_layout == kLayoutCompact ? kCompactEntrySize : kLevel2EntrySize;
  // Kept as an offset because resize may move the storage; pointers are taken only after it.
  const size_t at = m_body->size();
  m_body->resize(at + size);
  SpanWriter w(m_body->data() + at);
  char code[6] = {};
  std::memcpy(code, e.key.code, TextLen(e.key.code, 6));
  w.U8(e.key.market);
  w.Bytes(code, 6);
  if (m_layout == kLayoutCompact) {
    PutCompact(w, e.compact);
  } else {
    // The quote and book go out as raw structs, and the l2 groups follow one u32 at a time.
    // DecodeQuotesAnswer reads them back in the same order.
    PutRaw(w, e.quote);
    PutRaw(w, e.book);
    for (const auto& g : e.l2)
      for (DWORD v : g) w.U32(v);
  }
  w.I32(e.volBase);
  w.F32(e.value);
  if (w.At() != m_body->data() + at + size) m_ok = false;   // the layout and its size disagree
  ++m_count;
}

// Stores the count low byte first after the layout byte: 300 entries give 0x2C, 0x01. After a
// false return the body still holds what was appended, so the caller has to discard it.
bool QuotesAnswerBuilder::Finish() {
  if (!m_ok) return false;
  BYTE* count = m_body->data() + m_at + 1;
  count[0] = (BYTE)m_count;
  count[1] = (BYTE)(m_count >> 8);
  return true;
}

bool EncodeQuotesAnswer(BYTE layout, const std::vector<QuoteWire>& entries,
                        std::vector<BYTE>* body) {
  if (entries.size() > 0xFFFF) return false;
  QuotesAnswerBuilder b(layout, body, entries.size());
  for (const QuoteWire& e : entries) b.Add(e);
  return b.Finish();
}

// The vector is both output and reusable storage: pass the same one again to save allocations. On
// any fault it comes back empty, so the previous answer is lost.
Fault DecodeQuotesAnswer(const BYTE* p, size_t n, std::vector<QuoteWire>* out) {
  Reader r(p, n);
  BYTE layout = r.U8();
  WORD count = r.U16();
  const size_t size = layout == kLayoutCompact ? kCompactEntrySize : kLevel2EntrySize;
  // The body holds exactly the entries it counts; they are then read without a check each.
  if (!r.ok() || layout > kLayoutLevel2 || !r.Need(count, size) || r.left() != count * size) {
    out->clear();
    return Fault::BadBody;
  }
  // The entries of the last answer decoded are reused (the fields of the other layout keep
  // what they held).
  out->resize(count);
  Cursor c(p + r.pos());
  bool good = true;
  for (QuoteWire& e : *out) {
    // Key7 stands first so that it runs, and moves the cursor, even once good is false.
    good = c.Key7(&e.key) && good;
    e.layout = layout;
    if (layout == kLayoutCompact) {
      GetCompact(c, &e.compact);
      good = good && e.compact.isIndex <= 1;
    } else {
      c.Bytes(&e.quote, sizeof e.quote);
      c.Bytes(&e.book, sizeof e.book);
      for (auto& g : e.l2)
        for (DWORD& v : g) v = c.U32();
    }
    e.volBase = c.I32();
    e.value = c.F32();
  }
  if (!good) {
    out->clear();
    return Fault::BadBody;
  }
  return Fault::None;
}

// ---- Supplementary records.

size_t SupplementRecordSize(WORD wFunction) {
  // A size of 0 means that the function has no supplementary record; encoder and decoder both
  // refuse on it.
  switch (wFunction) {
    case kFuncL2Stat: return sizeof(L2StatRec);
    case kFuncL2Flow: return sizeof(L2FlowStat);
    case kFuncStatBlock: return kStatBlockSize;
    default: return 0;
  }
}

bool EncodeSupplementAnswer(WORD wFunction, const std::vector<SupplementEntry>& entries,
                            std::vector<BYTE>* body) {
  size_t size = SupplementRecordSize(wFunction);
  if (!size || entries.size() > kMaxQuoteKeys) return false;
  Writer w(body);
  w.U16((WORD)entries.size());
  for (const SupplementEntry& e : entries) {
    // Keys are checked while writing, so a false return can leave earlier entries in the body. An
    // empty list is valid and gives a count of 0.
    if (!ValidKey(e.key)) return false;
    WriteKey7(w, e.key);
    w.Bytes(e.rec, size);
  }
  return true;
}

// The body does not name its function, so wFunction must be the one that was asked for. It alone
// decides the record size and with it where each entry starts.
Fault DecodeSupplementAnswer(const BYTE* p, size_t n, WORD wFunction,
                             std::vector<SupplementEntry>* out) {
  size_t size = SupplementRecordSize(wFunction);
  if (!size) return Fault::BadBody;
  Reader r(p, n);
  WORD count = r.U16();
  if (!r.ok() || count > kMaxQuoteKeys || !r.Need(count, kKeySize7 + size)) return Fault::BadBody;
  std::vector<SupplementEntry> entries(count);
  for (SupplementEntry& e : entries) {
    if (!ReadKey7(r, &e.key)) return Fault::BadBody;
    r.Bytes(e.rec, size);
  }
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *out = std::move(entries);
  return Fault::None;
}

// ---- Detail.

bool EncodeDetailRequest(const SecKey& key, std::vector<BYTE>* body) {
  body->clear();
  if (!ValidKey(key)) return false;
  Writer w(body);
  w.U16(kFuncDetail);
  // The request carries the 8-byte key with a u16 market, while the answer uses the 7-byte key
  // with a u8 market.
  WriteKey8(w, key);
  return true;
}

Fault DecodeDetailRequest(const BYTE* p, size_t n, SecKey* out) {
  if (n != kDetailRequestSize) return Fault::BadBody;
  Reader r(p, n);
  // Only moves past the function code; the caller has to have chosen this decoder by it.
  r.U16();
  SecKey k;
  if (!ReadKey8(r, &k) || Finish(r) != Fault::None) return Fault::BadBody;
  *out = k;
  return Fault::None;
}

// Writes the values as given. DecodeDetailAnswer refuses a bad key or a longShort above 1, so both
// must be right before the call.
void EncodeDetailAnswer(const DetailAnswer& a, std::vector<BYTE>* body) {
  Writer w(body);
  WriteKey7(w, a.key);
  for (float f : a.pivot) w.F32(f);
  w.U8(a.longShort);
  w.F32(a.balance);
  w.F32(a.stop);
  w.F32(a.target);
}

Fault DecodeDetailAnswer(const BYTE* p, size_t n, DetailAnswer* out) {
  if (n != kDetailAnswerSize) return Fault::BadBody;
  Reader r(p, n);
  DetailAnswer a;
  if (!ReadKey7(r, &a.key)) return Fault::BadBody;
  for (float& f : a.pivot) f = r.F32();
  a.longShort = r.U8();
  a.balance = r.F32();
  a.stop = r.F32();
  a.target = r.F32();
  if (Finish(r) != Fault::None || a.longShort > 1) return Fault::BadBody;
  *out = a;
  return Fault::None;
}

// ---- Main-force events.

bool EncodePushRequest(const PushRequest& q, std::vector<BYTE>* body) {
  body->clear();
  // Asking for no events is refused, as is asking for more than one answer may hold.
  if (q.market > 1 || q.most == 0 || q.most > kMaxPushEvents) return false;
  Writer w(body);
  w.U16(kFuncPush);
  w.U8(q.market);
  w.U32(q.from);
  w.U16(q.most);
  return true;
}

Fault DecodePushRequest(const BYTE* p, size_t n, PushRequest* out) {
  Reader r(p, n);
  r.U16();
  PushRequest q;
  q.market = r.U8();
  q.from = r.U32();
  q.most = r.U16();
  if (Finish(r) != Fault::None || q.market > 1 || q.most == 0 || q.most > kMaxPushEvents)
    return Fault::BadBody;
  *out = q;
  return Fault::None;
}

bool EncodePushAnswer(BYTE market, const BYTE* events, size_t count, std::vector<BYTE>* body) {
  // A null pointer is accepted only together with a count of 0.
  if (market > 1 || count > kMaxPushEvents || (count && !events)) return false;
  Writer w(body);
  w.U8(market);
  w.U16((WORD)count);
  w.Bytes(events, count * kPushEventSize);
  return true;
}

// a.events points into p and nothing is copied, so the body must outlive *out. ReadPushEvents also
// checks that the events end the body exactly.
Fault DecodePushAnswer(const BYTE* p, size_t n, PushAnswer* out) {
  Reader r(p, n);
  PushAnswer a;
  a.market = r.U8();
  a.count = r.U16();
  if (!r.ok() || a.market > 1 || a.count > kMaxPushEvents ||
      !ReadPushEvents(r, p, a.count, &a.events))
    return Fault::BadBody;
  *out = a;
  return Fault::None;
}

// ---- Sorted pages.

bool EncodeSortRequest(const SortRequest& q, std::vector<BYTE>* body) {
  body->clear();
  if ((q.function != kFuncSortList && q.function != kFuncSortListL2) ||
      q.listType > kMaxListType || q.rows == 0 || q.rows > kMaxQuoteKeys ||
      q.direction > kSortAsc)
    return false;
  Writer w(body);
  w.U16(q.function);
  w.U8(q.listType);
  w.U16(q.column);
  w.U32(q.first);
  w.U8(q.rows);
  w.U8(q.direction);
  return true;
}

// The function code is handed on in *out without a check, so the caller decides which of the two
// lists is meant.
Fault DecodeSortRequest(const BYTE* p, size_t n, SortRequest* out) {
  if (n != kSortRequestSize) return Fault::BadBody;
  Reader r(p, n);
  SortRequest q;
  q.function = r.U16();
  q.listType = r.U8();
  q.column = r.U16();
  q.first = r.U32();
  q.rows = r.U8();
  q.direction = r.U8();
  if (Finish(r) != Fault::None || q.listType > kMaxListType || q.rows == 0 ||
      q.rows > kMaxQuoteKeys || q.direction > kSortAsc)
    return Fault::BadBody;
  *out = q;
  return Fault::None;
}

// The two totals take the first 8 bytes, and the quotes answer is appended behind them with its
// own layout byte and count.
bool EncodeSortAnswer(DWORD total, DWORD first, BYTE layout, const std::vector<QuoteWire>& page,
                      std::vector<BYTE>* body) {
  if (page.size() > kMaxQuoteKeys) return false;
  Writer w(body);
  w.U32(total);
  w.U32(first);
  return EncodeQuotesAnswer(layout, page, body);
}

Fault DecodeSortAnswer(const BYTE* p, size_t n, DWORD* total, DWORD* first,
                       std::vector<QuoteWire>* page) {
  Reader r(p, n);
  DWORD t = r.U32();
  DWORD f = r.U32();
  if (!r.ok()) {
    page->clear();
    return Fault::BadBody;
  }
  // r.ok() has shown that at least 8 bytes are there, so n - 8 cannot wrap. On a fault the inner
  // decoder has already emptied the page.
  if (DecodeQuotesAnswer(p + 8, n - 8, page) != Fault::None) return Fault::BadBody;
  // A page holds at most 80 rows and none beyond the list's end.
  if (page->size() > kMaxQuoteKeys || (DWORD)page->size() > t ||
      (!page->empty() && f > t - page->size())) {
    // With a total of 100 and 80 rows, first may be at most 20. The size is compared with the
    // total beforehand, so the subtraction cannot go below zero. An empty page passes with any
    // first.
    page->clear();
    return Fault::BadBody;
  }
  *total = t;
  *first = f;
  return Fault::None;
}

// ---- Composite ranking.

bool EncodeZhSortRequest(const ZhSortRequest& q, std::vector<BYTE>* body) {
  body->clear();
  if (q.category > kMaxListType || q.count == 0 || q.count > kMaxRankEntries) return false;
  Writer w(body);
  w.U16(q.function);
  w.U8(q.category);
  w.U16(q.period);
  // Both forms have a u16 after the period, the mode or a fixed 2, so the decoder can read it
  // before it tells them apart. What follows differs in length: 4 zero bytes, or the items and 11
  // zero bytes.
  if (q.function == kFuncZhSort) {
    w.U16(q.mode);
    w.Zero(4);
  } else if (q.function == kFuncZhSortL2) {
    w.U16(2);
    w.Bytes(q.items, kRankBlocks);
    w.Zero(11);
  } else {
    // The first fields are already written at this point, so callers must go by the result and not
    // by an empty body.
    return false;
  }
  w.U8(q.count);
  return true;
}

Fault DecodeZhSortRequest(const BYTE* p, size_t n, ZhSortRequest* out) {
  Reader r(p, n);
  ZhSortRequest q;
  q.function = r.U16();
  q.category = r.U8();
  q.period = r.U16();
  q.mode = r.U16();
  // The function code and the exact body length must agree; a known code with the other form's
  // length is refused. The skipped bytes are not looked at.
  if (q.function == kFuncZhSort && n == kZhSortRequestSize) {
    r.Skip(4);
  } else if (q.function == kFuncZhSortL2 && n == kZhSortL2RequestSize) {
    r.Bytes(q.items, kRankBlocks);
    r.Skip(11);
  } else {
    return Fault::BadBody;
  }
  q.count = r.U8();
  // A period of 0 is refused here although the encoder lets it through, so the requester has to
  // set one.
  if (Finish(r) != Fault::None || q.category > kMaxListType || q.count == 0 ||
      q.count > kMaxRankEntries || q.period == 0)
    return Fault::BadBody;
  *out = q;
  return Fault::None;
}

// Each block takes exactly n slots, so no block needs a length of its own. With n = 10, a block of
// 7 entries is filled up with 3 default ones, and a block of 11 is refused.
bool EncodeZhSortAnswer(BYTE n, const std::vector<ZhSortWire> (&blocks)[kRankBlocks],
                        std::vector<BYTE>* body) {
  if (n > kMaxRankEntries) return false;
  Writer w(body);
  w.U8(n);
  for (const auto& b : blocks) {
    if (b.size() > n) return false;
    for (size_t i = 0; i < n; ++i) {
      ZhSortWire e = i < b.size() ? b[i] : ZhSortWire();
      w.U8(e.market);
      WriteCode6(w, e.code);
      w.F32(e.price);
      w.F32(e.value);
    }
  }
  return true;
}

Fault DecodeZhSortAnswer(const BYTE* p, size_t n, BYTE* perBlock,
                         std::vector<ZhSortWire> (&blocks)[kRankBlocks]) {
  Reader r(p, n);
  BYTE count = r.U8();
  if (!r.ok() || count > kMaxRankEntries || !r.Need((size_t)count * kRankBlocks, kRankEntrySize))
    return Fault::BadBody;
  // Filled locally first, so the caller's blocks and *perBlock change only when the whole body is
  // good.
  std::vector<ZhSortWire> out[kRankBlocks];
  for (auto& b : out) {
    for (BYTE i = 0; i < count; ++i) {
      ZhSortWire e;
      e.market = r.U8();
      r.Text(e.code, sizeof e.code, 6);
      e.price = r.F32();
      e.value = r.F32();
      // Unused slots are dropped, so a block may come back shorter than *perBlock; the entries
      // kept stay in order.
      if (e.market == kZhSortNoEntry) continue;
      if (e.market > 1 || !e.code[0]) return Fault::BadBody;
      b.push_back(e);
    }
  }
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *perBlock = count;
  for (size_t i = 0; i < kRankBlocks; ++i) blocks[i] = std::move(out[i]);
  return Fault::None;
}

}  // namespace wire
