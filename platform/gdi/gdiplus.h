// The imaging library's stand-in: start-up and shut-down, images and bitmaps from picture files,
// saving them through an encoder chosen by its class id, and drawing them on a DC.
#pragma once

#include <memory>

#include "platform/win/wingdi.h"
#include "platform/win/wintypes.h"

#ifndef QEL_HAVE_GUID
#define QEL_HAVE_GUID
// Declares a small imaging API whose calls report through Status and whose pictures are backed by
// a QImage. Image owns the pixels, Bitmap adds creation, handles and pixel access, and Graphics
// borrows a DC or an Image to draw on. Because constructors cannot return a result, callers check
// GetLastStatus after creating an object. The GUID type sits behind a guard macro so that another
// header can supply it first.
struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
// Class ids and other ids are one type, so the comparison below serves both encoder ids and
// parameter ids.
typedef GUID CLSID;
// Compares field by field, with the eight trailing bytes compared as one block.
inline bool operator==(const GUID& a, const GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         __builtin_memcmp(a.Data4, b.Data4, 8) == 0;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
#endif

// A forward declaration keeps Qt out of this header. Since unique_ptr needs the full type to
// delete it, the constructors and destructor of Image must be defined where QImage is complete.
class QImage;

namespace Gdiplus {

// Ok is 0, so any nonzero value is a failure. The numbers are written out to keep them fixed.
enum Status {
  Ok = 0, GenericError = 1, InvalidParameter = 2, OutOfMemory = 3, ObjectBusy = 4,
  InsufficientBuffer = 5, NotImplemented = 6, Win32Error = 7, WrongState = 8, Aborted = 9,
  FileNotFound = 10, ValueOverflow = 11, AccessDenied = 12, UnknownImageFormat = 13,
  FontFamilyNotFound = 14, FontStyleNotFound = 15, NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17, GdiplusNotInitialized = 18, PropertyNotFound = 19,
  PropertyNotSupported = 20
};

typedef int INT;
typedef float REAL;
typedef DWORD ARGB;
typedef int PixelFormat;
// In the Bitmap constructor, the ARGB and PARGB values select storage with alpha; the two RGB
// values give 32-bit opaque storage.
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

// The DrawImage overloads that take a unit accept UnitPixel and answer NotImplemented to the rest.
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5, UnitMillimeter = 6 };
enum SmoothingMode { SmoothingModeDefault = 0, SmoothingModeHighSpeed = 1, SmoothingModeHighQuality = 2,
                     SmoothingModeNone = 3, SmoothingModeAntiAlias = 4 };
// Drawing reduces these to two cases: LowQuality and NearestNeighbor are drawn unsmoothed, the
// others smoothed.
enum InterpolationMode { InterpolationModeDefault = 0, InterpolationModeLowQuality = 1,
                         InterpolationModeHighQuality = 2, InterpolationModeBilinear = 3,
                         InterpolationModeBicubic = 4, InterpolationModeNearestNeighbor = 5,
                         InterpolationModeHighQualityBilinear = 6, InterpolationModeHighQualityBicubic = 7 };

struct GdiplusStartupInput {
  // A default-made input passes the version check in GdiplusStartup.
  uint32_t GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};

// Version 1 only; the token is handed back to GdiplusShutdown.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

// Holds a size, unlike RECT, which holds the right and bottom edges. The box from (10, 10) to (30,
// 40) is Rect(10, 10, 20, 30) here.
struct Rect {
  INT X = 0, Y = 0, Width = 0, Height = 0;
  Rect() = default;
  Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
};

// One 32-bit value with alpha in the top byte, then red, green and blue. The components are not
// premultiplied; the pixel and clear calls do that on their way to the image.
class Color {
public:
  Color() : argb_(0xFF000000u) {}
  // Without an alpha argument the colour is opaque: Color(255, 128, 0) is 0xFFFF8000.
  Color(BYTE r, BYTE g, BYTE b) : argb_(0xFF000000u | (DWORD(r) << 16) | (DWORD(g) << 8) | b) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : argb_((DWORD(a) << 24) | (DWORD(r) << 16) | (DWORD(g) << 8) | b) {}
  // Explicit, so that a plain integer does not turn into a colour by accident.
  explicit Color(ARGB argb) : argb_(argb) {}
  ARGB GetValue() const { return argb_; }
  BYTE GetA() const { return BYTE(argb_ >> 24); }
  BYTE GetR() const { return BYTE(argb_ >> 16); }
  BYTE GetG() const { return BYTE(argb_ >> 8); }
  BYTE GetB() const { return BYTE(argb_); }
  // Alpha is dropped and the byte order turns round, as COLORREF keeps red in the lowest byte:
  // 0xFFFF8000 becomes 0x000080FF.
  COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }
private:
  ARGB argb_;
};

// Filled by GetImageEncoders. The text pointers refer to static strings and must not be freed.
struct ImageCodecInfo {
  CLSID Clsid;
  GUID FormatID;
  const WCHAR* CodecName;
  const WCHAR* DllName;
  const WCHAR* FormatDescription;
  const WCHAR* FilenameExtension;
  const WCHAR* MimeType;
  DWORD Flags;
  DWORD Version;
  DWORD SigCount;
  DWORD SigSize;
  const BYTE* SigPattern;
  const BYTE* SigMask;
};

struct EncoderParameter {
  GUID Guid;
  ULONG NumberOfValues;
  ULONG Type;
  // Untyped; for EncoderQuality, Save reads a ULONG through it.
  void* Value;
};
// A variable-length block: one entry is declared, and a caller with more allocates room for them
// behind it. Count must match the entries really present, since Save walks that many.
struct EncoderParameters {
  UINT Count;
  EncoderParameter Parameter[1];
};
extern const GUID EncoderQuality;

// The encoders offered: BMP, JPEG, PNG (image/bmp, image/jpeg, image/png).
Status GetImageEncodersSize(UINT* count, UINT* size);
Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders);

class Image {
public:
  // Paths are UTF-16; "\" separators are taken.
  explicit Image(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  // Virtual, so a Bitmap can be deleted through an Image pointer.
  virtual ~Image();
  // The pixels have a single owner, so copying is barred; Clone makes a separate picture.
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  // The caller deletes the result. It is returned even when loading failed, so check
  // GetLastStatus.
  static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);

  UINT GetWidth();
  UINT GetHeight();
  PixelFormat GetPixelFormat();
  Status GetLastStatus() const { return status_; }
  Image* Clone();
  Status Save(const WCHAR* filename, const CLSID* encoder, const EncoderParameters* params = nullptr);

  // Borrowed access for drawing code. The pointer can be null, or point to a QImage without
  // pixels, so callers test for both.
  const QImage* QelImage() const { return image_.get(); }

protected:
  // For Clone and the Bitmap constructors, which set image_ themselves afterwards.
  Image();
  std::unique_ptr<QImage> image_;
  Status status_ = Ok;
};

// Adds no data of its own, so everything that works on an Image works on a Bitmap.
class Bitmap : public Image {
public:
  explicit Bitmap(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  Bitmap(HBITMAP bitmap, void* palette);
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
  static Bitmap* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  static Bitmap* FromHBITMAP(HBITMAP bitmap, void* palette);

  // A new bitmap handle with the picture composed over the background colour.
  Status GetHBITMAP(const Color& background, HBITMAP* out);
  Status GetPixel(INT x, INT y, Color* out);
  Status SetPixel(INT x, INT y, const Color& color);
};

// Draws on one of two targets. If image_ is set it is the target; otherwise the DC is used.
class Graphics {
public:
  explicit Graphics(HDC dc);
  explicit Graphics(Image* image);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;
  // The caller deletes the object; the DC or image behind it is not released with it.
  static Graphics* FromHDC(HDC dc) { return new Graphics(dc); }
  static Graphics* FromImage(Image* image) { return new Graphics(image); }

  Status DrawImage(Image* image, INT x, INT y);
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
  Status DrawImage(Image* image, const Rect& dst);
  Status DrawImage(Image* image, const Rect& dst, INT srcX, INT srcY, INT srcWidth, INT srcHeight,
                   Unit srcUnit, const void* attributes = nullptr, void* callback = nullptr,
                   void* callbackData = nullptr);
  Status DrawImage(Image* image, INT x, INT y, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit srcUnit);
  Status Clear(const Color& color);
  Status SetSmoothingMode(SmoothingMode mode) { smoothing_ = mode; return Ok; }
  Status SetInterpolationMode(InterpolationMode mode) { interpolation_ = mode; return Ok; }
  // Tells whether the constructor found a usable target. Later drawing calls return their result
  // and do not update it.
  Status GetLastStatus() const { return status_; }

private:
  Status Draw(Image* image, const Rect& dst, const Rect& src);
  HDC dc_ = nullptr;
  Image* image_ = nullptr;
  SmoothingMode smoothing_ = SmoothingModeDefault;
  // The default setting draws smoothed, so pixel-exact scaling needs NearestNeighbor or LowQuality
  // to be set first.
  InterpolationMode interpolation_ = InterpolationModeDefault;
  Status status_ = Ok;
};

}  // namespace Gdiplus
