// libFuzzer target: a byte stream as the client receives it: answer headers, inflation and every
// answer body decoder of the codec. Nothing may crash or read outside the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "comm/wire/wirebodies.h"
#include "comm/wire/wiredata.h"
#include "comm/wire/wireformat.h"

namespace {

// Every decoder of the login's data bodies.
void DecodeData(const BYTE* b, size_t len) {
  wire::LoginInfoAnswer info;
  wire::UserVerifyAnswer verify;
  std::vector<std::string> msgs;
  wire::NoticeAnswer notice;
  wire::SessionInfoAnswer session;
  wire::CodeInfoAnswer codeInfo;
  wire::CodePageAnswer page;
  std::vector<wire::BaseRecord> base;
  std::vector<wire::ExRightsEntry> exRights;
  wire::FileInfoAnswer file;
  wire::HostStatAnswer stat;
  LONG offset;
  const BYTE* chunk;
  size_t chunkLen;
  wire::DecodeLoginInfoAnswer(b, len, &info);
  wire::DecodeUserVerifyAnswer(b, len, &verify);
  wire::DecodeRemoteMsgAnswer(b, len, &msgs);
  wire::DecodeNoticeAnswer(b, len, &notice);
  wire::DecodeSessionInfoAnswer(b, len, &session);
  wire::DecodeCodeInfoAnswer(b, len, &codeInfo);
  if (wire::DecodeCodePageAnswer(b, len, &page) == wire::Fault::None && page.count) {
    volatile BYTE last = page.recs[(size_t)page.count * wire::kCodeRecSize - 1];
    (void)last;
  }
  wire::DecodeBaseAnswer(b, len, &base);
  wire::DecodeExRightsAnswer(b, len, &exRights);
  wire::DecodeFileInfoAnswer(b, len, &file);
  wire::DecodeFileChunkAnswer(b, len, &offset, &chunk, &chunkLen);
  wire::DecodeHostStatAnswer(b, len, &stat);
}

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
      DecodeData(b, len);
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
  DecodeData(data, size);
  return 0;
}
