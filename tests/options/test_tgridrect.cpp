// The rectangle board over a small 510050 market of two standard months with different strikes
// and one adjusted month: the column layout, the months aligned on the merged strikes, the
// series box, clicks and arrows with the current strategy, the price flash and the layout state.
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <memory>

#include "app/util/tradstr.h"
#include "app/settings/usersettings.h"
#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "options/strategy/qqclrecord.h"
#include "options/tquote/tgridhead.h"
#include "options/tquote/tgridrect.h"
#include "options_fixture.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/pictures.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/dropdownbox.h"
#include "units/unitmsg.h"

namespace {

TEST(TGRectColumnsTest, WidthsAndVisibleColumnsFollowTheGrid) {
  struct Case {
    int width, months, colWidth, first, visible;
  } cases[] = {
      {300, 4, 72, 3, 3},     // 300 / 72 below 9: the strike column and one month each side
      {200, 4, 72, 0, 0},     // narrower than three columns: none
      {1000, 4, 104, 0, 9},   // 1000 / 72 = 13 columns of 104, all nine fit
      {2000, 1, 112, 0, 3},   // capped at 14 × 8
      {600, 4, 72, 1, 7},
      {700, 4, 72, 0, 9},     // 700 / 72 = 9: nine columns of 72
  };
  for (const Case& c : cases) {
    const TGRectColumns l = LayoutTGRectColumns(c.width, c.months);
    EXPECT_EQ(c.colWidth, l.width) << c.width;
    EXPECT_EQ(c.first, l.firstCol) << c.width;
    EXPECT_EQ(c.visible, l.visibleCols) << c.width;
    EXPECT_EQ((c.width - l.width) / 2, l.strikeLeft);
  }
  const TGRectColumns l = LayoutTGRectColumns(300, 4);
  EXPECT_EQ(l.strikeLeft, TGRectColumnX(l, 4, 4));
  EXPECT_EQ(l.strikeLeft - 72, TGRectColumnX(l, 4, 3));
  EXPECT_EQ(l.strikeRight, TGRectColumnX(l, 4, 5));
}

// 2606: 2.4 to 2.7; 2607: 2.5, 2.6 and 2.8 (no 2.4, no 2.7); 2606A: one adjusted strike.
const std::vector<EtfContract> kContracts = {
    {"10000001", 'C', 2.4f, 2606, 'M', 0.2f, 0.1f},  {"10000002", 'P', 2.4f, 2606, 'M', 0.02f, 0.1f},
    {"10000003", 'C', 2.5f, 2606, 'M', 0.11f, 0.1f}, {"10000004", 'P', 2.5f, 2606, 'M', 0.05f, 0.1f},
    {"10000005", 'C', 2.6f, 2606, 'M', 0.05f, 0.1f}, {"10000006", 'P', 2.6f, 2606, 'M', 0.1f, 0.1f},
    {"10000007", 'C', 2.7f, 2606, 'M', 0.02f, 0.1f}, {"10000008", 'P', 2.7f, 2606, 'M', 0.18f, 0.1f},
    {"10000011", 'C', 2.5f, 2607, 'M', 0.13f, 0.1f}, {"10000012", 'P', 2.5f, 2607, 'M', 0, 0.1f},
    {"10000013", 'C', 2.6f, 2607, 'M', 0.08f, 0.1f}, {"10000014", 'P', 2.6f, 2607, 'M', 0.12f, 0.1f},
    {"10000015", 'C', 2.8f, 2607, 'M', 0.03f, 0.1f}, {"10000016", 'P', 2.8f, 2607, 'M', 0.3f, 0.1f},
    {"10000021", 'C', 2.45f, 2606, 'A', 0.15f, 0.1f}, {"10000022", 'P', 2.45f, 2606, 'A', 0.04f, 0.1f},
};

class TGRectTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    EnsureQApp();
    UseTestDrawingSettings(1);
    UserSettings.DrawBlue = 1;
    UserSettings.LongHighLine = 1;
    ASSERT_NO_FATAL_FAILURE(LoadEtfContracts(kContracts));
    ASSERT_TRUE(CFuturesProducts::Build());
    ASSERT_EQ(1, GetFuturesProductCount());
    m_etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    ASSERT_NO_FATAL_FAILURE(SetQuote(m_etf, 2.55f, 2.5f, 1000));
    ServerDate = 20260602;
    std::memset(&CurQQCl, 0, sizeof CurQQCl);
    m_wnd = std::make_unique<CWnd>();
    ASSERT_TRUE(m_wnd->CreateEx(0, AfxRegisterWndClass(0), "tgrect", WS_POPUP | WS_VISIBLE, 0, 0,
                                kWidth, kHeight, nullptr, nullptr));
    UnitCreateInfo info;
    m_unit = std::make_unique<TGRECT_UNIT>(&info);
    ASSERT_TRUE(m_unit->Create(m_wnd.get()));
    m_unit->UnitProc(5, MAKEWPARAM(0, 0), MAKELPARAM(kWidth, kHeight));
    m_unit->UnitProc(15, 0, 0);
  }
  void TearDown() override {
    m_unit.reset();
    m_wnd.reset();
    OptionsTest::TearDown();
  }
  int RowY(int r) const {
    return m_unit->gridRect.top + m_unit->headerHeight + r * m_unit->rowHeight + m_unit->rowHeight / 2;
  }
  int ColX(int absCol) const {
    return m_unit->gridRect.left + TGRectColumnX(m_unit->Columns(), m_unit->months, absCol) + 20;
  }

  static constexpr int kWidth = 700, kHeight = 300;
  std::unique_ptr<CWnd> m_wnd;
  std::unique_ptr<TGRECT_UNIT> m_unit;
  int m_etf = -1;
};

// The store keeps names in display form: the series box shows the underlying's name as kept, not
// converted a second time (which garbled every double-byte character).
TEST_F(TGRectTest, TheSeriesBoxShowsTheUnderlyingsNameAsKept) {
  StockInfo* etf = g_pHqDataMgr->GetStockByIndex(m_etf);
  ASSERT_TRUE(etf);
  const std::string shown = ToTradStr("华夏上证50");
  std::snprintf(etf->Name, sizeof etf->Name, "%s", shown.c_str());
  m_unit->Header()->RefreshLists();
  CDropDownBox* box = m_unit->Header()->Box(0);
  ASSERT_EQ(2, box->GetItemCount());
  box->SelectItem(0);
  EXPECT_EQ(shown, std::string(box->GetText()));
  box->SelectItem(1);
  EXPECT_EQ(shown + "-A", std::string(box->GetText()));
}

TEST_F(TGRectTest, MonthsStandOnTheMergedStrikesOfTheSeries) {
  ASSERT_EQ(2, m_unit->months);
  EXPECT_EQ(5, m_unit->colCount);
  ASSERT_EQ(5, m_unit->rowCount);   // 2.4 2.5 2.6 2.7 2.8
  const float want[] = {2.4f, 2.5f, 2.6f, 2.7f, 2.8f};
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(want[j], m_unit->strikes[j], 1e-5f);
  // Column 0 the first month's calls, 1 the second's; 3 and 4 their puts.
  EXPECT_EQ(Ext(8, "10000001"), m_unit->ContractAt(0, 0));
  EXPECT_EQ(-1, m_unit->ContractAt(1, 0));   // 2607 has no 2.4, in both blocks
  EXPECT_EQ(-1, m_unit->ContractAt(4, 0));
  EXPECT_EQ(Ext(8, "10000011"), m_unit->ContractAt(1, 1));
  EXPECT_EQ(Ext(8, "10000012"), m_unit->ContractAt(4, 1));
  EXPECT_EQ(-1, m_unit->ContractAt(1, 3));   // nor 2.7
  EXPECT_EQ(Ext(8, "10000015"), m_unit->ContractAt(1, 4));   // 2.8, beyond 2606's rows
  EXPECT_EQ(Ext(8, "10000016"), m_unit->ContractAt(4, 4));
  EXPECT_EQ(-1, m_unit->ContractAt(0, 4));
  EXPECT_EQ(-1, m_unit->ContractAt(2, 0));   // the strike column names no contract
  EXPECT_EQ(7u, m_unit->callList.size());
  EXPECT_EQ(7u, m_unit->putList.size());
  EXPECT_EQ(Ext(8, "10000001"), m_unit->GetCurrentSecurity());
  EXPECT_EQ(m_etf, m_unit->underlying);

  // The series box: the standard contracts and "-A"; the second shows its own month only.
  CDropDownBox* box = m_unit->Header()->Box(0);
  ASSERT_EQ(2, box->GetItemCount());
  EXPECT_FALSE(box->IsReadOnly());
  m_unit->Header()->ChooseItem(0, 1);
  EXPECT_EQ(1, m_unit->series);
  EXPECT_EQ(1, m_unit->months);
  ASSERT_EQ(1, m_unit->rowCount);
  EXPECT_EQ(Ext(8, "10000021"), m_unit->ContractAt(0, 0));
  EXPECT_EQ(Ext(8, "10000022"), m_unit->ContractAt(2, 0));
  const TGRectLayoutState s = m_unit->SaveLayoutState();
  EXPECT_EQ(1, s.underMarket);
  EXPECT_STREQ("510050", s.underCode);
}

TEST_F(TGRectTest, ClicksAndArrowsSetTheOneLegStrategy) {
  // A put of the second month.
  m_unit->OnClick(ColX(4), RowY(2), FALSE);
  EXPECT_EQ(2, m_unit->selSide);
  EXPECT_EQ(4, m_unit->selCol);
  EXPECT_EQ(2, m_unit->curRow);
  EXPECT_EQ(1, +CurQQCl.legNum);
  EXPECT_EQ(1, CurQQCl.legs[0].cp);
  EXPECT_EQ(0, CurQQCl.legs[0].bs);
  EXPECT_EQ(1, +CurQQCl.legs[0].volume);
  EXPECT_EQ(Ext(8, "10000014"), +CurQQCl.legs[0].index);
  EXPECT_EQ(m_etf, +CurQQCl.index);
  // The strike column and an empty cell move the cursor only.
  const QQClRecord before = CurQQCl;
  m_unit->OnClick(ColX(2), RowY(0), FALSE);
  EXPECT_EQ(0, m_unit->selSide);
  EXPECT_EQ(m_etf, m_unit->GetCurrentSecurity());
  m_unit->OnClick(ColX(1), RowY(3), FALSE);
  EXPECT_EQ(1, m_unit->selSide);
  EXPECT_EQ(3, m_unit->curRow);
  EXPECT_EQ(-1, m_unit->GetCurrentSecurity());
  EXPECT_EQ(0, std::memcmp(&before, &CurQQCl, sizeof before));
  // Up: the call above; left stops at the first visible column.
  m_unit->UnitProc(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(2, m_unit->curRow);
  EXPECT_EQ(Ext(8, "10000013"), +CurQQCl.legs[0].index);
  EXPECT_EQ(0, CurQQCl.legs[0].cp);
  m_unit->UnitProc(WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(0, m_unit->selCol);
  EXPECT_EQ(Ext(8, "10000005"), +CurQQCl.legs[0].index);
  m_unit->UnitProc(WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(0, m_unit->selCol);
  for (int i = 0; i < 8; ++i) m_unit->UnitProc(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(4, m_unit->selCol);
  EXPECT_EQ(2, m_unit->selSide);
  EXPECT_EQ(1, CurQQCl.legs[0].cp);
}

TEST_F(TGRectTest, AChangedPriceFlashesOnceAndTitlesNameTheMonths) {
  ASSERT_EQ(5, m_unit->Columns().visibleCols);
  auto shot = [&] {
    m_unit->UnitProc(15, 0, 0);
    QelTest::Pump();
    return QelTest::RenderWindow(m_wnd->m_hWnd);
  };
  QImage plain = shot();
  plain.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../tgrid-rect.png"));
  const int x = m_unit->gridRect.left + TGRectColumnX(m_unit->Columns(), 2, 0) + 4;
  const int y = m_unit->gridRect.top + m_unit->headerHeight + m_unit->rowHeight / 2;
  const QRgb calm = plain.pixel(x, y);
  ASSERT_NO_FATAL_FAILURE(SetQuote(Ext(8, "10000001"), 0.25f, 0.1f, 100));
  const QRgb flash = shot().pixel(x, y);
  EXPECT_NE(calm, flash);
  EXPECT_EQ(calm, shot().pixel(x, y));   // the next repaint shows it plain
  UserSettings.DrawBlue = 0;
  ASSERT_NO_FATAL_FAILURE(SetQuote(Ext(8, "10000001"), 0.3f, 0.1f, 100));
  EXPECT_EQ(calm, shot().pixel(x, y));
}

}  // namespace
