// Image lists: images cut from bitmaps masked by a colour or a mask bitmap, icons, drawing with
// the ILD_* styles onto a memory DC, icons extracted, replacing, removing and stale handles.
#include <gtest/gtest.h>

#include <QImage>

#include <vector>

#include "ctltestapp.h"
#include "platform/ctl/imagelist.h"
#include "platform/gdi/gdi.h"
#include "platform/wnd/winapi.h"

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A bitmap of n 16 x 16 cells: cell k is filled with colors[k] except its left 4 columns, which
// are magenta (the mask colour).
void MakeStrip(CBitmap& bmp, const std::vector<COLORREF>& colors) {
  int w = 16 * static_cast<int>(colors.size());
  std::vector<uint32_t> bits(static_cast<size_t>(w) * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < w; ++x) {
      COLORREF c = (x % 16) < 4 ? kMagenta : colors[static_cast<size_t>(x / 16)];
      bits[static_cast<size_t>(y * w + x)] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  ASSERT_TRUE(bmp.CreateBitmap(w, 16, 1, 32, bits.data()));
}

class ImageListTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureQApp();
    dc.CreateCompatibleDC(nullptr);
    target.CreateBitmap(64, 32, 1, 32, nullptr);
    old = dc.SelectObject(&target);
    Clear(RGB(0, 0, 200));
  }
  void TearDown() override { dc.SelectObject(old); }
  void Clear(COLORREF c) {
    RECT r{0, 0, 64, 32};
    CBrush br(c);
    dc.FillRect(&r, &br);
  }
  CDC dc;
  CBitmap target;
  CBitmap* old = nullptr;
};

TEST_F(ImageListTest, AMaskColourMakesPixelsTransparentWhenDrawn) {
  CImageList list;
  ASSERT_TRUE(list.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2));
  CBitmap strip;
  MakeStrip(strip, {RGB(255, 0, 0), RGB(0, 255, 0)});
  EXPECT_EQ(list.Add(&strip, kMagenta), 0);  // one image a cell, the first index returned
  EXPECT_EQ(list.GetImageCount(), 2);
  ASSERT_TRUE(list.Draw(&dc, 1, CPoint(10, 4), ILD_TRANSPARENT));
  EXPECT_EQ(dc.GetPixel(10 + 2, 8), RGB(0, 0, 200));   // masked: the background shows
  EXPECT_EQ(dc.GetPixel(10 + 8, 8), RGB(0, 255, 0));
  EXPECT_EQ(dc.GetPixel(10 + 8, 4 + 16), RGB(0, 0, 200));  // outside the cell untouched
  // ILD_NORMAL with a background colour fills the transparent part with it.
  list.SetBkColor(RGB(10, 20, 30));
  list.Draw(&dc, 0, CPoint(40, 4), ILD_NORMAL);
  EXPECT_EQ(dc.GetPixel(40 + 1, 8), RGB(10, 20, 30));
  EXPECT_EQ(dc.GetPixel(40 + 9, 8), RGB(255, 0, 0));
  // ILD_MASK draws the mask: black where the image is, white where it is transparent.
  list.Draw(&dc, 0, CPoint(40, 4), ILD_MASK);
  EXPECT_EQ(dc.GetPixel(40 + 1, 8), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(40 + 9, 8), RGB(0, 0, 0));
  // A list without ILC_MASK keeps every pixel.
  CImageList opaque;
  opaque.Create(16, 16, ILC_COLOR24, 1, 1);
  opaque.Add(&strip, kMagenta);
  opaque.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT);
  EXPECT_EQ(dc.GetPixel(1, 1), kMagenta);
}

TEST_F(ImageListTest, SelectedImagesAreDitheredWithTheHighlightAndMasksMayBeBitmaps) {
  CImageList list;
  list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  CBitmap strip;
  MakeStrip(strip, {RGB(255, 0, 0)});
  // A mask bitmap: white marks the transparent pixels (here the right half).
  std::vector<uint32_t> m(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) m[static_cast<size_t>(y * 16 + x)] = x >= 8 ? 0xFFFFFFu : 0;
  CBitmap mask;
  mask.CreateBitmap(16, 16, 1, 32, m.data());
  ASSERT_EQ(list.Add(&strip, &mask), 0);
  list.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT);
  EXPECT_EQ(dc.GetPixel(1, 1), kMagenta);              // the colour mask is not used now
  EXPECT_EQ(dc.GetPixel(10, 1), RGB(0, 0, 200));
  Clear(RGB(0, 0, 200));
  list.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT | ILD_SELECTED);
  COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(dc.GetPixel(6, 2), hl);                    // every other pixel
  EXPECT_EQ(dc.GetPixel(7, 2), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(11, 2), RGB(0, 0, 200));       // transparent stays so
}

TEST_F(ImageListTest, IconsGoInAndComeOutWithTheirTransparency) {
  CImageList list;
  list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  QImage pic(32, 32, QImage::Format_ARGB32);
  pic.fill(Qt::transparent);
  for (int y = 0; y < 32; ++y)
    for (int x = 16; x < 32; ++x) pic.setPixel(x, y, qRgb(0, 128, 0));
  HICON icon = QelCreateIcon(pic);
  EXPECT_EQ(list.Add(icon), 0);  // scaled to the cell
  HICON out = list.ExtractIcon(0);
  QImage back = QelIconImage(out);
  ASSERT_EQ(back.width(), 16);
  EXPECT_EQ(qAlpha(back.pixel(2, 8)), 0);
  EXPECT_EQ(back.pixel(12, 8) & 0xFFFFFF, 0x008000u);
  DestroyIcon(out);
  DestroyIcon(icon);

  IMAGEINFO info{};
  ASSERT_TRUE(list.GetImageInfo(0, &info));
  BITMAP bm{};
  GetObject(info.hbmImage, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 16);
  EXPECT_TRUE(info.hbmMask);
  EXPECT_EQ(info.rcImage.right, 16);
}

TEST_F(ImageListTest, ReplaceRemoveCopyAndStaleHandles) {
  CImageList list;
  list.Create(16, 16, ILC_COLOR24 | ILC_MASK, 3, 3);
  CBitmap strip;
  MakeStrip(strip, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)});
  list.Add(&strip, kMagenta);
  CBitmap one;
  MakeStrip(one, {RGB(9, 9, 9)});
  EXPECT_TRUE(list.Replace(1, &one, nullptr));
  EXPECT_EQ(QelImageListImage(list, 1).pixel(8, 8) & 0xFFFFFF, 0x090909u);
  EXPECT_TRUE(list.Copy(0, 2, ILCF_SWAP));
  EXPECT_EQ(QelImageListImage(list, 0).pixel(8, 8) & 0xFFFFFF, 0x0000FFu);
  EXPECT_TRUE(list.Remove(1));
  EXPECT_EQ(list.GetImageCount(), 2);
  EXPECT_FALSE(list.Remove(5));
  EXPECT_FALSE(list.Draw(&dc, 7, CPoint(0, 0), ILD_NORMAL));
  EXPECT_TRUE(list.Remove(-1));
  EXPECT_EQ(list.GetImageCount(), 0);

  HIMAGELIST h = list.m_hImageList;
  EXPECT_TRUE(list.DeleteImageList());
  EXPECT_EQ(ImageList_GetImageCount(h), 0);
  EXPECT_FALSE(ImageList_Draw(h, 0, dc.GetSafeHdc(), 0, 0, ILD_NORMAL));
  EXPECT_EQ(CImageList::FromHandle(h), nullptr);
  // A new list may be made in the same object.
  EXPECT_TRUE(list.Create(8, 8, ILC_COLOR24, 1, 1));
}

}  // namespace
