// The status probe of the fastest-host search: the request (function 21 on the quote host, 9301
// on the extended host; 12 bytes with its header) and the host's answer (load and capacity).
#pragma once

#include <vector>

#include "comm/wire/wireformat.h"

namespace wire {

constexpr WORD kFuncDsStatusProbe = 9301;   // the extended host's status probe
// The answer kind the probes ask for; probes run on connections of their own.
constexpr WORD kKindStatusProbe = 150;
// The request body is the function code alone: 12 bytes with the request header.
constexpr size_t kStatusProbeRequestSize = kRequestHeadSize + 2;
constexpr size_t kStatusAnswerSize = 8;

struct StatusAnswer {
  LONG load = 0;       // clients the host serves now
  LONG capacity = 0;   // clients the host serves at most
};

// The request body of function 21 or 9301.
void EncodeStatusProbeRequest(WORD function, std::vector<BYTE>* body);
void EncodeStatusAnswer(const StatusAnswer& a, std::vector<BYTE>* body);
// BadBody unless the answer is exactly kStatusAnswerSize bytes with load and capacity not
// negative.
Fault DecodeStatusAnswer(const BYTE* p, size_t n, StatusAnswer* out);

}  // namespace wire
