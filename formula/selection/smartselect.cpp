// The smart selection's run: the list, the cache of the hour, the cut-off bars, the patterns, the
// attribute flags from the base data and the six buy signals, and the queries of its window.
#include "formula/selection/smartselect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/reportstate.h"
#include "app/util/appmsgbox.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/basedata/financefields.h"
#include "datastore/classify/sessions.h"
#include "datastore/hisdownload.h"
#include "datastore/hqdatamgr.h"
#include "formula/calcrecords.h"
#include "formula/formulaglue.h"
#include "platform/sys/files.h"
#include "toolkit/progresswnd.h"
#include "toolkit/tradedatepickdlg.h"
#include "trade/tradecheck.h"

namespace {
// Values go by position, in the member order of SmartSelectParams. CalcAttrFlags tests them in
// sequence, so the capital limits must rise and the three earnings limits must fall.
constexpr SmartSelectParams kSmartDefaults = {4500, 15000, 0.6f, 0.1f, 0.0f, 120, 2.5f, 1.5f, 0.5f};
}  // namespace

SmartSelectParams g_SmartSelectParams = kSmartDefaults;

// Entry i sets bit kSmartSignalFirst << i, so entry 2 sets 0x0400, the mask of rule 303. A new
// order here needs the same change in kGroups.
const char* const g_SmartSignalFormulas[6] = {"BIAS买入", "SAR买入", "KDJ买入", "RSI买入", "MACD买入", "MTM买入"};

namespace {

constexpr int kBarMax = 500, kBarBuffer = 510;
constexpr int kDayPeriod = 4;

struct GroupRule {
  int16_t code;
  const char* name;
  int32_t mask;    // flags & mask must equal value
  int32_t value;
};
// Takes in the capital and earnings fields together (0x1E). Large and good are both encoded as
// zero, so rule 210 matches when these four bits are all clear.
constexpr int32_t kCapEarn = kSmartCapMask | kSmartEarnMask;
// Table order is also the order in which tables 5 and 6 list their entries; codes below 300 go to
// table 5. With flags 0x0025 the kCapEarn bits leave 4, so rule 204 matches, while 205 would need
// 12.
const GroupRule kGroups[] = {
    {201, "小盘次新股", kSmartNewListed | kSmartCapMask, kSmartNewListed | 4},
    {202, "中盘次新股", kSmartNewListed | kSmartCapMask, kSmartNewListed | 2},
    {203, "大盘次新股", kSmartNewListed | kSmartCapMask, kSmartNewListed | 0},
    {204, "小盘绩优股", kCapEarn, 4 | 0},
    {205, "小盘绩平股", kCapEarn, 4 | 8},
    {206, "小盘绩差股", kCapEarn, 4 | 16},
    {207, "中盘绩优股", kCapEarn, 2 | 0},
    {208, "中盘绩平股", kCapEarn, 2 | 8},
    {209, "中盘绩差股", kCapEarn, 2 | 16},
    {210, "大盘绩优股", kCapEarn, 0 | 0},
    {211, "大盘绩平股", kCapEarn, 0 | 8},
    {212, "大盘绩差股", kCapEarn, 0 | 16},
    {213, "亏损股", kSmartEarnMask, 24},
    {214, "具股本扩张能力股", kSmartNetAssets | kSmartReserve, kSmartNetAssets | kSmartReserve},
    {215, "具高送配能力股", kSmartNetAssets | kSmartReserve | kSmartCapMask, kSmartNetAssets | kSmartReserve | 4},
    {216, "具丰厚滚存利润股", kSmartUndistributed, kSmartUndistributed},
    {301, "BIAS买入指示", 0x0100, 0x0100},
    {302, "SAR买入指示", 0x0200, 0x0200},
    {303, "KDJ买入指示", 0x0400, 0x0400},
    {304, "RSI买入指示", 0x0800, 0x0800},
    {305, "MACD买入指示", 0x1000, 0x1000},
    {306, "MTM买入指示", 0x2000, 0x2000},
};

// The sub-group of a pattern code: the runs of related entries.
int16_t PatternSubGroup(int code) {
  // Starts must stay ascending, because the last start not above the code wins. Code 40 passes 4,
  // 10, 16 and 38 and gets sub-group 3; a code below 4 stays at 0.
  static const int16_t kRunStarts[][2] = {{4, 0},  {10, 1},  {16, 2},  {38, 3},  {53, 4},
                                          {68, 5}, {77, 6},  {84, 7},  {108, 8}, {122, 9}};
  int16_t g = 0;
  for (const auto& r : kRunStarts)
    if (code >= r[0]) g = r[1];
  return g;
}

// Copies at most 39 bytes and relies on the caller having zeroed the item, which leaves the
// terminator in place.
void PutName(SmartItem* item, const char* name) {
  std::strncpy(item->szName, name, sizeof item->szName - 1);
}

// Fixes the cache file's byte order as low byte first, whatever the host's order; GetLe32 is the
// inverse.
void PutLe32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint32_t GetLe32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The directory must already end in a separator, since "tmp" is appended directly. A null one
// gives a relative path.
std::string CachePath(const char* userDir) { return QelOsPath(std::string(userDir ? userDir : "") + "tmp\\clecache.~tmp"); }

// One cached result in memory. The code has a seventh byte that stays zero, while the file stores
// six.
struct CacheRecord {
  std::array<char, 7> code{};
  int32_t flags = -1;
  int32_t pattern = 0;
};

class StoreSource : public SmartSelectSource {
 public:
  int List(int* out, int max) override {
    if (!g_pHqDataMgr || max <= 0) return 0;
    int n = g_pHqDataMgr->CollectStocksByClass(3, 0x481, out, max);
    // The extended stocks follow the domestic ones in the same array, so they get only the room
    // left under max. They are stored with kExtIndexBase added, the form in which Stock() looks
    // them up.
    if (g_HKVersion || g_OnlyHK) {
      const int ext = g_pHqDataMgr->GetStockCount(11);
      for (int i = 0; i < ext && n < max; ++i) {
        const StockInfo* s = g_pHqDataMgr->GetStockByIndex(kExtIndexBase + i);
        if (s && (s->nMarket == 31 || s->nMarket == 48 || s->nMarket == 71)) out[n++] = kExtIndexBase + i;
      }
    }
    return n;
  }
  const StockInfo* Stock(int index) override { return g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr; }
  int ReadBars(const StockInfo* info, BarRecord* out, int max) override {
    return g_pHqDataMgr ? g_pHqDataMgr->ReadBarsWithToday(info, out, max, kDayPeriod, nullptr, 1) : 0;
  }
  void Adjust(const StockInfo* info, BarRecord* bars, int count) override {
    // The last position passed is count - 1, hence the guard against an empty series.
    if (g_pHqDataMgr && count > 0) g_pHqDataMgr->AdjustBarsForRights(info, bars, 0, count - 1, count, 1, kDayPeriod, FALSE);
  }
  LONG DaysSinceListing(const StockInfo* info) override { return GetDaysSinceListing(info); }
};

}  // namespace

const SmartItem* GetSmartItemTable(int table) {
  // Slot 0 is unused so that the table number indexes directly. A table is filled once and not
  // changed afterwards, so the returned pointer stays valid for later calls.
  static std::vector<SmartItem> tables[7];
  if (table < 1 || table > 6) return nullptr;
  std::vector<SmartItem>& t = tables[table];
  // Empty means not built yet. The zero entry appended at the end makes even a table without items
  // non-empty, so it is not built again.
  if (t.empty()) {
    if (table <= 4) {
      for (const SmartPatternItem& p : GetSmartPatterns()) {
        if (p.nTable != table) continue;
        SmartItem item = {};
        PutName(&item, p.pszName);
        item.nCode = static_cast<int16_t>(p.nCode);
        item.nTrend = static_cast<int16_t>(p.nTrend);
        item.nSubGroup = PatternSubGroup(p.nCode);
        t.push_back(item);
      }
    } else {
      for (const GroupRule& g : kGroups) {
        // Skips the rules of the other table: for code 301, table 5 compares true with false and
        // skips, table 6 compares false with false and keeps.
        if ((table == 5) != (g.code < 300)) continue;
        SmartItem item = {};
        PutName(&item, g.name);
        item.nCode = g.code;
        item.nSubGroup = static_cast<int16_t>(table == 5 ? 10 : 11);
        t.push_back(item);
      }
    }
    t.push_back(SmartItem{});
  }
  return t.data();
}

bool SmartAttrMatches(int code, int32_t flags) {
  // -1 has every bit set and would otherwise match rules such as 213, 214 and all the signals.
  if (flags == -1) return false;
  for (const GroupRule& g : kGroups)
    if (g.code == code) return (flags & g.mask) == g.value;
  return false;
}

// A start later than now, as after the clock was set back, is not fresh. A cache started at 1000
// is fresh through 4599 and stale at 4600.
bool IsSmartCacheFresh(uint32_t started, uint32_t now) { return now >= started && now - started < kSmartCacheLife; }

SmartSelectSource* GetStoreSmartSource() {
  static StoreSource source;
  return &source;
}

// Building an engine resets the global parameters, so custom values must be set after construction
// and before Compute. If either calculation pointer is null, SetCalcBars fails and no signal bits
// are set.
CSmartSelectEngine::CSmartSelectEngine(CWnd* parent)
    : m_engine(g_pCalcInterface), m_calc(g_pCalc), m_parent(parent) {
  g_SmartSelectParams = kSmartDefaults;
  AllocateSlots();
}

// The four arrays are parallel: position k in each belongs to the same security. Once sized they
// are left alone, so earlier results survive a repeated call.
void CSmartSelectEngine::AllocateSlots() {
  if (m_index.size() == static_cast<size_t>(kMaxSlots)) return;
  m_pattern.assign(kMaxSlots, 0);
  m_attrFlags.assign(kMaxSlots, -1);
  m_index.assign(kMaxSlots, 0);
  m_code.assign(kMaxSlots, std::array<char, 7>{});
}

// Returns store indexes, not slot numbers. Slots that Compute skipped hold pattern 0, so code 0
// would return them together with the stocks without a pattern.
int CSmartSelectEngine::GetPatternStocks(int code, int* out, int max) const {
  int n = 0;
  for (int k = 0; k < m_count && n < max; ++k)
    if (m_pattern[static_cast<size_t>(k)] == code) out[n++] = m_index[static_cast<size_t>(k)];
  return n;
}

int CSmartSelectEngine::GetAttrStocks(int code, int* out, int max) const {
  int n = 0;
  for (int k = 0; k < m_count && n < max; ++k)
    if (SmartAttrMatches(code, m_attrFlags[static_cast<size_t>(k)])) out[n++] = m_index[static_cast<size_t>(k)];
  return n;
}

// Loads the series that SignalOnLastBar then evaluates; it must succeed first, as that method uses
// the calculator unchecked and takes its output length from m_calcBars.
bool CSmartSelectEngine::SetCalcBars(const StockInfo* info, const BarRecord* bars, int count) {
  if (!m_engine || !m_calc || !bars || count <= 0) return false;
  m_calcBars.resize(static_cast<size_t>(count));
  FillCalcBars(info, kDayPeriod, bars, count, m_calcBars.data());
  // The stock's code may fill its field without a terminator, so it is copied into a zeroed buffer
  // one byte longer.
  char code[sizeof info->Code + 1] = {};
  if (info) std::memcpy(code, info->Code, sizeof info->Code);
  return m_calc->SetBarData(code, static_cast<short>(info ? info->nMarket : 0), kDayPeriod, m_calcBars.data(),
                            count, 1, 0) >= 1;
}

bool CSmartSelectEngine::SignalOnLastBar(const char* name) {
  // A formula that is not installed gives a negative number and counts as no signal.
  const int number = m_engine->GetIndexNo(VANDEL_KIND_CONDITION, name);
  tag_INDEXINFO* rec = number >= 0 ? m_engine->GetIndexInfo(VANDEL_KIND_CONDITION, number) : nullptr;
  if (!rec) return false;
  const int m = static_cast<int>(m_calcBars.size());
  // Only line 0 is read; the engine skips the null buffers.
  float* outs[VANDEL_MAX_OUTPUTS] = {};
  outs[0] = m_calc->NewOutBuf(m);
  if (!outs[0]) return false;
  const int r = m_calc->Calc(VANDEL_KIND_CONDITION, number, outs, static_cast<int>(rec->dwFlags & 0x10000), nullptr,
                             nullptr);
  // r is the number of values calculated, so r - 1 is the last bar. The value is copied out before
  // the buffer is released.
  const float v = r >= 1 ? outs[0][r - 1] : 0.0f;
  m_calc->DelOutBuf(outs[0]);
  // The sign is ignored: 1 and -1 both signal, while 0.05 does not.
  return r >= 1 && !VandelIsInvalid(v) && std::isfinite(v) && std::fabs(v) > 0.1f;
}

int CSmartSelectEngine::TestBuySignal(const StockInfo* info, const BarRecord* bars, int count, const char* name) {
  return SetCalcBars(info, bars, count) && SignalOnLastBar(name) ? 1 : 0;
}

int CSmartSelectEngine::CalcAttrFlags(const StockInfo* info, LONG daysListed, const BarRecord* bars, int count) {
  if (!info) return -1;
  const SmartSelectParams& p = g_SmartSelectParams;
  int32_t flags = 0;
  if (daysListed <= p.newListedDays) flags |= kSmartNewListed;
  const float ltag = info->fLTAG;
  // Limits are inclusive: 4500 is small (4), 4501 medium (2), and anything above 15000 leaves the
  // field at 0, large.
  if (ltag <= static_cast<float>(p.midCapMax)) flags |= ltag <= static_cast<float>(p.smallCapMax) ? 4 : 2;
  const float zgb = info->fFinance[kFinZGB];
  // Also keeps the divisions below away from a zero share count; such a stock gets none of the
  // three per-share flags.
  if (zgb < 1) {
    flags |= 8;
  } else {
    // Without the months of the report there is no earnings figure: the fair class, as without shares.
    const float months = info->fReportMonths;
    // Written as a negation so that a NaN month count takes this branch too.
    if (!(months > 0)) {
      flags |= 8;
    } else {
      const float e = info->fFinance[kFinJLY] * 12.0f / months / zgb;
      // Tested from the top, with each limit belonging to the better class: 0.6 gives 0, 0.1 gives
      // 8, 0 gives 16 and -0.01 gives 24.
      flags |= e >= p.epsGood ? 0 : e >= p.epsFair ? 8 : e >= p.epsPoor ? 16 : 24;
    }
    // For example, 300000 * 0.1 / 10000 is 3.0, which reaches the 2.5 limit and sets the flag.
    if (info->fFinance[kFinJZC] * 0.1f / zgb >= p.netAssetsPerShare) flags |= kSmartNetAssets;
    if (info->fFinance[kFinZBGJJ] * 0.1f / zgb >= p.reservePerShare) flags |= kSmartReserve;
    if (info->fFinance[kFinWFPLY] * 0.1f / zgb >= p.undistributedPerShare) flags |= kSmartUndistributed;
  }
  // The bars are loaded once and all six formulas run on them. With three bars or fewer the signal
  // bits stay clear.
  if (count > 3 && SetCalcBars(info, bars, count))
    for (int i = 0; i < 6; ++i)
      if (SignalOnLastBar(g_SmartSignalFormulas[i])) flags |= kSmartSignalFirst << i;
  return flags;
}

int CSmartSelectEngine::Compute(SmartSelectSource& src, LONG cutOff, uint32_t now, const char* userDir,
                                const std::function<bool(int, const StockInfo*)>& step) {
  AllocateSlots();
  // The clamp keeps a negative or oversized count from the source out of the slot loops.
  m_count = std::clamp(src.List(m_index.data(), kMaxSlots), 0, kMaxSlots);
  m_computed = 0;
  const std::string path = CachePath(userDir);

  // The cache: fresh for an hour from its start with the same cut-off and no new local data.
  // Records match slots by code; a code held by several slots (markets) matches by its order.
  std::map<std::string, std::vector<CacheRecord>> cached;
  uint32_t started = 0;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    unsigned char head[kSmartCacheHeader];
    // The header holds the start time, the cut-off and a marker byte of 1. If one test fails, the
    // map stays empty and every listed stock is calculated anew.
    if (std::fread(head, 1, sizeof head, f) == sizeof head && head[8] == 1 &&
        static_cast<LONG>(GetLe32(head + 4)) == cutOff && !g_bLocalDataChanged &&
        IsSmartCacheFresh(GetLe32(head), now)) {
      started = GetLe32(head);
      unsigned char rec[kSmartCacheRecord];
      for (int i = 0; i < kMaxSlots && std::fread(rec, 1, sizeof rec, f) == sizeof rec; ++i) {
        CacheRecord r;
        std::memcpy(r.code.data(), rec, 6);
        r.flags = static_cast<int32_t>(GetLe32(rec + 6));
        r.pattern = static_cast<int32_t>(GetLe32(rec + 10));
        // Slots skipped in the earlier run were written with an empty code; leaving them out lets
        // such a stock be calculated now if it has become usable.
        if (r.code[0]) cached[std::string(r.code.data(), 6)].push_back(r);
      }
    }
    std::fclose(f);
  }
  const bool reusing = !cached.empty();
  std::map<std::string, size_t> used;

  std::vector<BarRecord> buffer(kBarBuffer, BarRecord{});
  // The previous value is restored after the loop. Cancelling leaves by break, not return, so the
  // flag is restored then too.
  const int busy = g_bBusyCalc;
  g_bBusyCalc = 1;
  for (int k = 0; k < m_count; ++k) {
    const size_t s = static_cast<size_t>(k);
    // Cleared before the skip test, so a skipped slot does not show the result of an earlier run.
    m_pattern[s] = 0;
    m_attrFlags[s] = -1;
    m_code[s] = {};
    const StockInfo* info = src.Stock(m_index[s]);
    if (!info || info->fPrevClose < 0.0001f) continue;
    const std::string code(info->Code, strnlen(info->Code, 6));
    auto hit = cached.find(code);
    if (hit != cached.end()) {
      // Counts the records already taken for this code, so a second slot with it gets the second
      // record. Once they run out, the slot is calculated.
      size_t& next = used[code];
      if (next < hit->second.size()) {
        const CacheRecord& r = hit->second[next++];
        m_pattern[s] = r.pattern;
        m_attrFlags[s] = r.flags;
        m_code[s] = r.code;
        continue;
      }
    }
    // Reached only by slots without a cached result, and then at every fifth position. Cancelling
    // at k keeps slots 0 to k - 1, which are still written below if something was calculated, so
    // the next run can continue from them.
    if (k % 5 == 0 && step && !step(k, info)) {
      m_count = k;
      break;
    }
    int n = std::clamp(src.ReadBars(info, buffer.data(), kBarMax), 0, kBarMax);
    // Relies on bars being oldest first: if the third bar is the first to reach the cut-off, n
    // becomes 3. If none reaches it, all bars stay.
    for (int i = 0; i < n; ++i)
      if (buffer[static_cast<size_t>(i)].lDate >= cutOff) {
        n = i + 1;
        break;
      }
    // Must follow the cut, so that n covers just the bars that are kept.
    src.Adjust(info, buffer.data(), n);
    int pattern = 0;
    // Twenty bars or fewer are not examined and keep pattern 0.
    if (n > 20) RecognizePatterns(info, buffer.data(), n, n - 1, &pattern);
    m_pattern[s] = pattern;
    // Only the signals depend on the cut-off. Capital, earnings and listing age come from the
    // current stock record, even for a past date.
    m_attrFlags[s] = CalcAttrFlags(info, src.DaysSinceListing(info), buffer.data(), n);
    std::memcpy(m_code[s].data(), code.data(), code.size());
    ++m_computed;
  }
  g_bBusyCalc = busy;
  // Everything came from the cache, so the file is already right and stays untouched.
  if (m_computed == 0 && reusing) return m_count;
  // Left set, this flag would make the next run refuse the cache written below.
  g_bLocalDataChanged = 0;

  // The whole list is written; a completed cache keeps the time it was started.
  CreateDirectoryA((std::string(userDir ? userDir : "") + "tmp").c_str(), nullptr);
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::vector<unsigned char> data(kSmartCacheHeader + static_cast<size_t>(m_count) * kSmartCacheRecord);
    // Stamping reused records with the current time would let them outlive their hour.
    PutLe32(data.data(), reusing ? started : now);
    PutLe32(data.data() + 4, static_cast<uint32_t>(cutOff));
    data[8] = 1;
    unsigned char* p = data.data() + kSmartCacheHeader;
    for (int k = 0; k < m_count; ++k, p += kSmartCacheRecord) {
      const size_t s = static_cast<size_t>(k);
      std::memcpy(p, m_code[s].data(), 6);
      PutLe32(p + 6, static_cast<uint32_t>(m_attrFlags[s]));
      PutLe32(p + 10, static_cast<uint32_t>(m_pattern[s]));
    }
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
  }
  return m_count;
}

// cutOff carries today's date in and the chosen date out. The result is 1 when at least one slot
// was kept, even after a cancelled run.
int CSmartSelectEngine::Run(LONG* cutOff) {
  HWND owner = m_parent ? m_parent->GetSafeHwnd() : nullptr;
  if (!CheckLocalDataReady(owner, FALSE, kDayPeriod, FALSE, nullptr)) return 0;
  RefreshAllQuotesIfDue(300, (g_HKVersion || g_OnlyHK) ? TRUE : FALSE);
  const LONG today = *cutOff;
  CTradeDatePickDlg pick(m_parent);
  pick.m_strCaption = "选择截止日期,实时选股请选择当日";
  pick.m_bSingleDay = TRUE;
  pick.m_lDate1 = today;
  // Cancelling the date dialog does not stop the run; it goes on with today.
  if (pick.DoModal() == IDOK) *cutOff = pick.m_lDate1;
  if (*cutOff != today)
    AppMessageBox(owner,
                  "您选择的截止日期不是今天,\r\n(系统只支持最近两年内的截止日期),\r\n\r\n"
                  "模式选股和技术指标选股将按截止日期满足条件来进行!",
                  MB_OK | MB_ICONWARNING);

  CProgressWnd progress(m_parent, "正在计算,请稍等...");
  progress.GoModal("Progress");
  const int count = Compute(*GetStoreSmartSource(), *cutOff, static_cast<uint32_t>(std::time(nullptr)), g_UserDir,
                            [&](int k, const StockInfo* info) {
                              // Compute sets m_count before its first step call, so the range is
                              // already known here.
                              progress.SetRange(0, std::max(1, m_count));
                              char name[sizeof info->Name + 1] = {};
                              std::memcpy(name, info->Name, sizeof info->Name);
                              progress.SetText(name);
                              progress.SetPos(k);
                              // A true result from PumpMessages ends the run, as Compute stops
                              // when the step returns false.
                              return !progress.PumpMessages();
                            });
  return count > 0 ? 1 : 0;
}
