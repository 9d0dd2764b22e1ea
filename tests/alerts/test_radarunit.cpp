// The radar unit: the newest page after a data request, the arrow keys over 30 hits with room for
// 10 rows, a clicked row's security, the unit count that keeps the radar running, and its picture.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/settings/usersettings.h"
#include "formula/alerts/radarunit.h"
#include "formula/alerts/warnmanager.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/wnd.h"
#include "platform/wnd/wndtest.h"
#include "store2_fixture.h"
#include "tests/common/pictures.h"
#include "tests/platform_wnd/testapp.h"
#include "units/layoutfactory.h"
#include "units/unitmsg.h"

namespace {

TEST(RadarPage, ThirtyHitsTenRows) {
  RadarPage p;
  p.Reset(30);
  p.Fit(49 + 19 * 10);
  EXPECT_EQ(10, p.perPage);
  EXPECT_EQ(20, p.first);
  EXPECT_EQ(29, p.last);
  p.KeyUp();
  p.Fit(49 + 19 * 10);
  EXPECT_EQ(10, p.first);
  EXPECT_EQ(19, p.last);
  p.KeyUp();
  p.Fit(49 + 19 * 10);
  EXPECT_EQ(0, p.first);
  EXPECT_EQ(9, p.last);
  p.KeyUp();   // at the top: stays
  p.Fit(49 + 19 * 10);
  EXPECT_EQ(0, p.first);
  p.KeyDown();
  p.KeyDown();
  p.Fit(49 + 19 * 10);
  EXPECT_EQ(20, p.first);
  EXPECT_EQ(29, p.last);
  p.KeyDown();   // at the newest: stays
  EXPECT_EQ(29, p.last);
  // Fewer hits than rows: all from the first.
  p.Reset(4);
  p.Fit(49 + 19 * 10);
  EXPECT_EQ(0, p.first);
  EXPECT_EQ(3, p.last);
  EXPECT_EQ(kLayRadar, GetLayoutFactoryRow(15).make);
}

class RadarUnitTest : public Store2Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    Store2Test::SetUp();
    UseTestDrawingSettings(1);
    LoadStore({Stock("000001", "平安银行", 0, 10), Stock("000002", "万科A", 0, 20)},
              {Stock("600000", "浦发银行", 1, 10)});
    SetWarnDefaults(g_Warn, false);
    g_Warn.radarHits.clear();
    for (int i = 0; i < 30; ++i) {
      WarnHit h = {};
      h.nSecurity = i % 3;
      h.nKind = static_cast<short>(i % 2 ? 13 : 14);
      h.fPrevClose = i % 3 == 1 ? 20 : 10;
      h.fPrice = h.fPrevClose * (1 + 0.003f * static_cast<float>(i % 7) - 0.01f);
      h.lSeconds = 9 * 3600 + 30 * 60 + i * 60;
      g_Warn.radarHits.push_back(h);
    }
    m_wnd = std::make_unique<CWnd>();
    ASSERT_TRUE(m_wnd->CreateEx(0, AfxRegisterWndClass(0), "radar", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                nullptr, nullptr));
    UnitCreateInfo info;
    info.pView = m_wnd.get();
    m_unit = std::make_unique<RADAR_UNIT>(&info);
    m_unit->UnitProc(5, MAKEWPARAM(0, 0), MAKELPARAM(kWidth, kHeight));
  }
  void TearDown() override {
    m_unit.reset();
    m_wnd.reset();
    g_Warn.radarHits.clear();
    Store2Test::TearDown();
  }
  static constexpr int kWidth = 320, kHeight = 49 + 19 * 10;
  std::unique_ptr<CWnd> m_wnd;
  std::unique_ptr<RADAR_UNIT> m_unit;
};

TEST_F(RadarUnitTest, NewestPageKeysAndTheClickedRowsSecurity) {
  // The unit keeps the radar evaluated while the switch is off.
  UserSettings.WarnSwitch = 0;
  CWarnManager manager;
  EXPECT_TRUE(manager.RadarRunning());
  m_unit->UnitProc(kUmRequestData, 0, 0);
  EXPECT_EQ(20, m_unit->Page().first);
  EXPECT_EQ(29, m_unit->Page().last);
  m_unit->UnitProc(kUmKeyDown, VK_UP, 0);
  EXPECT_EQ(10, m_unit->Page().first);
  EXPECT_EQ(19, m_unit->Page().last);
  // A new hit returns to the newest page.
  m_unit->UnitProc(kUmWarnUpdate, 0, 0);
  EXPECT_EQ(29, m_unit->Page().last);

  // The third row of the page: hit 22, security 22 % 3.
  m_unit->UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(40, 49 + 19 * 2 + 5));
  EXPECT_EQ(2, m_unit->SelectedRow());
  EXPECT_EQ(22 % 3, static_cast<int>(m_unit->UnitProc(kUmGetSecurity, 0, 0)));
  EXPECT_EQ(1, m_unit->IsRowArea(0, 49));
  EXPECT_EQ(0, m_unit->IsRowArea(0, 30));

  QelTest::Pump();
  const QImage shot = QelTest::RenderWindow(m_wnd->m_hWnd);
  if (const char* dir = std::getenv("QEL_SHOT_DIR")) shot.save(QString::fromUtf8(dir) + "/radar-unit.png");
  // Rows are drawn: the row area is not a single colour.
  const QRgb back = shot.pixel(kWidth / 2, 47);
  int other = 0;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 50; y < kHeight - 2; y += 3) other += shot.pixel(x, y) != back;
  EXPECT_GT(other, 200);
  m_unit.reset();
  EXPECT_FALSE(manager.RadarRunning());
}

}  // namespace
