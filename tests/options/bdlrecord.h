// A custom volatility record of the tests: an underlying with its months (YYYYMM) and
// volatilities in percent.
#pragma once

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "options/contracts/customvol.h"

inline QQBdlSetRecord BdlRecord(short market, const char* code,
                                const std::vector<std::pair<int, float>>& months) {
  QQBdlSetRecord r;
  std::memset(&r, 0, sizeof r);
  r.setcode = market;
  std::snprintf(r.code, sizeof r.code, "%s", code);
  r.n = static_cast<LONG>(months.size());
  for (size_t i = 0; i < months.size() && i < static_cast<size_t>(kBdlSetMonths); ++i) {
    r.months[i] = months[i].first;
    r.vols[i] = months[i].second;
  }
  return r;
}
