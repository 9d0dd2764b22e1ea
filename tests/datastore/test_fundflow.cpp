// The fund-flow figures: the categories of a flow record and their live parts, the day and period
// flows of the grid columns, the level-2 indicators and the whole-book figures, each against the
// test's own arithmetic; the tiny denominators, the index exceptions and the records missing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "datastore/classify/fundflow.h"
#include "datastore/hqdatamgr.h"
#include "datastore_fixture.h"

namespace {

double Val(double share, double total) { return share * total * 0.00002; }

// A flow record whose share at table t, group g, slot s is 100 * t + 10 * g + s + 1.
L2FlowStat MakeFlow(float va, float vb, float vc) {
  L2FlowStat f = {};
  f.fValue2 = va;
  f.fValue6 = vb;
  f.fValue10 = vc;
  for (int g = 0; g < 4; ++g)
    for (int s = 0; s < 4; ++s) {
      f.wCountA[g * 4 + s] = static_cast<WORD>(10 * g + s + 1);
      f.wCountM[g * 4 + s] = static_cast<WORD>(100 + 10 * g + s + 1);
      f.wCountB[g * 4 + s] = static_cast<WORD>(200 + 10 * g + s + 1);
    }
  return f;
}
// The share of table t (0 volume, 1 count, 2 amount), group g, slot s of MakeFlow.
double Share(int t, int g, int s) { return 100 * t + 10 * g + s + 1; }
double Sum(int t, int s) { return Share(t, 0, s) + Share(t, 1, s) + Share(t, 2, s) + Share(t, 3, s); }

TEST(FundFlowCategories, EveryCategoryAgainstItsTableAndTotal) {
  const float VA = 1000, VB = 300, VC = 5e6f;
  const L2FlowStat f = MakeFlow(VA, VB, VC);
  // (first category, table, total, summed, first slot)
  struct Run {
    int first, table;
    double total;
    bool summed;
    int slot;
  } runs[] = {{0, 1, VB, true, 0},   {2, 1, VB, true, 2},   {4, 1, VB, false, 2},
              {12, 1, VB, false, 0}, {20, 0, VA, true, 2},  {22, 0, VA, false, 2},
              {30, 0, VA, false, 0}, {40, 2, VC, true, 2},  {42, 2, VC, false, 2},
              {50, 2, VC, false, 0}};
  for (const Run& r : runs) {
    for (int d = 0; d < (r.summed ? 2 : 8); ++d) {
      const double shares = r.summed ? Sum(r.table, r.slot + d) : Share(r.table, d / 2, r.slot + d % 2);
      EXPECT_NEAR(Val(shares, r.total), GetFundFlowValue(&f, r.first + d), 1e-6 * r.total)
          << "category " << r.first + d;
    }
  }
  for (int k : {-1, 38, 39, 58, 60, 77})
    EXPECT_EQ(0, GetFundFlowValue(&f, k)) << k;
  EXPECT_EQ(0, GetFundFlowValue(nullptr, 0));
  // The largest share stands for 1.3107 times its total.
  L2FlowStat big = {};
  big.fValue10 = 1000;
  big.wCountB[2] = 65535;
  EXPECT_NEAR(1310.7, GetFundFlowValue(&big, 42), 1e-9);
}

TEST(FundFlowCategories, LivePartsAddThePeriodItems) {
  const L2FlowStat f = MakeFlow(1000, 300, 5e6f);
  FlowPeriodItem live[3] = {};
  for (int i = 0; i < 3; ++i) {
    live[i].fAmount = 1e6f * (i + 1);
    for (int g = 0; g < 4; ++g)
      for (int s = 0; s < 4; ++s) live[i].wShare[g][s] = static_cast<WORD>(1000 * (i + 1) + 10 * g + s);
  }
  for (int k = 60; k <= 77; ++k) {
    const int item = (k - 60) / 6, slot = (k - 60) % 6;
    const FlowPeriodItem& p = live[item];
    double shares;
    if (slot < 2) {
      shares = 0;
      for (int g = 0; g < 4; ++g) shares += p.wShare[g][2 + slot];
    } else {
      shares = p.wShare[(slot - 2) / 2][2 + slot % 2];
    }
    EXPECT_NEAR(GetFundFlowValue(&f, 40 + slot) + Val(shares, p.fAmount),
                GetFundFlowValueLive(&f, live, k), 1e-3)
        << k;
  }
  // Outside 60..77 the plain categories.
  EXPECT_EQ(GetFundFlowValue(&f, 12), GetFundFlowValueLive(&f, live, 12));
  EXPECT_EQ(0, GetFundFlowValueLive(&f, live, 78));
}

// A statistics record with today's base and shares, N-minute shares and three period items.
struct FlowFixture {
  StockInfo s = {};
  StockStatInfo st = {};
  CurrQuote q = {};
  StatFlowPart part = {};
  FlowPeriodItem items[3] = {};

  FlowFixture() {
    std::memcpy(s.Code, "600000", 7);
    s.nMarket = 1;
    s.fLTAG = 5000;     // 10000 shares
    s.fVolUnit = 100;
    q.fPrevClose = 10;
    q.fNow = 11;
    q.dwVolume = 20000;
    q.fAmount = 2e7f;
    part.fBase = 1e7f;
    part.fMinuteTurnover = 1.25f;
    for (int g = 0; g < 4; ++g) {
      part.today.wShare[g][0] = static_cast<WORD>(5000 + 100 * g);
      part.today.wShare[g][1] = static_cast<WORD>(3000 + 300 * g);
      part.minutes.wShare[g][0] = static_cast<WORD>(500 + g);
      part.minutes.wShare[g][1] = static_cast<WORD>(700 - g);
    }
    for (int i = 0; i < 3; ++i) {
      items[i].fAmount = 1e8f * (i + 1);
      items[i].fRise = 0.05f * (i + 1);
      items[i].fTurnover = 0.02f * (i + 1);
      for (int g = 0; g < 4; ++g) {
        items[i].wShare[g][2] = static_cast<WORD>(2000 + 10 * g + i);
        items[i].wShare[g][3] = static_cast<WORD>(1900 + 20 * g);
      }
    }
    Store();
  }
  void Store() {
    std::memcpy(st.dwL2Snap, &part, sizeof part);
    std::memcpy(st.StatBlock, items, sizeof items);
  }
  double Col(int id) const { return GetExtHqColumnValue(&s, &st, nullptr, &q, id); }
  // Inflow minus outflow of groups g0..g1, valued separately.
  static double Net(const DayFlowShares& d, double T, int g0, int g1) {
    double in = 0, out = 0;
    for (int g = g0; g <= g1; ++g) in += d.wShare[g][0], out += d.wShare[g][1];
    return Val(in, T) - Val(out, T);
  }
  static double PNet(const FlowPeriodItem& p, int g0, int g1) {
    double in = 0, out = 0;
    for (int g = g0; g <= g1; ++g) in += p.wShare[g][2], out += p.wShare[g][3];
    return Val(in, p.fAmount) - Val(out, p.fAmount);
  }
};

TEST(FundFlowColumns, DayMinuteAndPeriodFlows) {
  FlowFixture x;
  const double T0 = x.part.fBase, A = x.q.fAmount;
  const DayFlowShares& td = x.part.today;
  const DayFlowShares& mn = x.part.minutes;
  struct Case {
    int id;
    double want;
  } cases[] = {
      {204, 1.25},
      {211, x.Net(td, T0, 0, 3)},
      {212, x.Net(td, T0, 0, 1)},
      {213, x.Net(td, T0, 2, 3)},
      {238, x.Net(td, T0, 2, 2)},
      {216, x.Net(mn, T0, 0, 3)},
      {243, x.Net(mn, T0, 3, 3)},
      {214, x.Net(td, T0, 0, 3) * 100 / A},
      {220, x.Net(mn, T0, 0, 1) * 100 / A},
      {257, Val(td.wShare[0][0], T0)},
      {270, Val(td.wShare[3][1], T0)},
      {221, x.PNet(x.items[0], 0, 3) + x.Net(td, T0, 0, 3)},
      {227, x.PNet(x.items[1], 0, 1) + x.Net(td, T0, 0, 1)},
      {233, x.PNet(x.items[2], 2, 3) + x.Net(td, T0, 2, 3)},
      {249, x.PNet(x.items[1], 1, 1) + x.Net(td, T0, 1, 1)},
      {225, (x.PNet(x.items[0], 0, 1) + x.Net(td, T0, 0, 1)) * 100 / (A + x.items[0].fAmount)},
      {234, (x.PNet(x.items[2], 0, 3) + x.Net(td, T0, 0, 3)) * 100 / (A + x.items[2].fAmount)},
      {256, x.Net(td, T0, 0, 3) * 100 / (5000.0 * 11 * 10000)},
      {263, x.Net(td, T0, 1, 1) * 100 / (5000.0 * 11 * 10000)},
      {272, x.Net(td, T0, 3, 3) * 100 / A},
      // Turnover: today's volume in shares over the circulating shares, plus the stored part.
      {206, 20000.0 * 100 / (5000 * 100) + 0.04 * 100},
      // Rise: today's and the stored one compounded.
      {210, ((1.1) * (1.15) - 1) * 100},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.want, x.Col(c.id), 1e-6 * (1 + std::fabs(c.want))) << c.id;
  // The items the caller passes stand in for the stored ones.
  FlowPeriodItem other[3] = {};
  EXPECT_NEAR(x.Net(td, T0, 0, 3), GetExtHqColumnValue(&x.s, &x.st, other, &x.q, 221), 1e-6);
  for (int id : {203, 273, 199}) EXPECT_EQ(0, x.Col(id)) << id;
  EXPECT_EQ(0, GetExtHqColumnValue(&x.s, nullptr, nullptr, &x.q, 211));
}

TEST(FundFlowColumns, TinyDenominatorsAndIndexExceptions) {
  FlowFixture x;
  // "399001" has no N-day turnover; neither has a security without circulating shares.
  std::memcpy(x.s.Code, "399001", 7);
  EXPECT_EQ(0, x.Col(205));
  std::memcpy(x.s.Code, "600000", 7);
  x.s.fLTAG = 1;
  EXPECT_EQ(0, x.Col(207));
  EXPECT_EQ(0, x.Col(256));   // circulating value unknown
  // A last price of 0 keeps the stored rise; no previous close gives 0.
  x.q.fNow = 0;
  EXPECT_NEAR(5.0, x.Col(208), 1e-5);
  x.q.fPrevClose = 0.0001f;
  EXPECT_EQ(0, x.Col(208));
  // Amount of 0.0001 or less: no ratio.
  x.q.fAmount = 0.0001f;
  for (int id : {214, 215, 219, 220, 224, 235, 260, 272}) EXPECT_EQ(0, x.Col(id)) << id;
  // An index takes its stored circulating value (units of 10000) when above 1.
  FlowFixture ix;
  std::memcpy(ix.s.Code, "000001", 7);
  ix.s.nMarket = 1;
  ix.st.fIndexFig[1] = 3e7f;
  EXPECT_DOUBLE_EQ(3e11, GetCirculatingValue(&ix.s, &ix.st, &ix.q));
  ix.st.fIndexFig[1] = 1;
  EXPECT_DOUBLE_EQ(5000.0 * 11 * 10000, GetCirculatingValue(&ix.s, &ix.st, &ix.q));
  ix.q.fNow = 0;
  EXPECT_DOUBLE_EQ(5000.0 * 10 * 10000, GetCirculatingValue(&ix.s, &ix.st, &ix.q));
}

TEST(FundFlowColumns, MultiDayColumns) {
  for (int id = 200; id <= 285; ++id) {
    const bool want = (id >= 205 && id <= 210) || (id >= 221 && id <= 235) || (id >= 244 && id <= 255);
    EXPECT_EQ(want ? 1 : 0, IsMultiDayColumn(id)) << id;
  }
}

class FundFlowStoreTest : public DataStoreTest {};

TEST_F(FundFlowStoreTest, LevelTwoAndDepthColumnsFromTheStore) {
  std::vector<StockInfo> sz = {Stock("000001", "平安", 0, 10)};
  std::vector<StockInfo> sh = {Stock("600000", "浦发", 1, 10)};
  sz[0].fLTAG = sh[0].fLTAG = 5000;
  sz[0].fVolUnit = sh[0].fVolUnit = 100;
  LoadStore(sz, sh);
  const L2FlowStat f = MakeFlow(1000, 300, 5e6f);
  L2StatRec depth = {};
  const float bidTotal = 90000, bidCut = 1000, askTotal = 15000, askCut = 500;
  std::memcpy(&depth.dwValue[1], &bidTotal, 4);
  std::memcpy(&depth.dwValue[2], &bidCut, 4);
  std::memcpy(&depth.dwValue[3], &askTotal, 4);
  std::memcpy(&depth.dwValue[4], &askCut, 4);
  g_pHqDataMgr->SetL2Stat(1, 0, &depth, &f);
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(1);
  ASSERT_TRUE(s);
  CurrQuote q = {};
  q.fPrevClose = 10;
  q.fNow = 10.5f;
  q.dwVolume = 20000;
  auto F = [&f](int k) { return GetFundFlowValue(&f, k); };
  const double C = 5000, VB = 300, V = 20000;
  struct Case {
    int id;
    double want;
  } cases[] = {
      {273, (F(30) + F(32) - F(31) - F(33)) / C},          // DDX
      {274, (F(1) - F(0)) * 100 / VB},                     // DDY
      {275, (F(12) + F(14) - F(13) - F(15)) * 100 / VB},   // DDZ
      {276, (F(30) + F(32)) * 100 / V},
      {277, (F(31) + F(33)) * 100 / V},
      {278, (F(30) + F(31) + F(32) + F(33)) / (2 * C)},
      {279, F(50) + F(52) - F(51) - F(53)},
      {280, (F(12) + F(14)) * 100 / VB},                   // DDF
  };
  for (const Case& c : cases) EXPECT_NEAR(c.want, GetL2ColumnValue(s, &q, c.id), 1e-9) << c.id;
  // The whole book: open bid 90000 - 1000 - 20000, open ask clipped at 0.
  const double Db = 69000, Da = 0;
  EXPECT_NEAR((Db - Da) * 100 / (Db + Da), GetDepthColumnValue(s, &q, 128), 1e-9);
  EXPECT_NEAR(V / VB, GetDepthColumnValue(s, &q, 129), 1e-9);
  EXPECT_NEAR(Db - Da, GetDepthColumnValue(s, &q, 140), 1e-9);
  EXPECT_EQ(0, GetDepthColumnValue(s, &q, 141));   // no open ask volume
  EXPECT_EQ(0, GetDepthColumnValue(s, &q, 145));
  q.dwVolume = 1000;
  EXPECT_NEAR((14500.0 - 1000) * 100 / (5000 * 100), GetDepthColumnValue(s, &q, 141), 1e-9);

  // A trade-count total of 0.0001 or less gives no DDY, DDZ, DDF nor volume per trade.
  L2FlowStat tiny = f;
  tiny.fValue6 = 0.0001f;
  g_pHqDataMgr->SetL2Stat(1, 0, &depth, &tiny);
  for (int id : {274, 275, 280, 129}) EXPECT_EQ(0, id == 129 ? GetDepthColumnValue(s, &q, id) : GetL2ColumnValue(s, &q, id)) << id;
  // A security outside Shenzhen and Shanghai has no flow record.
  StockInfo ext = {};
  std::memcpy(ext.Code, "00700", 6);
  ext.nMarket = 31;
  ext.fLTAG = 5000;
  for (int id = 273; id <= 280; ++id) EXPECT_EQ(0, GetL2ColumnValue(&ext, &q, id)) << id;
  EXPECT_EQ(0, GetDepthColumnValue(&ext, &q, 129));
}

}  // namespace
