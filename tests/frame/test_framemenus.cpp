// The main frame's menu bar as owner-drawn menus: every menu opens in the flat look with its
// image column, the bar's mnemonics are found in its entries, and a picture of one open menu.
#include <gtest/gtest.h>

#include <QImage>

#include "frametestapp.h"
#include "platform/ctl/menutest.h"
#include "toolkit/menustyle.h"
#include "toolkit/newmenu.h"

namespace {

TEST(FrameMenus, EveryMenuOfTheBarOpensOwnerDrawn) {
  CFrameTestApp& app = FrameTestApp();
  CMainFrame* frame = MakeShownMainFrame(app);
  ASSERT_NE(nullptr, frame);
  SetMenuDrawMode(3);
  HMENU bar = ::GetMenu(frame->GetSafeHwnd());
  ASSERT_NE(nullptr, bar);
  auto* menu = dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(bar));
  ASSERT_NE(nullptr, menu);
  // "系統(&S)" is the first entry of the bar.
  EXPECT_EQ(MAKELONG(0, 2), CNewMenu::FindMenuChar('s', 0, menu));
  const int count = ::GetMenuItemCount(bar);
  ASSERT_GT(count, 0);
  for (int i = 0; i < count; ++i) {
    HMENU sub = ::GetSubMenu(bar, i);
    if (!sub) continue;
    QImage picture;
    QelMenuTest::Answer([&](const QelMenuTrackInfo& info) {
      picture = QelTest::RenderWindow(info.hPopup);
      return 0u;
    });
    CMenu::FromHandle(sub)->TrackPopupMenu(TPM_LEFTALIGN, 20, 20, frame);
    ASSERT_FALSE(picture.isNull()) << i;
    if (i == 0) picture.save(QStringLiteral(QEL_PROGRAM_DIR "/../frame-menu-flat.png"));
    if (i == 1) picture.save(QStringLiteral(QEL_PROGRAM_DIR "/../frame-menu-functions.png"));
    int column = 0;
    for (int y = 0; y < picture.height(); ++y)
      column += (picture.pixel(3, y) & 0xFFFFFF) == (qRgb(204, 204, 204) & 0xFFFFFF);
    EXPECT_GT(column, picture.height() / 2) << "menu " << i;
  }
  // Entries whose command sits on the main tool bar show its picture.
  int pos = -1;
  CNewMenu* holder = menu->FindMenuByCommand(33039, &pos);
  ASSERT_NE(nullptr, holder);
  EXPECT_NE(nullptr, holder->Items()[static_cast<size_t>(pos)]->images);
  QelMenuTest::Reset();
  CloseMainFrame(app);
}

}  // namespace
