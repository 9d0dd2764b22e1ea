// A picture of the main window with a composite view, rendered offscreen: the frame's menu bar and
// the view are there, and the window is not blank. The picture is kept in the build folder.
#include <gtest/gtest.h>

#include <QImage>

#include <set>

#include "frame/childframe.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "platform/docview/doctemplate.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/resourcelib.h"
#include "units/comview.h"
#include "units/viewmanager.h"

namespace {

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("QelWTest") {}
};

TEST(MainWindow, FrameWithACompositeViewIsNotBlank) {
  ASSERT_TRUE(UseTestResourceLibrary());
  static CTestApp app;
  auto* t = new CMultiDocTemplate(449, RUNTIME_CLASS(CComDoc), RUNTIME_CLASS(CChildFrame),
                                  RUNTIME_CLASS(CComView));
  app.AddDocTemplate(t);
  auto* frame = new CMainFrame;
  ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
  app.m_pMainWnd = frame;
  frame->MoveWindow(0, 0, 1024, 700);
  frame->ShowWindow(SW_SHOW);
  CView* view = OpenViewByName("Com");
  ASSERT_NE(nullptr, view);
  EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CComView)));
  QelTest::Pump();
  QImage pic = QelTest::RenderWindow(frame->GetSafeHwnd());
  pic.save(QStringLiteral(QEL_PROGRAM_DIR "/../main-window.png"));
  std::set<QRgb> colours;
  for (int y = 0; y < pic.height(); y += 4)
    for (int x = 0; x < pic.width(); x += 4) colours.insert(pic.pixel(x, y));
  EXPECT_GT(colours.size(), 3u);
  frame->DestroyWindow();
  app.m_pMainWnd = nullptr;
  QelTest::Pump();
}

}  // namespace
