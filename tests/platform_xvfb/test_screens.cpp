// The display's own picture (read back from the X server) of the layer's windows: a frame with a
// caption the layer draws, a menu bar, a tool bar and a status bar; the prompt of a menu item in
// the status bar while the menu is open; a window shaped by a bitmap; layered windows with a
// colour key and with per-pixel alpha.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QScreen>
#include <QWindow>

#include "platform/ctl/bars.h"
#include "platform/ctl/menu.h"
#include "platform/ctl/menutest.h"
#include "platform/docview/docview.h"
#include "platform/sys/module.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/golden.h"

namespace {

void EnsureQApp() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "qel_xvfb_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  QelNoteUiThread();
}

// Everything due is painted and the X server has shown it: the windows are exposed, their paints
// run and flushed. The display's picture is read on the same connection, after all of that.
void Settle() {
  QElapsedTimer t;
  t.start();
  for (;;) {
    QelFlushPaints();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    bool exposed = true;
    for (QWindow* w : QGuiApplication::topLevelWindows())
      if (w->isVisible() && !w->isExposed()) exposed = false;
    if ((exposed && t.elapsed() > 300) || t.elapsed() > 3000) break;
  }
  QCoreApplication::processEvents();
}

QImage Screen(const QRect& r) {
  Settle();
  return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
}

class ScreenTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureQApp();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      GTEST_SKIP() << "needs a real X server (scripts/ci/40-xvfb.sh)";
    static HINSTANCE res = reinterpret_cast<HINSTANCE>(LoadLibraryA(QEL_PROGRAM_DIR "/QelBarsTestRes.dll"));
    ASSERT_TRUE(res);
    AfxSetResourceHandle(res);
  }
  void TearDown() override { QelTest::Pump(); }
};

constexpr UINT kCmdOpen = 32771, kCmdSave = 32772;

// A frame that draws its own caption (its map has a frame handler), with the bars.
class CScreenFrame : public CFrameWnd {
public:
  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kCmdOpen, "Open");
    AppendMenuA(file, MF_STRING, kCmdSave, "Save");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
    ::SetMenu(m_hWnd, bar);
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER) ||
        !m_wndToolBar.LoadToolBar(410))
      return -1;
    static const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(ids, 2)) return -1;
    return 0;
  }
  afx_msg LRESULT OnNcHitTest(CPoint p) { return CFrameWnd::OnNcHitTest(p); }
  afx_msg void OnCmd(UINT) {}
  afx_msg BOOL OnEraseBkgnd(CDC* dc) {
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, RGB(255, 255, 255));
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CScreenFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_NCHITTEST()
  ON_WM_ERASEBKGND()
  ON_COMMAND_RANGE(kCmdOpen, kCmdSave, OnCmd)
END_MESSAGE_MAP()

CScreenFrame* MakeFrame(const QRect& r) {
  auto* f = new CScreenFrame;
  if (!f->Create(nullptr, "QelW", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                                      WS_MAXIMIZEBOX | WS_VISIBLE,
                 CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1)))
    return nullptr;
  f->SetActiveWindow();
  return f;
}

TEST_F(ScreenTest, AFrameWithItsBarsAndTheMenuPromptInTheStatusBar) {
  const QRect area(100, 80, 360, 220);
  CScreenFrame* frame = MakeFrame(area);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(MatchesGolden(Screen(area), "platform_xvfb/frame.png", 0.01));
  // The File menu open with its first item under the pointer: the item's prompt shows.
  QImage during;
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) -> UINT {
    RECT item{};
    GetMenuItemRect(info.hPopup, info.hMenu, 0, &item);
    POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ::ScreenToClient(info.hPopup, &p);
    QelTest::MouseMove(info.hPopup, p.x, p.y);
    during = Screen(QRect(area.topLeft(), QSize(area.width(), area.height() + 40)));
    return 0;
  });
  HMENU file = GetSubMenu(::GetMenu(frame->m_hWnd), 0);
  CRect fr;
  frame->GetWindowRect(&fr);
  TrackPopupMenu(file, TPM_LEFTALIGN | TPM_TOPALIGN, fr.left + 20, fr.top + 60, 0, frame->m_hWnd, nullptr);
  EXPECT_TRUE(MatchesGolden(during, "platform_xvfb/menuprompt.png", 0.01));
  QelMenuTest::Reset();
  frame->DestroyWindow();
}

// A frame the platform frames (no frame handler of its own), maximised where no window manager
// maximises it: it fills the work area, its menu bar at the top of the screen.
TEST_F(ScreenTest, AMaximisedPlatformFramedWindowKeepsItsMenuBarOnTheScreen) {
  auto* f = new CFrameWnd;
  ASSERT_TRUE(f->Create(nullptr, "QelW", WS_OVERLAPPEDWINDOW, CRect(50, 50, 450, 350)));
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_STRING, kCmdOpen, "Open");
  ::SetMenu(f->m_hWnd, bar);
  f->ShowWindow(SW_SHOWMAXIMIZED);
  Settle();
  RECT work{}, r{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  f->GetWindowRect(&r);
  EXPECT_EQ(work.left, r.left);
  EXPECT_EQ(work.top, r.top);
  EXPECT_EQ(work.right, r.right);
  EXPECT_EQ(work.bottom, r.bottom);
  RECT item{};
  GetMenuItemRect(f->m_hWnd, bar, 0, &item);
  EXPECT_GE(item.top, work.top);
  f->DestroyWindow();
}

// A picture: a red disc with a blue stripe on pure green, the green left out of the window.
class CShaped : public CWnd {
public:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    dc.FillSolidRect(0, 0, 120, 80, RGB(0, 255, 0));
    CBrush red(RGB(220, 30, 30));
    CBrush* old = dc.SelectObject(&red);
    dc.SelectStockObject(NULL_PEN);
    dc.Ellipse(10, 5, 110, 75);
    dc.SelectObject(old);
    dc.FillSolidRect(0, 36, 120, 8, RGB(30, 30, 220));
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CShaped, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

// The region of a bitmap's pixels that are not the key colour, row by row (the drawing module's
// way of shaping the login window and the keyboard wizard).
HRGN RegionOfBitmap(const QImage& img, QRgb key) {
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width();) {
      while (x < img.width() && (img.pixel(x, y) & 0xFFFFFF) == (key & 0xFFFFFF)) ++x;
      int start = x;
      while (x < img.width() && (img.pixel(x, y) & 0xFFFFFF) != (key & 0xFFFFFF)) ++x;
      if (x > start) {
        HRGN run = CreateRectRgn(start, y, x, y + 1);
        CombineRgn(rgn, rgn, run, RGN_OR);
        DeleteObject(run);
      }
    }
  return rgn;
}

TEST_F(ScreenTest, AWindowShapedByItsBitmap) {
  const QRect area(100, 80, 300, 200);
  CScreenFrame* frame = MakeFrame(area);
  ASSERT_NE(frame, nullptr);
  CShaped shaped;
  ASSERT_TRUE(shaped.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), nullptr, WS_POPUP | WS_VISIBLE, 190, 140, 120, 80,
                              frame->m_hWnd, nullptr));
  QImage picture = QelTest::RenderWindow(shaped.m_hWnd);
  ASSERT_EQ(shaped.SetWindowRgn(RegionOfBitmap(picture, qRgb(0, 255, 0)), TRUE), 1);
  EXPECT_TRUE(MatchesGolden(Screen(area), "platform_xvfb/shaped.png", 0.01));
  shaped.DestroyWindow();
  frame->DestroyWindow();
}

TEST_F(ScreenTest, LayeredWindowsWithAColourKeyAndWithAlpha) {
  const QRect area(100, 80, 300, 200);
  CScreenFrame* frame = MakeFrame(area);
  ASSERT_NE(frame, nullptr);
  // A colour key: the green of the picture is left out.
  CShaped keyed;
  ASSERT_TRUE(keyed.CreateEx(WS_EX_LAYERED | WS_EX_TOPMOST, AfxRegisterWndClass(0), nullptr, WS_POPUP | WS_VISIBLE, 120,
                             130, 120, 80, frame->m_hWnd, nullptr));
  Settle();
  ASSERT_TRUE(keyed.SetLayeredWindowAttributes(RGB(0, 255, 0), 255, LWA_COLORKEY));
  // Per-pixel alpha: an opaque yellow square in a frame of half-transparent white, corners clear.
  CWnd glass;
  ASSERT_TRUE(glass.CreateEx(WS_EX_LAYERED | WS_EX_TOPMOST, AfxRegisterWndClass(0), nullptr, WS_POPUP, 0, 0, 10, 10,
                             frame->m_hWnd, nullptr));
  BITMAPINFO bi{};
  bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 80, -60, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(dib);
  auto* px = static_cast<uint32_t*>(bits);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) {
      bool corner = (x < 10 || x >= 70) && (y < 10 || y >= 50);
      bool inner = x >= 20 && x < 60 && y >= 15 && y < 45;
      px[y * 80 + x] = corner ? 0u : inner ? 0xFFFFFF00u : 0x80808080u;   // premultiplied
    }
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem.m_hDC, dib);
  POINT at{280, 150}, src{0, 0};
  SIZE size{80, 60};
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(glass.UpdateLayeredWindow(nullptr, &at, &size, &mem, &src, 0, &bf, ULW_ALPHA));
  SelectObject(mem.m_hDC, old);
  DeleteObject(dib);
  glass.ShowWindow(SW_SHOWNA);
  EXPECT_TRUE(MatchesGolden(Screen(area), "platform_xvfb/layered.png", 0.01));
  glass.DestroyWindow();
  keyed.DestroyWindow();
  frame->DestroyWindow();
}

// The colour key's shape follows the picture: a key set before the first paint leaves out the key
// colour the paint draws, and a stripe repainted in the key colour is left out afterwards.
class CKeyed : public CWnd {
public:
  COLORREF stripe = RGB(30, 30, 220);
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    dc.FillSolidRect(0, 0, 120, 80, RGB(0, 255, 0));
    dc.FillSolidRect(20, 10, 80, 20, RGB(220, 30, 30));
    dc.FillSolidRect(0, 36, 120, 8, stripe);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKeyed, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(ScreenTest, AColourKeyFollowsThePicture) {
  const QRect area(100, 80, 300, 200);
  CScreenFrame* frame = MakeFrame(area);
  ASSERT_NE(frame, nullptr);
  CKeyed keyed;
  ASSERT_TRUE(keyed.CreateEx(WS_EX_LAYERED | WS_EX_TOPMOST, AfxRegisterWndClass(0), nullptr, WS_POPUP, 120, 130,
                             120, 80, frame->m_hWnd, nullptr));
  ASSERT_TRUE(keyed.SetLayeredWindowAttributes(RGB(0, 255, 0), 255, LWA_COLORKEY));
  auto at = [&](int x, int y) {
    return QColor(Screen(QRect(120 + x, 130 + y, 1, 1)).pixel(0, 0)).name().toStdString();
  };
  const std::string corner = at(4, 4), stripe = at(60, 40);  // the frame beneath
  keyed.ShowWindow(SW_SHOWNA);
  EXPECT_EQ(corner, at(4, 4)) << "the key colour is shown";
  EXPECT_EQ("#dc1e1e", at(60, 20));
  EXPECT_EQ("#1e1edc", at(60, 40));
  keyed.stripe = RGB(0, 255, 0);
  keyed.Invalidate();
  EXPECT_EQ(stripe, at(60, 40)) << "the old shape is kept";
  EXPECT_EQ("#dc1e1e", at(60, 20));
  keyed.DestroyWindow();
  frame->DestroyWindow();
}

}  // namespace
