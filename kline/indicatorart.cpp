// The shared pieces of the indicator renderers: shifts, codes, icons, signal pictures, drawn
// numbers, filled sticks and band segments.
#include "kline/indicatorart.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "app/appdirs.h"
#include "app/globalstate.h"
#include "app/util/numfmt.h"
#include "datastore/classify/quotemath.h"
#include "platform/sys/resource.h"
#include "platform/wnd/winapi.h"

int ParseMoveShift(const char* name) {
  if (!name) return 0;
  char text[17] = {};
  std::memcpy(text, name, strnlen(name, 16));   // output names are 16 bytes, not always terminated
  const char* p = std::strstr(text, "MOVE");
  if (!p) return 0;
  p += 4;
  int n = 0;
  while (*p >= '0' && *p <= '9' && n < 100000) n = n * 10 + (*p++ - '0');
  return n;
}

int DrawFunctionCode(float value) {
  if (VandelIsInvalid(value) || !std::isfinite(value)) return 0;
  const double r = std::floor(value + 0.5);
  if (r < 1 || r > 19 || std::fabs(value - r) > 0.0001) return 0;
  return (int)r;
}

BOOL SignalPicturePath(const char* name, char* out, size_t size) {
  if (!name || !*name || !out || size == 0) return FALSE;
  if (std::strstr(name, "..")) return FALSE;
  for (const unsigned char* p = (const unsigned char*)name; *p; ++p)
    if (*p < 0x20 || *p == '/' || *p == '\\' || *p == ':' || *p == 0x7F) return FALSE;
  // A GB trail byte can be '\\' (0x5C): refused above, which also keeps the path unambiguous.
  int n = std::snprintf(out, size, "%ssignals\\%s.bmp", g_UserDir, name);
  return n > 0 && (size_t)n < size;
}

HBITMAP LoadSignalPicture(const char* name) {
  char path[MAX_PATH * 2];
  if (!SignalPicturePath(name, path, sizeof path)) return nullptr;
  return QelLoadBitmapFile(path);
}

HICON GetFormulaIcon(int number) {
  static std::map<int, HICON> icons;
  const int id = 820 + number % 42;
  auto it = icons.find(id);
  if (it != icons.end()) return it->second;
  HICON icon = id > 820 && id < 862 ? LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id)) : nullptr;
  icons[id] = icon;
  return icon;
}

namespace {
struct SignalIconEntry {
  int code;
  DWORD bit;
  int resource;
  int yOffset;
};
const SignalIconEntry kSignalIcons[] = {
    {12, 0x1, 475, 2},         {13, 0x10, 478, -34},       {14, 0x100, 476, -40},
    {15, 0x1000, 477, 8},      {16, 0x10000, 485, 2},      {17, 0x100000, 486, -34},
    {18, 0x1000000, 487, -34}, {19, 0x10000000, 488, 2},
};
}  // namespace

HICON GetSignalIcon(int code, int* yOffset, DWORD* bit) {
  if (code < 12 || code > 19) return nullptr;
  const SignalIconEntry& e = kSignalIcons[code - 12];
  if (yOffset) *yOffset = e.yOffset;
  if (bit) *bit = e.bit;
  return GetGlobalIcon((UINT)e.resource);   // among the program's icons loaded at start-up
}

void DrawFormulaIcon(CDC* dc, HICON icon, int x, int y, int size) {
  if (dc && icon) DrawIconEx(dc->GetSafeHdc(), x, y, icon, size, size, 0, nullptr, DI_NORMAL);
}

CString FormatFormulaNumber(double value, int decimals, const tag_INDEXINFO* info) {
  const int p = decimals < 0 ? 0 : decimals;
  const int mode = info ? info->nPrecisionMode : 0;
  if (mode == 0) return SmartFloatToStr((float)value, p + 1 > 4 ? 4 : p + 1);
  PriceViewSettings view{mode, info ? info->nDecimals : 2};
  char text[64];
  std::snprintf(text, sizeof text, "%-.*f", PriceFormatPlaces(p, &view), value);
  return CString(text);
}

void FillStick(CDC* dc, int l, int t, int r, int b, COLORREF color) {
  if (!dc) return;
  const int right = r + 1;
  const int bottom = t == b ? b + 1 : b;
  if (right - l < 3) dc->FillSolidRect(CRect((l + r) / 2, t, (l + r) / 2 + 1, bottom), color);
  else dc->FillSolidRect(CRect(l, t, right, bottom), color);
}

void DrawBandSegment(CDC* dc, int x1, int a1, int b1, int x2, int a2, int b2, const BandInk& ink) {
  if (!dc) return;
  auto polygon = [&](const POINT* pts, int n, int colour) {
    CPen* op = ink.pen[colour] ? dc->SelectObject(ink.pen[colour]) : nullptr;
    CBrush* ob = ink.brush[colour] ? dc->SelectObject(ink.brush[colour]) : nullptr;
    dc->Polygon(pts, n);
    if (ob) dc->SelectObject(ob);
    if (op) dc->SelectObject(op);
  };
  const long d1 = a1 - b1, d2 = a2 - b2;
  if (d1 * d2 < 0) {
    const long den = d1 - d2;   // never 0 when the signs differ
    const int cx = (int)(x1 + (long)(x2 - x1) * d1 / den);
    const int cy = (int)(a1 + (long)(a2 - a1) * d1 / den);
    const int first = a1 <= b1 ? 0 : 1;
    POINT t1[3] = {{x1, a1}, {x1, b1}, {cx, cy}};
    POINT t2[3] = {{cx, cy}, {x2, a2}, {x2, b2}};
    polygon(t1, 3, first);
    polygon(t2, 3, 1 - first);
    return;
  }
  POINT q[4] = {{x1, a1}, {x2, a2}, {x2, b2}, {x1, b1}};
  polygon(q, 4, (b1 < a1 || b2 < a2) ? 1 : 0);
}
