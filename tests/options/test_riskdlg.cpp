// The risk analysis unit and its window in an offscreen window over a small 510050 market: the
// strategy of 5446, the appended underlying leg, the price axis, the risk table's profits, the
// scenario boxes and the simulation switch, and the title bar.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/siltor/siltor.h"
#include "options/profit/qqclfxtunit.h"
#include "options/profit/qqriskdlg.h"
#include "options_fixture.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/pictures.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/dropdownbox.h"
#include "units/unitmsg.h"

namespace {

class RiskDlgTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    EnsureQApp();
    UseTestDrawingSettings(1);
    const char* codes[] = {"10000003", "10000005", "10000008"};
    std::vector<ExtDef> defs;
    for (const char* c : codes) defs.push_back({12, 8, c, "opt"});
    ASSERT_NO_FATAL_FAILURE(LoadMarket(defs));
    const struct {
      char cp;
      float k, last;
      int yymm;
    } terms[] = {{'C', 2.5f, 0.1f, 2606}, {'C', 2.6f, 0.05f, 2606}, {'P', 2.4f, 0.04f, 2609}};
    ExtQuoteInfo ext{};
    OptionQuoteFields f{};
    f.histVolatility = 0.25f;
    SetOptionQuoteFields(&ext, f);
    for (int i = 0; i < 3; ++i) {
      ASSERT_NO_FATAL_FAILURE(SetTerms(Ext(8, codes[i]), EtfTerms(terms[i].cp, terms[i].k, terms[i].yymm)));
      ASSERT_NO_FATAL_FAILURE(SetQuote(Ext(8, codes[i]), terms[i].last, terms[i].last, 10, &ext));
      m_legs[i] = Ext(8, codes[i]);
    }
    m_etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    ASSERT_NO_FATAL_FAILURE(SetQuote(m_etf, 2.55f, 2.5f, 1000));
    ServerDate = 20260602;
    UserSettings.NORISK_RATE = 0.03f;
    UserSettings.CalcGreeksType = 0;
    m_wnd = std::make_unique<CWnd>();
    ASSERT_TRUE(m_wnd->CreateEx(0, AfxRegisterWndClass(0), "risk", WS_POPUP | WS_VISIBLE, 0, 0,
                                kWidth, kHeight, nullptr, nullptr));
    UnitCreateInfo info;
    info.pView = m_wnd.get();
    m_unit = std::make_unique<QQCLFXT_UNIT>(&info);
    m_unit->Create();
    ASSERT_NE(nullptr, m_unit->RiskWindow());
    m_unit->UnitProc(kUmSetSecurity, m_etf, 0);
    m_unit->UnitProc(kUmSetRect, MAKEWPARAM(0, 0), MAKELPARAM(kWidth, kHeight));
    std::memset(&CurQQCl, 0, sizeof CurQQCl);
    CurQQCl.index = m_etf;
  }
  void TearDown() override {
    m_unit.reset();
    m_wnd.reset();
    OptionsTest::TearDown();
  }
  CQQRiskDlg* Risk() const { return m_unit->RiskWindow(); }
  // A call's figures of the library at the window's scenario.
  float CallFigure(int which, float price, float strike) const {
    float d = 0, g = 0, th = 0, v = 0;
    Siltor_Index(Risk()->futuresFlag, 0, 0, 1.0f, price, strike, (24 - Risk()->daysLater) / 365.0f, 0.03f, 0.25f, 0,
                 nullptr, &d, &g, &th, &v, nullptr, nullptr, 0);
    const float f[4] = {d, g, v, th};
    return f[which];
  }
  std::string Text(UINT id) const { return Risk()->Box(id)->GetText().GetString(); }
  void Type(UINT id, const char* text) {
    Risk()->Box(id)->SetEditText(text);
    Risk()->OnBoxChanged(id);
  }
  // Of every tenth column of a plot, those where the shot shows the curve's colour.
  static int CurveColumns(const QImage& shot, const CRect& plot) {
    const QRgb curve = GetSchemeColor(kSlotGridName) & 0xFFFFFF;
    int columns = 0;
    for (int x = plot.left + 1; x < plot.right; x += 10)
      for (int y = plot.top; y <= plot.bottom; ++y) {
        const QRgb c = shot.pixel(x, 19 + y) & 0xFFFFFF;
        if (qRed(c) == GetRValue(curve) && qGreen(c) == GetGValue(curve) && qBlue(c) == GetBValue(curve)) {
          ++columns;
          break;
        }
      }
    return columns;
  }
  static constexpr int kWidth = 1000, kHeight = 700;
  std::unique_ptr<CWnd> m_wnd;
  std::unique_ptr<QQCLFXT_UNIT> m_unit;
  int m_etf = -1, m_legs[3] = {};
};

TEST_F(RiskDlgTest, AnOptionAndUnderlyingStrategyGetsItsUnderlyingLegInDeltaOnly) {
  CurQQCl.kind = 100;
  CurQQCl.legNum = 1;
  CurQQCl.legs[0] = {0, 0, 8, {}, m_legs[0], 1};
  m_unit->UnitProc(5446, 0, 0);
  CQQRiskDlg* r = Risk();
  ASSERT_EQ(2, +r->strategy.legNum);
  EXPECT_EQ(kLegUnderlying, r->strategy.legs[1].cp);
  EXPECT_EQ(10000, +r->strategy.legs[1].volume);
  EXPECT_EQ(24, r->minimumDays);
  EXPECT_EQ(202606, r->nearestMonth);
  EXPECT_FLOAT_EQ(0.25f, r->sigma);
  EXPECT_FLOAT_EQ(2.55f, r->S);
  EXPECT_EQ("2.550", Text(kIdRiskPrice));
  // The axis runs from 0.8 x the lower of strike and S to 1.2 x the higher; the underlying leg's
  // zero strike plays no part.
  const CRect plot = r->PlotRect(0);
  EXPECT_FLOAT_EQ(0.8f * 2.5f, r->startPrice);
  EXPECT_NEAR(1.2f * 2.55f, r->startPrice + r->priceStep * plot.Width(), 1e-4f);
  EXPECT_NEAR(10000 * CallFigure(0, 2.55f, 2.5f) + 10000, r->atS[0], 0.5f);
  EXPECT_NEAR(10000 * CallFigure(1, 2.55f, 2.5f), r->atS[1], 0.5f);
  EXPECT_NEAR(10000 * CallFigure(2, 2.55f, 2.5f), r->atS[2], 0.5f);
  EXPECT_NEAR(10000 * CallFigure(3, 2.55f, 2.5f), r->atS[3], 0.5f);
  // The window sits under the 19-pixel title bar.
  CRect w;
  r->GetWindowRect(&w);
  m_wnd->ScreenToClient(&w);
  EXPECT_EQ(19, w.top);
  EXPECT_EQ(kHeight - 19, w.Height());
}

// A strategy taken before its legs' records carry their volatility gets it from the next refresh
// of the quotes: the greeks are not left at volatility 0 (Delta a box between the strikes).
TEST_F(RiskDlgTest, TheVolatilityArrivesWithTheLegsQuotesAfterTheStrategy) {
  ExtQuoteInfo none{};
  for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(SetQuote(m_legs[i], 0.1f, 0.1f, 10, &none));
  CurQQCl.kind = 109;
  CurQQCl.legNum = 2;
  CurQQCl.legs[0] = {0, 0, 8, {}, m_legs[0], 1};
  CurQQCl.legs[1] = {1, 0, 8, {}, m_legs[1], 1};
  m_unit->UnitProc(5446, 0, 0);
  CQQRiskDlg* r = Risk();
  ASSERT_EQ(2, +r->strategy.legNum);
  EXPECT_FLOAT_EQ(0, r->sigma);
  ExtQuoteInfo ext{};
  OptionQuoteFields f{};
  f.histVolatility = 0.25f;
  SetOptionQuoteFields(&ext, f);
  for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(SetQuote(m_legs[i], 0.1f, 0.1f, 10, &ext));
  m_unit->UnitProc(5446, 1, 0);
  EXPECT_FLOAT_EQ(0.25f, r->sigma);
  const float spread = 10000 * (CallFigure(0, 2.55f, 2.5f) - CallFigure(0, 2.55f, 2.6f));
  EXPECT_GT(spread, 100);
  EXPECT_NEAR(spread, r->atS[0], 0.5f);
  // A volatility in use stays on later refreshes.
  f.histVolatility = 0.4f;
  SetOptionQuoteFields(&ext, f);
  for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(SetQuote(m_legs[i], 0.1f, 0.1f, 10, &ext));
  m_unit->UnitProc(5446, 1, 0);
  EXPECT_FLOAT_EQ(0.25f, r->sigma);
}

TEST_F(RiskDlgTest, ASoldUnderlyingLegLowersDeltaAndNoOptionLegsGiveFlatCurves) {
  CurQQCl.legNum = 1;
  CurQQCl.legs[0] = {1, kLegUnderlying, 1, {}, m_etf, 500};
  m_unit->UnitProc(5446, 0, 0);
  CQQRiskDlg* r = Risk();
  EXPECT_FLOAT_EQ(-500.0f, r->atS[0]);
  EXPECT_FLOAT_EQ(0.0f, r->atS[1]);
  EXPECT_FLOAT_EQ(0.0f, r->startPrice);
  EXPECT_NEAR(1.2f * 2.55f, r->priceStep * r->PlotRect(0).Width(), 1e-4f);
  for (int k = 1; k < 4; ++k) {
    EXPECT_FLOAT_EQ(0.0f, r->minimums[k]);
    EXPECT_FLOAT_EQ(0.0f, r->maximums[k]);
  }
  // A strategy whose underlying is not found leaves the shown one.
  CurQQCl.index = 99999;
  m_unit->UnitProc(5446, 0, 0);
  EXPECT_EQ(m_etf, +r->strategy.index);
}

TEST_F(RiskDlgTest, TheRiskTableTurnsEachGreekIntoAProfit) {
  CurQQCl.legNum = 2;
  CurQQCl.legs[0] = {0, 0, 8, {}, m_legs[0], 1};
  CurQQCl.legs[1] = {1, 0, 8, {}, m_legs[1], 2};
  m_unit->UnitProc(5446, 0, 0);
  CQQRiskDlg* r = Risk();
  // One tick for the price rows, one day for Theta.
  EXPECT_EQ("0.001", Text(kIdRiskDelta));
  EXPECT_EQ("1", Text(kIdRiskTheta));
  Type(kIdRiskDelta, "0.1");
  Type(kIdRiskGamma, "2");
  Type(kIdRiskVega, "3");
  Type(kIdRiskTheta, "5");
  EXPECT_NEAR(0.1f * r->atS[0], r->profits[0], 1e-4f);
  EXPECT_NEAR(0.5f * r->atS[1] * 4, r->profits[1], 1e-3f);
  EXPECT_NEAR(3 * r->atS[2] * 0.01f, r->profits[2], 1e-4f);
  EXPECT_NEAR(5 * r->atS[3] / 365, r->profits[3], 1e-4f);
  const float gamma = 10000 * (CallFigure(1, 2.55f, 2.5f) - 2 * CallFigure(1, 2.55f, 2.6f));
  EXPECT_NEAR(gamma, r->atS[1], 0.5f);
  // The curves of a greek lie inside its range; a range below 1.0 is scaled as 1.0.
  const CRect plot = r->PlotRect(0);
  for (int k = 0; k < 4; ++k) {
    EXPECT_LE(r->minimums[k], r->maximums[k]);
    EXPECT_FLOAT_EQ(std::max(r->maximums[k] - r->minimums[k], 1.0f) / plot.Height(), r->scales[k]);
  }
  // Changes of a row without bounds; a new strategy on the same underlying keeps them.
  r->OnBoxStep(kIdRiskDelta, 1);
  EXPECT_EQ("0.099", Text(kIdRiskDelta));
  CurQQCl.legNum = 1;
  m_unit->UnitProc(5446, 0, 0);
  EXPECT_EQ("0.099", Text(kIdRiskDelta));
  EXPECT_FLOAT_EQ(2.0f, r->changes[1]);
}

TEST_F(RiskDlgTest, TheScenarioBoxesMoveOnlyWhileSimulating) {
  CurQQCl.legNum = 2;
  CurQQCl.legs[0] = {0, 0, 8, {}, m_legs[0], 1};
  CurQQCl.legs[1] = {0, 1, 8, {}, m_legs[2], 1};   // a later month: 24 days is the nearest
  m_unit->UnitProc(5446, 0, 0);
  CQQRiskDlg* r = Risk();
  ASSERT_EQ(24, r->minimumDays);
  EXPECT_TRUE(r->Box(kIdRiskPrice)->IsReadOnly());
  r->OnBoxStep(kIdRiskPrice, 0);
  EXPECT_EQ("2.550", Text(kIdRiskPrice));
  r->OnLButtonDown(r->checkRect.left + 3, r->checkRect.top + 3);
  ASSERT_EQ(1, r->simulate);
  EXPECT_FALSE(r->Box(kIdRiskDays)->IsReadOnly());
  Type(kIdRiskDays, "999");
  EXPECT_EQ(24, r->daysLater);
  EXPECT_EQ("24", Text(kIdRiskDays));
  r->OnBoxStep(kIdRiskDays, 0);
  EXPECT_EQ("24", Text(kIdRiskDays));
  Type(kIdRiskDays, "3");
  const float before = r->atS[3];
  Type(kIdRiskPrice, "0.001");
  r->OnBoxStep(kIdRiskPrice, 1);   // one tick stays
  EXPECT_EQ("0.001", Text(kIdRiskPrice));
  r->OnBoxStep(kIdRiskPrice, 0);
  EXPECT_FLOAT_EQ(0.002f, r->S);
  EXPECT_NE(before, r->atS[3]);
  // A quote refresh while simulating keeps the scenario.
  m_unit->UnitProc(5446, 1, 0);
  EXPECT_FLOAT_EQ(0.002f, r->S);
  EXPECT_EQ(3, r->daysLater);
  // Off: the live price, no days later.
  r->OnLButtonDown(r->checkRect.left + 3, r->checkRect.top + 3);
  EXPECT_EQ(0, r->simulate);
  EXPECT_FLOAT_EQ(2.55f, r->S);
  EXPECT_EQ(0, r->daysLater);
  EXPECT_EQ("0", Text(kIdRiskDays));
  EXPECT_TRUE(r->Box(kIdRiskDays)->IsReadOnly());
}

TEST_F(RiskDlgTest, TheMouseMovesTheReadoutAndTheWindowPaintsItsCurves) {
  CurQQCl.legNum = 1;
  CurQQCl.legs[0] = {0, 0, 8, {}, m_legs[0], 1};
  m_unit->UnitProc(5446, 0, 0);
  CQQRiskDlg* r = Risk();
  const CRect gamma = r->PlotRect(1);
  r->OnMouseMove(gamma.left + 10, gamma.top + 10);
  EXPECT_EQ(gamma.left + 10, r->cursor[1].x);
  EXPECT_EQ(-1, r->cursor[0].x);
  r->OnMouseMove(1, 1);
  EXPECT_EQ(-1, r->cursor[1].x);
  m_wnd->UpdateWindow();
  QelTest::Pump();
  const QImage shot = QelTest::RenderWindow(m_wnd->m_hWnd);
  shot.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../risk-window.png"));
  // The Delta curve in the grid-name colour crosses the Delta panel.
  const CRect delta = r->PlotRect(0);
  EXPECT_GT(CurveColumns(shot, delta), delta.Width() / 10 - 3);
}

TEST_F(RiskDlgTest, EveryGridLabelFitsLeftOfItsPlot) {
  // Pixel width of a text in the chart's font.
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CFont* old = g_DrawToolkit.SelectFont(&dc, 6);
  auto width = [&](const std::string& t) { return static_cast<int>(dc.GetTextExtent(t.c_str(), static_cast<int>(t.size())).cx); };
  const struct {
    unsigned char cp;
    int index, volume;
  } cases[] = {{kLegUnderlying, -1, 500},   // short labels: the plots keep their 60-pixel margin
               {0, 0, 1},                   // Gamma of one contract runs into five digits
               {0, 0, 10},
               {0, 0, 5000}};               // eleven-character labels and more
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    CurQQCl.legNum = 1;
    CurQQCl.legs[0] = {0, c.cp, static_cast<short>(c.index < 0 ? 1 : 8), {}, c.index < 0 ? m_etf : m_legs[c.index], c.volume};
    m_unit->UnitProc(5446, 0, 0);
    CQQRiskDlg* r = Risk();
    int widest = 0;
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      const CRect p = r->PlotRect(k), panel = r->panels[k];
      ASSERT_GT(p.Width(), 0);
      float lo = r->minimums[k], hi = r->maximums[k];
      int n = std::clamp(p.Height() / 32, 1, 7);
      if (hi - lo < 0.001f) {
        lo = hi;
        n = 1;
      }
      // Labels are right-aligned from the panel's left edge to 5 pixels left of the plot.
      for (int j = 1; j <= n; ++j) {
        const std::string label = FloatToStr(hi - (hi - lo) * j / n, 3).GetString();
        EXPECT_LE(width(label), p.left - 5 - panel.left) << label;
        widest = std::max(widest, width(label));
      }
      EXPECT_EQ(r->PlotRect(0).left - r->panels[0].left, p.left - panel.left);
      // The risk table's value and profit cells hold their figures too.
      EXPECT_LE(width(FloatToStr(r->atS[k], 3).GetString()), r->valueCells[k].Width());
      EXPECT_LE(width(FloatToStr(r->profits[k], 3).GetString()), r->profitCells[k].Width());
    }
    if (widest <= 55) {
      EXPECT_EQ(60, r->PlotRect(0).left - r->panels[0].left);
    }
    // The price axis still spans 0.8 x the lowest to 1.2 x the highest price over the plot.
    if (c.cp != kLegUnderlying) {
      EXPECT_NEAR(0.8f * 2.5f, r->startPrice, 1e-4f);
      EXPECT_NEAR(1.2f * 2.55f, r->startPrice + r->priceStep * r->PlotRect(0).Width(), 1e-4f);
    }
  }
  EXPECT_GT(Risk()->PlotRect(1).left - Risk()->panels[1].left, 60);   // the largest case widened it
  // The window, painted, shows the Gamma curve across its narrower plot.
  m_wnd->UpdateWindow();
  QelTest::Pump();
  const QImage shot = QelTest::RenderWindow(m_wnd->m_hWnd);
  const CRect gamma = Risk()->PlotRect(1);
  EXPECT_GT(CurveColumns(shot, gamma), gamma.Width() / 10 - 3);
  if (old) dc.SelectObject(old);
}

TEST_F(RiskDlgTest, AUnitWithoutSecurityPaintsItsBackgroundAndHandsOnTheRest) {
  UnitCreateInfo info;
  info.pView = m_wnd.get();
  QQCLFXT_UNIT bare(&info);
  ASSERT_FALSE(bare.Create());   // no picture resource yet
  EXPECT_NE(nullptr, bare.RiskWindow());
  EXPECT_EQ(1, bare.UnitProc(kUmPaint, 0, 0));
  // A click elsewhere than the help link only repaints; hovering the link marks it.
  m_unit->UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(120, 8));
  EXPECT_EQ(1, m_unit->helpHover);
  m_unit->UnitProc(WM_MOUSEMOVE, 0, MAKELPARAM(300, 8));
  EXPECT_EQ(0, m_unit->helpHover);
  EXPECT_EQ(1, m_unit->UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(300, 8)));
}

}  // namespace
