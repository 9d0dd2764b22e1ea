// ScreenCodeForFunction: the screen code of each function of the fixed view from its stored
// choices; the index securities of 101..120 and the intraday sub-styles of the functions.
#include "units/comswitch.h"

namespace {

struct IndexRow {
  int function;
  const char* code;
  int market;
};
const IndexRow kIndexRows[] = {
    {101, "000010", 1}, {102, "999999", 1}, {103, "999998", 1}, {104, "999997", 1},
    {105, "999999", 1}, {106, "999999", 1}, {107, "399004", 0}, {108, "399001", 0},
    {109, "399106", 0}, {110, "399107", 0}, {111, "399108", 0}, {112, "399106", 0},
    {113, "399106", 0}, {114, "000016", 1}, {115, "000011", 1}, {116, "399006", 0},
    {117, "399005", 0}, {118, "000015", 1}, {119, "000300", 1}, {120, "000905", 1},
};

}  // namespace

BOOL IndexSecurityOfFunction(int function, const char** code, int* market) {
  for (const IndexRow& r : kIndexRows) {
    if (r.function != function) continue;
    *code = r.code;
    *market = r.market;
    return TRUE;
  }
  return FALSE;
}

int IntradayStyleOfFunction(int function) {
  switch (function) {
    case 105: case 112: case 507: return 3;
    case 106: case 113: case 506: return 2;
    case 508: return 0;
    default: return -1;
  }
}

FunctionModeResult ScreenCodeForFunction(const FunctionModeInputs& in, int f) {
  FunctionModeResult r;
  int side = in.sideField;
  int lower = in.lowerField;
  if (side == 0) side = in.level2 && !in.hkStock && in.tick2Priority ? 0x300 : 0x100;
  if (lower == 0) lower = 1;
  const int kind = in.kindField;
  const BOOL pin = in.pinAssistPad;
  int code = 0;
  if (f >= 101 && f <= 120) {
    code = pin ? lower + side + 0x10000 : lower + 0x10100;
  } else if (f == 300) {
    r.pendingPeriod = in.lastUsePeriod ? in.lastPeriod : in.defaultPeriod;
    if (pin) {
      if (side == 0xB00) side = in.level2 && in.tick2Priority ? 0x300 : 0x100;
      code = lower + side + 0x20000;
    } else {
      code = lower + 0x20500;
    }
  } else if (f >= 301 && f <= 350) {
    const int k = kind == 0x90000 ? 0x90000 : 0x20000;
    code = pin ? lower + side + k : lower + k + 0x500;
    if (f <= 300 + in.commonIndicatorCount) {
      r.pendingIndicator = f;
      r.pendingPeriod = 4;
    }
  } else if (f == 501 || f == 506 || f == 507 || f == 508) {
    if (pin) {
      if (side == 0xA00) side = 0x100;
      if (in.lastIntradaySide == 0xB00) side = 0xB00;
      code = lower + side + 0x10000;
    } else {
      code = lower + 0x10100;
    }
  } else if (f == 502) {
    code = 0x30000;
  } else if (f == 503) {
    code = 0x40000;
  } else if (f == 504) {
    code = 0x50000;
  } else if (f == 900) {
    code = 0x70000;
  } else if (f == 901) {
    code = kind == 0x20000 && side == 0xA00 ? lower + 0x20100 + (pin ? 0 : 0x400) : lower + 0x20A00;
  } else if (f == 902) {
    code = kind == 0x10000 && side == 0xB00 ? lower + 0x10100 : lower + 0x10B00;
  } else if (f == 903) {
    code = lower + (kind ? kind : 0x10000) + (side == 0xC00 ? 0x100 : 0xC00);
  }
  r.code = code;
  r.sideField = side;
  r.lowerField = lower;
  return r;
}
