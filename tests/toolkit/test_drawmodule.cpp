// The drawing module: colour arithmetic, bitmaps of a resource module by name and number (sizes,
// drawing, regions), skin colours of the RT_HTML colour text, gradients, the last-error box, and
// the memory DC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "platform/wnd/msgbox.h"
#include "platform/win/winuser.h"
#include "toolkit/drawmodule.h"
#include "toolkit/memdc.h"
#include "toolkit_canvas.h"

namespace {

// Checks the static functions of CDrawModule and the memory DC by their results: returned colours
// and sizes, and pixels read back from a small Canvas. Functions that take just a bitmap name or
// number search the current resource handle, so their fixture sets it to a test module and
// restores it later. GetSkinColor is handed its module instead, which lets the program's own
// library be checked without touching that handle.
TEST(DrawModuleColours, ChannelArithmetic) {
  // a * p / 100 + b * (100 - p) / 100 per channel, each term multiply-divided.
  EXPECT_EQ(CDrawModule::BlendColor(RGB(200, 100, 0), 25, RGB(0, 100, 200)), RGB(50, 100, 150));
  EXPECT_EQ(CDrawModule::BlendColor(RGB(255, 255, 255), 100, RGB(0, 0, 0)), RGB(255, 255, 255));
  EXPECT_EQ(CDrawModule::BlendColor(RGB(255, 255, 255), 0, RGB(1, 2, 3)), RGB(1, 2, 3));
  // Each 1.5 is rounded to 2 before the sum; adding first would give 3.
  EXPECT_EQ(CDrawModule::BlendColor(RGB(3, 0, 0), 50, RGB(3, 0, 0)), RGB(4, 0, 0));  // 1.5 + 1.5
  // Each channel loses its own share, c * 18 / 255 rounded: 250 loses 18 and 100 loses 7.
  EXPECT_EQ(CDrawModule::DarkenColor(18, RGB(250, 100, 0)), RGB(232, 93, 0));
  EXPECT_EQ(CDrawModule::DarkenColor(255, RGB(250, 100, 9)), RGB(0, 0, 0));
  // The mirror of darkening: a channel gains 18 / 255 of its distance to 255, so 10 gains 17, 0
  // gains 18 and 255 stays.
  EXPECT_EQ(CDrawModule::LightenColor(18, RGB(10, 255, 0)), RGB(27, 255, 18));
  EXPECT_EQ(CDrawModule::LightenColor(255, RGB(10, 20, 30)), RGB(255, 255, 255));
  // The plain mean, (10 + 20 + 33) / 3 = 21, with no weights for the eye.
  EXPECT_EQ(CDrawModule::GrayColor(RGB(10, 20, 33)), RGB(21, 21, 21));
}

// Makes the test module the current resource handle for each test. One test sets the handle to
// null itself and relies on TearDown to restore it.
class DrawModuleResources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_module = LoadLibraryA("ToolkitTestRes.dll"); }
  void SetUp() override {
    ASSERT_NE(s_module, nullptr) << QelLastModuleError();
    m_previous = AfxGetResourceHandle();
    AfxSetResourceHandle(s_module);
  }
  void TearDown() override { AfxSetResourceHandle(m_previous); }

  static HMODULE s_module;
  HINSTANCE m_previous = nullptr;
};
HMODULE DrawModuleResources::s_module = nullptr;

TEST_F(DrawModuleResources, BitmapSizesByNameAndNumber) {
  EXPECT_EQ(CDrawModule::GetBitmapSize("SKIN_TEST"), CSize(8, 6));   // a PNG picture
  // Names are found whatever their case.
  EXPECT_EQ(CDrawModule::GetBitmapSize("skin_test"), CSize(8, 6));
  EXPECT_EQ(CDrawModule::GetBitmapSize(301u), CSize(3, 2));          // a bitmap resource
  // A missing name or number gives an empty size, which callers can test for.
  EXPECT_EQ(CDrawModule::GetBitmapSize("MISSING"), CSize(0, 0));
  EXPECT_EQ(CDrawModule::GetBitmapSize(302u), CSize(0, 0));
  AfxSetResourceHandle(nullptr);
  EXPECT_EQ(CDrawModule::GetBitmapSize("SKIN_TEST"), CSize(0, 0));
}

TEST_F(DrawModuleResources, DrawsWholePartlyAndStretched) {
  Canvas c(40, 30);
  EXPECT_EQ(CDrawModule::DrawBitmap(&c.dc, "SKIN_TEST", 5, 5), CSize(8, 6));
  // Picture pixel (2, 1) lands at (7, 6), as the picture's corner is at (5, 5).
  EXPECT_EQ(c.At(5 + 2, 5 + 1), RGB(255, 0, 0));
  EXPECT_EQ(c.At(5 + 0, 5 + 0), RGB(0, 255, 0));
  EXPECT_EQ(c.At(5 + 0, 5 + 5), RGB(0, 0, 255));
  EXPECT_EQ(c.At(5 + 8, 5), kTestBack);

  Canvas s(40, 30);
  // Doubled in both directions: picture pixel (2, 1) covers the square from (4, 2), and (0, 5)
  // covers the one from (0, 10), where (1, 11) lies.
  EXPECT_EQ(CDrawModule::DrawBitmap(&s.dc, "SKIN_TEST", 0, 0, 16, 12), CSize(16, 12));
  EXPECT_EQ(s.At(4, 2), RGB(255, 0, 0));
  EXPECT_EQ(s.At(1, 11), RGB(0, 0, 255));
  EXPECT_EQ(s.At(16, 0), kTestBack);

  CBitmap bmp;
  ASSERT_TRUE(bmp.Attach(CDrawModule::LoadResBitmap(MAKEINTRESOURCE(301))));
  Canvas p(20, 20);
  // Target (1, 1), source from (1, 0); -1 means the rest of the picture. The bitmap is 3 x 2, so 2
  // x 2 pixels remain.
  EXPECT_EQ(CDrawModule::DrawBitmapPart(&p.dc, &bmp, 1, 1, 1, 0, -1, -1), CSize(2, 2));
  EXPECT_EQ(p.At(1, 1), RGB(40, 50, 60));
  EXPECT_EQ(p.At(2, 2), RGB(7, 8, 9));
  EXPECT_EQ(p.At(3, 1), kTestBack);
  EXPECT_EQ(CDrawModule::DrawBitmap(&p.dc, "MISSING", 0, 0), CSize(0, 0));
  // The cast picks the CBitmap overload, as a bare nullptr could also be a name.
  EXPECT_EQ(CDrawModule::DrawBitmap(&p.dc, static_cast<CBitmap*>(nullptr), 0, 0), CSize(0, 0));
}

TEST_F(DrawModuleResources, RegionLeavesOutTheTransparentColour) {
  HRGN h = CDrawModule::BitmapToRegion("SKIN_TEST", RGB(0, 255, 0));
  ASSERT_NE(h, nullptr);
  CRgn rgn;
  // The CRgn takes over the handle that BitmapToRegion made.
  rgn.Attach(h);
  // Two parts are not green: a block over x 2 to 5 and y 1 to 2, and the pixel (0, 5). The other
  // points lie just outside them.
  const struct { int x, y; BOOL in; } points[] = {
      {2, 1, TRUE}, {5, 2, TRUE}, {6, 1, FALSE}, {1, 1, FALSE}, {2, 3, FALSE},
      {0, 5, TRUE}, {1, 5, FALSE}, {0, 0, FALSE}};
  for (const auto& p : points) EXPECT_EQ(rgn.PtInRegion(p.x, p.y), p.in) << p.x << "," << p.y;
  CRect box;
  rgn.GetRgnBox(&box);
  // Left and bottom come from the single pixel, top and right from the block; right and bottom are
  // exclusive.
  EXPECT_EQ(box, CRect(0, 1, 6, 6));
  EXPECT_EQ(CDrawModule::BitmapToRegion("MISSING", 0), nullptr);

  // Nothing transparent: the whole picture.
  HRGN all = CDrawModule::BitmapToRegion("SKIN_TEST", RGB(1, 2, 3));
  CRgn whole;
  whole.Attach(all);
  CRgn rect;
  rect.CreateRectRgn(0, 0, 8, 6);
  EXPECT_TRUE(whole.EqualRgn(&rect));
}

TEST_F(DrawModuleResources, SkinColoursByKeyAndIndex) {
  // Index -1 reads a key with a single value, 0 and up an entry of a list. Asking the wrong way,
  // or for an empty entry, gives 0, the same result as for a missing key, so a caller cannot tell
  // that from black.
  const struct { const char* key; int index; COLORREF value; } cases[] = {
      {"Plain", -1, 0x00123456},  {"PLAIN", -1, 0x00123456}, {"spaced_key", -1, 0x0000FF},
      {"Decimal", -1, 65280},     {"Indexed", 0, 1},          {"Indexed", 2, 0x30},
      {"Indexed", 1, 0},          {"Indexed", -1, 0},         {"Missing", -1, 0},
      {"Plain", 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(CDrawModule::GetSkinColor(s_module, "IDR_COLOR", c.key, c.index), c.value)
        << c.key << " " << c.index;
  EXPECT_EQ(CDrawModule::GetSkinColor(s_module, "IDR_OTHER", "Plain", -1), 0u);
  EXPECT_EQ(CDrawModule::GetSkinColor(nullptr, "IDR_COLOR", "Plain", -1), 0u);
  EXPECT_EQ(CDrawModule::GetSkinColor(s_module, "IDR_COLOR", nullptr, -1), 0u);
}

TEST(DrawModuleSkin, TheResourceLibraryHoldsTheProgramsColours) {
  HMODULE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  ASSERT_NE(lib, nullptr) << QelLastModuleError();
  // 0 is the result for a missing key, so a nonzero value proves that the entry is there.
  EXPECT_NE(CDrawModule::GetSkinColor(lib, "IDR_COLOR", "CONTROLBAR_BK", -1), 0u);
  EXPECT_NE(CDrawModule::GetSkinColor(lib, "IDR_COLOR", "Tree_MyScrollBar", 0), 0u);
  FreeLibrary(lib);
}

TEST(DrawModuleFills, GradientsRunTopDownOrLeftToRight) {
  Canvas v(10, 20);
  // The last argument is the direction: 0 runs down the rows, 1 along the columns.
  CDrawModule::GradientRect(&v.dc, CRect(0, 0, 10, 20), RGB(0, 0, 0), RGB(200, 100, 0), 0);
  EXPECT_EQ(v.At(5, 0), RGB(0, 0, 0));
  EXPECT_EQ(v.At(0, 10), v.At(9, 10));
  // The last row need not reach the end colour exactly, so the check asks for more than 180 of
  // 200.
  EXPECT_GT(GetRValue(v.At(5, 19)), 180);
  EXPECT_GT(GetRValue(v.At(5, 15)), GetRValue(v.At(5, 5)));
  Canvas h(20, 10);
  CDrawModule::GradientRect(&h.dc, CRect(0, 0, 20, 10), RGB(0, 0, 0), RGB(0, 0, 250), 1);
  EXPECT_EQ(h.At(0, 5), RGB(0, 0, 0));
  EXPECT_EQ(h.At(10, 0), h.At(10, 9));
  EXPECT_GT(GetBValue(h.At(19, 5)), 220);

  Canvas l(80, 20);
  // Set to OPAQUE so that a label which left its own text mode behind would be noticed.
  l.dc.SetBkMode(OPAQUE);
  // Both gradient ends are black like the canvas, so the ink found is the text alone. Lying
  // between 20 and 60 of 80 shows that it is centred.
  CDrawModule::DrawGradientLabel(&l.dc, CRect(0, 0, 80, 20), "88", RGB(0, 0, 0), RGB(0, 0, 0),
                                 RGB(255, 255, 255));
  QRect ink = l.Ink(kTestBack);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GT(ink.left(), 20);
  EXPECT_LT(ink.right(), 60);
  EXPECT_EQ(l.dc.GetBkMode(), OPAQUE);
}

TEST(DrawModuleSystem, LastErrorBox) {
  std::vector<std::pair<std::string, UINT>> boxes;
  QelSetMessageBoxHook([&](HWND, LPCSTR text, LPCSTR, UINT type) {
    boxes.emplace_back(text ? text : "", type);
    return IDOK;
  });
  SetLastError(0);
  CDrawModule::ShowLastError();
  // Error 0 means no error, so no box is shown.
  EXPECT_TRUE(boxes.empty());
  SetLastError(0x1F);
  CDrawModule::ShowLastError();
  // Removed before the ASSERT below, which may return early: the hook refers to the local vector
  // and must not outlive it.
  QelSetMessageBoxHook(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, "Error message 0x1f not found");
  EXPECT_EQ(boxes[0].second & MB_ICONMASK, MB_ICONINFORMATION);
  EXPECT_EQ(CDrawModule::GetOsVersion(), 1);
}

TEST(MemDC, CopiesItsPictureWhenDestroyed) {
  Canvas c(40, 30);
  c.dc.FillSolidRect(0, 0, 40, 30, RGB(1, 2, 3));
  {
    // The memory DC keeps the target's coordinates: (10, 5) is its first pixel, and (29, 24) its
    // last, as right and bottom are exclusive.
    CMemDC mem(&c.dc, CRect(10, 5, 30, 25));
    ASSERT_TRUE(mem.IsValid());
    EXPECT_EQ(mem.GetPixel(15, 10), RGB(1, 2, 3));   // starts as the target's picture
    mem.FillSolidRect(12, 6, 4, 4, RGB(200, 0, 0));  // the target's coordinates
    mem->SetPixelV(29, 24, RGB(0, 200, 0));
    // The target keeps its old pixels until the block ends and the destructor copies the picture
    // over.
    EXPECT_EQ(c.At(12, 6), RGB(1, 2, 3));
  }
  EXPECT_EQ(c.At(12, 6), RGB(200, 0, 0));
  EXPECT_EQ(c.At(15, 9), RGB(200, 0, 0));
  EXPECT_EQ(c.At(29, 24), RGB(0, 200, 0));
  EXPECT_EQ(c.At(11, 6), RGB(1, 2, 3));

  // An empty rectangle or a null target leaves the object invalid, and destroying it must still
  // work.
  CMemDC none(&c.dc, CRect(5, 5, 5, 9));
  EXPECT_FALSE(none.IsValid());
  CMemDC nothing(nullptr);
  EXPECT_FALSE(nothing.IsValid());
}

}  // namespace
