// Encoders and checked decoders of the login's data bodies (login information to host
// statistics).
#include "comm/wire/wiredata.h"

#include <cstring>

#include "comm/wire/wirebuf.h"
#include "comm/wire/wireparts.h"

namespace wire {

namespace {

// In order: the served byte, six i32 values (server date and time, then a code date and time for
// each of two markets), two i16 per session pair for both markets, closedDay, snapshotTime and the
// feature bytes. The decoder compares the body length with this sum, so encoder, decoder and
// constant must change together.
constexpr size_t kLoginInfoSize = 1 + 4 * 6 + 2 * kSessionPairs * 4 + 1 + 1 + kFeatureBytes;
// Result, message, level, the f32 version, package, hostPackage, silentUpgrade and the u16 length
// of the notice, whose text follows.
constexpr size_t kVerifyFixed =
    1 + kVerifyMessageField + 1 + 4 + kPackageField + 1 + 1 + 2;
// Two host names and the two session bytes. The length bytes of the two code lists are not
// counted, since ReadShortText checks for them itself.
constexpr size_t kSessionFixed = 2 * kHostNameField + 2;

// u8-length text of at most `cap` bytes.
bool ReadShortText(Reader& r, size_t cap, std::string* out) {
  BYTE len = r.U8();
  if (!r.ok() || len > cap || !r.Need(1, len)) return false;
  // Sizing the string first gives Bytes room for len characters in its buffer.
  out->assign(len, '\0');
  r.Bytes(out->data(), len);
  // A NUL inside the text is refused, as C string code would see a shorter text than the string's
  // size. By then out has already been changed, so callers pass a local object and publish it on
  // success.
  return out->find('\0') == std::string::npos;
}

}  // namespace

void EncodeCodeOnly(WORD function, std::vector<BYTE>* body) { Writer(body).U16(function); }

// Checks the length alone and does not compare the code, so the caller must already know which
// function the body names.
bool IsCodeOnly(const BYTE* p, size_t n) { return p && n == 2; }

bool WriteKeys(const SecKey* keys, size_t n, std::vector<BYTE>* body) {
  Writer w(body);
  for (size_t i = 0; i < n; ++i) {
    // Stops at the first invalid key with the earlier keys already appended; a caller that must
    // keep its body unchanged on failure writes into a buffer of its own.
    if (!ValidKey(keys[i])) return false;
    WriteKey7(w, keys[i]);
  }
  return true;
}

// ---- Login information.

void EncodeLoginInfoAnswer(const LoginInfoAnswer& a, std::vector<BYTE>* body) {
  Writer w(body);
  w.U8(a.served);
  w.I32(a.serverDate);
  w.I32(a.serverTime);
  // The code dates and times of both markets come first, then the session pairs of both; the two
  // loops must stay separate to keep that order.
  for (int m = 0; m < 2; ++m) {
    w.I32(a.codeDate[m]);
    w.I32(a.codeTime[m]);
  }
  for (int m = 0; m < 2; ++m) {
    for (const SessionPair& s : a.sessions[m]) {
      w.I16(s.open);
      w.I16(s.close);
    }
  }
  w.U8(a.closedDay);
  w.U8(a.snapshotTime);
  w.Bytes(a.features, kFeatureBytes);
}

Fault DecodeLoginInfoAnswer(const BYTE* p, size_t n, LoginInfoAnswer* out) {
  if (n != kLoginInfoSize) return Fault::BadBody;
  Reader r(p, n);
  LoginInfoAnswer a;
  a.served = r.U8();
  a.serverDate = r.I32();
  a.serverTime = r.I32();
  for (int m = 0; m < 2; ++m) {
    a.codeDate[m] = r.I32();
    a.codeTime[m] = r.I32();
  }
  for (int m = 0; m < 2; ++m) {
    for (SessionPair& s : a.sessions[m]) {
      s.open = r.I16();
      s.close = r.I16();
      // The limit of 48 * 60 is two days in minutes, so a session may run past midnight: open 1260
      // (21:00) and close 1590 (02:30 the next day) pass. Equal values pass too, so a pair of
      // zeros is accepted.
      if (s.open < 0 || s.close < s.open || s.close > 48 * 60) return Fault::BadBody;
    }
  }
  a.closedDay = r.U8();
  a.snapshotTime = r.U8();
  r.Bytes(a.features, kFeatureBytes);
  if (Finish(r) != Fault::None || a.served > 1 || a.closedDay > 1) return Fault::BadBody;
  // Date and time are checked just when served is 1; an answer with served 0 may leave them zero.
  if (a.served &&
      (a.serverDate < 19900101 || a.serverDate > 99991231 || a.serverTime < 0 ||
       a.serverTime > 235959))
    return Fault::BadBody;
  *out = a;
  return Fault::None;
}

// ---- User verification.

void EncodeUserVerifyRequest(float clientVersion, std::vector<BYTE>* body) {
  Writer w(body);
  w.U16(kFuncUserVerify);
  w.F32(clientVersion);
}

Fault DecodeUserVerifyRequest(const BYTE* p, size_t n, float* clientVersion) {
  if (n != 6) return Fault::BadBody;
  Reader r(p, n);
  // Steps over the function code, which is not compared here; the f32 version starts at byte 2.
  r.U16();
  *clientVersion = r.F32();
  return Finish(r);
}

bool EncodeUserVerifyAnswer(const UserVerifyAnswer& a, std::vector<BYTE>* body) {
  // The limit is tested before the first write, so a refused answer leaves the body as it was.
  if (a.notice.size() > kMaxUpdateNotice) return false;
  Writer w(body);
  w.U8(a.result);
  w.Text(a.message, kVerifyMessageField);
  w.U8(a.level);
  w.F32(a.newVersion);
  w.Text(a.package, kPackageField);
  w.U8(a.hostPackage);
  w.U8(a.silentUpgrade);
  w.U16((WORD)a.notice.size());
  w.Bytes(a.notice.data(), a.notice.size());
  return true;
}

Fault DecodeUserVerifyAnswer(const BYTE* p, size_t n, UserVerifyAnswer* out) {
  Reader r(p, n);
  if (!r.Need(1, kVerifyFixed)) return Fault::BadBody;
  UserVerifyAnswer a;
  a.result = r.U8();
  r.Text(a.message, sizeof a.message, kVerifyMessageField);
  a.level = r.U8();
  a.newVersion = r.F32();
  r.Text(a.package, sizeof a.package, kPackageField);
  a.hostPackage = r.U8();
  a.silentUpgrade = r.U8();
  WORD len = r.U16();
  // Tested before the notice is sized, so its memory is bounded by kMaxUpdateNotice and by the
  // bytes left in the body.
  if (len > kMaxUpdateNotice || !r.Need(1, len)) return Fault::BadBody;
  a.notice.assign(len, '\0');
  r.Bytes(a.notice.data(), len);
  // newVersion != newVersion holds just for a NaN. It is refused because every ordered comparison
  // with a NaN is false, which would mislead a version test.
  if (Finish(r) != Fault::None || a.result > 1 || a.hostPackage > 1 || a.silentUpgrade > 1 ||
      a.newVersion != a.newVersion || a.notice.find('\0') != std::string::npos)
    return Fault::BadBody;
  *out = std::move(a);
  return Fault::None;
}

// ---- Remote messages.

bool EncodeRemoteMsgAnswer(const std::vector<std::string>& msgs, std::vector<BYTE>* body) {
  if (msgs.size() > kMaxRemoteMsgs) return false;
  Writer w(body);
  w.U8((BYTE)msgs.size());
  for (const std::string& m : msgs) {
    // The length travels in one byte, so 256 would be written as 0. A NUL is refused because
    // ReadShortText would reject the whole answer for it. On false the count and the earlier
    // messages are already in the body, so the caller must drop it.
    if (m.size() > 255 || m.find('\0') != std::string::npos) return false;
    w.U8((BYTE)m.size());
    w.Bytes(m.data(), m.size());
  }
  return true;
}

Fault DecodeRemoteMsgAnswer(const BYTE* p, size_t n, std::vector<std::string>* out) {
  Reader r(p, n);
  BYTE count = r.U8();
  if (!r.ok() || count > kMaxRemoteMsgs) return Fault::BadBody;
  std::vector<std::string> msgs(count);
  for (std::string& m : msgs) {
    // One bad message refuses the whole list, and out keeps its former content because the
    // messages are collected in a local vector.
    if (!ReadShortText(r, 255, &m)) return Fault::BadBody;
  }
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *out = std::move(msgs);
  return Fault::None;
}

// ---- Notice.

bool EncodeNoticeAnswer(const NoticeAnswer& a, std::vector<BYTE>* body) {
  if (a.text.size() > kMaxNoticeText) return false;
  Writer w(body);
  w.U32(a.stamp);
  w.U16((WORD)a.text.size());
  w.Bytes(a.text.data(), a.text.size());
  return true;
}

Fault DecodeNoticeAnswer(const BYTE* p, size_t n, NoticeAnswer* out) {
  Reader r(p, n);
  NoticeAnswer a;
  a.stamp = r.U32();
  WORD len = r.U16();
  // The u16 length can name more than the limit or more than the body holds; both are ruled out
  // before the text is sized.
  if (!r.ok() || len > kMaxNoticeText || !r.Need(1, len)) return Fault::BadBody;
  a.text.assign(len, '\0');
  r.Bytes(a.text.data(), len);
  if (Finish(r) != Fault::None || a.text.find('\0') != std::string::npos) return Fault::BadBody;
  *out = std::move(a);
  return Fault::None;
}

// ---- Session information.

bool EncodeSessionInfoAnswer(const SessionInfoAnswer& a, std::vector<BYTE>* body) {
  // Both lists are measured before anything is written, so a refusal leaves the body untouched.
  if (a.noLimitCodes.size() > kMaxCodeList || a.hiddenFinanceCodes.size() > kMaxCodeList)
    return false;
  Writer w(body);
  w.Text(a.hostName, kHostNameField);
  w.Text(a.hostName2, kHostNameField);
  w.Bytes(a.sessionBytes, 2);
  w.U8((BYTE)a.noLimitCodes.size());
  w.Bytes(a.noLimitCodes.data(), a.noLimitCodes.size());
  w.U8((BYTE)a.hiddenFinanceCodes.size());
  w.Bytes(a.hiddenFinanceCodes.data(), a.hiddenFinanceCodes.size());
  return true;
}

Fault DecodeSessionInfoAnswer(const BYTE* p, size_t n, SessionInfoAnswer* out) {
  Reader r(p, n);
  if (!r.Need(1, kSessionFixed)) return Fault::BadBody;
  SessionInfoAnswer a;
  r.Text(a.hostName, sizeof a.hostName, kHostNameField);
  r.Text(a.hostName2, sizeof a.hostName2, kHostNameField);
  r.Bytes(a.sessionBytes, 2);
  // The || operators run from left to right, which keeps the wire order: the second list starts
  // where the first one ended, and Finish must come after both.
  if (!ReadShortText(r, kMaxCodeList, &a.noLimitCodes) ||
      !ReadShortText(r, kMaxCodeList, &a.hiddenFinanceCodes) || Finish(r) != Fault::None)
    return Fault::BadBody;
  *out = std::move(a);
  return Fault::None;
}

// ---- Code tables.

void EncodeCodeInfoRequest(BYTE market, WORD start, LONG serverDate, std::vector<BYTE>* body) {
  // Nine bytes: u16 code, u8 market, u16 start, i32 date. A code page request is also nine bytes
  // long, so the length cannot tell the two apart; the function code does.
  Writer w(body);
  w.U16(kFuncCodeTableInfo);
  w.U8(market);
  w.U16(start);
  w.I32(serverDate);
}

Fault DecodeCodeInfoRequest(const BYTE* p, size_t n, CodeInfoRequest* out) {
  if (n != 9) return Fault::BadBody;
  Reader r(p, n);
  r.U16();
  CodeInfoRequest q;
  q.market = r.U8();
  q.start = r.U16();
  q.serverDate = r.I32();
  // Market is limited to 0 and 1. The start is not bounded here, so whoever uses it must compare
  // it with the table's size.
  if (Finish(r) != Fault::None || q.market > 1) return Fault::BadBody;
  *out = q;
  return Fault::None;
}

void EncodeCodeInfoAnswer(const CodeInfoAnswer& a, std::vector<BYTE>* body) {
  Writer w(body);
  w.U8(a.market);
  w.I32(a.count);
  w.I32(a.tableDate);
  w.I32(a.tableTime);
}

Fault DecodeCodeInfoAnswer(const BYTE* p, size_t n, CodeInfoAnswer* out) {
  Reader r(p, n);
  CodeInfoAnswer a;
  // The fields are read without a length test first; a short body yields zeros and a failed
  // reader, which is looked at once after the last read.
  a.market = r.U8();
  a.count = r.I32();
  a.tableDate = r.I32();
  a.tableTime = r.I32();
  // The index scheme holds fewer than 20000 securities of both markets together.
  if (Finish(r) != Fault::None || a.market > 1 || a.count < 0 || a.count >= 20000)
    return Fault::BadBody;
  *out = a;
  return Fault::None;
}

void EncodeCodePageRequest(const CodePageRequest& q, std::vector<BYTE>* body) {
  Writer w(body);
  // The function is taken from the request because two codes share this layout, kFuncCodeTable and
  // kFuncCodeTableSlow. The decoder accepts no other.
  w.U16(q.function);
  w.U8(q.market);
  w.U32(q.start);
  w.U16(q.count);
}

Fault DecodeCodePageRequest(const BYTE* p, size_t n, CodePageRequest* out) {
  if (n != 9) return Fault::BadBody;
  Reader r(p, n);
  CodePageRequest q;
  q.function = r.U16();
  q.market = r.U8();
  q.start = r.U32();
  // The count is passed on as received, without a test against kCodePageMax; the answer decoder
  // does enforce that limit, so the code that builds a page has to keep to it.
  q.count = r.U16();
  if (Finish(r) != Fault::None || q.market > 1 ||
      (q.function != kFuncCodeTable && q.function != kFuncCodeTableSlow))
    return Fault::BadBody;
  *out = q;
  return Fault::None;
}

void EncodeCodePageAnswer(BYTE market, DWORD start, const CodeTableRec* recs, WORD count,
                          std::vector<BYTE>* body) {
  Writer w(body);
  w.U8(market);
  w.U32(start);
  w.U16(count);
  // The records go out as they lie in memory, so CodeTableRec must have exactly the wire layout
  // and kCodeRecSize bytes. The caller keeps count within kCodePageMax, because
  // DecodeCodePageAnswer refuses more.
  w.Bytes(recs, (size_t)count * kCodeRecSize);
}

Fault DecodeCodePageAnswer(const BYTE* p, size_t n, CodePageAnswer* out) {
  Reader r(p, n);
  CodePageAnswer a;
  a.market = r.U8();
  a.start = r.U32();
  a.count = r.U16();
  // The records must fill the rest of the body exactly, neither less nor more, which takes the
  // place of a closing Finish. The size_t cast makes the product in that type.
  if (!r.ok() || a.market > 1 || a.count > kCodePageMax ||
      r.left() != (size_t)a.count * kCodeRecSize)
    return Fault::BadBody;
  // The records are not copied: recs points into the body passed in, which must outlive the
  // answer.
  a.recs = p + r.pos();
  *out = a;
  return Fault::None;
}

// ---- Key lists.

bool EncodeKeyListRequest(WORD function, const SecKey* keys, size_t n, std::vector<BYTE>* body) {
  // A function other than the two gets the ex-rights limit here, which does no harm, as the next
  // test refuses it.
  size_t limit = function == kFuncBaseData ? kMaxBaseKeys : kMaxExRightsKeys;
  if ((function != kFuncBaseData && function != kFuncExRights) || n == 0 || n > limit)
    return false;
  // The request is built apart because WriteKeys can fail after some keys are written; body is
  // extended just when all of them are valid.
  std::vector<BYTE> b;
  Writer w(&b);
  w.U16(function);
  w.U16((WORD)n);
  if (!WriteKeys(keys, n, &b)) return false;
  body->insert(body->end(), b.begin(), b.end());
  return true;
}

Fault DecodeKeyListRequest(const BYTE* p, size_t n, WORD function, std::vector<SecKey>* out) {
  size_t limit = function == kFuncBaseData ? kMaxBaseKeys : kMaxExRightsKeys;
  Reader r(p, n);
  // A body too short for the code reads as 0, which differs from both key-list functions and so is
  // refused.
  if (r.U16() != function) return Fault::BadBody;
  WORD count = r.U16();
  // The count must match the remaining bytes exactly: 3 keys need 21 bytes after the 4-byte head,
  // 25 in all. This also bounds the vector sized next.
  if (!r.ok() || count == 0 || count > limit || r.left() != (size_t)count * kKeySize7)
    return Fault::BadBody;
  std::vector<SecKey> keys(count);
  for (SecKey& k : keys) {
    if (!ReadKey7(r, &k)) return Fault::BadBody;
  }
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *out = std::move(keys);
  return Fault::None;
}

// ---- Base data.

bool EncodeBaseAnswer(const std::vector<BaseRecord>& recs, std::vector<BYTE>* body) {
  if (recs.size() > kMaxBaseKeys) return false;
  Writer w(body);
  w.U16((WORD)recs.size());
  for (const BaseRecord& b : recs) {
    // An invalid key ends the encoding with earlier records already in the body, so the caller
    // must discard the body on false.
    if (!ValidKey(b.key)) return false;
    WriteKey7(w, b.key);
    // From here to the figures the order must mirror DecodeBaseAnswer. Each record takes 29 bytes,
    // key included, plus 4 for each figure, and kBaseRecSize has to equal that sum or the decoder
    // refuses the answer.
    w.I16(b.version);
    w.F32(b.ltag);
    w.I16(b.region);
    w.I16(b.industry);
    w.I32(b.updateDate);
    w.I32(b.listDate);
    w.F32(b.reportMonths);
    for (float f : b.figures) w.F32(f);
  }
  return true;
}

Fault DecodeBaseAnswer(const BYTE* p, size_t n, std::vector<BaseRecord>* out) {
  Reader r(p, n);
  WORD count = r.U16();
  // Records have one fixed size, so this single comparison proves that the reads in the loop
  // cannot run out. A count of 0 with nothing behind it passes and gives an empty list.
  if (!r.ok() || count > kMaxBaseKeys || r.left() != (size_t)count * kBaseRecSize)
    return Fault::BadBody;
  std::vector<BaseRecord> recs(count);
  for (BaseRecord& b : recs) {
    if (!ReadKey7(r, &b.key)) return Fault::BadBody;
    b.version = r.I16();
    b.ltag = r.F32();
    b.region = r.I16();
    b.industry = r.I16();
    b.updateDate = r.I32();
    b.listDate = r.I32();
    b.reportMonths = r.F32();
    for (float& f : b.figures) f = r.F32();
  }
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *out = std::move(recs);
  return Fault::None;
}

// ---- Ex-rights.

bool EncodeExRightsAnswer(const std::vector<ExRightsEntry>& entries, std::vector<BYTE>* body) {
  if (entries.size() > kMaxExRightsKeys) return false;
  Writer w(body);
  w.U16((WORD)entries.size());
  for (const ExRightsEntry& e : entries) {
    // Tested entry by entry while writing; a false return therefore can leave the u16 count and
    // earlier entries in the body.
    if (!ValidKey(e.key) || e.events.size() > kMaxEventsPerSecurity) return false;
    WriteKey7(w, e.key);
    w.I16(e.version);
    w.U16((WORD)e.events.size());
    for (const ExRightsEvent& v : e.events) {
      w.I32(v.date);
      w.U8(v.category);
      // The floats are sent as they are for every category; their meaning is not looked at here.
      for (float f : v.f) w.F32(f);
    }
  }
  return true;
}

Fault DecodeExRightsAnswer(const BYTE* p, size_t n, std::vector<ExRightsEntry>* out) {
  Reader r(p, n);
  WORD count = r.U16();
  if (!r.ok() || count > kMaxExRightsKeys) return Fault::BadBody;
  // Entries vary in length, so the total cannot be checked against the count up front. The limit
  // above bounds this vector, and each entry then proves its own bytes.
  std::vector<ExRightsEntry> entries(count);
  for (ExRightsEntry& e : entries) {
    if (!ReadKey7(r, &e.key)) return Fault::BadBody;
    e.version = r.I16();
    WORD events = r.U16();
    // Need divides the bytes left by the event size, so a large count cannot overflow. It has to
    // precede the resize, which would otherwise make room for events that the body does not hold.
    if (!r.ok() || events > kMaxEventsPerSecurity || !r.Need(events, kExEventSize))
      return Fault::BadBody;
    e.events.resize(events);
    for (ExRightsEvent& v : e.events) {
      v.date = r.I32();
      v.category = r.U8();
      for (float& f : v.f) f = r.F32();
    }
  }
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *out = std::move(entries);
  return Fault::None;
}

// ---- Files.

bool EncodeFileInfoRequest(const char* name, std::vector<BYTE>* body) {
  size_t len = name ? std::strlen(name) : 0;
  // An overlong name is refused here because Writer::Text would cut it silently and the request
  // would then name another file.
  if (len == 0 || len >= kFileInfoNameField) return false;
  Writer w(body);
  w.U16(kFuncFileInfo);
  w.Text(name, kFileInfoNameField);
  return true;
}

Fault DecodeFileInfoRequest(const BYTE* p, size_t n, std::string* name) {
  if (n != 2 + kFileInfoNameField) return Fault::BadBody;
  Reader r(p, n);
  r.U16();
  // The extra byte makes an unterminated field visible. With 40 characters and no NUL, Text copies
  // all 40 and strlen gives 40, which is refused; a 40-byte buffer would cut it to 39 and hide the
  // fault.
  char buf[kFileInfoNameField + 1];
  r.Text(buf, sizeof buf, kFileInfoNameField);
  // The field keeps a NUL after at most 39 characters.
  if (Finish(r) != Fault::None || std::strlen(buf) >= kFileInfoNameField || !buf[0])
    return Fault::BadBody;
  *name = buf;
  return Fault::None;
}

void EncodeFileInfoAnswer(const FileInfoAnswer& a, std::vector<BYTE>* body) {
  Writer w(body);
  w.I32(a.length);
  w.U8(a.md5Flag);
  // The zeroed local buffer gives the field its fixed size whatever a.md5 holds: without the flag
  // it goes out as zeros, and behind a shorter digest the rest stays zero.
  char md5[kMd5TextSize] = {};
  if (a.md5Flag) std::memcpy(md5, a.md5, TextLen(a.md5, kMd5TextSize));
  w.Bytes(md5, kMd5TextSize);
}

Fault DecodeFileInfoAnswer(const BYTE* p, size_t n, FileInfoAnswer* out) {
  if (n != 4 + 1 + kMd5TextSize) return Fault::BadBody;
  Reader r(p, n);
  FileInfoAnswer a;
  a.length = r.I32();
  a.md5Flag = r.U8();
  r.Bytes(a.md5, kMd5TextSize);
  // The field has no NUL on the wire, so one is added behind its last character.
  a.md5[kMd5TextSize] = 0;
  if (Finish(r) != Fault::None || a.md5Flag > 1) return Fault::BadBody;
  if (a.md5Flag) {
    for (size_t i = 0; i < kMd5TextSize; ++i) {
      char c = a.md5[i];
      // Just lower-case hex digits pass. An upper-case digit fails, and so does a NUL, which means
      // that a digest shorter than the field is refused.
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return Fault::BadBody;
    }
  } else {
    // Without the flag whatever the field carried is dropped, so the caller sees an empty text.
    a.md5[0] = 0;
  }
  *out = a;
  return Fault::None;
}

bool EncodeFileChunkRequest(const FileChunkRequest& q, std::vector<BYTE>* body) {
  // A NUL inside the name would end it early in Text, which works on c_str(), so such a name is
  // refused. Offset and chunk size are left to the caller; the decoder refuses a negative offset
  // and a chunk size of 0 or less.
  if (q.name.empty() || q.name.size() >= kFileChunkNameField ||
      q.name.find('\0') != std::string::npos)
    return false;
  Writer w(body);
  w.U16(kFuncFileChunk);
  w.I32(q.offset);
  w.I32(q.chunkSize);
  w.Text(q.name.c_str(), kFileChunkNameField);
  return true;
}

Fault DecodeFileChunkRequest(const BYTE* p, size_t n, FileChunkRequest* out) {
  // The 10 bytes before the name are the u16 code, the i32 offset and the i32 chunk size.
  if (n != 10 + kFileChunkNameField) return Fault::BadBody;
  Reader r(p, n);
  r.U16();
  FileChunkRequest q;
  q.offset = r.I32();
  q.chunkSize = r.I32();
  // One byte longer than the field, for the same reason as in DecodeFileInfoRequest: a name
  // without its NUL reaches the full field length and is refused.
  char buf[kFileChunkNameField + 1];
  r.Text(buf, sizeof buf, kFileChunkNameField);
  if (Finish(r) != Fault::None || !buf[0] || std::strlen(buf) >= kFileChunkNameField ||
      q.offset < 0 || q.chunkSize <= 0)
    return Fault::BadBody;
  q.name = buf;
  *out = std::move(q);
  return Fault::None;
}

void EncodeFileChunkAnswer(LONG offset, const BYTE* data, size_t len, std::vector<BYTE>* body) {
  Writer w(body);
  w.I32(offset);
  // No length is written, since the data is simply the rest of the body. With len 0 the answer is
  // the offset alone, which the decoder accepts as an empty chunk.
  if (len) w.Bytes(data, len);
}

Fault DecodeFileChunkAnswer(const BYTE* p, size_t n, LONG* offset, const BYTE** data,
                            size_t* len) {
  Reader r(p, n);
  LONG off = r.I32();
  // There is no closing Finish because the bytes left are the payload. The caller gets a pointer
  // into the body instead of a copy, so the body must live as long as the data is used.
  if (!r.ok() || off < 0 || r.left() > (size_t)kFileChunkSize) return Fault::BadBody;
  *offset = off;
  *len = r.left();
  *data = p + r.pos();
  return Fault::None;
}

// ---- Host statistics.

bool EncodeHostStatAnswer(const HostStatAnswer& a, std::vector<BYTE>* body) {
  if (a.text.size() > kMaxHostStatText) return false;
  Writer w(body);
  w.Text(a.hostName, kHostNameField);
  w.U32(a.usersNow);
  w.U32(a.usersToday);
  w.U32(a.loginsTotal);
  // The number of lists is not sent; both sides loop over the same array, so changing its size
  // changes the wire format.
  for (const auto& list : a.lists) {
    // The host name and the counters are written by now, so a false return leaves a partial body
    // that the caller must drop.
    if (list.size() > kMaxHostStatEntries) return false;
    w.U16((WORD)list.size());
    for (const HostStatEntry& e : list) {
      if (!ValidKey(e.key)) return false;
      WriteKey7(w, e.key);
      w.U32(e.value);
    }
  }
  w.U16((WORD)a.text.size());
  w.Bytes(a.text.data(), a.text.size());
  return true;
}

Fault DecodeHostStatAnswer(const BYTE* p, size_t n, HostStatAnswer* out) {
  Reader r(p, n);
  HostStatAnswer a;
  r.Text(a.hostName, sizeof a.hostName, kHostNameField);
  a.usersNow = r.U32();
  a.usersToday = r.U32();
  a.loginsTotal = r.U32();
  for (auto& list : a.lists) {
    WORD count = r.U16();
    // An entry is a 7-byte key and a u32 value, so 2 entries need 22 more bytes. The count is
    // settled before the list is resized.
    if (!r.ok() || count > kMaxHostStatEntries || !r.Need(count, kKeySize7 + 4))
      return Fault::BadBody;
    list.resize(count);
    for (HostStatEntry& e : list) {
      if (!ReadKey7(r, &e.key)) return Fault::BadBody;
      e.value = r.U32();
    }
  }
  WORD len = r.U16();
  // The text length stands behind the last list, so it can be found just after every list has been
  // read in full.
  if (!r.ok() || len > kMaxHostStatText || !r.Need(1, len)) return Fault::BadBody;
  a.text.assign(len, '\0');
  r.Bytes(a.text.data(), len);
  if (Finish(r) != Fault::None || a.text.find('\0') != std::string::npos) return Fault::BadBody;
  *out = std::move(a);
  return Fault::None;
}

}  // namespace wire
