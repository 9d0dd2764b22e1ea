// Number texts and the compact volume and amount formatters of grids and panels, each with its
// own static buffer; the sort-buffer comparators.
#include "app/util/numfmt.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/util/tradstr.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/module.h"

namespace {

// The limits written 0.0001 are the single-precision constant widened to double.
constexpr double kTiny = static_cast<double>(0.0001f);
constexpr double kE4 = 0.0001;
constexpr double kE8 = 0.00000001;

const char kDashes[] = "--  ";
const char kEmpty[] = "";

// Every format reaching these two is one of this file's literals, or its display form (万 and 亿
// converted, which leaves the conversions alone), chosen by the formatter: none comes from outside.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
const char* PrintInt(char* buf, size_t size, const char* format, int value) {
  std::snprintf(buf, size, format, value);
  return buf;
}

const char* PrintDouble(char* buf, size_t size, const char* format, double value) {
  std::snprintf(buf, size, format, value);
  return buf;
}
#pragma GCC diagnostic pop

// Formats holding 万 or 亿 are converted for display before use.
const char* PrintUnitInt(char* buf, size_t size, const char* gbFormat, int value) {
  return PrintInt(buf, size, ToTradStr(gbFormat), value);
}

const char* PrintUnit(char* buf, size_t size, const char* gbFormat, double value) {
  return PrintDouble(buf, size, ToTradStr(gbFormat), value);
}

const char* DecimalsFormat(int decimals) {
  static const char* const kFormats[] = {"%.0f", "%.1f", "%.2f", "%.3f", "%.4f"};
  return kFormats[decimals <= 0 ? 0 : decimals >= 4 ? 4 : decimals];
}

// Truncation toward zero, as a cast to an integer; values outside the range count as no
// multiple of anything.
bool TruncatedIsMultiple(double x, long long m) {
  if (!(std::fabs(x) < 9.0e18)) return false;
  return static_cast<long long>(x) % m == 0;
}

}  // namespace

char* GetModuleDir(char* buf, int size) {
  if (!buf || size <= 0) return buf;
  DWORD n = GetModuleFileNameA(nullptr, buf, static_cast<DWORD>(size));
  if (n == 0 || n >= static_cast<DWORD>(size)) {
    buf[0] = 0;
    return buf;
  }
  buf[n] = 0;
  // The last backslash that is not the trail byte of a double-byte character.
  int last = -1;
  for (int i = 0; buf[i]; ++i) {
    if (QelIsLeadByte(static_cast<unsigned char>(buf[i])) && buf[i + 1]) {
      ++i;
      continue;
    }
    if (buf[i] == '\\') last = i;
  }
  buf[last + 1] = 0;
  return buf;
}

CString ToHex2(int value) {
  static const char kDigits[] = "0123456789abcdef";
  char text[3] = {kDigits[(value >> 4) & 15], kDigits[value & 15], 0};
  return CString(text);
}

CString IntToStr(int value, int width) {
  CString s;
  switch (width) {
    case 2: s.Format("%02d", value); break;
    case 3: s.Format("%03d", value); break;
    case 4: s.Format("%04d", value); break;
    default: s.Format("%d", value); break;
  }
  return s;
}

CString FloatToStr(float value, int decimals) {
  char text[400];
  PrintDouble(text, sizeof text, DecimalsFormat(decimals), value);
  return CString(text);
}

CString DoubleToStr(double value, int decimals) {
  char text[400];
  PrintDouble(text, sizeof text, DecimalsFormat(decimals), value);
  return CString(text);
}

CString SmartFloatToStr(float value, int decimals) {
  double bias = value > kTiny ? 0.503 : -0.503;
  const char* format;
  // With three decimals shown, a whole number of hundredths (2.004 as 2.00) is no reason to drop
  // them: only the thousandths decide.
  bool whole = TruncatedIsMultiple(value * 1000 + bias, 1000) ||
               (decimals < 3 && TruncatedIsMultiple(value * 100 + bias, 100));
  if (whole)
    format = "%-.0f";
  else
    format = decimals >= 3 ? "%-.3f" : "%-.2f";
  char text[400];
  PrintDouble(text, sizeof text, format, value);
  return CString(text);
}

const char* FormatWan6(int value) {
  static char buf[80];
  buf[0] = 0;
  long long m = std::llabs(static_cast<long long>(value));
  if (m < 10000) return PrintUnitInt(buf, sizeof buf, "%4d万", value);
  if (m < 100000) return PrintUnit(buf, sizeof buf, "%6.2f亿", value * kE4);
  if (m < 1000000) return PrintUnit(buf, sizeof buf, "%6.1f亿", value * kE4);
  return PrintUnit(buf, sizeof buf, "%6.0f亿", value * kE4);
}

const char* FormatVolume7(uint32_t value) {
  static char buf[80];
  buf[0] = 0;
  if (value > 4290000000u) return kDashes;
  if (value < 1000000) return PrintInt(buf, sizeof buf, "%7d", static_cast<int>(value));
  if (value < 10000000) return PrintUnit(buf, sizeof buf, "%7.1f万", value * kE4);
  if (value < 100000000) return PrintUnitInt(buf, sizeof buf, "%7d万", static_cast<int>(value / 10000));
  if (value < 1000000000) return PrintUnit(buf, sizeof buf, "%7.3f亿", value * kE8);
  return PrintUnit(buf, sizeof buf, "%7.2f亿", value * kE8);
}

const char* FormatSignedVolume7(int32_t value) {
  static char buf[80];
  buf[0] = 0;
  long long m = std::llabs(static_cast<long long>(value));
  if (m > 2140000000) return kDashes;
  if (m < 100000) return PrintInt(buf, sizeof buf, "%7d", value);
  if (m < 10000000)
    return PrintUnit(buf, sizeof buf, value >= 0 ? "%7.1f万" : "%7.0f万", value * kE4);
  if (m < 100000000) return PrintUnit(buf, sizeof buf, "%7.0f万", value * kE4);
  return PrintUnit(buf, sizeof buf, "%7.2f亿", value * kE8);
}

const char* FormatVolume7Short(uint32_t value) {
  static char buf[80];
  buf[0] = 0;
  if (value > 4290000000u) return kDashes;
  if (value < 100000) return PrintInt(buf, sizeof buf, "%7d", static_cast<int>(value));
  if (value < 1000000) return PrintUnit(buf, sizeof buf, "%7.1f万", value * kE4);
  if (value < 100000000) return PrintUnit(buf, sizeof buf, "%7.0f万", value * kE4);
  return PrintUnit(buf, sizeof buf, "%7.2f亿", value * kE8);
}

const char* FormatAmount7(double value) {
  static char buf[80];
  buf[0] = 0;
  if (value < -kTiny || std::fabs(value) > 1e17) return kDashes;
  if (value < 1000000) return PrintDouble(buf, sizeof buf, "%7.0f", value);
  if (value < 10000000) return PrintUnit(buf, sizeof buf, "%7.1f万", value * kE4);
  if (value < 100000000) return PrintUnit(buf, sizeof buf, "%7.0f万", value * kE4);
  if (value < 1e10) return PrintUnit(buf, sizeof buf, "%7.2f亿", value * kE8);
  return PrintUnit(buf, sizeof buf, "%7.1f亿", value * kE8);
}

const char* FormatAmount6(double value) {
  static char buf[80];
  buf[0] = 0;
  if (value < -kTiny || std::fabs(value) > 1e17) return kDashes;
  double m = std::fabs(value);
  if (m < 10000) return PrintDouble(buf, sizeof buf, "%6.1f", value);
  if (m < 1000000) return PrintUnit(buf, sizeof buf, "%5.2f万", value * kE4);
  if (m < 100000000) return PrintUnit(buf, sizeof buf, "%5.0f万", value * kE4);
  if (m < 1e9) return PrintUnit(buf, sizeof buf, "%6.2f亿", value * kE8);
  if (m < 1e11) return PrintUnit(buf, sizeof buf, "%6.1f亿", value * kE8);
  return PrintUnit(buf, sizeof buf, "%6.0f亿", value * kE8);
}

const char* FormatYi(double value) {
  static char buf[80];
  buf[0] = 0;
  if (value < kTiny) return kEmpty;
  PrintUnit(buf, sizeof buf, "%9.4f亿", value * kE8);
  return AllTrim(buf);
}

const char* FormatWan(double value) {
  static char buf[160];
  buf[0] = 0;
  if (value < kTiny) return kEmpty;
  PrintUnit(buf, sizeof buf, value > 100000000 ? "%9.0f万" : "%9.1f万", value * kE4);
  return AllTrim(buf);
}

const char* FormatAmountSigned(double value, int trim) {
  static char buf[100];
  buf[0] = 0;
  double m = std::fabs(value);
  if (m < 10000) PrintDouble(buf, sizeof buf, "%7.2f", value);
  else if (m < 10000000) PrintUnit(buf, sizeof buf, "%7.1f万", value * kE4);
  else if (m < 100000000) PrintUnit(buf, sizeof buf, "%7.0f万", value * kE4);
  else if (m < 1e10) PrintUnit(buf, sizeof buf, "%7.2f亿", value * kE8);
  else PrintUnit(buf, sizeof buf, "%7.1f亿", value * kE8);
  if (trim) AllTrim(buf);
  return buf;
}

int CompareNumSortRec(const void* a, const void* b) {
  const NumSortRec* x = static_cast<const NumSortRec*>(a);
  const NumSortRec* y = static_cast<const NumSortRec*>(b);
  double d = x->key - y->key;
  if (d >= kTiny) return 1;
  if (d <= -kTiny) return -1;
  return (x->index > y->index) - (x->index < y->index);
}

int CompareTextSortRec(const void* a, const void* b) {
  const TextSortRec* x = static_cast<const TextSortRec*>(a);
  const TextSortRec* y = static_cast<const TextSortRec*>(b);
  int c = std::strncmp(x->key, y->key, sizeof x->key);
  if (c) return c;
  return (x->index > y->index) - (x->index < y->index);
}
