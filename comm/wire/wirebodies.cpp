// Encoders and checked decoders of the greeting, error, server-date and login bodies.
#include "comm/wire/wirebodies.h"

#include <cstring>

#include "comm/wire/wirebuf.h"
#include "comm/wire/wireparts.h"

namespace wire {

namespace {

// Bytes of a greeting up to and including the realm's length byte; the realm follows and is
// checked apart.
constexpr size_t kHelloFixed = 2 + 2 + kNonceSize + 4 + 1;
constexpr size_t kLoginAltSize = 2 + kLoginUserField + kNonceSize + kLoginKeySize;
// Counts the fields of the function 11 block without the u16 code; the lone 1 is the flags byte.
// The rest of the 280 bytes goes out as zeros.
constexpr size_t kLoginBlockUsed =
    kLoginEditionField + kLoginUserField + 1 + kNonceSize + kLoginKeySize;
static_assert(kLoginBlockUsed <= kLoginBlockSize, "login block fields fit the block");
// In order: result, message, authFlag, the two i32 values, codeTableStale, five single bytes from
// rights to marginAccount, the signature and the u16 host count. A fixed field added to the answer
// must be counted here too.
constexpr size_t kLoginAnswerFixed =
    1 + kLoginMessageField + 1 + 4 + 4 + 1 + 5 + kLoginKeySize + 2;
constexpr size_t kCheckUserAnswerSize = 1 + kLoginMessageField + kLoginKeySize;

// Refuses the space as well, since 0x20 lies below the lower bound. Bytes above 0x7E fail whether
// char is signed or not, because a signed one is negative. An empty string passes, so DecodeHello
// tests the length itself.
bool PrintableAscii(const char* s) {
  for (; *s; ++s) {
    if (*s < 0x21 || *s > 0x7E) return false;
  }
  return true;
}

}  // namespace

// Low byte first: 0x0B 0x00 gives 11. Nothing is consumed, so a decoder can read the code again
// from the same body.
bool RequestFunction(const BYTE* body, size_t len, WORD* code) {
  if (!body || len < 2) return false;
  *code = (WORD)(body[0] | body[1] << 8);
  return true;
}

void EncodeHello(const HelloBody& h, std::vector<BYTE>* body) {
  Writer w(body);
  w.U16(h.revision);
  w.U16(h.hostKind);
  w.Bytes(h.nonce, kNonceSize);
  w.U32(h.iterations);
  // A realm longer than kMaxRealm is cut. An empty one makes a body that DecodeHello refuses, so
  // the caller must set it.
  size_t n = std::strlen(h.realm);
  if (n > kMaxRealm) n = kMaxRealm;
  w.U8((BYTE)n);
  w.Bytes(h.realm, n);
}

Fault DecodeHello(const BYTE* p, size_t n, HelloBody* out) {
  Reader r(p, n);
  if (!r.Need(1, kHelloFixed)) return Fault::BadBody;
  HelloBody h;
  h.revision = r.U16();
  h.hostKind = r.U16();
  r.Bytes(h.nonce, kNonceSize);
  h.iterations = r.U32();
  BYTE len = r.U8();
  // h.realm has one byte more than kMaxRealm, so a length within the limit leaves room for the
  // NUL.
  if (len == 0 || len > kMaxRealm || !r.Need(1, len)) return Fault::BadBody;
  r.Bytes(h.realm, len);
  h.realm[len] = 0;
  if (Finish(r) != Fault::None) return Fault::BadBody;
  // A NUL inside the realm shows as a shorter strlen: the five bytes a, b, NUL, c, d give 2
  // instead of 5. Both iteration limits are themselves accepted.
  if (h.revision != kProtocolRevision || h.hostKind > 1 || std::strlen(h.realm) != len ||
      !PrintableAscii(h.realm) || h.iterations < kMinLoginIterations ||
      h.iterations > kMaxLoginIterations)
    return Fault::BadBody;
  *out = h;
  return Fault::None;
}

void EncodeError(WORD code, const char* text, std::vector<BYTE>* body) {
  Writer w(body);
  w.U16(code);
  // A null text is sent as length 0; Writer::Bytes returns on a zero length before it uses the
  // pointer.
  size_t n = text ? std::strlen(text) : 0;
  if (n > kMaxErrorText) n = kMaxErrorText;
  w.U8((BYTE)n);
  w.Bytes(text, n);
}

Fault DecodeError(const BYTE* p, size_t n, ErrorBody* out) {
  Reader r(p, n);
  ErrorBody e;
  e.code = r.U16();
  BYTE len = r.U8();
  if (!r.ok() || len > kMaxErrorText || !r.Need(1, len)) return Fault::BadBody;
  r.Bytes(e.text, len);
  e.text[len] = 0;
  if (Finish(r) != Fault::None || e.code == 0) return Fault::BadBody;
  *out = e;
  return Fault::None;
}

void EncodeServerDateRequest(std::vector<BYTE>* body) {
  Writer(body).U16(kFuncServerDate);
}

void EncodeServerDateAnswer(const ServerDateBody& d, std::vector<BYTE>* body) {
  Writer w(body);
  w.I32(d.date);
  w.I32(d.time);
  w.U32(d.noticeStamp);
}

Fault DecodeServerDateAnswer(const BYTE* p, size_t n, ServerDateBody* out) {
  Reader r(p, n);
  ServerDateBody d;
  // The three reads need no test between them: once the body runs out the reader stays failed and
  // yields zeros.
  d.date = r.I32();
  d.time = r.I32();
  d.noticeStamp = r.U32();
  if (Finish(r) != Fault::None) return Fault::BadBody;
  if (d.date < 19900101 || d.date > 99991231 || d.time < 0 || d.time > 235959)
    return Fault::BadBody;
  *out = d;
  return Fault::None;
}

bool EncodeLoginRequest(const LoginRequest& q, std::vector<BYTE>* body) {
  Writer w(body);
  switch (q.function) {
    case kFuncLogin: {
      w.U16(kFuncLogin);
      w.Text(q.edition, kLoginEditionField);
      w.Text(q.user, kLoginUserField);
      w.U8(q.flags);
      w.Bytes(q.clientNonce, kNonceSize);
      w.Bytes(q.proof, kLoginKeySize);
      // Fills the block to its fixed size, because DecodeLoginRequest accepts 282 bytes and no
      // other length for function 11.
      w.Zero(kLoginBlockSize - kLoginBlockUsed);
      return true;
    }
    // Both functions share one layout. Edition and flags are not sent, so they decode as their
    // defaults.
    case kFuncCheckUser:
    case kFuncLoginAlt:
      w.U16(q.function);
      w.Text(q.user, kLoginUserField);
      w.Bytes(q.clientNonce, kNonceSize);
      w.Bytes(q.proof, kLoginKeySize);
      return true;
    default:
      return false;
  }
}

Fault DecodeLoginRequest(const BYTE* p, size_t n, LoginRequest* out) {
  Reader r(p, n);
  LoginRequest q;
  q.function = r.U16();
  if (!r.ok()) return Fault::BadBody;
  if (q.function == kFuncLogin) {
    if (n != 2 + kLoginBlockSize) return Fault::BadBody;
    r.Text(q.edition, sizeof q.edition, kLoginEditionField);
    r.Text(q.user, sizeof q.user, kLoginUserField);
    q.flags = r.U8();
    r.Bytes(q.clientNonce, kNonceSize);
    r.Bytes(q.proof, kLoginKeySize);
    r.Skip(kLoginBlockSize - kLoginBlockUsed);
  } else if (q.function == kFuncCheckUser || q.function == kFuncLoginAlt) {
    if (n != kLoginAltSize) return Fault::BadBody;
    r.Text(q.user, sizeof q.user, kLoginUserField);
    r.Bytes(q.clientNonce, kNonceSize);
    r.Bytes(q.proof, kLoginKeySize);
  } else {
    return Fault::BadBody;
  }
  // A login without a user name is refused here; the encoder leaves that check to its caller.
  if (Finish(r) != Fault::None || q.user[0] == 0) return Fault::BadBody;
  *out = q;
  return Fault::None;
}

bool EncodeLoginAnswer(const LoginAnswer& a, std::vector<BYTE>* body) {
  if (a.hosts.size() > kMaxHostEntries) return false;
  Writer w(body);
  w.U8(a.result);
  w.Text(a.message, kLoginMessageField);
  w.U8(a.authFlag);
  w.I32(a.serverDate);
  w.I32(a.hostSeconds);
  w.U8(a.codeTableStale);
  w.U8(a.rights);
  w.U8(a.options);
  w.U8(a.futuresAccount);
  w.U8(a.optionAccount);
  w.U8(a.marginAccount);
  w.Bytes(a.serverSignature, kLoginKeySize);
  w.U16((WORD)a.hosts.size());
  for (const HostEntry& e : a.hosts) {
    w.Text(e.address, sizeof e.address);
    w.U16(e.port);
    w.U16(e.weight);
    w.U16(e.area);
  }
  return true;
}

Fault DecodeLoginAnswer(const BYTE* p, size_t n, LoginAnswer* out) {
  Reader r(p, n);
  if (!r.Need(1, kLoginAnswerFixed)) return Fault::BadBody;
  LoginAnswer a;
  a.result = r.U8();
  r.Text(a.message, sizeof a.message, kLoginMessageField);
  a.authFlag = r.U8();
  a.serverDate = r.I32();
  a.hostSeconds = r.I32();
  a.codeTableStale = r.U8();
  a.rights = r.U8();
  a.options = r.U8();
  a.futuresAccount = r.U8();
  a.optionAccount = r.U8();
  a.marginAccount = r.U8();
  r.Bytes(a.serverSignature, kLoginKeySize);
  WORD count = r.U16();
  // Checked before the resize, so the list takes memory just for entries the body really holds: 3
  // hosts need 78 more bytes.
  if (count > kMaxHostEntries || !r.Need(count, kHostEntrySize)) return Fault::BadBody;
  a.hosts.resize(count);
  for (HostEntry& e : a.hosts) {
    r.Text(e.address, sizeof e.address, sizeof e.address);
    e.port = r.U16();
    e.weight = r.U16();
    e.area = r.U16();
  }
  // The test leaves out codeTableStale, rights and options, so a rights bit without a constant
  // here still reaches the caller.
  if (Finish(r) != Fault::None || a.result > 1 || a.authFlag > 1 || a.futuresAccount > 1 ||
      a.optionAccount > 1 || a.marginAccount > 1)
    return Fault::BadBody;
  *out = std::move(a);
  return Fault::None;
}

void EncodeCheckUserAnswer(const CheckUserAnswer& a, std::vector<BYTE>* body) {
  Writer w(body);
  // Here 0 means accepted, the reverse of LoginAnswer, where 1 does.
  w.U8(a.result);
  w.Text(a.message, kLoginMessageField);
  w.Bytes(a.serverSignature, kLoginKeySize);
}

Fault DecodeCheckUserAnswer(const BYTE* p, size_t n, CheckUserAnswer* out) {
  if (n != kCheckUserAnswerSize) return Fault::BadBody;
  Reader r(p, n);
  CheckUserAnswer a;
  a.result = r.U8();
  r.Text(a.message, sizeof a.message, kLoginMessageField);
  r.Bytes(a.serverSignature, kLoginKeySize);
  if (Finish(r) != Fault::None) return Fault::BadBody;
  *out = a;
  return Fault::None;
}

}  // namespace wire
