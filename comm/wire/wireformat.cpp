// Encoding and checked decoding of request and answer frames; answer bodies are zlib streams
// (written with libdeflate, read with zlib).
#include "comm/wire/wireformat.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstring>
#include <mutex>

namespace wire {

namespace {

void Put16(BYTE* p, WORD v) { p[0] = (BYTE)v; p[1] = (BYTE)(v >> 8); }
void Put24(BYTE* p, DWORD v) { p[0] = (BYTE)v; p[1] = (BYTE)(v >> 8); p[2] = (BYTE)(v >> 16); }
WORD Get16(const BYTE* p) { return (WORD)(p[0] | p[1] << 8); }
DWORD Get24(const BYTE* p) { return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16; }

// CRC-8, polynomial 0x07, initial value 0.
struct Crc8Table {
  BYTE t[256];
  Crc8Table() {
    for (int i = 0; i < 256; ++i) {
      BYTE c = (BYTE)i;
      for (int b = 0; b < 8; ++b) c = (BYTE)((c & 0x80) ? (c << 1) ^ 0x07 : c << 1);
      t[i] = c;
    }
  }
};
const Crc8Table kCrc8;

BYTE AnswerCheck(const BYTE* p) {
  BYTE c = 0;
  for (size_t i = 0; i < kAnswerHeadSize; ++i) {
    if (i != offsetof(AnswerHeadRaw, check)) c = kCrc8.t[c ^ p[i]];
  }
  return c;
}

// Idle compressors by level, ready for the next body. At most kPoolIdle of a level are kept; the
// others are freed when given back. `Ops` allocates and frees one (and makes a given-back one
// ready again: false frees it).
constexpr size_t kPoolIdle = 64;
template <class C, class Ops>
class CompressorPool {
 public:
  ~CompressorPool() {
    for (int level = 0; level <= kMaxCompressLevel; ++level)
      for (C* c : m_idle[level]) Ops::Free(c);
  }
  C* Take(int level) {
    {
      std::lock_guard<std::mutex> g(m_lock);
      std::vector<C*>& idle = m_idle[level];
      if (!idle.empty()) {
        C* c = idle.back();
        idle.pop_back();
        return c;
      }
    }
    return Ops::Alloc(level);
  }
  void Give(int level, C* c) {
    if (Ops::Reset(c)) {
      std::lock_guard<std::mutex> g(m_lock);
      std::vector<C*>& idle = m_idle[level];
      if (idle.size() < kPoolIdle) {
        idle.push_back(c);
        return;
      }
    }
    Ops::Free(c);
  }

 private:
  std::mutex m_lock;
  std::vector<C*> m_idle[kMaxCompressLevel + 1];
};

// libdeflate: a compressor keeps no state between bodies.
struct LibdeflateOps {
  static libdeflate_compressor* Alloc(int level) { return libdeflate_alloc_compressor(level); }
  static bool Reset(libdeflate_compressor*) { return true; }
  static void Free(libdeflate_compressor* c) { libdeflate_free_compressor(c); }
};

// zlib's deflate: a state kept and reset between bodies.
struct ZlibOps {
  static z_stream* Alloc(int level) {
    z_stream* z = new z_stream();
    if (deflateInit(z, level) == Z_OK) return z;
    delete z;
    return nullptr;
  }
  static bool Reset(z_stream* z) { return deflateReset(z) == Z_OK; }
  static void Free(z_stream* z) {
    deflateEnd(z);
    delete z;
  }
};

// Never destroyed: threads may compress at exit.
CompressorPool<libdeflate_compressor, LibdeflateOps>& LibdeflatePool() {
  static auto* pool = new CompressorPool<libdeflate_compressor, LibdeflateOps>;
  return *pool;
}
CompressorPool<z_stream, ZlibOps>& ZlibPool() {
  static auto* pool = new CompressorPool<z_stream, ZlibOps>;
  return *pool;
}

// Compresses body into out[0..cap) as one zlib stream; its length, or 0 when it does not fit.
size_t DeflateInto(Compressor with, int level, const BYTE* body, size_t len, BYTE* out,
                   size_t cap) {
  if (with == Compressor::Zlib) {
    z_stream* z = ZlibPool().Take(level);
    if (!z) return 0;
    z->next_in = const_cast<Bytef*>(body);
    z->avail_in = (uInt)len;
    z->next_out = out;
    z->avail_out = (uInt)cap;
    size_t n = deflate(z, Z_FINISH) == Z_STREAM_END ? cap - z->avail_out : 0;
    ZlibPool().Give(level, z);
    return n;
  }
  libdeflate_compressor* c = LibdeflatePool().Take(level);
  if (!c) return 0;
  size_t n = libdeflate_zlib_compress(c, body, len, out, cap);
  LibdeflatePool().Give(level, c);
  return n;
}

}  // namespace

const char* FaultText(Fault f) {
  switch (f) {
    case Fault::None: return "no fault";
    case Fault::Truncated: return "frame truncated";
    case Fault::BadMagic: return "not a frame of this protocol";
    case Fault::BadCheck: return "header check byte wrong";
    case Fault::BadFlags: return "unknown or contradictory flags";
    case Fault::BadLength: return "length out of bounds";
    case Fault::Inflate: return "compressed body does not inflate";
    case Fault::BadBody: return "body does not match its function";
  }
  return "unknown fault";
}

BYTE Crc8(const BYTE* p, size_t n) {
  BYTE c = 0;
  for (size_t i = 0; i < n; ++i) c = kCrc8.t[c ^ p[i]];
  return c;
}

bool EncodeRequestHead(BYTE out[kRequestHeadSize], const RequestHead& h) {
  if (h.bodyLen < kMinRequestBody) return false;
  out[0] = kRequestMagic;
  out[1] = 0;
  Put16(out + 2, h.requesterId);
  Put16(out + 4, h.answerKind);
  out[6] = h.mode;
  Put16(out + 7, h.bodyLen);
  out[9] = Crc8(out, 9);
  return true;
}

Fault DecodeRequestHead(const BYTE* p, size_t n, RequestHead* out) {
  if (!p || n < kRequestHeadSize) return Fault::Truncated;
  if (p[0] != kRequestMagic) return Fault::BadMagic;
  if (p[9] != Crc8(p, 9)) return Fault::BadCheck;
  if (p[1] != 0) return Fault::BadFlags;
  RequestHead h;
  h.requesterId = Get16(p + 2);
  h.answerKind = Get16(p + 4);
  h.mode = p[6];
  h.bodyLen = Get16(p + 7);
  if (h.bodyLen < kMinRequestBody) return Fault::BadLength;
  if (out) *out = h;
  return Fault::None;
}

bool EncodeAnswerHead(BYTE out[kAnswerHeadSize], const AnswerHead& h) {
  if (h.wireLen > kMaxAnswerBody || h.rawLen > kMaxAnswerBody) return false;
  if (h.flags & ~kAnswerFlagsKnown) return false;
  out[0] = kAnswerMagic;
  out[1] = h.flags;
  Put16(out + 2, h.function);
  Put16(out + 5, h.requesterId);
  Put16(out + 7, h.answerKind);
  out[9] = h.mode;
  Put24(out + 10, h.wireLen);
  Put24(out + 13, h.rawLen);
  out[4] = AnswerCheck(out);
  return true;
}

Fault DecodeAnswerHead(const BYTE* p, size_t n, AnswerHead* out) {
  if (!p || n < kAnswerHeadSize) return Fault::Truncated;
  if (p[0] != kAnswerMagic) return Fault::BadMagic;
  if (p[4] != AnswerCheck(p)) return Fault::BadCheck;
  AnswerHead h;
  h.flags = p[1];
  h.function = Get16(p + 2);
  h.requesterId = Get16(p + 5);
  h.answerKind = Get16(p + 7);
  h.mode = p[9];
  h.wireLen = Get24(p + 10);
  h.rawLen = Get24(p + 13);
  if ((h.flags & ~kAnswerFlagsKnown) || (h.IsError() && h.IsHello())) return Fault::BadFlags;
  if (h.wireLen > kMaxAnswerBody || h.rawLen > kMaxAnswerBody) return Fault::BadLength;
  if (h.IsCompressed() ? (h.wireLen == 0 || h.rawLen == 0) : h.wireLen != h.rawLen)
    return Fault::BadLength;
  if (out) *out = h;
  return Fault::None;
}

bool BuildRequest(std::vector<BYTE>* out, WORD requesterId, WORD answerKind, BYTE mode,
                  const BYTE* body, size_t len) {
  if (!out || !body || len < kMinRequestBody || len > kMaxRequestBody) return false;
  RequestHead h;
  h.requesterId = requesterId;
  h.answerKind = answerKind;
  h.mode = mode;
  h.bodyLen = (WORD)len;
  size_t at = out->size();
  out->resize(at + kRequestHeadSize);
  EncodeRequestHead(out->data() + at, h);
  out->insert(out->end(), body, body + len);
  return true;
}

bool BuildAnswer(std::vector<BYTE>* out, const AnswerHead& fields, const BYTE* body, size_t len,
                 size_t compressAbove, int level, Compressor with) {
  if (!out || len > kMaxAnswerBody || (len && !body)) return false;
  AnswerHead h = fields;
  h.flags &= (BYTE)(kFlagError | kFlagHello);
  h.rawLen = (DWORD)len;
  size_t at = out->size();
  // Room for the body as it is: a deflated body is kept only when it is shorter.
  out->resize(at + kAnswerHeadSize + len);
  BYTE* dest = out->data() + at + kAnswerHeadSize;
  if (len > compressAbove && len > 1) {
    if (level < kMinCompressLevel) level = kMinCompressLevel;
    if (level > kMaxCompressLevel) level = kMaxCompressLevel;
    if (size_t zlen = DeflateInto(with, level, body, len, dest, len - 1)) {
      out->resize(at + kAnswerHeadSize + zlen);
      h.flags |= kFlagCompressed;
      h.wireLen = (DWORD)zlen;
      EncodeAnswerHead(out->data() + at, h);
      return true;
    }
  }
  if (len) std::memcpy(dest, body, len);
  h.wireLen = (DWORD)len;
  EncodeAnswerHead(out->data() + at, h);
  return true;
}

Fault InflateAnswerBody(const AnswerHead& h, const BYTE* wire, size_t wireLen,
                        std::vector<BYTE>* raw) {
  if (wireLen != h.wireLen || (wireLen && !wire)) return Fault::Truncated;
  if (!h.IsCompressed()) {
    raw->assign(wire, wire + wireLen);
    return Fault::None;
  }
  raw->resize(h.rawLen);
  uLongf destLen = h.rawLen;
  uLong srcLen = (uLong)wireLen;
  int r = uncompress2(raw->data(), &destLen, wire, &srcLen);
  if (r != Z_OK || destLen != h.rawLen || srcLen != wireLen) {
    raw->clear();
    return Fault::Inflate;
  }
  return Fault::None;
}

size_t SplitRequest(const BYTE* data, size_t len, RequestHead* h, Fault* fault) {
  *fault = Fault::None;
  if (len < kRequestHeadSize) return 0;
  RequestHead head;
  *fault = DecodeRequestHead(data, len, &head);
  if (*fault != Fault::None) return 0;
  if (len < kRequestHeadSize + head.bodyLen) return 0;
  if (h) *h = head;
  return kRequestHeadSize + head.bodyLen;
}

size_t SplitAnswer(const BYTE* data, size_t len, AnswerHead* h, Fault* fault) {
  *fault = Fault::None;
  if (len < kAnswerHeadSize) return 0;
  AnswerHead head;
  *fault = DecodeAnswerHead(data, len, &head);
  if (*fault != Fault::None) return 0;
  if (len - kAnswerHeadSize < head.wireLen) return 0;
  if (h) *h = head;
  return kAnswerHeadSize + head.wireLen;
}

}  // namespace wire
