// The toolkit's image lists of the resource library: each list's cells and count, its pictures
// drawn masked, the lists a module lacks, and a new resource module loaded afresh.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/sys/resource.h"
#include "tests/common/resourcelib.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/resimagelists.h"

namespace {

class ToolkitImages : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previous = AfxGetResourceHandle();
    ASSERT_TRUE(UseTestResourceLibrary());
    FreeToolkitImageLists();
  }
  void TearDown() override {
    FreeToolkitImageLists();
    AfxSetResourceHandle(m_previous);
  }
  HINSTANCE m_previous = nullptr;
};

TEST_F(ToolkitImages, EachListHasItsCellsAndDrawsItsPictures) {
  struct Case {
    int list, cx, cy, count, image;   // an image the program draws
  } cases[] = {{2, 12, 12, 12, 11}, {3, 16, 15, 16, 15}, {5, 30, 15, 4, 3}, {10, 12, 12, 4, 2},
               {11, 12, 12, 10, 9}};
  for (const Case& k : cases) {
    HIMAGELIST h = GetToolkitImageList(k.list);
    ASSERT_TRUE(h) << k.list;
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(h, &cx, &cy));
    EXPECT_EQ(k.cx, cx) << k.list;
    EXPECT_EQ(k.cy, cy) << k.list;
    EXPECT_EQ(k.count, ImageList_GetImageCount(h)) << k.list;
    // Masked: the background stays around the picture, which keeps to its cell at (10, 10).
    Canvas c(60, 40, 0xFF000000u);
    ASSERT_TRUE(DrawToolkitImage(&c.dc, k.list, k.image, 10, 10)) << k.list;
    const QRect ink = c.Ink(RGB(0, 0, 0));
    EXPECT_FALSE(ink.isEmpty()) << k.list;
    EXPECT_TRUE(QRect(10, 10, k.cx, k.cy).contains(ink)) << k.list;
    EXPECT_GT(ink.width() * ink.height(), k.cx * k.cy / 4) << k.list;
    EXPECT_FALSE(DrawToolkitImage(&c.dc, k.list, k.count, 10, 10)) << k.list;
    EXPECT_FALSE(DrawToolkitImage(&c.dc, k.list, -1, 10, 10)) << k.list;
  }
  // Each alert bell, each mine kind and each trading picture is a picture of its own.
  for (auto [list, a, b] : {std::tuple{10, 1, 3}, std::tuple{2, 0, 5}, std::tuple{11, 0, 1}, std::tuple{11, 4, 5}}) {
    Canvas one(12, 12), two(12, 12);
    ASSERT_TRUE(DrawToolkitImage(&one.dc, list, a, 0, 0));
    ASSERT_TRUE(DrawToolkitImage(&two.dc, list, b, 0, 0));
    EXPECT_NE(one.img, two.img) << list << ": " << a << " " << b;
  }
  EXPECT_EQ(nullptr, GetToolkitImageList(4));   // no list of the toolkit's
  Canvas c(20, 20);
  EXPECT_FALSE(DrawToolkitImage(&c.dc, 4, 0, 0, 0));
}

TEST_F(ToolkitImages, AnotherResourceModuleIsReadAfresh) {
  ASSERT_TRUE(GetToolkitImageList(3));
  // A module without the bitmaps: no list and nothing drawn.
  HMODULE bare = LoadLibraryA("ToolkitTestRes.dll");
  ASSERT_TRUE(bare);
  AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(bare));
  EXPECT_EQ(nullptr, GetToolkitImageList(3));
  Canvas c(20, 20);
  EXPECT_FALSE(DrawToolkitImage(&c.dc, 3, 15, 0, 0));
  EXPECT_TRUE(c.Ink(RGB(0, 0, 0)).isEmpty());
  AfxSetResourceHandle(nullptr);
  EXPECT_EQ(nullptr, GetToolkitImageList(3));
  // The library again: loaded again.
  ASSERT_TRUE(UseTestResourceLibrary());
  EXPECT_TRUE(GetToolkitImageList(3));
}

}  // namespace
