// CalcDataCallBack: the data outside modules ask the program for, by data type, each one entry of
// a table: bars of every period with price adjustment and direction runs, snapshots and security
// records in the engine's form, share capital, signal series, security and category lists, and
// the program's environment. Types whose source is not built yet answer "nothing written" (0).
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/util/gbtext.h"
#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/globalstate.h"
#include "app/predicates.h"
#include "app/rightsrecord.h"
#include "comm/loginconfig.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hisstat.h"
#include "datastore/hqdatamgr.h"
#include "datastore/localstkmng.h"
#include "trade/strategyrunwnd.h"
#include "trade/strategystore.h"
#include "units/chartshared.h"
#include "units/comview.h"
#include "units/comview2.h"
#include "units/unitmsg.h"
#include "datastore/marketclock.h"
#include "formula/calcoption.h"
#include "formula/calcrecords.h"
#include "formula/calcstock.h"
#include "formula/datetool.h"
#include "formula/hostcallbacks.h"
#include "app/settings/periodtable.h"
#include "platform/docview/winapp.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/blocks/serverblocks.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "platform/docview/view.h"
#include "trade/modulehost.h"
#include "extlibs/jelk/jelk.h"
#include "login/accountkinds.h"
#include "trade/strategysignals.h"
#include "units/frameservices.h"
#include "units/viewmanager.h"
#include "datastore/hisperiod.h"

namespace {

// One call's arguments, bundled so that the table can hold plain functions. It is passed by
// reference and may be changed on the way: CalcDataCallBack raises early years in from and to, and
// PriceLimits may swap the security.
struct Req {
  char* code;
  short setcode;
  short type;
  void* buf;
  // Usually the buffer's capacity in records; -1 asks for a size or a count instead. Being 16 bits
  // wide it ends at 32767, which is why Bars can take its capacity from reserved.
  short count;
  tag_NTime from, to;
  BYTE flag;
  // Its meaning depends on the type: a capacity for Bars, a series number for the signals, the
  // address of an array of dates for Capital, the long-form switch for Categories, a store index
  // for SecurityByIndex.
  DWORD_PTR reserved;
  StockInfo* s;  // the security, for the types that need one
};

// Compares the whole struct, not just the date, so a time with some other field set counts as
// given even when its date part is zero.
bool Absent(const tag_NTime& t) {
  static const tag_NTime zero{};
  return std::memcmp(&t, &zero, sizeof t) == 0;
}
// Packs the date as a decimal number that sorts by time: year 2024, month 3, day 15 gives
// 20240315.
LONG DateOf(const tag_NTime& t) { return t.year * 10000 + t.month * 100 + t.day; }
// Handlers that use this test it before they touch buf, since a null buffer is also a valid way to
// ask for the size.
bool SizeQuery(const Req& r) { return r.count == -1 || !r.buf; }

// Copies byte by byte because the records are packed and the caller's buffer need not be aligned
// for T.
template <class T>
T Get(const void* p, size_t off) {
  T v;
  std::memcpy(&v, static_cast<const BYTE*>(p) + off, sizeof v);
  return v;
}

// T sets the width that is written, so callers name it explicitly: Put<int16_t> at +23 fills bytes
// 23 and 24, whatever the type of the value passed. The copy also makes odd offsets legal.
template <class T>
void Put(void* p, size_t off, T v) {
  std::memcpy(static_cast<BYTE*>(p) + off, &v, sizeof v);
}
// Clears the whole field first, then copies at most cap - 1 bytes, so the text is terminated: cap
// 11 holds up to 10 bytes. srcSize bounds the read for sources that may lack a terminator. A null
// s leaves the field empty.
void PutStr(void* p, size_t off, const char* s, size_t cap, size_t srcSize = SIZE_MAX) {
  char* d = static_cast<char*>(p) + off;
  std::memset(d, 0, cap);
  // A text cut to the field ends on a whole character.
  if (s) std::memcpy(d, s, WholeCharBytes(s, strnlen(s, std::min(cap - 1, srcSize))));
}
// A record's text field: never read beyond the field.
template <size_t N>
void PutText(void* p, size_t off, const char (&s)[N], size_t cap) {
  PutStr(p, off, static_cast<const char*>(s), cap, N);
}
// A text of exactly n bytes without a terminator (the small entries' codes and names).
template <size_t N>
void PutFixed(void* p, size_t off, const char (&s)[N], size_t n) {
  // Shorter texts are padded with zeros; a text of n bytes or more fills the field completely, so
  // a reader has to go by the fixed width. Use PutStr where a terminator is expected.
  char* d = static_cast<char*>(p) + off;
  std::memset(d, 0, n);
  std::memcpy(d, s, strnlen(s, std::min(n, N)));
}

LONG Today() { return GetServerDate(); }
// Negative when to lies before from; 0 also when either date converts to day number 0. Bars turns
// a negative result into a count of 0.
LONG DaysBetween(LONG from, LONG to) {
  LONG a = CDateTool::DateToDays(from, 1), b = CDateTool::DateToDays(to, 1);
  return a && b ? b - a : 0;
}

// ---- Bars -----------------------------------------------------------------------------------------

int DaysPerBar(int type, int multiple) {
  // The divisor Bars uses to turn a span of days into an estimated number of bars. It is at least
  // 1 on every path, so dividing by it needs no check.
  switch (type) {
    case hisperiod::kDay: return 1;
    case hisperiod::kWeek: return 5;
    case hisperiod::kMonth: return 24;
    case hisperiod::kSeason: return 72;
    case hisperiod::kYear: return 288;
    default: return multiple > 0 ? multiple : 1;
  }
}

// Bars merged while the close keeps its direction; a turn starts a new bar. Returns the runs.
int MergeDirectionRuns(BarRecord* bars, int n) {
  if (n <= 0) return 0;
  // The runs are built in place. out is the run being filled and stays below i, so bars not yet
  // read are not overwritten. dir stays 0 until the close first moves, and until then everything
  // joins the first run.
  int out = 0, dir = 0;
  for (int i = 1; i < n; ++i) {
    const BarRecord b = bars[i];
    // bars[i - 1] may already be a merged bar, but a merged bar carries the close of its last
    // member, so this still compares two neighbouring original closes.
    int cmp = b.fClose > bars[i - 1].fClose ? 1 : (b.fClose < bars[i - 1].fClose ? -1 : 0);
    // An unchanged close continues the current direction rather than ending the run.
    int now = cmp != 0 ? cmp : dir;
    // Closes 10, 11, 12, 11, 11, 13 give three runs closing at 12, 11 and 13: the fall to 11
    // starts the second, the equal 11 joins it, and the rise to 13 starts the third.
    if (dir != 0 && now == -dir) {
      bars[++out] = b;
    } else {
      // The run takes the date and close of its newest bar. Fields not assigned here keep the
      // values of the bar that opened the run.
      BarRecord& m = bars[out];
      m.lDate = b.lDate;
      m.fHigh = std::max(m.fHigh, b.fHigh);
      m.fLow = std::min(m.fLow, b.fLow);
      m.fClose = b.fClose;
      m.dwVolume += b.dwVolume;
      m.fAmount += b.fAmount;
    }
    dir = now;
  }
  return out + 1;
}

// Works in two passes for the caller: first a size query that estimates the number of bars, then
// the read. The read goes through a local array, because adjusting and merging work on BarRecord
// while the caller receives CalcBarRecord.
int Bars(Req& r) {
  CHqDataMgr& store = *g_pHqDataMgr;
  const int type = r.type;
  const int multiple = hisperiod::Multiple(type);
  if (SizeQuery(r)) {
    int n = store.GetLocalBarCount(r.s, type, multiple);
    // For other periods the dates are ignored here and the whole local count is the answer, an
    // upper figure for sizing the buffer.
    if (hisperiod::IsDay(type)) {
      const int d = DaysPerBar(type, multiple);
      const bool hasFrom = !Absent(r.from), hasTo = !Absent(r.to);
      if (hasFrom && !hasTo) {
        int k = DaysBetween(DateOf(r.from), Today()) / d;
        // The span only lowers the local count. With 5 days per bar and 30 days since the start, k
        // is 6: 100 local bars answer 6, but 4 local bars stay 4. A start in the future gives a
        // negative k and so 0.
        if (n >= k) n = std::max(k, 0);
      } else if (hasFrom && hasTo) {
        int k = DaysBetween(DateOf(r.from), DateOf(r.to)) / d;
        if (n >= k) n = std::max(k, 0);
      }
      // Only an end given: every local bar may lie before it, so the whole count stands (the
      // bars after the end are not known from the file lengths).
    }
    return n;
  }
  // A nonzero reserved replaces count, which allows more than 32767 bars. The caller's buffer must
  // then have room for that many records.
  int capacity = r.reserved ? static_cast<int>(r.reserved) : r.count;
  if (capacity < 1) return 0;
  std::vector<BarRecord> bars;
  // The capacity comes from the caller and may be huge, so a failed allocation is answered as no
  // bars instead of letting the exception leave the callback.
  try {
    bars.assign(static_cast<size_t>(capacity), BarRecord{});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // A missing end leaves the range open on that side: 0 lies before, and 99991231 after, the dates
  // in use.
  LONG from = Absent(r.from) ? 0 : DateOf(r.from);
  LONG to = Absent(r.to) ? 99991231 : DateOf(r.to);
  int got = store.ReadLocalBarsInRange(r.s, bars.data(), capacity, from, to, type, multiple);
  if (got <= 0) return 0;
  // Keeps the last index passed to the adjustment inside the array.
  got = std::min(got, capacity);
  // flag carries two settings: its last two decimal digits are the adjustment mode, its hundreds
  // switch on direction runs. 2 adjusts only, 100 merges only, 101 adjusts with mode 1 and then
  // merges.
  if (r.flag % 100 != 0)
    store.AdjustBarsForRights(r.s, bars.data(), 0, got - 1, got, r.flag % 100, type, FALSE);
  // Has to come after the adjustment, so that a price jump caused by a rights event is not taken
  // for a turn. got shrinks to the number of runs, and only those are converted.
  if (r.flag / 100 != 0) got = MergeDirectionRuns(bars.data(), got);
  FillCalcBars(r.s, type, bars.data(), got, static_cast<CalcBarRecord*>(r.buf));
  return got;
}

// ---- Security records -----------------------------------------------------------------------------

int HistoryStats(Req& r) {
  // A fixed figure, not a count of what this security has; the real number is the result of the
  // read.
  if (SizeQuery(r)) return 3410;
  return g_pHqDataMgr->ReadEdayCache(r.s, static_cast<EdayStatRec*>(r.buf), r.count);
}

// The entries in use as 26-byte records (type, name[21], base, 16-bit multiple, F8 flag) after
// their count; a positive count is the buffer's capacity in entries.
int PeriodTable(Req& r) {
  if (!r.buf) return 0;
  // 1 byte type, 21 name, 1 base, 2 multiple and 1 flag make 26. With the 4-byte count in front,
  // 12 entries take 4 + 26 * 12 = 316 bytes.
  constexpr size_t kEntry = 26;
  int n = std::clamp(g_nPeriodCount, 0, kMaxPeriodItems);
  // A count of 0 or below sets no limit, so such a caller must provide room for the full table.
  if (r.count > 0 && r.count < n) n = r.count;
  BYTE* o = static_cast<BYTE*>(r.buf);
  std::memset(o, 0, 4 + kEntry * static_cast<size_t>(n));
  Put<int32_t>(o, 0, n);
  for (int i = 0; i < n; ++i) {
    const PERIOD_ITEM& e = g_PeriodTable[i];
    BYTE* d = o + 4 + kEntry * static_cast<size_t>(i);
    d[0] = e.type;
    PutText(d, 1, e.name, kPeriodNameSize);
    d[22] = e.baseType;
    Put<int16_t>(d, 23, e.multiple);
    d[25] = e.canF8;
  }
  return 1;
}

int Code2Names(Req& r) {
  CHqDataMgr& store = *g_pHqDataMgr;
  int n = store.GetCode2NameCount();
  // Answers the number of entries, not bytes; a record takes 200 bytes.
  if (SizeQuery(r)) return n;
  int written = 0;
  // Empty slots are skipped without leaving a gap in the output, so the number written can be
  // lower than the count the size query gave.
  for (int i = 0; i < n && written < r.count; ++i) {
    const Code2NameEntry* e = store.GetCode2Name(i);
    if (!e) continue;
    BYTE* o = static_cast<BYTE*>(r.buf) + 200 * written;
    std::memset(o, 0, 200);
    Put<int16_t>(o, 0, e->nMarket);
    std::string first(e->Code, strnlen(e->Code, sizeof e->Code));
    if (IsSpecialMarketKind(e->nMarket, TRUE, TRUE)) first += "期权";
    if (e->nMarket == 29 || e->nMarket == 30 || e->nMarket == 5 || e->nMarket == 6)
      for (char& c : first)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    // The suffix can push the code past its field. The code is cut to the 10 bytes that fit with a
    // terminator, and PutStr then drops a character this cut may have split.
    if (first.size() > 10) first.resize(10);
    PutStr(o, 2, first.c_str(), 11);
    PutStr(o, 13, std::string(e->Name, strnlen(e->Name, sizeof e->Name)).c_str(), 11);
    Put<int16_t>(o, 24, e->nValue24);
    // Bytes 26 and 27 are opposites: markets 30 and 6 get 0 and 1, the others 1 and 0.
    bool special = e->nMarket == 30 || e->nMarket == 6;
    o[26] = special ? 0 : 1;
    o[27] = special ? 1 : 0;
    ++written;
  }
  return written;
}

// FromDate and ToDate give the same open range as Bars when an end is missing, so a call without
// dates asks for the whole series.
LONG FromDate(const Req& r) { return Absent(r.from) ? 0 : DateOf(r.from); }
LONG ToDate(const Req& r) { return Absent(r.to) ? 99991231 : DateOf(r.to); }

int StrategySignals(Req& r) {
  if (SizeQuery(r)) return 30000;
  // Must precede the allocation: a negative count other than -1 would turn into an enormous
  // size_t.
  if (r.count <= 0) return 0;
  std::vector<SignalPoint> points(static_cast<size_t>(r.count));
  // The points are collected in their own form first, then spread into 32-byte records with the
  // date at +0 and the value at +4; the other 24 bytes stay zero.
  const int n = g_StrategySignals.GetSignals(r.s->nMarket, r.s->Code, static_cast<int>(r.reserved),
                                             FromDate(r), ToDate(r), points.data(), r.count);
  auto* out = static_cast<BYTE*>(r.buf);
  for (int i = 0; i < n; ++i) {
    BYTE* rec = out + static_cast<size_t>(i) * 32;
    std::memset(rec, 0, 32);
    Put<int32_t>(rec, 0, points[static_cast<size_t>(i)].date);
    Put<int32_t>(rec, 4, points[static_cast<size_t>(i)].value);
  }
  return n;
}

int OutsideSignals(Req& r) {
  if (SizeQuery(r)) return 30000;
  if (!g_pBlockCfgData) return 0;
  // A negative count is raised to 0 here, since multiplied as size_t it would clear far beyond the
  // buffer. Unlike StrategySignals, the series is written straight into the caller's 32-byte
  // records.
  std::memset(r.buf, 0, 32 * static_cast<size_t>(std::max<short>(r.count, 0)));
  return g_pBlockCfgData->GetSignalSeries(r.s, static_cast<int>(r.reserved), FromDate(r), ToDate(r),
                                          static_cast<BYTE*>(r.buf), r.count);
}

int OutsideSignalRecord(Req& r) {
  if (!r.buf) return 0;
  std::memset(r.buf, 0, 251);
  // The answer for "no signal" is value 0 and a single space as text. It stays in place when there
  // is no configuration data or no match, and the call still answers 1.
  PutStr(r.buf, 4, " ", 247);
  if (g_pBlockCfgData) {
    DWORD value = 0;
    char text[247] = " ";
    if (g_pBlockCfgData->FindExternSignal(r.s, r.flag != 0, static_cast<LONG>(r.reserved), &value,
                                          text, sizeof text)) {
      Put<DWORD>(r.buf, 0, value);
      PutText(r.buf, 4, text, 247);
    }
  }
  return 1;
}

int ExtendedSeries(Req& r) {
  if (SizeQuery(r)) return 30000;
  if (!g_pBlockCfgData) return 0;
  // Same scheme as OutsideSignals, but with 12 bytes per record.
  std::memset(r.buf, 0, 12 * static_cast<size_t>(std::max<short>(r.count, 0)));
  return g_pBlockCfgData->GetExtDataSeries(r.s, static_cast<int>(r.reserved), FromDate(r),
                                           ToDate(r), static_cast<LONG*>(r.buf), r.count);
}

int Level2Stats(Req& r) {
  if (!r.buf) return 0;
  const bool replay = r.type == 43;
  // The two sizes follow from the tail: type 43 has the market at +220 and 7 code bytes at +222,
  // ending at 229; type 42 has them at +242 and +244, ending at 251.
  std::memset(r.buf, 0, replay ? 229 : 251);
  // Zeroed before the query, because the struct is copied out without looking at the query's
  // result.
  L2FlowStat flow{};
  g_pHqDataMgr->GetL2Stat(r.s, nullptr, &flow);
  if (replay) {
    // While a home-market intraday chart shows its crosshair the record stays zero.
    const int* cursorOn = GetChartSharedRefs().zstCursorOn;
    if (cursorOn && *cursorOn) return 0;
  }
  std::memcpy(r.buf, &flow, sizeof flow);
  if (replay) {
    Put<int16_t>(r.buf, 220, r.s->nMarket);
    PutText(r.buf, 222, r.s->Code, 7);
    return 1;
  }
  // Only type 42 gets this far. Without a statistics entry the bytes from +110 stay as the flow
  // copy left them, and the call still succeeds.
  int index = g_pHqDataMgr->GetIndexOf(r.s);
  if (const StockStatInfo* st = index >= 0 ? g_pHqDataMgr->GetStatInfoByIndex(index) : nullptr)
    std::memcpy(static_cast<BYTE*>(r.buf) + 110, st->StatBlock, sizeof st->StatBlock);
  Put<int16_t>(r.buf, 242, r.s->nMarket);
  PutText(r.buf, 244, r.s->Code, 7);
  return 1;
}

// Input slots 10 volatility, 11 years, 12 rate, 13 strike, 14 underlying price (the model is the
// inputs' own).
// An entry's two (slot, value) pairs override slots 10 to 14; its kind picks the library's result.
int OptionValues(Req& r) {
  CalcOptionInputs in;
  if (!r.buf || !GetCalcOptionInputs(r.s, &in)) return 0;
  // Indexed directly by the slot number the caller uses, hence 15 elements of which only 10 to 14
  // are filled.
  float slots[15] = {};
  slots[10] = in.volatility;
  slots[11] = in.years;
  slots[12] = in.rate;
  slots[13] = in.terms.strike;
  slots[14] = in.underPrice;
  // Slot numbers come from the caller's buffer, so this check must guard every use of one as an
  // index. A pair with another number is ignored.
  auto overridable = [](int32_t slot) { return slot >= 10 && slot <= 14; };
  BYTE* buf = static_cast<BYTE*>(r.buf);
  // Here -1 is no size query: the caller names up to two slots in the first entry and gets their
  // current values back, for example as starting points for its own overrides. The buffer is
  // therefore required.
  if (r.count == -1) {
    for (int k = 0; k < 2; ++k) {
      const int32_t slot = Get<int32_t>(buf, 8 * k);
      if (overridable(slot)) Put<float>(buf, 8 * k + 4, slots[slot]);
    }
    return 0;
  }
  // Kind 0 delta, 1 theta, 2 rho, 3 gamma, 4 vega, 5 theoretical price: the library's position.
  static const int kResultOfKind[6] = {1, 3, 5, 2, 4, 0};
  // An entry is 24 bytes: slot and value at +0 and +4, a second pair at +8 and +12, the kind at
  // +16 and the result at +20.
  for (int e = 0; e < r.count; ++e) {
    BYTE* entry = buf + 24 * e;
    float v[15];
    // Starts each entry from the security's own inputs, so one entry's overrides do not reach the
    // next. If both pairs name the same slot, the second wins.
    std::memcpy(v, slots, sizeof v);
    for (int k = 0; k < 2; ++k) {
      const int32_t slot = Get<int32_t>(entry, 8 * k);
      if (overridable(slot)) v[slot] = Get<float>(entry, 8 * k + 4);
    }
    const int32_t kind = Get<int32_t>(entry, 16);
    float results[6] = {};
    float* wanted[6] = {};
    // Only the requested figure gets an address; the other five stay null. Kind 3, gamma, maps to
    // position 2, so only wanted[2] is set and the result is read from results[2].
    if (kind >= 0 && kind <= 5) wanted[kResultOfKind[kind]] = &results[kResultOfKind[kind]];
    // The copy keeps the inputs that have no slot, such as the model; only the five slot values
    // are replaced.
    CalcOptionInputs at = in;
    at.volatility = v[10];
    at.years = v[11];
    at.terms.strike = v[13];
    at.underPrice = v[14];
    at.rate = v[12];
    CalcOptionFigures(at, wanted[0], wanted[1], wanted[2], wanted[3], wanted[4], wanted[5],
                      nullptr);
    // An unknown kind writes 0 instead of leaving the caller's old bytes there.
    Put<float>(entry, 20, kind >= 0 && kind <= 5 ? results[kResultOfKind[kind]] : 0.0f);
  }
  // 0 is the answer even when entries were filled: the results are in the buffer, not in the
  // return value.
  return 0;
}

bool TradeLoggedIn() {
  // The function pointer is tested first, since it is null while the trading module does not
  // provide it.
  return g_ModuleEntry.pJelk_GetJyStatus &&
         (g_ModuleEntry.pJelk_GetJyStatus(nullptr, nullptr, 0) & JELK_STATUS_LOGGED_IN);
}

int Positions(Req& r) {
  if (!TradeLoggedIn() || !r.buf || r.count < 1) return 0;
  std::vector<BYTE> answer(3014 * static_cast<size_t>(r.count));
  // Goes in as the buffer's size and comes back as the number of bytes the module filled.
  int len = static_cast<int>(answer.size());
  if (!g_ModuleEntry.pJelk_DoBrannokGN(820, nullptr, 0, answer.data(), &len, 0)) return 0;
  // Only whole records count: 6100 bytes hold two of 3014. The limit by count protects the
  // caller's buffer.
  int n = std::min<int>(r.count, len / 3014);
  for (int i = 0; i < n; ++i) {
    const BYTE* a = answer.data() + 3014 * i;
    BYTE* o = static_cast<BYTE*>(r.buf) + 309 * i;
    // Clearing first leaves a zero byte after each copied field, at +31, +47, +53 and +84. The six
    // 4-byte values end at +109 and the rest of the 309 bytes stays zero.
    std::memset(o, 0, 309);
    std::memcpy(o + 0, a + 0, 31);
    std::memcpy(o + 32, a + 36, 15);
    std::memcpy(o + 48, a + 52, 5);
    std::memcpy(o + 54, a + 58, 30);
    for (int k = 0; k < 6; ++k) std::memcpy(o + 85 + 4 * k, a + 90 + 4 * k, 4);
  }
  return n;
}

int StrategyAccount(Req& r) {
  if (!r.buf) return 0;
  const int size = r.type == 90 ? 196 : 88;
  std::memset(r.buf, 0, size);
  // Numbers from 20000 on belong to the deep-data module, which writes into the cleared buffer
  // directly. Without that module the call falls through, finds no run window for such a number
  // and answers 0.
  if (r.reserved >= 20000 && g_ModuleEntry.pQelDeep_Data) {
    int len = size;
    g_ModuleEntry.pQelDeep_Data(r.type == 90 ? 1 : 2, static_cast<int>(r.reserved), nullptr, nullptr,
                                r.buf, &len, nullptr, 0);
    return 1;
  }
  // Slots 10000 on: the strategy of the slot's run window. Its twelve stored figures go to +52.
  // Waits for the strategy run windows' 195-byte list entries and window figures, which no record
  // here lays out: the rest of type 90, and type 91.
  const CStrategyRunWnd* w =
      r.reserved >= 10000 && r.reserved <= 10008 ? GetStrategyRunWnd(static_cast<int>(r.reserved - 10000)) : nullptr;
  // The run window and the store are linked by the strategy's name alone. A missing window and a
  // name the store does not know both end in a null entry and the answer 0.
  const StrategyStoreEntry* e = w ? g_StrategyStore.Find(w->Name().c_str()) : nullptr;
  if (r.type != 90 || e == nullptr) return 0;
  std::memcpy(static_cast<BYTE*>(r.buf) + 52, reinterpret_cast<const BYTE*>(e) + offsetof(StrategyStoreEntry, nFigures),
              sizeof e->nFigures);
  return 1;
}

int Snapshot(Req& r) {
  if (!r.buf) return 0;
  CurrQuote q{};
  // Without a quote the caller's buffer is left untouched. Types 102 and 104 share this path and
  // differ in the record they fill.
  if (!g_pHqDataMgr->GetCurrQuote(r.s, &q, nullptr, nullptr)) return 0;
  if (r.type == 102) FillCalcHqRecord(r.s, q, nullptr, static_cast<CalcHqRecord*>(r.buf));
  else FillCalcHqLiteRecord(r.s, q, static_cast<CalcHqLiteRecord*>(r.buf));
  return 1;
}

int Capital(Req& r) {
  if (!r.buf) return 0;
  const StockInfo& s = *r.s;
  // Share counts are kept in units of ten thousand, hence the factor on output: a stored 5000 is
  // reported as 50,000,000 shares.
  float circ = s.fLTAG, total = s.fFinance[0];
  // Class 2 uses one figure for both counts, and class 13 treats the whole capital as circulating.
  if (s.nType == 2) circ = total = s.fFinance[5];  // +156
  else if (s.nType == 13) circ = s.fFinance[0];
  float* out = static_cast<float*>(r.buf);
  // With reserved set, the call answers for a whole array of dates at once: reserved is the
  // array's address, count its length, and the buffer needs two floats per date.
  if (r.reserved) {
    const int n = std::max<short>(r.count, 0);
    std::vector<float> c(n), t(n);
    g_pHqDataMgr->AdjustPricesForRights2(&s, reinterpret_cast<const LONG*>(r.reserved), c.data(),
                                         t.data(), n, circ, total);
    // The last date's circulating count decides for the whole array whether a history was found.
    // If not, every date gets today's figures.
    const bool found = n > 0 && c[n - 1] >= 0.0001f;
    for (int i = 0; i < n; ++i) {
      // The total comes first in the pair, then the circulating count; the single-date answer
      // below keeps the same order.
      out[2 * i] = (found ? t[i] : total) * 10000;
      out[2 * i + 1] = (found ? c[i] : circ) * 10000;
    }
    return 1;
  }
  // Preset to the current figures and then passed with from as the date; a missing from asks for
  // date 0.
  float c = circ, t = total;
  g_pHqDataMgr->GetCapitalChange(&s, FromDate(r), &c, &t, circ, total);
  out[0] = t * 10000;
  out[1] = c * 10000;
  return 1;
}

int StockRecord(Req& r) {
  if (!r.buf) return 0;
  FillCalcStockRecord(*r.s, static_cast<CalcStockRecord*>(r.buf));
  return 1;
}

// ---- Lists ----------------------------------------------------------------------------------------

void SmallEntry(BYTE* o, const StockInfo& s) {
  // 1 byte market, 6 code and 8 name make the 15 bytes that DomesticList and Categories step by.
  o[0] = s.nMarket;
  PutFixed(o, 1, s.Code, 6);
  PutFixed(o, 7, s.Name, 8);
}

int DomesticList(Req& r) {
  CHqDataMgr& store = *g_pHqDataMgr;
  std::vector<const StockInfo*> all;
  for (short m = 0; m <= 1; ++m)
    for (int i = 0, n = store.GetStockCount(m == 0 ? 0 : 4); i < n; ++i)
      if (const StockInfo* s = store.GetStockInMarket(m, i)) all.push_back(s);
  // The count travels as a signed 16-bit number, so the list ends at 32767 entries.
  const int n = std::min<int>(static_cast<int>(all.size()), 32767);
  // The size in bytes: 5000 securities answer 5000 * 15 + 2 = 75002. The fill below returns 1, and
  // the number of entries is in the first two bytes.
  if (SizeQuery(r)) return n * 15 + 2;
  Put<int16_t>(r.buf, 0, static_cast<int16_t>(n));
  for (int i = 0; i < n; ++i) SmallEntry(static_cast<BYTE*>(r.buf) + 2 + 15 * i, *all[i]);
  return 1;
}

// Members are store indices, kept only when they resolved to a security of market 0 or 1;
// Categories relies on that when it looks them up again.
struct GroupList {
  std::string name;
  std::vector<int> members;
};

// The lists of a category type with their domestic members.
std::vector<GroupList> CategoryLists(int type, int maxLists) {
  std::vector<GroupList> lists;
  // kind goes into the group record and also selects the name's base number in kBase; count is how
  // many groups of that kind exist.
  int kind = 0, count = 0;
  switch (type) {
    case 107: kind = 0; count = 19; break;
    case 108: kind = 1; count = 32; break;
    case 109:
      kind = 2;
      // The setting chooses between two industry schemes; without configuration data there are no
      // industry groups.
      count = g_pBlockCfgData ? g_pBlockCfgData->GetCount(g_UseSWHY ? 3 : 1) : 0;
      break;
    case 110: kind = 3; count = GetSectorCount(kGnSectors); break;
    case 113: kind = 4; count = GetSectorCount(kFgSectors); break;
    case 114: kind = 5; count = GetSectorCount(kZsSectors); break;
    case 111: kind = 7; count = g_nBlockNum; break;
    case 112: {
      // The local composite indices with their domestic members.
      std::vector<int> members(20000);
      for (int i = 0; i < GetLocalIndexGpCount() && static_cast<int>(lists.size()) < maxLists; ++i) {
        char name[64] = {};
        GetCategoryName(name, sizeof name, kListByCategory, 1600 + i);
        GroupList list{name, {}};
        const int m = GetLocalIndexGp(i, members.data(), static_cast<int>(members.size()));
        for (int k = 0; k < m; ++k) {
          const StockInfo* s = g_pHqDataMgr->GetStockByIndex(members[static_cast<size_t>(k)]);
          if (s && s->nMarket <= 1) list.members.push_back(members[static_cast<size_t>(k)]);
        }
        lists.push_back(std::move(list));
      }
      return lists;
    }
    default:
      return lists;
  }
  std::vector<int> work(100000);
  for (int i = 0; i < count && static_cast<int>(lists.size()) < maxLists; ++i) {
    GroupRecord g{};
    g.nKind = static_cast<short>(kind);
    g.nNumber = static_cast<short>(i);
    char name[64] = {};
    if (kind == 7) {
      // Custom blocks start at number 2 in the block numbering: AddToSector adds the same 2, while
      // my-stocks are block 0.
      std::snprintf(name, sizeof name, "%s", GetBlockName(i + 2).c_str());
    } else {
      // Where each kind's names start in the common category numbering: type 108 with i = 3 asks
      // for 403. Profile reads region and industry names from the same bases, 400 and 500. Kind 0
      // is named by its own list number instead.
      static const int kBase[] = {0, 400, 500, 700, 1000, 1300};
      GetCategoryName(name, sizeof name, kind == 0 ? i : kListByCategory,
                      kind == 0 ? -1 : kBase[kind] + i);
    }
    // Cut before the name is copied, so that the group lookup and the caller get the same text.
    if (kind == 2 && std::strlen(name) > 9) name[9] = 0;
    std::memcpy(g.Caller, name, std::min<size_t>(std::strlen(name), 50));
    GroupList list{name, {}};
    int m = GetGroupStocks(g, work.data(), static_cast<int>(work.size()));
    for (int k = 0; k < m; ++k) {
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(work[static_cast<size_t>(k)]);
      if (s && s->nMarket <= 1) list.members.push_back(work[static_cast<size_t>(k)]);
    }
    // A group without domestic members is still added, so a list's position in the answer matches
    // its number in the category.
    lists.push_back(std::move(list));
  }
  return lists;
}

int Categories(Req& r) {
  const bool longForm = r.reserved != 0;
  // These limits are built into the layouts. Short form: 1 + 20 * 100 = 2001 for count and names,
  // then 100 two-byte member counts, 2201 in all. Long form: 6 + 20 * 400 = 8006, then 800 more,
  // 8806. Changing a limit means changing the offsets below.
  const int maxLists = longForm ? 400 : 100;
  std::vector<GroupList> lists = CategoryLists(r.type, maxLists);
  size_t members = 0;
  for (const auto& l : lists) members += l.members.size();
  const size_t head = longForm ? 8806 : 2201;
  // The size depends on the members, so the query builds the same lists as the fill does.
  if (SizeQuery(r)) return static_cast<int>(head + 15 * members);
  BYTE* o = static_cast<BYTE*>(r.buf);
  std::memset(o, 0, head);
  const size_t names = longForm ? 6 : 1, counts = longForm ? 8006 : 2001;
  if (longForm) Put<uint16_t>(o, 0, static_cast<uint16_t>(lists.size()));
  else o[0] = static_cast<BYTE>(lists.size());
  // The members of all groups follow the head without separators; a reader splits them by adding
  // up the member counts.
  size_t at = head;
  for (size_t i = 0; i < lists.size(); ++i) {
    PutStr(o, names + 20 * i, lists[i].name.c_str(), 20);
    Put<uint16_t>(o, counts + 2 * i, static_cast<uint16_t>(lists[i].members.size()));
    for (int index : lists[i].members) {
      // Dereferenced without a check because CategoryLists kept only indices that resolved to a
      // security.
      SmallEntry(o + at, *g_pHqDataMgr->GetStockByIndex(index));
      at += 15;
    }
  }
  return 1;
}

// Types 115 and 118: extended-market securities (115 only those of class 2).
int ExtList(Req& r) {
  CHqDataMgr& store = *g_pHqDataMgr;
  const bool class2 = r.type == 115;
  // Market, code and name: 1 + 5 + 16 = 22 bytes for class 2, 1 + 8 + 16 = 25 for the full list.
  const int entry = class2 ? 22 : 25;
  std::vector<const StockInfo*> all;
  for (int p = 0; p < store.GetExtCount(); ++p)
    if (const StockInfo* s = store.GetExtStockInternal(kExtIndexBase + p))
      if (!class2 || s->nType == 2) all.push_back(s);
  const int n = std::min<int>(static_cast<int>(all.size()), 32767);
  if (SizeQuery(r)) return n * entry + 2;
  Put<int16_t>(r.buf, 0, static_cast<int16_t>(n));
  for (int i = 0; i < n; ++i) {
    BYTE* o = static_cast<BYTE*>(r.buf) + 2 + entry * i;
    o[0] = all[i]->nMarket;
    PutFixed(o, 1, all[i]->Code, class2 ? 5 : 8);
    PutFixed(o, class2 ? 6 : 9, all[i]->Name, 16);
  }
  return 1;
}

int CompareList(Req& r) {
  if (!r.buf) return 0;
  BYTE* o = static_cast<BYTE*>(r.buf);
  // Five slots stored as parallel arrays behind the count: kinds from +2, markets from +12,
  // 11-byte codes from +22, flags from +77 and byte flags from +97, ending at 102.
  std::memset(o, 0, 102);
  const TLSettings& tl = UserSettings.TL;
  int n = 0;
  auto add = [&](short kind, short market, const std::string& code, int32_t flag, BYTE byteFlag) {
    if (n >= 5) return;
    Put<int16_t>(o, 2 + 2 * n, kind);
    Put<int16_t>(o, 12 + 2 * n, market);
    const StockInfo* s = FindCalcStock(code.c_str(), market);
    // A code the store does not know still takes its slot, marked "N/A", so the other entries keep
    // their positions.
    PutStr(o, 22 + 11 * n, s ? code.c_str() : "N/A", 11);
    Put<int32_t>(o, 77 + 4 * n, flag);
    o[97 + n] = byteFlag;
    ++n;
  };
  // Nonzero means the user's own comparison items are used, skipping those without a code.
  if (tl.TLCType != 0) {
    for (int i = 0; i < kTLItems && n < 5; ++i)
      if (tl.item[i].code[0])
        add(tl.item[i].sc_order, tl.item[i].setcode,
            std::string(tl.item[i].code, strnlen(tl.item[i].code, sizeof tl.item[i].code)), 1, 0);
  } else {
    // The store's main indices (at most four), then the Shanghai "000300" while there is room.
    int main[4];
    // Four at most, which leaves the fifth slot for the fixed index added last, the one entry with
    // byte flag 1.
    const int m = GetCategoryStocks(0, 22, 0, main, 4);
    for (int i = 0; i < m; ++i)
      if (const StockInfo* idx = g_pHqDataMgr->GetStockByIndex(main[i]))
        add(0, idx->nMarket, std::string(idx->Code, strnlen(idx->Code, sizeof idx->Code)), 1, 0);
    add(0, 1, "000300", 1, 1);
  }
  Put<int16_t>(o, 0, static_cast<int16_t>(n));
  return 1;
}

// Having a table entry matters: the type answers 0 without a security lookup, while an unlisted
// type answers -1 when its code is not found.
int Reserved117(Req&) { return 0; }

int BothMarkets(Req& r) {
  if (!r.buf || !r.code) return 0;
  BYTE* o = static_cast<BYTE*>(r.buf);
  std::memset(o, 0, 200);
  int hits = 0;
  // The same code can exist in both domestic markets, so both are tried and the caller's setcode
  // is ignored. Hits are packed: a code found only in market 1 sits in the first slot. No hit
  // still answers 1 with a count of 0.
  for (short m = 0; m <= 1; ++m) {
    const StockInfo* s = FindCalcStock(r.code, m);
    if (!s) continue;
    Put<int16_t>(o, 1 + 2 * hits, m);
    PutText(o, 5 + 21 * hits, s->Code, 21);
    PutText(o, 47 + 40 * hits, s->Name, 40);
    ++hits;
  }
  o[0] = static_cast<BYTE>(hits);
  return 1;
}

// ---- Profiles and the environment -----------------------------------------------------------------

int Profile(Req& r) {
  if (!r.buf) return 0;
  const StockInfo& s = *r.s;
  BYTE* o = static_cast<BYTE*>(r.buf);
  std::memset(o, 0, 200);
  Put<int32_t>(o, 0, static_cast<int32_t>(GetGpBlockColor(&s, static_cast<COLORREF>(-1), -1)));
  Put<int16_t>(o, 4, s.nMark);
  const int index = g_pHqDataMgr->GetIndexOf(&s);
  // The bounds check is needed because the frame's table has a fixed size that store indices may
  // exceed.
  if (index >= 0 && index < kFrameGpTableSize && g_FrameGpTable[index] > 0) Put<int16_t>(o, 6, g_FrameGpTable[index]);
  PutText(o, 8, s.Name, 20);
  Put<int16_t>(o, 29, s.nMarket);
  Put<int16_t>(o, 31, static_cast<int16_t>(GetPriceDecimals(&s)));
  o[33] = IsIndexStock(&s) ? 1 : 0;
  // Industry numbers start at 1 and category numbers at 500, so industry 1 is 500 and industry 52
  // is 551. A number outside the range leaves the fields zero.
  if (s.nIndustry >= 1 && s.nIndustry <= 52) {
    Put<int16_t>(o, 34, s.nIndustry);
    char name[32];
    GetCategoryName(name, sizeof name, kListByCategory, 500 + s.nIndustry - 1);
    PutStr(o, 36, name, 9);
  }
  if (s.nRegion >= 1 && s.nRegion <= 32) {
    Put<int16_t>(o, 46, s.nRegion);
    char name[32];
    GetCategoryName(name, sizeof name, kListByCategory, 400 + s.nRegion - 1);
    PutStr(o, 155, name, 9);
  }
  const StockStatInfo* st = index >= 0 ? g_pHqDataMgr->GetStatInfoByIndex(index) : nullptr;
  if (st && g_pBlockCfgData) {
    // Sized for their contents with a terminator: 5 characters, and 4 characters plus "00". A
    // stored "1234" is looked up as "123400".
    char code2[6] = {}, code4[7] = {};
    std::memcpy(code2, st->HyCode, 5);
    PutStr(o, 48, code2, 6);
    PutStr(o, 81, g_pBlockCfgData->FindNameByCode2(code2), 20);
    std::memcpy(code4, st->HyCode2, 4);
    std::strcat(code4, "00");
    PutStr(o, 102, code4, 7);
    PutStr(o, 112, g_pBlockCfgData->FindNameByCode4(code4), 20);
  }
  // Zeroed, so that without a quote the price and the values derived from it come out as 0.
  CurrQuote q{};
  g_pHqDataMgr->GetCurrQuote(&s, &q, nullptr, nullptr);
  Put<float>(o, 60, CalcPeRatio(&s, st, &q));
  Put<int16_t>(o, 58, GetStockClass(&s));
  const float total = s.fFinance[0], netProfit = s.fFinance[26], netAssets = s.fFinance[15];
  // The stored earnings per share (record +160), else the net profit over the total shares.
  const float storedEps = s.fFinance[6];
  // Profit and shares are in the same unit, so the quotient is already per share. The test on
  // total avoids dividing by zero.
  Put<float>(o, 64, storedEps >= 0.0001f ? storedEps : (total > 1 ? netProfit / total : 0));
  Put<float>(o, 68, total * 10000);
  Put<float>(o, 72, s.fLTAG * 10000);
  float netPerShare = s.fFinance[28];
  Put<float>(o, 76, netPerShare > 0.0001f ? netPerShare : (total > 0.0001f ? netAssets / total : 0));
  o[80] = static_cast<BYTE>(s.fReportMonths);
  if (g_pBlockCfgData) {
    // The numbered-industry entry of the base data's industry key (+140 of the record).
    const CategoryEntry* e = g_pBlockCfgData->GetEntry(0, g_pBlockCfgData->FindIndexByNumber(s.fFinance[1]));
    if (e) PutStr(o, 133, e->Code, 9);
  }
  // Before the first trade of the day there is no current price, so the previous close stands in.
  const float price = q.fNow >= 0.0001f ? q.fNow : q.fPrevClose;
  if (!IsIndexStock(&s)) {
    // Market value in full currency units: at price 10, with 50000 ten-thousands of shares and
    // fFinance[5] at 0, it is 10 * 50000 * 10000 = 5,000,000,000. fFinance[5], the count Capital
    // uses for class 2, is taken off the total.
    Put<float>(o, 143, price * (total - s.fFinance[5]) * 10000);
    Put<float>(o, 147, price * s.fLTAG * 10000);
  }
  if (IsIndexStock(&s) && st) {
    // An index: the first two index figures of its statistics record.
    if (st->fIndexFig[0] > 0.0001f) Put<float>(o, 143, st->fIndexFig[0] * 10000);
    if (st->fIndexFig[1] > 0.0001f) Put<float>(o, 147, st->fIndexFig[1] * 10000);
  }
  if (s.nMarket <= 1) {
    const StockInfo* sector = g_pHqDataMgr->GetStockByIndex(FindSectorIndexOfStock(&s));
    const size_t len = sector ? strnlen(sector->Code, sizeof sector->Code) : 0;
    // Drops the first three characters and keeps the number behind them: "880301" gives 301.
    // Shorter codes leave the field zero.
    if (len > 3) Put<int32_t>(o, 151, std::atoi(std::string(sector->Code + 3, len - 3).c_str()));
  }
  // For these two markets the record also names the underlying security.
  if (s.nMarket == 8 || s.nMarket == 9) {
    ExtStockInfo ext{};
    if (g_pHqDataMgr->GetExtQuote(&s, nullptr, nullptr, nullptr, &ext)) {
      Put<int16_t>(o, 176, ext.nUnderMarket);
      PutFixed(o, 178, ext.UnderCode, 6);
    }
  }
  return 1;
}

// The buffer works in both directions: the caller puts the reference price in the first float and
// receives the two limits at +4 and +8.
int PriceLimits(Req& r) {
  if (!r.buf) return 0;
  if (ServerDate == 0) return 0;  // the server clock is not known yet
  // Codes beginning with 4 or 8 asked for in market 0 are tried in market 44 when the setting is
  // on, and a hit replaces whatever the dispatcher found.
  if (g_PredInputs.bThirdBoardFallback && r.setcode == 0 && r.code && (r.code[0] == '4' || r.code[0] == '8'))
    if (StockInfo* board = FindCalcStock(r.code, 44)) r.s = board;
  // The dispatcher lets this type through without a security so that the lookup above gets its
  // chance; here a failed one is answered with 0.
  if (!r.s) return 0;
  float price;
  std::memcpy(&price, r.buf, 4);
  Put<float>(r.buf, 4, CalcPriceLimit(r.s, price, TRUE));
  Put<float>(r.buf, 8, CalcPriceLimit(r.s, price, FALSE));
  return 1;
}

int Environment(Req& r) {
  if (!r.buf) return 0;
  BYTE* o = static_cast<BYTE*>(r.buf);
  std::memset(o, 0, 96);
  const StockInfo* s = FindCalcStock(r.code, r.setcode);
  // Stale means the data may not be of the current day: no security, a local instrument, an
  // extended security whose trade date differs from the server's date, or a code table that is not
  // dated today.
  bool stale = !s || IsLocalInstrument(s);
  if (s && s->nMarket > 1) {
    ExtQuoteInfo ext{};
    g_pHqDataMgr->GetExtQuote(s, nullptr, nullptr, &ext, nullptr);
    stale = stale || ext.lTradeDate != Today();
  } else if (s) {
    stale = stale || g_lCodeTableDate != g_lCurrDate;
  }
  o[0] = stale ? 1 : 0;
  Put<int32_t>(o, 1, g_lCodeTableDate);
  o[5] = ServerDate != 0 ? 1 : 0;
  // The level-2 login: the user the quote login sent and the mode. The login's level-2 text
  // (+20) is its password and stays out of a record handed to outside modules. Waits for the
  // user-communication module: the three queries of its interface behind +17, +18, +80, +82 and
  // +86 (no record of its operations names them).
  if (g_bL2LoginMode) {
    char user[64] = {};
    GetHqLoginUser(user, sizeof user, nullptr, 0, FALSE);
    PutText(o, 6, user, 10);
    o[16] = 1;
  }
  o[70] = g_bHostOnline[1] ? 1 : 0;
  o[71] = g_UserRight.bDsQuoteRight ? 1 : 0;
  Put<int32_t>(o, 72, g_lCurrDate);
  Put<int32_t>(o, 76, Today());
  o[84] = g_nLoginMode == 2 ? 1 : 0;
  o[90] = CalcMainFrame() ? 1 : 0;
  o[94] = IsNearSessionEdge(15) ? 1 : 0;
  // The K-line chart's bar-by-bar replay (its command 5075) or a sandbox date.
  const int* replayOn = GetChartSharedRefs().fxtReplayActive;
  o[95] = g_CalcCmdState.bSandbox || (replayOn && *replayOn) ? 1 : 0;
  return 1;
}

int ChartState(Req& r) {
  // The cast also fails when the active view is of another kind, so a null buffer is a way to ask
  // whether a chart is active.
  CComView* view = HasCurrentView() ? dynamic_cast<CComView*>(g_ViewManager.m_pActiveView) : nullptr;
  if (!view) return 0;
  if (r.buf) {
    std::memset(r.buf, 0, sizeof(FxtChartStateRecord));
    // Sent, not posted: the view has filled the record by the time the call returns.
    view->SendMessage(kUmChartState, reinterpret_cast<WPARAM>(r.buf), 0);
  }
  return 1;
}

// The result is the index itself, so the buffer plays no part.
int ActiveSecurity(Req&) { return GetCurGpIndex(); }

int SecurityIndex(Req& r) {
  const StockInfo* s = FindCalcStock(r.code, r.setcode);
  return s ? g_pHqDataMgr->GetIndexOf(s) : -1;
}

int SecurityByIndex(Req& r) {
  if (!r.buf) return 0;
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(static_cast<int>(r.reserved));
  if (!s) return 0;
  BYTE* o = static_cast<BYTE*>(r.buf);
  std::memset(o, 0, 78);
  char codeText[sizeof s->Name + 1];
  GetStockCodeText(codeText, sizeof codeText, s);
  PutText(o, 0, codeText, 20);
  PutText(o, 20, s->Name, 40);
  Put<int16_t>(o, 60, s->nMarket);
  Put<int16_t>(o, 62, static_cast<int16_t>(GetPriceDecimals(s)));
  Put<int16_t>(o, 64, s->nIndustry);
  o[66] = IsIndexStock(s) ? 1 : 0;
  return 1;
}

int TradeLogin(Req& r) {
  // Cleared before the login is checked, so a caller who gets 0 does not read old account data.
  if (r.buf) std::memset(r.buf, 0, 223);
  const auto status = g_ModuleEntry.pJelk_GetJyStatus;
  char text[64] = {};
  int value = 0;
  const bool logged = status && (status(text, &value, 0) & JELK_STATUS_LOGGED_IN);
  // Without a buffer the call is a plain question whether trading is logged in.
  if (!r.buf || !logged) return logged ? 1 : 0;
  // The account the login windows logged in with and the trading module's status. Waits for the
  // trading module's account record (no trading-host function gives one and no record lays it
  // out): the account flags (+44 .. +47), the second account name (+48), the account number
  // (+69) and the account texts (+99, +120, +161, +192, +213); and for the embedded broker
  // terminal module: its account type 999 and login texts.
  BYTE* o = static_cast<BYTE*>(r.buf);
  o[0] = 1;
  Put<int16_t>(o, 1, GetCurAccountType());
  PutText(o, 3, g_szCurAccount, 41);
  PutText(o, 131, text, 25);
  Put<int32_t>(o, 157, value);
  return 1;
}

int WindowRects(Req& r) {
  HWND frame = CalcMainFrame();
  if (!r.buf || !frame) return 0;
  // Two rectangles of 16 bytes, the frame's and then the active view's; the second stays zero when
  // no view is active.
  std::memset(r.buf, 0, 32);
  RECT rc{};
  GetWindowRect(frame, &rc);
  std::memcpy(r.buf, &rc, sizeof rc);
  if (HasCurrentView() && g_ViewManager.m_pActiveView->GetSafeHwnd()) {
    RECT view{};
    GetWindowRect(g_ViewManager.m_pActiveView->GetSafeHwnd(), &view);
    std::memcpy(static_cast<BYTE*>(r.buf) + 16, &view, sizeof view);
  }
  return 1;
}

int SignOnCode(Req& r) {
  // Waits for the trading module's single-sign-on code (no trading-host function gives one and no
  // record lays it out).
  return 0;
}

int CurrentMinute(Req& r) {
  if (!r.buf) return 0;
  // Stays zero for the domestic markets, where no extended quote is fetched.
  ExtQuoteInfo ext{};
  if (r.s->nMarket > 1) g_pHqDataMgr->GetExtQuote(r.s, nullptr, nullptr, &ext, nullptr);
  Put<int16_t>(r.buf, 0, static_cast<int16_t>(GetStockCurMinute(r.s, &ext, FALSE)));
  return 1;
}

int MessagingToken(Req&) {
  // Waits for the instant-messaging module: its sign-on token.
  return 0;
}

int MyStocks(Req& r) {
  // My-stocks (list type 15) or the position cache (list type 21).
  if ((r.reserved != 0 && r.reserved != 1) || !r.buf || r.count <= 0) return 0;
  std::vector<int> members(kMaxBlockGp);
  const int n = std::min<int>(GetCategoryStocks(-1, r.reserved == 0 ? 15 : 21, 0, members.data(), kMaxBlockGp),
                              r.count);
  BYTE* o = static_cast<BYTE*>(r.buf);
  int written = 0;
  for (int i = 0; i < n; ++i) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(members[static_cast<size_t>(i)]);
    if (!s) continue;
    // written moves on only for securities that exist, so the records are contiguous and the
    // result can be smaller than n.
    BYTE* e = o + 80 * written++;
    std::memset(e, 0, 80);
    Put<int16_t>(e, 0, s->nMarket);
    PutText(e, 2, s->Code, 20);
    PutText(e, 23, s->Name, 40);
    Put<int16_t>(e, 64, static_cast<int16_t>(GetPriceDecimals(s)));
  }
  return written;
}

int Identity(Req& r) {
  if (!r.buf) return 0;
  BYTE* o = static_cast<BYTE*>(r.buf);
  std::memset(o, 0, 200);
  PutFixed(o, 0, g_QSID, 10);   // the edition code: the installation's broker id; +10 stays 0
  Put<float>(o, 11, static_cast<float>(std::atof(g_MAINVERSION)));
  Put<int32_t>(o, 15, std::atoi(GetProgramBuildNo()));
  PutText(o, 19, g_PreName, 50);
  return 1;
}

int LayoutView(Req& r) {
  for (CView* v : g_ViewManager.m_views) {
    // The first layout view in the manager's order answers. Without a buffer the result only tells
    // whether one is open.
    CComView2* layout = AsComView2(v);
    if (!layout) continue;
    if (r.buf) layout->DescribeView(static_cast<LayoutViewRecord*>(r.buf));
    return 1;
  }
  return 0;
}

int BasicDescription(Req& r) {
  const StockInfo* s = FindCalcStock(r.code, r.setcode);
  // An unknown security is told apart from a missing buffer: -1 against 0.
  if (!s) return -1;
  if (!r.buf) return 0;
  BYTE* o = static_cast<BYTE*>(r.buf);
  std::memset(o, 0, 98);
  Put<int16_t>(o, 0, s->nMarket);
  PutText(o, 2, s->Code, 9);
  PutText(o, 25, s->Name, 17);
  Put<int16_t>(o, 72, static_cast<int16_t>(GetPriceDecimals(s)));
  Put<int32_t>(o, 74, 100);
  PutStr(o, 82, "股", 15);
  return 1;
}

int SignOnText(Req& r) {
  // The caller's buffer gets the empty text: nothing here holds a sign-on text. Waits for the
  // trading module's sign-on text (601 bytes; no trading-host function gives one and no record
  // lays out where it comes from) and for the embedded broker terminal module's. The type answers
  // 0 in any case.
  if (r.buf) static_cast<char*>(r.buf)[0] = 0;
  return 0;
}

// ---- The table ------------------------------------------------------------------------------------

struct TypeEntry {
  // Both ends are included. Types sharing one entry are told apart in the handler by r.type, as in
  // Level2Stats and Categories.
  short first, last;
  bool withoutStore;  // runs without the market data store
  bool noSecurity;    // looks no security up (125 and 150 look their code up themselves)
  int (*run)(Req&);
};

const TypeEntry kTypes[] = {
    {0, 24, false, false, Bars},
    {31, 31, false, false, HistoryStats},
    {32, 32, false, true, PeriodTable},
    {33, 33, false, true, Code2Names},
    {35, 35, false, false, StrategySignals},
    {36, 36, false, false, OutsideSignals},
    {37, 37, false, false, OutsideSignalRecord},
    {38, 38, false, false, ExtendedSeries},
    {42, 43, false, false, Level2Stats},
    {46, 46, false, false, OptionValues},
    {80, 80, false, false, Positions},
    {90, 91, false, false, StrategyAccount},
    {102, 102, false, false, Snapshot},
    {103, 103, false, false, Capital},
    {104, 104, false, false, Snapshot},
    {105, 105, false, false, StockRecord},
    {106, 106, false, true, DomesticList},
    {107, 114, false, true, Categories},
    {115, 115, false, true, ExtList},
    {116, 116, false, true, CompareList},
    {117, 117, false, true, Reserved117},
    {118, 118, false, true, ExtList},
    {119, 119, false, true, BothMarkets},
    {120, 120, false, false, Profile},
    {121, 121, false, false, PriceLimits},
    {122, 122, true, true, Environment},
    {123, 123, false, true, ChartState},
    {124, 124, false, true, ActiveSecurity},
    {125, 125, false, true, SecurityIndex},
    {126, 126, false, true, SecurityByIndex},
    {127, 127, true, true, TradeLogin},
    {128, 128, false, true, WindowRects},
    {129, 129, true, true, SignOnCode},
    {130, 130, false, false, CurrentMinute},
    {131, 131, true, true, MessagingToken},
    {133, 133, true, true, SignOnCode},
    {134, 134, false, true, MyStocks},
    {135, 135, true, true, Identity},
    {136, 136, true, true, LayoutView},
    {150, 150, false, true, BasicDescription},
    {151, 151, true, true, SignOnText},
};

const TypeEntry* FindType(short type) {
  for (const TypeEntry& e : kTypes)
    if (type >= e.first && type <= e.last) return &e;
  return nullptr;
}

}  // namespace

int CalcDataCallBack(char* code, short setcode, short dataType, void* buf, short count,
                     tag_NTime from, tag_NTime to, BYTE flag, DWORD_PTR reserved) {
  // The platform has no per-module state: the call runs in the program's own.
  const TypeEntry* e = FindType(dataType);
  // Types not in the table need the store as well. -1 here and below means the call did not reach
  // its handler.
  if (!(e && e->withoutStore) && !IsStoreLoaded()) return -1;
  Req r{code, setcode, dataType, buf, count, from, to, flag, reserved, nullptr};
  if (!(e && e->noSecurity)) {
    r.s = FindCalcStock(code, setcode);
    // Type 121 goes on with a null security because PriceLimits may still find one in another
    // market.
    if (!r.s && dataType != 121) return -1;
  }
  // Works on the request's copies, not the caller's values. Only the year is raised: June 1, 1975
  // becomes June 1, 1980. A year of 0 is left alone, otherwise a missing time would no longer look
  // absent.
  for (tag_NTime* t : {&r.from, &r.to})
    if (t->year != 0 && t->year < 1980) t->year = 1980;
  // The meaning of the result belongs to the handler: a number of records, a size, an index, or 1
  // for done.
  return e ? e->run(r) : 0;
}
