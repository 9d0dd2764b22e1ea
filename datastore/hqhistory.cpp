// CHqDataMgr, local history: the day, five-minute and one-minute files of vipdoc\, their reading
// in every period, the grouping into longer periods, today's bar from the snapshot, and the
// ex-rights adjustment of bar arrays with the rebuilding of adjusted period bars.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/classify/stockpreds.h"
#include "datastore/datacache.h"
#include "datastore/hisbars.h"
#include "datastore/hisdatacache.h"
#include "datastore/hisdownload.h"
#include "datastore/hisperiod.h"
#include "datastore/hqdatamgr.h"
#include "datastore/localstkmng.h"
#include "datastore/marketclock.h"
#include "datastore/storefile.h"
#include "datastore/sync/dstables.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/wnd/winapi.h"

namespace {

using Bars = std::vector<BarRecord>;
namespace hp = hisperiod;

// Decides between the two path forms in GetLocalBarFilePath: a market number from 2 to 125 is not
// enough, the extended-market flag must be set and the instrument loaded as well. Otherwise the
// path with the market prefix is used.
bool IsExtRecord(const StockInfo* info) {
  return g_HasDS && info->nMarket >= 2 && info->nMarket <= 125 && IsExtStockLoaded(info);
}

// The periods that group day bars by a calendar key.
bool IsCalendarPeriod(int period) {
  return period == hp::kWeek || period == hp::kMonth || period == hp::kSeason ||
         period == hp::kYear;
}
// Day periods made of a fixed number of days. They have no calendar key, so MergeRightsBars cannot
// tell where their first group began and treats that group apart.
bool IsNDayPeriod(int period) {
  return hp::IsDay(period) && period != hp::kDay && !IsCalendarPeriod(period);
}
bool IsUserMinutePeriod(int period) {
  return hp::IsMinute(period) && !(period >= 0 && period <= 3) && period != hp::kMin1;
}

// Two days belong to the same period bar when their keys are equal. Any other period returns the
// date itself, so there every day is a group of its own.
LONG GroupKey(int period, LONG date) {
  switch (period) {
    case hp::kWeek: return GetFriday(date);
    case hp::kMonth: return GetMonth1st(date);
    case hp::kSeason: return GetSeason1st(date);
    case hp::kYear: return GetYear1st(date);
    default: return date;
  }
}

// An explicit multiple wins over the period's own. The result is at least 1, so callers may divide
// by it and take remainders without a check.
int Multiple(int period, int multiple) {
  int m = multiple > 0 ? multiple : hp::Multiple(period);
  return m > 0 ? m : 1;
}

// The last min(maxRecords, whole records) 32-byte records of a file; a partial last record is
// left out. -1 when the file cannot be opened.
int ReadTailRecords(const char* path, long long maxRecords, Bars& out) {
  out.clear();
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) return -1;
  long long len = qel_filelength(f);
  long long records = len > 0 ? len / static_cast<long long>(sizeof(BarRecord)) : 0;
  long long take = maxRecords < records ? maxRecords : records;
  // With a 100-byte file and two records asked, 100 / 32 gives 3 whole records, reading starts at
  // byte 32 and the last 4 bytes are ignored. For an empty file this block is skipped and the
  // result is 0, not -1.
  if (take > 0) {
    try {
      out.resize(static_cast<size_t>(take));
    } catch (const std::bad_alloc&) {
      std::fclose(f);
      return 0;
    }
    long long from = (records - take) * static_cast<long long>(sizeof(BarRecord));
    size_t got = 0;
    if (std::fseek(f, static_cast<long>(from), SEEK_SET) == 0)
      got = std::fread(out.data(), sizeof(BarRecord), static_cast<size_t>(take), f);
    // A failed seek or a short read shrinks the vector to the records that really came, so no
    // zero-filled bars reach the caller.
    out.resize(got);
  }
  std::fclose(f);
  return static_cast<int>(out.size());
}

// The last min(maxRecords, whole records) 32-byte records of a file into out, read from its end
// in one positioned read; *records the file's whole records. -1 when the file cannot be opened.
int ReadTailInto(const char* path, int maxRecords, BarRecord* out, long long* records) {
  FILE* f = StoreFileOpen(path, "rb");
  // On this return *records is left as the caller set it. The out array needs room for maxRecords
  // bars.
  if (!f) return -1;
  const int fd = fileno(f);
  struct stat st;
  *records = fstat(fd, &st) == 0 && st.st_size > 0
                 ? st.st_size / static_cast<long long>(sizeof(BarRecord))
                 : 0;
  const long long take = maxRecords < *records ? maxRecords : *records;
  size_t got = 0;
  const size_t want = static_cast<size_t>(take) * sizeof(BarRecord);
  const off_t from = static_cast<off_t>((*records - take) * static_cast<long long>(sizeof(BarRecord)));
  // pread may deliver less than asked, so the rest is requested from the advanced offset until an
  // error or the end of the file. A shortfall is missing from the newest end, which is why the
  // caller compares the result with *records before it caches anything.
  while (got < want) {
    ssize_t n = pread(fd, reinterpret_cast<char*>(out) + got, want - got, from + (off_t)got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  std::fclose(f);
  return static_cast<int>(got / sizeof(BarRecord));
}

long long FileRecords(const char* path) {
  FILE* f = StoreFileOpen(path, "rb");
  // A missing file counts as zero records here, unlike in the two readers, because
  // GetLocalBarCount needs a size and not an error.
  if (!f) return 0;
  long long len = qel_filelength(f);
  std::fclose(f);
  return len > 0 ? len / static_cast<long long>(sizeof(BarRecord)) : 0;
}

// Keeps the latest `count` bars of `bars` in `out`; returns how many.
int CopyLatest(const Bars& bars, BarRecord* out, int count) {
  // The bars keep their order, oldest first: of 10 bars with a count of 4, the ones at 6 to 9 are
  // copied to out[0] to out[3].
  int n = static_cast<int>(bars.size());
  int take = n < count ? n : count;
  if (take > 0) std::memcpy(out, bars.data() + (n - take), static_cast<size_t>(take) * sizeof(BarRecord));
  return take;
}

// Expects b to be later than o, since the close is taken from b. Open, date, volume and amount are
// left to the callers, whose rules for them differ.
void MergeInto(BarRecord& o, const BarRecord& b) {
  if (b.fHigh > o.fHigh) o.fHigh = b.fHigh;
  if (b.fLow < o.fLow) o.fLow = b.fLow;
  o.fClose = b.fClose;
}

}  // namespace

// ---- Paths and searches -------------------------------------------------------------------------

BOOL GetLocalBarFilePath(const StockInfo* info, int base, char* out, size_t size) {
  if (!info || !out) return FALSE;
  const char* folder;
  const char* ext;
  switch (base) {
    case hp::kDay: folder = "lday"; ext = "day"; break;
    case hp::kMin5: folder = "fzline"; ext = "lc5"; break;
    case hp::kMin1: folder = "minline"; ext = "lc1"; break;
    // Bars are stored on disk in three base periods. For any other the buffer is left untouched,
    // so callers must map their period to a base first.
    default: return FALSE;
  }
  // Extended markets share one folder and carry the market number in the file name, as in
  // 31#CODE.day. The others have a folder for the market and repeat its prefix in front of the
  // code.
  if (IsExtRecord(info))
    std::snprintf(out, size, "%sds\\%s\\%d#%s.%s", g_VipdocDir, folder, info->nMarket, info->Code,
                  ext);
  else
    std::snprintf(out, size, "%s%s\\%s\\%s%s.%s", g_VipdocDir, GetMarketPrefix(info->nMarket),
                  folder, GetMarketPrefix(info->nMarket), info->Code, ext);
  return TRUE;
}

namespace {
LONG BarKey(int period, const BarRecord& b) { return GetBarTimeKey(b, period); }

// Moves the matching bar and those after it to the front of the array and returns how many are
// left. With keys 10, 20, 30 and the key 15, an exact search returns 0 and leaves the array as it
// was; the other search returns 2, with 20 now in front. The bars must be in ascending order for
// the second kind.
int DropBefore(int period, BarRecord* bars, short count, LONG key, bool exact) {
  if (!bars) return 0;
  for (int i = 0; i < count; ++i) {
    LONG k = BarKey(period, bars[i]);
    if (exact ? k == key : k >= key) {
      int left = count - i;
      if (i > 0) std::memmove(bars, bars + i, static_cast<size_t>(left) * sizeof(BarRecord));
      return left;
    }
  }
  return 0;
}
}  // namespace

// The result is the number of bars left from the match on, not its position. 0 means that no bar
// has this key.
int FindBarByDate(int period, BarRecord* bars, short count, LONG key) {
  return DropBefore(period, bars, count, key, true);
}

// Also works for a date without a bar, such as a holiday: the series then starts at the next bar
// present.
int FindBarFromDate(int period, BarRecord* bars, short count, LONG key) {
  return DropBefore(period, bars, count, key, false);
}

// ---- Reading ------------------------------------------------------------------------------------

int CHqDataMgr::ReadExtDayFile(const StockInfo* info, BarRecord* out, int count,
                               const char* path) const {
  if (!info || !out || count <= 0 || !path) return 0;
  // Without a buffer the lookup only tells the state: negative for no entry, 0 for a file known to
  // be empty, otherwise the number of bars stored.
  int stored = g_HisDataCache.LookupBars(info->Code, info->nMarket, kHisKindDayFile, nullptr, 0);
  if (stored < 0) {
    // Not cached: the file is read from its end, the count asked. When that is the whole file
    // it is cached; fewer bars than the file holds are not (the cache holds whole files). An
    // empty file is remembered as such (count 0) until a writer removes the entry; a missing
    // file is not remembered.
    long long records = -1;
    int n = ReadTailInto(path, count, out, &records);
    if (n < 0) return 0;
    if (records == 0) {
      g_HisDataCache.StoreBars(info->Code, info->nMarket, kHisKindDayFile, 0, nullptr);
      return 0;
    }
    // The file holds records but none could be read. Nothing is remembered, so the next call tries
    // the file again.
    if (n == 0) return 0;
    // If 100 bars of a 500-bar file were cached, a later request for 300 would be answered with
    // 100. Both tests are needed: the first that the whole file was asked for, the second that it
    // all arrived.
    if (records <= count && n == records)
      g_HisDataCache.StoreBars(info->Code, info->nMarket, kHisKindDayFile, n, out);
    return n;
  }
  if (stored == 0) return 0;
  Bars all;
  try {
    all.resize(static_cast<size_t>(stored));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  int got = g_HisDataCache.LookupBars(info->Code, info->nMarket, kHisKindDayFile, all.data(),
                                      stored);
  // The size follows the second lookup's answer, so a smaller or negative result leaves no zero
  // bars at the end, where CopyLatest takes from.
  all.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return CopyLatest(all, out, count);
}

// Works in three ways: day bars straight from the day file, one-minute and five- to sixty-minute
// bars from the minute files, and other periods by calling itself for a base period and grouping
// the result. The latest bars are returned, oldest first, and 0 when there are none.
int CHqDataMgr::ReadLocalBars(const StockInfo* info, BarRecord* out, int count, int period,
                              int multiple) const {
  if (!info || !out || count <= 0) return 0;
  char path[MAX_PATH * 2];
  if (period == hp::kDay) {
    if (IsLocalIndexCode(info)) {
      // With AutoReCalcLC the composites are computed once after the start or a download (on
      // the UI thread only: the instrument store has no lock).
      if (UserSettings.AutoReCalcLC && g_pLocalStkMng && QelIsUiThread()) g_pLocalStkMng->AutoCalcIndex();
    }
    GetLocalBarFilePath(info, hp::kDay, path, sizeof path);
    int n = ReadExtDayFile(info, out, count, path);
    // The day file stores prices as whole numbers. 12345 becomes 123.45, or 12.345 for instruments
    // with three decimals and for bonds.
    double scale = (GetPriceDecimals(info) == 3 || IsBondClass(GetStockClass(info))) ? 0.001 : 0.01;
    for (int i = 0; i < n; ++i) {
      BarRecord& b = out[i];
      for (float* p : {&b.fOpen, &b.fHigh, &b.fLow, &b.fClose}) {
        // The four price fields arrive holding an unsigned integer's bits, not a float, and are
        // converted in place. ReadExtDayFile delivers them unconverted from the file and the cache
        // alike, so this must run exactly once after each call.
        DWORD raw;
        std::memcpy(&raw, p, 4);
        *p = static_cast<float>(raw * scale);
      }
    }
    return n;
  }
  if ((period >= hp::kMin5 && period <= hp::kMin60) || period == hp::kMin1) {
    bool oneMinute = period == hp::kMin1;
    GetLocalBarFilePath(info, oneMinute ? hp::kMin1 : hp::kMin5, path, sizeof path);
    // k is the number of stored records in one output bar: a 30-minute period takes 6 five-minute
    // records, so 200 bars need 1200 records.
    int m = hp::Minutes(period), k = oneMinute ? 1 : m / 5;
    Bars raw;
    if (ReadTailRecords(path, static_cast<long long>(count) * k, raw) <= 0) return 0;
    Bars bars;
    if (k == 1) {
      bars.swap(raw);
    } else {
      SessionTable sessions;
      GetSessionTable(&sessions, info);
      bool lastValue = info->nType == 3 || info->nType == 12;
      int lastGroup = -1;
      WORD lastDate = 0;
      for (const BarRecord& r : raw) {
        // h is the record's zero-based minute within the session. One is taken from the time
        // first, so that a record stamped with the end of its interval falls inside that interval.
        int h = MinuteToIndex(r.t.wMinutes - 1, sessions) - 1;
        // A time that maps to no session minute is counted with the first group.
        if (h < 0) h = 0;
        // Rounds up on one-based minutes: with m = 30, h = 29 gives 59 / 30 - 1 = 0 and h = 30
        // gives 60 / 30 - 1 = 1.
        int group = (h + 1 + m - 1) / m - 1;
        // The date is compared too, because group numbers start again every day and equal numbers
        // of neighbouring days must not be joined.
        if (!bars.empty() && r.t.wDate == lastDate && group == lastGroup) {
          BarRecord& o = bars.back();
          // The bar carries the time of its last record while the open stays that of the first.
          o.t.wMinutes = r.t.wMinutes;
          MergeInto(o, r);
          o.dwVolume += r.dwVolume;
          o.fAmount = lastValue ? r.fAmount : o.fAmount + r.fAmount;
        } else {
          bars.push_back(r);
        }
        lastGroup = group;
        lastDate = r.t.wDate;
      }
    }
    // For indexes of markets 0 and 1 the volume is derived from the amount: 5000000 gives 500.
    // Where there is no amount the stored volume is divided by 100 instead. This runs after the
    // grouping, on the summed values.
    if (info->nMarket <= 1 && IsIndexStock(info))
      for (BarRecord& b : bars)
        b.dwVolume = b.fAmount >= 0.0001f ? static_cast<DWORD>(b.fAmount * 0.0001) : b.dwVolume / 100;
    // When the newest group is unfinished, the records read begin inside an older group and make
    // one bar too many. For two 30-minute bars, 12 records may fall into groups of 4, 6 and 2; the
    // cut group of 4 is dropped here.
    return CopyLatest(bars, out, count);
  }
  // Periods built from the base files.
  long long need;
  int basePeriod, perOutput = 1;
  if (IsCalendarPeriod(period)) {
    // Days to read for one output bar, indexed by the period number: ten bars of a period with the
    // entry 24 read 240 days. A calendar period needs a nonzero entry here, or nothing would be
    // read for it. Bars beyond the count are dropped at the end.
    static const int kDaysPer[12] = {0, 0, 0, 0, 0, 5, 24, 0, 0, 0, 300, 300};
    need = static_cast<long long>(count) * kDaysPer[period];
    basePeriod = hp::kDay;
  } else if (hp::IsMinute(period)) {
    int mul = Multiple(period, multiple);
    // Five-minute records can only build multiples of five: 15 minutes take 3 of them, while 7
    // minutes need 7 one-minute records.
    if (mul % 5 != 0) {
      basePeriod = hp::kMin1;
      perOutput = mul;
    } else {
      basePeriod = hp::kMin5;
      perOutput = mul / 5;
    }
    need = static_cast<long long>(count) * perOutput;
  } else if (hp::IsDay(period)) {
    perOutput = Multiple(period, multiple);
    need = static_cast<long long>(count) * perOutput;
    basePeriod = hp::kDay;
  } else {
    return 0;
  }
  // Limits the buffer to 128 million bytes, at 32 bytes a record, and keeps the value within int
  // for the call below.
  if (need > 4000000) need = 4000000;
  Bars in, grouped;
  try {
    in.resize(static_cast<size_t>(need));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // The base period is handled by one of the branches above, so the recursion goes one level deep.
  // The bars come back with their prices already converted.
  int n = ReadLocalBars(info, in.data(), static_cast<int>(need), basePeriod, 1);
  if (n <= 0) return 0;
  try {
    grouped.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Grouping never yields more bars than it is given, so an output of n bars is large enough.
  int g = basePeriod == hp::kDay
              ? AggregateDayBars(in.data(), grouped.data(), n, n, period, info->Code, info->nMarket,
                                 perOutput)
              : AggregateMinuteBars(in.data(), grouped.data(), n, n, period, info, info->nMarket,
                                    perOutput);
  grouped.resize(static_cast<size_t>(g));
  return CopyLatest(grouped, out, count);
}

int CHqDataMgr::AggregateMinuteBars(const BarRecord* in, BarRecord* out, int maxCount, int n,
                                    int period, const StockInfo* info, int market,
                                    int perOutput) const {
  (void)period;
  (void)info;
  (void)market;
  if (!in || !out || maxCount <= 0 || n <= 0) return 0;
  int b = perOutput > 0 ? perOutput : 1;
  // The output is cleared before the input is read, so the two arrays must not overlap. The sums
  // below rely on starting from zero.
  std::memset(out, 0, static_cast<size_t>(maxCount) * sizeof(BarRecord));
  // Groups are counted, not timed, and the first takes the remainder so that the newest is full:
  // 10 records in threes give groups of 1, 3, 3 and 3.
  int outputs = 0, inGroup = 0, groupSize = n % b ? n % b : b;
  for (int i = 0; i < n; ++i) {
    const BarRecord& r = in[i];
    // High and low start from the first record of the group. From the cleared bar a low of 0 would
    // never be replaced.
    if (inGroup == 0) {
      // A full output ends the loop, so it is the newest records that would be left out.
      if (outputs == maxCount) break;
      BarRecord& o = out[outputs++];
      o.fOpen = r.fOpen;
      o.fHigh = r.fHigh;
      o.fLow = r.fLow;
    }
    BarRecord& o = out[outputs - 1];
    o.lDate = r.lDate;
    MergeInto(o, r);
    o.fAmount += r.fAmount;
    o.dwVolume += r.dwVolume;
    o.dwExtra = r.dwExtra;
    if (++inGroup == groupSize) {
      inGroup = 0;
      groupSize = b;
    }
  }
  return outputs;
}

namespace {
// Groups day bars into a calendar period (week, month, season, year) by its key or into groups of
// `multiple` days, the first group taking the remainder. `rebuilt` takes the extras of the
// offline rebuild of adjusted days: index counts always summed, type bytes 3 and 12 the last.
int GroupDayBars(const BarRecord* in, BarRecord* out, int maxCount, int n, int period,
                 int multiple, double factor, BOOL index, int type, bool rebuilt) {
  bool calendar = IsCalendarPeriod(period);
  int b = multiple > 0 ? multiple : 1;
  // In these long groupings the index counts are set to 0 instead of summed. The offline rebuild
  // is exempt.
  bool zeroCounts = !rebuilt && (calendar ? (period == hp::kSeason || period == hp::kYear) : b >= 21);
  std::memset(out, 0, static_cast<size_t>(maxCount) * sizeof(BarRecord));
  int outputs = 0, inGroup = 0, groupSize = n % b ? n % b : b;
  LONG key = 0;
  for (int i = 0; i < n; ++i) {
    const BarRecord& r = in[i];
    bool start;
    if (calendar) {
      // A change of key starts a new bar, so the days must come in date order. The first bar may
      // cover just part of its period when the input begins in the middle of it.
      LONG k = GroupKey(period, r.lDate);
      start = outputs == 0 || k != key;
      key = k;
    } else {
      start = inGroup == 0;
    }
    if (start) {
      if (outputs == maxCount) break;
      BarRecord& o = out[outputs++];
      o.fOpen = r.fOpen;
      o.fHigh = r.fHigh;
      o.fLow = r.fLow;
    }
    BarRecord& o = out[outputs - 1];
    // The bar is dated with its last day, not with the key: a week that ends on a Thursday keeps
    // that Thursday. Code that compares period bars therefore has to pass their dates through
    // GroupKey.
    o.lDate = r.lDate;
    MergeInto(o, r);
    o.fAmount += r.fAmount;
    // The sum is cut to a whole number after every day: with the factor 0.01, two days of 150 give
    // 1 and then 2.
    o.dwVolume = static_cast<DWORD>(o.dwVolume + GetTickVolume(r, index) * factor);
    // What the extra field holds depends on the instrument: indexes sum two counts, type 3 keeps
    // the last open interest, type 2 adds up a float, and the rest get 0.
    if (index) {
      if (zeroCounts) {
        o.dwExtra = 0;
      } else {
        o.wCount[0] = static_cast<WORD>(o.wCount[0] + r.wCount[0]);
        o.wCount[1] = static_cast<WORD>(o.wCount[1] + r.wCount[1]);
      }
    } else if (type == 3 || (rebuilt && type == 12)) {
      o.lOpenInterest = r.lOpenInterest;
    } else if (type == 2) {
      o.fExtra += r.fExtra;
    } else {
      o.dwExtra = 0;
    }
    if (!calendar && ++inGroup == groupSize) {
      inGroup = 0;
      groupSize = b;
    }
  }
  return outputs;
}
}  // namespace

int CHqDataMgr::AggregateDayBars(const BarRecord* in, BarRecord* out, int maxCount, int n,
                                 int period, const char* code, int market, int multiple) const {
  if (!in || !out || maxCount <= 0 || n <= 0 || !code) return 0;
  const StockInfo* info = FindStockByCodeInMarket(code, static_cast<short>(market));
  // Volumes of long periods are kept in hundredths of the day unit. AppendTodayBar and
  // MergeRightsBars apply the same division, and the three must agree or bars of one series would
  // differ by a factor of 100. An unknown code gets the factor 1 and type 0.
  double factor = info && hp::IsLong(period) ? 0.01 : 1.0;
  return GroupDayBars(in, out, maxCount, n, period, multiple, factor, IsIndexCode(code, market),
                      info ? info->nType : 0, false);
}

// Gives an upper bound for sizing buffers, not an exact count. For 60-minute or weekly bars it is
// the number of base records, far more than the bars they make. The extra one leaves room for
// today's bar.
int CHqDataMgr::GetLocalBarCount(const StockInfo* info, int period, int multiple) const {
  if (!info) return 0;
  char path[MAX_PATH * 2];
  auto records = [&](int base) {
    GetLocalBarFilePath(info, base, path, sizeof path);
    return FileRecords(path);
  };
  long long n;
  if (period >= hp::kMin5 && period <= hp::kMin60) {
    n = records(hp::kMin5) + 1;
  } else if (period == hp::kMin1) {
    n = records(hp::kMin1) + 1;
  } else if (IsCalendarPeriod(period)) {
    n = records(hp::kDay) + 1;
  } else if (hp::IsMinute(period)) {
    // Follows the choice of base file in ReadLocalBars. The added one also covers the group
    // holding the remainder: 1000 days in sevens give 142 + 1 = 143 bars, the first of 6 days.
    int mul = Multiple(period, multiple);
    if (IsUserMinutePeriod(period) && mul % 5 == 0)
      n = records(hp::kMin5) / (mul / 5) + 1;
    else
      n = records(hp::kMin1) / mul + 1;
  } else if (hp::IsDay(period)) {
    int mul = period == hp::kDay ? 1 : Multiple(period, multiple);
    n = records(hp::kDay) / mul + 1;
  } else {
    return 0;
  }
  return n > 0x7FFFFFF ? 0x7FFFFFF : static_cast<int>(n);
}

// Tells whether the snapshot should still be added to the series. Without bars the decision rests
// on the instrument and its quote alone.
BOOL CHqDataMgr::IsTodayBarPending(const StockInfo* info, const BarRecord* bars, int count,
                                   const CurrQuote* quote, LONG today) const {
  if (!info || !quote) return FALSE;
  bool domestic = info->nMarket <= 1;
  if (domestic && g_bCodeTableStale) return FALSE;
  if (IsLocalInstrument(info) || IsHgOrGlobalIndex(info) || info->nType == 11) return FALSE;
  if (bars && count > 0) {
    LONG last = bars[count - 1].lDate;
    // On markets 0 and 1 a bar dated today ends the matter. On the others it still counts as
    // pending, because AppendTodayBar replaces that bar with the snapshot.
    if (domestic ? last >= today : last > today) return FALSE;
  }
  // A previous close is required because it is the price of today's bar as long as the quote lacks
  // any of its own prices.
  return quote->fPrevClose >= (domestic ? 0.0003f : 0.00009f);
}

int CHqDataMgr::ReadBarsWithToday(const StockInfo* info, BarRecord* out, int count, int period,
                                  CurrQuote* quote, int multiple) const {
  if (!info || !out || count <= 0) return 0;
  int n = ReadLocalBars(info, out, count, period, multiple);
  CurrQuote q;
  ExtQuoteInfo extRec;
  BOOL haveQuote = GetCurrQuote(info, &q, nullptr, &extRec);
  if (quote) *quote = q;
  if (!haveQuote) return n;
  return AppendTodayBar(info, out, n, count, period, q, extRec, ServerDate);
}

int CHqDataMgr::AppendTodayBar(const StockInfo* info, BarRecord* out, int n, int count, int period,
                               const CurrQuote& q, const ExtQuoteInfo& extRec, LONG serverDate) const {
  if (!info || !out || count <= 0 || !hp::IsDay(period)) return n;
  bool ext = info->nMarket > 1;
  double t = ext ? 0.00009 : 0.0003;
  LONG today = serverDate;
  // Extended markets may be on another trading day than the server, so the quote's own trade date
  // takes precedence when it is set.
  if (ext && extRec.lTradeDate > 0) today = extRec.lTradeDate;
  if (!IsTodayBarPending(info, out, n, &q, today)) return n;
  bool plain = IsPlainShareClass(info->nMarket, info->Code) != FALSE;
  bool longPeriod = hp::IsLong(period);
  // With 500 in the quote and a unit of 100, a plain share gets 50000 for a day bar and 500 for a
  // long period, matching the scale of the bars already read.
  double v = plain ? std::floor(static_cast<double>(q.dwVolume) * info->fVolUnit) : q.dwVolume;
  if (longPeriod) v = plain ? q.dwVolume * static_cast<double>(info->fVolUnit) * 0.01 : q.dwVolume / 100.0;
  double a = static_cast<double>(q.fAmount) * info->fAmountFactor;
  auto appendBar = [&]() {
    // A full array loses its oldest bar to make room, so the count stays the same and the newest
    // day is kept.
    if (n == count) {
      std::memmove(out, out + 1, static_cast<size_t>(n - 1) * sizeof(BarRecord));
      --n;
    }
    BarRecord& b = out[n++];
    std::memset(&b, 0, sizeof b);
    // If one of the four prices is still missing, the bar becomes flat at the previous close, so a
    // zero never shows up as a low.
    if (q.fNow >= t && q.fOpen >= t && q.fHigh >= t && q.fLow >= t) {
      b.fOpen = q.fOpen;
      b.fHigh = q.fHigh;
      b.fLow = q.fLow;
      b.fClose = q.fNow;
    } else {
      b.fOpen = b.fHigh = b.fLow = b.fClose = q.fPrevClose;
    }
    // The latest price may lie outside the quoted high and low. The range is widened so that it
    // contains the close.
    if (b.fClose > b.fHigh) b.fHigh = b.fClose;
    if (b.fClose < b.fLow) b.fLow = b.fClose;
    b.dwVolume = static_cast<DWORD>(v);
    b.fAmount = static_cast<float>(a);
    if (IsIndexStock(info)) {
      b.wCount[0] = static_cast<WORD>(q.dwBuyVol[0]);
      b.wCount[1] = static_cast<WORD>(q.dwSellVol[0]);
    }
    b.lDate = today;
  };
  auto mergeBar = [&](BarRecord& b) {
    if (q.fHigh > b.fHigh) b.fHigh = q.fHigh;
    // A low of zero means no trade yet and would otherwise become the period's low. The high needs
    // no such test, since zero cannot exceed it.
    if (q.fLow > t && q.fLow < b.fLow) b.fLow = q.fLow;
    if (q.fNow > t) b.fClose = q.fNow;
    b.dwVolume = static_cast<DWORD>(b.dwVolume + v);
    b.fAmount = static_cast<float>(b.fAmount + a);
    // The new date also guards against counting today twice: on markets 0 and 1 a further call
    // finds the last bar dated today and adds nothing.
    b.lDate = today;
  };
  if (period == hp::kDay) {
    // The stored bar of the same date is taken off first, otherwise the series would hold two bars
    // for one day.
    if (ext && n > 0 && out[n - 1].lDate == today) --n;
    appendBar();
  } else if (IsCalendarPeriod(period)) {
    // Today joins the last bar if both fall into the same week, month, season or year, and opens a
    // new bar if not.
    if (n > 0 && GroupKey(period, out[n - 1].lDate) == GroupKey(period, today))
      mergeBar(out[n - 1]);
    else
      appendBar();
  } else if (n > 0) {
    // Groups of N days have no calendar boundary to test, so today goes into the newest one. An
    // empty series stays empty.
    mergeBar(out[n - 1]);
  }
  return n;
}

namespace {
// Every local bar of the period with today's bar, as the whole-history readers take them.
int ReadAllWithToday(const CHqDataMgr& store, const StockInfo* info, int period, int multiple,
                     Bars& all) {
  // The capacity has to cover today's bar as well, since AppendTodayBar would push out the oldest
  // bar of a full array.
  int capacity = store.GetLocalBarCount(info, period, multiple);
  if (capacity <= 0) {
    all.clear();
    return 0;
  }
  try {
    all.resize(static_cast<size_t>(capacity));
  } catch (const std::bad_alloc&) {
    all.clear();
    return 0;
  }
  int n = store.ReadBarsWithToday(info, all.data(), capacity, period, nullptr, multiple);
  all.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return static_cast<int>(all.size());
}
}  // namespace

int CHqDataMgr::ReadLastLocalBars(const StockInfo* info, BarRecord* out, int count, int period,
                                  int skip, int multiple) const {
  if (!info || !out || count <= 0 || skip < 0) return 0;
  Bars all;
  int e = ReadAllWithToday(*this, info, period, multiple, all);
  if (skip >= e) return 0;
  // Skipping counts back from the newest bar, today's included. With 100 bars, a skip of 10 and a
  // count of 30, the bars at 60 to 89 are copied.
  int end = e - skip, begin = end - count < 0 ? 0 : end - count;
  std::memcpy(out, all.data() + begin, static_cast<size_t>(end - begin) * sizeof(BarRecord));
  return end - begin;
}

int CHqDataMgr::ReadLocalBarsInRange(const StockInfo* info, BarRecord* out, int maxCount,
                                     LONG fromKey, LONG toKey, int period, int multiple) const {
  if (!info || !out || maxCount <= 0) return 0;
  Bars all;
  int n = ReadAllWithToday(*this, info, period, multiple, all);
  // Both ends of the range are inclusive, and the keys are those of GetBarTimeKey for the same
  // period.
  int first = 0;
  while (first < n && GetBarTimeKey(all[static_cast<size_t>(first)], period) < fromKey) ++first;
  int last = n - 1;
  while (last >= 0 && GetBarTimeKey(all[static_cast<size_t>(last)], period) > toKey) --last;
  if (first >= n || last < first) return 0;
  int take = last - first + 1;
  // Too many matches are cut at the old end: bars 10 to 59 with room for 20 become 40 to 59.
  if (take > maxCount) {
    first = last - maxCount + 1;
    take = maxCount;
  }
  std::memcpy(out, all.data() + first, static_cast<size_t>(take) * sizeof(BarRecord));
  return take;
}

// ---- Adjustment ---------------------------------------------------------------------------------

namespace {
// The first day of the period that ends with the bar dated `date`: the Saturday before its
// Friday, the first of its month, season or year, else the date itself; not before listing.
LONG PeriodStart(const StockInfo* info, int period, LONG date) {
  LONG start;
  switch (period) {
    case hp::kWeek: start = AddLongTime(GetFriday(date), -6); break;
    case hp::kMonth: start = GetMonth1st(date); break;
    case hp::kSeason: start = GetSeason1st(date); break;
    case hp::kYear: start = GetYear1st(date); break;
    default: start = date; break;
  }
  return start < info->lListDate ? info->lListDate : start;
}

// The plain day bars of today's session that the K-line answers left in the bar cache (first key
// 0, second the server date; page 1 holds the latest) fill the days the local file lacks. They are
// taken only when they reach back to the local days, so that no period is rebuilt from a part of
// its days; a day the local series holds (today's bar from the snapshot) keeps the local bar.
// True when the days are complete up to the cache's end.
bool AddCachedServerDays(const StockInfo* info, LONG lastLocal, Bars& days) {
  if (lastLocal <= 0 || days.empty()) return false;
  // The copy gets its own terminator, so a code that fills the whole field is still a valid
  // string.
  char code[sizeof(StockInfo::Code) + 1];
  std::memcpy(code, info->Code, sizeof info->Code);
  code[sizeof info->Code] = 0;
  Bars cached(static_cast<size_t>(KLinePageSize()));
  int n = ReadBarCache(code, info->nMarket, cached.data(), static_cast<int>(cached.size()),
                       hp::kDay, 1, 0, static_cast<DWORD>(ServerDate));
  if (n <= 0) return false;
  cached.resize(static_cast<size_t>(n));
  // If the last local day is a Monday, cached days may begin on Tuesday but not on Wednesday, as
  // that would leave a hole. On every refusal the days are left unchanged.
  if (cached.front().lDate > GetForwardDate(lastLocal, 1)) return false;
  Bars merged;
  merged.reserve(days.size() + cached.size());
  size_t i = 0, j = 0;
  while (i < days.size() || j < cached.size()) {
    // Both lists are in date order and are merged in one pass. On equal dates the cached day is
    // stepped over and the local one stays.
    if (j == cached.size() || (i < days.size() && days[i].lDate <= cached[j].lDate)) {
      if (j < cached.size() && days[i].lDate == cached[j].lDate) ++j;
      merged.push_back(days[i++]);
    } else {
      // Cached days up to the last local date are not added even if the local series lacks them.
      // The cache extends the history and does not patch it.
      if (cached[j].lDate > lastLocal) merged.push_back(cached[j]);
      ++j;
    }
  }
  days.swap(merged);
  return true;
}

// The loader's day routine by the security's type byte.
void AdjustDaysByType(CBaseDataLoader* loader, const StockInfo* info, BarRecord* bars, int start,
                      int end, int count, int mode, int period) {
  switch (info->nType) {
    case 2: loader->AdjustHkBars(info, bars, start, end, count, mode, period); break;
    case 8: case 9: loader->AdjustFundBars(info, bars, start, end, count, mode, period); break;
    case 13: loader->AdjustUsBars(info, bars, start, end, count, mode, period); break;
    default: loader->AdjustDayBars(info, bars, start, end, count, mode, period); break;
  }
}
}  // namespace

int CHqDataMgr::AdjustBarsForRights(const StockInfo* info, BarRecord* bars, int first, int last,
                                    int count, int mode, int period, BOOL wholeHistory,
                                    int multiple) const {
  if (!info || !bars || count < 1) return 0;
  // Indexes have no rights to adjust for, and periods delivered by the server are passed through
  // as they are. The full count tells the caller that the bars remain valid.
  if (ExtMarketHasServerPeriod(info, period) || IsIndexStock(info)) return count;
  CBaseDataLoader* loader = m_pBaseData;
  if (!loader) return count;
  if (hp::IsMinute(period)) {
    if (info->nType == 2)
      loader->AdjustHkBars(info, bars, first, last, count, mode, period);
    else if (info->nType == 13)
      loader->AdjustUsBars(info, bars, first, last, count, mode, period);
    else
      loader->AdjustMinuteBars(info, bars, first, last, count, mode);
    return count;
  }
  if (period == hp::kDay) {
    // The adjustment runs over the whole day history and a slice is copied over the caller's bars.
    // Here `first` is a position in that history: with 1000 days, first = 900 and a count of 200,
    // 100 bars are replaced. Outside the history the bars stay unadjusted.
    if (wholeHistory && mode == kAdjustForward) {
      Bars all;
      int n = ReadAllWithToday(*this, info, hp::kDay, 1, all);
      if (n <= 0) return count;
      AdjustDaysByType(loader, info, all.data(), 0, n - 1, n, mode, hp::kDay);
      int take = first >= 0 && first < n ? std::min(count, n - first) : 0;
      if (take > 0) std::memcpy(bars, all.data() + first, static_cast<size_t>(take) * sizeof(BarRecord));
    } else {
      AdjustDaysByType(loader, info, bars, first, last, count, mode, hp::kDay);
    }
    return count;
  }
  if (!hp::IsDay(period)) return count;
  Bars days;
  // With a host online the caller's period bars are adjusted directly and then overwritten where
  // local days can rebuild them. Offline they are built anew from the local days.
  if (g_bHostOnline[0]) {
    // This must come before the merge: bars that MergeRightsBars does not replace keep the values
    // from this step, and so do all of them on the early returns below.
    loader->AdjustDayBars(info, bars, first, last, count, mode, period);
    int n = ReadAllWithToday(*this, info, hp::kDay, 1, days);
    LONG firstDate = bars[0].lDate;
    // The days of the whole first period are kept (from its start, not its end date), so that
    // its rebuilt bar is not made of its last day alone.
    LONG firstStart = PeriodStart(info, period, firstDate);
    int from = 0;
    while (from < n && days[static_cast<size_t>(from)].lDate < firstStart) ++from;
    // The fixed start date lies within the bars shown but before the first local day kept, so the
    // days do not cover it and the directly adjusted bars stand.
    if (mode == kAdjustFixedBackward && from < n && UserSettings.TqStart >= firstDate &&
        UserSettings.TqStart < days[static_cast<size_t>(from)].lDate)
      return count;
    // Backward adjustment needs days that reach back to the first bar. A shorter local history
    // keeps the directly adjusted bars.
    if (mode == kAdjustBackward && (n == 0 || days[0].lDate > firstDate)) return count;
    days.erase(days.begin(), days.begin() + from);
    if (days.empty()) return count;
    // The local days are current when their last date, a trading day on, reaches the code-table
    // date.
    Bars local(1);
    LONG lastLocal = ReadLocalBars(info, local.data(), 1, hp::kDay, 1) > 0 ? local[0].lDate : 0;
    // So does a completed after-close download of the trading date.
    bool current = g_bDayDataComplete ||
                   (lastLocal > 0 && GetForwardDate(lastLocal, 1) >= g_lCodeTableDate);
    if (!current && (mode == kAdjustForward || mode == kAdjustFixedForward))
      current = AddCachedServerDays(info, lastLocal, days);
    // Counted after the cached days were merged, since they may have lengthened the series.
    int kept = static_cast<int>(days.size());
    loader->AdjustDayBars(info, days.data(), 0, kept - 1, kept, mode, hp::kDay);
    MergeRightsBars(info, bars, count, days.data(), kept, period, current ? TRUE : FALSE);
    return count;
  }
  int n = ReadAllWithToday(*this, info, hp::kDay, 1, days);
  if (n <= 0) return 0;
  // Days are adjusted before they are grouped. A period that spans an ex-rights date would
  // otherwise take its high and low from prices on two different scales.
  loader->AdjustDayBars(info, days.data(), 0, n - 1, n, mode, hp::kDay);
  Bars grouped;
  try {
    grouped.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  int mul = IsCalendarPeriod(period) ? 1 : Multiple(period, multiple);
  int g = GroupDayBars(days.data(), grouped.data(), n, n, period, mul, hp::IsLong(period) ? 0.01 : 1.0,
                       IsIndexCode(info->Code, info->nMarket), info->nType, true);
  grouped.resize(static_cast<size_t>(g));
  // Fewer bars than the count may come out, so the caller must go by the returned number. What the
  // array held before is not used on this path.
  return CopyLatest(grouped, bars, count);
}

// Rebuilds period bars from adjusted days and puts them over those of the same date. The day array
// serves as work space and is overwritten from the front. Both arrays must be in date order.
void CHqDataMgr::MergeRightsBars(const StockInfo* info, BarRecord* periodBars, int periodCount,
                                 BarRecord* dayBars, int dayCount, int period,
                                 BOOL replaceLast) const {
  if (!info || !periodBars || !dayBars || periodCount <= 0 || dayCount <= 0) return;
  LONG start = PeriodStart(info, period, periodBars[0].lDate);
  bool longPeriod = hp::IsLong(period);
  bool keepExtra = info->nType == 2 || info->nType == 3 || info->nType == 12;
  // Compacted in place: group g takes the days of the first period bar each does not pass.
  int groups = 0, j = 0, groupBar = -1;
  for (int i = 0; i < dayCount; ++i) {
    // A copy is needed because the groups are written into the same array. There are never more
    // groups than days read, so no unread day is overwritten.
    const BarRecord d = dayBars[i];
    if (d.lDate < start) continue;
    while (j < periodCount && periodBars[j].lDate < d.lDate) ++j;
    // Days after the last period bar have no bar to go to and end the grouping.
    if (j == periodCount) break;
    double vol = longPeriod ? d.dwVolume / 100.0 : d.dwVolume;
    if (j != groupBar) {
      BarRecord& g = dayBars[groups++];
      g = d;
      // The group takes the period bar's date, even if its last day is earlier, because the
      // replacement below matches by equal dates.
      g.lDate = periodBars[j].lDate;
      g.dwVolume = static_cast<DWORD>(vol);
      if (!keepExtra) g.dwExtra = 0;
      groupBar = j;
    } else {
      BarRecord& g = dayBars[groups - 1];
      MergeInto(g, d);
      g.fAmount += d.fAmount;
      g.dwVolume = static_cast<DWORD>(g.dwVolume + vol);
      if (keepExtra) g.dwExtra = d.dwExtra;
    }
  }
  bool nDay = IsNDayPeriod(period);
  int p = 0;
  for (int gi = 0; gi < groups; ++gi) {
    // For N-day periods PeriodStart returns the bar's own date, so the first group holds just the
    // last of its days. The directly adjusted bar is the better one and stays.
    if (nDay && gi == 0) continue;
    // Unless the days are known to be current, the newest group may lack its latest days and must
    // not replace a complete bar.
    if (gi == groups - 1 && !replaceLast) continue;
    const BarRecord& g = dayBars[gi];
    while (p < periodCount && periodBars[p].lDate < g.lDate) ++p;
    // The whole bar is replaced, volume and amount included. Period bars without a group of the
    // same date are left alone.
    if (p < periodCount && periodBars[p].lDate == g.lDate) periodBars[p] = g;
  }
}
