// The imaging library's stand-in on QImage: start-up, encoders, images and bitmaps from files and
// bitmap handles, saving, and drawing on a DC or on another image.
#include "platform/gdi/gdiplus.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <atomic>
#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/sys/codepage.h"
#include "platform/sys/files.h"

namespace Gdiplus {
namespace {

// Picture files come in through PathFromWide and the qelgdi loader into a QImage that the Image
// object owns, and go out again through Save, which picks a row of the encoder table by class id.
// The same table feeds GetImageEncoders, so an id found by listing the encoders is one that Save
// accepts. Constructors cannot return a Status, so they leave it in status_ for GetLastStatus,
// while the other calls return theirs. The DrawImage overloads work out a target and a source
// rectangle and meet in Graphics::Draw, which paints with QPainter on an image or hands the
// picture to the DC. No call here looks at the start-up token.
std::atomic<ULONG_PTR> g_token{0};

// One row per file format. The first four fields are what GetImageEncoders shows to callers, and
// format is the name passed to the picture writer in Save.
struct Encoder {
  CLSID clsid;
  const char16_t* name;
  const char16_t* ext;
  const char16_t* mime;
  const char* format;
};

// Class ids as the platform's encoders have them, so ids written into the system's code match.
const Encoder kEncoders[] = {
  {{0x557CF400, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}},
   u"Built-in BMP Codec", u"*.BMP;*.DIB;*.RLE", u"image/bmp", "BMP"},
  {{0x557CF401, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}},
   u"Built-in JPEG Codec", u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg", "JPG"},
  {{0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}},
   u"Built-in PNG Codec", u"*.PNG", u"image/png", "PNG"},
};
// Counted from the table, so a new row reaches the size query, the listing and Save without
// another change.
constexpr UINT kEncoderCount = sizeof(kEncoders) / sizeof(kEncoders[0]);

// A UTF-16 path as the system hands it to the library: GB text widened, "\" separators.
QString PathFromWide(const WCHAR* name, bool forWriting) {
  // A null name gives an empty path, which the loading constructor reports as InvalidParameter.
  if (!name) return QString();
  // The length is found by scanning for the terminating zero, so the name must be zero-terminated,
  // and WCHAR must be a 16-bit unit for the cast to hold.
  std::u16string_view w(reinterpret_cast<const char16_t*>(name));
  QString direct = QString::fromUtf16(w.data(), qsizetype(w.size()));
  direct.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Two candidates are built: the name as it stands with "/" separators, and the GB form run
  // through QelOsPath. A '?' in the GB text rules the second one out.
  std::string gb = QelFromUtf16(w, CP_GB);
  if (gb.find('?') == std::string::npos) {
    QString mapped = QString::fromStdString(QelOsPath(gb));
    // When reading, the mapped path must exist or the direct one is used. When writing, the file
    // may not exist yet, so the mapped path is taken without that test.
    if (forWriting || QFileInfo::exists(mapped)) return mapped;
  }
  return direct;
}

}  // namespace

// Save compares each parameter's Guid with this id to find the quality value.
const GUID EncoderQuality = {0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};

// Tokens count up from 1, so the first caller gets 1 and the next gets 2. The counter is atomic,
// so concurrent callers get different values. On failure the token is left untouched.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  *token = ++g_token;
  // The output block is optional; when given, both of its hooks are reset to null.
  if (output) *output = GdiplusStartupOutput{};
  return Ok;
}

// Start-up hands out a number and acquires nothing, so there is nothing to release and the token
// is not looked at.
void GdiplusShutdown(ULONG_PTR) {}

// First half of a two-step listing: the caller allocates size bytes, then passes both numbers to
// GetImageEncoders. The size is in bytes, not in entries.
Status GetImageEncodersSize(UINT* count, UINT* size) {
  if (!count || !size) return InvalidParameter;
  *count = kEncoderCount;
  *size = kEncoderCount * sizeof(ImageCodecInfo);
  return Ok;
}

// A null buffer, a count below the table's or too few bytes all give InsufficientBuffer, and
// nothing is written then. Larger values are accepted and the extra room stays untouched.
Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders) {
  if (!encoders || count < kEncoderCount || size < kEncoderCount * sizeof(ImageCodecInfo)) return InsufficientBuffer;
  for (UINT i = 0; i < kEncoderCount; ++i) {
    ImageCodecInfo& e = encoders[i];
    // Clears the fields not set below, so DllName and the signature pointers read as null and the
    // signature counts as 0.
    std::memset(&e, 0, sizeof(e));
    e.Clsid = kEncoders[i].clsid;
    e.FormatID = kEncoders[i].clsid;
    // The strings point at the table's literals, which live as long as the program, so the caller
    // frees the buffer but not the strings.
    e.CodecName = reinterpret_cast<const WCHAR*>(kEncoders[i].name);
    e.FormatDescription = reinterpret_cast<const WCHAR*>(kEncoders[i].name);
    e.FilenameExtension = reinterpret_cast<const WCHAR*>(kEncoders[i].ext);
    e.MimeType = reinterpret_cast<const WCHAR*>(kEncoders[i].mime);
    e.Flags = 0x00010007;   // encoder, decoder, supports bitmap, built in
    e.Version = 1;
  }
  return Ok;
}

// ---- Image.
Image::Image() = default;

// The QImage is created before any check, so after a failure image_ points to a null QImage
// instead of being null itself. The size then reads 0, and GetLastStatus tells a bad name, a
// missing file and an unreadable picture apart.
Image::Image(const WCHAR* filename, BOOL) {
  image_ = std::make_unique<QImage>();
  QString path = PathFromWide(filename, false);
  if (path.isEmpty()) { status_ = InvalidParameter; return; }
  if (!QFileInfo::exists(path)) { status_ = FileNotFound; return; }
  if (!qelgdi::LoadPicture(path, image_.get())) status_ = UnknownImageFormat;
}

Image::~Image() = default;

Image* Image::FromFile(const WCHAR* filename, BOOL use) { return new Image(filename, use); }

// Both tests are needed: image_ may be unset, or set but hold no pixels after a failed load.
UINT Image::GetWidth() { return image_ && !image_->isNull() ? UINT(image_->width()) : 0; }
UINT Image::GetHeight() { return image_ && !image_->isNull() ? UINT(image_->height()) : 0; }

// Reports one of two 32-bit formats according to the alpha channel, whatever format was asked for.
// A Bitmap created as 24bpp RGB therefore reports 32bpp RGB.
PixelFormat Image::GetPixelFormat() {
  if (!image_ || image_->isNull()) return 0;
  return image_->hasAlphaChannel() ? PixelFormat32bppARGB : PixelFormat32bppRGB;
}

// The pixels are copied deeply, so later changes to either object do not show in the other. The
// status is carried over too. The result is a plain Image even when the source is a Bitmap, and
// the caller deletes it.
Image* Image::Clone() {
  auto* copy = new Image();
  copy->image_ = std::make_unique<QImage>(image_ ? image_->copy() : QImage());
  copy->status_ = status_;
  return copy;
}

Status Image::Save(const WCHAR* filename, const CLSID* encoder, const EncoderParameters* params) {
  if (!image_ || image_->isNull() || !encoder || !filename) return InvalidParameter;
  const Encoder* enc = nullptr;
  for (const Encoder& e : kEncoders) if (e.clsid == *encoder) enc = &e;
  if (!enc) return FileNotFound;   // the platform's answer for an unknown encoder
  QString path = PathFromWide(filename, true);
  // -1 means that no quality was given, which sends a JPEG down the general SavePicture path
  // below.
  int quality = -1;
  if (params) {
    for (UINT i = 0; i < params->Count; ++i) {
      const EncoderParameter& p = params->Parameter[i];
      // Parameters with another id are skipped. If the quality id occurs twice, the later entry
      // wins.
      if (p.Guid == EncoderQuality && p.NumberOfValues >= 1 && p.Value)
        quality = int(*static_cast<const ULONG*>(p.Value));
    }
  }
  bool ok;
  // Quality matters for JPEG alone. That branch converts to 24-bit RGB first because JPEG has no
  // alpha channel; with a BMP or PNG encoder a given quality has no effect.
  if (std::strcmp(enc->format, "JPG") == 0 && quality >= 0)
    ok = image_->convertToFormat(QImage::Format_RGB888).save(path, "JPG", quality);
  else
    ok = qelgdi::SavePicture(*image_, path, enc->format);
  return ok ? Ok : Win32Error;
}

// ---- Bitmap.
Bitmap::Bitmap(const WCHAR* filename, BOOL use) : Image(filename, use) {}

// Takes the pixels from a registered bitmap handle as opaque 32-bit RGB. The handle stays with the
// caller, and an unknown one leaves a null image with InvalidParameter.
Bitmap::Bitmap(HBITMAP bitmap, void*) {
  auto b = qelgdi::Lookup<qelgdi::BitmapData>(bitmap, qelgdi::Kind::Bitmap);
  image_ = std::make_unique<QImage>();
  if (!b) { status_ = InvalidParameter; return; }
  *image_ = b->image.convertToFormat(QImage::Format_RGB32);   // a copy: the bitmap may change
}

Bitmap::Bitmap(INT width, INT height, PixelFormat format) {
  image_ = std::make_unique<QImage>();
  if (width <= 0 || height <= 0) { status_ = InvalidParameter; return; }
  // The two alpha formats share premultiplied storage, and every other format value falls to
  // opaque RGB32.
  bool alpha = format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB;
  *image_ = QImage(width, height, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  // QImage reports a failed allocation by being null, so this must be tested before the fill.
  if (image_->isNull()) { status_ = OutOfMemory; return; }
  // New pixels would otherwise be undefined. Alpha bitmaps start fully transparent, the others
  // opaque black.
  image_->fill(alpha ? 0u : 0xFF000000u);
}

Bitmap* Bitmap::FromFile(const WCHAR* filename, BOOL use) { return new Bitmap(filename, use); }
Bitmap* Bitmap::FromHBITMAP(HBITMAP bitmap, void* palette) { return new Bitmap(bitmap, palette); }

// The background's own alpha is ignored: it is forced opaque, and the picture is blended over it.
// The caller owns the handle written to out.
Status Bitmap::GetHBITMAP(const Color& background, HBITMAP* out) {
  if (!out || !image_ || image_->isNull()) return InvalidParameter;
  auto b = qelgdi::MakeBitmap(image_->width(), image_->height(), false);
  if (!b) return OutOfMemory;
  b->image.fill(0xFF000000u | (background.GetValue() & 0xFFFFFF));
  {
    // The inner block ends the painter, and with it the painting on the image, before the bitmap
    // is registered and handed out.
    QPainter p(&b->image);
    p.drawImage(0, 0, *image_);
  }
  *out = (HBITMAP)qelgdi::RegisterObject(b);
  return Ok;
}

// Stored colours of an alpha bitmap are premultiplied, so they are divided by alpha before being
// returned. A coordinate outside the image gives InvalidParameter and leaves out unchanged.
Status Bitmap::GetPixel(INT x, INT y, Color* out) {
  if (!out || !image_ || !image_->valid(x, y)) return InvalidParameter;
  *out = Color(ARGB(qUnpremultiply(image_->pixel(x, y))));
  return Ok;
}

// The reverse of GetPixel. On a 32bpp ARGB bitmap, Color(128, 255, 0, 0) is stored as 0x80800000,
// the red scaled down by the alpha. Low alpha values lose colour precision on the way back.
Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
  if (!image_ || !image_->valid(x, y)) return InvalidParameter;
  image_->setPixel(x, y, qPremultiply(QRgb(color.GetValue())));
  return Ok;
}

// ---- Graphics.
Graphics::Graphics(HDC dc) : dc_(dc) {
  if (!CDC::FromHandle(dc)) status_ = InvalidParameter;
}

// The image is borrowed, not copied, so it must outlive this object, and drawing changes its
// pixels directly.
Graphics::Graphics(Image* image) : image_(image) {
  if (!image || !image->QelImage() || image->QelImage()->isNull()) status_ = InvalidParameter;
}

Graphics::~Graphics() = default;

// Scales src to fill dst. It tests the picture itself, so the overloads can pass on what they get.
// The DC is looked up again on each call instead of being kept from construction.
Status Graphics::Draw(Image* image, const Rect& dst, const Rect& src) {
  if (!image || !image->QelImage() || image->QelImage()->isNull()) return InvalidParameter;
  const QImage& pic = *image->QelImage();
  // The default mode counts as smooth; nearest neighbour and low quality switch smoothing off.
  bool smooth = interpolation_ != InterpolationModeNearestNeighbor && interpolation_ != InterpolationModeLowQuality;
  QRect d(dst.X, dst.Y, dst.Width, dst.Height), s(src.X, src.Y, src.Width, src.Height);
  if (image_) {
    // QelImage gives read-only access, so the cast is what lets the painter write to the target.
    QPainter p(const_cast<QImage*>(image_->QelImage()));
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p.drawImage(d, pic, s);
    return Ok;
  }
  CDC* dc = CDC::FromHandle(dc_);
  if (!dc) return InvalidParameter;
  return dc->QelImpl()->DrawPicture(pic, d, s, smooth) ? Ok : GenericError;
}

// Draws at natural size. The null test comes first because the size is read from the image before
// Draw can check it.
Status Graphics::DrawImage(Image* image, INT x, INT y) {
  if (!image) return InvalidParameter;
  INT w = INT(image->GetWidth()), h = INT(image->GetHeight());
  return Draw(image, Rect(x, y, w, h), Rect(0, 0, w, h));
}

// Stretches the whole picture into the given box. A 100x50 picture drawn with width 200 and height
// 200 is scaled by 2 across and by 4 down.
Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
  if (!image) return InvalidParameter;
  return Draw(image, Rect(x, y, width, height), Rect(0, 0, INT(image->GetWidth()), INT(image->GetHeight())));
}

Status Graphics::DrawImage(Image* image, const Rect& dst) { return DrawImage(image, dst.X, dst.Y, dst.Width, dst.Height); }

Status Graphics::DrawImage(Image* image, const Rect& dst, INT srcX, INT srcY, INT srcWidth, INT srcHeight,
                           Unit srcUnit, const void*, void*, void*) {
  // Source coordinates are taken as pixels and no conversion exists, so other units are refused
  // before anything is drawn.
  if (srcUnit != UnitPixel) return NotImplemented;
  return Draw(image, dst, Rect(srcX, srcY, srcWidth, srcHeight));
}

// Copies part of the picture without scaling, since the target takes its size from the source
// rectangle.
Status Graphics::DrawImage(Image* image, INT x, INT y, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit srcUnit) {
  if (srcUnit != UnitPixel) return NotImplemented;
  return Draw(image, Rect(x, y, srcWidth, srcHeight), Rect(srcX, srcY, srcWidth, srcHeight));
}

Status Graphics::Clear(const Color& color) {
  if (image_) {
    // This fill writes the raw pixel value, so the colour has to be premultiplied first to match
    // the alpha bitmaps.
    const_cast<QImage*>(image_->QelImage())->fill(qPremultiply(QRgb(color.GetValue())));
    return Ok;
  }
  CDC* dc = CDC::FromHandle(dc_);
  if (!dc) return InvalidParameter;
  RECT rc;
  dc->GetClipBox(&rc);
  // FillSolidRect leaves its colour behind as the DC's background colour, so the old one is saved
  // here and put back after the fill.
  COLORREF bk = dc->GetBkColor();
  dc->FillSolidRect(&rc, color.ToCOLORREF());
  dc->SetBkColor(bk);
  return Ok;
}

}  // namespace Gdiplus
