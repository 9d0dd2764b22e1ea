// The image module QelImage.dll: the image object on QImage (files and resources in, PNG and the
// other formats out). The picture child window NewGP/DeleteGP is not here (see below).
#include "extlibs/qelimage/qelimage.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/sys/files.h"
#include "platform/sys/resource.h"

namespace {

const char* QtFormat(int format) {
  switch (format) {
    case QELIMG_BMP: return "BMP";
    case QELIMG_JPG: return "JPG";
    case QELIMG_GIF: return "GIF";
    case QELIMG_PNG: return "PNG";
    default: return nullptr;
  }
}

uint32_t ReadLe32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A bitmap resource is the DIB without its file header: put the 14 bytes back for the reader.
QByteArray DibToBmpFile(const unsigned char* dib, DWORD size) {
  if (size < 40) return {};
  uint32_t headerSize = ReadLe32(dib);
  if (headerSize < 40 || headerSize > size) return {};
  uint16_t bitCount = static_cast<uint16_t>(dib[14] | (dib[15] << 8));
  uint32_t compression = ReadLe32(dib + 16);
  uint32_t colorsUsed = ReadLe32(dib + 32);
  uint32_t colors = colorsUsed != 0 ? colorsUsed : (bitCount <= 8 ? 1u << bitCount : 0u);
  uint32_t masks = (headerSize == 40 && compression == 3) ? 12 : 0;   // BI_BITFIELDS
  uint32_t bitsOffset = 14 + headerSize + masks + colors * 4;
  uint32_t fileSize = 14 + size;
  unsigned char head[14] = {'B', 'M'};
  for (int i = 0; i < 4; ++i) {
    head[2 + i] = static_cast<unsigned char>(fileSize >> (8 * i));
    head[10 + i] = static_cast<unsigned char>(bitsOffset >> (8 * i));
  }
  QByteArray file(reinterpret_cast<const char*>(head), 14);
  file.append(reinterpret_cast<const char*>(dib), static_cast<qsizetype>(size));
  return file;
}

QString OsPath(const char* path) { return QString::fromStdString(QelOsPath(path)); }

class CQelImg final : public IQelImg {
 public:
  int LoadFile(const char* path, int format) override {
    if (path == nullptr || *path == 0) return 0;
    QImage image;
    if (format == QELIMG_ANY) {
      image.load(OsPath(path));
    } else if (const char* f = QtFormat(format)) {
      image.load(OsPath(path), f);
    }
    return Take(image);
  }

  int LoadResource(HRSRC resource, int format, HMODULE module) override {
    HGLOBAL data = ::LoadResource(module, resource);
    DWORD size = SizeofResource(module, resource);
    const auto* bytes = static_cast<const unsigned char*>(LockResource(data));
    if (bytes == nullptr || size == 0) return 0;
    QImage image;
    if (format == QELIMG_BMP) {
      // A bitmap resource holds the DIB only; a BMP file kept as a custom resource is whole.
      QByteArray file = size >= 2 && bytes[0] == 'B' && bytes[1] == 'M'
                            ? QByteArray(reinterpret_cast<const char*>(bytes), size)
                            : DibToBmpFile(bytes, size);
      image.loadFromData(file, "BMP");
    } else if (format == QELIMG_ANY) {
      image.loadFromData(bytes, static_cast<int>(size));
    } else if (const char* f = QtFormat(format)) {
      image.loadFromData(bytes, static_cast<int>(size), f);
    }
    return Take(image);
  }

  int SaveFile(const char* path, int format) override {
    const char* f = QtFormat(format);
    if (m_image.isNull() || f == nullptr || path == nullptr || *path == 0) return 0;
    return m_image.save(OsPath(path), f) ? 1 : 0;
  }

  int IsLoaded() override { return m_image.isNull() ? 0 : 1; }
  int GetWidth() override { return m_image.isNull() ? 0 : m_image.width(); }
  int GetHeight() override { return m_image.isNull() ? 0 : m_image.height(); }

  int Draw(HDC dc, int x, int y, int width, int height, int srcX, int srcY) override {
    // Waits for the gdi layer: the painter of the caller's DC (CDC::FromHandle + QelPainter) must
    // be reachable from this module, whose own copy of the layer knows no DC of the program's.
    // Until then nothing is drawn and the call says so.
    return 0;
  }

 private:
  int Take(QImage& image) {
    if (image.isNull()) return 0;   // a failed load keeps the picture held before
    m_image = std::move(image);
    return 1;
  }

  QImage m_image;
};

}  // namespace

QEL_EXPORT IQelImg* NewQelImg() { return new CQelImg; }

QEL_EXPORT void DeleteQelImg(IQelImg* image) { delete static_cast<CQelImg*>(image); }

QEL_EXPORT int QelImage_GetVersion(float* version, char* build, int size) {
  if (version != nullptr) *version = 1.0f;
  if (build != nullptr && size > 0) {
    std::strncpy(build, "QelImage 1.0", static_cast<size_t>(size) - 1);
    build[size - 1] = 0;
  }
  return 1;
}

// NewGP/DeleteGP (the animated picture child window of the logo pop-up and the login window)
// wait for the window layer: a child window needs CWnd. Without them callers show no animation.
