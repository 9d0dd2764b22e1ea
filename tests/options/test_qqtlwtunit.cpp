// The arbitrage unit over a parity matrix of 40 strikes: only the underlying and parity panels
// have a scroll bar, 16 pixels at the unit's right edge with the rows as its range; a move
// scrolls the rows and carries the selection by as much (never past the last row), a move within
// 30 ms of the last is ignored, and a key sets the bar to the selected row; the header buttons'
// hover; the parity panel's help picture.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "options/arbitrage/qqtlwtunit.h"
#include "options/contracts/qqdatafiles.h"
#include "options_fixture.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/pictures.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "toolkit/skinscrollbar.h"
#include "trade/modulehost.h"
#include "units/unitmsg.h"

namespace {

constexpr int kStrikes = 40;

class ArbitrageUnitTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    EnsureQApp();
    UseTestDrawingSettings(1);
    ForgetQQTlFiles();
    ServerDate = 20260602;
    for (int k = 0; k < kStrikes; ++k)
      for (int put = 0; put < 2; ++put) codes.push_back(std::to_string(10000001 + 2 * k + put));
    std::vector<EtfContract> c;
    for (int k = 0; k < kStrikes; ++k)
      for (int put = 0; put < 2; ++put)
        c.push_back({codes[static_cast<size_t>(2 * k + put)].c_str(), put ? 'P' : 'C', 2.0f + 0.05f * k, 2606, 'M', 0.1f, 0.1f});
    ASSERT_NO_FATAL_FAILURE(LoadEtfContracts(c));
    ASSERT_EQ(1, CFuturesProducts::Build());
    view = std::make_unique<CWnd>();
    ASSERT_TRUE(view->CreateEx(0, AfxRegisterWndClass(0), "tl", WS_POPUP | WS_VISIBLE, 0, 0, 700, 400, nullptr, nullptr));
  }
  void TearDown() override {
    view.reset();
    ForgetQQTlFiles();
    OptionsTest::TearDown();
  }
  std::unique_ptr<QQTLWT_UNIT> Make(int kind) {
    UnitCreateInfo info;
    info.pView = view.get();
    auto u = std::make_unique<QQTLWT_UNIT>(&info, kind);
    u->UnitProc(kUmSetRect, MAKELONG(0, 0), MAKELONG(600, 200));
    EXPECT_TRUE(u->Create(view.get(), 0));
    u->UnitProc(kUmSetRect, MAKELONG(10, 20), MAKELONG(610, 220));
    return u;
  }
  std::vector<std::string> codes;
  std::unique_ptr<CWnd> view;
};

}  // namespace

TEST_F(ArbitrageUnitTest, OnlyTheUnderlyingAndParityPanelsHaveABarAtTheRightEdge) {
  for (int kind : {kTlUnderlyingPanel, kTlParityPanel, kTlVerticalPanel, kTlBoxPanel, kTlMinePanel}) {
    auto u = Make(kind);
    if (kind > kTlParityPanel) {
      EXPECT_EQ(nullptr, u->ScrollBar()) << kind;
      continue;
    }
    ASSERT_NE(nullptr, u->ScrollBar()) << kind;
    CRect bar;
    u->ScrollBar()->GetWindowRect(&bar);
    view->ScreenToClient(&bar);
    const CRect& r = u->GetRect();
    EXPECT_EQ(r.right - 16, +bar.left) << kind;
    EXPECT_EQ(r.right, +bar.right) << kind;
    EXPECT_EQ(r.top, +bar.top) << kind;
    EXPECT_EQ(r.bottom, +bar.bottom) << kind;
    EXPECT_GT(r.Height(), 0);
    int lo = -1, hi = -1;
    u->ScrollBar()->GetRange(&lo, &hi);
    EXPECT_EQ(0, lo);
    EXPECT_EQ(u->Rows() - 1, hi) << kind;
  }
}

TEST_F(ArbitrageUnitTest, AMoveScrollsAndCarriesTheSelectionAndAKeySetsTheBar) {
  auto u = Make(kTlParityPanel);
  ASSERT_EQ(kStrikes, u->Rows());
  ASSERT_NE(nullptr, u->ScrollBar());
  u->UnitProc(WM_KEYDOWN, VK_DOWN, 0);
  u->UnitProc(WM_KEYDOWN, VK_DOWN, 0);
  ASSERT_EQ(2, u->Selected());
  EXPECT_EQ(2, u->ScrollBar()->GetPos());

  u->UnitProc(kUmSlotMsgB, 10, 0);
  EXPECT_EQ(10, u->FirstRow());
  EXPECT_EQ(12, u->Selected());
  EXPECT_EQ(10, u->ScrollBar()->GetPos());
  u->UnitProc(kUmSlotMsgB, 20, 0);   // at once after the last: ignored
  EXPECT_EQ(10, u->FirstRow());

  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  u->UnitProc(kUmSlotMsgB, kStrikes - 1, 0);   // the selection stops at the last row
  EXPECT_EQ(kStrikes - 1, u->FirstRow());
  EXPECT_EQ(kStrikes - 1, u->Selected());
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  u->UnitProc(kUmSlotMsgB, 0, 0);
  EXPECT_EQ(0, u->FirstRow());
  EXPECT_EQ(0, u->Selected());
}

// The header buttons light up under the pointer: "加入" from x 90 to 140 (not in the underlying
// panel), "说明" from 150 to 205 in the parity panel only; points relative to the unit.
TEST_F(ArbitrageUnitTest, TheHeaderButtonsHoverWhereTheyStand) {
  struct Case {
    int kind, x, y;
    bool add, help;
  } cases[] = {
      {kTlParityPanel, 90, 10, true, false},   {kTlParityPanel, 160, 10, false, true},
      {kTlParityPanel, 290, 10, false, false}, {kTlParityPanel, 90, 40, false, false},
      {kTlVerticalPanel, 90, 10, true, false}, {kTlVerticalPanel, 160, 10, false, false},
      {kTlUnderlyingPanel, 90, 10, false, false},
  };
  for (const Case& c : cases) {
    auto u = Make(c.kind);
    const CRect& r = u->GetRect();
    u->UnitProc(WM_MOUSEMOVE, 0, MAKELONG(r.left + c.x, r.top + c.y));
    EXPECT_EQ(c.add, u->AddHovered()) << c.kind << " " << c.x << "," << c.y;
    EXPECT_EQ(c.help, u->HelpHovered()) << c.kind << " " << c.x << "," << c.y;
  }
}

// With the image module and the resource library the parity panel draws the question mark at the
// help button's left edge, 4 pixels down; without them it has no picture but keeps its rows.
TEST_F(ArbitrageUnitTest, TheParityPanelDrawsTheHelpPictureBesideItsText) {
  // The picture's stem, (4, 5) of its 10 x 10 pixels, in the view.
  auto stemPixel = [&](QQTLWT_UNIT& u) {
    const CRect& r = u.GetRect();
    u.UnitProc(kUmPaint, 0, 0);
    const QImage shot = QelTest::RenderWindow(view->m_hWnd);
    return shot.pixel(r.left + 150 + 4, r.top + 2 + 4 + 5) & 0xFFFFFFu;
  };
  constexpr unsigned kStem = 0x3366CCu;
  {
    auto bare = Make(kTlParityPanel);
    EXPECT_EQ(nullptr, bare->HelpPicture());
    EXPECT_EQ(kStrikes, bare->Rows());
    EXPECT_NE(kStem, stemPixel(*bare));
  }
  HMODULE res = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  HMODULE image = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/QelImage.dll").c_str());
  ASSERT_TRUE(res && image);
  AfxSetResourceHandle(res);
  g_ModuleEntry.pNewQelImg = reinterpret_cast<decltype(g_ModuleEntry.pNewQelImg)>(GetProcAddress(image, "NewQelImg"));
  g_ModuleEntry.pDeleteQelImg =
      reinterpret_cast<decltype(g_ModuleEntry.pDeleteQelImg)>(GetProcAddress(image, "DeleteQelImg"));
  {
    auto parity = Make(kTlParityPanel);
    auto vertical = Make(kTlVerticalPanel);
    ASSERT_NE(nullptr, parity->HelpPicture());
    EXPECT_EQ(nullptr, vertical->HelpPicture());
    EXPECT_EQ(kStrikes, parity->Rows());
    EXPECT_EQ(kStem, stemPixel(*parity));
  }
  g_ModuleEntry.pNewQelImg = nullptr;
  g_ModuleEntry.pDeleteQelImg = nullptr;
  AfxSetResourceHandle(nullptr);
  FreeLibrary(image);
  FreeLibrary(res);
}
