// Pictures: bitmaps saved to and loaded from BMP and PNG files, device-independent bits, and the
// imaging library's stand-in (start-up, encoders, images from files, saving, drawing on a DC).
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdiplus.h"
#include "platform/sys/codepage.h"
#include "platform/sys/files.h"

namespace {

class ImagesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    root = QelSystemPath(dir.path().toStdString());   // the system's form: GB, "\"
    if (root.empty() || root.back() != '\\') root += '\\';
    win = QImage(64, 48, QImage::Format_RGB32);
    win.fill(0xFFFFFFFFu);
    dc.QelAttachImage(&win, QRect());
  }
  void TearDown() override { dc.QelDetachImage(); }
  // A bitmap with a few known pixels.
  void MakePicture(CBitmap* bmp) {
    ASSERT_TRUE(bmp->CreateCompatibleBitmap(&dc, 20, 10));
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap* old = mem.SelectObject(bmp);
    mem.FillSolidRect(0, 0, 20, 10, RGB(10, 20, 30));
    mem.SetPixel(0, 0, RGB(255, 0, 0));
    mem.SetPixel(19, 9, RGB(0, 0, 255));
    mem.SelectObject(old);
  }
  std::u16string Wide(const std::string& gb) { return QelToUtf16(gb, CP_GB); }

  QTemporaryDir dir;
  std::string root;
  QImage win;
  CDC dc;
};

}  // namespace

TEST_F(ImagesTest, BitmapFilesRoundTrip) {
  CBitmap bmp;
  MakePicture(&bmp);
  for (const char* name : {"pic.bmp", "pic.png"}) {
    std::string path = root + "行情" + "\\" + name;
    QDir().mkpath(QString::fromStdString(QelOsPath(root + "行情")));
    ASSERT_TRUE(QelSaveBitmapFile(bmp, path.c_str())) << name;
    // Found without case, as the layer's files are.
    std::string upper = root + "行情\\" + (std::strcmp(name, "pic.bmp") == 0 ? "PIC.BMP" : "Pic.Png");
    CBitmap back;
    ASSERT_TRUE(back.QelLoadFile(upper.c_str())) << name;
    BITMAP bm{};
    back.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 20);
    EXPECT_EQ(bm.bmHeight, 10);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    mem.SelectObject(&back);
    EXPECT_EQ(mem.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(mem.GetPixel(19, 9), RGB(0, 0, 255));
    EXPECT_EQ(mem.GetPixel(5, 5), RGB(10, 20, 30));
  }
  // BMP files are written with 24-bit rows.
  QFile raw(QString::fromStdString(QelOsPath(root + "行情\\pic.bmp")));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  QByteArray head = raw.read(30);
  ASSERT_EQ(head.size(), 30);
  EXPECT_EQ(head[0], 'B');
  EXPECT_EQ(head[28], 24);   // biBitCount
  EXPECT_EQ(QelLoadBitmapFile((root + "missing.bmp").c_str()), nullptr);
  // A window's picture, rendered to an image, saved as PNG.
  QImage shot(16, 8, QImage::Format_RGB32);
  shot.fill(qRgb(1, 2, 3));
  ASSERT_TRUE(QelSaveImageFile(shot, (root + "window.png").c_str()));
  EXPECT_EQ(QImage(QString::fromStdString(QelOsPath(root + "window.png"))).pixel(5, 5), qRgb(1, 2, 3));
  EXPECT_FALSE(QelSaveImageFile(shot, (root + "window.xyz").c_str()));
  EXPECT_FALSE(QelSaveBitmapFile(nullptr, (root + "x.bmp").c_str()));
}

TEST_F(ImagesTest, DibBitsBottomUp) {
  CBitmap bmp;
  MakePicture(&bmp);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  ASSERT_TRUE(GetDIBits(dc.m_hDC, bmp, 0, 0, nullptr, &bi, DIB_RGB_COLORS));
  EXPECT_EQ(bi.bmiHeader.biWidth, 20);
  EXPECT_EQ(bi.bmiHeader.biHeight, 10);
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  std::vector<uint8_t> bits(size_t(((20 * 24 + 31) / 32) * 4 * 10));
  EXPECT_EQ(GetDIBits(dc.m_hDC, bmp, 0, 10, bits.data(), &bi, DIB_RGB_COLORS), 10);
  int stride = ((20 * 24 + 31) / 32) * 4;
  // Row 0 of the bits is the bottom row; pixels are blue, green, red.
  EXPECT_EQ(bits[size_t(19 * 3)], 255);                 // (19, 9) blue
  EXPECT_EQ(bits[size_t(9 * stride + 2)], 255);         // (0, 0) red
  // Back into another bitmap.
  CBitmap copy;
  copy.CreateCompatibleBitmap(&dc, 20, 10);
  EXPECT_EQ(SetDIBits(dc.m_hDC, copy, 0, 10, bits.data(), &bi, DIB_RGB_COLORS), 10);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  mem.SelectObject(&copy);
  EXPECT_EQ(mem.GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(mem.GetPixel(19, 9), RGB(0, 0, 255));
}

TEST_F(ImagesTest, ImagingLibraryLoadsSavesAndDraws) {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput in;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &in, nullptr), Gdiplus::Ok);
  EXPECT_NE(token, 0u);

  // The encoder for PNG found by its type, as the system looks it up.
  UINT count = 0, size = 0;
  ASSERT_EQ(Gdiplus::GetImageEncodersSize(&count, &size), Gdiplus::Ok);
  std::vector<uint8_t> buf(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buf.data());
  ASSERT_EQ(Gdiplus::GetImageEncoders(count, size, codecs), Gdiplus::Ok);
  const CLSID* png = nullptr;
  for (UINT i = 0; i < count; ++i)
    if (std::u16string_view(reinterpret_cast<const char16_t*>(codecs[i].MimeType)) == u"image/png") png = &codecs[i].Clsid;
  ASSERT_NE(png, nullptr);

  // A picture with transparency, written by Qt, read by the library.
  QImage pic(8, 4, QImage::Format_ARGB32);
  pic.fill(qRgba(255, 0, 0, 255));
  for (int x = 4; x < 8; ++x)
    for (int y = 0; y < 4; ++y) pic.setPixel(x, y, qRgba(0, 0, 255, 0));
  std::string src = root + "src.png";
  ASSERT_TRUE(pic.save(QString::fromStdString(QelOsPath(src)), "PNG"));
  std::u16string wsrc = Wide(src);
  std::unique_ptr<Gdiplus::Image> img(Gdiplus::Image::FromFile(reinterpret_cast<const WCHAR*>(wsrc.c_str())));
  ASSERT_EQ(img->GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(img->GetWidth(), 8u);
  EXPECT_EQ(img->GetHeight(), 4u);

  {
    Gdiplus::Graphics g(dc.m_hDC);
    EXPECT_EQ(g.DrawImage(img.get(), 10, 10), Gdiplus::Ok);
  }
  EXPECT_EQ(win.pixel(11, 11), qRgb(255, 0, 0));
  EXPECT_EQ(win.pixel(15, 11), qRgb(255, 255, 255));   // transparent part keeps the window

  // Saved again as PNG under a new name; an unknown encoder is refused.
  std::u16string wout = Wide(root + "out.png");
  EXPECT_EQ(img->Save(reinterpret_cast<const WCHAR*>(wout.c_str()), png), Gdiplus::Ok);
  QImage back(QString::fromStdString(QelOsPath(root + "out.png")));
  EXPECT_EQ(back.size(), QSize(8, 4));
  CLSID bogus{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_NE(img->Save(reinterpret_cast<const WCHAR*>(wout.c_str()), &bogus), Gdiplus::Ok);

  // A bitmap handle through the library to a PNG: the picture-export road.
  CBitmap bmp;
  MakePicture(&bmp);
  Gdiplus::Bitmap fromBmp(static_cast<HBITMAP>(bmp), nullptr);
  EXPECT_EQ(fromBmp.GetWidth(), 20u);
  std::u16string wexp = Wide(root + "export.png");
  EXPECT_EQ(fromBmp.Save(reinterpret_cast<const WCHAR*>(wexp.c_str()), png), Gdiplus::Ok);
  QImage exported(QString::fromStdString(QelOsPath(root + "export.png")));
  EXPECT_EQ(exported.pixel(0, 0), qRgb(255, 0, 0));

  std::u16string wmissing = Wide(root + "none.png");
  Gdiplus::Image missing(reinterpret_cast<const WCHAR*>(wmissing.c_str()));
  EXPECT_EQ(missing.GetLastStatus(), Gdiplus::FileNotFound);
  EXPECT_EQ(missing.GetWidth(), 0u);
  Gdiplus::GdiplusShutdown(token);
}
