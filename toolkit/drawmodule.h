// CDrawModule, the program-wide drawing module: bitmaps of the resource module by name, their
// sizes, regions and drawing, gradient fills and labels, skin colours from the colour resource
// text, and the colour arithmetic.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/sys/resource.h"

class QImage;

class CDrawModule {
 public:
  // ---- Colour arithmetic, channel by channel with integer multiply-divide.
  // a * percent / 100 + b * (100 - percent) / 100.
  static COLORREF BlendColor(COLORREF a, int percent, COLORREF b);
  // c * (255 - amount) / 255.
  static COLORREF DarkenColor(int amount, COLORREF c);
  // c + (255 - c) * amount / 255.
  static COLORREF LightenColor(int amount, COLORREF c);
  // (red + green + blue) / 3 in all three channels.
  static COLORREF GrayColor(COLORREF c);

  // ---- Bitmaps of the current resource module (AfxGetResourceHandle), by name or by
  // MAKEINTRESOURCE number: a bitmap resource, else a PNG, GIF or JPG picture of that key.
  // The caller owns the result; NULL when it is missing.
  static HBITMAP LoadResBitmap(LPCSTR name);
  // A Qt image as a bitmap of the layer (32-bit, alpha dropped).
  static HBITMAP BitmapFromImage(const QImage& image);
  // (0, 0) when the picture is missing.
  static CSize GetBitmapSize(LPCSTR name);
  static CSize GetBitmapSize(UINT id) { return GetBitmapSize(MAKEINTRESOURCE(id)); }
  static CSize GetBitmapSize(CBitmap* bitmap);
  // Draws the bitmap at (x, y), stretched to w x h when both are above 0; returns the size drawn
  // ((0, 0) for a missing bitmap).
  static CSize DrawBitmap(CDC* dc, CBitmap* bitmap, int x, int y, int w = -1, int h = -1);
  static CSize DrawBitmap(CDC* dc, LPCSTR name, int x, int y, int w = -1, int h = -1);
  // The part (sx, sy, w, h) of the bitmap at (x, y); w or h of -1 takes the rest of the bitmap.
  static CSize DrawBitmapPart(CDC* dc, CBitmap* bitmap, int x, int y, int sx, int sy, int w,
                              int h);
  // The region of the pixels whose colour is not `transparent` (the caller owns it); NULL for a
  // missing bitmap.
  static HRGN BitmapToRegion(CBitmap* bitmap, COLORREF transparent);
  static HRGN BitmapToRegion(LPCSTR name, COLORREF transparent);

  // ---- Fills.
  // From c1 to c2: top to bottom in mode 0, left to right in any other mode.
  static void GradientRect(CDC* dc, LPCRECT rect, COLORREF c1, COLORREF c2, int mode);
  // A vertical gradient and the text (code page 950) centred on one line in a 12-pixel font of
  // the small-and-medium font role.
  static void DrawGradientLabel(CDC* dc, LPCRECT rect, const char* text, COLORREF c1,
                                COLORREF c2, COLORREF textColor);
  // A line with a temporary pen, in the current raster operation (as the toolkit's).
  static void DrawLineEx(CDC* dc, int x1, int y1, int x2, int y2, COLORREF color, int style,
                         int width);

  // ---- Skin colours: the RT_HTML text `resource` of the module holds "KEY=VALUE" lines; the
  // key is `key`, or `key` "_" index when index >= 0 (without ASCII case); a value starting with
  // "0x" is hexadecimal, any other decimal. 0 when the resource or the key is missing.
  static COLORREF GetSkinColor(HMODULE module, LPCSTR resource, LPCSTR key, int index = -1);

  // ---- The system. 1: the version code of any system not in the platform's own list.
  static int GetOsVersion() { return 1; }
  // The last error's code in an information box; nothing for 0. The layer holds no system
  // message table, so the text is "Error message 0x%lx not found".
  static void ShowLastError();
};

extern CDrawModule g_DrawModule;
