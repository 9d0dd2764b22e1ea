// The user-rights request and answer (function 4070).
#include "comm/wire/wireuser.h"

#include <cstring>

#include "comm/wire/wirebuf.h"
#include "comm/wire/wireparts.h"

namespace wire {

void EncodeUserRightsRequest(const UserRightsRequest& r, std::vector<BYTE>* body) {
  Writer w(body);
  w.U16(kFuncUserRights);
  w.F32(r.clientVersion);
  w.Text(r.product, kProductField);
  w.U8(r.advanced);
  w.U8(r.hongKong);
  w.U8(r.mode);
  w.U8(r.option);
}

Fault DecodeUserRightsRequest(const BYTE* p, size_t n, UserRightsRequest* out) {
  Reader r(p, n);
  if (!CheckCode(r, kFuncUserRights)) return Fault::BadBody;
  out->clientVersion = r.F32();
  r.Text(out->product, sizeof out->product, kProductField);
  out->advanced = r.U8();
  out->hongKong = r.U8();
  out->mode = r.U8();
  out->option = r.U8();
  return Finish(r);
}

bool ValidRightsLetters(const char* s) {
  size_t n = s ? std::strlen(s) : 0;
  if (n > kRightsField - 1) return false;
  for (size_t i = 0; i < n; ++i) {
    if (s[i] < 'A' || s[i] > 'Z') return false;
  }
  return true;
}

void EncodeUserRightsAnswer(const UserRightsAnswer& a, std::vector<BYTE>* body) {
  Writer w(body);
  w.U8(a.result);
  w.I32(a.userType);
  w.Text(a.rights, kRightsField);
  w.Text(a.message, kRightsMessageField);
}

Fault DecodeUserRightsAnswer(const BYTE* p, size_t n, UserRightsAnswer* out) {
  Reader r(p, n);
  out->result = r.U8();
  out->userType = r.I32();
  r.Text(out->rights, sizeof out->rights, kRightsField);
  r.Text(out->message, sizeof out->message, kRightsMessageField);
  if (Finish(r) != Fault::None || out->result > 1 || !ValidRightsLetters(out->rights))
    return Fault::BadBody;
  return Fault::None;
}

}  // namespace wire
