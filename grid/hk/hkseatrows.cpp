// The side lists of the broker-seat tracking.
#include "grid/hk/hkseatrows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

struct Entry {
  int level, security;
  const wire::DsSeatStock* e;
};

void Emit(const std::vector<Entry>& list, bool sellSide, std::string (*nameOf)(int),
          std::vector<SeatSideRow>* out) {
  out->clear();
  int last = 0;
  for (const Entry& x : list) {
    if (x.level != last) {
      last = x.level;
      const int heading = sellSide ? x.level - 1 : x.level + 1;
      if (heading != 0) {
        SeatSideRow h;
        char text[16];
        std::snprintf(text, sizeof text, "%dS", heading);
        h.code = text;
        out->push_back(h);
      }
    }
    SeatSideRow r;
    r.security = x.security;
    r.code.assign(x.e->code, strnlen(x.e->code, sizeof x.e->code));
    r.name = nameOf ? nameOf(x.security) : std::string();
    char price[32];
    if (x.e->price > 0.0001f)
      std::snprintf(price, sizeof price, "%.3f", x.e->price);
    else
      std::snprintf(price, sizeof price, "--");
    r.price = price;
    out->push_back(r);
  }
}

}  // namespace

void BuildSeatSideRows(const wire::DsSeatStock* entries, int n,
                       int (*indexOf)(int market, const char* code),
                       std::string (*nameOf)(int security),
                       std::vector<SeatSideRow>* sell, std::vector<SeatSideRow>* buy) {
  std::vector<Entry> s, b;
  n = std::clamp(n, 0, kSeatAnswerMax);
  for (int i = 0; i < n; ++i) {
    const wire::DsSeatStock& e = entries[i];
    char code[sizeof e.code + 1] = {};
    std::memcpy(code, e.code, strnlen(e.code, sizeof e.code));
    const int security = indexOf ? indexOf(e.market, code) : -1;
    if (security < 0 || e.level == 0) continue;
    (e.level > 0 ? s : b).push_back({e.level, security, &e});
  }
  // Sell: levels 1, 2, ...; buy: -1, -2, ...; then by security.
  std::stable_sort(s.begin(), s.end(), [](const Entry& x, const Entry& y) {
    return x.level != y.level ? x.level < y.level : x.security < y.security;
  });
  std::stable_sort(b.begin(), b.end(), [](const Entry& x, const Entry& y) {
    return x.level != y.level ? x.level > y.level : x.security < y.security;
  });
  Emit(s, true, nameOf, sell);
  Emit(b, false, nameOf, buy);
}
