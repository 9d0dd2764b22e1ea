// The main window's option dialogs over a small 510050 month: the pricing calculator against the
// closed-form European formula, its chooser, the seller analysis' levels, profits, law and
// contract list, and the seller dialog filled from its first contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "options/arbitrage/qqtlsett.h"
#include "options/contracts/optionchain.h"
#include "extlibs/siltor/siltor.h"
#include "options/contracts/customvol.h"
#include "options/contracts/optionvalue.h"
#include "options/dialogs/qqbdlsetdlg.h"
#include "options/dialogs/qqdlgcommon.h"
#include "options/dialogs/qqfilterdlg.h"
#include "options/dialogs/qqfiltermodel.h"
#include "options/dialogs/qqpricecalcdlg.h"
#include "options/dialogs/qqsellerdlg.h"
#include "options/dialogs/qqsellermodel.h"
#include "options/arbitrage/qqtlsetdlg.h"
#include "options_fixture.h"
#include "platform/ctl/ctltest.h"
#include "platform/wnd/wndtest.h"
#include "sectors/blocks/customblocks.h"
#include "tests/common/resourcelib.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "toolkit/dropdownbox.h"

using QelCtlTest::Kind;
using QelCtlTest::Press;
using QelCtlTest::Scope;

namespace {

// Working from erfc keeps the lower tail accurate: 1 + erf would cancel nearly everything at x =
// -6. These two functions are the yardstick for the calculator and for SellerNormalCdf, so they
// must not call the code under test.
double Ncdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
double Npdf(double x) { return std::exp(-x * x / 2) / std::sqrt(2 * M_PI); }

// 510050's July 2026 month: three strikes a side; the 2.6 put has not traded today.
const EtfContract kMonth[] = {
    {"10000001", 'C', 2.5f, 2607, 'M', 0.10f, 0.09f}, {"10000002", 'C', 2.6f, 2607, 'M', 0.05f, 0.04f},
    {"10000003", 'C', 2.7f, 2607, 'M', 0.02f, 0.02f}, {"10000004", 'P', 2.5f, 2607, 'M', 0.04f, 0.05f},
    {"10000005", 'P', 2.6f, 2607, 'M', 0.0f, 0.12f},  {"10000006", 'P', 2.7f, 2607, 'M', 0.16f, 0.15f},
};

// Loads kMonth as the one product, index 0, with its underlying quoted at 2.55. The calls are
// entries 0 to 2 and the puts 3 to 5, and the tests rely on that order when they name contracts
// through Contract(i).
class OptDialogsTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    EnsureQApp();
    ASSERT_TRUE(UseTestResourceLibrary());
    // A fatal assertion inside a helper returns from the helper alone. The wrapper makes SetUp
    // stop as well, so no test goes on over a half-loaded month.
    ASSERT_NO_FATAL_FAILURE(LoadEtfContracts(std::vector<EtfContract>(std::begin(kMonth), std::end(kMonth))));
    // Follows the load because the product list is built from the contracts; the tests then
    // address 510050 as product 0.
    ASSERT_TRUE(CFuturesProducts::Build());
    ASSERT_EQ(1, GetFuturesProductCount());
    m_etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    ASSERT_NO_FATAL_FAILURE(SetQuote(m_etf, 2.55f, 2.5f, 1000));
    // A fixed date keeps the days to expiry constant: from 2 June to 25 July is 28 + 25 = 53, the
    // number the chooser test expects.
    ServerDate = 20260602;
  }
  int Contract(int i) const { return Ext(8, kMonth[i].code); }
  std::vector<int> Indices(const std::vector<SellerListRow>& rows) const {
    std::vector<int> out;
    for (const SellerListRow& r : rows) out.push_back(r.index);
    return out;
  }
  // Fills both sides with -1 up to the full capacity before building, so a slot without a contract
  // cannot pass for a valid index. The chain covers the first month of product 0, and rows
  // receives its number of strikes.
  void Chain(std::vector<int>* calls, std::vector<int>* puts, int* rows) const {
    calls->assign(kChainCapacity, -1);
    puts->assign(kChainCapacity, -1);
    const FuturesProduct* p = GetFuturesProduct(0);
    *rows = BuildOptionChain(p->nMarket, p->Code, p->lMonthKey[0], calls->data(), puts->data(),
                             kChainCapacity);
  }
  int m_etf = -1;
};

std::string Text(CWnd* dlg, int id) {
  CString s;
  dlg->GetDlgItemText(id, s);
  return s.GetString();
}

}  // namespace

TEST_F(OptDialogsTest, CalculatorDefaultsMatchTheClosedForm) {
  CQQPriceCalcDlg dlg;
  ASSERT_TRUE(dlg.Create(CQQPriceCalcDlg::IDD, nullptr));
  dlg.ShowWindow(SW_SHOW);
  EXPECT_EQ(ToTradStr("请选择期权,输入价格信息以及波动率和无风险利率等参数"), Text(&dlg, 2158));
  dlg.Calculate();
  EXPECT_FLOAT_EQ(static_cast<float>(101 * 0.002739726), dlg.m_fLastYears);
  // The call's intrinsic value is 110 - 100 = 10, and the field below holds what is left of the
  // market price, 100 - 10 = 90. For the put further down the same pair becomes 0 and 100.
  EXPECT_EQ("10.0000", Text(&dlg, 1412));
  EXPECT_EQ("90.0000", Text(&dlg, 2141));

  // The reference terms have to match the dialog's defaults. They give d1 of about 1.064, d2 of
  // about 0.959 and a call value of about 12.00.
  const double S = 110, K = 100, T = 101 * 0.002739726, r = 0.04, v = 0.2;
  const double d1 = (std::log(S / K) + (r + v * v / 2) * T) / (v * std::sqrt(T)), d2 = d1 - v * std::sqrt(T);
  const double price = S * Ncdf(d1) - K * std::exp(-r * T) * Ncdf(d2);
  // The yearly decay is divided by 365 to give the loss per calendar day. Vega and rho below are
  // divided by 100 instead, as they are stated per percentage point.
  const double theta = (-S * Npdf(d1) * v / (2 * std::sqrt(T)) - r * K * std::exp(-r * T) * Ncdf(d2)) / 365;
  EXPECT_NEAR(price, dlg.m_fTheo, 1e-3);
  EXPECT_NEAR(Ncdf(d1), dlg.m_fDelta, 1e-4);
  EXPECT_NEAR(Npdf(d1) / (S * v * std::sqrt(T)), dlg.m_fGamma, 1e-4);
  EXPECT_NEAR(S * Npdf(d1) * std::sqrt(T) / 100, dlg.m_fVega, 1e-3);
  EXPECT_NEAR(K * T * std::exp(-r * T) * Ncdf(d2) / 100, dlg.m_fRho, 1e-3);
  EXPECT_NEAR(theta, dlg.m_fTheta, 2e-3);
  // The implied volatility reprices the market price of 100.
  const double iv = dlg.m_fImplied / 100;
  ASSERT_GT(iv, 0);
  const double e1 = (std::log(S / K) + (r + iv * iv / 2) * T) / (iv * std::sqrt(T));
  // A price of 100 is far above the theoretical 12, so the volatility that explains it is several
  // hundred percent. The tolerance of 0.05 is therefore on the repriced premium and not on the
  // volatility itself.
  EXPECT_NEAR(100, S * Ncdf(e1) - K * std::exp(-r * T) * Ncdf(e1 - iv * std::sqrt(T)), 0.05);

  // A put of the same terms; "清空" puts the outputs back.
  dlg.m_nKind = 1;
  // Writes the changed member to the controls before calculating; otherwise reading the controls
  // back would restore the call.
  dlg.UpdateData(FALSE);
  dlg.Calculate();
  EXPECT_EQ("0.0000", Text(&dlg, 1412));
  EXPECT_EQ("100.0000", Text(&dlg, 2141));
  // With the call at about 12.00 and the discounted strike at about 98.90, parity gives 12.00 -
  // 110 + 98.90, so the put is worth about 0.90.
  EXPECT_NEAR(price - S + K * std::exp(-r * T), dlg.m_fTheo, 1e-3) << "put-call parity";
  Press(&dlg, CQQPriceCalcDlg::kIdcClear);
  EXPECT_EQ(0, dlg.m_fTheo);
  // The cleared field reads a plain "0", whereas a calculated zero reads "0.0000", so the text
  // shows that the outputs were reset and not calculated again.
  EXPECT_EQ("0", Text(&dlg, 1412));
  dlg.DestroyWindow();
}

TEST_F(OptDialogsTest, ChooserKeepsOpenWithoutSelectionAndFillsTheCalculator) {
  CQQPriceCalcDlg dlg;
  ASSERT_TRUE(dlg.Create(CQQPriceCalcDlg::IDD, nullptr));
  {
    Scope scope;
    std::vector<std::string> items;
    // The callback answers the chooser while ChooseContract is running, so what it captures by
    // reference must outlive that call. Here both live in the same block.
    scope.AnswerDialog(CQQChooseDlg::IDD, [&](CWnd* d) {
      auto* list = static_cast<CListCtrl*>(d->GetDlgItem(CQQChooseDlg::kIdcList));
      // Collects the names and also clears the selection of each row, so that the button press
      // below finds nothing selected even if the dialog had preselected a row.
      for (int i = 0; i < list->GetItemCount(); ++i) {
        items.push_back(list->GetItemText(i, 0).GetString());
        list->SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
      }
      Press(d, CQQChooseDlg::kIdcChoose);
    });
    dlg.ChooseContract();
    EXPECT_EQ(6u, items.size()) << "every call, then every put";
    const QelCtlTest::Shown* box = scope.Last(Kind::MessageBox);
    ASSERT_NE(nullptr, box);
    EXPECT_NE(std::string::npos, box->text.find(reinterpret_cast<const char*>(u8"您尚未選擇期權合約")));
    EXPECT_EQ(reinterpret_cast<const char*>(u8"提示"), box->caption);
    const QelCtlTest::Shown* shown = scope.Last(Kind::Dialog);
    ASSERT_NE(nullptr, shown);
    EXPECT_TRUE(shown->leftOpen) << "the chooser stays open after the warning";
    EXPECT_EQ(-1, dlg.m_nContract);
  }
  {
    // The 2.6 put, which has not traded today: its previous close is the option price.
    Scope scope;
    scope.AnswerDialog(CQQChooseDlg::IDD, [&](CWnd* d) {
      auto* list = static_cast<CListCtrl*>(d->GetDlgItem(CQQChooseDlg::kIdcList));
      // The list holds the three calls in rows 0 to 2 and the puts after them, so row 4 is the 2.6
      // put, matching Contract(4). The third argument is the mask: state bits missing from it
      // would not be changed.
      list->SetItemState(4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      Press(d, CQQChooseDlg::kIdcChoose);
    });
    dlg.ChooseContract();
  }
  EXPECT_EQ(Contract(4), dlg.m_nContract);
  EXPECT_EQ(m_etf, dlg.m_nUnderlying);
  EXPECT_EQ(1, dlg.m_bExisting);
  EXPECT_EQ(0, dlg.m_nType);
  EXPECT_EQ(1, dlg.m_nKind);
  EXPECT_FLOAT_EQ(2.6f, dlg.m_fK);
  EXPECT_FLOAT_EQ(2.55f, dlg.m_fS);
  EXPECT_FLOAT_EQ(0.12f, dlg.m_fPrice);
  EXPECT_EQ("2026-07-25", Text(&dlg, 2134));
  EXPECT_EQ(53, dlg.m_nDays);
  EXPECT_EQ(ToTradStr("请输入波动率计算天数、无风险利率等参数"), Text(&dlg, 2158));
  // While a listed contract supplies the terms, the call/put box is locked and the historical
  // volatility button is usable, since there is an underlying to take it from. Unticking the box
  // below reverses both.
  EXPECT_FALSE(dlg.GetDlgItem(CQQPriceCalcDlg::kIdcKind)->IsWindowEnabled());
  EXPECT_TRUE(dlg.GetDlgItem(CQQPriceCalcDlg::kIdcUseHist)->IsWindowEnabled());

  // Unticking "已存在期權" lets the terms be typed again.
  dlg.m_bExisting = 0;
  dlg.UpdateData(FALSE);
  // UpdateData changes the check box without sending a click notification, so the handler has to
  // be called by hand.
  dlg.OnExistingChanged();
  EXPECT_EQ("0", Text(&dlg, 2134));
  EXPECT_TRUE(dlg.GetDlgItem(CQQPriceCalcDlg::kIdcKind)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(CQQPriceCalcDlg::kIdcUseHist)->IsWindowEnabled());
  dlg.DestroyWindow();
}

TEST_F(OptDialogsTest, HistoricalVolatilityOfTheUnderlyingsDays) {
  std::vector<BarRecord> days;
  const float closes[] = {2.40f, 2.44f, 2.42f, 2.47f, 2.45f, 2.50f};
  for (int i = 0; i < 6; ++i)
    days.push_back(Day(20260525 + i, closes[i], closes[i], closes[i], closes[i], 100));
  WriteDayFile(1, "510050", days, 1000);
  g_lCodeTableDate = 20260602;
  // Recomputes the volatility from the last n closes, which give m = n - 1 log returns. For n = 4
  // these are 2.42 to 2.47, 2.47 to 2.45 and 2.45 to 2.50. The variance is divided by m, not m -
  // 1, then annualised over 250 days and turned into percent. n must not exceed the six closes, or
  // the index would run below the array.
  auto expected = [&](int n) {
    double sum = 0, sum2 = 0;
    for (int i = 6 - n + 1; i < 6; ++i) {
      const double x = std::log(closes[i] / closes[i - 1]);
      sum += x;
      sum2 += x * x;
    }
    const int m = n - 1;
    return std::sqrt((sum2 - sum * sum / m) / m * 250) * 100;
  };
  float pct = -1;
  // Asks for 60 days where 6 are stored; the result has to equal the one over all six closes.
  ASSERT_TRUE(UnderlyingHistVolPct(m_etf, 60, &pct)) << "fewer records than days: all of them";
  EXPECT_NEAR(expected(6), pct, 0.05);
  ASSERT_TRUE(UnderlyingHistVolPct(m_etf, 4, &pct));
  EXPECT_NEAR(expected(4), pct, 0.05);
  // Puts a marker into the output so that the check after the failed call can prove it was left
  // untouched. A single close yields no return to measure.
  pct = -1;
  EXPECT_FALSE(UnderlyingHistVolPct(m_etf, 1, &pct)) << "one day changes nothing";
  EXPECT_EQ(-1, pct);
}

TEST(SellerModel, LevelsAndProfitsOfASoldCall) {
  double levels[kSellerLevels];
  SellerPriceLevels(10, 6, levels);
  // Level k is S × (1 + (6 - k) × 6%): the top is 10 + 6 × 0.6 = 13.6, level 6 is the current
  // price, and the bottom is 10 - 3.6 = 6.4.
  const double want[kSellerLevels] = {13.6, 13.0, 12.4, 11.8, 11.2, 10.6, 10.0, 9.4, 8.8, 8.2, 7.6, 7.0, 6.4};
  for (int k = 0; k < kSellerLevels; ++k) EXPECT_NEAR(want[k], levels[k], 1e-9) << k;

  SellerTableInput in;
  in.S = 10;
  in.K = 10;
  in.h = 0.5;
  in.unit = 10000;
  in.q = 1;
  in.days = 100;
  in.ratePct = 4;
  in.volPct = 25;
  const SellerTable t = BuildSellerTable(in);
  ASSERT_EQ(13u, t.rows.size());
  // At or below the strike the sold call expires worthless and the seller keeps the whole premium,
  // 0.5 × 10000 = 5000. The 1e-9 lets the level at the strike count even when it comes out a
  // rounding error above 10.
  for (const SellerTableRow& r : t.rows)
    if (r.level <= 10 + 1e-9) EXPECT_NEAR(5000, r.profit, 1e-6) << r.level;
  // Row 5 is the level 10.6: the call costs the seller 0.6 against a premium of 0.5, so the result
  // is (0.5 - 0.6) × 10000 = -1000.
  EXPECT_NEAR(-1000, t.rows[5].profit, 1e-6);
  EXPECT_NEAR(-1000, SellerProfit(false, 10, 0.5, 10.6, 10000, 1), 1e-6);
  EXPECT_NEAR(5000, SellerProfit(true, 10, 0.5, 10.6, 10000, 1), 1e-6) << "a put above the strike";
  // Each of the three volatility scenarios, low, middle and high, has its own probabilities. They
  // must add up to 1 over the table, and the expected profit must be their weighted sum over these
  // same rows.
  for (int v = 0; v < 3; ++v) {
    double sum = 0, expect = 0;
    for (const SellerTableRow& r : t.rows) {
      sum += r.prob[v];
      expect += r.prob[v] * r.profit;
    }
    EXPECT_NEAR(1, sum, 1e-9) << v;
    EXPECT_NEAR(expect, t.expected[v], 1e-6) << v;
  }
  EXPECT_GT(t.rows[0].prob[2], t.rows[0].prob[0]) << "the high scenario reaches the top level more often";
}

TEST(SellerModel, NormalDistributionStaysNearTheErrorFunction) {
  EXPECT_NEAR(0.5, SellerNormalCdf(0), 7.5e-8);
  // The bound is absolute. The true value at -6 is near 1e-9, so a result of exactly 0 would pass
  // there; the points nearer the centre are the ones that test the shape.
  for (double x : {-6.0, -3.2, -1.5, -0.7, -0.1, 0.05, 0.4, 1.0, 1.96, 2.8, 5.0})
    EXPECT_NEAR(Ncdf(x), SellerNormalCdf(x), 7.5e-8) << x;
}

TEST(SellerModel, ZeroSpreadPutsTheWholeLawOnOneLevel) {
  SellerTableInput in;
  in.S = 10;
  in.K = 10;
  in.h = 0.5;
  in.unit = 10000;
  in.days = 100;
  in.ratePct = 4;
  in.volPct = 25;
  in.spreadPct = 100;   // the low scenario has no volatility
  // A spread of 100% takes the low scenario's volatility down to zero, so its price law shrinks to
  // a single point and cannot be standardised by dividing by its width.
  SellerTable t = BuildSellerTable(in);
  ASSERT_EQ(13u, t.rows.size());
  // e^(ln 10 + 0.04 × 101 / 365) = 10.11 lies on the level 10.0.
  for (size_t k = 0; k < t.rows.size(); ++k) EXPECT_EQ(k == 6 ? 1.0 : 0.0, t.rows[k].prob[0]) << k;
  // All the weight is on the level 10.0, which equals the strike, so the expectation is the full
  // premium: 0.5 × 10000 = 5000.
  EXPECT_NEAR(5000, t.expected[0], 1e-9);
  // With no base volatility, all three scenarios have zero width, whatever the spread. The NaN
  // check below guards against a division of zero by zero.
  in.volPct = 0;
  t = BuildSellerTable(in);
  for (int v = 0; v < 3; ++v) EXPECT_NEAR(5000, t.expected[v], 1e-9) << v;
  for (const SellerTableRow& r : t.rows)
    for (double p : r.prob) EXPECT_FALSE(std::isnan(p));
}

TEST(SellerModel, LevelsBelowZeroAreLeftOutOfTheTableAndTheExpectation) {
  SellerTableInput in;
  in.S = 10;
  in.K = 10;
  in.h = 0.5;
  in.unit = 10000;
  in.days = 300;
  in.volPct = 80;
  in.stepPct = 20;   // levels 22 down to -2: the last two are no prices
  const SellerTable t = BuildSellerTable(in);
  // Steps of 20% of 10 make the 13 levels 22, 20 and so on down to 2, 0 and -2. Dropping 0 and -2
  // leaves 11 rows, the last of them at 2.
  ASSERT_EQ(11u, t.rows.size());
  EXPECT_NEAR(2, t.rows.back().level, 1e-9);
  double expect = 0;
  for (const SellerTableRow& r : t.rows) {
    for (double p : r.prob) EXPECT_TRUE(std::isfinite(p));
    expect += r.prob[1] * r.profit;
  }
  // The expectation must be formed from the rows that are left. Unlike the sold-call test, this
  // one makes no demand that their probabilities add up to 1.
  EXPECT_NEAR(expect, t.expected[1], 1e-6);
}

TEST_F(OptDialogsTest, SellerListBySideAndMoneyness) {
  std::vector<int> calls, puts;
  int rows = 0;
  Chain(&calls, &puts, &rows);
  ASSERT_EQ(3, rows);
  const double S0 = 2.55;   // halfway between 2.5 and 2.6: the lower strike is at the money
  const std::vector<int> all = {Contract(0), Contract(1), Contract(2), Contract(3), Contract(4), Contract(5)};
  // The five flags stand for calls, puts, in the money, at the money and out of the money. A pair
  // or group with nothing ticked sets no limit, which is why both sides off gives the same list as
  // both on.
  struct Case {
    const char* name;
    SellerFilter f;
    std::vector<int> want;
  } cases[] = {
      {"no moneyness box", {true, true, false, false, false}, all},
      {"both sides off", {false, false, false, false, false}, all},
      {"calls only", {true, false, false, false, false}, {Contract(0), Contract(1), Contract(2)}},
      {"at the money only", {true, true, false, true, false}, {Contract(0), Contract(3)}},
      {"in the money", {true, true, true, false, false}, {Contract(0), Contract(4), Contract(5)}},
      {"out of the money puts", {false, true, false, false, true}, {Contract(3)}},
  };
  // The 2.5 strike is at the money and still counts as in or out of the money by its side: its
  // call is listed under "in the money" and its put under "out of the money". The order of the
  // result matters too, calls before puts.
  for (const Case& c : cases)
    EXPECT_EQ(c.want, Indices(SellerListContracts(calls.data(), puts.data(), rows, S0, c.f))) << c.name;

  const std::vector<SellerListRow> r = SellerListContracts(calls.data(), puts.data(), rows, S0, {});
  // The 2.5 call is worth 2.55 - 2.5 = 0.05 if exercised; of its price of 0.10 the other 0.05 is
  // time value.
  EXPECT_NEAR(0.05, r[0].intrinsic, 1e-6);
  EXPECT_NEAR(0.05, r[0].timeValue, 1e-6);
  // The premium is how far the underlying must move to break even: the 2.6 call needs 2.65, about
  // 3.92% above 2.55.
  EXPECT_NEAR((2.6 + 0.05 - 2.55) / 2.55 * 100, r[1].premiumPct, 1e-4);
  EXPECT_NEAR(2.55 / 0.05, r[1].leverage, 1e-3);
  EXPECT_NEAR(0.12, r[4].price, 1e-6) << "no trade today: the previous close";
  // A price of zero would be the divisor of the premium; the row must still be listed, with a
  // premium of 0.
  EXPECT_EQ(0, SellerListContracts(calls.data(), puts.data(), rows, 0, {})[0].premiumPct)
      << "no underlying price: no premium";
}

TEST_F(OptDialogsTest, SellerDialogShowsTheFirstContractAndItsTable) {
  CQQSellerDlg dlg;
  ASSERT_TRUE(dlg.Create(CQQSellerDlg::IDD, nullptr));
  auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(CQQSellerDlg::kIdcContracts));
  ASSERT_EQ(6, list->GetItemCount());
  EXPECT_EQ(Contract(0), dlg.m_nContract);
  EXPECT_FLOAT_EQ(2.5f, dlg.m_fK);
  EXPECT_FLOAT_EQ(2.55f, dlg.m_fS);
  EXPECT_FLOAT_EQ(0.10f, dlg.m_fSell);
  EXPECT_EQ(10000, dlg.m_nUnit);
  EXPECT_EQ(ToTradStr("欧式"), Text(&dlg, 2127));
  auto* table = static_cast<CListCtrl*>(dlg.GetDlgItem(CQQSellerDlg::kIdcTable));
  EXPECT_EQ(13, table->GetItemCount());
  // Row 6 is the middle of the 13 levels, the underlying's current price. Row 0 is six steps of 6%
  // above it: 2.55 × 1.36 = 3.468.
  EXPECT_EQ("2.550", std::string(table->GetItemText(6, 0).GetString()));
  EXPECT_EQ("-8680.00", std::string(table->GetItemText(0, 1).GetString())) << "3.468: (0.1 - 0.968) x 10000";
  // rfind with position 0 can match at the start alone, so this checks that the summary begins
  // with the text.
  EXPECT_EQ(0, Text(&dlg, CQQSellerDlg::kIdcSummary).rfind(ToTradStr("平均盈利"), 0));

  // Only the at-the-money box: the 2.5 call and put.
  dlg.m_bAtMoney = 1;
  dlg.UpdateData(FALSE);
  dlg.FillContracts();
  ASSERT_EQ(2, list->GetItemCount());
  // Each list row carries its contract's index as item data; the second row has to be the put of
  // the same strike.
  EXPECT_EQ(static_cast<DWORD_PTR>(Contract(3)), list->GetItemData(1));
  dlg.DestroyWindow();
}

TEST(FilterModel, MonthRangesOfJune2024) {
  FuturesProduct p{};
  const int keys[] = {2405, 2406, 2407, 2409, 2410, 12406};
  const LONG expiries[] = {20240522, 20240626, 20240724, 20240925, 20241023, 20240626};
  p.nCount = 6;
  for (int m = 0; m < 6; ++m) {
    p.lMonthKey[m] = keys[m];
    p.lExpiry[m] = expiries[m];
  }
  // Months are counted as year × 12 + month, so June 2024 is 24294 and differences stay right
  // across a year's end.
  const int m0 = 2024 * 12 + 6;
  auto taken = [&](int range, LONG today) {
    std::vector<int> out;
    for (int m = 0; m < 6; ++m)
      if (FilterTakesMonth(p, m, range, m0, today)) out.push_back(keys[m]);
    return out;
  };
  // Range 2 reaches from the current month to September, so October is outside it. Once June has
  // expired, the next case shows that no later month moves up to take its place.
  EXPECT_EQ((std::vector<int>{2406, 2407, 2409}), taken(2, 20240610)) << "expired May and the adjusted series left out";
  EXPECT_EQ((std::vector<int>{2407, 2409}), taken(2, 20240627)) << "June expired on the 26th";
  EXPECT_EQ((std::vector<int>{2405}), taken(1, 20240610));
  // Range 0 sets no limit at all: the expired month and the adjusted series 12406 are taken as
  // well.
  EXPECT_EQ(6u, taken(0, 20240610).size());
  // Asking for a rank beyond the end of the list yields 0, a threshold that no volume falls below.
  EXPECT_EQ(0u, NthLargest({5, 9, 7}, 4));
  // Equal values take a place each: in order the list is 9, 7, 7, 5, so the third is 7. Counting
  // distinct values would give 5.
  EXPECT_EQ(7u, NthLargest({5, 9, 7, 7}, 3));
}

namespace {

// Seven strikes a side in one month, volumes rising with the strike.
class FilterTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    EnsureQApp();
    ASSERT_TRUE(UseTestResourceLibrary());
    // The codes run from 10000100 to 10000113, eight characters plus the terminator, which fills
    // the nine bytes exactly. The first seven are the calls and the next seven the puts of the
    // same strikes.
    for (int i = 0; i < 14; ++i) std::snprintf(m_codes[i], sizeof m_codes[i], "100001%02d", i);
    std::vector<EtfContract> c;
    for (int i = 0; i < 7; ++i) {
      c.push_back({m_codes[i], 'C', 2.3f + 0.1f * i, 2607, 'M', 0.1f, 0.1f});
      c.push_back({m_codes[7 + i], 'P', 2.3f + 0.1f * i, 2607, 'M', 0.1f, 0.1f});
    }
    ASSERT_NO_FATAL_FAILURE(LoadEtfContracts(c));
    // Volumes are 10 to 16 for the calls and 17 to 23 for the puts, all different, so ranks and
    // shares below have one clear answer.
    for (int i = 0; i < 14; ++i) SetQuote(Ext(8, m_codes[i]), 0.1f, 0.1f, 10 + i);
    ASSERT_TRUE(CFuturesProducts::Build());
    // The underlying gets no quote here; each test sets the price that decides which row is at the
    // money.
    m_etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    ServerDate = 20260602;
  }
  std::vector<int> Run(const QQFilterSettings& s) { return RunOptionFilter(s, {0}, 2026 * 12 + 6, 20260602); }
  // Call and put of row l.
  std::vector<int> Rows(int from, int to) const {
    // Puts each row's call directly before its put, the order in which the filter is expected to
    // return them.
    std::vector<int> out;
    for (int l = from; l <= to; ++l) {
      out.push_back(Ext(8, m_codes[l]));
      out.push_back(Ext(8, m_codes[7 + l]));
    }
    return out;
  }
  char m_codes[14][9] = {};
  int m_etf = -1;
};

}  // namespace

TEST_F(FilterTest, ConditionsOverOneMonth) {
  for (int i = 0; i < 14; ++i) ASSERT_GE(Ext(8, m_codes[i]), 0) << i;
  SetQuote(m_etf, 2.55f, 2.5f, 1000);
  QQFilterSettings s;
  EXPECT_EQ(Rows(0, 6), Run(s)) << "no condition: every contract, row by row";
  s.calls = FALSE;
  EXPECT_EQ(7u, Run(s).size()) << "puts only";
  s.calls = TRUE;

  s.atmOn = TRUE;
  s.atmRows = 2;
  // Two rows either side of row 2 make rows 0 to 4, ten contracts.
  EXPECT_EQ(Rows(0, 4), Run(s)) << "2.55 lies halfway: the lower row 2 is at the money";
  SetQuote(m_etf, 2.35f, 2.3f, 1000);
  // 2.35 lies between 2.3 and 2.4, so row 0 is at the money. The window is cut off at the start of
  // the chain and is not extended at the other end to make up for it.
  EXPECT_EQ(Rows(0, 2), Run(s)) << "at the chain's start fewer rows";
  s.atmOn = FALSE;

  s.volRankOn = TRUE;
  s.volRank = 3;
  // The third largest volume is 21, so the contracts with 21, 22 and 23 pass, the puts of the
  // three highest strikes.
  EXPECT_EQ((std::vector<int>{Ext(8, m_codes[11]), Ext(8, m_codes[12]), Ext(8, m_codes[13])}), Run(s));
  s.volRank = 20;
  EXPECT_EQ(14u, Run(s).size()) << "fewer contracts than the rank: every one passes";
  s.volRankOn = FALSE;
  s.volRank = 10;

  s.volPctOn = TRUE;
  s.volPct = 2.2f;   // 22 of the underlying's 1000
  // The limit is inclusive, so a volume of exactly 22 has to pass. 2.2f is slightly more than 2.2,
  // and a strict comparison in double precision would drop that contract.
  EXPECT_EQ(2u, Run(s).size()) << "volumes 22 and 23";
  s.volPctOn = FALSE;
  s.oiPctOn = TRUE;
  // No open interest was set for the underlying, so there is no base for a share; the condition
  // then lets contracts through instead of rejecting them.
  EXPECT_EQ(14u, Run(s).size()) << "an underlying without open interest passes the open-interest share";
}

TEST_F(FilterTest, DialogScreensIntoTheConditionSector) {
  SetQuote(m_etf, 2.55f, 2.5f, 1000);
  CQQFilterDlg dlg;
  ASSERT_TRUE(dlg.Create(CQQFilterDlg::IDD, nullptr));
  ASSERT_EQ(1u, dlg.m_ticked.size());
  EXPECT_FALSE(dlg.GetDlgItem(2148)->IsWindowEnabled()) << "number boxes start disabled";
  {
    Scope scope;
    // The single product starts ticked, so one toggle leaves nothing to screen. The second toggle
    // after this block ticks it again.
    dlg.ToggleRow(0);
    EXPECT_FALSE(dlg.Run(CQQFilterDlg::kConditionSector, TRUE));
    const QelCtlTest::Shown* box = scope.Last(Kind::MessageBox);
    ASSERT_NE(nullptr, box);
    EXPECT_NE(std::string::npos, box->text.find(reinterpret_cast<const char*>(u8"尚未選擇品種")));
  }
  dlg.ToggleRow(0);
  dlg.CheckDlgButton(2145, 1);
  dlg.SetDlgItemText(2148, "1");
  ASSERT_TRUE(dlg.Run(CQQFilterDlg::kConditionSector, TRUE));
  // The box turned on above is the at-the-money condition with one row either side: 2.55 makes row
  // 2 the centre, giving rows 1 to 3.
  EXPECT_EQ(Rows(1, 3), dlg.m_result);
  std::vector<int> stored(100, -1);
  const int n = GetCustomBlockGp(CQQFilterDlg::kConditionSector + 2, stored.data(), 100, FALSE);
  // A negative count would turn into a huge size when cast, so it is raised to 0 first.
  stored.resize(static_cast<size_t>(std::max(n, 0)));
  std::vector<int> want = Rows(1, 3);
  // Both lists are sorted because membership of the sector is being checked, not its storage
  // order.
  std::sort(want.begin(), want.end());
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(want, stored);
  dlg.DestroyWindow();
}

TEST(BdlSetModel, MonthsProductsStepsAndRecords) {
  FuturesProduct p{};
  const int keys[] = {2606, 12606, 2607};
  p.nCount = 3;
  for (int m = 0; m < 3; ++m) p.lMonthKey[m] = keys[m];
  EXPECT_EQ((std::vector<int>{202606, 202607}), BdlSetMonths(p)) << "the adjusted series shares June";

  EXPECT_FLOAT_EQ(0.01f, BdlStepDown(0.01f));
  // Stepping down stops at 0.01, so the volatility never reaches zero from either start value;
  // stepping up adds the same 0.01.
  EXPECT_FLOAT_EQ(0.01f, BdlStepDown(0.02f));
  EXPECT_FLOAT_EQ(20.01f, BdlStepUp(20.0f));

  g_QQBdlSet.clear();
  ApplyBdlSetMonths(1, "510050", {{202606, FALSE, 20}, {202607, FALSE, 20}});
  ASSERT_EQ(1u, g_QQBdlSet.size());
  EXPECT_EQ(0, +g_QQBdlSet[0].n) << "nothing checked: a record without months";
  // Applying the same market and code again replaces the record instead of adding one. It now
  // holds July alone, so June answers with kNoCustomVolatility.
  ApplyBdlSetMonths(1, "510050", {{202606, FALSE, 20}, {202607, TRUE, 31.5f}});
  ASSERT_EQ(1u, g_QQBdlSet.size());
  EXPECT_EQ(1, +g_QQBdlSet[0].n);
  EXPECT_FLOAT_EQ(31.5f, GetQQCustomVolatility(1, "510050", 202607));
  EXPECT_EQ(kNoCustomVolatility, GetQQCustomVolatility(1, "510050", 202606));
  // "51005" is a prefix of the stored code; a second record shows that the lookup does not take it
  // for 510050.
  ApplyBdlSetMonths(1, "51005", {});
  EXPECT_EQ(2u, g_QQBdlSet.size()) << "codes match exactly";
  g_QQBdlSet.clear();
}

TEST_F(OptDialogsTest, BdlSetProductsSkipOptionsOnFutures) {
  auto& products = g_pExtraDataLists->Products();
  FuturesProduct futures{};
  std::snprintf(futures.Code, sizeof futures.Code, "m");
  futures.nMarket = 29;
  FuturesProduct index{};
  std::snprintf(index.Code, sizeof index.Code, "IO");
  index.nMarket = 47;
  // Inserting at the front moves 510050 to index 1 and leaves IO at 2, so the expected list shows
  // that the product on market 29 is skipped and the walk goes on.
  products.insert(products.begin(), futures);
  products.push_back(index);
  EXPECT_EQ((std::vector<int>{1, 2}), BdlSetProducts()) << "a futures product first does not end the list";
}

TEST_F(OptDialogsTest, BdlSetDialogSavesTheCheckedMonths) {
  g_bOptionMode = TRUE;
  std::vector<BarRecord> days;
  // The closes alternate between 2.40 and 2.42, which keeps the historical volatility above zero
  // and so gives the dialog a default worth comparing.
  for (int i = 0; i < 5; ++i) days.push_back(Day(20260525 + i, 2.4f + 0.02f * i, 2.5f, 2.3f, 2.4f + 0.02f * (i % 2), 100));
  WriteDayFile(1, "510050", days, 1000);
  g_lCodeTableDate = 20260602;
  float pct = 0;
  ASSERT_TRUE(UnderlyingHistVolPct(m_etf, 60, &pct));

  CQQBdlSetDlg dlg;
  ASSERT_TRUE(dlg.Create(CQQBdlSetDlg::IDD, nullptr));
  ASSERT_EQ(1u, dlg.m_months.size());
  EXPECT_EQ(202607, dlg.m_months[0].month);
  EXPECT_FALSE(dlg.m_months[0].checked);
  EXPECT_NEAR(pct, dlg.m_defaultVol, 1e-4);
  CDropDownBox* box = dlg.ValueBox(0);
  ASSERT_NE(nullptr, box);
  EXPECT_TRUE(box->IsReadOnly());
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.2f", pct);
  EXPECT_EQ(shown, std::string(box->GetText().GetString()));

  // The value box stays read-only until its month is ticked, so this comes before the typed value.
  dlg.ToggleMonth(0);
  EXPECT_FALSE(box->IsReadOnly());
  box->SetEditText("33.25");
  dlg.ChooseMode(0);   // the chosen one clicked: the other
  EXPECT_EQ(1, dlg.m_greeksMode);
  ASSERT_TRUE(dlg.Save());
  EXPECT_FLOAT_EQ(33.25f, GetQQCustomVolatility(1, "510050", 202607));
  EXPECT_EQ(1, UserSettings.CalcGreeksType);
  // Empties the list in memory, so the volatility read after loading can have come from the file
  // alone.
  g_QQBdlSet.clear();
  EXPECT_EQ(1, LoadQQBdlSet()) << "written to the file";
  EXPECT_FLOAT_EQ(33.25f, GetQQCustomVolatility(1, "510050", 202607));

  // The greeks of the July contracts now use it.
  float price = 0, iv = 0;
  CurrQuote q{};
  ExtQuoteInfo ext{};
  g_pHqDataMgr->GetExtQuote(Sec(Contract(0)), &q, nullptr, &ext, nullptr);
  // Saving has just switched this to 1; it is set back before the greeks are calculated.
  UserSettings.CalcGreeksType = 0;
  CalcQQGreeks(Sec(Contract(0)), &q, &ext, &price, nullptr, nullptr, nullptr, nullptr, nullptr, &iv);
  const float years = OptionYears(20260725);
  float want = 0;
  // The custom volatility is kept in percent, so 33.25 enters the pricing as 0.3325. The other
  // terms are the 2.5 call's own: underlying 2.55, market price 0.10 and the time to 25 July.
  Siltor_Index(0, 0, 0, 1, 2.55f, 2.5f, years, UserSettings.NORISK_RATE, 0.3325f, 0.10f, &want, nullptr,
               nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_NEAR(want, price, 1e-5);
  dlg.DestroyWindow();
  g_bOptionMode = FALSE;
  g_QQBdlSet.clear();
}

// The arbitrage settings over 510050 and a futures product on m (market 29, not loaded).
TEST_F(OptDialogsTest, TlSetDialogStoresTheCheckedUnderlyingsAndTheParameters) {
  // Clears saved and in-memory settings together, so the dialog starts from a count of -1, no
  // choice made yet, which differs from a stored count of 0.
  ForgetQQTlFiles();
  ResetQQTlSett(&g_QQTlSett);
  ASSERT_EQ(-1, g_QQTlSett.underlyingNum);
  FuturesProduct futures{};
  std::snprintf(futures.Code, sizeof futures.Code, "m");
  std::snprintf(futures.MainCode, sizeof futures.MainCode, "m2609");
  futures.nMarket = 29;
  g_pExtraDataLists->Products().push_back(futures);

  CQQTlSetDlg dlg;
  ASSERT_TRUE(dlg.Create(CQQTlSetDlg::IDD, nullptr));
  EXPECT_EQ((std::vector<int>{0, 1}), dlg.m_rowProduct);
  EXPECT_EQ((std::vector<char>{1, 1}), dlg.m_checked) << "a count of -1 checks every offered product";

  // OK without changes: an explicit list, the unknown futures underlying kept with index -1.
  dlg.OnOK();
  ASSERT_EQ(2, g_QQTlSett.underlyingNum);
  EXPECT_EQ(m_etf, g_QQTlSett.underlyingIndex[0]);
  EXPECT_STREQ("510050", g_QQTlSett.underlyings[0].code);
  EXPECT_EQ(29, +g_QQTlSett.underlyings[1].market);
  EXPECT_STREQ("m2609", g_QQTlSett.underlyings[1].code);
  // The market of m2609 is not loaded, so its code finds no index. The entry still counts towards
  // the two, and the slot after the last entry is also -1.
  EXPECT_EQ(-1, g_QQTlSett.underlyingIndex[1]);
  EXPECT_EQ(-1, g_QQTlSett.underlyingIndex[2]);

  // A toggle is lost when a kind box refills the list; unchecking futures drops its product.
  dlg.ToggleRow(0);
  EXPECT_EQ(0, dlg.m_checked[0]);
  dlg.CheckDlgButton(CQQTlSetDlg::kIdcFutures, BST_UNCHECKED);
  // CheckDlgButton changes the box without notifying the dialog, so the click message that refills
  // the list is sent explicitly.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CQQTlSetDlg::kIdcFutures, BN_CLICKED),
                  reinterpret_cast<LPARAM>(dlg.GetDlgItem(CQQTlSetDlg::kIdcFutures)->GetSafeHwnd()));
  EXPECT_EQ((std::vector<int>{0}), dlg.m_rowProduct);
  // Row 0 is ticked again: the refill takes its ticks from the stored settings, which the toggle
  // had not yet reached.
  EXPECT_EQ((std::vector<char>{1}), dlg.m_checked);

  // The parameters, and a multiple of 0 stored as typed.
  dlg.SetDlgItemText(2211, "4.5");
  dlg.SetDlgItemText(2149, "1.25");
  dlg.SetDlgItemText(2150, "0");
  dlg.CheckDlgButton(2146, BST_UNCHECKED);
  dlg.CheckDlgButton(2147, BST_CHECKED);
  dlg.OnOK();
  EXPECT_EQ(0, g_QQTlSett.futuresOptOn);
  // The futures product left the list with its box, so OK stores one underlying where there were
  // two.
  EXPECT_EQ(1, g_QQTlSett.underlyingNum);
  EXPECT_FLOAT_EQ(4.5f, g_QQTlSett.borrowRate);
  EXPECT_FLOAT_EQ(1.25f, g_QQTlSett.lendRate);
  EXPECT_EQ(0, g_QQTlSett.monitorMultiple);
  EXPECT_EQ(0, g_QQTlSett.boxOn);
  EXPECT_EQ(1, g_QQTlSett.filterNoBook);

  // Everything unchecked stores an empty choice; Cancel leaves the block alone.
  dlg.ToggleRow(0);
  // The dialog was created modeless and its window outlives OK, so it can be edited and confirmed
  // again.
  dlg.OnOK();
  EXPECT_EQ(0, g_QQTlSett.underlyingNum);
  dlg.SetDlgItemText(2211, "9");
  dlg.OnCancel();
  EXPECT_FLOAT_EQ(4.5f, g_QQTlSett.borrowRate);
  EXPECT_FALSE(dlg.IsWindowVisible());
  dlg.DestroyWindow();
  // The settings are global, so they are reset for whichever test runs next.
  ResetQQTlSett(&g_QQTlSett);
}

TEST(TlSettChoice, TheUnderlyingsMarketDecidesTheOffer) {
  // Markets: 0 and 1 are stock options, the rest futures options.
  struct Case { short market; int stock, futures; bool offered; };
  // Each refused case has the other kind's box ticked: market 1 with futures alone and market 29
  // with stock alone. A check that merely asked for some ticked box would fail here.
  for (const Case& c : {Case{0, 1, 0, true}, Case{1, 1, 0, true}, Case{1, 0, 1, false}, Case{47, 0, 1, true},
                        Case{29, 1, 0, false}}) {
    FuturesProduct p{};
    p.nMarket = c.market;
    EXPECT_EQ(c.offered, TlSettOffersProduct(p, c.stock, c.futures)) << c.market << " " << c.stock;
  }
}
