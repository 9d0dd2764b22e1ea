// History statistics: the eday reader of the store, the window sums and today's figures of the
// HisStatRec rows, the sector sums and the recompute flag.
#include "datastore/hisstat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/appdirs.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/progresspopup.h"
#include "datastore/classify/fundflow.h"
#include "datastore/classify/stockclass.h"
#include "datastore/exdaypkg.h"
#include "datastore/hqdatamgr.h"
#include "datastore/storefile.h"

namespace {

// Works out, for every fund-flow row of the two domestic markets, sums over a short and a long
// window of days. CalcHisStat drives it: when the recompute flag is set, ReadEdayCache and the
// local day bars feed AccumulateHisStat, which stores sums of the days before the trading date. On
// every call FillTodayHisStat then derives today's figures from the live flow record and writes
// history plus today into separate "T" slots. Since the history slots stay untouched there, today
// can be refreshed repeatedly without being counted twice.
constexpr float kCountScale = 0.00002f;

// Set by SetHisStatRecalc or by changed window lengths, and cleared by CalcHisStat after its
// history pass.
int g_bHisStatRecalc = 0;
// The window lengths of the last request; starting at 0, they make the first real request count as
// a change.
int g_nHisStatDays[2] = {0, 0};

float Ratio(float num, float den) { return den != 0 ? num / den : 0.0f; }

// A row takes part in the fund-flow statistics (A shares only off).
bool IsFundFlowRow(const StockInfo* info) { return IsFundFlowGp(info, FALSE) != FALSE; }

constexpr int kPumpEveryRows = 5;

}  // namespace

// ---- Records ------------------------------------------------------------------------------------

void GetHisStatCounts(const HisStatRec& r, int slot, WORD* first, WORD* second) {
  // Two 16-bit counts share the four bytes of one float slot. They are moved as raw bytes, so such
  // a slot must not be read or added up as a number.
  WORD w[2];
  std::memcpy(w, &r.fSlot[slot], sizeof w);
  if (first) *first = w[0];
  if (second) *second = w[1];
}

void SetHisStatCounts(HisStatRec* r, int slot, WORD first, WORD second) {
  WORD w[2] = {first, second};
  std::memcpy(&r->fSlot[slot], w, sizeof w);
}

void ExpandEdayRecord(const EdayPackRec& in, EdayStatRec* out) {
  out->lDate = in.lDate;
  out->fScaleC = in.fScaleC;
  for (int i = 0; i < 16; ++i) {
    // A count is a fraction of its group's scale in steps of 1/50000: a count of 25000 with
    // fScaleA 1000 gives about 500.
    out->fA[i] = in.wCountA[i] * in.fScaleA * kCountScale;
    out->fB[i] = in.wCountB[i] * in.fScaleB * kCountScale;
  }
  for (int i = 0; i < 4; ++i) out->fC[i] = in.wCountC[i] * in.fScaleC * kCountScale;
  std::memcpy(out->lValue, in.lValue, sizeof out->lValue);
  // Cut off at zero: values 900 and 300 with fScaleA 500 give 100, while 700 and 300 would give
  // -100 and so yield 0. Converting to float before subtracting avoids integer overflow.
  out->fFig44 = std::max(0.0f, static_cast<float>(in.lValue[0]) -
                                   static_cast<float>(in.lValue[1]) - in.fScaleA);
  out->fFig45 = std::max(0.0f, static_cast<float>(in.lValue[2]) -
                                   static_cast<float>(in.lValue[3]) - in.fScaleA);
}

void BuildTodayEdayRecord(LONG date, const BookLevels6to10* book, const L2StatRec* stat20,
                          const L2FlowStat* stat110, EdayStatRec* out) {
  // Whatever has no source below stays zero, so the record is usable with one, two or all three
  // pointers null.
  std::memset(out, 0, sizeof *out);
  out->lDate = date;
  if (book) {
    const BYTE* b = reinterpret_cast<const BYTE*>(book);
    // The first two words are copied bit for bit into integer fields; the two behind them are read
    // as unsigned integers and converted to float.
    std::memcpy(&out->lValue[4], b + 80, 4);
    std::memcpy(&out->lValue[5], b + 84, 4);
    DWORD u88, u92;
    std::memcpy(&u88, b + 88, 4);
    std::memcpy(&u92, b + 92, 4);
    out->fFig44 = static_cast<float>(u88);
    out->fFig45 = static_cast<float>(u92);
  }
  if (stat110) {
    const L2FlowStat& s = *stat110;
    out->fScaleC = s.fValue6;
    for (int i = 0; i < 16; ++i) {
      out->fA[i] = s.wCountA[i] * s.fValue2 * kCountScale;
      out->fB[i] = s.wCountB[i] * s.fValue10 * kCountScale;
    }
    // Counts at 54 + 46, 56 + 48, 70 + 62 and 72 + 64 of the record.
    static const int kPairs[4][2] = {{4, 0}, {5, 1}, {12, 8}, {13, 9}};
    for (int i = 0; i < 4; ++i) {
      // For i = 2, for example, counts 12 and 8 are added and then scaled like the other groups.
      float sum = static_cast<float>(s.wCountM[kPairs[i][0]]) + s.wCountM[kPairs[i][1]];
      out->fC[i] = sum * s.fValue6 * kCountScale;
    }
  }
  if (stat20) {
    // The source is shifted by one: dwValue[1] to dwValue[4] fill lValue[0] to lValue[3].
    for (int i = 0; i < 4; ++i) out->lValue[i] = static_cast<LONG>(stat20->dwValue[i + 1]);
  }
}

// ---- The history pass of one security -----------------------------------------------------------

void AccumulateHisStat(const EdayStatRec* recs, int nRecs, const BarRecord* bars, int nBars,
                       float circulating, float volUnit, LONG codeDate, int d1, int d2,
                       HisStatRec* out) {
  using namespace hisstat;
  if (!out) return;
  // Clearing comes before the check for records, so a security without any shows zeros rather than
  // its previous sums. A zero float also reads back as two zero counts in kDayCounts.
  for (int s : {kShortRatio, kLongRatio, kShortH, kLongH, kDayCounts, kShortAmount, kLongAmount,
                kShortTurnover, kLongTurnover})
    out->fSlot[s] = 0;
  d1 = std::max(d1, 2);
  d2 = std::max(d2, 2);
  // Each window includes today, which FillTodayHisStat adds, so history supplies one day less:
  // windows of 5 and 20 take 4 and 19 days. The minimum of 2 leaves at least one day of history.
  const int shortDays = std::min(d1, d2) - 1;
  const int longDays = std::max(d1, d2) - 1;
  if (!recs || nRecs <= 0) return;

  float prevRatio = 0, prevTurnover = 0, lastAmount = 0;
  bool barsEnded = false;   // a day without a local bar was met: older days keep lastAmount
  int j = bars ? nBars - 1 : -1;
  int taken = 0, run = 0, pos9 = 0;
  bool inRun = true;
  // Runs from the newest record to the oldest, which needs both arrays in ascending date order; j
  // likewise only moves backwards through the bars.
  for (int i = nRecs - 1; i >= 0 && taken < longDays; --i) {
    const EdayStatRec& r = recs[i];
    // Drops the record of the trading date that ReadEdayCache may have appended. A skipped record
    // does not use up a day of the window.
    if (r.lDate >= codeDate) continue;
    const float E = r.fA[0] + r.fA[4];
    const float F = r.fA[1] + r.fA[5];
    float ratio = prevRatio, turnover = prevTurnover;
    // circulating stays the same for the whole loop, so at 1 or less both figures are 0 on every
    // day.
    if (circulating > 1) {
      ratio = (E - F) / circulating;
      turnover = (E + F) / (2 * circulating);
    }
    prevRatio = ratio;
    prevTurnover = turnover;
    float h = r.fScaleC > 0.0001f ? ((r.fC[3] + r.fC[1]) - (r.fC[2] + r.fC[0])) / r.fScaleC * 100
                                  : 0.0f;
    while (j >= 0 && bars[j].lDate > r.lDate) --j;
    // With records for days 1, 2 and 3 but bars for 1 and 3 only, day 3 sets the amount, and days
    // 2 and 1 both repeat it. If the newest day has no bar, the amount is 0 throughout.
    if (!barsEnded) {
      if (j >= 0 && bars[j].lDate == r.lDate)
        lastAmount = Ratio((E - F) * bars[j].fAmount * volUnit, static_cast<float>(bars[j].dwVolume));
      else
        barsEnded = true;
    }
    const float amount = lastAmount;

    out->fSlot[kLongRatio] += ratio;
    out->fSlot[kLongH] += h;
    out->fSlot[kLongAmount] += amount;
    out->fSlot[kLongTurnover] += turnover;
    if (taken < shortDays) {
      out->fSlot[kShortRatio] += ratio;
      out->fSlot[kShortH] += h;
      out->fSlot[kShortAmount] += amount;
      out->fSlot[kShortTurnover] += turnover;
    }
    // run counts positive days back from the newest until the first other one; pos9 counts them
    // anywhere in the newest nine. Ratios of +, +, -, + from the newest give run 2 and pos9 3.
    // Neither looks further back than the long window.
    if (inRun && ratio > 0)
      ++run;
    else
      inRun = false;
    if (taken < 9 && ratio > 0) ++pos9;
    ++taken;
  }
  SetHisStatCounts(out, kDayCounts, static_cast<WORD>(run), static_cast<WORD>(pos9));
}

void FillTodayHisStat(const float* V, float circulating, float price, HisStatRec* out) {
  using namespace hisstat;
  if (!out) return;
  float* s = out->fSlot;
  // V needs 54 entries, as indices up to 53 are read. With a null V the today slots keep their
  // values and the totals below are still rebuilt.
  if (V) {
    s[kTodayRatio] = circulating > 1 ? (V[30] + V[32] - V[31] - V[33]) / circulating : 0;
    // price serves as the divisor of a percentage; CalcHisStat passes the flow record's fValue6
    // for it.
    s[kTodayChange] = price > 0.0001f ? (V[1] - V[0]) / price * 100 : 0;
    s[kTodayChange2] = price > 0 ? ((V[12] + V[14]) - (V[13] + V[15])) / price * 100 : 0;
    s[kTodayAmount] = V[50] + V[52] - V[51] - V[53];
    s[kTodayTurnover] =
        circulating > 1 ? (V[30] + V[31] + V[32] + V[33]) / (2 * circulating) : 0;
    s[kTodayBig] = V[40] - V[41];
  }
  // The totals are assigned from the history slots, not added onto themselves, which is what makes
  // repeated calls harmless.
  s[kShortRatioT] = s[kShortRatio] + s[kTodayRatio];
  s[kLongRatioT] = s[kLongRatio] + s[kTodayRatio];
  s[kShortHT] = s[kShortH] + s[kTodayChange];
  s[kLongHT] = s[kLongH] + s[kTodayChange];
  WORD run, pos9;
  GetHisStatCounts(*out, kDayCounts, &run, &pos9);
  const bool up = s[kTodayRatio] > 0;
  // From run 3 and pos9 5, a positive today gives 4 and 6; otherwise the run is broken and becomes
  // 0, while pos9 stays 5.
  SetHisStatCounts(out, kDayCountsT, up ? static_cast<WORD>(run + 1) : 0,
                   up ? static_cast<WORD>(pos9 + 1) : pos9);
  s[kShortAmountT] = s[kShortAmount] + s[kTodayAmount];
  s[kLongAmountT] = s[kLongAmount] + s[kTodayAmount];
  s[kShortTurnoverT] = s[kShortTurnover] + s[kTodayTurnover];
  s[kLongTurnoverT] = s[kLongTurnover] + s[kTodayTurnover];
}

// ---- Flag ---------------------------------------------------------------------------------------

void SetHisStatRecalc() { g_bHisStatRecalc = 1; }
BOOL IsHisStatRecalc() { return g_bHisStatRecalc; }

void RecalcHisStatIfNeeded(int nDays1, int nDays2) {
  if (nDays1 != g_nHisStatDays[0] || nDays2 != g_nHisStatDays[1]) {
    g_nHisStatDays[0] = nDays1;
    g_nHisStatDays[1] = nDays2;
    g_bHisStatRecalc = 1;
  }
  // Called even when the windows are unchanged, because CalcHisStat also refreshes today's
  // figures.
  if (g_pHqDataMgr) g_pHqDataMgr->CalcHisStat(nDays1, nDays2);
}

void RecalcHisStatInterval() {
  const int a = UserSettings.ShortPeriod, b = UserSettings.LongPeriod;
  // Sorting the two settings means that merely swapping them does not trigger a new history pass.
  RecalcHisStatIfNeeded(std::min(a, b), std::max(a, b));
}

void EdayCachePath(const StockInfo* info, char* out, size_t size) {
  if (!out || !size) return;
  // An empty path is the failure result, set before the checks; ReadEdayCache tests the first
  // character before opening.
  out[0] = 0;
  if (!info || info->nMarket > 1) return;
  // One byte longer than the field, so that a code filling it completely still gets its NUL.
  char code[sizeof info->Code + 1];
  std::memcpy(code, info->Code, sizeof info->Code);
  code[sizeof info->Code] = 0;
  // Digits and letters only: a code that could name another path has no cache file.
  for (const char* c = code; *c; ++c)
    if (!((*c >= '0' && *c <= '9') || (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z'))) return;
  if (!code[0]) return;
  const char* prefix = GetMarketPrefix(info->nMarket);
  std::snprintf(out, size, "%s%s\\eday\\%s%s.cah", g_VipdocDir, prefix, prefix, code);
}

// ---- The store's members ------------------------------------------------------------------------

int CHqDataMgr::ReadEdayCache(const StockInfo* info, EdayStatRec* out, int maxCount) const {
  if (!info || !out || maxCount <= 0) return 0;
  std::unique_ptr<EdayPackRec[]> buf(new (std::nothrow) EdayPackRec[kEdayBufferRecs]());
  if (!buf) return 0;
  int n = 0;
  if (!g_PredInputs.bHasL2Quote || IsFundFlowOn()) {
    // The package's last 3400 records of the security.
    if (g_pExdayPkg && info->nMarket <= 1) {
      char code[sizeof info->Code + 1] = {};
      std::memcpy(code, info->Code, sizeof info->Code);
      // The call without a buffer serves to get the number of stored records, from which the start
      // is worked out: with 5000 stored and 3400 to read, reading starts at record 1600.
      const int stored = g_pExdayPkg->ReadRecords(nullptr, info->nMarket, code, 0, 0);
      n = g_pExdayPkg->ReadRecords(buf.get(), info->nMarket, code, kEdayMaxRead, std::max(0, stored - kEdayMaxRead));
    }
  } else if (info->nMarket <= 1) {
    char path[MAX_PATH * 2];
    EdayCachePath(info, path, sizeof path);
    if (FILE* f = path[0] ? StoreFileOpen(path, "rb") : nullptr) {
      std::vector<BYTE> raw(static_cast<size_t>(kEdayMaxRead) * kEdayFileRecSize);
      size_t got = std::fread(raw.data(), 1, raw.size(), f);
      std::fclose(f);
      n = static_cast<int>(got / kEdayFileRecSize);
      for (int i = 0; i < n; ++i)
        std::memcpy(&buf[i], &raw[static_cast<size_t>(i) * kEdayFileRecSize], kEdayFileRecSize);
    }
  }
  // Keeps the newest maxCount records: of 3400 read with a maximum of 60, expansion starts at
  // index 3340.
  const int first = std::max(0, n - maxCount);
  int count = n - first;
  for (int i = 0; i < count; ++i) ExpandEdayRecord(buf[first + i], &out[i]);
  if (count > 0 && out[count - 1].lDate >= g_lCodeTableDate) return count;
  // A full buffer gives up its oldest day to make room for today's record; with a maximum of 1
  // nothing is moved and today's record is the sole result.
  if (count == maxCount) {
    std::memmove(out, out + 1, sizeof *out * static_cast<size_t>(count - 1));
    --count;
  }
  CurrQuote quote;
  BookLevels6to10 book;
  L2StatRec stat20;
  L2FlowStat stat110;
  const bool hasQuote = GetCurrQuote(info, &quote, &book, nullptr);
  const bool hasL2 = GetL2Stat(info, &stat20, &stat110);
  // Today's record is appended even if neither quote nor statistics were found; it then carries
  // the date and zeros.
  BuildTodayEdayRecord(g_lCodeTableDate, hasQuote ? &book : nullptr, hasL2 ? &stat20 : nullptr,
                       hasL2 ? &stat110 : nullptr, &out[count]);
  return count + 1;
}

HisStatRec* CHqDataMgr::GetHisStatInMarket(int market, int row) const {
  if (market < 0 || market > 1) return nullptr;
  const MarketRows& m = m_Market[market];
  if (!m.pHisStat || row < 0 || row >= m.nCount) return nullptr;
  return &m.pHisStat[row];
}

void CHqDataMgr::SumHisStat(int count, const int* indices, float* out4) const {
  if (!out4) return;
  // Zeroed first, so a null index list gives four zeros.
  std::fill(out4, out4 + 4, 0.0f);
  if (!indices) return;
  const int nSz = m_Market[0].nCount;
  for (int i = 0; i < count; ++i) {
    int idx = indices[i];
    if (idx < 0) continue;
    // Indices number the rows of market 0 first and market 1 after them: with 2000 rows in market
    // 0, index 2005 is row 5 of market 1. An index past the end yields null and is passed over.
    const HisStatRec* r = idx < nSz ? GetHisStatInMarket(0, idx) : GetHisStatInMarket(1, idx - nSz);
    if (!r) continue;
    out4[0] += r->fSlot[hisstat::kTodayAmount];
    out4[1] += r->fSlot[hisstat::kShortAmountT];
    out4[2] += r->fSlot[hisstat::kLongAmountT];
    out4[3] += r->fSlot[hisstat::kTodayBig];
  }
}

void CHqDataMgr::CalcHisStat(int d1, int d2) {
  d1 = std::max(d1, 2);
  d2 = std::max(d2, 2);
  // Room for the longer window including today: with 20, ReadEdayCache can deliver 19 earlier days
  // plus today's record, just the 19 that AccumulateHisStat needs.
  const int c = std::max(d1, d2);
  // A market takes part when the user's level-2 right of it is set.
  const bool rights[2] = {g_PredInputs.bSzL2Right != 0, g_PredInputs.bShL2Right != 0};
  if (g_bHisStatRecalc) {
    std::unique_ptr<EdayStatRec[]> recs(new (std::nothrow) EdayStatRec[c]);
    std::unique_ptr<BarRecord[]> bars(new (std::nothrow) BarRecord[2 * static_cast<size_t>(c)]);
    // Leaves the flag set, so the next call tries the history pass again.
    if (!recs || !bars) return;
    for (int market = 0; market < 2; ++market) {
      if (!rights[market]) continue;
      const MarketRows& m = m_Market[market];
      std::unique_ptr<CProgressPopup> progress =
          OpenProgressPopup(nullptr, "正在计算,请稍等...", "Progress", TRUE);
      if (progress) progress->SetRange(0, m.nCount);
      for (int row = 0; row < m.nCount && m.pHisStat; ++row) {
        const StockInfo* info = m.pStock + row;
        if (progress) {
          progress->SetText(info->Name);
          // Stepped before the fund-flow test, since the range covers the skipped rows as well.
          progress->StepIt();
          if (row % kPumpEveryRows == 0 && progress->Pump()) {
            AppMessageBox(nullptr, "计算被取消,报表数据不完整！", MB_OK | MB_ICONINFORMATION);
            break;
          }
        }
        if (!IsFundFlowRow(info)) continue;
        int nRecs = ReadEdayCache(info, recs.get(), c);
        int nBars = ReadLocalBars(info, bars.get(), 2 * c, hisperiod::kDay, 1);
        // A negative bar count is passed on as no bars, which leaves the amount sums at 0 but not
        // the others.
        AccumulateHisStat(recs.get(), nRecs, bars.get(), std::max(nBars, 0), info->fLTAG,
                          info->fVolUnit, g_lCodeTableDate, d1, d2, &m.pHisStat[row]);
      }
    }
    g_bHisStatRecalc = 0;
  }
  // Runs after the history pass because the totals build on the sums stored there.
  for (int market = 0; market < 2; ++market) {
    if (!rights[market]) continue;
    const MarketRows& m = m_Market[market];
    for (int row = 0; row < m.nCount && m.pHisStat; ++row) {
      if (!IsFundFlowRow(m.pStock + row)) continue;
      // Today's figures: the categories of the row's flow record over its trade-count total.
      const L2FlowStat& flow = m.pL2Flow[row];
      float V[54];
      for (int k = 0; k < 54; ++k) V[k] = static_cast<float>(GetFundFlowValue(&flow, k));
      float total;
      std::memcpy(&total, &flow.fValue6, sizeof total);
      // total lands in the price parameter, so the two change figures are percentages of it, and a
      // total of 0 makes them 0.
      FillTodayHisStat(V, m.pStock[row].fLTAG, total, &m.pHisStat[row]);
    }
  }
}
