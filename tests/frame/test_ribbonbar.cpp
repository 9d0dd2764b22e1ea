// The ribbon tab bar of the main window: made from Tabbar.dax's groups on the frame's top edge,
// its tabs drawn (hidden ones left out), a click on a tab running its menu command or its
// command text; no bar without a tab to show.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/settings/colorscheme.h"
#include "app/tabbarcfg.h"
#include "frame/ribbonbar.h"
#include "frametestapp.h"
#include "platform/sys/blowfish.h"
#include "platform/sys/files.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/testfolders.h"
#include "toolkit/drawtoolkit.h"

namespace {

class RibbonBar : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(m_savedDir, g_ProgramDir, sizeof m_savedDir);
    m_root = MakeTestRoot("ribbon");
    ASSERT_FALSE(m_root.empty());
    std::snprintf(g_ProgramDir, sizeof g_ProgramDir, "%s", QelSystemPath(m_root + "/").c_str());
    // The light built-in scheme live, so the bar's colours differ.
    m_savedChart = g_ChartColor;
    ColorScheme light{};
    GetBuiltinScheme(0, &light);
    std::memcpy(g_ChartColor.color, light.color, sizeof g_ChartColor.color);
  }
  void TearDown() override {
    CloseMainFrame(FrameTestApp());
    std::memcpy(g_ProgramDir, m_savedDir, sizeof m_savedDir);
    g_TabBarGroups.clear();
    g_ChartColor = m_savedChart;
    std::filesystem::remove_all(m_root);
  }
  // Tabbar.dax of the program folder holding the XML, enciphered as the producer does.
  void WriteTabBar(std::string xml) {
    xml.append(8 - xml.size() % 8, '\0');
    const std::string key = TabBarKey();
    CBlowfish fish(reinterpret_cast<const BYTE*>(key.data()), static_cast<WORD>(key.size()));
    ASSERT_EQ(1, fish.Encrypt(xml.data(), static_cast<DWORD>(xml.size())));
    std::ofstream(m_root + "/Tabbar.dax", std::ios::binary) << xml;
  }
  // The WM_COMMAND ids posted to the frame since the last call (taken off its queue).
  static std::vector<WPARAM> PostedCommands(CWnd* frame) {
    std::vector<WPARAM> out;
    MSG m;
    while (PeekMessage(&m, frame->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) out.push_back(m.wParam);
    return out;
  }

  std::string m_root;
  char m_savedDir[sizeof g_ProgramDir];
  ChartColorSet m_savedChart{};
};

TEST_F(RibbonBar, GroupsAreDrawnOnTheTopEdgeAndAClickRunsTheTabsCommand) {
  WriteTabBar(
      "<?xml version=\"1.0\" encoding=\"gb2312\"?><TABBAR>"
      "<TAB ID=\"1\" CX=\"80\" CY=\"22\" GAP=\"2\">"
      "<ITEM NAME=\"menu\" MENUID=\"33305\"/>"
      "<ITEM NAME=\"hidden\" MENUID=\"33306\" HIDE=\"1\"/>"
      "<ITEM NAME=\"plugin\" COMMAND=\"gnplug_dlg_3\"/>"
      "</TAB><TAB ID=\"2\"><ITEM NAME=\"second\" MENUID=\"33307\"/></TAB></TABBAR>");
  CMainFrame* frame = MakeShownMainFrame(FrameTestApp());
  ASSERT_NE(nullptr, frame);
  frame->RecalcLayout();
  QelTest::Pump();
  auto* bar = dynamic_cast<CRibbonTabBar*>(frame->GetDlgItem(kRibbonTabBarId));
  ASSERT_NE(nullptr, bar);
  ASSERT_EQ(2u, g_TabBarGroups.size());
  EXPECT_TRUE(bar->IsWindowVisible());
  CRect client, barRect;
  frame->GetClientRect(&client);
  bar->GetWindowRect(&barRect);
  frame->ScreenToClient(&barRect);
  EXPECT_EQ(client.Width(), barRect.Width()) << "the bar spans the frame";
  EXPECT_EQ(24, barRect.Height());

  // The tabs in order, the hidden one left out, the second group after a space.
  const TabBarItem* a = g_TabBarGroups[0].items;
  const TabBarItem& b = g_TabBarGroups[1].items[0];
  EXPECT_EQ(CRect(4, 2, 84, 24), CRect(a[0].rect));
  EXPECT_TRUE(CRect(a[1].rect).IsRectEmpty());
  EXPECT_EQ(CRect(86, 2, 166, 24), CRect(a[2].rect));
  EXPECT_EQ(CRect(176, 4, 248, 24), CRect(b.rect)) << "72 wide and 4 short of the bar without CX and CY";

  // Each shown tab has its frame drawn; the hidden one's place and the rest of the bar are plain.
  const COLORREF frameColor = g_DrawToolkit.GetRoleColor(kColorFrame);
  const COLORREF backColor = g_DrawToolkit.GetRoleColor(kColorBack);
  ASSERT_NE(frameColor, backColor);
  QImage img = QelTest::RenderWindow(bar->GetSafeHwnd());
  auto at = [&img](int x, int y) {
    const QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
  };
  for (const TabBarItem* it : {&a[0], &a[2], &b}) {
    EXPECT_EQ(frameColor, at(it->rect.left, (it->rect.top + it->rect.bottom) / 2)) << it->name;
    EXPECT_EQ(frameColor, at((it->rect.left + it->rect.right) / 2, it->rect.top)) << it->name;
  }
  EXPECT_EQ(backColor, at(85, 12)) << "the gap between two tabs";
  EXPECT_EQ(backColor, at(400, 12)) << "past the last tab";

  // A click on a menu tab posts its menu id to the frame and selects it; a command text runs
  // through the internal command executor; a click beside the tabs does nothing.
  PostedCommands(frame);
  QelTest::Click(bar->GetSafeHwnd(), 20, 12);
  EXPECT_EQ(std::vector<WPARAM>{33305}, PostedCommands(frame));
  EXPECT_EQ(1, a[0].state);
  img = QelTest::RenderWindow(bar->GetSafeHwnd());
  EXPECT_EQ(frameColor, at(6, 20)) << "the selected tab is filled";
  QelTest::Click(bar->GetSafeHwnd(), 100, 12);
  EXPECT_EQ(std::vector<WPARAM>{23403}, PostedCommands(frame));
  EXPECT_EQ(0, a[0].state);
  EXPECT_EQ(1, a[2].state);
  QelTest::Click(bar->GetSafeHwnd(), 200, 12);
  EXPECT_EQ(std::vector<WPARAM>{33307}, PostedCommands(frame));
  QelTest::Click(bar->GetSafeHwnd(), 400, 12);
  QelTest::Click(bar->GetSafeHwnd(), 20, 1);
  EXPECT_TRUE(PostedCommands(frame).empty());
  EXPECT_FALSE(bar->RunTab(0, 1)) << "a hidden tab does not run";
  EXPECT_FALSE(bar->RunTab(2, 0));
}

TEST_F(RibbonBar, NoBarWithoutATabToShow) {
  // No file, then a file whose only tab is hidden.
  for (bool withFile : {false, true}) {
    if (withFile)
      WriteTabBar("<TABBAR><TAB ID=\"1\"><ITEM NAME=\"x\" MENUID=\"1\" HIDE=\"1\"/></TAB></TABBAR>");
    CMainFrame* frame = MakeShownMainFrame(FrameTestApp());
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(withFile ? 1u : 0u, g_TabBarGroups.size());
    EXPECT_EQ(nullptr, frame->GetDlgItem(kRibbonTabBarId)) << withFile;
    CloseMainFrame(FrameTestApp());
  }
}

}  // namespace
