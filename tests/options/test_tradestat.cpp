// The option trading statistics over two 510050 months (July with an adjusted series, August):
// totals, the comparison table and the max-pain point against a plain computation over the same
// quotes, the volatility averages, the chart slots by strike and by month, the settings and their
// dialog, and the window drawn offscreen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/settings/usersettings.h"
#include "datastore/marketclock.h"
#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "options/contracts/optionterms.h"
#include "options/contracts/optionvalue.h"
#include "options/contracts/qqdatafiles.h"
#include "options/dialogs/qqtradestat.h"
#include "options/dialogs/qqtradestatdlg.h"
#include "options_fixture.h"
#include "platform/sys/profile.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/resourcelib.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"

namespace {

// Checks the statistics by computing each expected figure a second time from the same constant
// tables that fill the quote store. The fixture loads the contracts, writes one quote per
// contract, builds the product table and sets the global date, rate and greeks mode;
// ComputeTradeStat then reads the store through product 0. Contracts and figures are paired by
// array position, so both tables must keep the same order. Volatility and vega are taken from the
// library itself, so these tests cover the averaging and not the pricing model. A test that calls
// Quote again has to compute again to see the change.
struct Figures {
  DWORD volume;
  float amount;
  DWORD trades;
  DWORD oi;
  int prevOi;
  LONG outside, inside;
};

// July: 2.5 and 2.6 a side; July's adjusted series: a 2.5 call and a 2.7 put; August: a 2.5
// call and a 2.6 put. Smallest total pains: July 100000 at 2.5, the adjusted series 80000 at 2.5
// (over its own strikes 2.5 and 2.7), August 30000 at 2.6.
const EtfContract kContracts[] = {
    {"10000001", 'C', 2.5f, 2607, 'M', 0.10f, 0.09f}, {"10000002", 'C', 2.6f, 2607, 'M', 0.05f, 0.04f},
    {"10000003", 'P', 2.5f, 2607, 'M', 0.04f, 0.05f}, {"10000004", 'P', 2.6f, 2607, 'M', 0.09f, 0.10f},
    {"10000005", 'C', 2.5f, 2607, 'A', 0.10f, 0.09f}, {"10000006", 'P', 2.7f, 2607, 'A', 0.16f, 0.15f},
    {"10000007", 'C', 2.5f, 2608, 'M', 0.12f, 0.11f}, {"10000008", 'P', 2.6f, 2608, 'M', 0.12f, 0.13f},
};
// Row i belongs to kContracts[i]. In each row outside and inside add up to the volume, as 60 + 40
// = 100 in the first.
const Figures kFigures[] = {
    {100, 10000, 10, 500, 450, 60, 40}, {300, 15000, 20, 800, 900, 100, 200},
    {200, 8000, 15, 700, 600, 120, 80}, {50, 4500, 5, 100, 100, 30, 20},
    {10, 1000, 2, 40, 40, 5, 5},       {12, 1900, 3, 40, 35, 6, 6},
    {70, 5600, 7, 30, 25, 40, 30},      {90, 10800, 9, 400, 380, 50, 40},
};
// The same day as the ServerDate set in SetUp; it is stored with every quote and expected back as
// the statistics' quote date.
constexpr int kQuoteDate = 20260602;

class TradeStatTest : public OptionsTest {
 protected:
  // The order matters: the contracts must be loaded before Quote can look up their indices, and
  // the product table must exist before Product() is used.
  void SetUp() override {
    OptionsTest::SetUp();
    EnsureQApp();
    ASSERT_TRUE(UseTestResourceLibrary());
    // A fatal assertion inside a helper only leaves that helper, so the wrapper is needed to stop
    // SetUp as well.
    ASSERT_NO_FATAL_FAILURE(LoadEtfContracts(std::vector<EtfContract>(std::begin(kContracts), std::end(kContracts))));
    for (size_t i = 0; i < std::size(kContracts); ++i) Quote(static_cast<int>(i), kFigures[i]);
    ASSERT_TRUE(CFuturesProducts::Build());
    // All eight contracts, the adjusted series included, form a single product, which is why
    // Product() can take number 0.
    ASSERT_EQ(1, GetFuturesProductCount());
    m_etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    // The underlying's price, 2.55, lies between the two main strikes.
    ASSERT_NO_FATAL_FAILURE(SetQuote(m_etf, 2.55f, 2.5f, 1000));
    ServerDate = 20260602;
    // Both settings are globals that feed the greeks, so they are set here rather than inherited
    // from an earlier test.
    UserSettings.NORISK_RATE = 0.03f;
    UserSettings.CalcGreeksType = 0;
  }
  int Index(int i) const { return Ext(8, kContracts[i].code); }
  // Replaces the stored quote of contract i. The prices come from kContracts whatever f holds, so
  // a test can change volumes or open interest without moving the price.
  void Quote(int i, const Figures& f) {
    CurrQuote q;
    std::memset(&q, 0, sizeof q);
    q.fNow = kContracts[i].last;
    q.fPrevClose = kContracts[i].prevClose;
    q.dwVolume = f.volume;
    q.fAmount = f.amount;
    q.dwStamp = f.trades;
    q.dwOpenInterest = f.oi;
    q.lOutside = f.outside;
    q.lInside = f.inside;
    ExtQuoteInfo ext;
    std::memset(&ext, 0, sizeof ext);
    OptionQuoteFields of{};
    of.prevOpenInterest = f.prevOi;
    of.histVolatility = 0.2f;
    of.quoteDate = kQuoteDate;
    SetOptionQuoteFields(&ext, of);
    g_pHqDataMgr->SetExtQuote(Sec(Index(i)), &q, nullptr, &ext);
  }
  // The implied volatility (per cent) and vega of contract i, as the library gives them.
  void Greeks(int i, double* iv, double* vega) const {
    // Reads the stored quote back and asks for one figure per call, passing null for the outputs
    // it does not want. The volatility comes as a fraction and is multiplied by 100 to match the
    // table's per cent.
    CurrQuote q{};
    ExtQuoteInfo ext{};
    g_pHqDataMgr->GetExtQuote(Sec(Index(i)), &q, nullptr, &ext, nullptr);
    float v = 0, g = 0;
    CalcQQGreeks(Sec(Index(i)), &q, &ext, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &v);
    CalcQQGreeks(Sec(Index(i)), &q, &ext, nullptr, nullptr, nullptr, nullptr, &g, nullptr, nullptr);
    *iv = v * 100.0;
    *vega = g;
  }
  const FuturesProduct& Product() const { return *GetFuturesProduct(0); }
  // The product's month position of a month code.
  int MonthChoice(int code) const {
    // Positions count from 1 because choice 0 means all months in ComputeTradeStat; an unknown
    // code gives -1.
    for (int m = 0; m < Product().nCount; ++m)
      if (Product().lMonthKey[m] == code) return m + 1;
    return -1;
  }
  int m_etf = -1;
};

// Smallest total pain over the strikes of the contracts listed (the lower strike on a tie).
double PlainMaxPain(const std::vector<int>& which, double* smallest) {
  // Only the strikes of the listed contracts are candidates, so the adjusted series is tried at
  // 2.5 and 2.7 but not at 2.6.
  std::vector<double> strikes;
  for (int i : which)
    if (std::find(strikes.begin(), strikes.end(), kContracts[i].strike) == strikes.end()) strikes.push_back(kContracts[i].strike);
  // Ascending order together with the strict comparison below makes the lower strike win a tie:
  // the adjusted series costs 40 * 10000 * 0.2 = 80000 at either strike, and 2.5 is kept.
  std::sort(strikes.begin(), strikes.end());
  // A pain is never negative, so -1 can mark that no strike has been tried yet.
  double best = -1, bestStrike = 0;
  for (double s : strikes) {
    double pain = 0;
    for (int i : which) {
      const double k = kContracts[i].strike, oi = kFigures[i].oi;
      // Each contract covers 10000 units and counts only when in the money: July's 100 open 2.6
      // puts cost 100 * 10000 * 0.1 = 100000 at 2.5.
      pain += oi * 10000 * std::max(kContracts[i].cp == 'C' ? s - k : k - s, 0.0);
    }
    if (best < 0 || pain < best) best = pain, bestStrike = s;
  }
  *smallest = best;
  return bestStrike;
}

}  // namespace

TEST_F(TradeStatTest, OneMonthAgainstAPlainComputation) {
  const int choice = MonthChoice(2607);
  ASSERT_GE(choice, 1);
  const std::vector<int> july = {0, 1, 2, 3};
  // Method 0 is the arithmetic mean, for which the second setting has no effect.
  const TradeStat st = ComputeTradeStat(Product(), choice, TradeStatSettings{0, 0});
  EXPECT_FALSE(st.byMonth);
  // The float literals are needed: 2.6f widened to double differs from 2.6, and the vectors are
  // compared exactly.
  EXPECT_EQ((std::vector<double>{2.5f, 2.6f}), st.strikes);
  double volume = 0, face = 0, amount = 0, trades = 0, oi = 0;
  // The first letter is the side, call or put; the second is volume, amount, outside less inside,
  // open interest, or its change since the previous day.
  double cv = 0, pv = 0, ca = 0, pa = 0, cn = 0, pn = 0, co = 0, po = 0, cc = 0, pc = 0;
  for (int i : july) {
    const Figures& f = kFigures[i];
    volume += f.volume, face += f.volume * 10000.0 * kContracts[i].strike, amount += f.amount;
    trades += f.trades, oi += f.oi;
    const bool call = kContracts[i].cp == 'C';
    (call ? cv : pv) += f.volume;
    (call ? ca : pa) += f.amount;
    (call ? cn : pn) += f.outside - f.inside;
    (call ? co : po) += f.oi;
    (call ? cc : pc) += static_cast<double>(f.oi) - f.prevOi;
  }
  EXPECT_DOUBLE_EQ(volume, st.totals[kTotVolume]);
  EXPECT_NEAR(face, st.totals[kTotFace], 1e-3);
  EXPECT_DOUBLE_EQ(amount, st.totals[kTotAmount]);
  EXPECT_DOUBLE_EQ(trades, st.totals[kTotTrades]);
  EXPECT_DOUBLE_EQ(oi, st.totals[kTotOpenInterest]);
  // The third column is put over call for volume, amount and open interest, but put less call for
  // the two signed rows. Volume gives 250 / 400 = 0.625; outside less inside gives 50 - (-80) =
  // 130; the open interest change gives 100 - (-50) = 150.
  const double want[5][3] = {{cv, pv, pv / cv}, {ca, pa, pa / ca}, {cn, pn, pn - cn}, {co, po, po / co}, {cc, pc, pc - cc}};
  for (int r = 0; r < 5; ++r)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(want[r][j], st.table[r][j], 1e-9) << r << "," << j;
  double smallest = 0;
  EXPECT_DOUBLE_EQ(static_cast<float>(PlainMaxPain(july, &smallest)), st.maxPain);
  EXPECT_EQ(kQuoteDate, st.quoteDate);

  // Slots by strike: the 2.6 put's figures, and each strike's pains.
  ASSERT_EQ(2u, st.chartSlots.size());
  // Slots follow the ascending strikes, so 1 is 2.6. Measures 0 to 5 describe the contracts at
  // that strike, while measure 6 is what the whole side would cost if the underlying settled
  // there.
  const TradeStatSlot& s26 = st.chartSlots[1];
  EXPECT_DOUBLE_EQ(50, s26.put[0]);
  EXPECT_DOUBLE_EQ(4500, s26.put[1]);
  EXPECT_DOUBLE_EQ(10, s26.put[2]);
  EXPECT_DOUBLE_EQ(0, s26.put[4]);
  EXPECT_DOUBLE_EQ(-100, s26.call[4]);
  // The tolerance of 1 absorbs float strikes: 2.6f - 2.5f is about 1e-7 short of 0.1, which times
  // 5000000 is an error of about 0.5.
  EXPECT_NEAR(500 * 10000 * 0.1, s26.call[6], 1) << "the 2.5 call in the money at 2.6";
  EXPECT_DOUBLE_EQ(0, s26.put[6]);
  EXPECT_NEAR(100 * 10000 * 0.1, st.chartSlots[0].put[6], 1) << "the 2.6 put in the money at 2.5";

  // Arithmetic mean of the volatilities.
  double iv[4], vega[4];
  for (int i : july) Greeks(i, &iv[i], &vega[i]);
  EXPECT_NEAR((iv[0] + iv[1]) / 2, st.table[kRowImpliedVol][0], 1e-4);
  EXPECT_NEAR((iv[2] + iv[3]) / 2, st.table[kRowImpliedVol][1], 1e-4);
  EXPECT_NEAR(st.table[kRowImpliedVol][1] - st.table[kRowImpliedVol][0], st.table[kRowImpliedVol][2], 1e-9);
  // With one put at this strike, the slot's average is that put's own volatility.
  EXPECT_NEAR(iv[3], s26.put[5], 1e-4);
}

TEST_F(TradeStatTest, WeightedVolatilityAverages) {
  const int choice = MonthChoice(2607);
  double iv[4], vega[4];
  for (int i = 0; i < 4; ++i) Greeks(i, &iv[i], &vega[i]);
  // Positive volatilities and weights keep the weighted averages below from agreeing merely
  // because everything is 0.
  for (int i = 0; i < 4; ++i) {
    ASSERT_GT(iv[i], 1) << i;
    ASSERT_GT(vega[i], 0) << i;
  }
  // Method 1 weights the mean: weighting 0 by volume, here 100 to 300 for the calls, and weighting
  // 1 by vega.
  const TradeStat byVolume = ComputeTradeStat(Product(), choice, TradeStatSettings{1, 0});
  EXPECT_NEAR((100 * iv[0] + 300 * iv[1]) / 400, byVolume.table[kRowImpliedVol][0], 1e-3);
  EXPECT_NEAR((200 * iv[2] + 50 * iv[3]) / 250, byVolume.table[kRowImpliedVol][1], 1e-3);
  const TradeStat byVega = ComputeTradeStat(Product(), choice, TradeStatSettings{1, 1});
  EXPECT_NEAR((vega[0] * iv[0] + vega[1] * iv[1]) / (vega[0] + vega[1]), byVega.table[kRowImpliedVol][0], 1e-3);
  EXPECT_NEAR((vega[2] * iv[2] + vega[3] * iv[3]) / (vega[2] + vega[3]), byVega.table[kRowImpliedVol][1], 1e-3);

  // A side that traded nothing: by volume its sum (0) is shown, the volume comparison is 0.
  Quote(0, {0, 0, 0, 500, 450, 0, 0});
  // Both calls now have no volume or amount but keep their prices and open interest, while the
  // puts still trade. This puts a zero in the weight sum and in the ratios' denominators.
  Quote(1, {0, 0, 0, 800, 900, 0, 0});
  const TradeStat idle = ComputeTradeStat(Product(), choice, TradeStatSettings{1, 0});
  EXPECT_DOUBLE_EQ(0, idle.table[kRowImpliedVol][0]);
  EXPECT_DOUBLE_EQ(0, idle.table[kRowVolume][0]);
  EXPECT_DOUBLE_EQ(0, idle.table[kRowVolume][2]) << "no call volume: no ratio";
  EXPECT_DOUBLE_EQ(0, idle.table[kRowAmount][2]);
}

TEST_F(TradeStatTest, AllMonthsHaveOneSlotPerExpiryMonth) {
  const TradeStat st = ComputeTradeStat(Product(), 0, TradeStatSettings{0, 0});
  EXPECT_TRUE(st.byMonth);
  // Months are listed as year and month in six digits, unlike the four-digit codes of the
  // contracts.
  EXPECT_EQ((std::vector<int>{202607, 202608}), st.months) << "the adjusted July series shares July's slot";
  ASSERT_EQ(2u, st.chartSlots.size());
  EXPECT_DOUBLE_EQ(202607, st.chartSlots[0].key);
  EXPECT_DOUBLE_EQ(202608, st.chartSlots[1].key);
  double all = 0;
  for (const Figures& f : kFigures) all += f.volume;
  // The total covers all eight contracts, the adjusted ones too: 832.
  EXPECT_DOUBLE_EQ(all, st.totals[kTotVolume]);
  // August's slot: its own figures and its max-pain strike.
  EXPECT_DOUBLE_EQ(70, st.chartSlots[1].call[0]);
  EXPECT_DOUBLE_EQ(90, st.chartSlots[1].put[0]);
  // By month, measure 6 holds the max-pain strike itself, not an amount as it does by strike.
  EXPECT_FLOAT_EQ(2.6f, st.chartSlots[1].call[6]);
  // The point shown: the strike of the month whose smallest total pain is the smallest, each
  // month over its own strikes.
  double wantPain = -1, wantStrike = 0;
  // The adjusted series is judged apart from July's main one. The smallest pains are 100000, 80000
  // and 30000, so August's 2.6 is the point shown.
  for (const std::vector<int>& month : {std::vector<int>{0, 1, 2, 3}, std::vector<int>{4, 5}, std::vector<int>{6, 7}}) {
    double pain = 0;
    const double strike = PlainMaxPain(month, &pain);
    if (wantPain < 0 || pain < wantPain) wantPain = pain, wantStrike = strike;
  }
  // Rounded because the float strikes leave the product slightly below 30000.
  EXPECT_DOUBLE_EQ(30000, std::round(wantPain));
  EXPECT_FLOAT_EQ(static_cast<float>(wantStrike), static_cast<float>(st.maxPain));
  EXPECT_FLOAT_EQ(2.5f, static_cast<float>(st.chartSlots[0].call[6])) << "July's slot: the later series";
}

TEST_F(TradeStatTest, StrikesWithinATenThousandthShareASlot) {
  // 2.50005 is only 0.00005 above 2.5, so the two calls must merge; 2.7 stands before 2.6 so that
  // the sorting is tested too.
  const EtfContract near[] = {{"10000011", 'C', 2.5f, 2607, 'M', 0.1f, 0.1f},
                              {"10000012", 'C', 2.50005f, 2607, 'M', 0.1f, 0.1f},
                              {"10000013", 'P', 2.7f, 2607, 'M', 0.1f, 0.1f},
                              {"10000014", 'P', 2.6f, 2607, 'M', 0.1f, 0.1f}};
  ASSERT_NO_FATAL_FAILURE(LoadEtfContracts(std::vector<EtfContract>(std::begin(near), std::end(near))));
  // The product table has to be built again after loading, since StatStrikes works from the
  // product.
  ASSERT_TRUE(CFuturesProducts::Build());
  // Takes the month code itself, not the position that ComputeTradeStat expects.
  const std::vector<double> strikes = StatStrikes(Product(), 2607);
  ASSERT_EQ(3u, strikes.size());
  EXPECT_FLOAT_EQ(2.5f, static_cast<float>(strikes[0]));
  EXPECT_FLOAT_EQ(2.6f, static_cast<float>(strikes[1]));
  EXPECT_FLOAT_EQ(2.7f, static_cast<float>(strikes[2]));
}

TEST(TradeStatModel, MaxPainTieAndChartValues) {
  EXPECT_EQ(-1, MaxPainSlot({}, {}));
  // The total pains are 5, 3 and 3, so slot 1 is the first smallest.
  EXPECT_EQ(1, MaxPainSlot({5, 1, 1}, {0, 2, 2})) << "the lower strike wins a tie";
  TradeStat st;
  st.chartSlots.resize(3);
  for (TradeStatSlot& s : st.chartSlots) s.call[0] = 0.00005, s.put[0] = -0.00008;
  std::vector<double> c, p;
  EXPECT_FALSE(StatChartValues(st, 0, &c, &p)) << "all values below 0.00009: axes and titles only";
  // One value of sufficient size on either side, negative or not, is enough for the chart to be
  // drawn; the small call values are still returned unchanged.
  st.chartSlots[1].put[0] = -3;
  EXPECT_TRUE(StatChartValues(st, 0, &c, &p));
  EXPECT_EQ((std::vector<double>{0.00005, 0.00005, 0.00005}), c);
  EXPECT_FALSE(StatChartValues(TradeStat{}, 0, &c, &p)) << "no slots";
  // The read-out's slot lies within half a slot width of the mouse (slots of 40 from x 110).
  const struct { int x, slot; } reads[] = {{110, 0}, {129, 0}, {131, 1}, {150, 1}, {89, -1}, {191, -1}, {0, -1}};
  // The slot centres are at 110 and 150, so the boundary lies at 130: 129 reads slot 0 and 131
  // slot 1, while 89 is 21 from the nearest centre and reads none.
  for (auto r : reads) EXPECT_EQ(r.slot, ReadOutSlot(r.x, 80, 40, 2)) << r.x;
}

TEST_F(TradeStatTest, SettingsAreKeptInQQConfigAndTheDialogEnablesTheWeighting) {
  const std::string ini = QQDataPath("QQConfig.ini");
  // Read before anything is saved, so these are the defaults.
  TradeStatSettings s = ReadTradeStatSettings();
  EXPECT_EQ(1, s.method) << "defaults: weighted by vega";
  EXPECT_EQ(1, s.weighting);
  ASSERT_TRUE(SaveTradeStatSettings(TradeStatSettings{0, 0}));
  char text[8] = {};
  // Reads the file directly rather than through ReadTradeStatSettings, so the section and key
  // names are checked as well. The empty default tells a missing key from a stored 0.
  GetPrivateProfileStringA("QQTJ", "yhbdl_radio1", "", text, sizeof text, ini.c_str());
  EXPECT_STREQ("0", text);
  s = ReadTradeStatSettings();
  EXPECT_EQ(0, s.method);
  EXPECT_EQ(0, s.weighting);

  CQQStatSetDlg dlg;
  // Must be set before Create, because the buttons are checked from it while the dialog is being
  // created.
  dlg.m_set = TradeStatSettings{0, 1};
  ASSERT_TRUE(dlg.Create(CQQStatSetDlg::IDD, nullptr));
  EXPECT_TRUE(dlg.IsDlgButtonChecked(1373));
  EXPECT_TRUE(dlg.IsDlgButtonChecked(1376));
  // The weighting keeps its checked button while disabled; only the choice of it is blocked.
  EXPECT_FALSE(dlg.GetDlgItem(1375)->IsWindowEnabled()) << "arithmetic mean: no weighting";
  EXPECT_FALSE(dlg.GetDlgItem(1376)->IsWindowEnabled());
  dlg.CheckRadioButton(1373, 1374, 1374);
  // CheckRadioButton changes the marks without notifying the dialog, so the click message is sent
  // by hand to make it enable the weighting.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1374, BN_CLICKED), 0);
  EXPECT_TRUE(dlg.GetDlgItem(1375)->IsWindowEnabled());
  dlg.CheckRadioButton(1375, 1376, 1375);
  // Copies the checked buttons into m_set, giving method 1 and weighting 0.
  dlg.OnOK();
  EXPECT_EQ(1, dlg.m_set.method);
  EXPECT_EQ(0, dlg.m_set.weighting);
  dlg.DestroyWindow();
}

TEST_F(TradeStatTest, WindowFillsItsBoxesAndFollowsItsChoices) {
  CQQTradeStatDlg dlg;
  ASSERT_TRUE(dlg.Create(CQQTradeStatDlg::IDD, nullptr));
  dlg.ShowWindow(SW_SHOW);
  EXPECT_EQ(1, dlg.m_monthChoice) << "the first month";
  EXPECT_FALSE(dlg.m_stat.byMonth);
  EXPECT_EQ(2u, dlg.m_stat.strikes.size());
  // Choice 0 switches the chart from strikes to months; the rest of the test relies on this view.
  dlg.ChooseMonth(0);
  EXPECT_TRUE(dlg.m_stat.byMonth);
  EXPECT_EQ(2u, dlg.m_stat.chartSlots.size());
  for (int tab = 0; tab < kStatMeasures; ++tab) {
    dlg.ChooseTab(tab);
    EXPECT_EQ(tab, dlg.m_tab);
    // Paints at once instead of waiting for the message loop, so each tab is drawn before the next
    // is chosen.
    dlg.UpdateWindow();   // every tab's chart draws
  }
  // A tab number past the end is limited to the last tab.
  dlg.ChooseTab(9);
  EXPECT_EQ(kStatMeasures - 1, dlg.m_tab) << "no such tab";
  // The timer recomputes from the store: a new quote shows without a refresh.
  Quote(6, {1070, 5600, 7, 30, 25, 40, 30});
  // The timer message is sent directly, so the test need not wait for the interval. Contract 6 is
  // August's call, hence slot 1 in the view by month.
  dlg.SendMessage(WM_TIMER, CQQTradeStatDlg::kTimer, 0);
  EXPECT_DOUBLE_EQ(1070, dlg.m_stat.chartSlots[1].call[0]);
  dlg.DestroyWindow();
}
