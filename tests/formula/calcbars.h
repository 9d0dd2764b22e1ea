// Day bars for the selection tests: served to the formula engine by code through its data
// callback (recording the data types asked), and random walks of them from 2020-01-01.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "extlibs/vandel/vandel.h"
#include "formula/condselect.h"

struct Bars {
  static inline std::map<std::string, std::vector<CalcBarRecord>> series;   // by code
  static inline std::mutex mu;
  static inline std::vector<int> types;   // data types asked, in order

  static int Data(char* code, short, short type, void* buf, short count, tag_NTime, tag_NTime, BYTE,
                  DWORD_PTR reserved) {
    {
      std::lock_guard<std::mutex> lock(mu);
      types.push_back(type);
    }
    if (type > 24) return 0;
    auto it = series.find(code ? code : "");
    if (it == series.end()) return 0;
    const int n = static_cast<int>(it->second.size());
    if (count == -1 || !buf) return n;
    const int cap = reserved ? static_cast<int>(reserved) : count;
    const int take = std::min(cap, n);
    std::memcpy(buf, it->second.data() + (n - take), static_cast<size_t>(take) * sizeof(CalcBarRecord));
    return take;
  }
};

// The date of bar i: 28 days a month, twelve months a year, from 2020-01-01.
inline LONG WalkDate(int i) {
  return (2020 + i / 336) * 10000L + (i / 28 % 12 + 1) * 100L + (i % 28 + 1);
}

// A random walk of the seed, one bar a day.
inline std::vector<CalcBarRecord> Walk(unsigned seed, int n) {
  std::vector<CalcBarRecord> out(static_cast<size_t>(n));
  double price = 10 + seed % 17;
  unsigned s = seed * 2654435761u + 1;
  for (int i = 0; i < n; ++i) {
    s = s * 1103515245u + 12345u;
    price *= 1.0 + ((static_cast<int>((s >> 16) % 2001) - 1000) / 1000.0) * 0.03;
    CalcBarRecord& b = out[static_cast<size_t>(i)];
    b = CalcBarRecord{};
    const LONG d = WalkDate(i);
    b.time.year = static_cast<WORD>(d / 10000);
    b.time.month = static_cast<BYTE>(d / 100 % 100);
    b.time.day = static_cast<BYTE>(d % 100);
    b.fOpen = b.fHigh = b.fLow = b.fClose = static_cast<float>(price);
    b.fVolume = 1000;
  }
  return out;
}

// n Shanghai targets 600000 up, indices from 1000, each with a walk of `bars` days served.
inline std::vector<CondTarget> WalkMarket(int n, int bars) {
  std::vector<CondTarget> t;
  for (int i = 0; i < n; ++i) {
    CondTarget c = {};
    c.index = 1000 + i;
    std::snprintf(c.code, sizeof c.code, "%06d", 600000 + i);
    c.market = 1;
    Bars::series[c.code] = Walk(static_cast<unsigned>(i + 1), bars);
    t.push_back(c);
  }
  return t;
}
