// The my-strategies unit over a 510050 month of four strikes in an offscreen window: the
// generator's butterflies, the own strategies linked to the underlying and their file, sorting by
// a figure, the 500-row limit, selection into the current strategy and the layout of the legs
// area.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "options/contracts/qqdatafiles.h"
#include "options/strategy/qqclrecord.h"
#include "options/tquote/qqdiyclunit.h"
#include "options_fixture.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/pictures.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "units/unitmsg.h"

namespace {

const EtfContract kContracts[] = {
    {"10000001", 'C', 2.4f, 2606, 'M', 0.2f, 0.25f},  {"10000002", 'P', 2.4f, 2606, 'M', 0.02f, 0.03f},
    {"10000003", 'C', 2.5f, 2606, 'M', 0.11f, 0.1f},  {"10000004", 'P', 2.5f, 2606, 'M', 0.05f, 0.05f},
    {"10000005", 'C', 2.6f, 2606, 'M', 0.05f, 0.05f}, {"10000006", 'P', 2.6f, 2606, 'M', 0.1f, 0.12f},
    {"10000007", 'C', 2.7f, 2606, 'M', 0.02f, 0.01f}, {"10000008", 'P', 2.7f, 2606, 'M', 0.18f, 0.2f},
};

class DiyClTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    EnsureQApp();
    UseTestDrawingSettings(1);
    ASSERT_NO_FATAL_FAILURE(LoadEtfContracts(std::vector<EtfContract>(std::begin(kContracts), std::end(kContracts))));
    ASSERT_TRUE(CFuturesProducts::Build());
    etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    stock = g_pHqDataMgr->GetIndexByMarketCode("600000", 1);
    ASSERT_NO_FATAL_FAILURE(SetQuote(etf, 2.55f, 2.5f, 1000));
    ServerDate = 20260602;
    MyClList.clear();
    ClChosePzList.clear();
    g_QQDiyClKind = 0;
    g_QQDiyClLinked = TRUE;
    wnd = std::make_unique<CWnd>();
    ASSERT_TRUE(wnd->CreateEx(0, AfxRegisterWndClass(0), "diycl", WS_POPUP | WS_VISIBLE, 0, 0, kW, kH,
                              nullptr, nullptr));
  }
  void TearDown() override {
    units.clear();
    wnd.reset();
    OptionsTest::TearDown();
  }
  QQDIYCL_UNIT* Make(int mode, int height = kH) {
    UnitCreateInfo info;
    units.push_back(std::make_unique<QQDIYCL_UNIT>(&info, mode));
    QQDIYCL_UNIT* u = units.back().get();
    EXPECT_TRUE(u->Create(wnd.get()));
    u->UnitProc(kUmSetRect, MAKELONG(0, 0), MAKELONG(kW, height));
    return u;
  }
  QQClRecord Spread(int under, const char* buy, const char* sell) {
    QQClRecord r;
    std::memset(&r, 0, sizeof r);
    r.index = under;
    std::snprintf(r.name, sizeof r.name, "复式-温涨");
    r.legNum = 2;
    r.legs[0] = {0, 0, 0, {}, Ext(8, buy), 1};
    r.legs[1] = {1, 0, 0, {}, Ext(8, sell), 1};
    return r;
  }
  static constexpr int kW = 900, kH = 400;
  std::unique_ptr<CWnd> wnd;
  std::vector<std::unique_ptr<QQDIYCL_UNIT>> units;
  int etf = -1, stock = -1;
};

}  // namespace

TEST_F(DiyClTest, GeneratorListsTheButterfliesAndAddsOneToMine) {
  QQDIYCL_UNIT* u = Make(0);
  EXPECT_EQ(u->Underlying(), etf);
  ASSERT_EQ(u->Count(), 2);   // rows 0-1-2 and 1-2-3
  EXPECT_EQ(u->StrategyAt(0).legs[1].volume, 2);
  EXPECT_EQ(u->LegsRect().Height(), kQQDiyLegsHeight);
  EXPECT_EQ(u->ListRect().bottom, kH - kQQDiyLegsHeight);
  // The first row is current; the kind command rebuilds with condors.
  EXPECT_EQ(CurQQCl.legs[0].index, u->StrategyAt(0).legs[0].index);
  u->UnitProc(kUmCommand, kCmdQQDiyKindFirst + 4, 0);
  EXPECT_EQ(g_QQDiyClKind, 4);
  ASSERT_EQ(u->Count(), 1);
  EXPECT_EQ(u->StrategyAt(0).legNum, 4);
  u->UnitProc(kUmCommand, kCmdQQDiyAddToMine, 0);
  ASSERT_EQ(MyClList.size(), 1u);
  EXPECT_STREQ(MyClList[0].code, "510050");
  // A short unit: no legs area.
  QQDIYCL_UNIT* small = Make(0, 100);
  EXPECT_EQ(small->LegsRect().Height(), 0);
  EXPECT_EQ(small->ListRect().Height(), 100);
}

TEST_F(DiyClTest, OwnStrategiesFollowTheUnderlyingAndClearOnlyItsOwn) {
  MyClList = {Spread(etf, "10000001", "10000003"), Spread(stock, "10000003", "10000005"),
              Spread(etf, "10000003", "10000005")};
  QQDIYCL_UNIT* u = Make(1);
  ASSERT_EQ(u->Count(), 2);
  for (int r = 0; r < 2; ++r) EXPECT_EQ(u->StrategyAt(r).index, etf);
  u->OnMyClCommand(kCmdQQDiyClear, TRUE);
  EXPECT_EQ(u->Count(), 0);
  ASSERT_EQ(MyClList.size(), 1u);
  EXPECT_EQ(MyClList[0].index, stock);
  std::string bytes;
  ASSERT_TRUE(ReadQQDataFile("QQMyCl.dat", &bytes));
  EXPECT_EQ(bytes.size(), sizeof(QQClRecord));
  // Linking off: every stored strategy.
  u->OnMyClCommand(kCmdQQDiyLink);
  EXPECT_FALSE(g_QQDiyClLinked);
  EXPECT_EQ(u->Count(), 1);
}

TEST_F(DiyClTest, SortingByMarginTurnsOverAndTheListStopsAt500) {
  std::vector<QQClRecord> list;
  const char* const calls[] = {"10000001", "10000003", "10000005", "10000007"};
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) list.push_back(Spread(etf, calls[i], calls[j]));
  MyClList = list;
  QQDIYCL_UNIT* u = Make(1);
  ASSERT_EQ(u->Count(), 6);
  auto margins = [&] {
    std::vector<float> m;
    for (int r = 0; r < u->Count(); ++r) m.push_back(u->FiguresAt(r)[kFigMargin]);
    return m;
  };
  u->SortOnColumn(3);   // "保证金"
  EXPECT_TRUE(u->SortDescending());
  std::vector<float> m = margins();
  EXPECT_TRUE(std::is_sorted(m.rbegin(), m.rend()));
  EXPECT_GT(m.front(), m.back());
  u->SortOnColumn(3);
  EXPECT_FALSE(u->SortDescending());
  m = margins();
  EXPECT_TRUE(std::is_sorted(m.begin(), m.end()));
  // The sort writes the first row into the current strategy.
  EXPECT_EQ(CurQQCl.legs[1].index, u->StrategyAt(0).legs[1].index);
  // "策略名称" does nothing; "策略组" restores the computed order.
  u->SortOnColumn(0);
  EXPECT_EQ(u->SortColumn(), 3);
  u->SortOnColumn(1);
  EXPECT_EQ(u->SortColumn(), -1);
  EXPECT_EQ(u->StrategyAt(0).legs[1].index, list[0].legs[1].index);

  MyClList.assign(600, list[0]);
  u->RebuildList();
  EXPECT_EQ(u->Count(), 500);
}

TEST_F(DiyClTest, FigureTexts) {
  struct {
    int column;
    float value;
    bool screening;
    const char* text;
  } const cases[] = {{7, kQQClUnlimited, false, "∞"}, {8, -kQQClUnlimited, false, "－∞"},
                     {2, 1234.567f, false, "1234.57"}, {5, 1234.5f, false, "1234.5"},
                     {6, 12345.0f, false, "12345"}, {9, 0.12345f, false, "0.123"}};
  for (const auto& c : cases) EXPECT_EQ(QQDiyFigureText(c.column, c.value, c.screening), c.text) << c.column;
  EXPECT_NE(QQDiyFigureText(7, kQQClUnlimited, true), "∞");
}
