// FxtIndicator and FxtWindow: one indicator of the K-line chart with its output buffers and range,
// and one window (pane) of the chart with its rectangles, value range and indicators.
#pragma once

#include <vector>

#include "platform/win/wintypes.h"
#include "records/barrecord.h"

constexpr int kFxtMaxOutputs = 100;
constexpr int kFxtWindowSlots = 150;
constexpr int kFxtNameSize = 14;
constexpr double kFxtMaxSentinel = -99999999.0;   // an indicator's maximum before any value
constexpr double kFxtMinSentinel = 999999999999.0;

// Indicator kinds.
enum FxtKind : BYTE {
  kFxtTechnical = 0, kFxtExpert = 2, kFxtColorK = 3, kFxtSpecial = 6, kFxtGbbq = 31,
  kFxtThunder = 32, kFxtGgbw = 33, kFxtFc = 34, kFxtKLine = 35, kFxtCjmx = 36, kFxtDsdiv = 37,
  kFxtSign = 38, kFxtLocalData = 39
};

// Flags of an indicator beside the formula's own draw flags.
constexpr DWORD kFxtFlagKLine = 0x2;
constexpr DWORD kFxtFlagBarByBar = 0x10000;
constexpr DWORD kFxtFlagSwitch2 = 0x20000;

struct FxtIndicator {
  int security = -1;                 // the chart's own when equal to it or -1
  BYTE kind = 0;
  int number = 0;
  char name[kFxtNameSize] = {};
  BYTE period = 0;                   // the period it was computed for
  BYTE references = 1;               // windows holding it
  int bars = 0;                      // bars its buffers were sized for
  BYTE outputs = 0;
  float* out[kFxtMaxOutputs] = {};   // formula kinds: one line each, 6n + 1 floats
  int secondCount = 0;
  float* out2[kFxtMaxOutputs] = {};  // the second set of a bar-by-bar formula
  std::vector<BYTE> signal;          // 8 bytes a bar, bar-by-bar formulas only
  int computed = 0;                  // the bar count of the last calculation
  DWORD calcMs = 0;
  double maximum = kFxtMaxSentinel, minimum = kFxtMinSentinel;
  DWORD flags = 0;
  // K-lines and special charts: the bar copy, and the visible positions of the highest and
  // lowest bar.
  std::vector<BarRecord> barCopy;
  int highPos = -1, lowPos = -1;
  int filled = 0;                    // an overlay: the bars aligned to the main series
  FxtIndicator* next = nullptr;
};

// A line legend of a window's title: the entry and its output line, where it was drawn.
struct FxtTitleHit {
  WORD entry = 0;
  BYTE line = 0;
  RECT rc = {};
};
constexpr int kFxtTitleHits = 55;
constexpr int kFxtGridLines = 50;

struct FxtWindow {
  RECT rect = {};
  int titleBottom = 0;               // window 0: where the title lines end
  RECT plot = {};
  SHORT count = 0;
  double maximum = 0, minimum = 0, pixelsPerUnit = 0;
  double copyMax = 0, copyMin = 0, copyPixels = 0;
  FxtIndicator* ind[kFxtWindowSlots] = {};
  SHORT titleHitCount = 0;
  FxtTitleHit titleHits[kFxtTitleHits] = {};
  // Axis ticks: labels show value / labelDivisor (0 none) from firstTick every tickStep over
  // tickSpan; gridY the labelled values' y offsets from the plot top.
  BYTE ticksOn = 0;
  int labelDivisor = 0;
  double firstTick = 0, tickStep = 0, tickSpan = 0;
  BYTE gridCount = 0;
  SHORT gridY[kFxtGridLines] = {};
};

// The invalid formula value: four 0xF8 bytes.
bool FxtIsInvalid(float v);
// The placeholder bar of an overlaid series (a date its security has no bar for): 32 bytes 0x7A.
bool FxtIsPlaceholder(const BarRecord& b);
// The number of a special chart (kind 6) by its name ("EQUVOL", "EQUK", "CAN", "OX", "OXHL",
// "TPO", "TBL", "TOW"), or -1.
int FindFxtSpecialChart(const char* name);
