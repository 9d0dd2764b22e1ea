// Helpers of the codec tests: the key of a security, as the requests and answers carry it.
#pragma once

#include <cstdio>

#include "comm/wire/wiredata.h"

inline wire::SecKey Key(BYTE market, const char* code) {
  wire::SecKey k;
  k.market = market;
  std::snprintf(k.code, sizeof k.code, "%s", code);
  return k;
}
