// The option chart windows over a 510050 market of two months: a mouse move over the
// profit-and-loss plot (1,000 pixels wide, the curves at expiry, today and two later days of four
// legs, one of them three months later) repainted, the risk window's four greek panels at
// 1,000 x 700 repainted, and the chart's Recompute (break-evens, price axis, range law); against
// a plain painter drawing the same curves from closed-form prices and greeks into an image, and
// a plain loop of the same break-even walk and lognormal table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/settings/usersettings.h"
#include "bench/optionmarket.h"
#include "bench/ratio_reporter.h"
#include "options/profit/qqprofitdlg.h"
#include "options/profit/qqriskdlg.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/wnd.h"

namespace {

constexpr int kPlotWidth = 1000, kRiskW = 1000, kRiskH = 700;
constexpr float kS = 2.55f, kRate = 0.03f, kVol = 0.25f;
constexpr long kToday = 20260601;
// The legs: bought 2.4 call, sold 2.5 call, bought 2.6 call of 2606; bought 2.5 put of 2609.
const int kMonthOf[4] = {0, 0, 0, 1}, kStrikeOf[4] = {0, 1, 2, 1}, kPutOf[4] = {0, 0, 0, 1},
          kSideOf[4] = {0, 1, 0, 0};
const float kPrice[4] = {0.17f, 0.1f, 0.05f, 0.15f};
// Days to expiry by month, reached through kMonthOf and not by leg. The two differ by 92 days, the
// time the put still has when the calls expire.
const int kDaysOf[2] = {25, 117};   // 2606 and 2609 expire on the 25th

// Gives 2.4, 2.5 and 2.6 for 0 to 2. The market is built with this same function, so the charts
// and the plain formulas meet the same strikes.
float Strike(int k) { return 2.4f + 0.1f * k; }

// Sets up the market, the quotes and both chart windows. The store is a member with its own
// initializer, so it exists before the constructor's body looks up securities.
struct Charts {
  COptionBenchMarket store{"qel_qqcharts_bench", 2.5f, {2606, 2609}, 3, Strike};
  std::unique_ptr<CWnd> parent;
  CQQProfitDlg* profit = nullptr;
  CQQRiskDlg* risk = nullptr;
  QQClRecord record{};

  Charts() {
    // Date and rate are set before a strategy reaches the charts. The rate equals the one the
    // plain formulas use.
    ServerDate = kToday;
    UserSettings.NORISK_RATE = kRate;
    // Gives a security a quote with bid and ask 0.001 either side of the last price, so their
    // middle is that price. Market 8 takes its quotes through a call of its own, the others
    // through SetCurrQuote.
    auto quote = [](int index, float last) {
      CurrQuote q;
      std::memset(&q, 0, sizeof q);
      q.fNow = last;
      q.fPrevClose = last;
      q.fBuyPrice[0] = last - 0.001f;
      q.fSellPrice[0] = last + 0.001f;
      q.dwVolume = 100;
      StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
      if (!s) COptionBenchMarket::Fail("a security is missing");
      if (s->nMarket == 8) g_pHqDataMgr->SetExtQuote(s, &q, nullptr, nullptr);
      else g_pHqDataMgr->SetCurrQuote(s->nMarket, s->nRow, &q, nullptr);
    };
    const int under = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    quote(under, kS);
    std::memset(&record, 0, sizeof record);
    record.index = under;
    record.kind = 100;
    record.legNum = 4;
    for (int i = 0; i < 4; ++i) {
      const int c = store.Index(kMonthOf[i], kStrikeOf[i], kPutOf[i]);
      // The contract's quote is the same kPrice that the plain versions subtract as the leg's
      // cost.
      quote(c, kPrice[i]);
      record.legs[i].bs = static_cast<BYTE>(kSideOf[i]);
      record.legs[i].cp = static_cast<BYTE>(kPutOf[i]);
      record.legs[i].index = c;
      record.legs[i].volume = 1;
    }
    parent = std::make_unique<CWnd>();
    // Wide enough for both charts side by side: the first ends at 1,050, the second runs from
    // 1,060 to 2,060. The parent has to be visible, because a hidden window's children are not
    // painted and the repaint benchmarks would time nothing.
    if (!parent->CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, 2100, 760,
                          nullptr, nullptr))
      COptionBenchMarket::Fail("the window was not made");
    profit = new CQQProfitDlg;
    risk = new CQQRiskDlg;
    if (!profit->Create(parent.get()) || !risk->Create(parent.get())) COptionBenchMarket::Fail("a chart was not made");
    // The 50 pixels beyond the plot's width are for what surrounds it. Whether that leaves exactly
    // 1,000 is checked after the first paint.
    profit->MoveWindow(0, 0, kPlotWidth + 50, 700);
    risk->MoveWindow(kPlotWidth + 60, 0, kRiskW, kRiskH);
    profit->ShowWindow(SW_SHOW);
    risk->ShowWindow(SW_SHOW);
    for (int k = 0; k < 3; ++k) profit->curves[k] = 1;
    profit->SetStrategy(record, FALSE);
    risk->SetStrategy(record, 0);
    // Paints what is pending now, so that the first paint does not fall into a timed pass.
    profit->UpdateWindow();
    risk->UpdateWindow();
    if (profit->plRect.Width() != kPlotWidth) COptionBenchMarket::Fail("the plot is not 1,000 pixels wide");
  }
};

Charts& Data() {
  static Charts* c = new Charts;   // kept to the end: the windows go with the process
  return *c;
}

void BM_ProfitMouseMove(benchmark::State& st) {
  Charts& c = Data();
  const CRect r = c.profit->plRect;
  int x = r.left + 1;
  for (auto _ : st) {
    // SendMessage returns when the move has been handled, and UpdateWindow then paints at once
    // what it invalidated. One pass thus holds the whole answer to a move.
    c.profit->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, r.top + r.Height() / 2));
    c.profit->UpdateWindow();
    // Steps 7 pixels and starts over at the left edge, so two moves in a row never have the same
    // x. In a plot from 10 to 1,010, x runs 11, 18 and so on to 1,005, then back to 11.
    x = x + 7 < r.right ? x + 7 : r.left + 1;
  }
  st.counters["breakEvens"] = c.profit->calc.breakEvenCount;
}

void BM_RiskRepaint(benchmark::State& st) {
  Charts& c = Data();
  for (auto _ : st) {
    // UpdateWindow paints only when something is invalid, so the whole window is marked in each
    // pass.
    c.risk->Invalidate(FALSE);
    c.risk->UpdateWindow();
  }
}

void BM_ProfitRecompute(benchmark::State& st) {
  Charts& c = Data();
  for (auto _ : st) {
    c.profit->Recompute(FALSE);
    benchmark::DoNotOptimize(c.profit->calc.breakEvenCount);
  }
}

// ---- The plain alternatives --------------------------------------------------------------------

double N(double x) { return 0.5 * std::erfc(-x * 0.7071067811865476); }
double Pdf(double x) { return 0.3989422804014327 * std::exp(-0.5 * x * x); }
// Vega is per percentage point of volatility and theta per calendar day, hence the divisions by
// 100 and 365 in Bs.
struct Greeks {
  double value, delta, gamma, vega, theta;
};
Greeks Bs(bool put, double S, double K, double T, double r, double v) {
  // At expiry only the payoff is left, and the formulas below would divide by zero. A 2.5 put at S
  // = 2.4 gives value 0.1 and delta -1. Exactly at the strike delta is 0.
  if (T <= 0.00009) {
    const double in = put ? K - S : S - K;
    return {std::max(in, 0.0), in > 0 ? (put ? -1.0 : 1.0) : 0.0, 0, 0, 0};
  }
  const double sd = v * std::sqrt(T);
  const double d1 = (std::log(S / K) + (r + 0.5 * v * v) * T) / sd, d2 = d1 - sd;
  const double disc = std::exp(-r * T);
  Greeks g;
  g.value = put ? K * disc * N(-d2) - S * N(-d1) : S * N(d1) - K * disc * N(d2);
  g.delta = put ? N(d1) - 1 : N(d1);
  // Gamma and vega do not depend on put or call; value, delta and theta do.
  g.gamma = Pdf(d1) / (S * sd);
  g.vega = S * Pdf(d1) * std::sqrt(T) / 100;
  g.theta = (-S * Pdf(d1) * v / (2 * std::sqrt(T)) + (put ? r * K * disc * N(-d2) : -r * K * disc * N(d2))) / 365;
  return g;
}
// On day 25 the three calls have 0 years left, which sends Bs to its expiry branch, while the put
// still has 92 / 365, about 0.252.
double Years(int leg, int day) { return (kDaysOf[kMonthOf[leg]] - day) / 365.0; }

// The four curves of the plot drawn by a painter into an image of the chart's size.
void BM_PlainProfitPaint(benchmark::State& st) {
  QImage image(kPlotWidth + 50, 700, QImage::Format_RGB32);
  const int day[4] = {kDaysOf[0], 0, 1, 2};   // at the first expiry, today, two later days
  for (auto _ : st) {
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::black);
    p.setPen(Qt::gray);
    p.drawLine(10, 400, 10 + kPlotWidth, 400);
    for (int k = 0; k < 4; ++k) {
      QPolygonF line;
      for (int x = 0; x < kPlotWidth; ++x) {
        const double S = 2.0 + x * 0.001;
        double sum = 0;
        // Each leg adds its present value less its cost for 10,000 units, negated when sold. At
        // the first expiry and S = 2.6, the 2.4 call adds 300 and the 2.6 call takes off 500.
        for (int i = 0; i < 4; ++i)
          sum += (kSideOf[i] ? -1 : 1) * (Bs(kPutOf[i], S, Strike(kStrikeOf[i]), Years(i, day[k]), kRate, kVol).value - kPrice[i]) * 10000;
        // The zero line lies at y 400 and 20 units of money make a pixel, upwards for a gain:
        // 1,000 is drawn at y 350.
        line << QPointF(10 + x, 400 - sum / 20);
      }
      p.setPen(QColor::fromHsv(k * 80, 255, 255));
      p.drawPolyline(line);
    }
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

// The four greek panels drawn by a painter into an image of the risk window's size.
void BM_PlainRiskPaint(benchmark::State& st) {
  QImage image(kRiskW, kRiskH, QImage::Format_RGB32);
  for (auto _ : st) {
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::black);
    std::vector<QPolygonF> lines(4);
    // Half the window less the margins: 435 columns for each panel.
    const int w = kRiskW / 2 - 65;
    for (int x = 0; x < w; ++x) {
      const double S = 2.0 + x * 0.001;
      double g[4] = {};
      for (int i = 0; i < 4; ++i) {
        const Greeks e = Bs(kPutOf[i], S, Strike(kStrikeOf[i]), Years(i, 0), kRate, kVol);
        const double sign = (kSideOf[i] ? -1 : 1) * 10000.0;
        g[0] += sign * e.delta;
        g[1] += sign * e.gamma;
        g[2] += sign * e.vega;
        g[3] += sign * e.theta;
      }
      // The panels stand two by two: n % 2 picks the column, n / 2 the row. Theta, n = 3, starts
      // at x 560 with its zero at y 450. The frames drawn below use the same offsets.
      for (int n = 0; n < 4; ++n)
        lines[n] << QPointF((n % 2) * kRiskW / 2 + 60 + x, (n / 2) * 300 + 150 - g[n] / 1000);
    }
    for (int n = 0; n < 4; ++n) {
      p.setPen(Qt::gray);
      p.drawRect((n % 2) * kRiskW / 2 + 60, (n / 2) * 300 + 25, w, 260);
      p.setPen(Qt::yellow);
      p.drawPolyline(lines[n]);
    }
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

// The break-even walk over 1,000 prices of the axis at the first expiry, each sign change
// bisected, and the lognormal range table of 300 points.
double PlainPL(double S) {
  double sum = 0;
  for (int i = 0; i < 4; ++i)
    sum += (kSideOf[i] ? -1 : 1) * (Bs(kPutOf[i], S, Strike(kStrikeOf[i]), Years(i, kDaysOf[0]), kRate, kVol).value - kPrice[i]);
  return sum;
}
void BM_PlainRecompute(benchmark::State& st) {
  for (auto _ : st) {
    std::vector<double> roots;
    // The walk covers 1.5 to 3.5 in steps of 0.002. Two crossings within one step would cancel out
    // and not be seen.
    double lastS = 1.5, last = PlainPL(lastS);
    for (int x = 1; x <= kPlotWidth; ++x) {
      const double S = 1.5 + x * 0.002, v = PlainPL(S);
      // A profit of exactly zero counts as not positive, here and in the bisection, so a root that
      // falls on a step is found once.
      if ((v > 0) != (last > 0)) {
        double lo = lastS, hi = S;
        // lo stays on the side whose sign matches last, and hi on the other, so the crossing
        // remains between them. Forty halvings shrink the 0.002 step to about 2e-15.
        for (int k = 0; k < 40; ++k) {
          const double mid = (lo + hi) / 2;
          ((PlainPL(mid) > 0) == (last > 0) ? lo : hi) = mid;
        }
        roots.push_back(lo);
      }
      lastS = S;
      last = v;
    }
    const double T = kDaysOf[0] / 365.0, s = kVol * std::sqrt(T);
    std::vector<double> cdf;
    // Points from -3 to just under +3 standard deviations, 0.02 apart. At k = 150 the argument is
    // 0 and the value 0.5.
    for (int k = 0; k < 300; ++k) cdf.push_back(N((-3 * s + 6 * s * k / 300) / s));
    benchmark::DoNotOptimize(roots.data());
    benchmark::DoNotOptimize(cdf.data());
  }
}

BENCHMARK(BM_ProfitMouseMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainProfitPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RiskRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRiskPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfitRecompute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRecompute)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt reads this variable when the application object is made, so it has to be set before. A
  // platform the caller has chosen is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // Builds the market and the windows ahead of the runs, so that no benchmark's time includes it.
  // The windows need the application object, which therefore comes first.
  Data();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("a mouse-move repaint of the P&L chart, 1,000 px, four curves (target under 10 ms)",
                 "chart / plain painter", "BM_ProfitMouseMove", "BM_PlainProfitPaint");
  reporter.Ratio("a full repaint of the risk window at 1,000 x 700 (target under 10 ms)",
                 "window / plain painter", "BM_RiskRepaint", "BM_PlainRiskPaint");
  reporter.Ratio("the P&L chart's Recompute (target under 20 ms)", "chart / plain loop",
                 "BM_ProfitRecompute", "BM_PlainRecompute");
  benchmark::Shutdown();
  return 0;
}
