// CBaseDataLoader, ex-rights side: the gbbq table, the listing and collection of events, the
// share-capital lookups and every price adjustment of prices and bar arrays.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/basedata/pricerounding.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hisperiod.h"
#include "datastore/hqdatamgr.h"
#include "datastore/storefile.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/blowfish.h"
#include "platform/sys/profile.h"

namespace {

const char kDefaultGbbqKey[] = "418596142587";

// 13-byte names of the categories, entry 0 empty.
const char* const kCategoryNames[15] = {
    "",           "除权除息",     "送配股上市", "非流通股上市", "国家股配售",
    "股本变化",   "增发新股",     "股份回购",   "增发新股上市", "转配股上市",
    "可转债上市", "扩缩股",       "非流通股缩股", "送认购权证", "送认沽权证"};

bool IsPriceEvent(const GbbqRecord& r) { return r.nCategory == 1 || r.nCategory == 11; }

bool IsCapitalEvent(const GbbqRecord& r) {
  switch (r.nCategory) {
    case 2: case 3: case 5: case 7: case 8: case 9: case 10:
      return true;
    default:
      return false;
  }
}

bool MovesPrice(const GbbqRecord& e) { return e.nCategory == 1 || e.f3 > 0.0001f; }

float ForwardPrice(const GbbqRecord& e, float p) {
  if (e.nCategory == 1) return (10 * p - e.f1 + e.f4 * e.f2) / (10 + e.f3 + e.f4);
  return e.f3 > 0.0001f ? p / e.f3 : p;
}

float BackwardPrice(const GbbqRecord& e, float p) {
  if (e.nCategory == 1) return ((10 + e.f3 + e.f4) * p + e.f1 - e.f4 * e.f2) * 0.1f;
  return e.f3 > 0.0001f ? p * e.f3 : p;
}

void AdjustBar(BarRecord& b, const GbbqRecord& e, bool forward, bool withVolume) {
  if (forward) {
    b.fOpen = ForwardPrice(e, b.fOpen);
    b.fHigh = ForwardPrice(e, b.fHigh);
    b.fLow = ForwardPrice(e, b.fLow);
    b.fClose = ForwardPrice(e, b.fClose);
  } else {
    b.fOpen = BackwardPrice(e, b.fOpen);
    b.fHigh = BackwardPrice(e, b.fHigh);
    b.fLow = BackwardPrice(e, b.fLow);
    b.fClose = BackwardPrice(e, b.fClose);
  }
  if (!withVolume) return;
  double v = b.dwVolume;
  if (e.nCategory == 1) {
    if (forward) {
      b.fAmount = static_cast<float>(b.fAmount + v * e.f4 * e.f2 * 0.1 - v * e.f1 * 0.1);
      b.dwVolume = static_cast<DWORD>((10 + e.f3 + e.f4) * v * 0.1);
    } else {
      double nv = static_cast<DWORD>(10 * v / (10 + e.f3 + e.f4));
      b.dwVolume = static_cast<DWORD>(nv);
      b.fAmount = static_cast<float>(b.fAmount - nv * e.f4 * e.f2 * 0.1 + nv * e.f1 * 0.1);
    }
  } else if (e.f3 > 0.0001f) {
    b.dwVolume = static_cast<DWORD>(forward ? v * e.f3 : v / e.f3);
  }
}

// The four prices of a bar (contiguous in the record) as one vector: each lane computes exactly
// what the scalar formula does.
typedef float PriceLanes __attribute__((vector_size(16)));

// The event on the bars from..to; without volumes the four prices of each bar at once, with the
// same arithmetic as AdjustBar.
void AdjustRange(BarRecord* bars, int from, int to, const GbbqRecord& e, bool forward, bool vol) {
  if (vol || !MovesPrice(e)) {
    for (int i = from; i <= to; ++i) AdjustBar(bars[i], e, forward, vol);
    return;
  }
  const float f4f2 = e.f4 * e.f2, parts = 10 + e.f3 + e.f4;
  const PriceLanes ten = {10, 10, 10, 10}, tenth = {0.1f, 0.1f, 0.1f, 0.1f};
  const PriceLanes f1 = {e.f1, e.f1, e.f1, e.f1}, add = {f4f2, f4f2, f4f2, f4f2};
  const PriceLanes d = {parts, parts, parts, parts}, f3 = {e.f3, e.f3, e.f3, e.f3};
  for (int i = from; i <= to; ++i) {
    PriceLanes p;
    std::memcpy(&p, &bars[i].fOpen, sizeof p);
    if (e.nCategory == 1)
      p = forward ? (ten * p - f1 + add) / d : (d * p + f1 - add) * tenth;
    else
      p = forward ? p / f3 : p * f3;
    std::memcpy(&bars[i].fOpen, &p, sizeof p);
  }
}

bool IsForwardMode(int mode) { return mode == kAdjustForward || mode == kAdjustFixedForward; }
bool IsBackwardMode(int mode) { return mode == kAdjustBackward || mode == kAdjustFixedBackward; }

// The fixed-date state restricts the events: forward passes up to TqStart, backward from it.
bool SkippedByFixedDate(const GbbqRecord& e, bool forward) {
  if (UserSettings.TQType != 3) return false;
  return forward ? e.lDate > UserSettings.TqStart : e.lDate < UserSettings.TqStart;
}

LONG MinuteBarDate(const BarRecord& b) { return UnpackBarDate(b.t.wDate); }
LONG DayBarDate(const BarRecord& b) { return b.lDate; }

// The factor pass of proportional adjustment: the factor of every bar, then applied at once.
struct FactorPass {
  std::vector<float> factor;
  bool Init(int count) {
    try {
      factor.assign(static_cast<size_t>(count), 1.0f);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  void Event(const BarRecord* bars, int count, int k, const GbbqRecord& e, bool forward) {
    if (k < 1 || !MovesPrice(e)) return;
    float c = bars[k - 1].fClose;
    float g = ForwardPrice(e, c);
    if (c <= 0.0001f) return;   // no ratio without a close before the event
    float ratio = g / c;
    if (forward) {
      for (int i = 0; i < k; ++i) Scale(i, ratio, true);
    } else if (bars[k].fClose > 0.0001f && ratio != 0.0f) {
      for (int i = k; i < count; ++i) Scale(i, ratio, false);
    }
  }
  void Scale(int i, float ratio, bool multiply) {
    float& f = factor[static_cast<size_t>(i)];
    f = multiply ? f * ratio : f / ratio;
    if (f < 0.0001f) f = 0.0001f;
  }
  void Apply(BarRecord* bars, int count, bool withVolume) const {
    for (int i = 0; i < count; ++i) {
      float f = factor[static_cast<size_t>(i)];
      BarRecord& b = bars[i];
      b.fOpen *= f;
      b.fHigh *= f;
      b.fLow *= f;
      b.fClose *= f;
      if (withVolume) b.dwVolume = static_cast<DWORD>(b.dwVolume / f);
    }
  }
};

// Bars may only be adjusted inside the array: end is kept below the count.
bool ClampRange(int& start, int& end, int count) {
  if (start < 0 || end < 0 || count <= 0) return false;
  if (end > count - 1) end = count - 1;
  return true;
}

}  // namespace

void GetGbbqKey(char* out, size_t size) {
  GetPrivateProfileString("Other", "GbbqKey", kDefaultGbbqKey, out, static_cast<DWORD>(size),
                          g_ConnectCfg);
  if (!out[0]) std::snprintf(out, size, "%s", kDefaultGbbqKey);
}

const char* GetGbbqCategoryName(int category) {
  if (category < 1 || category > 14) return "未知股本变动";
  return kCategoryNames[category];
}

CBaseDataLoader::CBaseDataLoader() = default;

CBaseDataLoader::~CBaseDataLoader() {
  std::free(m_pGbbq);
  std::free(m_pGbbqCodes);
  FreeFundTables();
}

// ---- Loading ------------------------------------------------------------------------------------

int CBaseDataLoader::LoadGbbq() {
  if (m_nGbbq != 0) return m_nGbbq;
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, "gbbq");
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) return -1;
  long long len = qel_filelength(f);
  int32_t n = 0;
  if (std::fread(&n, 4, 1, f) != 1 || len != 29LL * n + 4 || n < 0) {
    std::fclose(f);
    return -1;
  }
  std::free(m_pGbbq);
  std::free(m_pGbbqCodes);
  m_pGbbq = static_cast<GbbqRecord*>(std::malloc(sizeof(GbbqRecord) * (static_cast<size_t>(n) + 1)));
  m_pGbbqCodes = static_cast<LONG*>(std::malloc(sizeof(LONG) * (static_cast<size_t>(n) + 1)));
  if (!m_pGbbq || !m_pGbbqCodes) {
    std::fclose(f);
    std::free(m_pGbbq);
    std::free(m_pGbbqCodes);
    m_pGbbq = nullptr;
    m_pGbbqCodes = nullptr;
    AppMessageBox(nullptr, "内存申请错", MB_OK);
    return -1;
  }
  size_t got = n > 0 ? std::fread(m_pGbbq, sizeof(GbbqRecord), static_cast<size_t>(n), f) : 0;
  std::fclose(f);
  if (got != static_cast<size_t>(n)) return -1;   // shorter than its length said: not loaded
  char key[64];
  GetGbbqKey(key, sizeof key);
  CBlowfish fish(reinterpret_cast<const BYTE*>(key), static_cast<WORD>(std::strlen(key)));
  std::memset(key, 0, sizeof key);
  float hkdRate = UserSettings.HKD_RATE, usdRate = UserSettings.USD_RATE;
  for (int i = 0; i < n; ++i) {
    GbbqRecord& r = m_pGbbq[i];
    fish.Decrypt(&r, 24);
    r.Code[6] = 0;
    m_pGbbqCodes[i] = std::atol(r.Code);
    if (r.nCategory == 1 && r.f1 > 0.0001f) {
      short c = GetStockClass(r.nMarket, r.Code);
      // The dividend in the quote's currency; a rate that is not positive converts nothing.
      if (c == kClassSzBShare && hkdRate > 0.0001f) r.f1 /= hkdRate;
      if (c == kClassShBShare && usdRate > 0.0001f) r.f1 /= usdRate;
    }
  }
  m_nGbbq = n;
  return n;
}

bool CBaseDataLoader::Matches(int i, const StockInfo* info) const {
  return m_pGbbqCodes[i] == info->nCode && m_pGbbq[i].nMarket == info->nMarket;
}

bool CBaseDataLoader::CollectPriceEvents(const StockInfo* info, std::vector<GbbqRecord>& events) {
  if (!info || LoadGbbq() < 0) return false;
  if (info->nMarket > 1 || IsIndexStock(info)) return false;
  try {
    for (int i = 0; i < m_nGbbq; ++i) {
      const GbbqRecord& r = m_pGbbq[i];
      if (r.lDate > 9 && Matches(i, info) && IsPriceEvent(r)) {
        if (events.size() == events.capacity()) events.reserve(events.size() + 20);
        events.push_back(r);
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void CBaseDataLoader::RoundBars(const StockInfo* info, BarRecord* bars, int count) const {
  if (UserSettings.DuiqiCWCL != 1) return;
  const int unit = GetPriceUnit(info);
  const int d = unit == 10000 ? 4 : (unit == 1000 ? 3 : 2);
  for (int i = 0; i < count; ++i) {
    RoundPrice(&bars[i].fOpen, d);
    RoundPrice(&bars[i].fHigh, d);
    RoundPrice(&bars[i].fLow, d);
    RoundPrice(&bars[i].fClose, d);
  }
}

// ---- Minute and day bars ------------------------------------------------------------------------

void CBaseDataLoader::AdjustMinuteBars(const StockInfo* info, BarRecord* bars, int start, int end,
                                       int count, int mode) {
  if (!bars || !ClampRange(start, end, count)) return;
  std::vector<GbbqRecord> events;
  if (!CollectPriceEvents(info, events) || events.empty()) return;
  bool forward = IsForwardMode(mode), backward = IsBackwardMode(mode);
  bool withVolume = UserSettings.VOLTQ == 1;
  if (forward || backward) {
    FactorPass factors;
    bool proportional = UserSettings.DBTQ == 1;
    if (proportional && !factors.Init(count)) return;
    int n = static_cast<int>(events.size());
    for (int j = 0; j < n; ++j) {
      const GbbqRecord& e = events[static_cast<size_t>(forward ? j : n - 1 - j)];
      if (SkippedByFixedDate(e, forward)) continue;
      int k = start;
      for (; k <= end; ++k) {
        LONG dk = MinuteBarDate(bars[k]);
        if (dk == e.lDate || (k > 0 && MinuteBarDate(bars[k - 1]) < e.lDate && e.lDate < dk))
          break;
      }
      if (k > end) continue;
      if (proportional)
        factors.Event(bars, count, k, e, forward);
      else if (forward)
        AdjustRange(bars, 0, k - 1, e, true, withVolume);
      else
        AdjustRange(bars, k, count - 1, e, false, withVolume);
    }
    if (proportional) factors.Apply(bars, count, withVolume);
  }
  RoundBars(info, bars, count);
}

void CBaseDataLoader::AdjustDayBars(const StockInfo* info, BarRecord* bars, int start, int end,
                                    int count, int mode, int period) {
  if (!bars || !ClampRange(start, end, count)) return;
  std::vector<GbbqRecord> events;
  if (!CollectPriceEvents(info, events) || events.empty()) return;
  bool forward = IsForwardMode(mode), backward = IsBackwardMode(mode);
  bool withVolume = UserSettings.VOLTQ == 1;
  bool spanning = period != hisperiod::kDay && hisperiod::IsDay(period);
  if (forward || backward) {
    FactorPass factors;
    bool proportional = UserSettings.DBTQ == 1;
    if (proportional && !factors.Init(count)) return;
    int n = static_cast<int>(events.size());
    for (int j = 0; j < n; ++j) {
      const GbbqRecord& e = events[static_cast<size_t>(forward ? j : n - 1 - j)];
      if (SkippedByFixedDate(e, forward)) continue;
      LONG d = e.lDate;
      if (backward && d < DayBarDate(bars[0])) continue;
      int k = start;
      for (; k <= end; ++k) {
        LONG dk = DayBarDate(bars[k]);
        if (forward) {
          if ((k > 0 && DayBarDate(bars[k - 1]) < d && d <= dk) || (k == 0 && dk == d)) break;
        } else if (dk >= d) {
          break;
        }
      }
      if (k > end) continue;
      if (proportional) {
        factors.Event(bars, count, k, e, forward);
        continue;
      }
      if (forward) {
        AdjustRange(bars, 0, k - 1, e, true, withVolume);
        if (!spanning || k < 1) continue;
        BarRecord& b = bars[k];
        if (k < end) {
          // The bar spans the ex-date: rebuilt from the adjusted bar before and the bar after.
          const BarRecord &p = bars[k - 1], &q = bars[k + 1];
          b.fOpen = 0.382f * p.fOpen + 0.618f * q.fOpen;
          float high = 0.382f * p.fHigh + 0.618f * q.fHigh;
          b.fHigh = high > b.fClose ? high : b.fClose;
          float low = 0.382f * p.fLow + 0.618f * q.fLow;
          b.fLow = low < b.fClose ? low : b.fClose;
        } else {
          float o = b.fOpen, h = b.fHigh, prevClose = bars[k - 1].fClose;
          b.fOpen = ForwardPrice(e, b.fOpen);
          b.fHigh = ForwardPrice(e, b.fHigh);
          if (0.9f * prevClose > b.fHigh) b.fHigh = h;
          if (b.fHigh < b.fClose) b.fHigh = 2 * b.fClose - b.fHigh;
          if (0.9f * prevClose > b.fOpen) {
            b.fOpen = o;
            b.fHigh = h;
          }
          if (b.fOpen < b.fLow) b.fLow = 2 * b.fOpen - b.fLow;
        }
      } else {
        AdjustRange(bars, k + 1, count - 1, e, false, withVolume);
        BarRecord& b = bars[k];
        if (!spanning) {
          AdjustBar(b, e, false, withVolume);
        } else if (k == end) {
          AdjustBar(b, e, false, false);
        } else if (k >= 1) {
          const BarRecord &p = bars[k - 1], &q = bars[k + 1];
          b.fOpen = 0.382f * p.fOpen + 0.618f * q.fOpen;
          b.fClose = 0.382f * p.fClose + 0.618f * q.fClose;
          float high = 0.382f * p.fHigh + 0.618f * q.fHigh;
          b.fHigh = high > b.fClose ? high : b.fClose;
          float low = 0.382f * p.fLow + 0.618f * q.fLow;
          b.fLow = low < b.fClose ? low : b.fClose;
        }
      }
    }
    if (proportional) factors.Apply(bars, count, withVolume);
  }
  RoundBars(info, bars, count);
}

float CBaseDataLoader::AdjustPriceToDate(const StockInfo* info, LONG fromDate, float price,
                                         LONG toDate) {
  std::vector<GbbqRecord> events;
  if (!CollectPriceEvents(info, events)) return price;
  if (toDate == 0) toDate = g_lCodeTableDate;
  for (size_t j = events.size(); j-- > 0;) {
    const GbbqRecord& e = events[j];
    if (e.lDate > fromDate && e.lDate <= toDate) price = BackwardPrice(e, price);
  }
  return price;
}

// ---- Hong Kong, US and fund bars ----------------------------------------------------------------

namespace {
LONG BarDateOf(const BarRecord& b, int period) {
  return hisperiod::IsMinute(period) ? MinuteBarDate(b) : DayBarDate(b);
}
bool ExtAdjustable(BarRecord* bars, int start, int end, int count, int mode) {
  return bars && start >= 0 && count > 0 && end >= start && end < count &&
         (mode == kAdjustForward || mode == kAdjustBackward);
}
void AddPrices(BarRecord& b, float add, float mul) {
  b.fOpen = b.fOpen * mul + add;
  b.fHigh = b.fHigh * mul + add;
  b.fLow = b.fLow * mul + add;
  b.fClose = b.fClose * mul + add;
}
}  // namespace

void CBaseDataLoader::AdjustHkBars(const StockInfo* info, BarRecord* bars, int start, int end,
                                   int count, int mode, int period) {
  if (!(g_HKVersion || g_OnlyHK || UserHoldsHkRight() || g_HasHKMarket >= 2)) return;
  if (!info || info->nType != 2 || !ExtAdjustable(bars, start, end, count, mode)) return;
  LONG from = BarDateOf(bars[start], period), to = BarDateOf(bars[end], period);
  float prevB = 1.0f, prevA = 0.0f;
  for (const ExtRightsRecord& r : m_ExtRights) {
    if (r.nKind != kExtRightsHk || r.nMarket != info->nMarket || std::strcmp(r.Code, info->Code))
      continue;
    float b = r.fFactor, a = r.fAddend;
    if (r.lDate >= from && r.lDate <= to && b > 0.0001f) {
      for (int i = start; i <= end; ++i) {
        LONG d = BarDateOf(bars[i], period);
        if (mode == kAdjustForward && d < r.lDate)
          AddPrices(bars[i], -(a - prevA) / b, prevB / b);
        else if (mode == kAdjustBackward && d >= r.lDate && prevB > 0.0001f)
          AddPrices(bars[i], (a - prevA) / prevB, b / prevB);
      }
    }
    prevB = b;
    prevA = a;
  }
}

namespace {
// The dividend and ratio steps of the US and fund records, newest first forward and oldest first
// backward, on the bars of [start, end].
void AdjustByDividends(const std::vector<const ExtRightsRecord*>& recs, BarRecord* bars, int start,
                       int end, int mode, int period, float dividendScale) {
  int n = static_cast<int>(recs.size());
  for (int j = 0; j < n; ++j) {
    const ExtRightsRecord& r = *recs[static_cast<size_t>(mode == kAdjustForward ? n - 1 - j : j)];
    float d = r.fDividend * dividendScale, ratio = r.fRatio;
    for (int i = start; i <= end; ++i) {
      LONG date = BarDateOf(bars[i], period);
      if (mode == kAdjustForward && date < r.lDate) {
        if (r.fDividend > 0.0001f) AddPrices(bars[i], -d, 1.0f);
        if (ratio > 0.0001f) AddPrices(bars[i], 0.0f, 1.0f / ratio);
      } else if (mode == kAdjustBackward && date >= r.lDate) {
        if (r.fDividend > 0.0001f) AddPrices(bars[i], d, 1.0f);
        if (ratio > 0.0001f) AddPrices(bars[i], 0.0f, ratio);
      }
    }
  }
}
}  // namespace

void CBaseDataLoader::AdjustUsBars(const StockInfo* info, BarRecord* bars, int start, int end,
                                   int count, int mode, int period) {
  if (g_HasUSMarket < 2 || !info || info->nType != 13) return;
  if (!ExtAdjustable(bars, start, end, count, mode)) return;
  LONG from = BarDateOf(bars[start], period), to = BarDateOf(bars[end], period);
  std::vector<const ExtRightsRecord*> recs;
  for (const ExtRightsRecord& r : m_ExtRights)
    if (r.nKind == kExtRightsUs && r.nMarket == info->nMarket && !std::strcmp(r.Code, info->Code) &&
        r.lDate >= from && r.lDate <= to)
      recs.push_back(&r);
  AdjustByDividends(recs, bars, start, end, mode, period, 1.0f);
}

void CBaseDataLoader::AdjustFundBars(const StockInfo* info, BarRecord* bars, int start, int end,
                                     int count, int mode, int period) {
  if (!info || (info->nType != 8 && info->nType != 9)) return;
  if (!ExtAdjustable(bars, start, end, count, mode)) return;
  LONG from = BarDateOf(bars[start], period), to = BarDateOf(bars[end], period);
  std::vector<const ExtRightsRecord*> recs;
  for (const ExtRightsRecord& r : m_ExtRights)
    if (r.nKind == kExtRightsFund && !std::strcmp(r.Code, info->Code) && r.lDate >= from &&
        r.lDate <= to)
      recs.push_back(&r);
  AdjustByDividends(recs, bars, start, end, mode, period, 0.01f);
}

// ---- Listings and capital -----------------------------------------------------------------------

int CBaseDataLoader::GetGbbqList(const StockInfo* info, GbbqRecord* out, int maxCount,
                                 BOOL priceEventsOnly) {
  if (!info || !out || maxCount <= 0 || LoadGbbq() < 0) return 0;
  if (info->nMarket > 1 || IsIndexStock(info)) return 0;
  int n = 0;
  for (int i = 0; i < m_nGbbq && n < maxCount; ++i) {
    const GbbqRecord& r = m_pGbbq[i];
    if (r.lDate > 9 && Matches(i, info) && (!priceEventsOnly || IsPriceEvent(r))) out[n++] = r;
  }
  return n;
}

int CBaseDataLoader::CollectGbbqEvents(GbbqRecord** out, int selection) {
  if (!out) return 0;
  *out = nullptr;
  if (LoadGbbq() < 0) return 0;
  auto* list = static_cast<GbbqRecord*>(
      std::malloc(sizeof(GbbqRecord) * (static_cast<size_t>(m_nGbbq) + 1)));
  if (!list) return 0;
  LONG t = g_lCodeTableDate;
  int n = 0;
  for (int i = 0; i < m_nGbbq; ++i) {
    const GbbqRecord& r = m_pGbbq[i];
    short c = GetStockClass(r.nMarket, r.Code);
    if (c != kClassSzAShare && c != kClassSzSmeBoard && c != kClassSzGrowthBoard &&
        c != kClassShAShare)
      continue;
    switch (selection) {
      case 0: if (r.lDate > t) list[n++] = r; break;
      case 1: if (r.lDate == t) list[n++] = r; break;
      case 2: if (r.lDate > t - 10000 && r.lDate < t) list[n++] = r; break;
      case 3: {
        if (r.nCategory != 1 || r.f1 <= 0.0001f) break;
        int kept = -1;
        for (int j = 0; j < n; ++j)
          if (list[j].nMarket == r.nMarket && std::strcmp(list[j].Code, r.Code) == 0) {
            kept = j;
            break;
          }
        if (kept < 0)
          list[n++] = r;
        else if (r.lDate > list[kept].lDate)
          list[kept] = r;
        break;
      }
      case 4: if (r.nCategory == 1) list[n++] = r; break;
      default: break;
    }
  }
  *out = list;
  return n;
}

void CBaseDataLoader::FreeGbbqEvents(GbbqRecord* events) { std::free(events); }

void CBaseDataLoader::GetCapitalSeries(const StockInfo* info, const LONG* dates,
                                       float* circulating, float* total, int count,
                                       float defCirculating, float defTotal) {
  if (!dates || !circulating || !total || count <= 0) return;
  for (int i = 0; i < count; ++i) {
    circulating[i] = defCirculating;
    total[i] = defTotal;
  }
  if (!info || LoadGbbq() < 0 || info->nMarket > 1 || IsIndexStock(info)) return;
  std::vector<const GbbqRecord*> recs;
  for (int i = 0; i < m_nGbbq; ++i)
    if (Matches(i, info) && m_pGbbq[i].lDate >= 10 && m_pGbbq[i].lDate >= dates[0])
      recs.push_back(&m_pGbbq[i]);
  float curC = -1.0f, curT = -1.0f;
  for (const GbbqRecord* r : recs)
    if (IsCapitalEvent(*r) && r->f1 > 1.0f) {
      curC = r->f1;
      curT = r->f2;
      for (int i = 0; i < count; ++i) {
        circulating[i] = curC;
        total[i] = curT;
      }
      break;
    }
  for (const GbbqRecord* r : recs) {
    if (IsCapitalEvent(*r) && r->f3 > 0.0001f) {
      curC = r->f3;
      curT = r->f4;
    }
    if (curC < 0 || curT < 0) continue;
    int i = -1;
    while (i + 1 < count && dates[i + 1] <= r->lDate) ++i;
    int from = (i >= 0 && dates[i] == r->lDate) ? i : i + 1;
    if (dates[count - 1] >= r->lDate)
      for (int j = from; j < count; ++j) {
        circulating[j] = curC;
        total[j] = curT;
      }
  }
}

void CBaseDataLoader::GetCapitalAtDate(const StockInfo* info, LONG date, float* circulating,
                                       float* total, float defCirculating, float defTotal) {
  if (circulating) *circulating = defCirculating;
  if (total) *total = defTotal;
  if (!info || !circulating || !total || LoadGbbq() < 0) return;
  if (info->nMarket > 1 || IsIndexStock(info)) return;
  bool begun = false;
  for (int i = 0; i < m_nGbbq; ++i) {
    if (!Matches(i, info)) {
      if (begun) break;
      continue;
    }
    begun = true;
    const GbbqRecord& r = m_pGbbq[i];
    if (!IsCapitalEvent(r)) continue;
    if (date < r.lDate) {
      *circulating = r.f1;
      *total = r.f2;
      break;
    }
    *circulating = r.f3;
    *total = r.f4;
  }
}
