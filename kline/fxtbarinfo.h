// The bar-information record of the K-line chart (the figures of the bar under the cursor that
// the data window, the bar tooltip and the information box show) and the texts they are made of;
// the published cursor the panels follow is in units/chartshared.h.
#pragma once

#include <cstdint>
#include <string>

#include "extlibs/vandel/vandel.h"
#include "platform/win/wintypes.h"
#include "records/barrecord.h"
#include "units/chartshared.h"

constexpr int kBarInfoText = 50;
// The texts of the record, in their order.
enum FxtBarInfoField {
  kBiCode, kBiName, kBiTime, kBiValue, kBiOpen, kBiOpenChange, kBiHigh, kBiLow, kBiClose,
  kBiVolume, kBiAmount, kBiOpenInterest, kBiOiChange, kBiSpare, kBiChange, kBiChangePercent,
  kBiAmplitude, kBiAmplitudePercent, kBiReference, kBiTurnover, kBiCapital, kBiFieldCount
};

#pragma pack(push, 1)
// Texts as shown (display code page), each zero-terminated within its 50 bytes.
struct FxtBarInfo {
  int32_t range;                         // set while a range of bars is selected
  char text[kBiFieldCount][kBarInfoText];
  BYTE spot;                             // the unit base's spot-commodity flag
};
#pragma pack(pop)
static_assert(sizeof(FxtBarInfo) == 4 + 21 * 50 + 1, "bar-information record size");


// The cursor value: below 100000 "%9.3f", from 1e8 in 亿, else in 万; trimmed (GB text).
std::string FormatBarValue(double value);
// The bar's time: minute periods yyyy/mm/dd/hh:mm from the packed date and the minute; day
// periods yyyy/mm/dd/ and the weekday; second periods mm/dd/hh:mm:ss (GB text).
std::string FormatBarTime(const BarRecord& bar, int period);
// A price with d decimals, 9 wide, then trimmed.
std::string FormatBarPrice(double value, int decimals);
// Line `line` of a technical formula named with its parameters (MA, MA2, VOL, VOL-QEL, AMO-QEL),
// for parameter set `set` (the period); "持仓量" by edition. Empty when the formula names it not;
// text receives the line's name otherwise.
void FormatIndicatorLineName(char* text, int size, const tag_INDEXINFO* info, int line, int set);
