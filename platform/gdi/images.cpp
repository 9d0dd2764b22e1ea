// Pictures: BMP/PNG files to bitmaps and back, device-independent bitmaps (GetDIBits, SetDIBits,
// CreateDIBSection, DIB resources).
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <cstring>

#include "platform/gdi/gdi_internal.h"
#include "platform/sys/files.h"

namespace qelgdi {

QString OsPath(const char* gbPath) {
  if (!gbPath) return QString();
  return QString::fromStdString(QelOsPath(gbPath));
}

bool LoadPicture(const QString& path, QImage* out) {
  QImageReader reader(path);
  // The file's content decides the format, not its suffix, so a PNG that is named .bmp still
  // loads.
  reader.setDecideFormatFromContent(true);
  QImage img = reader.read();
  // A failed read leaves *out untouched. A good one ends in one of two 32-bit formats, because the
  // DIB and bitmap calls read rows as QRgb and would misread a paletted or 24-bit image.
  if (img.isNull()) return false;
  *out = img.hasAlphaChannel() ? img.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                               : img.convertToFormat(QImage::Format_RGB32);
  return true;
}

bool SavePicture(const QImage& image, const QString& path, const char* format) {
  if (image.isNull() || path.isEmpty()) return false;
  // Without a given format the suffix decides: "a.jpeg" yields "JPEG", then "JPG" below. Anything
  // but BMP, PNG or JPG returns false and writes nothing.
  QByteArray fmt = format ? QByteArray(format).toUpper() : QFileInfo(path).suffix().toUpper().toLatin1();
  if (fmt == "JPEG") fmt = "JPG";
  if (fmt == "BMP") {
    // 24-bit rows, as the platform's picture files hold them.
    return image.convertToFormat(QImage::Format_RGB888).save(path, "BMP");
  }
  if (fmt == "PNG") return image.save(path, "PNG");
  if (fmt == "JPG") return image.convertToFormat(QImage::Format_RGB888).save(path, "JPG", 90);
  return false;
}

// A packed DIB (header, colours, bits) read by the picture reader behind a file header.
bool ImageFromDib(const void* data, size_t size, QImage* out) {
  // Twelve bytes is the shortest header handled. Fields are copied out with memcpy, since the data
  // need not be aligned for them.
  if (!data || size < 12) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint32_t headerSize;
  std::memcpy(&headerSize, bytes, 4);
  if (headerSize > size || headerSize < 12) return false;
  uint32_t colours = 0, bitfields = 0;
  if (headerSize >= 40) {
    BITMAPINFOHEADER h;
    std::memcpy(&h, bytes, sizeof(h));
    // Up to 8 bits per pixel a colour table is implied, and a biClrUsed of 0 means a full one: 1u
    // << 8 gives 256 entries. Deeper formats have a table only if biClrUsed counts one.
    if (h.biBitCount <= 8) colours = h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount);
    else colours = h.biClrUsed;
    // Three 4-byte masks follow a 40-byte header. Longer headers hold their masks within
    // headerSize, so adding 12 for them would push the offset past the first pixel.
    if (h.biCompression == BI_BITFIELDS && headerSize == 40) bitfields = 12;
  } else {
    uint16_t bpp;
    // The short header has 16-bit width, height and planes after its 4-byte size, which puts the
    // bit count at byte 10.
    std::memcpy(&bpp, bytes + 10, 2);
    if (bpp <= 8) colours = (1u << bpp);
  }
  uint32_t colourBytes = colours * (headerSize >= 40 ? 4 : 3);
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfSize = uint32_t(sizeof(fh) + size);
  // For an 8-bit picture with a 40-byte header and a full table this is 14 + 40 + 0 + 1024 = 1078.
  fh.bfOffBits = uint32_t(sizeof(fh) + headerSize + bitfields + colourBytes);
  QByteArray file(reinterpret_cast<const char*>(&fh), sizeof(fh));
  file.append(reinterpret_cast<const char*>(data), qsizetype(size));
  QImage img;
  if (!img.loadFromData(file, "BMP")) return false;
  *out = img.hasAlphaChannel() ? img.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                               : img.convertToFormat(QImage::Format_RGB32);
  return true;
}

}  // namespace qelgdi

using namespace qelgdi;

HBITMAP QelLoadBitmapFile(LPCSTR path) {
  auto b = std::make_shared<BitmapData>();
  if (!path || !LoadPicture(OsPath(path), &b->image)) return nullptr;
  return (HBITMAP)RegisterObject(b);
}

BOOL QelSaveBitmapFile(HBITMAP bitmap, LPCSTR path) {
  auto b = Lookup<BitmapData>(bitmap, Kind::Bitmap);
  if (!b || !path) return FALSE;
  return SavePicture(b->image, OsPath(path), nullptr);
}

BOOL QelSaveImageFile(const QImage& image, LPCSTR path) {
  return path && SavePicture(image, OsPath(path), nullptr);
}

namespace {

// Rows are padded to whole 32-bit units: 3 pixels at 24 bits are 72 bits, so (72 + 31) / 32 = 3
// units, or 12 bytes.
int DibStride(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }

}  // namespace

int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, LPVOID bits, BITMAPINFO* bmi, UINT usage) {
  auto b = Lookup<BitmapData>(bitmap, Kind::Bitmap);
  if (!b || !bmi || !LookupDc(dc)) return 0;
  BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  const QImage& img = b->image;
  if (!bits) {
    // Describe the bitmap.
    if (h.biBitCount == 0) {
      // A bit count of 0 asks for the bitmap's own format, so the header is filled in. With a bit
      // count already set, the other branch just computes biSizeImage from the caller's header.
      h.biWidth = img.width();
      h.biHeight = img.height();
      h.biPlanes = 1;
      h.biBitCount = b->mono ? 1 : 32;
      h.biCompression = BI_RGB;
      h.biSizeImage = DWORD(DibStride(img.width(), h.biBitCount)) * img.height();
      h.biXPelsPerMeter = h.biYPelsPerMeter = 3780;
      h.biClrUsed = h.biClrImportant = 0;
    } else {
      h.biSizeImage = DWORD(DibStride(h.biWidth, h.biBitCount)) * DWORD(std::abs(h.biHeight));
    }
    return 1;
  }
  if (h.biCompression != BI_RGB || (h.biBitCount != 24 && h.biBitCount != 32 && h.biBitCount != 1))
    return 0;
  int width = img.width(), height = img.height();
  bool topDown = h.biHeight < 0;
  int stride = DibStride(width, h.biBitCount);
  if (h.biBitCount == 1) {
    bmi->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
    // Room for two colours is the caller's, as the platform requires.
    (&bmi->bmiColors[0])[1] = RGBQUAD{255, 255, 255, 0};
  }
  auto* out = static_cast<uint8_t*>(bits);
  int done = 0;
  for (UINT i = 0; i < scanLines; ++i) {
    // The buffer starts at startScan, so i places the row in the buffer while scan picks it in the
    // image. With height 10 and bottom-up order, scan 0 reads y = 9.
    int scan = int(startScan + i);                    // scan 0 is the bottom row unless top-down
    if (scan >= height) break;
    int y = topDown ? scan : height - 1 - scan;
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    uint8_t* dst = out + size_t(i) * stride;
    // Clearing first zeroes the padding, and the 1-bit case needs it because it only sets bits
    // with |=.
    std::memset(dst, 0, size_t(stride));
    for (int x = 0; x < width; ++x) {
      // Premultiplied pixels are turned back to plain colour, or half-transparent ones would come
      // out too dark.
      QRgb px = img.format() == QImage::Format_ARGB32_Premultiplied ? qUnpremultiply(row[x]) : row[x];
      if (h.biBitCount == 32) {
        dst[x * 4] = uint8_t(qBlue(px)); dst[x * 4 + 1] = uint8_t(qGreen(px));
        dst[x * 4 + 2] = uint8_t(qRed(px)); dst[x * 4 + 3] = 0;
      } else if (h.biBitCount == 24) {
        dst[x * 3] = uint8_t(qBlue(px)); dst[x * 3 + 1] = uint8_t(qGreen(px)); dst[x * 3 + 2] = uint8_t(qRed(px));
      } else if ((px & 0xFFFFFF) == 0xFFFFFF) {
        // Just pure white sets a bit; other colours fall to entry 0, black, with no threshold.
        // Pixel 10 is bit 0x20 of byte 1.
        dst[x >> 3] |= uint8_t(0x80 >> (x & 7));
      }
    }
    ++done;
  }
  h.biSizeImage = DWORD(stride) * DWORD(height);
  return done;
}

int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* bmi,
              UINT usage) {
  auto b = Lookup<BitmapData>(bitmap, Kind::Bitmap);
  if (!b || !bmi || !bits) return 0;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (h.biCompression != BI_RGB || (h.biBitCount != 24 && h.biBitCount != 32)) return 0;
  QImage& img = b->image;
  // The narrower of the two widths is copied, while the stride below still follows the source's
  // own width.
  int width = std::min<int>(h.biWidth, img.width());
  int height = std::abs(h.biHeight);
  bool topDown = h.biHeight < 0;
  int stride = DibStride(h.biWidth, h.biBitCount);
  int step = h.biBitCount / 8;
  const auto* in = static_cast<const uint8_t*>(bits);
  int done = 0;
  for (UINT i = 0; i < scanLines; ++i) {
    int scan = int(startScan + i);
    if (scan >= height) break;
    int y = topDown ? scan : height - 1 - scan;
    // Source rows below the image are skipped and not counted. A 10-row bottom-up source on an
    // 8-row bitmap first writes at scan 2, y = 7.
    if (y >= img.height()) continue;
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    const uint8_t* src = in + size_t(i) * stride;
    for (int x = 0; x < width; ++x) row[x] = qRgb(src[x * step + 2], src[x * step + 1], src[x * step]);
    ++done;
  }
  return done;
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section, DWORD offset) {
  if (!bmi || section) return nullptr;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  // The caller writes the bits in place: only top-down 32-bit sections share the image's layout.
  if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biHeight >= 0 || h.biWidth <= 0) return nullptr;
  // MakeBitmap serves here for its size limit and its record; the RGB32 image it made is replaced
  // below.
  auto b = MakeBitmap(h.biWidth, -h.biHeight, false);
  if (!b) return nullptr;
  // The bits start zero, as the platform's do, and keep their alpha: a section drawn with the
  // imaging library holds per-pixel alpha for AlphaBlend and layered windows.
  b->image = QImage(h.biWidth, -h.biHeight, QImage::Format_ARGB32_Premultiplied);
  b->image.fill(0);
  // The pointer must be taken after the image is replaced and filled. It stays good only while
  // this QImage keeps its buffer, so assigning or detaching b->image later would cut the caller
  // off.
  if (bits) *bits = b->image.bits();
  return (HBITMAP)RegisterObject(b);
}
