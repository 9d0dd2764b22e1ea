// Bounds-checked little-endian reading and writing of protocol bodies. A reader that runs past
// its end stops, returns zeros and stays failed, so a decoder checks ok() once at the end.
#pragma once

#include <cstring>
#include <vector>

#include "platform/win/wintypes.h"

namespace wire {

class Reader {
 public:
  Reader(const BYTE* p, size_t n) : m_p(p), m_n(p ? n : 0) {}

  bool ok() const { return m_ok; }
  size_t pos() const { return m_pos; }
  size_t left() const { return m_ok ? m_n - m_pos : 0; }
  // True when count records of size bytes remain (no overflow); fails the reader otherwise.
  bool Need(size_t count, size_t size) {
    if (!m_ok || (size && count > (m_n - m_pos) / size)) return Fail();
    return true;
  }

  BYTE U8() { BYTE v = 0; Raw(&v, 1); return v; }
  WORD U16() { BYTE b[2] = {}; Raw(b, 2); return (WORD)(b[0] | b[1] << 8); }
  DWORD U32() {
    BYTE b[4] = {};
    Raw(b, 4);
    return (DWORD)b[0] | (DWORD)b[1] << 8 | (DWORD)b[2] << 16 | (DWORD)b[3] << 24;
  }
  SHORT I16() { return (SHORT)U16(); }
  LONG I32() { return (LONG)U32(); }
  float F32() { DWORD u = U32(); float f; std::memcpy(&f, &u, 4); return f; }
  bool Bytes(void* out, size_t n) { return Raw(out, n); }
  bool Skip(size_t n) { return Raw(nullptr, n); }
  // A fixed field of fieldLen bytes holding a NUL-padded text: out gets at most outSize - 1
  // bytes of it, always NUL-terminated.
  bool Text(char* out, size_t outSize, size_t fieldLen) {
    if (!Need(1, fieldLen)) {
      if (out && outSize) out[0] = 0;
      return false;
    }
    const BYTE* f = m_p + m_pos;
    size_t n = 0;
    while (n < fieldLen && f[n]) ++n;
    if (out && outSize) {
      size_t c = n < outSize - 1 ? n : outSize - 1;
      std::memcpy(out, f, c);
      out[c] = 0;
    }
    m_pos += fieldLen;
    return true;
  }

 private:
  bool Fail() { m_ok = false; m_pos = m_n; return false; }
  bool Raw(void* out, size_t n) {
    if (!m_ok || n > m_n - m_pos) {
      if (out) std::memset(out, 0, n);
      return Fail();
    }
    if (out && n) std::memcpy(out, m_p + m_pos, n);
    m_pos += n;
    return true;
  }

  const BYTE* m_p;
  size_t m_n;
  size_t m_pos = 0;
  bool m_ok = true;
};

// Appends to a body. An encoder that knows its size reserves it first (Reserve), so that the
// fields go in without growing the buffer on the way.
class Writer {
 public:
  explicit Writer(std::vector<BYTE>* out) : m_out(out) {}
  Writer(std::vector<BYTE>* out, size_t reserve) : m_out(out) { Reserve(reserve); }
  // Room for n more bytes.
  void Reserve(size_t n) { m_out->reserve(m_out->size() + n); }
  void U8(BYTE v) { m_out->push_back(v); }
  void U16(WORD v) { BYTE b[2] = {(BYTE)v, (BYTE)(v >> 8)}; Bytes(b, 2); }
  void U32(DWORD v) {
    BYTE b[4] = {(BYTE)v, (BYTE)(v >> 8), (BYTE)(v >> 16), (BYTE)(v >> 24)};
    Bytes(b, 4);
  }
  void I16(SHORT v) { U16((WORD)v); }
  void I32(LONG v) { U32((DWORD)v); }
  void F32(float f) { DWORD u; std::memcpy(&u, &f, 4); U32(u); }
  void Bytes(const void* p, size_t n) {
    if (!n) return;
    size_t at = m_out->size();
    m_out->resize(at + n);
    std::memcpy(m_out->data() + at, p, n);
  }
  void Zero(size_t n) { m_out->insert(m_out->end(), n, 0); }
  // A fixed field of fieldLen bytes: the text cut to fieldLen - 1 bytes, NUL-padded.
  void Text(const char* s, size_t fieldLen) {
    if (fieldLen == 0) return;
    size_t n = s ? std::strlen(s) : 0;
    if (n > fieldLen - 1) n = fieldLen - 1;
    Bytes(s, n);
    Zero(fieldLen - n);
  }

 private:
  std::vector<BYTE>* m_out;
};

// Writes a record of known size into room already made for it (no growth check per field):
// the caller sizes the room for what it writes.
class SpanWriter {
 public:
  explicit SpanWriter(BYTE* p) : m_p(p) {}
  void U8(BYTE v) { *m_p++ = v; }
  void U16(WORD v) {
    m_p[0] = (BYTE)v;
    m_p[1] = (BYTE)(v >> 8);
    m_p += 2;
  }
  void U32(DWORD v) {
    m_p[0] = (BYTE)v;
    m_p[1] = (BYTE)(v >> 8);
    m_p[2] = (BYTE)(v >> 16);
    m_p[3] = (BYTE)(v >> 24);
    m_p += 4;
  }
  void I16(SHORT v) { U16((WORD)v); }
  void I32(LONG v) { U32((DWORD)v); }
  void F32(float f) { DWORD u; std::memcpy(&u, &f, 4); U32(u); }
  void Bytes(const void* p, size_t n) {
    if (n) std::memcpy(m_p, p, n);
    m_p += n;
  }
  BYTE* At() const { return m_p; }

 private:
  BYTE* m_p;
};

}  // namespace wire
