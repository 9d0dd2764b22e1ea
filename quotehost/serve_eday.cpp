// The quote host's day-statistics cache of a security (1351): for each past day of its history,
// the order-flow figures of the four order-size classes drawn from the day's bar (the same for
// the same bar, market, code and date).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "comm/wire/wirebars.h"
#include "comm/wire/wirecodes.h"
#include "quotehost/hostservices.h"
#include "quotehost/hostsession.h"
#include "quotehost/livemarket.h"
#include "quotehost/livesim.h"
#include "records/barrecord.h"
#include "records/edayrecs.h"

namespace {

using namespace wire;

constexpr unsigned kStreamEday = 5;   // a stream of its own beside the live market's

}  // namespace

// The record of a day: the day's volume split into the classes (largest first), each into buy
// and sell by the day's move, 60 % of either active; group B the number of orders (the class's
// volume over its usual order size); group C the buy and sell volume of the two largest classes.
EdayPackRec DayFlowRecord(int market, const std::string& code, const BarRecord& bar,
                          double prevClose) {
  livesim::Rng rng(livesim::DayKey(0, market, code, bar.lDate, kStreamEday));
  static const double kShare[4] = {0.12, 0.18, 0.30, 0.40};
  static const double kOrderLots[4] = {2000, 500, 100, 10};
  double share[4], sum = 0;
  for (int c = 0; c < 4; ++c) sum += share[c] = kShare[c] * (1 + 0.3 * (rng.Uniform() - 0.5));
  double move = prevClose > 0 ? bar.fClose / prevClose - 1 : 0;
  double a[16] = {}, b[16] = {}, cgroup[4] = {};
  for (int c = 0; c < 4; ++c) {
    double vol = bar.dwVolume * share[c] / sum;
    double buyPart = std::clamp(0.5 + 5 * move + 0.1 * (rng.Uniform() - 0.5), 0.2, 0.8);
    double buy = vol * buyPart, sell = vol - buy;
    a[4 * c] = buy;
    a[4 * c + 1] = sell;
    a[4 * c + 2] = buy * 0.6;
    a[4 * c + 3] = sell * 0.6;
    for (int k = 0; k < 4; ++k) b[4 * c + k] = std::floor(a[4 * c + k] / kOrderLots[c]);
    if (c < 2) {
      cgroup[2 * c] = sell;
      cgroup[2 * c + 1] = buy;
    }
  }
  EdayPackRec r;
  std::memset(&r, 0, sizeof r);
  r.lDate = bar.lDate;
  PackEdayGroup(a, 16, &r.fScaleA, r.wCountA);
  PackEdayGroup(b, 16, &r.fScaleB, r.wCountB);
  PackEdayGroup(cgroup, 4, &r.fScaleC, r.wCountC);
  return r;
}

namespace {

WORD ServeEday(const HostRequest& req, std::vector<BYTE>* answer) {
  SecKey k;
  if (DecodeEdayRequest(req.body, req.len, &k) != Fault::None) return kErrBadRequest;
  req.config.live->Advance();
  LONG today = 0;
  {
    auto lk = req.config.live->ReadLock();
    if (!req.config.live->Find(k.market, k.code)) return kErrUnknownSecurity;
    today = req.config.live->Date();
  }
  std::vector<BarRecord> bars;
  if (!req.config.live->DayBars(k.market, k.code, &bars)) return kErrUnknownSecurity;
  // Past days only, the newest kMaxEdayRecs: the client builds today's record itself.
  while (!bars.empty() && bars.back().lDate >= today) bars.pop_back();
  size_t first = bars.size() > kMaxEdayRecs ? bars.size() - kMaxEdayRecs : 0;
  // The file records: the first kEdayRecSize bytes of each record.
  std::vector<BYTE> recs;
  for (size_t i = first; i < bars.size(); ++i) {
    EdayPackRec r = DayFlowRecord(k.market, k.code, bars[i], i ? bars[i - 1].fClose : 0);
    const BYTE* p = reinterpret_cast<const BYTE*>(&r);
    recs.insert(recs.end(), p, p + kEdayRecSize);
  }
  WORD n = (WORD)(recs.size() / kEdayRecSize);
  return EncodeEdayAnswer(k, recs.data(), n, answer) ? 0 : (WORD)kErrBadRequest;
}

}  // namespace

const HostService kEdayServices[] = {
    {kFuncEdayCache, true, true, &ServeEday},
    {0, false, false, nullptr},
};
