// The custom combined-condition selection without its window: the 60-byte condition, the .cus
// condition sets, the figures of a security as the custom selection reads them, and one run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "extlibs/vandel/vandel.h"
#include "formula/selection/compselect.h"
#include "records/stockrecs.h"

constexpr int kCustomMaxConds = 50;

#pragma pack(push, 1)
struct CustomCond {
  uint16_t wId;
  int32_t nCompare;   // 0 greater than, 1 equal to, 2 less than
  float fValue;
  char szText[50];    // "%s %s %.2f%s": name, sign, value, unit
};
#pragma pack(pop)
static_assert(sizeof(CustomCond) == 60);

// The display text of a condition on figure `item` ("涨幅 > 2.00%").
void FormatCustomCond(CustomCond* cond, const SelectDataItem& item);

struct CustomCondSet {
  int32_t mode = 0;   // 0 all AND, 1 all OR
  std::vector<CustomCond> conds;
};
// The .cus file: mode, count, the conditions; at most 50 read, a negative count reads none.
// Load: false when the file cannot be opened. Save: false with the system's reason.
bool LoadCusFile(const char* path, CustomCondSet* out);
bool SaveCusFile(const char* path, const CustomCondSet& set, std::string* reason);
// The file name a "保存方案" answer gives: trimmed, lower-cased, ".cus" added; "" when the answer
// is empty or no valid file name.
std::string CusFileName(const char* answer);

// What a condition reads of one security.
struct CustomFigureInput {
  const StockInfo* info = nullptr;
  const CurrQuote* quote = nullptr;
  bool isIndex = false;
  int elapsedMinutes = 0;   // minutes of today's sessions of its market
  LONG daysListed = 0;
  // The last value of line `line` of technical formula `name`; false when none can be had.
  std::function<bool(const char* name, int line, float* value)> indicator;
};
// The value of figure id; false when the figure cannot be had (the condition fails).
bool CustomFigureValue(int id, const CustomFigureInput& in, float* value);
// Whether the security satisfies the condition.
bool TestCustomCond(const CustomFigureInput& in, const CustomCond& cond);
// Whether the conditions select it, AND (mode 0) stopping at the first failure, OR at the first pass.
bool TestCustomConds(const CustomFigureInput& in, const std::vector<CustomCond>& conds, int mode);

// The last value of an indicator line over the day bars of the security through the shared
// calculation object (forward-adjusted when asked).
bool ReadIndicatorValue(CMainCalcInterface* engine, CCalcBase* calc, const StockInfo* info, bool adjust,
                        const char* name, int line, float* value);

// One run over the range: `input` fills a security's figures (false: no record), `step` is told
// every fifth position first and stops the run with false. The selected indices, or none when stopped.
struct CustomRunResult {
  std::vector<int> selected;
  bool stopped = false;
};
CustomRunResult RunCustomSelect(const std::vector<int>& range, const CustomCondSet& set,
                                const std::function<bool(int index, CustomFigureInput* in)>& input,
                                const std::function<bool(int pos)>& step = {},
                                const std::function<void(int selected, int pos)>& progress = {});
