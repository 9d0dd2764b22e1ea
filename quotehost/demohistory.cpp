// The demo market's history: each security's days drawn backwards from its previous close, with
// the ex-rights events of the demo, the indices from their own path with their members' sums.
#include "quotehost/demohistory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "quotehost/livefiles.h"
#include "quotehost/livesim.h"
#include "quotehost/marketfolder.h"

namespace {

using livesim::Rng;

double Sigma(const livesim::SecRule& r) {
  switch (r.cls) {
    case LiveClass::Fund: return 0.009;
    case LiveClass::Bond: return 0.004;
    case LiveClass::Index: return 0.011;
    default: return r.limit > 0.15 ? 0.028 : 0.02;
  }
}

long long Clamp(long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; }

struct SecHistory {
  livesim::SecRule rule;
  std::vector<BarRecord> bars;   // float prices, lots
};

// The days of one security, drawn from the last close backwards.
void DrawDays(unsigned long long seed, const MarketSecurity& ms, const livesim::SecRule& rule,
              const std::vector<LONG>& dates, std::vector<BarRecord>* out) {
  const int d = rule.decimals;
  const size_t n = dates.size();
  out->assign(n, BarRecord());
  if (!n) return;
  Rng rng(livesim::DayKey(seed, rule.market, rule.code, 0, livesim::kStreamHistory));
  double s = Sigma(rule), unit = rule.volUnit ? rule.volUnit : 100;
  long long fin = std::max<long long>(1, livesim::PriceTicks(ms.rec.prevClose, d));
  long long floorTicks = std::max<long long>(5, fin / 8);
  std::vector<long long> close(n), ref(n);
  close[n - 1] = fin;
  for (size_t k = n; k-- > 0;) {
    double c = livesim::TickPrice(close[k], d);
    double z = rng.Normal();
    if (rng.Uniform() < 0.05) z *= 2.5;
    double ret = s * z + 0.02 * std::log(c / livesim::TickPrice(fin, d));
    if (rule.limit > 0) ret = std::max(-0.9 * rule.limit, std::min(0.9 * rule.limit, ret));
    double r = c / (1 + ret);
    ref[k] = std::max<long long>(floorTicks, livesim::PriceTicks(r, d));
    if (k == 0) break;
    // The day before an ex-rights date closed above the reference price by the event.
    double prev = livesim::TickPrice(ref[k], d);
    for (const wire::ExRightsEvent& e : ms.events) {
      if (e.date != dates[k] || e.category != 1) continue;
      prev = prev * (1 + (e.f[2] + e.f[3]) / 10.0) + e.f[0] / 10.0 - e.f[1] * e.f[3] / 10.0;
    }
    close[k - 1] = std::max<long long>(floorTicks, livesim::PriceTicks(prev, d));
  }
  for (size_t k = 0; k < n; ++k) {
    double p = livesim::TickPrice(ref[k], d);
    long long down, up;
    livesim::LimitTicks(p, rule.limit, d, &down, &up);
    long long c = close[k];
    long long o = Clamp(livesim::PriceTicks(p * (1 + s * 0.3 * rng.Normal()), d), down, up);
    long long hi = std::max(o, c), lo = std::min(o, c);
    double up1 = 1 + std::fabs(rng.Normal()) * s * 0.5;
    double down1 = 1 - std::fabs(rng.Normal()) * s * 0.5;
    long long h = livesim::PriceTicks(livesim::TickPrice(hi, d) * up1, d);
    long long l = livesim::PriceTicks(livesim::TickPrice(lo, d) * down1, d);
    h = std::max(hi, std::min(up, h));
    l = std::min(lo, std::max(down, l));
    if (l < 1) l = 1;
    double move = std::fabs(livesim::TickPrice(c, d) / p - 1);
    double vol = rule.volume * std::exp(0.3 * rng.Normal()) * (1 + 3 * move);
    vol = std::floor(std::max(300.0, vol));
    BarRecord& b = (*out)[k];
    std::memset(&b, 0, sizeof b);
    b.lDate = dates[k];
    b.fOpen = (float)livesim::TickPrice(o, d);
    b.fHigh = (float)livesim::TickPrice(h, d);
    b.fLow = (float)livesim::TickPrice(l, d);
    b.fClose = (float)livesim::TickPrice(c, d);
    b.dwVolume = (DWORD)vol;
    b.fAmount = (float)(vol * unit * (b.fOpen + b.fHigh + b.fLow + b.fClose) / 4.0);
  }
}

}  // namespace

bool WriteDemoHistory(const CMarketFolder& folder, unsigned long long seed, LONG today,
                      std::string* error) {
  LONG last = livesim::PrevWeekday(today);
  LONG start = (today / 10000 - 3) * 10000 + 101;
  if (!livesim::IsWeekday(start)) start = livesim::NextWeekday(start);
  std::vector<LONG> dates;
  for (LONG x = start; x <= last; x = livesim::NextWeekday(x)) dates.push_back(x);

  std::vector<SecHistory> all[2];
  for (int m = 0; m < 2; ++m) {
    for (const MarketSecurity& ms : folder.Securities(m)) {
      SecHistory h;
      std::string code(ms.rec.code, strnlen(ms.rec.code, sizeof ms.rec.code));
      std::string name(ms.rec.name, strnlen(ms.rec.name, sizeof ms.rec.name));
      h.rule.market = m;
      h.rule.code = code;
      h.rule.cls = livesim::ClassOf(m, code);
      h.rule.decimals = ms.rec.decimals;
      h.rule.volUnit = ms.rec.volUnit;
      h.rule.limit = livesim::LimitRatio(m, code, name, h.rule.cls, folder.NoLimitCodes());
      h.rule.volume = ms.rec.volBase > 0 ? (double)ms.rec.volBase * 240 : 100000;
      DrawDays(seed, ms, h.rule, dates, &h.bars);
      all[m].push_back(std::move(h));
    }
  }
  // Shanghai 999999 is the composite 000001 under the client's code: the same days.
  {
    const SecHistory* composite = nullptr;
    SecHistory* alias = nullptr;
    for (SecHistory& h : all[1]) {
      if (h.rule.code == "000001") composite = &h;
      if (h.rule.code == "999999") alias = &h;
    }
    if (composite && alias) alias->bars = composite->bars;
  }
  // Index volume and amount: the sums of their members; the extra word counts rising and
  // falling members.
  for (int m = 0; m < 2; ++m) {
    for (SecHistory& ih : all[m]) {
      if (ih.rule.cls != LiveClass::Index) continue;
      std::vector<const SecHistory*> members;
      for (int mm = 0; mm < 2; ++mm)
        for (const SecHistory& sh : all[mm])
          if (livesim::InIndex(m, ih.rule.code, mm, sh.rule.code)) members.push_back(&sh);
      for (size_t k = 0; k < dates.size(); ++k) {
        double vol = 0, amount = 0;
        WORD up = 0, down = 0;
        {
          for (const SecHistory* shp : members) {
            const SecHistory& sh = *shp;
            const BarRecord& b = sh.bars[k];
            vol += b.dwVolume;
            amount += b.fAmount;
            if (k > 0 && b.fClose > sh.bars[k - 1].fClose) ++up;
            if (k > 0 && b.fClose < sh.bars[k - 1].fClose) ++down;
          }
        }
        ih.bars[k].dwVolume = (DWORD)std::min(4.0e9, vol);
        ih.bars[k].fAmount = (float)amount;
        ih.bars[k].wCount[0] = up;
        ih.bars[k].wCount[1] = down;
      }
    }
  }
  std::vector<std::pair<SHORT, SHORT>> sessions[2];
  for (int m = 0; m < 2; ++m) {
    const wire::SessionPair* sp = folder.Sessions(m);
    for (size_t k = 0; k < wire::kSessionPairs; ++k)
      if (sp[k].close > sp[k].open) sessions[m].push_back({sp[k].open, sp[k].close});
  }
  const std::string& root = folder.Folder();
  for (int m = 0; m < 2; ++m) {
    int minuteFiles = 0;
    for (const SecHistory& h : all[m]) {
      std::vector<BarRecord> recs;
      for (const BarRecord& b : h.bars)
        recs.push_back(
            livefiles::ToFileRecord(b, true, h.rule.decimals, h.rule.cls, h.rule.volUnit));
      if (!livefiles::WriteBarFile(livefiles::BarFilePath(root, m, h.rule.code, 0), recs, error))
        return false;
      // Minute history of the last five days for the first few shares and funds.
      if (h.rule.cls == LiveClass::Index || h.rule.cls == LiveClass::Bond || minuteFiles >= 6 ||
          h.bars.size() < 6)
        continue;
      ++minuteFiles;
      std::vector<BarRecord> ones, fives, day;
      for (size_t k = h.bars.size() - 5; k < h.bars.size(); ++k) {
        const BarRecord& b = h.bars[k];
        livesim::DayBar bar = livesim::DayBarOf(b);
        livesim::DayPath path;
        livesim::BuildPath(seed, h.rule, b.lDate, bar, sessions[m], &path);
        livesim::PathMinuteBars(path, h.rule, b.lDate, b.fOpen, &day);
        ones.insert(ones.end(), day.begin(), day.end());
      }
      livesim::GroupMinuteBars(ones, 5, false, &fives);
      for (std::vector<BarRecord>* v : {&ones, &fives}) {
        for (BarRecord& r : *v)
          r = livefiles::ToFileRecord(r, false, h.rule.decimals, h.rule.cls, h.rule.volUnit);
      }
      if (!livefiles::WriteBarFile(livefiles::BarFilePath(root, m, h.rule.code, 1), ones, error) ||
          !livefiles::WriteBarFile(livefiles::BarFilePath(root, m, h.rule.code, 5), fives, error))
        return false;
    }
  }
  return true;
}
