// Codec pieces the wire's bodies share: a decoder's head and end checks, the security key of
// the quote host (u8 market 0 or 1, char code[6] NUL-padded) and the block of push events.
// For the codec's sources: it reads their records (wiredata.h, wirequotes.h); they read with it.
#pragma once

#include <cstring>

#include "comm/wire/wirebuf.h"
#include "comm/wire/wiredata.h"
#include "comm/wire/wireformat.h"
#include "comm/wire/wirequotes.h"

namespace wire {

// None when the body was read to its end and no further.
inline Fault Finish(const Reader& r) {
  return r.ok() && r.left() == 0 ? Fault::None : Fault::BadBody;
}

// Reads the function code at the head of a request; true when it is `function`.
inline bool CheckCode(Reader& r, WORD function) { return r.U16() == function && r.ok(); }

// The length of a text in a field of `cap` bytes (up to the first NUL).
inline size_t TextLen(const char* s, size_t cap) {
  size_t n = 0;
  while (n < cap && s[n]) ++n;
  return n;
}

// Market 0 or 1 and a code of 1 to 6 characters.
inline bool ValidKey(const SecKey& k) {
  size_t n = TextLen(k.code, sizeof k.code);
  return k.market <= 1 && n >= 1 && n <= 6;
}

// char code[6]: the code's first six characters, NUL-padded.
inline void WriteCode6(Writer& w, const char* s) {
  char code[6] = {};
  std::memcpy(code, s, TextLen(s, 6));
  w.Bytes(code, 6);
}

// u8 market, char code[6].
inline void WriteKey7(Writer& w, const SecKey& k) {
  w.U8(k.market);
  WriteCode6(w, k.code);
}
inline bool ReadKey7(Reader& r, SecKey* k) {
  k->market = r.U8();
  r.Text(k->code, sizeof k->code, 6);
  return r.ok() && k->market <= 1 && k->code[0] != 0;
}

// u16 market, char code[6].
inline void WriteKey8(Writer& w, const SecKey& k) {
  w.U16(k.market);
  WriteCode6(w, k.code);
}
inline bool ReadKey8(Reader& r, SecKey* k) {
  WORD m = r.U16();
  k->market = (BYTE)m;
  r.Text(k->code, sizeof k->code, 6);
  return r.ok() && m <= 1 && k->code[0] != 0;
}

// The page of a K-line answer after its key (domestic and extended alike): u16 period,
// u16 multiple, i32 offset, u16 bars asked, u32 key1, u32 key2.
template <class Answer>
inline void WriteKLinePage(Writer& w, const Answer& a) {
  w.U16(a.period);
  w.U16(a.multiple);
  w.I32(a.offset);
  w.U16(a.asked);
  w.U32(a.key1);
  w.U32(a.key2);
}
template <class Answer>
inline void ReadKLinePage(Reader& r, Answer* a) {
  a->period = r.U16();
  a->multiple = r.U16();
  a->offset = r.I32();
  a->asked = r.U16();
  a->key1 = r.U32();
  a->key2 = r.U32();
}
// The bars at the end of a K-line answer: never more than the page asked, which is what the
// caller's buffer holds; *bars points at them in the body `p`.
inline bool ReadKLineBars(Reader& r, const BYTE* p, WORD count, WORD asked, WORD cap,
                          const BYTE** bars) {
  if (!r.ok() || count > cap || count > asked || !r.Need(count, 32)) return false;
  *bars = p + r.pos();
  r.Skip((size_t)count * 32);
  return Finish(r) == Fault::None;
}

// A price field of a bar or minute: a finite number, not below 0.
inline bool SoundPrice(const BYTE* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f == f && f >= 0 && f <= 3.4e38f;
}

// The bars of a K-line page hold what bars can hold: open, high, low and close sound prices,
// and times that rise bar by bar (dates of the day-based periods 4, 5, 6, 9, 10, 11; the packed
// date and minute of the minute periods 0 to 3, 7, 8).
inline bool SoundKLineBars(const BYTE* bars, WORD count, WORD period) {
  const bool day = period == 4 || period == 5 || period == 6 || period == 9 || period == 10 ||
                   period == 11;
  const bool minute = period <= 3 || period == 7 || period == 8;
  unsigned long long last = 0;
  for (WORD i = 0; i < count; ++i) {
    const BYTE* b = bars + (size_t)i * 32;
    for (int f = 4; f <= 16; f += 4)
      if (!SoundPrice(b + f)) return false;
    Reader t(b, 4);
    unsigned long long key;
    if (day) {
      key = t.U32();
    } else {
      WORD date = t.U16();
      key = (unsigned long long)date << 16 | t.U16();
    }
    if ((day || minute) && i > 0 && key <= last) return false;
    last = key;
  }
  return true;
}

// The last part of a body: `count` push events, whose serials rise (a host that repeats or
// reorders them is refused). *events points at them in the body `p`.
inline bool ReadPushEvents(Reader& r, const BYTE* p, WORD count, const BYTE** events) {
  if (!r.Need(count, kPushEventSize)) return false;
  *events = p + r.pos();
  r.Skip((size_t)count * kPushEventSize);
  if (Finish(r) != Fault::None) return false;
  for (WORD i = 1; i < count; ++i) {
    Reader prev(*events + (i - 1) * kPushEventSize + kPushSerialOffset, 4);
    Reader cur(*events + i * kPushEventSize + kPushSerialOffset, 4);
    if ((LONG)cur.U32() <= (LONG)prev.U32()) return false;
  }
  return true;
}

}  // namespace wire
