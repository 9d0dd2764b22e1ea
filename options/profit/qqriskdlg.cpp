// CQQRiskDlg: taking a strategy, the legs' implied volatilities, the greeks over the price axis,
// the panels, the scenario row and the risk table, the boxes and the simulation switch.
#include "options/profit/qqriskdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/siltor/siltor.h"
#include "extlibs/umbrel/umbrel.h"
#include "options/contracts/customvol.h"
#include "options/contracts/optionterms.h"
#include "options/profit/qqprofitcalc.h"
#include "options/profit/qqprofitdlg.h"
#include "platform/gdi/dc.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/dropdownbox.h"

namespace {

// Holds one strategy's legs with a scenario of price S, volatility sigma and daysLater, and turns
// them into summed greeks and the table's profits. SetStrategy, box edits and the simulation
// switch change the scenario and then call Recalc, which scans the price axis, settles the label
// margin, fills atS and profits and invalidates the changed areas. Paint shows those stored
// figures, while DrawChart calls CalcGreeksAt again for the curves and read-outs. The plots derive
// from the panels, so PlaceControls has to run before Recalc can scan anything. CalcLegImpliedVols
// has to follow changes to the legs, as CalcGreeksAt may read its results.
constexpr float kTiny = 0.00009f;
constexpr UINT kBoxIds[6] = {kIdRiskPrice, kIdRiskDays, kIdRiskDelta, kIdRiskGamma, kIdRiskVega, kIdRiskTheta};
constexpr const char* kTitles[4] = {"Delta", "Gamma", "Vega", "Theta"};

bool IsOptionLeg(const QQClLeg& l) { return l.cp == 0 || l.cp == 1; }

const StockInfo* SecurityOf(int index) {
  return g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}

BOOL TermsOf(int index, OptionContractTerms* t) {
  const ExtStockInfo* x = g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetExtInfoByIndex(index) : nullptr;
  if (!x) return FALSE;
  GetOptionContractTerms(*x, t);
  return TRUE;
}

// The last price above 0.00009, else the previous close; 0 without a quote.
float QuotePrice(const StockInfo* s) {
  CurrQuote q{};
  if (!s || !g_pHqDataMgr || !g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr)) return 0;
  // Before a first trade fNow can be 0, and the previous close then stands in for it.
  return q.fNow > kTiny ? q.fNow : q.fPrevClose;
}

// A figure the library leaves undefined counts as 0: no NaN reaches a text or a pixel.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// The clamp matches the one in Tick, so a printed figure and a box step have the same number of
// decimals.
std::string Fixed(float v, int decimals) { return FloatToStr(Finite(v), std::clamp(decimals, 0, 4)).GetString(); }

}  // namespace

CQQRiskDlg::CQQRiskDlg() = default;

CQQRiskDlg::~CQQRiskDlg() {
  // The window goes while the boxes and this class's WindowProc still exist, because handling
  // WM_DESTROY walks m_boxes.
  if (m_hWnd) DestroyWindow();
}

BOOL CQQRiskDlg::Create(CWnd* parent) {
  RegisterToolkitClass("Vesk_QQRisk", 0);
  if (!CreateEx(0, "Vesk_QQRisk", "", WS_CHILD, CRect(), parent, 1020)) return FALSE;
  // In the order of kBoxIds. A 0 leaves the box's own setting, as for Delta, Gamma and Vega; days
  // and Theta, the two boxes read as whole numbers, share option 1.
  const int options[6] = {2, 1, 0, 0, 0, 1};
  for (int i = 0; i < 6; ++i) {
    m_boxes[i] = std::make_unique<CDropDownBox>(kBoxIds[i], kDropSpin);
    m_boxes[i]->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(), this, kBoxIds[i]);
    if (options[i]) m_boxes[i]->SetEditOption(options[i]);
  }
  // Comes after the loop because ApplyScheme skips boxes that do not exist yet.
  ApplyScheme();
  // Price and days start read-only to agree with simulate = 0; OnLButtonDown switches both
  // together with that flag.
  m_boxes[0]->SetReadOnly(TRUE);
  m_boxes[1]->SetReadOnly(TRUE);
  return TRUE;
}

CDropDownBox* CQQRiskDlg::Box(UINT id) const {
  for (int i = 0; i < 6; ++i)
    if (kBoxIds[i] == id) return m_boxes[i].get();
  // Callers have to expect null for an unknown id, and also for a known one before Create has made
  // the boxes.
  return nullptr;
}

void CQQRiskDlg::ApplyScheme() {
  MakeProfitBoxFont(&m_font);
  const COLORREF gray = g_DrawToolkit.GetGrayLineColor(), back = GetSchemeColor(kSlotBack),
                 text = GetSchemeColor(kSlotChartText);
  for (int i = 0; i < 6; ++i) {
    CDropDownBox* b = m_boxes[i].get();
    if (!b) continue;
    b->SetFont(&m_font, FALSE);
    b->SetColors(gray, back, text, text, text);
    b->SetListColors(gray, back, text, RGB(128, 128, 128), 18, 30);
    if (i < 2) b->SetBorderColors(gray, gray);
  }
  if (m_hWnd) Invalidate(FALSE);
}

// The smallest step the shown price can make: 3 decimals give 0.001, 0 decimals give 1.
float CQQRiskDlg::Tick() const { return static_cast<float>(std::pow(10.0, -std::clamp(decimals, 0, 4))); }

float CQQRiskDlg::LivePrice() const { return QuotePrice(SecurityOf(strategy.index)); }

float CQQRiskDlg::ScenarioVolatility() const {
  // A custom volatility is kept in percent, so 25 becomes 0.25. The lookup uses the strategy's
  // market, code and nearest month, which therefore have to be set before this is called.
  const float custom = GetQQCustomVolatility(strategy.setcode, strategy.code, nearestMonth);
  return custom == kNoCustomVolatility ? defaultVol : custom * 0.01f;
}

// Writes S into its box and reads the shown value back: the scenario runs on the price shown.
void CQQRiskDlg::ShowPrice() {
  const std::string t = Fixed(S, decimals);
  // With 3 decimals an S of 2.71849 is shown as 2.718 and becomes 2.718, so the figures match what
  // the user reads.
  S = static_cast<float>(std::atof(t.c_str()));
  if (m_boxes[0]) m_boxes[0]->SetEditText(t.c_str());
}

// ---- Taking a strategy ------------------------------------------------------------------------

void CQQRiskDlg::SetStrategy(QQClRecord record, int mode) {
  const StockInfo* under = SecurityOf(record.index);
  if (!under) return;
  // The record's own market and code are replaced by those of the security at its index, since
  // ScenarioVolatility looks up by them.
  record.setcode = static_cast<short>(static_cast<signed char>(under->nMarket));
  std::snprintf(record.code, sizeof record.code, "%s", under->Code);
  // A refresh takes nothing from the record but its underlying's price: the stored legs, days and
  // strikes stay as they are.
  if (mode == 1) {
    // While simulating, the typed price and the solved volatilities must survive incoming quotes,
    // so the figures are merely worked out again.
    if (simulate) {
      Recalc();
      return;
    }
    S = QuotePrice(under);
    // A strategy taken before its legs' quotes arrived has no volatility yet: take it from the
    // legs' records once they are here, or every greek is drawn at volatility 0.
    if (sigma < kTiny) {
      ReadDefaultVolatility();
      sigma = ScenarioVolatility();
    }
    // ShowPrice rounds S, so it precedes the implied volatilities, which are solved at S, and
    // Recalc, which uses both.
    ShowPrice();
    CalcLegImpliedVols();
    Recalc();
    return;
  }
  const LONG shownIndex = strategy.index;
  // Compared before strategy is overwritten below. m_taken makes the first strategy count as
  // changed even if its index equals the 0 of the empty record.
  const BOOL changed = !m_taken || shownIndex != record.index;
  m_taken = TRUE;
  // Another strategy on the same underlying keeps the price, the entered changes and a volatility
  // already set.
  if (changed) {
    decimals = std::clamp(GetPriceDecimals(under), 0, 4);
    S = QuotePrice(under);
    const float tick = Tick();
    // Delta, Gamma and Vega start with a change of one tick, Theta with one day.
    for (int k = 0; k < 3; ++k) changes[k] = tick;
    changes[3] = 1;
  }
  // The per-leg arrays hold kMaxClLegs entries, so the count is bounded before anything walks the
  // legs.
  record.legNum = std::clamp<LONG>(+record.legNum, 0, kMaxClLegs);
  AppendUnderlyingLeg(&record);
  strategy = record;
  // Legs skipped in the loop below, such as the underlying or an option without terms, keep these
  // zeros.
  std::fill(std::begin(days), std::end(days), 0);
  std::fill(std::begin(strikes), std::end(strikes), 0.0f);
  std::fill(std::begin(units), std::end(units), 0);
  BOOL first = TRUE;
  for (int i = 0; i < strategy.legNum; ++i) {
    const QQClLeg& l = strategy.legs[i];
    const StockInfo* sec = IsOptionLeg(l) ? SecurityOf(l.index) : nullptr;
    OptionContractTerms t{};
    if (!sec || !TermsOf(l.index, &t)) continue;
    CurrQuote q{};
    ExtQuoteInfo ext{};
    if (g_pHqDataMgr->GetExtQuote(sec, &q, nullptr, &ext, nullptr)) {
      OptionQuoteFields f{};
      GetOptionQuoteFields(ext, &f);
      // Each option leg with a record overwrites this, so the last one decides, as in
      // ReadDefaultVolatility.
      defaultVol = f.histVolatility;
    }
    const int m = sec->nMarket;
    // futuresFlag, americanFlag and ratio are single values used for all legs; the last option leg
    // with terms sets them. An exercise style other than 'E' counts as American.
    futuresFlag = m == 7 || m == 8 || m == 9 || m == 32 ? 0 : 1;
    americanFlag = t.exerciseStyle == 'E' ? 0 : 1;
    ratio = t.ratio;
    // The expiry day itself counts: on that date the difference is 0 and days is 1, which leaves
    // 1/365 of a year instead of none.
    days[i] = static_cast<int>(SubLongTime(t.expiryDate, static_cast<LONG>(ServerDate))) + 1;
    strikes[i] = t.strike;
    units[i] = t.contractUnit;
    // Puts the century before a year-and-month number: 2503 becomes 202503.
    const int month = 200000 + t.expiryMonth;
    if (first || month < nearestMonth) nearestMonth = month;
    if (first || days[i] < minimumDays) minimumDays = days[i];
    first = FALSE;
  }
  if (first) nearestMonth = minimumDays = 0;
  // An expired leg can give a negative count. The floor keeps the upper bound at or above 0, as
  // std::clamp is undefined when its bounds are reversed.
  minimumDays = std::max(minimumDays, 0);
  // Waits for the loop, which supplies both the nearest month and the default volatility that
  // ScenarioVolatility reads.
  if (changed || sigma < kTiny) sigma = ScenarioVolatility();
  if (changed) {
    ShowPrice();
    for (int k = 0; k < 3; ++k)
      if (m_boxes[2 + k]) m_boxes[2 + k]->SetEditText(Fixed(changes[k], decimals).c_str());
    if (m_boxes[5]) m_boxes[5]->SetEditText(IntToStr(static_cast<int>(changes[3]), 0).GetString());
  }
  // A day count left from the previous strategy may not pass the nearest expiry of this one: 30
  // with minimumDays 12 becomes 12.
  daysLater = std::clamp(daysLater, 0, minimumDays);
  if (m_boxes[1]) m_boxes[1]->SetEditText(IntToStr(daysLater, 0).GetString());
  CalcLegImpliedVols();
  Recalc();
}

// The historical volatility of the last option leg whose record is there.
void CQQRiskDlg::ReadDefaultVolatility() {
  for (int i = 0; i < strategy.legNum && i < kMaxClLegs; ++i) {
    const QQClLeg& l = strategy.legs[i];
    const StockInfo* sec = IsOptionLeg(l) ? SecurityOf(l.index) : nullptr;
    CurrQuote q{};
    ExtQuoteInfo ext{};
    // If no leg has a record, defaultVol keeps its former value.
    if (!sec || !g_pHqDataMgr->GetExtQuote(sec, &q, nullptr, &ext, nullptr)) continue;
    OptionQuoteFields f{};
    GetOptionQuoteFields(ext, &f);
    defaultVol = f.histVolatility;
  }
}

// ---- Figures ----------------------------------------------------------------------------------

void CQQRiskDlg::CalcLegImpliedVols() {
  // Legs without a security stay at 0. Box edits go to Recalc without passing here, so a typed
  // price or day count keeps the volatilities already solved.
  std::fill(std::begin(impliedVols), std::end(impliedVols), 0.0f);
  for (int i = 0; i < strategy.legNum && i < kMaxClLegs; ++i) {
    const QQClLeg& l = strategy.legs[i];
    const StockInfo* sec = IsOptionLeg(l) ? SecurityOf(l.index) : nullptr;
    if (!sec) continue;
    // Time left in the scenario: 31 days with daysLater 1 give 30/365, about 0.082 years.
    const float years = static_cast<float>(days[i] - daysLater) / 365.0f;
    const float price = QuotePrice(sec);
    const float v = Siltor_Yhbdl(futuresFlag, americanFlag, l.cp, ratio, S, strikes[i], years, sigma,
                                 UserSettings.NORISK_RATE, price);
    impliedVols[i] = Finite(v);
  }
}

void CQQRiskDlg::CalcGreeksAt(float price, float* delta, float* gamma, float* vega, float* theta) const {
  float* outs[4] = {delta, gamma, vega, theta};
  for (float* o : outs)
    if (o) *o = 0;
  for (int i = 0; i < strategy.legNum && i < kMaxClLegs; ++i) {
    const QQClLeg& l = strategy.legs[i];
    // A bs of 1 is a sold leg and enters the sums negatively.
    const float sign = l.bs == 1 ? -1.0f : 1.0f;
    const LONG volume = l.volume;
    if (l.cp == kLegUnderlying) {
      // The underlying itself, with its side: a sold one lowers Delta.
      if (delta) *delta += sign * static_cast<float>(volume);
      continue;
    }
    if (!IsOptionLeg(l) || !SecurityOf(l.index)) continue;
    const float years = static_cast<float>(days[i] - daysLater) / 365.0f;
    // Setting 1 values each leg at its own implied volatility; otherwise all legs share the
    // scenario's sigma.
    const float vol = UserSettings.CalcGreeksType == 1 ? impliedVols[i] : sigma;
    float d = 0, g = 0, th = 0, v = 0;
    Siltor_Index(futuresFlag, americanFlag, l.cp, ratio, price, strikes[i], years, UserSettings.NORISK_RATE,
                 vol, 0, nullptr, delta ? &d : nullptr, gamma ? &g : nullptr, theta ? &th : nullptr,
                 vega ? &v : nullptr, nullptr, nullptr, 0);
    // Two sold contracts of 10000 units weigh -20000, so a delta of 0.5 adds -10000. The
    // underlying above counts by volume alone, without units.
    const float w = sign * static_cast<float>(volume) * static_cast<float>(units[i]);
    if (delta) *delta += w * Finite(d);
    if (gamma) *gamma += w * Finite(g);
    if (vega) *vega += w * Finite(v);
    if (theta) *theta += w * Finite(th);
  }
}

CRect CQQRiskDlg::PlotRect(int panel) const {
  const CRect& p = panels[std::clamp(panel, 0, 3)];
  return CRect(p.left + labelMargin, p.top + 25, p.right - 5, p.bottom - 15);
}

int CQQRiskDlg::GridOf(int panel, float* lo, float* hi) const {
  const int k = std::clamp(panel, 0, 3);
  *lo = minimums[k];
  *hi = maximums[k];
  // Written as a negation so that it also catches NaN, for which every comparison is false.
  if (!(*hi >= *lo)) *lo = *hi = 0;
  if (*hi - *lo < Tick()) {
    *lo = *hi;
    return 1;
  }
  // About one line per 32 pixels: a plot 160 pixels high gets 5, and a very low one still gets 1.
  return std::clamp(PlotRect(k).Height() / 32, 1, 7);
}

std::string CQQRiskDlg::GridLabel(float lo, float hi, int j, int n) const {
  // Counts down from the maximum, which is itself unlabelled: for 2 to 10 with 4 lines the labels
  // are 8, 6, 4 and 2. With one line GridOf has set lo to hi, so the maximum is printed.
  return Fixed(hi - (hi - lo) * static_cast<float>(j) / static_cast<float>(n), decimals);
}

int CQQRiskDlg::WidestGridLabel() const {
  // Recalc measures outside painting, so a memory DC of its own is used, with the same font 6 that
  // Paint selects; another font would make the margin wrong.
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) return 0;
  CFont* old = g_DrawToolkit.SelectFont(&dc, 6);
  int widest = 0;
  for (int k = 0; k < 4; ++k) {
    float lo = 0, hi = 0;
    const int n = GridOf(k, &lo, &hi);
    for (int j = 1; j <= n; ++j) {
      const std::string t = GridLabel(lo, hi, j, n);
      widest = std::max(widest, static_cast<int>(dc.GetTextExtent(t.c_str(), static_cast<int>(t.size())).cx));
    }
  }
  if (old) dc.SelectObject(old);
  return widest;
}

// Columns count from the left edge of the first plot: with startPrice 2.0 and a step of 0.005, 100
// pixels in is 2.5.
float CQQRiskDlg::PriceAtX(int x) const { return startPrice + priceStep * static_cast<float>(x - PlotRect(0).left); }

void CQQRiskDlg::RowProfit(int row) {
  const float c = changes[row];
  // Uses the greeks in atS, so Recalc fills those first. Gamma takes the second-order term: 400
  // with a change of 0.01 gives 0.5 * 400 * 0.0001 = 0.02.
  switch (row) {
    case 0: profits[0] = c * atS[0]; break;
    case 1: profits[1] = 0.5f * atS[1] * c * c; break;
    // The change is in volatility points while the greek is per 1.00, hence the 0.01: Vega 500 and
    // 2 points give 10.
    case 2: profits[2] = c * atS[2] * 0.01f; break;
    // Theta is per year and the change in days: -730 over 3 days gives -6.
    default: profits[3] = c * atS[3] / 365.0f; break;
  }
}

// The price axis and each greek's extremes over the plot's columns; FALSE when the plot is empty.
BOOL CQQRiskDlg::ScanCurves() {
  const CRect plot = PlotRect(0);
  if (plot.Width() < 1 || plot.Height() < 1) return FALSE;
  float lowest = 0, highest = 0;
  BOOL any = FALSE;
  for (int i = 0; i < strategy.legNum && i < kMaxClLegs; ++i) {
    if (!IsOptionLeg(strategy.legs[i])) continue;
    lowest = any ? std::min(lowest, strikes[i]) : strikes[i];
    highest = any ? std::max(highest, strikes[i]) : strikes[i];
    any = TRUE;
  }
  // S joins the strikes so that the scenario price lies on the axis. Without option legs lowest
  // stays 0 and the axis starts there.
  lowest = std::min(lowest, S);
  highest = std::max(highest, S);
  startPrice = 0.8f * lowest;
  // The axis runs from 0.8 of the lowest to 1.2 of the highest: strikes 2.5 and 3.0 with S 2.7
  // give 2.0 to 3.6, or 0.005 per pixel on 320 pixels.
  priceStep = (1.2f * highest - startPrice) / static_cast<float>(plot.Width());
  for (int k = 0; k < 4; ++k) {
    minimums[k] = std::numeric_limits<float>::max();
    maximums[k] = std::numeric_limits<float>::lowest();
  }
  // The right edge is included, as in DrawChart, so the extremes cover the last point drawn.
  for (int x = plot.left; x <= plot.right; ++x) {
    float g[4];
    CalcGreeksAt(PriceAtX(x), &g[0], &g[1], &g[2], &g[3]);
    for (int k = 0; k < 4; ++k) {
      minimums[k] = std::min(minimums[k], g[k]);
      maximums[k] = std::max(maximums[k], g[k]);
    }
  }
  // A range under 1 counts as 1, so a flat curve still has a scale above zero for DrawChart to
  // divide by.
  for (int k = 0; k < 4; ++k) scales[k] = std::max(maximums[k] - minimums[k], 1.0f) / static_cast<float>(plot.Height());
  return TRUE;
}

void CQQRiskDlg::Recalc() {
  // The labels follow the extremes, and the extremes the plot's width: the margin only grows
  // within one pass, so a few scans settle it.
  labelMargin = 60;
  for (int pass = 0; pass < 4; ++pass) {
    // With no room for a plot the earlier figures stay and nothing is invalidated.
    if (!ScanCurves()) return;
    const int need = WidestGridLabel() + 5;
    if (need <= labelMargin) break;
    labelMargin = need;
  }
  // Follows the scans because RowProfit needs the greeks at S, not those at the axis columns.
  CalcGreeksAt(S, &atS[0], &atS[1], &atS[2], &atS[3]);
  for (int k = 0; k < 4; ++k) RowProfit(k);
  if (!m_hWnd) return;
  InvalidateRect(&chartRect, FALSE);
  for (int k = 0; k < 4; ++k) {
    InvalidateRect(&valueCells[k], FALSE);
    InvalidateRect(&profitCells[k], FALSE);
  }
}

// ---- Layout and painting ----------------------------------------------------------------------

void CQQRiskDlg::PlaceControls() {
  const int W = clientRect.Width(), H = clientRect.Height();
  // Leaves the bottom for the scenario row and the table: H 600 gives panels 212 high ending at
  // 424, and table rows from 470 to 595. Paint repeats these offsets, so change both together.
  const int h = (H - 175) / 2;
  panels[0].SetRect(0, 0, W / 2, h);
  panels[1].SetRect(W / 2, 0, W, h);
  panels[2].SetRect(0, h, W / 2, 2 * h);
  panels[3].SetRect(W / 2, h, W, 2 * h);
  chartRect.SetRect(0, 0, W, H - 160);
  // Wider than the drawn check box, so a click on the text beside it also switches.
  checkRect.SetRect(270, H - 158, 330, H - 140);
  // The 100 is 90 for the name column's right edge plus 10 at the right: W 700 gives three columns
  // of 200.
  const int cw = (W - 100) / 3;
  for (int k = 0; k < 4; ++k) {
    const int top = H - 130 + 25 * (k + 1);
    valueCells[k].SetRect(90, top, 90 + cw, top + 25);
    profitCells[k].SetRect(90 + 2 * cw, top, 90 + 3 * cw, top + 25);
    // Starting 2 pixels in and 20 narrower than the column, the box leaves the last 18 pixels for
    // the unit text drawn by Paint.
    if (CDropDownBox* b = m_boxes[2 + k].get(); b && b->m_hWnd)
      b->MoveWindow(90 + cw + 2, top + 3, std::max(cw - 20, 0), 18);
  }
  if (m_boxes[0] && m_boxes[0]->m_hWnd) m_boxes[0]->MoveWindow(65, H - 158, 65, 18);
  if (m_boxes[1] && m_boxes[1]->m_hWnd) m_boxes[1]->MoveWindow(170, H - 158, 45, 18);
}

void CQQRiskDlg::DrawChart(CDC* dc) {
  const COLORREF text = GetSchemeColor(kSlotChartText), names = GetSchemeColor(kSlotGridName);
  CPen axis(PS_SOLID, 1, GetSchemeColor(kSlotAxis)), grid(PS_DOT, 1, RGB(60, 60, 60)),
      cursorPen(PS_DOT, 1, text), curve(PS_SOLID, 1, names);
  CPen* oldPen = dc->SelectObject(&axis);
  for (int k = 0; k < 4; ++k) {
    const CRect p = PlotRect(k);
    if (p.Width() < 1 || p.Height() < 1) continue;
    dc->SelectObject(&axis);
    dc->MoveTo(p.left, p.bottom);
    dc->LineTo(p.left, p.top);
    dc->MoveTo(p.left, p.bottom);
    dc->LineTo(p.right, p.bottom);
    const BOOL held = cursor[k].x >= 0;
    float price = S;
    int x = 0;
    if (held) {
      x = cursor[k].x;
      dc->SelectObject(&cursorPen);
      dc->MoveTo(x, p.top);
      dc->LineTo(x, p.bottom);
      price = startPrice + priceStep * static_cast<float>(x - p.left);
    } else {
      const float col = priceStep > 0 ? (S - startPrice) / priceStep + static_cast<float>(p.left) : static_cast<float>(p.left);
      // Clamped while still a float, since converting an out-of-range value to int is undefined.
      x = static_cast<int>(std::clamp(col, -30000.0f, 30000.0f));
    }
    // The price label under the bottom edge, kept inside the plot's width.
    const std::string label = Fixed(price, decimals);
    const int w = dc->GetTextExtent(label.c_str(), static_cast<int>(label.size())).cx;
    CRect box(x - w / 2 - 5, p.bottom + 1, x + w / 2 + 5, p.bottom + 18);
    // Near an edge the label slides inward and is no longer centred on its line.
    if (box.left < p.left) box.OffsetRect(p.left - box.left, 0);
    if (box.right > p.right) box.OffsetRect(p.right - box.right, 0);
    dc->FillSolidRect(&box, GetSchemeColor(kSlotHighlightBack));
    g_DrawToolkit.DrawTextF(dc, &box, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s", label.c_str());
    const CRect title(panels[k].left, p.top - 20, p.left - 5, p.top);
    g_DrawToolkit.DrawTextF(dc, &title, text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, "%s", kTitles[k]);
    float g[4];
    CalcGreeksAt(price, &g[0], &g[1], &g[2], &g[3]);
    const CRect readout(p.left, p.top - 20, p.right, p.top);
    g_DrawToolkit.DrawTextF(dc, &readout, names, DT_LEFT | DT_VCENTER | DT_SINGLELINE, "%s", Fixed(g[k], 3).c_str());
    // Grid and labels.
    float lo = 0, hi = 0;
    const int n = GridOf(k, &lo, &hi);
    const float range = hi - lo;
    for (int j = 1; j <= n; ++j) {
      const int y = p.top + p.Height() * j / n;
      // The last line falls on the bottom axis, so it gets a label but no dotted line.
      if (j < n) {
        dc->SelectObject(&grid);
        dc->MoveTo(p.left, y);
        dc->LineTo(p.right, y);
      }
      const float v = hi - range * static_cast<float>(j) / static_cast<float>(n);
      const CRect lab(panels[k].left, y - 10, p.left - 5, y + 10);
      g_DrawToolkit.DrawTextF(dc, &lab, GetSchemeColor(v > kTiny ? kSlotUp : kSlotDown),
                              DT_RIGHT | DT_VCENTER | DT_SINGLELINE, "%s", GridLabel(lo, hi, j, n).c_str());
    }
    // Marks the scenario price when the mouse is elsewhere; on the edges it would cover the axis
    // or lie outside the plot.
    if (!held && x > p.left && x < p.right) {
      dc->SelectObject(&cursorPen);
      dc->MoveTo(x, p.top);
      dc->LineTo(x, p.bottom);
    }
    // Scales are 0 until a first scan has succeeded, and dividing by them would give no usable
    // points.
    if (!(scales[k] > 0)) continue;
    std::vector<POINT> pts;
    pts.reserve(static_cast<size_t>(p.Width()) + 1);
    for (int c = p.left; c <= p.right; ++c) {
      float v[4];
      // Asking for one greek per panel spares the others. The remaining entries of v stay unset,
      // so nothing but v[k] may be read.
      CalcGreeksAt(startPrice + priceStep * static_cast<float>(c - p.left), k == 0 ? &v[0] : nullptr,
                   k == 1 ? &v[1] : nullptr, k == 2 ? &v[2] : nullptr, k == 3 ? &v[3] : nullptr);
      // Rows grow downward: with bottom 185, lo 0 and scale 0.05, a value of 4 lies 80 pixels up
      // at 105.
      const float y = static_cast<float>(p.bottom) - (v[k] - lo) / scales[k];
      pts.push_back({c, static_cast<LONG>(std::clamp(y, -30000.0f, 30000.0f))});
    }
    dc->SelectObject(&curve);
    dc->Polyline(pts.data(), static_cast<int>(pts.size()));
  }
  // The local pens are destroyed on return and must not still be selected then.
  dc->SelectObject(oldPen);
}

void CQQRiskDlg::Paint() {
  // Constructed before the early returns, because beginning the paint validates the area;
  // otherwise Windows would keep sending WM_PAINT.
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(&paint) || !bitmap.CreateCompatibleBitmap(&paint, client.Width(), client.Height()))
    return;
  CBitmap* old = mem.SelectObject(&bitmap);
  mem.FillSolidRect(0, 0, client.Width(), client.Height(), GetSchemeColor(kSlotBack));
  mem.SetBkMode(TRANSPARENT);
  // Has to precede DrawChart, which measures its price labels in the selected font.
  CFont* oldFont = g_DrawToolkit.SelectFont(&mem, 6);
  DrawChart(&mem);
  const int W = client.Width(), H = client.Height();
  const COLORREF text = GetSchemeColor(kSlotChartText);
  g_DrawToolkit.TextOutF(&mem, 10, H - 155, text, "%s", ToTradStr("标的价格"));
  g_DrawToolkit.TextOutF(&mem, 222, H - 155, text, "%s", ToTradStr("日后"));
  g_DrawToolkit.DrawCheckBox(&mem, 270, H - 155, simulate ? TRUE : FALSE);
  g_DrawToolkit.TextOutF(&mem, 286, H - 155, text, "%s", ToTradStr("模拟"));
  const int cw = (W - 100) / 3;
  // The five edges of the four columns, matching the cells that PlaceControls sets.
  const int lefts[5] = {10, 90, 90 + cw, 90 + 2 * cw, 90 + 3 * cw};
  CPen cell(PS_SOLID, 1, g_DrawToolkit.GetGrayLineColor());
  CPen* oldPen = mem.SelectObject(&cell);
  const char* heads[4] = {"指标", "风险值", "变化", "盈亏"};
  const char* unitTexts[4] = {"元", "元", "％", "日"};
  for (int r = 0; r < 5; ++r) {
    const int top = H - 130 + 25 * r;
    for (int c = 0; c < 4; ++c) {
      CRect rc(lefts[c], top, lefts[c + 1], top + 25);
      mem.MoveTo(rc.left, rc.top);
      mem.LineTo(rc.right, rc.top);
      mem.LineTo(rc.right, rc.bottom);
      mem.LineTo(rc.left, rc.bottom);
      mem.LineTo(rc.left, rc.top);
      const UINT f = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
      if (r == 0) {
        g_DrawToolkit.DrawTextF(&mem, &rc, text, f, "%s", ToTradStr(heads[c]));
      } else if (c == 0) {
        g_DrawToolkit.DrawTextF(&mem, &rc, text, f, "%s", kTitles[r - 1]);
      } else if (c == 1) {
        g_DrawToolkit.DrawTextF(&mem, &rc, text, f, "%s", Fixed(atS[r - 1], 3).c_str());
      } else if (c == 2) {
        CRect u(rc.right - 18, rc.top, rc.right - 2, rc.bottom);
        g_DrawToolkit.DrawTextF(&mem, &u, text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, "%s", ToTradStr(unitTexts[r - 1]));
      } else {
        g_DrawToolkit.DrawTextF(&mem, &rc, text, f, "%s", Fixed(profits[r - 1], 3).c_str());
      }
    }
  }
  mem.SelectObject(oldPen);
  if (oldFont) mem.SelectObject(oldFont);
  paint.BitBlt(0, 0, W, H, &mem, 0, 0, SRCCOPY);
  // The bitmap stays selected until BitBlt has copied from it, and is released before both objects
  // are destroyed.
  mem.SelectObject(old);
}

// ---- Input ------------------------------------------------------------------------------------

void CQQRiskDlg::OnBoxStep(UINT id, int button) {
  CDropDownBox* b = Box(id);
  if (!b || (button != 0 && button != 1)) return;
  if ((id == kIdRiskPrice || id == kIdRiskDays) && !simulate) return;   // read-only
  const bool up = button == 0;
  const float tick = Tick();
  // Steps start from the text in the box and write back text; the fields behind it are set in
  // OnBoxChanged.
  const std::string t = b->GetText().GetString();
  if (id == kIdRiskPrice) {
    float v = static_cast<float>(std::atof(t.c_str()));
    // A step down needs more than one and a half ticks, so the price stops at one tick: at 0.001
    // the value 0.002 goes to 0.001 and no further. The half tick absorbs float rounding.
    if (up) v += tick;
    else if (v > tick + tick * 0.5f) v -= tick;
    else return;
    b->SetEditText(Fixed(v, decimals).c_str());
  } else if (id == kIdRiskDays || id == kIdRiskTheta) {
    int v = std::atoi(t.c_str());
    // Days stay within 0 and minimumDays, while the Theta box may step below zero.
    if (id == kIdRiskDays && (up ? v >= minimumDays : v < 1)) return;
    v += up ? 1 : -1;
    b->SetEditText(IntToStr(v, 0).GetString());
  } else {
    const float v = static_cast<float>(std::atof(t.c_str())) + (up ? tick : -tick);
    b->SetEditText(Fixed(v, decimals).c_str());
  }
}

void CQQRiskDlg::OnBoxChanged(UINT id) {
  CDropDownBox* b = Box(id);
  if (!b) return;
  const std::string t = b->GetText().GetString();
  if (id >= kIdRiskDelta && id <= kIdRiskTheta) {
    // Relies on the four ids being consecutive and in the order of changes, atS and kTitles.
    const int row = static_cast<int>(id - kIdRiskDelta);
    changes[row] = id == kIdRiskTheta ? static_cast<float>(std::atoi(t.c_str())) : static_cast<float>(std::atof(t.c_str()));
    RowProfit(row);
    // The greeks do not depend on the change entered, so one profit cell is enough and no scan is
    // needed.
    if (m_hWnd) InvalidateRect(&profitCells[row], FALSE);
  } else if (id == kIdRiskPrice) {
    // atof accepts texts such as "nan" and "inf", which count as 0 here; so does an empty box.
    S = Finite(static_cast<float>(std::atof(t.c_str())));
    Recalc();
  } else if (id == kIdRiskDays) {
    const int typed = std::atoi(t.c_str());
    daysLater = std::clamp(typed, 0, minimumDays);
    // Typing 40 with minimumDays 30 puts 30 back into the box; a number within range is left as
    // typed.
    if (daysLater != typed) b->SetEditText(IntToStr(daysLater, 0).GetString());
    Recalc();
  }
}

void CQQRiskDlg::OnLButtonDown(int x, int y) {
  if (!checkRect.PtInRect(CPoint(x, y))) return;
  simulate = simulate ? 0 : 1;
  if (m_boxes[0]) m_boxes[0]->SetReadOnly(!simulate);
  if (m_boxes[1]) m_boxes[1]->SetReadOnly(!simulate);
  // Leaving the simulation returns to the live price, the current volatility setting and today;
  // entering it starts from the figures already shown.
  if (!simulate) {
    S = LivePrice();
    ShowPrice();
    sigma = ScenarioVolatility();
    daysLater = 0;
    if (m_boxes[1]) m_boxes[1]->SetEditText("0");
  }
  Recalc();
  // The check box lies below chartRect, so Recalc's invalidation does not reach it.
  if (m_hWnd) InvalidateRect(&checkRect, FALSE);
}

void CQQRiskDlg::OnMouseMove(int x, int y) {
  for (int k = 0; k < 4; ++k) {
    const CRect p = PlotRect(k);
    // An x of -1 tells DrawChart that the panel has no cursor and shows the scenario price.
    cursor[k] = p.PtInRect(CPoint(x, y)) ? POINT{x, y} : POINT{-1, -1};
  }
  if (m_hWnd) Invalidate(FALSE);
}

LRESULT CQQRiskDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_SIZE: {
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      GetClientRect(&clientRect);
      // The order matters: clientRect feeds the panels, and the panels feed the scan in Recalc.
      // The Invalidate that follows also covers a window too small to scan.
      PlaceControls();
      Recalc();
      Invalidate(FALSE);
      return r;
    }
    case WM_MOUSEMOVE:
      // The casts to short keep negative coordinates negative, as LOWORD and HIWORD yield unsigned
      // values.
      OnMouseMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      break;
    case kMsgDropBoxButton:
      OnBoxStep(static_cast<UINT>(wParam), static_cast<int>(lParam));
      return 1;
    case kMsgDropBoxChanged:
      OnBoxChanged(static_cast<UINT>(wParam));
      return 1;
    case WM_DESTROY:
      // Ends the box windows but not the box objects, which m_boxes owns until the dialog is
      // destroyed or Create replaces them.
      for (auto& b : m_boxes)
        if (b && b->m_hWnd) b->DestroyWindow();
      break;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
