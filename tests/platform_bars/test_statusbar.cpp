// Status bars: panes from indicators, the stretching first pane, texts, the frame's prompts of
// menu items, key indicators, the minimum height and owner-drawn panes.
#include <gtest/gtest.h>

#include "platform/sys/codepage.h"
#include "tests/platform_bars/barsapp.h"

namespace {

std::string Utf8(const CString& s) { return QelFrom950(s.GetString()).toStdString(); }
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class StatusBarTest : public ::testing::Test {
protected:
  void SetUp() override {
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    sb = &frame->m_wndStatusBar;
  }
  void TearDown() override {
    if (frame) frame->DestroyWindow();
    QelTest::Pump();
  }
  CBarsFrame* frame = nullptr;
  CStatusBar* sb = nullptr;
};

TEST_F(StatusBarTest, PanesFromIndicatorsWithTheFirstStretching) {
  ASSERT_EQ(sb->GetCount(), 3);
  EXPECT_EQ(sb->GetItemID(1), static_cast<UINT>(ID_INDICATOR_CAPS));
  EXPECT_EQ(sb->CommandToIndex(ID_INDICATOR_NUM), 2);
  EXPECT_TRUE(sb->GetPaneStyle(0) & SBPS_STRETCH);
  // The bar lies along the frame's bottom, full width.
  CRect bar = RectIn(sb, frame), client;
  frame->GetClientRect(&client);
  EXPECT_EQ(bar.bottom, client.bottom);
  EXPECT_EQ(bar.Width(), client.Width());
  CRect p0, p1, p2;
  sb->GetItemRect(0, &p0);
  sb->GetItemRect(1, &p1);
  sb->GetItemRect(2, &p2);
  EXPECT_EQ(p2.right, bar.Width());           // the last pane to the end
  EXPECT_GT(p0.Width(), p1.Width() * 3);       // the first takes what is left
  EXPECT_LT(p0.right, p1.left);
  EXPECT_EQ(Utf8(sb->GetPaneText(1)), U8(u8"大寫"));
  EXPECT_TRUE(sb->SetPaneText(1, "X"));
  EXPECT_EQ(Utf8(sb->GetPaneText(1)), "X");
  EXPECT_FALSE(sb->SetPaneText(5, "X"));
  // SB_SETMINHEIGHT makes the bar taller (and the frame lays it out again).
  int before = bar.Height();
  sb->GetStatusBarCtrl().SetMinHeight(30);
  frame->RecalcLayout();
  // The drawing area at least that high, the control's borders (2 above and below) and the bar's
  // top border (CBRS_BOTTOM) around it.
  EXPECT_EQ(RectIn(sb, frame).Height(), 30 + 4 + 2);
  EXPECT_LT(before, 30);
}

TEST_F(StatusBarTest, TheFrameShowsPromptsOfMenuItemsAndTheIdleText) {
  frame->SetMessageText("hello");
  EXPECT_EQ(Utf8(sb->GetPaneText(0)), "hello");
  frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(kCmdSave, 0), 0);
  EXPECT_EQ(Utf8(sb->GetPaneText(0)), U8(u8"儲存檔案"));
  frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP), 0);
  EXPECT_EQ(Utf8(sb->GetPaneText(0)), "");
  frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(Utf8(sb->GetPaneText(0)), U8(u8"就緒"));
  // The window text of the bar is its first separator pane's.
  char buf[64];
  sb->GetWindowText(buf, sizeof buf);
  EXPECT_EQ(QelFrom950(buf).toStdString(), U8(u8"就緒"));
}

TEST_F(StatusBarTest, KeyIndicatorsShowOnlyWhileTheKeyIsOn) {
  frame->Idle();
  const bool caps = GetKeyState(VK_CAPITAL) & 1;
  EXPECT_EQ((sb->GetPaneStyle(1) & SBPS_DISABLED) != 0, !caps);
  CString shown = sb->GetStatusBarCtrl().GetText(1);
  EXPECT_EQ(shown.IsEmpty(), !caps);
}

class COwnerStatus : public CStatusBar {
public:
  std::vector<UINT> drawn;
  void DrawItem(LPDRAWITEMSTRUCT di) override {
    drawn.push_back(di->itemID);
    CDC::FromHandle(di->hDC)->FillSolidRect(&di->rcItem, RGB(0, 200, 0));
  }
};

TEST_F(StatusBarTest, OwnerDrawnPanesAreDrawnByTheBar) {
  COwnerStatus own;
  static const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_NUM};
  ASSERT_TRUE(own.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR + 1));
  own.SetIndicators(ids, 2);
  own.SetPaneStyle(1, SBPS_OWNERDRAW);
  frame->RecalcLayout();
  QImage img = QelTest::RenderWindow(own.m_hWnd);
  CRect r;
  own.GetItemRect(1, &r);
  ASSERT_FALSE(own.drawn.empty());
  EXPECT_EQ(own.drawn.back(), 1u);
  EXPECT_EQ(img.pixel(r.CenterPoint().x, r.CenterPoint().y) | 0xFF000000u, qRgb(0, 200, 0));
  own.DestroyWindow();
}

}  // namespace
