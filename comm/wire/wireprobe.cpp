// Encoders and decoder of the status probe and its answer.
#include "comm/wire/wireprobe.h"

#include "comm/wire/wirebuf.h"

namespace wire {

// Writes and reads the small fixed bodies of the probe exchange through Writer and Reader; the
// encoders clear the body first.
void EncodeStatusProbeRequest(WORD function, std::vector<BYTE>* body) {
  body->clear();
  Writer w(body);
  w.U16(function);
}

void EncodeStatusAnswer(const StatusAnswer& a, std::vector<BYTE>* body) {
  body->clear();
  Writer w(body);
  w.I32(a.load);
  w.I32(a.capacity);
}

Fault DecodeStatusAnswer(const BYTE* p, size_t n, StatusAnswer* out) {
  if (n != kStatusAnswerSize) return Fault::BadBody;
  Reader r(p, n);
  StatusAnswer a;
  a.load = r.I32();
  a.capacity = r.I32();
  // Both fields are signed on the wire, hence the sign check; *out stays untouched on failure.
  if (!r.ok() || a.load < 0 || a.capacity < 0) return Fault::BadBody;
  *out = a;
  return Fault::None;
}

}  // namespace wire
