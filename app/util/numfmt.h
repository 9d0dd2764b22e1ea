// Number texts: the program folder, small conversions to string objects, and the compact
// formatters of volumes and amounts with the units 万 and 亿 (shown as 萬 and 億); also the two
// qsort comparators of the grids' sort buffers.
#pragma once

#include <cstdint>

#include "platform/sys/cstring.h"
#include "platform/win/wintypes.h"

// The folder of the running executable with its trailing backslash; returns buf.
char* GetModuleDir(char* buf, int size);

CString ToHex2(int value);                    // two lowercase hexadecimal digits, 0..255
CString IntToStr(int value, int width);       // widths 2, 3, 4 zero-padded; others plain
CString FloatToStr(float value, int decimals);     // 0 to 4 decimals
CString DoubleToStr(double value, int decimals);   // 0 to 4 decimals
CString SmartFloatToStr(float value, int decimals);   // no decimals when they are all zero

// Each returns its own static buffer (or a constant "--  " / empty text), overwritten by its next
// call; the unit formats pass ToTradStr and so overwrite the shared conversion buffer too. Not
// re-entrant; UI thread only.
const char* FormatWan6(int value);            // value already in units of 10^4
const char* FormatVolume7(uint32_t value);
const char* FormatSignedVolume7(int32_t value);
const char* FormatVolume7Short(uint32_t value);
const char* FormatAmount7(double value);
const char* FormatAmount6(double value);
const char* FormatYi(double value);
const char* FormatWan(double value);
const char* FormatAmountSigned(double value, int trim);

#pragma pack(push, 1)
// One entry of a grid's numeric sort buffer.
struct NumSortRec {
  double key;
  int32_t index;   // security index (or record position)
  int16_t flag;    // written 0
};
// One entry of a grid's text sort buffer.
struct TextSortRec {
  char key[45];    // zero-terminated
  int32_t index;
  int16_t flag;
};
#pragma pack(pop)
static_assert(sizeof(NumSortRec) == 14);
static_assert(sizeof(TextSortRec) == 51);

// qsort comparators: keys ascending (numeric keys within 0.0001 count as equal, text keys by
// unsigned bytes), then security index ascending.
int CompareNumSortRec(const void* a, const void* b);
int CompareTextSortRec(const void* a, const void* b);
