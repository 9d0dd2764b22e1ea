// The snapshot entries, list types, sort values and rankings that the quotes services compute
// from the live market.
#include "quotehost/quotesdata.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quotehost/livemarket.h"
#include "quotehost/marketfolder.h"
#include "records/quoterecs.h"

namespace {

// Turns the live state of securities into what the quotes services send: wire entries, list
// membership, sort values and rankings. ListMembers gathers pointers into the live market, and
// SortRows and RankItem order such rows without copying the securities, so the pointers must stay
// valid until the answer is built. SortRows draws on SortValue and keeps rows that lack a value at
// the end, while RankItem drops them. The functions keep no state; the market folder adds the
// volume-ratio base and the circulating shares, and may be null.
bool Begins(const std::string& code, const char* prefix) {
  // The compare is cut at the code's end, so a code shorter than the prefix simply does not match:
  // "00" does not begin with "002".
  return code.compare(0, std::strlen(prefix), prefix) == 0;
}

// Returns 0 without a folder or a folder entry; VolumeRatio takes that as having no value.
LONG VolBase(const LiveSecurity& s, const CMarketFolder* folder) {
  if (!folder) return 0;
  const MarketSecurity* m = folder->Find(s.market, s.code.c_str());
  return m ? m->rec.volBase : 0;
}

bool IsIndex(const LiveSecurity& s) { return s.cls == LiveClass::Index; }

// Divides by the previous close, so callers first check that it is above zero.
double ChangePct(const LiveSecurity& s) {
  return (s.quote.fNow - s.quote.fPrevClose) * 100.0 / s.quote.fPrevClose;
}

bool HasPrice(const LiveSecurity& s) {
  return s.quote.fNow >= 0.00009f && s.quote.fPrevClose > 0.00009f;
}

// Volume per elapsed trading minute over the volume-ratio base.
bool VolumeRatio(const LiveSecurity& s, const SortContext& ctx, double* out) {
  LONG base = VolBase(s, ctx.folder);
  size_t minutes = s.minutes.size();
  // Both divisors must be positive. A volume of 12000 after 60 minutes on a base of 100 gives
  // 12000 / 60 / 100 = 2.
  if (minutes == 0 || base <= 0) return false;
  *out = (double)s.quote.dwVolume / (double)minutes / (double)base;
  return true;
}

bool BidAskRatio(const LiveSecurity& s, double* out) {
  // Summed as doubles, because the difference of unsigned volumes would wrap when the asks
  // outweigh the bids. Bids of 300 against asks of 100 give 50; the result stays within -100 to
  // 100.
  double bid = 0, ask = 0;
  for (int i = 0; i < 5; ++i) {
    bid += s.quote.dwBuyVol[i];
    ask += s.quote.dwSellVol[i];
  }
  if (IsIndex(s) || bid + ask <= 0) return false;
  *out = (bid - ask) * 100.0 / (bid + ask);
  return true;
}

}  // namespace

StatFlowPart MakeFlowPart(const LiveSecurity& s, const CMarketFolder* folder) {
  StatFlowPart f = {};
  if (IsIndex(s)) return f;
  // Today: the amount table of the order-flow record, on its amount total.
  f.fBase = s.flow.fValue10;
  // Each group owns four consecutive words, and the last two are its active buy and sell: group 1
  // reads words 6 and 7.
  for (int g = 0; g < 4; ++g) {
    f.today.wShare[g][0] = s.flow.wCountB[g * 4 + 2];
    f.today.wShare[g][1] = s.flow.wCountB[g * 4 + 3];
  }
  // The last minutes: the trades since the start of the window's first trading minute.
  const size_t n = s.minutes.size();
  // Today's shares are already set here and are returned even when the day has no minutes yet.
  if (n == 0 || f.fBase <= 0) return f;
  const size_t first = n > (size_t)kFlowMinutes ? n - (size_t)kFlowMinutes : 0;
  // A minute is numbered by its end, so the window starts one minute earlier: minute 571 begins at
  // second 570 * 60 = 34200.
  const LONG from = ((LONG)s.minutes[first].minute - 1) * 60;
  double in[4] = {}, out[4] = {};
  // Walks back from the newest trade and stops at the first one before the window, which relies on
  // the ticks being in time order.
  for (auto t = s.ticks.rbegin(); t != s.ticks.rend() && t->seconds >= from; ++t) {
    const int g = FlowGroupOfAmount(t->amount);
    // Trades with another direction enter neither sum.
    if (t->direction == 0) in[g] += t->amount;
    if (t->direction == 1) out[g] += t->amount;
  }
  for (int g = 0; g < 4; ++g) {
    f.minutes.wShare[g][0] = FlowShare(in[g], f.fBase);
    f.minutes.wShare[g][1] = FlowShare(out[g], f.fBase);
  }
  const MarketSecurity* m = folder ? folder->Find(s.market, s.code.c_str()) : nullptr;
  if (m && m->hasBase && m->base.ltag > 0) {
    double lots = 0;
    for (size_t i = first; i < n; ++i) lots += s.minutes[i].volume;
    // The circulating shares are counted in units of ten thousand: 5000 lots of 100 against 1000
    // units are 500000 / 10000000, or 5 percent.
    f.fMinuteTurnover = (float)(lots * s.volUnit / (m->base.ltag * 10000.0) * 100.0);
  }
  return f;
}

void MakeQuoteWire(const LiveSecurity& s, const CMarketFolder* folder, BYTE layout,
                   wire::QuoteWire* out) {
  wire::QuoteWire e;
  e.key.market = s.market;
  // At most six characters are copied, and std::string::copy adds no terminator.
  size_t n = s.code.size() < 6 ? s.code.size() : 6;
  s.code.copy(e.key.code, n);
  e.layout = layout;
  if (layout == wire::kLayoutCompact) {
    wire::CompactFromQuote(s.quote, s.decimals, IsIndex(s), &e.compact);
  } else {
    e.quote = s.quote;
    e.book = s.book2;
    const StatFlowPart part = MakeFlowPart(s, folder);
    // Stops the build if the two sizes drift apart, since the copy below would then overrun or
    // leave bytes unset.
    static_assert(sizeof part == sizeof e.l2);
    std::memcpy(e.l2, &part, sizeof part);
  }
  e.volBase = VolBase(s, folder);
  e.value = PeriodRise(s, 5);
  *out = e;
}

float PeriodRise(const LiveSecurity& s, int n) {
  // A rise over n minutes needs n + 1 prices: for n = 5 and six minutes, the base is the first of
  // them. From 10.00 to 10.20 it is 2 percent.
  if (n <= 0 || s.minutes.size() < (size_t)n + 1) return 0;
  float base = s.minutes[s.minutes.size() - 1 - (size_t)n].price;
  float now = s.minutes.back().price;
  if (base <= 0.0001f) return 0;
  return (now - base) / base * 100.0f;
}

// The types overlap: a Shenzhen share with code prefix 002 belongs to types 2, 6, 10 and 12.
bool InListType(const LiveSecurity& s, int listType) {
  const bool sz = s.market == 0, sh = s.market == 1;
  const bool share = s.cls == LiveClass::Share;
  const bool sme = sz && share && (Begins(s.code, "002") || Begins(s.code, "003") ||
                                   Begins(s.code, "004"));
  const bool growth = sz && share && (Begins(s.code, "300") || Begins(s.code, "301"));
  // Decided by market and code prefix alone, whatever the security's class.
  const bool warrant = (sz && Begins(s.code, "03")) || (sh && Begins(s.code, "58"));
  switch (listType) {
    case 0: return sh && share;
    case 1: return sh && s.cls == LiveClass::BShare;
    case 2: return sz && share;
    case 3: return sz && s.cls == LiveClass::BShare;
    case 4: return sh && s.cls == LiveClass::Bond;
    case 5: return sz && s.cls == LiveClass::Bond;
    case 6: return share;
    case 7: return s.cls == LiveClass::BShare;
    case 8: return s.cls == LiveClass::Bond;
    case 9: return s.cls == LiveClass::Fund;
    case 10: return (sz || sh) && !IsIndex(s);
    case 11: return (sz || sh) && IsIndex(s);
    case 12: return sme;
    case 13: return warrant;
    case 14: return growth;
    default: return false;
  }
}

std::vector<const LiveSecurity*> ListMembers(const CLiveMarket& live, int listType) {
  std::vector<const LiveSecurity*> rows;
  // This order defines the list positions that column 0 returns and that break ties in the sorts.
  for (int m = 0; m < 2; ++m)
    for (const LiveSecurity& s : live.Securities(m))
      if (InListType(s, listType)) rows.push_back(&s);
  return rows;
}

// Leaves out ids 13, 17 and 36 to 45, for which SortValue has no case either.
bool IsHostSortColumn(int c) {
  return (c >= 0 && c <= 12) || (c >= 14 && c <= 16) || (c >= 18 && c <= 34) || c == 35 ||
         c == 46;
}

// The output may be written even when the result is false, so callers must test the result before
// using it.
bool SortValue(const LiveSecurity& s, int column, int position, const SortContext& ctx,
               double* out) {
  const CurrQuote& q = s.quote;
  auto price = [&](float v) {
    *out = v;
    return v >= 0.00009f;
  };
  switch (column) {
    case 0: *out = position; return true;
    // Codes compare as numbers, so equal codes of the two markets tie and fall back to position.
    case 1: *out = std::atof(s.code.c_str()); return true;
    case 2: return price(q.fPrevClose);
    case 3: return price(q.fOpen);
    case 4: return price(q.fHigh);
    case 5: return price(q.fLow);
    case 6: return price(q.fNow);
    case 7: case 25: return price(q.fBuyPrice[0]);
    case 8: case 26: return price(q.fSellPrice[0]);
    // Zero volume counts as a value once the security has opened; before that it is missing and
    // sorts last.
    case 9: *out = q.dwVolume; return q.fOpen >= 0.0001f || q.dwVolume != 0;
    case 10: *out = q.fAmount; return q.fOpen >= 0.0001f || q.fAmount >= 0.0001f;
    case 11: *out = q.lNowVol; return !IsIndex(s);
    case 12: *out = q.fNow >= 0.0001f ? q.fNow - q.fPrevClose : 0; return true;
    case 14:
      // Without a previous close there is no percentage, but with one and no last price the change
      // counts as 0.
      if (q.fPrevClose <= 0.00009f) return false;
      *out = q.fNow >= 0.00009f ? ChangePct(s) : 0;
      return true;
    case 15:
      if (q.fPrevClose <= 0.00009f) return false;
      *out = q.fOpen > 0.00009f && q.fHigh > 0.00009f && q.fLow > 0.00009f
                 ? (q.fHigh - q.fLow) * 100.0 / q.fPrevClose
                 : 0;
      return true;
    // An amount of 1050000 on 1000 lots of 100 gives 10.5; zero volume gives 0 instead of a
    // division by zero.
    case 16: *out = q.dwVolume ? q.fAmount / ((double)q.dwVolume * s.volUnit) : 0; return true;
    case 18: return BidAskRatio(s, out);
    case 19: *out = q.lInside; return !IsIndex(s);
    case 20: *out = q.lOutside; return !IsIndex(s);
    case 21:
      if (IsIndex(s) || q.lInside == 0 || q.lOutside == 0) return false;
      *out = (double)q.lInside / q.lOutside;
      return true;
    case 22: {
      if (IsIndex(s)) return false;
      double d = 0;
      // Each volume is widened before subtracting, as an unsigned difference would wrap when the
      // ask is larger.
      for (int i = 0; i < 5; ++i) d += (double)q.dwBuyVol[i] - (double)q.dwSellVol[i];
      *out = d;
      return true;
    }
    case 23: *out = q.dwBuyVol[0]; return !IsIndex(s);
    case 24: *out = q.dwSellVol[0]; return !IsIndex(s);
    case 27: case 28: case 29: case 30: case 31: case 32: case 33: case 34:
      return false;   // columns without a value for any security: the page keeps list order
    case 35: return VolumeRatio(s, ctx, out);
    // The size test matches the one in PeriodRise and tells a true rise of 0 from too short a day.
    case 46: *out = PeriodRise(s, 5); return s.minutes.size() > 5;
    default: return false;
  }
}

std::vector<const LiveSecurity*> SortRows(const std::vector<const LiveSecurity*>& rows,
                                          int column, int direction, const SortContext& ctx) {
  if (direction != wire::kSortDesc && direction != wire::kSortAsc) return rows;
  struct Item {
    double v;
    int pos;
    bool has;
  };
  // The items start zeroed, so v is 0 when SortValue writes nothing.
  std::vector<Item> items(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    items[i].pos = (int)i;
    items[i].has = SortValue(*rows[i], column, (int)i, ctx, &items[i].v) && std::isfinite(items[i].v);
  }
  // Ascending by value, ties by position; descending is its reverse. (A tolerance in the
  // comparison would not be a strict weak order, which the sort needs.)
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.v != b.v) return a.v < b.v;
    return a.pos < b.pos;
  });
  std::vector<const LiveSecurity*> out;
  std::vector<int> missing;
  for (const Item& it : items) {
    if (it.has)
      out.push_back(rows[(size_t)it.pos]);
    else
      missing.push_back(it.pos);
  }
  // Only rows with values are reversed. For values 3, none, 7, 3 the ascending positions are 0, 3,
  // 2, 1 and the descending ones 2, 3, 0, 1.
  if (direction == wire::kSortDesc) std::reverse(out.begin(), out.end());
  // Securities without a value come last in both directions, in list order.
  std::sort(missing.begin(), missing.end());
  for (int pos : missing) out.push_back(rows[(size_t)pos]);
  return out;
}

std::vector<wire::ZhSortWire> RankItem(const std::vector<const LiveSecurity*>& rows, int item,
                                       int n, int period, const SortContext& ctx) {
  struct Cand {
    const LiveSecurity* s;
    double v;
    int pos;
  };
  std::vector<Cand> c;
  bool desc = true;
  for (size_t i = 0; i < rows.size(); ++i) {
    const LiveSecurity& s = *rows[i];
    // Guarantees the positive previous close by which the change and amplitude below divide.
    if (!HasPrice(s)) continue;
    double v = 0;
    bool ok = true;
    switch (item) {
      // Only real risers qualify, so the ranking may hold fewer than n entries; the falls mirror
      // this.
      case kZhRise: v = ChangePct(s); ok = v > 0; break;
      case kZhFall: v = ChangePct(s); ok = v < 0; desc = false; break;
      case kZhAmplitude:
        ok = s.quote.fHigh > 0.00009f && s.quote.fLow > 0.00009f;
        v = (s.quote.fHigh - s.quote.fLow) * 100.0 / s.quote.fPrevClose;
        break;
      case kZhRise5: v = PeriodRise(s, period); ok = v > 0; break;
      case kZhFall5: v = PeriodRise(s, period); ok = v < 0; desc = false; break;
      case kZhVolRatio: ok = VolumeRatio(s, ctx, &v); break;
      case kZhBidAskTop: ok = BidAskRatio(s, &v); break;
      case kZhBidAskBottom: ok = BidAskRatio(s, &v); desc = false; break;
      case kZhAmount: v = s.quote.fAmount; ok = v > 0; break;
      default: ok = false; break;
    }
    // NaN must stay out, since the comparison below would no longer be a consistent order.
    if (ok && std::isfinite(v)) c.push_back({&s, v, (int)i});
  }
  std::sort(c.begin(), c.end(), [desc](const Cand& a, const Cand& b) {
    // Ties go by list position in both directions, unlike the descending order of SortRows.
    if (a.v != b.v) return desc ? a.v > b.v : a.v < b.v;
    return a.pos < b.pos;
  });
  std::vector<wire::ZhSortWire> out;
  for (size_t i = 0; i < c.size() && (int)i < n; ++i) {
    wire::ZhSortWire e;
    e.market = c[i].s->market;
    c[i].s->code.copy(e.code, c[i].s->code.size() < 6 ? c[i].s->code.size() : 6);
    e.price = c[i].s->quote.fNow;
    e.value = (float)c[i].v;
    out.push_back(e);
  }
  return out;
}
