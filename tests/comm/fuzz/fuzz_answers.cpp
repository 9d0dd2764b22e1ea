// libFuzzer target: a byte stream as the client receives it: answer headers, inflation and every
// answer body decoder of the codec. Nothing may crash or read outside the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "comm/wire/wirebodies.h"
#include "comm/wire/wireformat.h"

namespace {

void DecodeStream(const uint8_t* data, size_t size) {
  std::vector<BYTE> raw;
  size_t at = 0;
  while (at < size) {
    wire::AnswerHead h;
    wire::Fault f;
    size_t n = wire::SplitAnswer(data + at, size - at, &h, &f);
    if (n == 0) break;
    if (wire::InflateAnswerBody(h, data + at + wire::kAnswerHeadSize, h.wireLen, &raw) ==
        wire::Fault::None) {
      const BYTE* b = raw.data();
      size_t len = raw.size();
      wire::HelloBody hello;
      wire::ErrorBody error;
      wire::ServerDateBody date;
      wire::LoginAnswer login;
      wire::CheckUserAnswer check;
      wire::DecodeHello(b, len, &hello);
      wire::DecodeError(b, len, &error);
      wire::DecodeServerDateAnswer(b, len, &date);
      wire::DecodeLoginAnswer(b, len, &login);
      wire::DecodeCheckUserAnswer(b, len, &check);
    }
    at += n;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeStream(data, size);
  // Again with the first header made valid (magic and check byte), so that the inflation and the
  // body decoders see bodies of every shape.
  if (size >= wire::kAnswerHeadSize) {
    std::vector<BYTE> fixed(data, data + size);
    fixed[0] = wire::kAnswerMagic;
    BYTE rest[wire::kAnswerHeadSize - 1];
    for (size_t i = 0, j = 0; i < wire::kAnswerHeadSize; ++i) {
      if (i != 4) rest[j++] = fixed[i];
    }
    fixed[4] = wire::Crc8(rest, sizeof rest);
    DecodeStream(fixed.data(), fixed.size());
  }
  // The decoders on the raw input as well, for bodies that never sit behind a valid header.
  wire::LoginAnswer login;
  wire::DecodeLoginAnswer(data, size, &login);
  wire::HelloBody hello;
  wire::DecodeHello(data, size, &hello);
  return 0;
}
