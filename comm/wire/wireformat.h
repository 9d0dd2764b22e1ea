// The frames of the host protocol: the 10-byte request header, the 16-byte answer header, their
// flags and limits, and the checked encoders and decoders that client and quote host share.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win/wintypes.h"

namespace wire {

constexpr size_t kRequestHeadSize = 10;
constexpr size_t kAnswerHeadSize = 16;
constexpr BYTE kRequestMagic = 0xA7;
constexpr BYTE kAnswerMagic = 0xB7;

// Answer flags (byte 1 of the answer header).
constexpr BYTE kFlagError = 0x01;        // the body is an error answer (wirebodies.h)
constexpr BYTE kFlagHello = 0x02;        // the host's greeting, sent once after accept
constexpr BYTE kFlagCompressed = 0x10;   // the body is a zlib stream of rawLen bytes
constexpr BYTE kAnswerFlagsKnown = kFlagError | kFlagHello | kFlagCompressed;

// A request body holds at least its u16 function code and at most what the u16 length holds.
constexpr size_t kMinRequestBody = 2;
constexpr size_t kMaxRequestBody = 0xFFFF;
// An answer body, on the wire and inflated, is at most 4 MiB.
constexpr size_t kMaxAnswerBody = 4u << 20;
// The quote host compresses bodies longer than this unless told otherwise.
constexpr size_t kDefaultCompressAbove = 512;
// The compression level of answer bodies (1 fastest .. 9 smallest), libdeflate's level of the
// same number (its scale is zlib's: about zlib's bytes at each level, in under half the time).
// Level 1 takes under half the CPU of level 6 on snapshot answers for 4 % more bytes.
constexpr int kMinCompressLevel = 1;
constexpr int kMaxCompressLevel = 9;
constexpr int kDefaultCompressLevel = 1;
// What writes the zlib streams: libdeflate (the host's), or zlib's own deflate with states kept
// between bodies (the former way, kept as the benchmarks' alternative). Both are read by zlib.
enum class Compressor : BYTE { Libdeflate, Zlib };

// Byte layouts (little-endian, packed). The header classes below are what the code uses.
#pragma pack(push, 1)
struct RequestHeadRaw {
  BYTE magic;         // kRequestMagic
  BYTE flags;         // 0
  WORD requesterId;
  WORD answerKind;
  BYTE mode;
  WORD bodyLen;       // kMinRequestBody .. kMaxRequestBody
  BYTE check;         // CRC-8 of bytes 0..8
};
struct AnswerHeadRaw {
  BYTE magic;         // kAnswerMagic
  BYTE flags;         // kAnswerFlagsKnown bits only
  WORD function;      // the request's function code (0 for the greeting)
  BYTE check;         // CRC-8 of the other 15 bytes
  WORD requesterId;   // byte 5
  WORD answerKind;    // byte 7
  BYTE mode;          // byte 9
  BYTE wireLen[3];    // body bytes that follow the header
  BYTE rawLen[3];     // body bytes after inflating (= wireLen when not compressed)
};
#pragma pack(pop)
static_assert(sizeof(RequestHeadRaw) == kRequestHeadSize, "request header is 10 bytes");
static_assert(sizeof(AnswerHeadRaw) == kAnswerHeadSize, "answer header is 16 bytes");
static_assert(offsetof(AnswerHeadRaw, requesterId) == 5, "requester id at byte 5");
static_assert(offsetof(AnswerHeadRaw, answerKind) == 7, "answer kind at byte 7");
static_assert(offsetof(AnswerHeadRaw, mode) == 9, "mode byte at byte 9");

struct RequestHead {
  WORD requesterId = 0;
  WORD answerKind = 0;
  BYTE mode = 0;
  WORD bodyLen = 0;
};

struct AnswerHead {
  WORD requesterId = 0;
  WORD answerKind = 0;
  BYTE mode = 0;
  BYTE flags = 0;
  WORD function = 0;
  DWORD wireLen = 0;
  DWORD rawLen = 0;
  bool IsError() const { return (flags & kFlagError) != 0; }
  bool IsHello() const { return (flags & kFlagHello) != 0; }
  bool IsCompressed() const { return (flags & kFlagCompressed) != 0; }
};

// Why a frame was refused.
enum class Fault {
  None = 0,
  Truncated,      // fewer bytes than the header or body needs
  BadMagic,       // not a frame of this protocol
  BadCheck,       // header check byte wrong
  BadFlags,       // unknown or contradictory flag bits
  BadLength,      // a length out of bounds or inconsistent with the flags
  Inflate,        // the compressed body does not inflate to rawLen bytes
  BadBody,        // the body does not hold what its function or kind says
};
const char* FaultText(Fault f);

BYTE Crc8(const BYTE* p, size_t n);

// Headers. The encoders refuse lengths outside the limits (false); the decoders check magic,
// check byte, flags and lengths before anything else reads the frame.
bool EncodeRequestHead(BYTE out[kRequestHeadSize], const RequestHead& h);
Fault DecodeRequestHead(const BYTE* p, size_t n, RequestHead* out);
bool EncodeAnswerHead(BYTE out[kAnswerHeadSize], const AnswerHead& h);
Fault DecodeAnswerHead(const BYTE* p, size_t n, AnswerHead* out);

// A whole request frame (header + body) appended to out. False when the body is too short or
// too long.
bool BuildRequest(std::vector<BYTE>* out, WORD requesterId, WORD answerKind, BYTE mode,
                  const BYTE* body, size_t len);
// A whole answer frame appended to out. The body is deflated at `level` (clamped to 1..9) when
// it is longer than compressAbove and deflating makes it smaller. `h` gives requester, kind,
// mode, function and the error/hello flags; the lengths are filled in. False when the body is
// too long. The compressors are kept in a pool shared by every thread, so an answer costs no
// allocation of their tables.
bool BuildAnswer(std::vector<BYTE>* out, const AnswerHead& h, const BYTE* body, size_t len,
                 size_t compressAbove = kDefaultCompressAbove,
                 int level = kDefaultCompressLevel,
                 Compressor with = Compressor::Libdeflate);

// The body as the decoders read it: inflated into *raw when compressed, else copied. The wire
// length must be h.wireLen.
Fault InflateAnswerBody(const AnswerHead& h, const BYTE* wire, size_t wireLen,
                        std::vector<BYTE>* raw);

// One frame at the front of a byte stream: the frame's size when it is complete, 0 when more
// bytes are needed (*fault None) or when the stream is refused (*fault set).
size_t SplitRequest(const BYTE* data, size_t len, RequestHead* h, Fault* fault);
size_t SplitAnswer(const BYTE* data, size_t len, AnswerHead* h, Fault* fault);

}  // namespace wire
