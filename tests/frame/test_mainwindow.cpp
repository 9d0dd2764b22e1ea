// A picture of the main window with a composite view, rendered offscreen: the frame's menu bar and
// the view are there, and the window is not blank. The picture is kept in the build folder.
#include <gtest/gtest.h>

#include <QImage>

#include <set>

#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "frametestapp.h"
#include "frame/viewhelpers.h"
#include "units/viewmanager.h"

namespace {

TEST(MainWindow, FrameWithACompositeViewIsNotBlank) {
  CFrameTestApp& app = FrameTestApp();
  // The settings' defaults: both bars shown, the tool bar docked at the right.
  UserSettings.bToolBarShow = UserSettings.bStatusBarShow = 1;
  UserSettings.ToolBarPos = 1;
  CMainFrame* frame = MakeShownMainFrame(app);
  ASSERT_NE(nullptr, frame);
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
  // The frame's bars stand: the tool bar along the right edge, the status bar along the bottom.
  CRect client, tool, status;
  frame->GetClientRect(&client);
  frame->GetMainToolBar().GetWindowRect(&tool);
  frame->GetStatusBar().GetWindowRect(&status);
  frame->ScreenToClient(&tool);
  frame->ScreenToClient(&status);
  EXPECT_TRUE(frame->GetMainToolBar().IsWindowVisible());
  EXPECT_TRUE(frame->GetStatusBar().IsWindowVisible());
  EXPECT_EQ(client.right, tool.right);
  EXPECT_GT(tool.Height(), tool.Width());
  EXPECT_EQ(client.bottom, status.bottom);
  EXPECT_GE(status.Height(), 19);
  // The view fills the frame's client area below the menu bar: its background at the centre.
  EXPECT_EQ(QColor(GetRValue(GetSchemeColor(kSlotBack)), GetGValue(GetSchemeColor(kSlotBack)),
                   GetBValue(GetSchemeColor(kSlotBack))).rgb(),
            pic.pixel(pic.width() / 2, pic.height() / 2));
  CloseMainFrame(app);
}

}  // namespace
