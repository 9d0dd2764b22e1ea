// Bar bodies beside the series functions: the extended host's K-line page (9231) and the quote
// host's day-statistics cache of a security (1351). Shared by the client and the quote host.
#pragma once

#include <vector>

#include "comm/wire/wireext.h"
#include "comm/wire/wireformat.h"
#include "comm/wire/wireseries.h"
#include "records/edayrecs.h"

namespace wire {

constexpr WORD kFuncEdayCache = 1351;     // the day-statistics (eday) records of a security
constexpr WORD kFuncDsKLine = 9231;       // a page of bars of an extended security
constexpr WORD kMaxEdayRecs = 3400;       // records an eday answer holds at most
constexpr size_t kEdayRecSize = kEdayFileRecSize;   // a record of the .cah file

// Price adjustment the extended host applies to the bars it serves.
enum DsAdjust : BYTE { kDsAdjustNone = 0, kDsAdjustForward = 1, kDsAdjustBackward = 2 };

// ---- 9231 request (31 bytes): u16 code, the 10-byte key @2, u16 period @12, u16 multiple @14,
// i32 offset @16 (bars back from the newest), u16 count @20 (1..2000), u32 key1 @22, u32 key2
// @26 (the bar cache's keys, echoed), u8 adjustment @30 (0, 1 or 2).
constexpr size_t kDsKLineRequestSize = 31;
struct DsKLineRequest {
  DsKey key;
  WORD period = 0;
  WORD multiple = 1;
  LONG offset = 0;
  WORD count = 0;
  DWORD key1 = 0;
  DWORD key2 = 0;
  BYTE adjust = kDsAdjustNone;
};
bool EncodeDsKLineRequest(const DsKLineRequest& q, std::vector<BYTE>* body);
// BadBody for another length, a bad key, a count of 0 or above 2000, a negative offset or an
// adjustment above 2.
Fault DecodeDsKLineRequest(const BYTE* p, size_t n, DsKLineRequest* out);

// ---- 9231 answer: the key, u16 period @10, u16 multiple @12, i32 offset @14, u16 bars asked
// @18, u32 key1 @20, u32 key2 @24, u8 adjustment @28, u16 count @29 (at most the bars asked),
// then count 32-byte bars oldest first in the memory form of BarRecord.
struct DsKLineAnswer {
  DsKey key;
  WORD period = 0;
  WORD multiple = 1;
  LONG offset = 0;
  WORD asked = 0;
  DWORD key1 = 0;
  DWORD key2 = 0;
  BYTE adjust = kDsAdjustNone;
  WORD count = 0;
  const BYTE* bars = nullptr;   // into the decoded body
};
bool EncodeDsKLineAnswer(const DsKLineAnswer& a, const void* bars, std::vector<BYTE>* body);
Fault DecodeDsKLineAnswer(const BYTE* p, size_t n, DsKLineAnswer* out);

// A day-statistics record as the answer carries it and the .cah cache file holds it is the first
// kEdayFileRecSize bytes of EdayPackRec (records/edayrecs.h); the values of a group
// are count x scale x 0.00002 lots. The scale and counts that carry the values v[0..n) (lots, not
// negative) within u16 counts:
void PackEdayGroup(const double* v, size_t n, float* scale, WORD* counts);

// ---- 1351 request (10 bytes): u16 code, u16 market @2 (0, 1), char code[6] @4.
bool EncodeEdayRequest(const SecKey& k, std::vector<BYTE>* body);
Fault DecodeEdayRequest(const BYTE* p, size_t n, SecKey* out);
// ---- 1351 answer: u16 market, char code[6], u16 count @8 (at most 3400), then count 88-byte
// records oldest first (i32 date, f32 scale A, f32 scale B, 16 u16 counts A, 16 u16 counts B,
// f32 scale C, 4 u16 counts C); the dates rise.
struct EdayAnswer {
  SecKey key;
  WORD count = 0;
  const BYTE* recs = nullptr;   // into the decoded body
};
bool EncodeEdayAnswer(const SecKey& k, const void* recs, WORD count, std::vector<BYTE>* body);
Fault DecodeEdayAnswer(const BYTE* p, size_t n, EdayAnswer* out);

}  // namespace wire
