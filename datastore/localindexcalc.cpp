// The day series of a local composite index: every member aligned on the calendar since
// 19901219, adjusted and weighted, summed day by day, chain-linked across changes of the basket,
// scaled to the base value and written as the composite's Shenzhen day file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/basedata/basedatarecs.h"
#include "datastore/basedata/financefields.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hisbars.h"
#include "datastore/hisdatacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/localstkmng.h"
#include "datastore/marketclock.h"
#include "datastore/storefile.h"
#include "datastore/todaydaybar.h"
#include "platform/sys/files.h"
#include "records/stockrecs.h"

namespace {

namespace chr = std::chrono;
constexpr LONG kFirstCalendarDay = 19901219;

// Turns yyyymmdd into a day count, so that dates can be subtracted and stepped across month ends:
// 20240229 plus one day comes back from DateOf as 20240301.
chr::sys_days DaysOf(LONG date) {
  return chr::sys_days(chr::year_month_day(chr::year(date / 10000), chr::month(date / 100 % 100),
                                           chr::day(date % 100)));
}
LONG DateOf(chr::sys_days d) {
  const chr::year_month_day ymd(d);
  return static_cast<int>(ymd.year()) * 10000 + static_cast<unsigned>(ymd.month()) * 100 +
         static_cast<unsigned>(ymd.day());
}

// Tells whether a value differs from zero by more than 0.0001; it guards the divisors and compares
// prices below.
bool Nz(double v) { return v > 0.0001 || v < -0.0001; }

// Raises the circulating share to the next tenth, so 0.35 counts as 0.4, and above 0.8 as 1. A
// share of 0.1 or less is used as it is, and a missing total counts as fully circulating.
double Tier(double circulating, double total) {
  const double r = total > 0.0001 ? circulating / total : 1;
  if (r > 0.8) return 1.0;
  if (r > 0.7) return 0.8;
  if (r > 0.6) return 0.7;
  if (r > 0.5) return 0.6;
  if (r > 0.4) return 0.5;
  if (r > 0.3) return 0.4;
  if (r > 0.2) return 0.3;
  if (r > 0.1) return 0.2;
  if (r >= 0) return r;
  return 0;
}

// A raw day-file price of a home-market record, or the float of an extended one.
double PriceOf(const BarRecord& b, const float BarRecord::*field, bool raw) {
  if (!raw) return b.*field;
  DWORD v;
  // A raw record holds an unsigned integer where BarRecord declares a float, so the bytes are
  // copied; a cast would convert a meaningless float value.
  std::memcpy(&v, &(b.*field), 4);
  return v;
}

// Not owned: whoever sets it must keep the object alive while a computation runs.
LocalCalcProgress* g_progress = nullptr;

// Closes the progress of a composite on every way out of its computation.
struct ProgressScope {
  ~ProgressScope() {
    if (open && g_progress) g_progress->Close();
  }
  bool open = false;
};
LocalCalcGate g_gate = nullptr;

}  // namespace

void SetLocalCalcProgress(LocalCalcProgress* progress) { g_progress = progress; }
void SetLocalCalcGate(LocalCalcGate gate) { g_gate = gate; }

// Changes one member's days in place. The steps depend on their order: the weights need each day's
// capital and the adjusted previous closes. The days and the capital records must both ascend by
// date, since step 2 walks them once.
int CLocalStkMng::ApplyMemberWeights(const LocalIndexInfo& rec, const StockInfo* info,
                                     LocalMemberDay* days, int n, const GbbqRecord* caps, int m) {
  if (!info || !days || n <= 0) return 0;
  const int type = rec.nWeightType;
  // 1. The first capital figures of the capital-change records, else the security record's.
  auto isCapital = [](int c) { return c == 2 || c == 3 || c == 5 || c == 7 || c == 8 || c == 9 || c == 10; };
  double circ = 0, total = 0;
  // f1 and f2 serve the days before the first change, while f3 and f4 take over from a change's
  // date on. The two figures are searched separately, and a value of 1 or less counts as missing.
  for (int g = 0; g < m && (circ <= 1 || total <= 1); ++g) {
    if (!isCapital(caps[g].nCategory)) continue;
    if (circ <= 1 && caps[g].f1 > 1) circ = caps[g].f1;
    if (total <= 1 && caps[g].f2 > 1) total = caps[g].f2;
  }
  if (circ <= 1 || total <= 1) {
    const double hg = info->fFinance[kFinHG];
    if (circ <= 1) circ = info->nType == 2 ? hg : info->fLTAG;
    if (total <= 1) total = info->nType == 2 ? hg : info->fFinance[kFinZGB];
  }
  // 2. The capital of each day: a change applies from its date on.
  {
    // k walks the days and g the records; g == m means that no record is left and the current
    // figures fill the remaining days.
    int k = 0, g = 0;
    while (k < n) {
      if (g >= m) {
        days[k].circ = static_cast<float>(circ);
        days[k].total = static_cast<float>(total);
        ++k;
        continue;
      }
      const GbbqRecord& r = caps[g];
      const bool last = g == m - 1;
      if (!isCapital(r.nCategory)) {
        if (last) {
          days[k].circ = static_cast<float>(circ), days[k].total = static_cast<float>(total);
          ++k;
        } else {
          ++g;
        }
        continue;
      }
      if (r.lDate <= days[k].date) {
        if (r.f3 > 1) circ = r.f3;
        if (r.f4 > 1) total = r.f4;
        // A record older than the day moves g alone, so a run of old changes ends in the latest
        // figures before the day is filled. One of the same date fills the day at once.
        const bool same = r.lDate == days[k].date;
        if (last || same) {
          days[k].circ = static_cast<float>(circ), days[k].total = static_cast<float>(total);
          ++k;
        }
        if (!last) ++g;
        else g = m;   // applied; the rest of the days keep it
        continue;
      }
      days[k].circ = static_cast<float>(circ), days[k].total = static_cast<float>(total);
      ++k;
    }
  }
  // 3. The previous close adjusted for the events of its day.
  if (type != 3) {
    for (int g = 0; g < m; ++g) {
      const GbbqRecord& r = caps[g];
      if (r.nCategory != 1 && r.nCategory != 11) continue;
      int k = 0;
      if (r.lDate > days[0].date) {
        while (k < n && days[k].date < r.lDate) ++k;
        if (k >= n || days[k].date != r.lDate) continue;
      }
      double& pc = days[k].prev;
      if (r.nCategory == 1) {
        const double div = 10 + r.f3 + r.f4;
        if (!Nz(div)) continue;
        // Types up to 2 leave f1 out. With a previous close of 20, f1 = 5, f3 = 10 and f4 = 0 they
        // get 200 / 20 = 10, the other types 195 / 20 = 9.75.
        pc = type <= 2 ? (pc * 10 + r.f4 * r.f2) / div : (pc * 10 - r.f1 + r.f4 * r.f2) / div;
      } else if (r.f3 > 1) {
        pc /= r.f3;
      }
    }
  }
  // 4. A suspended day keeps the previous close.
  for (int k = 0; k + 1 < n; ++k) {
    LocalMemberDay& d = days[k];
    // An event during a suspension lowers prev but not the carried close. With close 20 and prev
    // 10 the day becomes flat at 10, and 10 is handed to the next day's prev, so the correction
    // passes through the whole suspension until trading resumes.
    if (d.volume < 0.0001 && Nz(d.close - d.prev)) {
      d.open = d.high = d.low = d.close = d.prev;
      days[k + 1].prev = d.prev;
    }
  }
  // 5. The weights.
  switch (type) {
    // Prices become market values. The previous close takes the same day's capital as the close,
    // so a change of capital does not look like a price move.
    case 0: case 1: case 2:
      for (int k = 0; k < n; ++k) {
        LocalMemberDay& d = days[k];
        const double w = type == 0 ? d.circ : type == 2 ? d.total : d.total * Tier(d.circ, d.total);
        d.open *= w, d.high *= w, d.low *= w, d.close *= w, d.prev *= w;
      }
      break;
    // Adjusts forward from the first day, which keeps its prices. After a close of 20 and a next
    // prev of 10 the factor is 2, and the later prices are doubled.
    case 4: {
      double factor = 1, c = days[0].close;
      for (int k = 1; k < n; ++k) {
        LocalMemberDay& d = days[k];
        if (Nz(d.prev) && Nz(c)) factor *= c / d.prev;
        // c must take the close before it is scaled, because the next day's prev is still
        // unscaled.
        c = d.close;
        d.open *= factor, d.high *= factor, d.low *= factor, d.close *= factor;
        d.prev = days[k - 1].close;
      }
      break;
    }
    // Adjusts backward from the last day, which keeps its prices: a close of 20 before a prev of
    // 10 gives 0.5 for that day and those before it. days[k + 1].prev is read before it is
    // replaced by the scaled close.
    case 5: {
      double factor = 1;
      for (int k = n - 2; k >= 0; --k) {
        LocalMemberDay& d = days[k];
        if (Nz(days[k + 1].prev) && Nz(d.close)) factor *= days[k + 1].prev / d.close;
        d.open *= factor, d.high *= factor, d.low *= factor, d.close *= factor;
        days[k + 1].prev = d.close;
      }
      break;
    }
    // Each day becomes a ratio to its own previous close, so a member at 5 weighs as much as one
    // at 500. Without a previous close the day is a neutral 1.
    case 6:
      for (int k = 0; k < n; ++k) {
        LocalMemberDay& d = days[k];
        if (Nz(d.prev)) {
          d.open /= d.prev, d.high /= d.prev, d.low /= d.prev, d.close /= d.prev;
          d.prev = 1;
        } else {
          d.open = d.high = d.low = d.close = d.prev = 1;
        }
      }
      break;
    // Type 3 ends here with plain prices, and it also skipped step 3.
    default:
      break;
  }
  return 1;
}

// Returns 1 also when no day was traded, after deleting the day file. A failure or a cancel before
// step 9 returns 0 and leaves the existing file alone.
int CLocalStkMng::CalcIndex(int n) {
  if (n < 0 || n >= GetIndexCount() || !g_pHqDataMgr) return 0;
  std::vector<LocalIndexMember> members;
  int count = 0;
  if (!LoadIndexMembers(&members, &count, n)) return 0;
  LocalIndexInfo& rec = m_Index[static_cast<size_t>(n)];
  if (!IsValidLocalCode(rec.Code, "393")) return 0;

  // The calendar: every day since 19901219, less those long before the base date.
  const LONG today = GetServerDate();
  const long total = (DaysOf(today) - DaysOf(kFirstCalendarDay)).count() + 1;
  if (total < 1 || total > 99999) return 0;
  // rec is a reference, so the raised base date stays in m_Index.
  if (rec.lBaseDate < kFirstCalendarDay) rec.lBaseDate = kFirstCalendarDay;
  // Dates more than a year (366 days) before the base date are not needed.
  const chr::sys_days keepFrom = DaysOf(rec.lBaseDate) - chr::days(366);
  // Weekends and holidays get a slot too; step 7 drops them because they have no volume.
  std::vector<LONG> calendar;
  calendar.reserve(static_cast<size_t>(total));
  for (long i = 0; i < total; ++i) {
    const chr::sys_days d = DaysOf(kFirstCalendarDay) + chr::days(i);
    if (d >= keepFrom) calendar.push_back(DateOf(d));
  }
  const int N = static_cast<int>(calendar.size());
  if (N <= 0) return 0;
  struct Sum {
    double open, high, low, close, prev, volume, amount;
    int up, down;
  };
  std::vector<Sum> acc(static_cast<size_t>(N), Sum{});
  std::vector<LocalMemberDay> days(static_cast<size_t>(N));
  std::vector<BarRecord> bars(static_cast<size_t>(N) + 300);
  CBaseDataLoader* loader = g_pHqDataMgr->GetBaseDataLoader();
  const bool haveCaps = loader && loader->LoadGbbq() > 0;
  std::vector<GbbqRecord> caps(haveCaps ? static_cast<size_t>(loader->GetGbbqCount()) + 100 : 0);

  ProgressScope progress;
  if (g_progress) {
    // The extra byte ends the string even if the name fills its whole field.
    char name[sizeof rec.Name + 1] = {};
    std::memcpy(name, rec.Name, sizeof rec.Name);
    g_progress->Open(name, count);
    progress.open = true;
  }
  for (int i = 0; i < count; ++i) {
    if (g_progress) {
      char shown[sizeof members[0].Code + 1] = {};
      std::memcpy(shown, members[static_cast<size_t>(i)].Code, sizeof members[0].Code);
      // Step can cancel the run by returning false; nothing has been written by then.
      if (!g_progress->Step(shown, i % 5 == 0 ? TRUE : FALSE)) return 0;
    }
    const LocalIndexMember& mem = members[static_cast<size_t>(i)];
    // a. The member's security.
    const StockInfo* s = nullptr;
    char code[sizeof mem.Code] = {};
    std::memcpy(code, mem.Code, sizeof mem.Code - 1);
    if (mem.nMarket == 0 || mem.nMarket == 1)
      s = g_pHqDataMgr->GetStockByIndex(g_pHqDataMgr->GetIndexByNumCode(std::atol(code), mem.nMarket));
    else if (mem.nMarket >= 2 && mem.nMarket <= 125 && g_HasDS)
      s = g_pHqDataMgr->FindExtStock(mem.nMarket, code);
    else
      s = g_pHqDataMgr->FindStockByCode(code, TRUE);
    // A member that cannot be found is left out, and the others still form the sum.
    if (!s) continue;
    const bool home = s->nMarket <= 1;
    // b. Its day bars (raw day-file records for the home markets), today's appended.
    char path[MAX_PATH * 2];
    if (!GetLocalBarFilePath(s, 4, path, sizeof path)) continue;
    int cnt = g_pHqDataMgr->ReadExtDayFile(s, bars.data(), N + 300, path);
    // Extended members are adjusted here, because ApplyMemberWeights below runs for home members
    // alone. Their prices enter the sums unweighted.
    if (!home && cnt > 0) g_pHqDataMgr->AdjustBarsForRights(s, bars.data(), 0, cnt - 1, cnt, 1, 4, TRUE);
    // The test keeps a free slot for the appended bar. The date test below keeps today from
    // appearing twice when the file already has it.
    if (home && cnt < N + 300) {
      DayFileRecord now;
      if ((cnt == 0 || bars[static_cast<size_t>(cnt - 1)].lDate < g_lCodeTableDate) && MakeTodayDayBar(s, &now))
        std::memcpy(&bars[static_cast<size_t>(cnt++)], &now, sizeof now);
    }
    // c. The price scale.
    const int dec = home ? GetPriceDecimals(s) : -1;
    // Home prices are integers in the security's smallest step: 12345 with three decimals is
    // 12.345. Extended ones are floats already and keep a scale of 1.
    const double scale = !home ? 1 : dec == 0 ? 1 : dec == 1 ? 0.1 : dec == 3 ? 0.001 : 0.01;
    // d. Aligned on the calendar.
    for (int k = 0; k < N; ++k) days[static_cast<size_t>(k)] = LocalMemberDay{calendar[static_cast<size_t>(k)]};
    // Bars 0 to excl count as zero. With 5, bar 6 is the first one used and takes its previous
    // close from bar 5; even with 0 the first bar is skipped, so close(j - 1) exists wherever it
    // is read.
    const int excl = std::clamp(static_cast<int>(rec.lNewStockDays), 0, 100);
    auto close = [&](int j) { return PriceOf(bars[static_cast<size_t>(j)], &BarRecord::fClose, home) * scale; };
    // Walks the calendar and the bars together, both ascending by date. Each round moves at least
    // one of them, except that the last bar stays in place.
    for (int k = 0, j = 0; k < N && j < cnt;) {
      LocalMemberDay& d = days[static_cast<size_t>(k)];
      const LONG date = bars[static_cast<size_t>(j)].lDate;
      const bool last = j == cnt - 1;
      if (date < d.date) {
        const double c = j > excl ? close(j) : 0;
        d.open = d.high = d.low = d.close = d.prev = c;
        // Once the last bar is older than the day, k moves instead, which carries its close to the
        // end of the calendar.
        if (last) ++k; else ++j;
      } else if (date > d.date) {
        // A day without a bar repeats the close before it and keeps zero volume, which is how
        // ApplyMemberWeights recognises a suspension.
        const double c = j > excl ? (k == 0 ? close(j - 1) : days[static_cast<size_t>(k - 1)].close) : 0;
        d.open = d.high = d.low = d.close = d.prev = c;
        ++k;
      } else {
        if (j > excl) {
          const BarRecord& b = bars[static_cast<size_t>(j)];
          d.open = PriceOf(b, &BarRecord::fOpen, home) * scale;
          d.high = PriceOf(b, &BarRecord::fHigh, home) * scale;
          d.low = PriceOf(b, &BarRecord::fLow, home) * scale;
          d.close = close(j);
          d.prev = close(j - 1);
          d.volume = b.dwVolume;
          d.amount = b.fAmount;
        }
        ++k;
        if (!last) ++j;
      }
    }
    if (home && haveCaps) {
      const int m = loader->GetGbbqList(s, caps.data(), static_cast<int>(caps.size()), FALSE);
      ApplyMemberWeights(rec, s, days.data(), N, caps.data(), std::max(m, 0));
    }
    // e. Into the sums, with the members rising and falling.
    for (int k = 0; k < N; ++k) {
      const LocalMemberDay& d = days[static_cast<size_t>(k)];
      Sum& a = acc[static_cast<size_t>(k)];
      a.open += d.open, a.high += d.high, a.low += d.low, a.close += d.close, a.prev += d.prev;
      a.volume += d.volume, a.amount += d.amount;
      if (k > 0) {
        // Compares the weighted closes of neighbouring calendar days; the first day has none
        // before it and is not counted.
        const double before = days[static_cast<size_t>(k - 1)].close;
        if (d.close > before + 0.0001) ++a.up;
        else if (d.close < before - 0.0001) ++a.down;
      }
    }
  }

  // 7. Traded days only; of those up to the base date the last one, first.
  std::vector<size_t> kept;
  for (int k = 0; k < N; ++k) {
    if (acc[static_cast<size_t>(k)].volume < 0.0001) continue;
    // With base date 20200102 and trading on 20191230, 20191231, 20200102 and 20200103, the list
    // ends as 20200102, 20200103. The front entry is then the reference for the scale.
    if (calendar[static_cast<size_t>(k)] <= rec.lBaseDate && !kept.empty() &&
        calendar[kept.back()] <= rec.lBaseDate)
      kept.back() = static_cast<size_t>(k);
    else
      kept.push_back(static_cast<size_t>(k));
  }
  // 8. Chain-linked across changes of the basket.
  double factor = 1;
  for (size_t i = 1; i < kept.size(); ++i) {
    Sum& a = acc[kept[i]];
    const Sum& before = acc[kept[i - 1]];
    // a.prev is today's basket at its previous prices. If the day before closed at 1000 and a new
    // member lifts prev to 1250, the factor is 0.8 and a close of 1300 becomes 1040. before.close
    // is already linked, so the days must be taken in order; if either sum is zero, the last
    // factor stays.
    if (Nz(before.close) && Nz(a.prev)) factor = before.close / a.prev;
    a.open *= factor, a.high *= factor, a.low *= factor, a.close *= factor;
  }
  // 9.–12. The day file, replaced whole.
  StockInfo self = {};
  std::memcpy(self.Code, rec.Code, 7);
  // Drops the cached day file, so that later reads do not get the old series.
  g_HisDataCache.Remove(self.Code, 0, kHisKindDayFile);
  char path[MAX_PATH * 2];
  if (!GetLocalBarFilePath(&self, 4, path, sizeof path)) return 0;
  if (kept.empty()) {
    DeleteFileA(path);
    return 1;
  }
  const Sum& first = acc[kept.front()];
  // The divisor that maps to the base value: the last close in mode 1, else the close of the base
  // day, or the first open when nothing was traded up to the base date.
  const double h = rec.byBaseMode == 1 ? acc[kept.back()].close
                   : calendar[kept.front()] <= rec.lBaseDate ? first.close
                                                             : first.open;
  std::vector<DayFileRecord> out;
  auto scaled = [&](double v) {
    // Prices are stored in hundredths: a sum of 1.1 * h with base value 1000 gives 110000, meaning
    // 1100.00. The added 0.503 rounds before the cast cuts off the fraction, and the limits keep
    // the cast within a DWORD.
    const double x = v / h * rec.fBaseValue * 100 + 0.503;
    return x > 0 ? (x < 4294967295.0 ? static_cast<DWORD>(x) : 0xFFFFFFFFu) : 0u;
  };
  if (h > 0.0001) {
    for (size_t idx : kept) {
      if (calendar[idx] <= rec.lBaseDate) continue;   // the base day itself is not written
      const Sum& a = acc[idx];
      DayFileRecord r = {};
      r.lDate = calendar[idx];
      r.dwOpen = scaled(a.open), r.dwHigh = scaled(a.high), r.dwLow = scaled(a.low), r.dwClose = scaled(a.close);
      r.fAmount = static_cast<float>(a.amount);
      const double vol = a.volume * 0.01;
      r.dwVolume = vol < 4294967295.0 ? static_cast<DWORD>(vol) : 0xFFFFFFFFu;
      // The counts are capped, since a larger one would wrap in a WORD.
      r.wUp = static_cast<WORD>(std::min(a.up, 65535));
      r.wDown = static_cast<WORD>(std::min(a.down, 65535));
      out.push_back(r);
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(QelOsPath(path)).parent_path(), ec);
  static const BYTE kNone = 0;
  // An empty series still passes a valid address, with a length of zero.
  StoreFileReplace(path, (std::string(path) + ".tmp").c_str(), out.empty() ? &kNone : static_cast<const void*>(out.data()),
                   out.size() * sizeof(DayFileRecord));
  // 13. Today's snapshot of the composite.
  if (out.size() > 1) {
    const int index = g_pHqDataMgr->GetIndexByNumCode(std::atol(rec.Code), 0);
    StockInfo* mine = g_pHqDataMgr->GetStockByIndex(index);
    if (mine && mine->nMarket == 0) {
      CurrQuote q = {};
      const DayFileRecord& l = out.back();
      // If the series does not end on the code table's date, the quote stays zero and is stored
      // that way.
      if (l.lDate == g_lCodeTableDate) {
        q.fPrevClose = out[out.size() - 2].dwClose / 100.0f;
        mine->fPrevClose = q.fPrevClose;
        q.fOpen = l.dwOpen / 100.0f, q.fHigh = l.dwHigh / 100.0f, q.fLow = l.dwLow / 100.0f;
        q.fNow = l.dwClose / 100.0f;
        q.dwVolume = l.dwVolume;
        q.fAmount = l.fAmount;
      }
      g_pHqDataMgr->SetCurrQuote(0, static_cast<int>(mine->nRow), &q, nullptr);
    }
  }
  return 1;
}

// Without force, composites already marked are skipped. The first failure or cancel ends the loop,
// but the marks set so far are still saved and the result is 1.
int CLocalStkMng::CalcAllIndex(BOOL force) {
  if (GetIndexCount() == 0) return 0;
  // No gate means permission. A refusal returns before m_bCalcedSinceStart is set, so
  // AutoCalcIndex tries again at its next call.
  if (g_gate && !g_gate()) return 0;
  for (int i = 0; i < GetIndexCount(); ++i) {
    if (!force && m_Index[static_cast<size_t>(i)].dwCalced) continue;
    if (!CalcIndex(i)) break;
    m_Index[static_cast<size_t>(i)].dwCalced = 1;
  }
  m_bCalcedSinceStart = TRUE;
  SaveIndex();
  return 1;
}

void CLocalStkMng::AutoCalcIndex() {
  // Forces a full pass, whatever marks the records carry, until one pass has run; a pass that was
  // broken off counts too.
  if (GetIndexCount() > 0 && !m_bCalcedSinceStart) CalcAllIndex(TRUE);
}
