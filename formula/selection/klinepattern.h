// K-line pattern recognition of the smart selection: the 121 candlestick patterns of its four
// tables, each gated by a trend test of the whole day series (the formula "ZXNH"), and the bar
// classes, two-bar relations and backward searches they are made of. CSmartSelectEngine is one
// object over two files: its run, attribute flags, buy signals and cache are in smartselect.*.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "extlibs/vandel/vandel.h"
#include "records/barrecord.h"
#include "records/stockrecs.h"

// One pattern of the tables: name, code, trend test and table (1 low buy, 2 rising buy, 3 high
// sell, 4 falling sell).
struct SmartPatternItem {
  const char* pszName;
  int nCode;
  int nTrend;
  int nTable;
};
// The 121 patterns in table order.
const std::vector<SmartPatternItem>& GetSmartPatterns();
const SmartPatternItem* FindSmartPattern(int code);

// The trend figures of a series (computed once per security).
struct SmartTrend {
  bool valid = false;   // at least 30 bars, the data set and "ZXNH" calculated
  int segments = 0;     // S
  int length = 0;       // L0
  float slope = 0;      // K0
  float area = 0;       // M0
  float position = 0;   // P
  int bars = 0;         // a
};
// Whether trend test k holds for the figures.
bool TrendHolds(const SmartTrend& t, int k);

// 0 when |a - b| < 0.00001, 1 when a > b, -1 when a < b.
int CompareFloat(float a, float b);

enum { kBarUp = 9, kBarDown = 10, kBarFlat = 11 };
enum { kBodySmall = 3, kBodyMedium = 16, kBodyBig = 12 };

// The smart selection engine's recogniser: the bars of one security at a time, the engine's
// calculation object shared.
class CWnd;
class SmartSelectSource;

class CSmartSelectEngine {
 public:
  CSmartSelectEngine(CMainCalcInterface* engine, CCalcBase* calc) : m_engine(engine), m_calc(calc) {}
  // The engine of command 33177 over the program's formula engine; fills SmartSelectParams.
  explicit CSmartSelectEngine(CWnd* parent);

  static constexpr int kMaxSlots = 100000;
  // 1 when results are ready, 0 when nothing was computed; *cutOff in today's date, out the chosen.
  int Run(LONG* cutOff);
  // The classification without the dialogs: the list, the cache "tmp\clecache.~tmp" under
  // userDir, every security up to cutOff. `now` is seconds since 1970; `step` is told every fifth
  // computed security and its slot, false stops the run there. Returns the slots in use.
  int Compute(SmartSelectSource& src, LONG cutOff, uint32_t now, const char* userDir,
              const std::function<bool(int slot, const StockInfo*)>& step = {});
  // The security indices whose pattern, or whose group or signal (201-216, 301-306), matches.
  int GetPatternStocks(int code, int* out, int max) const;
  int GetAttrStocks(int code, int* out, int max) const;
  // The attribute flag word of one security over its bars.
  int CalcAttrFlags(const StockInfo* info, LONG daysListed, const BarRecord* bars, int count);
  // 1 when the condition formula `name` signals on the last bar.
  int TestBuySignal(const StockInfo* info, const BarRecord* bars, int count, const char* name);

  int Count() const { return m_count; }
  int SlotPattern(int k) const { return m_pattern[static_cast<size_t>(k)]; }
  int SlotFlags(int k) const { return m_attrFlags[static_cast<size_t>(k)]; }
  int SlotIndex(int k) const { return m_index[static_cast<size_t>(k)]; }
  const char* SlotCode(int k) const { return m_code[static_cast<size_t>(k)].data(); }
  // Slots computed by the last Compute (the others came from the cache or were skipped).
  int ComputedCount() const { return m_computed; }

  // The matches when the latest lies on bar `last` (the pattern code in *code), else 0.
  int RecognizePatterns(const StockInfo* info, const BarRecord* bars, int count, int last, int* code,
                        int reserved = 1);
  // k when trend test k holds on the series, else 0.
  int TestTrend(const StockInfo* info, const BarRecord* bars, int count, int reserved, int last, int k);
  // The figures of the trend tests.
  SmartTrend ComputeTrend(const StockInfo* info, const BarRecord* bars, int count);

  // ---- Bar primitives over the series set by SetBars (bars 0..last).
  void SetBars(const BarRecord* bars, int last) {
    m_bars = bars;
    m_n = last;
  }
  int BarDirection(int i) const;
  int BodyClass(int i) const;
  int ShadowShape(int i) const;
  int PairRelation(int i, int relation) const;
  // The backward searches (0 = any for the filters); a bar number or -1.
  int FindBars(int end, int lookBack, int direction, int body, int shape, int count, bool inARow) const;
  int FindPairs(int end, int lookBack, int relation, int count, bool inARow) const;
  // The position at which pattern `code` completes on the series, -1 when it does not.
  int MatchPattern(int code) const;

 private:
  bool Has(int i) const { return m_bars && i >= 0 && i <= m_n; }
  float O(int i) const { return m_bars[i].fOpen; }
  float H(int i) const { return m_bars[i].fHigh; }
  float L(int i) const { return m_bars[i].fLow; }
  float C(int i) const { return m_bars[i].fClose; }
  float Upper(int i) const;
  float Lower(int i) const;
  bool Is(int i, int direction) const { return Has(i) && BarDirection(i) == direction; }
  bool IsBody(int i, int body) const { return Has(i) && BodyClass(i) == body; }
  bool Cross(int i) const;

  void AllocateSlots();
  bool SetCalcBars(const StockInfo* info, const BarRecord* bars, int count);
  bool SignalOnLastBar(const char* name);

  CMainCalcInterface* m_engine;
  CCalcBase* m_calc;
  CWnd* m_parent = nullptr;
  std::vector<int32_t> m_pattern, m_attrFlags, m_index;
  std::vector<std::array<char, 7>> m_code;
  int m_count = 0;
  int m_computed = 0;
  const BarRecord* m_bars = nullptr;
  int m_n = -1;
  std::vector<CalcBarRecord> m_calcBars;
};
