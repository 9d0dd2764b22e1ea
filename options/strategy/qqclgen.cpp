// The strategy generator.
#include "options/strategy/qqclgen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "datastore/sync/dshelpers.h"
#include "options/contracts/optionchain.h"

namespace {

// Builds option strategy records by sliding fixed leg patterns over a product's option chains. A
// table row names one kind and gives its legs as positions relative to two chosen chain rows, so
// the generator has no code particular to a kind. It fetches one month's chain at a time, tries
// pairs of rows and keeps a combination when the contracts it needs exist. The direction texts are
// handed in by the caller, and their order has to match the indices in the table.
struct LegRule {
  int step;   // row = i for -1, else j + step * d
  BYTE cp, bs;
  LONG volume;
};

struct KindRule {
  const char* name;     // the name, or its head before the direction text
  int text;             // the direction text, -1 none
  int legs;
  LegRule leg[kMaxClLegs];
};

// Rows: -1 stands for i, 0 for j, 1 for j + d, 2 for j + 2d.
constexpr BYTE C = 0, P = 1, BUY = 0, SELL = 1;
// The position in this table is the kind argument, so reordering rows changes what a caller gets.
// The second column indexes the list from QQClDirectionTexts; the iron kinds already carry their
// full name and use -1.
const KindRule kKinds[kQQClGenKinds] = {
    {"蝶式-", 0, 3, {{-1, C, SELL, 1}, {0, C, BUY, 2}, {1, C, SELL, 1}}},
    {"蝶式-", 1, 3, {{-1, P, SELL, 1}, {0, P, BUY, 2}, {1, P, SELL, 1}}},
    {"蝶式-", 2, 3, {{-1, C, BUY, 1}, {0, C, SELL, 2}, {1, C, BUY, 1}}},
    {"蝶式-", 3, 3, {{-1, P, BUY, 1}, {0, P, SELL, 2}, {1, P, BUY, 1}}},
    {"飞鹰-", 0, 4, {{-1, C, SELL, 1}, {0, C, BUY, 1}, {1, C, BUY, 1}, {2, C, SELL, 1}}},
    {"飞鹰-", 1, 4, {{-1, P, SELL, 1}, {0, P, BUY, 1}, {1, P, BUY, 1}, {2, P, SELL, 1}}},
    {"飞鹰-", 2, 4, {{-1, C, BUY, 1}, {0, C, SELL, 1}, {1, C, SELL, 1}, {2, C, BUY, 1}}},
    {"飞鹰-", 3, 4, {{-1, P, BUY, 1}, {0, P, SELL, 1}, {1, P, SELL, 1}, {2, P, BUY, 1}}},
    {"铁蝶-铁蝶突破", -1, 4, {{-1, P, SELL, 1}, {0, P, BUY, 1}, {0, C, BUY, 1}, {1, C, SELL, 1}}},
    {"铁蝶-铁蝶盘整", -1, 4, {{-1, P, BUY, 1}, {0, P, SELL, 1}, {0, C, SELL, 1}, {1, C, BUY, 1}}},
    {"铁鹰-铁鹰突破", -1, 4, {{-1, P, SELL, 1}, {0, P, BUY, 1}, {1, C, BUY, 1}, {2, C, SELL, 1}}},
    {"铁鹰-铁鹰盘整", -1, 4, {{-1, P, BUY, 1}, {0, P, SELL, 1}, {1, C, SELL, 1}, {2, C, BUY, 1}}},
};

}  // namespace

std::vector<std::string> QQClDirectionTexts() {
  const std::string call = GetOptionSideName(TRUE), put = GetOptionSideName(FALSE);
  return {call + "突破", put + "突破", call + "盘整", put + "盘整"};
}

std::vector<QQClRecord> GenerateQQClStrategies(const FuturesProduct* product, int underlying,
                                               int kind, const std::vector<std::string>& texts) {
  std::vector<QQClRecord> out;
  if (!product || kind < 0 || kind >= kQQClGenKinds) return out;
  const KindRule& rule = kKinds[kind];
  char name[50];
  // An index beyond the texts handed in leaves the bare head of the name.
  const char* text = rule.text >= 0 && (size_t)rule.text < texts.size() ? texts[(size_t)rule.text].c_str() : "";
  std::snprintf(name, sizeof name, "%s%s", rule.name, text);
  // The farthest step is the room a pattern needs above j: 1 for both butterfly forms, 2 for both
  // condor forms.
  int maxStep = -1;
  for (int k = 0; k < rule.legs; ++k) maxStep = std::max(maxStep, rule.leg[k].step);

  std::vector<int> calls((size_t)kChainCapacity), puts((size_t)kChainCapacity);
  const int months = std::min<int>(+product->nCount, kProductMonths);
  for (int m = 0; m < months && out.size() < (size_t)kQQClListMax; ++m) {
    const int n = BuildOptionChain(product->nMarket, product->Code, (int)product->lMonthKey[m],
                                   calls.data(), puts.data(), kChainCapacity);
    for (int i = 0; i < n && out.size() < (size_t)kQQClListMax; ++i) {
      // With five rows and maxStep 1, i = 0 gives rows 0-1-2 and 0-2-4, i = 1 gives 1-2-3 and i =
      // 2 gives 2-3-4; i = 0 with j = 3 would need row 6 and ends the loop.
      for (int j = i + 1; j < n; ++j) {
        const int d = j - i;
        if (j + maxStep * d >= n) break;   // the highest row only grows with j
        QQClRecord r;
        std::memset(&r, 0, sizeof r);
        r.index = underlying;
        std::memcpy(r.name, name, sizeof r.name);
        r.legNum = rule.legs;
        bool complete = true;
        for (int k = 0; k < rule.legs && complete; ++k) {
          const LegRule& l = rule.leg[k];
          const int row = l.step < 0 ? i : j + l.step * d;
          const int sec = l.cp == C ? calls[(size_t)row] : puts[(size_t)row];
          // A negative entry means no contract for this side of the row; one such leg discards the
          // whole record below.
          if (sec < 0) complete = false;
          r.legs[k].bs = l.bs;
          r.legs[k].cp = l.cp;
          r.legs[k].index = sec;
          r.legs[k].volume = l.volume;
        }
        if (!complete) continue;
        out.push_back(r);
        if (out.size() >= (size_t)kQQClListMax) break;
      }
    }
  }
  return out;
}
