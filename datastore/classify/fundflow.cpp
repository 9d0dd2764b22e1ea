// The fund-flow figures: the categories of a level-2 flow record as a table of (table, share,
// group), and the grid columns built on them and on the statistics record's flow part.
#include "datastore/classify/fundflow.h"

#include <algorithm>
#include <cstring>

#include "datastore/classify/quotemath.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"

int g_bMultiDayFlowLoaded = 0;

namespace {

enum Table : int { kVolume, kCount, kAmount };

// One run of categories: its first number, its table, and whether it sums the groups (then two
// categories: the shares from `share`) or names them one by one (eight categories: the groups in
// pairs of `share`, `share` + 1).
struct CategoryRun {
  int first;
  Table table;
  bool summed;
  int share;
};
// Numbers 38 and 39 belong to no run. A summed run covers two numbers and a single run eight, so a
// new run must not overlap its neighbours: the lookup in GetFundFlowValue keeps the last match.
const CategoryRun kRuns[] = {
    {0, kCount, true, 0},   {2, kCount, true, 2},   {4, kCount, false, 2},  {12, kCount, false, 0},
    {20, kVolume, true, 2}, {22, kVolume, false, 2}, {30, kVolume, false, 0},
    {40, kAmount, true, 2}, {42, kAmount, false, 2}, {50, kAmount, false, 0},
};

// Only the four-share tables and FlowPeriodItem use these slots. DayFlowShares has a two-share
// layout with inflow at 0 and outflow at 1.
constexpr int kIn = 2, kOut = 3;  // share slots of the four-share layout

// A share of a total: one unit is 1/50000 of it.
double Value(long double shares, double total) {
  // A share of 25000 on a total of 8 million gives 4 million. Callers add up the shares first and
  // scale once.
  return static_cast<double>(shares * static_cast<long double>(total) * 0.00002L);
}

// Copies the bytes out, so a field at an unaligned offset of a packed record can be read without
// forming a misaligned pointer.
template <typename T>
T ReadAt(const void* base, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const BYTE*>(base) + offset, sizeof v);
  return v;
}

// Inflow minus outflow of groups [g0, g1] of today's (or N-minute) shares.
double DayNet(double base, const DayFlowShares& d, int g0, int g1) {
  long double in = 0, out = 0;
  for (int g = g0; g <= g1; ++g) {
    in += d.wShare[g][0];
    out += d.wShare[g][1];
  }
  return Value(in, base) - Value(out, base);
}

// Scales by the item's own fAmount, so a caller that wants another total must set that field
// first, as GetPeriodFlowValue does.
double PeriodNet(const FlowPeriodItem& p, int g0, int g1) {
  long double in = 0, out = 0;
  for (int g = g0; g <= g1; ++g) {
    in += p.wShare[g][kIn];
    out += p.wShare[g][kOut];
  }
  return Value(in, p.fAmount) - Value(out, p.fAmount);
}

// The volume in lots as a float, as the figures count it.
double QuoteVolume(const CurrQuote& q) { return static_cast<float>(q.dwVolume); }

}  // namespace

// Finds the run that holds k, copies that run's table and total, then scales the chosen shares. A
// null record or a number outside the runs gives 0, which looks the same as a true zero flow.
double GetFundFlowValue(const L2FlowStat* stat, int k) {
  if (!stat || k < 0 || k > 57 || k == 38 || k == 39) return 0;
  const CategoryRun* run = nullptr;
  for (const CategoryRun& r : kRuns)
    if (k >= r.first && k < r.first + (r.summed ? 2 : 8)) run = &r;
  if (!run) return 0;
  // Read the packed record by copy.
  WORD table[16];
  float total;
  switch (run->table) {
    case kVolume: std::memcpy(table, &stat->wCountA, sizeof table); std::memcpy(&total, &stat->fValue2, 4); break;
    case kCount: std::memcpy(table, &stat->wCountM, sizeof table); std::memcpy(&total, &stat->fValue6, 4); break;
    default: std::memcpy(table, &stat->wCountB, sizeof table); std::memcpy(&total, &stat->fValue10, 4); break;
  }
  const int d = k - run->first;
  long double shares = 0;
  if (run->summed) {
    for (int g = 0; g < 4; ++g) shares += table[g * 4 + run->share + d];
  } else {
    // Even offsets take the run's first share and odd ones the second, moving on a group every
    // two. For k = 45 the run starts at 42, so d = 3 and the entry is 1 * 4 + 2 + 1 = 7: group 1,
    // outflow, of the amount table.
    shares = table[(d / 2) * 4 + run->share + d % 2];
  }
  return Value(shares, total);
}

// Numbers 60 to 77 are three blocks of six, one for each live item, and each adds today's amount
// category 40 + slot to the item's own. For k = 70, which = 1 and slot = 4: today's category 44
// plus group 1 inflow of live[1]. Without live items only today's part is returned; other numbers
// go to GetFundFlowValue.
double GetFundFlowValueLive(const L2FlowStat* stat, const FlowPeriodItem live[3], int k) {
  if (k < 60 || k > 77) return GetFundFlowValue(stat, k);
  const int which = (k - 60) / 6, slot = (k - 60) % 6;
  const double today = GetFundFlowValue(stat, 40 + slot);
  if (!live) return today;
  const FlowPeriodItem& p = live[which];
  long double shares = 0;
  if (slot < 2) {
    for (int g = 0; g < 4; ++g) shares += p.wShare[g][kIn + slot];
  } else {
    // 2..5: group 0 inflow, outflow, group 1 inflow, outflow.
    shares = p.wShare[(slot - 2) / 2][kIn + slot % 2];
  }
  return today + Value(shares, p.fAmount);
}

StatFlowPart GetStatFlowPart(const StockStatInfo& stat) {
  // The flow part is a reinterpretation of raw bytes in the statistics record, so both sizes must
  // change together.
  static_assert(sizeof(StatFlowPart) == sizeof stat.dwL2Snap);
  StatFlowPart part;
  std::memcpy(&part, stat.dwL2Snap, sizeof part);
  return part;
}

void GetStatFlowItems(const StockStatInfo& stat, FlowPeriodItem out[3]) {
  static_assert(3 * sizeof(FlowPeriodItem) == sizeof stat.StatBlock);
  std::memcpy(out, stat.StatBlock, sizeof stat.StatBlock);
}

// fLTAG counts in units of ten thousand, hence the factor: 5000 at a price of 10 gives 500
// million. An index uses its own figure when that is above 1 and otherwise falls through to the
// share calculation. 0 means unknown, so callers test the result before dividing by it.
double GetCirculatingValue(const StockInfo* info, const StockStatInfo* stat, const CurrQuote* quote) {
  if (!info) return 0;
  if (stat && IsIndexStock(info) && stat->fIndexFig[1] > 1) return stat->fIndexFig[1] * 10000.0;
  if (info->fLTAG > 1 && quote) {
    // Before the first trade there is no last price, and the previous close stands in.
    const double price = quote->fNow > 0.0001f ? quote->fNow : quote->fPrevClose;
    return info->fLTAG * price * 10000.0;
  }
  return 0;
}

// The id selects groups and direction, not the period: 211 and 216 compute the same thing, and the
// caller decides by passing either today's or the N-minute shares with the matching base.
double GetDayFlowValue(double base, const DayFlowShares& d, int id) {
  switch (id) {
    case 211: case 216: return DayNet(base, d, 0, 3);
    case 212: case 217: return DayNet(base, d, 0, 1);
    case 213: case 218: return DayNet(base, d, 2, 3);
    case 257: case 258: return Value(d.wShare[0][id - 257], base);
    case 261: case 262: return Value(d.wShare[1][id - 261], base);
    case 265: case 266: return Value(d.wShare[2][id - 265], base);
    case 269: case 270: return Value(d.wShare[3][id - 269], base);
    default: break;
  }
  // Two blocks of four, one id per group: 241 gives (241 - 236) % 4 = group 1.
  if (id >= 236 && id <= 243) return DayNet(base, d, (id - 236) % 4, (id - 236) % 4);
  return 0;
}

// Adds today's net flow to the period's, each scaled by its own total. The id gives only the group
// range; the caller must pass the period item that belongs to it, since 221, 226 and 231 are
// treated alike here.
double GetPeriodFlowValue(double base, const DayFlowShares& today, double periodTotal,
                          const FlowPeriodItem& period, int id) {
  // Works on a copy so that periodTotal can replace the total without touching the caller's item.
  FlowPeriodItem p = period;
  p.fAmount = static_cast<float>(periodTotal);
  int g0, g1;
  if (id == 221 || id == 226 || id == 231) g0 = 0, g1 = 3;
  else if (id == 222 || id == 227 || id == 232) g0 = 0, g1 = 1;
  else if (id == 223 || id == 228 || id == 233) g0 = 2, g1 = 3;
  else if (id >= 244 && id <= 255) g0 = g1 = (id - 244) % 4;
  else return 0;
  return PeriodNet(p, g0, g1) + DayNet(base, today, g0, g1);
}

int IsMultiDayColumn(int id) {
  return (id >= 205 && id <= 210) || (id >= 221 && id <= 235) || (id >= 244 && id <= 255);
}

double GetExtHqColumnValue(const StockInfo* info, const StockStatInfo* stat,
                           const FlowPeriodItem items[3], const CurrQuote* quote, int id) {
  if (!info || !stat || !quote || id < 204 || id > 272) return 0;
  FlowPeriodItem own[3];
  // Callers without items of their own get those stored in the statistics record.
  if (!items) {
    GetStatFlowItems(*stat, own);
    items = own;
  }
  const StatFlowPart f = GetStatFlowPart(*stat);
  const double T0 = f.fBase;
  const double A = quote->fAmount, P0 = quote->fPrevClose, C = info->fLTAG;
  const auto perA = [A](double v) { return A > 0.0001 ? v * 100 / A : 0.0; };
  const auto period = [&](int item, int column) {
    return GetPeriodFlowValue(T0, f.today, items[item].fAmount, items[item], column);
  };
  switch (id) {
    case 204: return f.fMinuteTurnover;
    case 205: case 206: case 207:
      // With fLTAG in ten thousands, dividing by C * 100 already yields a percentage: 2,000,000
      // shares on C = 10000 is 2. The stored turnover is a fraction, so it is multiplied by 100
      // before it is added.
      if (C > 1 && std::strncmp(info->Code, "399001", sizeof info->Code) != 0)
        return GetVolumeEx(info, quote) * info->fVolUnit / (C * 100) + items[id - 205].fTurnover * 100.0;
      return 0;
    case 208: case 209: case 210: {
      if (P0 <= 0.0001) return 0;
      // Without a last price today counts as unchanged.
      const double r = quote->fNow >= 0.0001f ? (quote->fNow - P0) / P0 : 0;
      // Rises compound instead of adding: 2% today on a stored rise of 0.05 gives (1.02 * 1.05 -
      // 1) * 100 = 7.1.
      return ((r + 1) * (items[id - 208].fRise + 1.0) - 1) * 100;
    }
    case 214: case 215: return perA(GetDayFlowValue(T0, f.today, id - 3));
    case 219: case 220: return perA(GetDayFlowValue(T0, f.minutes, id - 3));
    case 224: case 225: case 229: case 230: case 234: case 235: {
      // Ids run in steps of five per period, and id - 3 is the matching net amount column: 230
      // gives item 1 and column 227. The divisor spans the same days as the numerator, today's
      // amount plus the period's.
      const int item = (id - 224) / 5;
      const double den = A + items[item].fAmount;
      if (A <= 0.0001 || den <= 0.0001) return 0;
      return period(item, id - 3) * 100 / den;
    }
    case 256: {
      const double cv = GetCirculatingValue(info, stat, quote);
      return cv > 1 ? GetDayFlowValue(T0, f.today, 211) * 100 / cv : 0;
    }
    case 259: case 263: case 267: case 271: {
      const double cv = GetCirculatingValue(info, stat, quote);
      return cv > 1 ? GetDayFlowValue(T0, f.today, 236 + (id - 259) / 4) * 100 / cv : 0;
    }
    case 260: case 264: case 268: case 272:
      return perA(GetDayFlowValue(T0, f.today, 236 + (id - 260) / 4));
    default: break;
  }
  // The open-ended id >= 257 relies on the switch above having already returned for the ratio
  // columns among them, such as 259 and 260; only the plain inflow and outflow amounts arrive
  // here.
  if ((id >= 211 && id <= 213) || (id >= 236 && id <= 239) || id >= 257)
    return GetDayFlowValue(T0, f.today, id);
  if ((id >= 216 && id <= 218) || (id >= 240 && id <= 243)) return GetDayFlowValue(T0, f.minutes, id);
  if ((id >= 221 && id <= 223) || (id >= 244 && id <= 247)) return period(0, id);
  if ((id >= 226 && id <= 228) || (id >= 248 && id <= 251)) return period(1, id);
  if ((id >= 231 && id <= 233) || (id >= 252 && id <= 255)) return period(2, id);
  return 0;
}

double L2ColumnValueOf(const StockInfo* info, const CurrQuote* quote, const L2FlowStat& flow, int id) {
  if (!info || !quote) return 0;
  const auto F = [&flow](int k) { return GetFundFlowValue(&flow, k); };
  const double C = info->fLTAG, V = QuoteVolume(*quote);
  // The total of the count table, which also scales F(0) to F(19); the ratios below need it above
  // zero.
  const double VB = ReadAt<float>(&flow, offsetof(L2FlowStat, fValue6));
  switch (id) {
    case 273: return C > 1 ? (F(30) + F(32) - F(31) - F(33)) / C : 0;
    // Takes the second share minus the first, the opposite order to column 275.
    case 274: return VB > 0.0001 ? (F(1) - F(0)) * 100 / VB : 0;
    case 275: return VB > 0.0001 ? (F(12) + F(14) - F(13) - F(15)) * 100 / VB : 0;
    case 276: return V > 0 ? (F(30) + F(32)) * 100 / V : 0;
    case 277: return V > 0 ? (F(31) + F(33)) * 100 / V : 0;
    // Both sides of groups 0 and 1 are added, so the sum is halved to give their average.
    case 278: return C > 1 ? (F(30) + F(31) + F(32) + F(33)) / (2 * C) : 0;
    case 279: return F(50) + F(52) - F(51) - F(53);
    case 280: return VB > 0.0001 ? (F(12) + F(14)) * 100 / VB : 0;
    default: return 0;
  }
}

double GetL2ColumnValue(const StockInfo* info, const CurrQuote* quote, int id) {
  L2FlowStat flow;
  // Only the flow record is needed here, so null is passed in place of the depth record.
  if (!g_pHqDataMgr || !g_pHqDataMgr->GetL2Stat(info, nullptr, &flow)) return 0;
  return L2ColumnValueOf(info, quote, flow, id);
}

double DepthColumnValueOf(const StockInfo* info, const CurrQuote* quote, const L2StatRec& depth,
                          const L2FlowStat& flow, int id) {
  if (!info || !quote) return 0;
  const double V = QuoteVolume(*quote), C = info->fLTAG;
  const double VB = ReadAt<float>(&flow, offsetof(L2FlowStat, fValue6));
  const auto f = [&depth](size_t off) { return static_cast<double>(ReadAt<float>(&depth, off)); };
  // What remains of the first figure after the second and the traded volume are taken off. It is
  // floored at zero so that column 128 stays between -100 and 100.
  const double Db = std::max(0.0, f(4) - f(8) - V);
  const double Da = std::max(0.0, f(12) - f(16) - V);
  switch (id) {
    // With Db = 300 and Da = 100 the result is 200 * 100 / 400 = 50. A combined remainder of 1 or
    // less counts as no depth and gives 0.
    case 128: return Db + Da > 1 ? (Db - Da) * 100 / (Db + Da) : 0;
    case 129: return VB >= 1 ? V / VB : 0;
    case 140: return Db - Da;
    case 141: return Da > 1 && C > 1 ? Da * info->fVolUnit / (C * 100) : 0;
    default: return 0;
  }
}

double GetDepthColumnValue(const StockInfo* info, const CurrQuote* quote, int id) {
  L2StatRec depth;
  L2FlowStat flow;
  if (!g_pHqDataMgr || !g_pHqDataMgr->GetL2Stat(info, &depth, &flow)) return 0;
  return DepthColumnValueOf(info, quote, depth, flow, id);
}
