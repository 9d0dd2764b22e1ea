// The image module QelImage.dll: the image object on QImage (files and resources in, PNG and the
// other formats out, drawn on the program's DCs) and the picture window that plays animated GIFs.
#include "extlibs/qelimage/qelimage.h"

#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <vector>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/sys/files.h"
#include "platform/sys/resource.h"
#include "platform/wnd/windc.h"

namespace {

// QELIMG_ANY and unknown values give null. The loads then leave their image null, so Take reports
// failure, and SaveFile refuses to write.
const char* QtFormat(int format) {
  switch (format) {
    case QELIMG_BMP: return "BMP";
    case QELIMG_JPG: return "JPG";
    case QELIMG_GIF: return "GIF";
    case QELIMG_PNG: return "PNG";
    default: return nullptr;
  }
}

// Builds the value byte by byte, so p needs no alignment. The top byte is widened to unsigned
// first, because shifting it as an int could reach the sign bit.
uint32_t ReadLe32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A bitmap resource is the DIB without its file header: put the 14 bytes back for the reader.
QByteArray DibToBmpFile(const unsigned char* dib, DWORD size) {
  // The fields read below reach byte 35, so a block shorter than the 40-byte header cannot be
  // used. The empty result leaves the caller's image null, and the load returns 0.
  if (size < 40) return {};
  uint32_t headerSize = ReadLe32(dib);
  if (headerSize < 40 || headerSize > size) return {};
  uint16_t bitCount = static_cast<uint16_t>(dib[14] | (dib[15] << 8));
  uint32_t compression = ReadLe32(dib + 16);
  uint32_t colorsUsed = ReadLe32(dib + 32);
  // A zero colour count means the full palette for depths up to 8 bits, and no palette above that.
  uint32_t colors = colorsUsed != 0 ? colorsUsed : (bitCount <= 8 ? 1u << bitCount : 0u);
  // Only a 40-byte header is followed by three separate 4-byte masks; longer headers hold them
  // inside headerSize.
  uint32_t masks = (headerSize == 40 && compression == 3) ? 12 : 0;   // BI_BITFIELDS
  // Pixels start after the file header, info header, masks and palette. An 8-bit picture with a
  // 40-byte header and no colour count gives 14 + 40 + 0 + 256 * 4 = 1078; a 24-bit one without a
  // palette gives 54.
  uint32_t bitsOffset = 14 + headerSize + masks + colors * 4;
  uint32_t fileSize = 14 + size;
  // Bytes 2-5 take the file size and 10-13 the pixel offset, both little-endian; the reserved
  // bytes between them stay zero.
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
  // The image is loaded into a local and handed to Take, so m_image changes only once decoding has
  // succeeded.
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
    // The :: is needed: inside the class the plain name finds this method and not the Windows
    // function.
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
      // Without a format name Qt recognises the format from the bytes themselves.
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
    // The program's DC: the module and the program share the one drawing layer.
    CDC* target = dc ? CDC::FromHandle(dc) : nullptr;
    if (!target || m_image.isNull()) return 0;
    // A negative size means the rest of the picture from the source origin: 100 pixels wide with
    // srcX 30 draws 70. An origin at or past the edge leaves nothing, and the call returns 0.
    int w = width < 0 ? m_image.width() - srcX : width;
    int h = height < 0 ? m_image.height() - srcY : height;
    if (w <= 0 || h <= 0) return 0;
    // Both rectangles have the same size, so the picture is drawn unscaled.
    RECT to{x, y, x + w, y + h};
    RECT from{srcX, srcY, srcX + w, srcY + h};
    return target->QelDrawImage(m_image, to, from) ? 1 : 0;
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

// The interface's destructor is protected and not virtual, so the object must be deleted as its
// concrete type. Null is accepted.
QEL_EXPORT void DeleteQelImg(IQelImg* image) { delete static_cast<CQelImg*>(image); }

QEL_EXPORT int QelImage_GetVersion(float* version, char* build, int size) {
  if (version != nullptr) *version = 1.0f;
  if (build != nullptr && size > 0) {
    std::strncpy(build, "QelImage 1.0", static_cast<size_t>(size) - 1);
    build[size - 1] = 0;
  }
  return 1;
}

// ---- The picture window.
namespace {

// Frames are decoded up front by LoadFile; Play arms a timer, OnTimer advances m_current and
// OnPaint draws that frame. Loading works before Create, but Play needs both a window and a
// picture.
class CQelPicture final : public CWnd, public IQelGP {
 public:
  int Create(HWND parent, const RECT& rect, UINT id, DWORD style) override {
    // One object owns one window, so a second Create is refused while the first exists.
    if (m_hWnd || !parent) return 0;
    LPCSTR cls = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW));
    // WS_POPUP cannot be combined with WS_CHILD, so it is removed. For a child window the menu
    // argument carries the child id.
    return CWnd::CreateEx(0, cls, "", (style & ~WS_POPUP) | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) ? 1 : 0;
  }

  int LoadFile(const char* path) override {
    if (path == nullptr || *path == 0) return 0;
    QImageReader reader(OsPath(path));
    // The file's content decides the format, so a wrong extension does no harm.
    reader.setDecideFormatFromContent(true);
    std::vector<QImage> frames;
    std::vector<int> delays;
    for (;;) {
      QImage f = reader.read();
      // A null image marks the end of the frames or a decoding error; frames read before it are
      // kept.
      if (f.isNull()) break;
      frames.push_back(f.convertToFormat(QImage::Format_ARGB32_Premultiplied));
      // A frame without a delay (or a still picture) stays a tenth of a second.
      int d = reader.nextImageDelay();
      delays.push_back(d > 0 ? d : 100);
      if (!reader.supportsAnimation()) break;
    }
    if (frames.empty()) return 0;   // a failed load keeps the picture held before
    // The old timer must end before the frames are replaced, and m_current returns to 0 so that it
    // is a valid index into the new lists. An animation stays still until Play is called again.
    Stop();
    m_frames = std::move(frames);
    m_delays = std::move(delays);
    m_current = 0;
    if (m_hWnd) Invalidate(FALSE);
    return 1;
  }

  int GetWidth() override { return m_frames.empty() ? 0 : m_frames[0].width(); }
  int GetHeight() override { return m_frames.empty() ? 0 : m_frames[0].height(); }

  int Play() override {
    if (!m_hWnd || m_frames.empty()) return 0;
    ShowWindow(SW_SHOWNA);
    m_playing = true;
    // Playing goes on from the current frame, so Play after Stop resumes. A single frame needs no
    // timer.
    if (m_frames.size() > 1) SetTimer(kFrameTimer, static_cast<UINT>(m_delays[m_current]), nullptr);
    Invalidate(FALSE);
    return 1;
  }

  void Stop() override {
    m_playing = false;
    if (m_hWnd) KillTimer(kFrameTimer);
  }

  void Hide() override {
    Stop();
    if (m_hWnd) ShowWindow(SW_HIDE);
  }

  HWND GetHwnd() override { return m_hWnd; }

  size_t CurrentFrame() const { return m_current; }

 protected:
  afx_msg void OnPaint() {
    // Constructed before the empty check because it validates the window; without it WM_PAINT
    // would keep coming back.
    CPaintDC dc(this);
    RECT cr;
    GetClientRect(&cr);
    dc.FillSolidRect(&cr, GetSysColor(COLOR_BTNFACE));
    if (m_frames.empty()) return;
    const QImage& f = m_frames[m_current];
    RECT to{0, 0, f.width(), f.height()}, from{0, 0, f.width(), f.height()};
    dc.QelDrawImage(f, to, from);
  }
  // OnPaint fills the whole client area itself, so erasing first would only add flicker.
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR id) {
    // A timer message already queued can still arrive after Stop, so the playing flag is tested as
    // well as the id.
    if (id != kFrameTimer || !m_playing || m_frames.size() < 2) return;
    m_current = (m_current + 1) % m_frames.size();
    // Setting the same timer id again replaces its interval, giving each frame its own delay. With
    // delays 50 and 200, frame 1 stays 200 ms, then the index wraps to frame 0 for 50 ms.
    SetTimer(kFrameTimer, static_cast<UINT>(m_delays[m_current]), nullptr);
    Invalidate(FALSE);
  }
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT_PTR kFrameTimer = 1;
  std::vector<QImage> m_frames;
  // Milliseconds, one entry for each entry of m_frames; the two lists are filled and replaced
  // together.
  std::vector<int> m_delays;
  size_t m_current = 0;
  bool m_playing = false;
};

BEGIN_MESSAGE_MAP(CQelPicture, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
END_MESSAGE_MAP()

}  // namespace

QEL_EXPORT IQelGP* NewGP() { return new CQelPicture; }

QEL_EXPORT void DeleteGP(IQelGP* picture) {
  // IQelGP is the second base, so the cast may shift the pointer; null stays null.
  auto* p = static_cast<CQelPicture*>(picture);
  if (p == nullptr) return;
  // The window goes first, while the object that handles its messages still exists.
  if (p->m_hWnd) p->DestroyWindow();
  delete p;
}
