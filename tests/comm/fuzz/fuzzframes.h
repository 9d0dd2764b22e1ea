// What the host's fuzz targets ask of whatever the host answered: whole answer frames, one after
// another, each body inflating to its stated length. A breach stops the run.
#pragma once

#include <vector>

#include "comm/wire/wireformat.h"

inline void CheckAnswerFrames(const std::vector<BYTE>& out) {
  std::vector<BYTE> raw;
  size_t at = 0;
  while (at < out.size()) {
    wire::AnswerHead h;
    wire::Fault f;
    size_t n = wire::SplitAnswer(out.data() + at, out.size() - at, &h, &f);
    if (n == 0) __builtin_trap();
    if (wire::InflateAnswerBody(h, out.data() + at + wire::kAnswerHeadSize, h.wireLen, &raw) !=
        wire::Fault::None)
      __builtin_trap();
    at += n;
  }
}
