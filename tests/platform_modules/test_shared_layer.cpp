// One layer for the program and its modules: the image module (loaded at run time) draws on a DC
// the program made, and its picture window is a window among the program's, playing the frames of
// an animated picture on the program's timers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "extlibs/qelimage/qelimage.h"
#include "platform/sys/module.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/wnd.h"
#include "platform/wnd/wndtest.h"

namespace {

// Does nothing when an application already exists, so the tests in one process share a single one.
// The platform variable gets its default before the QApplication is built, because Qt picks its
// platform plugin there; a value set from outside is kept.
void EnsureQApp() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps a reference to argc and uses argv for its whole life, so these must outlive
  // the call.
  static int argc = 1;
  static char name[] = "qel_modules_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  QelNoteUiThread();
}

// Loads the module afresh for each test and looks its four entry points up by name. The header's
// declarations serve only inside decltype, which gives the pointer types without linking to the
// functions.
class SharedLayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureQApp();
    module = LoadLibraryA(QEL_PROGRAM_DIR "/QelImage.dll");
    ASSERT_NE(module, nullptr);
    newImg = reinterpret_cast<decltype(&NewQelImg)>(GetProcAddress(module, "NewQelImg"));
    deleteImg = reinterpret_cast<decltype(&DeleteQelImg)>(GetProcAddress(module, "DeleteQelImg"));
    newGp = reinterpret_cast<decltype(&NewGP)>(GetProcAddress(module, "NewGP"));
    deleteGp = reinterpret_cast<decltype(&DeleteGP)>(GetProcAddress(module, "DeleteGP"));
    ASSERT_TRUE(newImg && deleteImg && newGp && deleteGp);
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    // Pending messages run while the module is still loaded. GoogleTest calls TearDown even after
    // a failed assertion in SetUp, hence the null check below.
    QelTest::Pump();
    if (module) FreeLibrary(module);
  }
  // The suffix of the name picks the file format. The file lasts as long as the fixture's
  // temporary directory.
  std::string Picture(const char* name, QColor colour, int w = 6, int h = 4) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(colour);
    img.setPixel(0, 0, qRgba(0, 0, 0, 0));   // one transparent pixel
    std::string path = dir.filePath(name).toStdString();
    img.save(QString::fromStdString(path));
    return path;
  }
  HMODULE module = nullptr;
  decltype(&NewQelImg) newImg = nullptr;
  decltype(&DeleteQelImg) deleteImg = nullptr;
  decltype(&NewGP) newGp = nullptr;
  decltype(&DeleteGP) deleteGp = nullptr;
  QTemporaryDir dir;
};

TEST_F(SharedLayerTest, TheImageModuleDrawsOnTheProgramsDcs) {
  IQelImg* img = newImg();
  ASSERT_EQ(img->LoadFile(Picture("green.png", QColor(0, 200, 0)).c_str(), QELIMG_PNG), 1);
  CWnd w;
  ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr));
  {
    CClientDC dc(&w);
    dc.FillSolidRect(0, 0, 40, 30, RGB(255, 255, 255));
    // With -1 for both sizes the whole 6 x 4 picture lands on x 10 to 15 and y 5 to 8, so x = 16
    // below must still be white.
    EXPECT_EQ(img->Draw(dc.m_hDC, 10, 5, -1, -1, 0, 0), 1);
    // Part of it, from its origin (2, 1), 3 x 2.
    EXPECT_EQ(img->Draw(dc.m_hDC, 30, 20, 3, 2, 2, 1), 1);
  }
  QImage shot = QelTest::RenderWindow(w.m_hWnd);
  EXPECT_EQ(shot.pixel(12, 7) | 0xFF000000u, qRgb(0, 200, 0));
  EXPECT_EQ(shot.pixel(10, 5) | 0xFF000000u, qRgb(255, 255, 255));   // the transparent pixel
  EXPECT_EQ(shot.pixel(16, 5) | 0xFF000000u, qRgb(255, 255, 255));   // beside it
  // The 3 x 2 part covers x 30 to 32 and y 20 to 21: this is its last pixel, and x = 33 lies just
  // outside.
  EXPECT_EQ(shot.pixel(32, 21) | 0xFF000000u, qRgb(0, 200, 0));
  EXPECT_EQ(shot.pixel(33, 21) | 0xFF000000u, qRgb(255, 255, 255));
  // A stale DC handle is refused, not drawn on.
  HDC gone = ::GetDC(w.m_hWnd);
  ::ReleaseDC(w.m_hWnd, gone);
  EXPECT_EQ(img->Draw(gone, 0, 0, -1, -1, 0, 0), 0);
  // The module's own function deletes what the module made, before TearDown frees the library.
  deleteImg(img);
  w.DestroyWindow();
}

TEST_F(SharedLayerTest, ThePictureWindowPlaysTheFramesOfAnAnimation) {
  QelTestClock::Enable();
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr));
  IQelGP* gp = newGp();
  ASSERT_EQ(gp->Create(parent.m_hWnd, RECT{0, 0, 0, 0}, 180, WS_VISIBLE), 1);
  HWND h = gp->GetHwnd();
  ASSERT_TRUE(::IsWindow(h));
  EXPECT_EQ(::GetParent(h), parent.m_hWnd);
  ASSERT_EQ(gp->LoadFile(QEL_FIXTURES "/platform_modules/twoframes.gif"), 1);
  EXPECT_EQ(gp->GetWidth(), 8);
  EXPECT_EQ(gp->GetHeight(), 8);
  ::MoveWindow(h, 5, 5, gp->GetWidth(), gp->GetHeight(), TRUE);
  EXPECT_EQ(gp->Play(), 1);
  // The picture window covers 5 to 12 both ways, so the parent's pixel (8, 8) is the picture's (3,
  // 3). The OR sets alpha to opaque, leaving only the colour to compare.
  auto shown = [&] { return QelTest::RenderWindow(parent.m_hWnd).pixel(8, 8) | 0xFF000000u; };
  EXPECT_EQ(shown(), qRgb(255, 0, 0));
  QelTestClock::Advance(100);
  EXPECT_EQ(shown(), qRgb(0, 0, 255));
  QelTestClock::Advance(100);
  EXPECT_EQ(shown(), qRgb(255, 0, 0));   // round again
  gp->Stop();
  // Three periods, an odd number: had the frames kept changing, red would have ended on blue.
  QelTestClock::Advance(300);
  EXPECT_EQ(shown(), qRgb(255, 0, 0));
  gp->Hide();
  EXPECT_FALSE(::IsWindowVisible(h));
  EXPECT_EQ(gp->LoadFile("/no/such.gif"), 0);
  EXPECT_EQ(gp->GetWidth(), 8);   // the picture held before stays
  deleteGp(gp);
  EXPECT_FALSE(::IsWindow(h));
  parent.DestroyWindow();
  QelTestClock::Disable();
}

}  // namespace
