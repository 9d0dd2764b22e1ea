// CDrawModule: resource bitmaps (bitmap resources and PNG/GIF/JPG pictures), their sizes,
// drawing and regions, gradient fills, skin colours of the RT_HTML colour text, colour arithmetic.
#include "toolkit/drawmodule.h"

#include "toolkit/drawtoolkit.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "platform/sys/resource.h"
#include "platform/wnd/msgbox.h"
#include "platform/win/winuser.h"
#include "toolkit/fontfacemap.h"

// Loads, measures, draws and shapes bitmaps, fills gradients, and computes or looks up colours,
// all in static functions without state of their own. The overloads taking a name load the picture
// through LoadResBitmap, let a local CBitmap own it and pass it to the overload taking a bitmap.
// That load happens on each call, so code that draws one picture often does better to keep a
// CBitmap. Failures come back as a null handle, a zero size or colour 0.
CDrawModule g_DrawModule;

namespace {

BYTE Clamp(int v) { return BYTE(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// The bytes of a resource of the module, or null.
const char* ResourceBytes(HMODULE module, LPCSTR name, LPCSTR type, DWORD* size) {
  // The pointer leads into the loaded module, so nobody frees it, and the length has to come from
  // size rather than from a closing zero. A missing resource leaves size untouched, which is why
  // callers start it at 0.
  HRSRC res = FindResourceA(module, name, type);
  if (!res) return nullptr;
  HGLOBAL g = LoadResource(module, res);
  const void* p = g ? LockResource(g) : nullptr;
  *size = p ? SizeofResource(module, res) : 0;
  return static_cast<const char*>(p);
}

bool KeyEquals(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Folding a to z by hand keeps the comparison independent of the locale.
    if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  // A string of blanks makes both searches give npos, and substr would throw on that start.
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

// ---- Colour arithmetic ------------------------------------------------------------------------

COLORREF CDrawModule::BlendColor(COLORREF a, int percent, COLORREF b) {
  auto mix = [percent](int x, int y) {
    // MulDiv rounds each share to the nearest integer, so the sum can pass the range: 255 with 255
    // at 50 percent gives 128 + 128 = 256, which Clamp brings back to 255.
    return Clamp(MulDiv(x, percent, 100) + MulDiv(y, 100 - percent, 100));
  };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
             mix(GetBValue(a), GetBValue(b)));
}

COLORREF CDrawModule::DarkenColor(int amount, COLORREF c) {
  // The step shrinks with the channel: amount 18 takes 255 to 237 and leaves 0 at 0.
  auto f = [amount](int v) { return Clamp(MulDiv(v, 255 - amount, 255)); };
  return RGB(f(GetRValue(c)), f(GetGValue(c)), f(GetBValue(c)));
}

COLORREF CDrawModule::LightenColor(int amount, COLORREF c) {
  // The step shrinks as the channel nears 255: amount 18 takes 0 to 18 and 50 to 64, and leaves
  // 255 alone.
  auto f = [amount](int v) { return Clamp(v + MulDiv(255 - v, amount, 255)); };
  return RGB(f(GetRValue(c)), f(GetGValue(c)), f(GetBValue(c)));
}

COLORREF CDrawModule::GrayColor(COLORREF c) {
  BYTE g = BYTE((GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3);
  return RGB(g, g, g);
}

// ---- Bitmaps ----------------------------------------------------------------------------------

// A Qt image as a bitmap of the layer (32-bit, alpha dropped).
HBITMAP CDrawModule::BitmapFromImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  std::vector<uint32_t> bits(size_t(rgb.width()) * rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    // Rows are copied one at a time because QImage has its own row stride, while CreateBitmap gets
    // one packed block.
    std::memcpy(&bits[size_t(y) * rgb.width()], rgb.constScanLine(y), size_t(rgb.width()) * 4);
  }
  return ::CreateBitmap(rgb.width(), rgb.height(), 1, 32, bits.data());
}

HBITMAP CDrawModule::LoadResBitmap(LPCSTR name) {
  if (!name) return nullptr;
  CBitmap dib;
  // Detach hands the handle to the caller; otherwise the local CBitmap would delete it on return.
  if (dib.LoadBitmap(name)) return (HBITMAP)dib.Detach();
  HMODULE module = AfxGetResourceHandle();
  for (const char* type : {"PNG", "GIF", "JPG"}) {
    DWORD size = 0;
    const char* bytes = ResourceBytes(module, name, type, &size);
    if (!bytes) continue;
    QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes), int(size));
    // A picture that is found but does not decode does not end the search; the next type is tried.
    if (HBITMAP b = BitmapFromImage(image)) return b;
  }
  return nullptr;
}

CSize CDrawModule::GetBitmapSize(CBitmap* bitmap) {
  BITMAP bm{};
  if (!bitmap || !bitmap->m_hObject || !bitmap->GetBitmap(&bm)) return CSize();
  return CSize(bm.bmWidth, bm.bmHeight);
}

CSize CDrawModule::GetBitmapSize(LPCSTR name) {
  CBitmap b;
  // From here the local CBitmap owns the loaded picture and deletes it on every return path.
  if (!b.Attach(LoadResBitmap(name))) return CSize();
  return GetBitmapSize(&b);
}

CSize CDrawModule::DrawBitmapPart(CDC* dc, CBitmap* bitmap, int x, int y, int sx, int sy, int w,
                                  int h) {
  CSize full = GetBitmapSize(bitmap);
  if (!dc || full.cx <= 0 || full.cy <= 0) return CSize();
  // With a bitmap 100 wide and sx 30, a negative w becomes 70. An offset at or past the edge
  // leaves 0 or less, and nothing is drawn.
  if (w < 0) w = full.cx - sx;
  if (h < 0) h = full.cy - sy;
  if (w <= 0 || h <= 0) return CSize();
  CDC mem;
  if (!mem.CreateCompatibleDC(dc)) return CSize();
  CBitmap* old = mem.SelectObject(bitmap);
  dc->BitBlt(x, y, w, h, &mem, sx, sy, SRCCOPY);
  // The bitmap must leave the memory DC before that DC is destroyed, as it still belongs to the
  // caller and a bitmap can be selected into only one DC at a time.
  if (old) mem.SelectObject(old);
  return CSize(w, h);
}

CSize CDrawModule::DrawBitmap(CDC* dc, CBitmap* bitmap, int x, int y, int w, int h) {
  CSize full = GetBitmapSize(bitmap);
  if (!dc || full.cx <= 0 || full.cy <= 0) return CSize();
  // One measure of 0 or less is enough for the natural size, so a width given alone does not scale
  // the picture.
  if (w <= 0 || h <= 0) return DrawBitmapPart(dc, bitmap, x, y, 0, 0, -1, -1);
  CDC mem;
  if (!mem.CreateCompatibleDC(dc)) return CSize();
  CBitmap* old = mem.SelectObject(bitmap);
  dc->StretchBlt(x, y, w, h, &mem, 0, 0, full.cx, full.cy, SRCCOPY);
  if (old) mem.SelectObject(old);
  return CSize(w, h);
}

CSize CDrawModule::DrawBitmap(CDC* dc, LPCSTR name, int x, int y, int w, int h) {
  CBitmap b;
  if (!b.Attach(LoadResBitmap(name))) return CSize();
  return DrawBitmap(dc, &b, x, y, w, h);
}

// Works row by row: next collects the runs of the current row, open holds the runs still growing
// from the rows above. A run with the same left and right edge in both takes over the older top,
// so equal rows become one rectangle instead of many. A bitmap made up only of the transparent
// colour gives an empty region, not NULL.
HRGN CDrawModule::BitmapToRegion(CBitmap* bitmap, COLORREF transparent) {
  CSize size = GetBitmapSize(bitmap);
  if (size.cx <= 0 || size.cy <= 0) return nullptr;
  std::vector<uint8_t> bits(size_t(size.cx) * size.cy * 4);
  if (!bitmap->GetBitmapBits(DWORD(bits.size()), bits.data())) return nullptr;
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (!region) return nullptr;
  const uint8_t tr = GetRValue(transparent), tg = GetGValue(transparent),
                tb = GetBValue(transparent);
  // Runs of kept pixels; a run that repeats on the next rows grows downwards before it is added.
  struct Run { int l, r, top; };
  std::vector<Run> open, next;
  auto add = [&](const Run& run, int bottom) {
    HRGN part = CreateRectRgn(run.l, run.top, run.r, bottom);
    CombineRgn(region, region, part, RGN_OR);
    DeleteObject(part);
  };
  // The extra pass at y == size.cy finds no runs and so closes what is still open. A run from 2 to
  // 5 on rows 0 to 2 of a bitmap 3 high is added there as (2, 0, 5, 3).
  for (int y = 0; y <= size.cy; ++y) {
    next.clear();
    if (y < size.cy) {
      const uint8_t* row = &bits[size_t(y) * size.cx * 4];
      for (int x = 0; x < size.cx;) {
        auto kept = [&](int i) {
          const uint8_t* p = row + size_t(i) * 4;
          // The bytes of a pixel lie in the order blue, green, red; the fourth is ignored.
          return !(p[2] == tr && p[1] == tg && p[0] == tb);
        };
        if (!kept(x)) { ++x; continue; }
        int start = x;
        while (x < size.cx && kept(x)) ++x;
        next.push_back({start, x, y});
      }
    }
    for (Run& n : next) {
      for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->l == n.l && it->r == n.r) {
          n.top = it->top;
          // Taking the run out of open marks it as continued, so the loop below does not add it
          // yet. The break is required, as erase invalidates the iterator.
          open.erase(it);
          break;
        }
      }
    }
    // What remains in open did not continue on row y, so y is its exclusive bottom edge.
    for (const Run& o : open) add(o, y);
    open.swap(next);
  }
  return region;
}

HRGN CDrawModule::BitmapToRegion(LPCSTR name, COLORREF transparent) {
  CBitmap b;
  if (!b.Attach(LoadResBitmap(name))) return nullptr;
  return BitmapToRegion(&b, transparent);
}

// ---- Fills ------------------------------------------------------------------------------------

void CDrawModule::GradientRect(CDC* dc, LPCRECT rect, COLORREF c1, COLORREF c2, int mode) {
  if (!dc || !rect) return;
  // Vertex colours are 16 bits a channel with the 8-bit value in the high byte, so 255 becomes
  // 0xFF00.
  TRIVERTEX v[2] = {
      {rect->left, rect->top, COLOR16(GetRValue(c1) << 8), COLOR16(GetGValue(c1) << 8),
       COLOR16(GetBValue(c1) << 8), 0},
      {rect->right, rect->bottom, COLOR16(GetRValue(c2) << 8), COLOR16(GetGValue(c2) << 8),
       COLOR16(GetBValue(c2) << 8), 0}};
  GRADIENT_RECT mesh{0, 1};
  dc->GradientFill(v, 2, &mesh, 1, mode == 0 ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void CDrawModule::DrawGradientLabel(CDC* dc, LPCRECT rect, const char* text, COLORREF c1,
                                    COLORREF c2, COLORREF textColor) {
  if (!dc || !rect) return;
  GradientRect(dc, rect, c1, c2, 0);
  if (!text || !*text) return;
  LOGFONT lf{};
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s",
                MapFontFace(UserSettings.FONTNAME[4]).c_str());
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* oldFont = dc->SelectObject(&font);
  int oldMode = dc->SetBkMode(TRANSPARENT);
  COLORREF oldColor = dc->SetTextColor(textColor);
  CRect r(rect);
  dc->DrawText(text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
  // The old font goes back before the local CFont is destroyed, so dc is not left holding a
  // deleted font.
  if (oldFont) dc->SelectObject(oldFont);
}

void CDrawModule::DrawLineEx(CDC* dc, int x1, int y1, int x2, int y2, COLORREF color, int style,
                             int width) {
  g_DrawToolkit.DrawLineEx(dc, x1, y1, x2, y2, color, style, width);
}

// ---- Skin colours -----------------------------------------------------------------------------

COLORREF CDrawModule::GetSkinColor(HMODULE module, LPCSTR resource, LPCSTR key, int index) {
  if (!resource || !key) return 0;
  DWORD size = 0;
  const char* bytes = ResourceBytes(module, resource, RT_HTML, &size);
  if (!bytes) return 0;
  std::string wanted = key;
  // Key BACK with index 2 looks for BACK_2; a negative index looks for the bare key.
  if (index >= 0) wanted += "_" + std::to_string(index);
  const std::string text(bytes, size);
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    size_t eq = line.find('=');
    // Lines without an equals sign are skipped and the first matching key wins. Trim also removes
    // the carriage return of CRLF lines.
    if (eq == std::string::npos || !KeyEquals(Trim(line.substr(0, eq)), wanted)) continue;
    std::string value = Trim(line.substr(eq + 1));
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
      // The number is used directly as a COLORREF, with red in the lowest byte: 0x0000FF is red,
      // and so is decimal 255.
      return COLORREF(std::strtoul(value.c_str() + 2, nullptr, 16));
    }
    return COLORREF(std::strtol(value.c_str(), nullptr, 10));
  }
  return 0;
}

// ---- The system -------------------------------------------------------------------------------

void CDrawModule::ShowLastError() {
  // Read first, since later system calls may replace the code.
  DWORD error = GetLastError();
  if (error == 0) return;
  char text[64];
  std::snprintf(text, sizeof text, "Error message 0x%lx not found", (unsigned long)error);
  MessageBoxA(nullptr, text, nullptr, MB_OK | MB_ICONINFORMATION);
}
