// The extended host's K-line page (9231): the day-based periods from the extended security's
// day history, the minute periods from its minute bars of the last trading days.
#include <algorithm>

#include "comm/wire/wirebars.h"
#include "comm/wire/wirecodes.h"
#include "quotehost/barperiods.h"
#include "quotehost/extmarket.h"
#include "quotehost/hostservices.h"
#include "quotehost/hostsession.h"

namespace {

using namespace wire;

// Trading minutes of a day of the security (at least 1).
int MinutesADay(const ExtSecurity& s) {
  int n = 0;
  for (const auto& p : s.sessions) n += p.second - p.first;
  return std::max(1, n);
}

WORD ServeDsKLine(const HostRequest& req, std::vector<BYTE>* answer) {
  const ExtHostMode* m = req.config.ext && req.config.ext->market ? req.config.ext : nullptr;
  if (!m) return kErrNotServed;
  DsKLineRequest q;
  if (DecodeDsKLineRequest(req.body, req.len, &q) != Fault::None) return kErrBadRequest;
  const ExtSecurity* s = m->market->Find(q.key.market, q.key.code);
  if (!s) return kErrUnknownSecurity;
  LONG date = 0, time = 0;
  ExtHostClock(req.config, &date, &time);
  std::vector<BarRecord> base, all;
  if (barperiods::DayBased(q.period)) {
    m->market->DayHistory(q.key.market, q.key.code, date, time, &base);
    barperiods::FromDays(base, q.period, q.multiple, &all);
  } else if (int minutes = barperiods::MinuteBase(q.period); minutes > 0) {
    // As many trading days as the page reaches back, within the host's minute history.
    int perBar = q.period == 8 ? std::max<int>(1, q.multiple) : hisperiod::Minutes(q.period);
    long long bars = (long long)q.offset + q.count;
    int days = (int)(bars * perBar / MinutesADay(*s)) + 2;
    m->market->MinuteHistory(q.key.market, q.key.code, date, time, minutes, days, &base);
    barperiods::FromMinutes(base, q.period, q.multiple, &all);
  } else {
    return kErrBadRequest;
  }
  // The demo's extended markets have no ex-rights events: an adjusted page equals the plain one.
  size_t end = (size_t)q.offset >= all.size() ? 0 : all.size() - (size_t)q.offset;
  size_t begin = end > q.count ? end - q.count : 0;
  DsKLineAnswer a;
  a.key = q.key;
  a.period = q.period;
  a.multiple = q.multiple;
  a.offset = q.offset;
  a.asked = q.count;
  a.key1 = q.key1;
  a.key2 = q.key2;
  a.adjust = q.adjust;
  a.count = (WORD)(end - begin);
  return EncodeDsKLineAnswer(a, all.data() + begin, answer) ? 0 : (WORD)kErrBadRequest;
}

}  // namespace

const HostService kDsKLineServices[] = {
    {kFuncDsKLine, true, false, &ServeDsKLine},
    {0, false, false, nullptr},
};
