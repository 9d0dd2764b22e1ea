// The true-colour tool bar: its three lists cut from the test bitmaps 311 (normal), 312 (hot) and
// 313 (disabled), two 16 x 16 images each (a solid middle in a 3-pixel magenta frame), and the
// pictures the buttons draw from them.
#include <QImage>

#include "controls_env.h"
#include "platform/docview/docview.h"
#include "platform/sys/module.h"
#include "toolkit/truecolortoolbar.h"

namespace {

constexpr UINT kCmdA = 32801, kCmdB = 32802;
// The middles of the images, as the bitmaps were written.
constexpr COLORREF kNormal[2] = {RGB(200, 30, 40), RGB(30, 160, 60)};
constexpr COLORREF kHot[2] = {RGB(250, 200, 0), RGB(0, 200, 250)};
constexpr COLORREF kDisabled[2] = {RGB(120, 120, 130), RGB(90, 90, 100)};

class TrueColorToolBarTest : public ControlTest {
 protected:
  static void SetUpTestSuite() { s_module = LoadLibraryA("ToolkitTestRes.dll"); }
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_NE(s_module, nullptr);
    m_previous = AfxGetResourceHandle();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(s_module));
    frame = new CFrameWnd;   // deletes itself when its window goes
    ASSERT_TRUE(frame->Create(nullptr, "bars", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 80)));
    ASSERT_TRUE(bar.CreateEx(frame, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                             WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
    const UINT ids[] = {kCmdA, ID_SEPARATOR, kCmdB};
    ASSERT_TRUE(bar.SetButtons(ids, 3));
  }
  void TearDown() override {
    bar.DestroyWindow();
    if (frame->m_hWnd) frame->DestroyWindow();
    AfxSetResourceHandle(m_previous);
    ControlTest::TearDown();
  }
  // The bar set up as the frame lays it out.
  BOOL Load(int size) {
    BOOL ok = bar.LoadTrueColorToolBar(size, 311, 312, 313);
    frame->RecalcLayout();
    return ok;
  }
  // The colour drawn at (dx, dy) of the image of button `index`, which sits centred across the
  // button 3 pixels below its top.
  COLORREF Drawn(int index, int dx, int dy) {
    CRect r;
    bar.GetItemRect(index, &r);
    return Px(QelTest::RenderWindow(bar.m_hWnd), r.left + (r.Width() - 16) / 2 + dx, r.top + 3 + dy);
  }
  static HMODULE s_module;
  HINSTANCE m_previous = nullptr;
  CFrameWnd* frame = nullptr;
  CTrueColorToolBar bar;
};
HMODULE TrueColorToolBarTest::s_module = nullptr;

TEST_F(TrueColorToolBarTest, TheThreeListsHoldTheBitmapsImagesAtTheSize) {
  ASSERT_TRUE(Load(16));
  struct { CImageList* list; const COLORREF* middle; } lists[] = {
      {&bar.NormalImages(), kNormal}, {&bar.HotImages(), kHot}, {&bar.DisabledImages(), kDisabled}};
  for (auto& l : lists) {
    ASSERT_EQ(l.list->GetImageCount(), 2);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(*l.list, &cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    for (int i = 0; i < 2; ++i) {
      QImage img = QelImageListImage(*l.list, i);
      EXPECT_EQ(Px(img, 8, 8), l.middle[i]) << i;
      EXPECT_EQ(qAlpha(img.pixel(1, 1)), 0) << "the magenta frame is transparent";
    }
  }
  // The control draws from these lists, and the buttons are the image plus the bar's margins.
  EXPECT_EQ(bar.GetToolBarCtrl().GetImageList()->GetSafeHandle(), bar.NormalImages().GetSafeHandle());
  EXPECT_EQ(bar.GetToolBarCtrl().GetHotImageList()->GetSafeHandle(), bar.HotImages().GetSafeHandle());
  EXPECT_EQ(bar.GetToolBarCtrl().GetDisabledImageList()->GetSafeHandle(),
            bar.DisabledImages().GetSafeHandle());
  CRect r;
  bar.GetItemRect(0, &r);
  EXPECT_EQ(r.Size(), CSize(23, 23));
  // Another size cuts the same bitmap into that many images.
  ASSERT_TRUE(Load(8));
  EXPECT_EQ(bar.NormalImages().GetImageCount(), 4);
  EXPECT_EQ(Px(QelImageListImage(bar.NormalImages(), 2), 4, 8), kNormal[1]);
}

TEST_F(TrueColorToolBarTest, ButtonsDrawTheNormalHotAndDisabledPictures) {
  ASSERT_TRUE(Load(16));
  CRect r;
  bar.GetItemRect(2, &r);
  const COLORREF back = Px(QelTest::RenderWindow(bar.m_hWnd), r.right + 20, r.CenterPoint().y);
  EXPECT_EQ(Drawn(0, 8, 8), kNormal[0]);
  EXPECT_EQ(Drawn(2, 8, 8), kNormal[1]) << "the separator takes no image";
  EXPECT_EQ(Drawn(0, 1, 1), back) << "the bar shows through the frame";
  bar.GetItemRect(0, &r);
  QelTest::MouseMove(bar.m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
  EXPECT_EQ(Drawn(0, 8, 8), kHot[0]);
  EXPECT_EQ(Drawn(2, 8, 8), kNormal[1]);
  bar.SendMessage(WM_MOUSELEAVE, 0, 0);
  bar.GetToolBarCtrl().EnableButton(kCmdB, FALSE);
  EXPECT_EQ(Drawn(0, 8, 8), kNormal[0]);
  EXPECT_EQ(Drawn(2, 8, 8), kDisabled[1]);
}

TEST_F(TrueColorToolBarTest, AMissingBitmapOrABadSizeFailsAndLeavesTheBarAsItWas) {
  ASSERT_TRUE(Load(16));
  const HIMAGELIST before = bar.NormalImages().GetSafeHandle();
  struct { int size; UINT normal, hot, disabled; } bad[] = {
      {16, 399, 312, 313}, {16, 311, 399, 313}, {16, 311, 312, 399}, {0, 311, 312, 313},
      {-16, 311, 312, 313}};
  for (auto& b : bad) {
    EXPECT_FALSE(bar.LoadTrueColorToolBar(b.size, b.normal, b.hot, b.disabled))
        << b.size << " " << b.normal << " " << b.hot << " " << b.disabled;
    EXPECT_EQ(bar.NormalImages().GetSafeHandle(), before);
    EXPECT_EQ(bar.GetToolBarCtrl().GetImageList()->GetSafeHandle(), before);
  }
  EXPECT_EQ(Drawn(0, 8, 8), kNormal[0]);
  CTrueColorToolBar windowless;
  EXPECT_FALSE(windowless.LoadTrueColorToolBar(16, 311, 312, 313));
  EXPECT_EQ(windowless.NormalImages().GetSafeHandle(), nullptr);
}

}  // namespace
