// The option trading statistics window and its settings dialog.
#include "options/dialogs/qqtradestatdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings/colorscheme.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dshelpers.h"
#include "extlibs/qelimage/qelimage.h"
#include "info/openers/urlopen.h"
#include "options/contracts/optionchain.h"
#include "options/contracts/optionterms.h"
#include "options/contracts/qqdatafiles.h"
#include "options/dialogs/qqdlgcommon.h"
#include "options/optpicture.h"
#include "options/profit/qqprofitdlg.h"
#include "options/profit/qqypgraphunit.h"
#include "platform/ctl/ddx.h"
#include "platform/gdi/dc.h"
#include "platform/sys/resource.h"
#include "platform/sys/profile.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/dropdownbox.h"
#include "toolkit/memdc.h"
#include "trade/modulehost.h"

// ---- Settings ------------------------------------------------------------------------------------

TradeStatSettings ReadTradeStatSettings() {
  // Only a stored 0 selects the 0 choice: a missing key takes the default 1, and another number
  // such as 5 also reads as 1, so both fields hold 0 or 1.
  const std::string ini = QQDataPath("QQConfig.ini");
  TradeStatSettings s;
  s.method = GetPrivateProfileIntA("QQTJ", "yhbdl_radio1", 1, ini.c_str()) == 0 ? 0 : 1;
  s.weighting = GetPrivateProfileIntA("QQTJ", "yhbdl_radio3", 1, ini.c_str()) == 0 ? 0 : 1;
  return s;
}

// The folder comes first because a profile write creates a missing file but not a missing folder.
// If the first write fails, the second is skipped and FALSE is returned.
BOOL SaveTradeStatSettings(const TradeStatSettings& s) {
  EnsureQQDataFolder();
  const std::string ini = QQDataPath("QQConfig.ini");
  char a[8], b[8];
  std::snprintf(a, sizeof a, "%d", s.method);
  std::snprintf(b, sizeof b, "%d", s.weighting);
  return WritePrivateProfileStringA("QQTJ", "yhbdl_radio1", a, ini.c_str()) &&
         WritePrivateProfileStringA("QQTJ", "yhbdl_radio3", b, ini.c_str());
}

CQQStatSetDlg::CQQStatSetDlg(CWnd* parent) : CDialog(IDD, parent) {}

// The weighting matters only for the weighted mean, so its two buttons follow 1374. It reads the
// button, not m_set, and must run after the buttons are set.
void CQQStatSetDlg::EnableWeighting() {
  const BOOL weighted = IsDlgButtonChecked(1374) != 0;
  for (int id : {1375, 1376})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(weighted);
}

BOOL CQQStatSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(1373, 1374, m_set.method == 0 ? 1373 : 1374);
  CheckRadioButton(1375, 1376, m_set.weighting == 0 ? 1375 : 1376);
  EnableWeighting();
  return TRUE;
}

BOOL CQQStatSetDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const BOOL handled = CDialog::OnCommand(wParam, lParam);
  if (id == 1373 || id == 1374) EnableWeighting();
  return handled;
}

// Writes the choice back into m_set only. The caller fills m_set before the dialog opens, and
// takes it over and saves it on IDOK.
void CQQStatSetDlg::OnOK() {
  m_set.method = IsDlgButtonChecked(1374) ? 1 : 0;
  m_set.weighting = IsDlgButtonChecked(1376) ? 1 : 0;
  EndDialog(IDOK);
}

// ---- The window ----------------------------------------------------------------------------------

namespace {

const char* const kTabs[kStatMeasures] = {"成交量", "成交额", "净买量", "持仓量", "持仓量变化", "隐含波动率", "最痛点位"};
// Indexed by table row less one. The first six follow StatRow; the seventh has no row in
// TradeStat::table and is shown from maxPain.
const char* const kRowNames[7] = {"总成交量", "总成交额", "总净买量", "总持仓量", "持仓量变化", "隐含波动率", "最痛点位"};

std::string Trim(std::string s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}
std::string Amount(double v) { return Trim(FormatAmount7(v)); }
std::string Fixed(double v, int d) { return FloatToStr(static_cast<float>(v), d).GetString(); }

int UnderlyingOf(const FuturesProduct* p) {
  return p && g_pHqDataMgr ? g_pHqDataMgr->GetIndexByMarketCode(p->MainCode, p->nMarket) : -1;
}

// Decimals for strikes and the max-pain point, taken from the underlying's price and limited to 0
// to 4; 2 when no underlying is found.
int UnderDecimals(const FuturesProduct* p) {
  const StockInfo* u = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(UnderlyingOf(p)) : nullptr;
  return u ? std::clamp(GetPriceDecimals(u), 0, 4) : 2;
}

}  // namespace

// Rounds the distance from slot 0's centre to the nearest slot. With plotLeft 80 and w 60 the
// centres are 110, 170 and so on: mouse 139 gives (29 + 30) / 60 = 0, mouse 140 gives 60 / 60 = 1,
// so a halfway point goes to the right slot.
int ReadOutSlot(int mouseX, int plotLeft, int w, int slots) {
  if (w <= 0 || slots <= 0) return -1;
  const int offset = mouseX - plotLeft - 30;
  // Integer division rounds toward zero, so a negative sum needs one less: in the same plot, mouse
  // 79 gives -1 / 60 = 0, and the subtraction makes it -1, left of the first slot.
  const int i = (offset + w / 2) / w - (offset + w / 2 < 0 ? 1 : 0);
  if (i < 0 || i >= slots) return -1;
  return std::abs(mouseX - (plotLeft + 30 + i * w)) <= w / 2 ? i : -1;
}

const CRect CQQTradeStatDlg::kHelpLink(5, 8, 55, 26);
// Lies inside the first cell of the table's implied volatility row (y 210 to 235), left of its
// right-aligned name, so it must move together with the grid of DrawTable.
const CRect CQQTradeStatDlg::kSetLink(50, 210, 80, 235);

CQQTradeStatDlg::CQQTradeStatDlg(CWnd* parent) : CDialog(IDD, parent) {}
CQQTradeStatDlg::~CQQTradeStatDlg() = default;

// The top stays at 335, below the tabs that end at 305, with the axis title and read-out between.
// The margins hold the scale labels, axis name and slot labels. m_client must be current.
CRect CQQTradeStatDlg::Plot() const {
  return CRect(80, 310 + 25, m_client.Width() - 60, m_client.Height() - 30);
}

BOOL CQQTradeStatDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  GetClientRect(&m_client);
  // The help link's picture (PNG 986) when the image module is loaded; the window goes on without.
  m_picture = NewOptionPicture(kOptionHelpPicture);
  m_productBox = std::make_unique<CDropDownBox>(kIdProduct, kDropDisplay);
  m_productBox->Create(WS_CHILD | WS_VISIBLE, CRect(90, 6, 258, 27), this, kIdProduct);
  m_monthBox = std::make_unique<CDropDownBox>(kIdMonth, kDropDisplay);
  m_monthBox->Create(WS_CHILD | WS_VISIBLE, CRect(310, 6, 438, 27), this, kIdMonth);
  ApplyScheme();
  CenterWindow();
  // List positions equal product indexes, and ChooseProduct relies on that when it takes the
  // chosen position as m_product.
  for (int i = 0; i < GetFuturesProductCount(); ++i)
    m_productBox->AddItem(ToTradStr(OptionProductLabel(*GetFuturesProduct(i)).c_str()));
  m_productBox->SelectItem(0);
  m_product = 0;
  // Must come before FillMonthBox, which ends in a computation with m_set and starts the timer.
  m_set = ReadTradeStatSettings();
  FillMonthBox();
  return TRUE;
}

void CQQTradeStatDlg::ApplyScheme() {
  MakeProfitBoxFont(&m_font);
  for (CDropDownBox* b : {m_productBox.get(), m_monthBox.get()})
    if (b) {
      ApplyProfitBoxLook(b, &m_font);
      const COLORREF gray = g_DrawToolkit.GetGrayLineColor();
      b->SetBorderColors(gray, gray);
    }
  if (m_hWnd) Invalidate(FALSE);
}

// Item 0 is all months and item k the k-th month, so the item number serves as m_monthChoice. The
// default is the first month, or all months when there is none.
void CQQTradeStatDlg::FillMonthBox() {
  if (!m_monthBox) return;
  m_monthBox->ResetList();
  m_monthBox->AddItem(ToTradStr("全部月份"));
  if (const FuturesProduct* p = GetFuturesProduct(m_product))
    for (int m = 0; m < p->nCount && m < kProductMonths; ++m)
      m_monthBox->AddItem(ToTradStr(OptionMonthLabel(p->lMonthKey[m]).c_str()));
  const int item = m_monthBox->GetItemCount() > 1 ? 1 : 0;
  m_monthBox->SelectItem(item);
  m_monthChoice = item;
  Refresh();
}

void CQQTradeStatDlg::ChooseProduct(int pos) {
  if (!GetFuturesProduct(pos)) return;
  m_product = pos;
  if (m_productBox) m_productBox->SelectItem(pos);
  FillMonthBox();
}

void CQQTradeStatDlg::ChooseMonth(int item) {
  m_monthChoice = std::max(item, 0);
  if (m_monthBox) m_monthBox->SelectItem(m_monthChoice);
  Refresh();
}

void CQQTradeStatDlg::ChooseTab(int tab) {
  if (tab < 0 || tab >= kStatMeasures) return;
  m_tab = tab;
  if (m_hWnd) Invalidate(FALSE);
}

// Stopping and restarting the timer puts the next timed computation a full 30 seconds after this
// one. The extended quotes are requested here and not on the timer, which runs Recompute alone.
void CQQTradeStatDlg::Refresh() {
  if (m_hWnd) KillTimer(kTimer);
  RefreshExtQuotesIfDue(300);
  Recompute();
  if (m_hWnd) SetTimer(kTimer, kTimerMs, nullptr);
}

void CQQTradeStatDlg::Recompute() {
  const FuturesProduct* p = GetFuturesProduct(m_product);
  if (!p) return;
  // A new result whose date is older, or -1 because no quote was evaluated, keeps the date held
  // before, so the date never goes back, even after a change of product or month.
  const int keepDate = m_stat.quoteDate;
  m_stat = ComputeTradeStat(*p, m_monthChoice, m_set);
  if (m_stat.quoteDate < keepDate) m_stat.quoteDate = keepDate;
  if (m_hWnd) {
    CRect area(0, 40, m_client.Width(), m_client.Height());
    InvalidateRect(&area, FALSE);
  }
}

// Draws 8 rows by 4 columns of 150 by 25 pixels from (10, 60): the heads, the six rows of StatRow
// and the max-pain row, whose call and put cells stay empty.
void CQQTradeStatDlg::DrawTable(CDC* dc) {
  const COLORREF gray = g_DrawToolkit.GetGrayLineColor(), label = GetSchemeColor(kSlotChartText);
  const COLORREF text = GetSchemeColor(kSlotChartText);
  const int decimals = UnderDecimals(GetFuturesProduct(m_product));
  const UINT center = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  CPen pen(PS_SOLID, 1, gray);
  CPen* oldPen = dc->SelectObject(&pen);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j) {
      CRect r(10 + 150 * j, 60 + 25 * i, 160 + 150 * j, 85 + 25 * i);
      dc->MoveTo(r.left, r.top);
      dc->LineTo(r.right, r.top);
      dc->LineTo(r.right, r.bottom);
      dc->LineTo(r.left, r.bottom);
      dc->LineTo(r.left, r.top);
      std::string s;
      if (i == 0) {
        const char* head[4] = {"", "认购", "认沽", "认沽/认购"};
        s = ToTradStr(head[j]);
      } else if (j == 0) {
        CRect lr = r;
        lr.right -= 5;
        g_DrawToolkit.DrawTextF(dc, &lr, label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, "%s", ToTradStr(kRowNames[i - 1]));
        continue;
      } else if (i <= 5) {
        // Rows 1, 2 and 4 (volume, amount, open interest) compare by ratio, 3 and 5 (net buy, open
        // interest change) by difference. Calls of 200 and puts of 150 in volume show 0.75 with
        // the ratio mark.
        const double* row = m_stat.table[i - 1];
        if (j < 3) s = Fixed(row[j - 1], 0);
        else if (i == 1 || i == 2 || i == 4) s = Fixed(row[2], 2) + ToTradStr("(比)");
        else s = Fixed(row[2], 0) + ToTradStr("(差)");
      } else if (i == 6) {
        char t[48];
        if (j < 3) std::snprintf(t, sizeof t, "%.2f%%", m_stat.table[kRowImpliedVol][j - 1]);
        else std::snprintf(t, sizeof t, "%.2f%%%s", m_stat.table[kRowImpliedVol][2], ToTradStr("(差)"));
        s = t;
      } else if (j == 3) {
        s = Fixed(m_stat.maxPain, decimals) + ToTradStr("(值)");
      }
      // Passed as an argument of "%s", since s can hold percent signs itself, as in the volatility
      // row.
      g_DrawToolkit.DrawTextF(dc, &r, text, center, "%s", s.c_str());
    }
  // A GDI pen must not be destroyed while selected in a dc, so the old one goes back before pen
  // leaves scope; DrawChart does the same with its pens.
  dc->SelectObject(oldPen);
  CFont* old = g_DrawToolkit.SelectFont(dc, 6);
  g_DrawToolkit.DrawTextF(dc, &kSetLink, GetSchemeColor(m_setHover ? kSlotGridName : kSlotUp), center, "%s", ToTradStr("设置"));
  g_DrawToolkit.RestoreFont(dc, old);
}

// Draws the axes, then the scale, the slots and the read-out. The slot centre plot.left + 30 + i *
// w is shared by ticks, bars, lines and ReadOutSlot; a change in one must be made in all.
void CQQTradeStatDlg::DrawChart(CDC* dc) {
  if (m_stat.chartSlots.empty()) return;
  const CRect plot = Plot();
  if (plot.Width() < 70 || plot.Height() < 40) return;
  const bool byMonth = m_stat.byMonth;
  CPen axis(PS_SOLID, 1, GetSchemeColor(kSlotAxis));
  CPen* oldPen = dc->SelectObject(&axis);
  dc->MoveTo(plot.left, plot.top);
  dc->LineTo(plot.left, plot.bottom);
  dc->LineTo(plot.right, plot.bottom);
  dc->SelectObject(oldPen);
  const COLORREF text = GetSchemeColor(kSlotChartText);
  const char* title = m_tab == 6 ? (byMonth ? "最痛点位" : "内在价值") : kTabs[m_tab];
  CRect tr(plot.left - 80, plot.top - 20, plot.left - 5, plot.top);
  g_DrawToolkit.DrawTextF(dc, &tr, text, DT_RIGHT | DT_SINGLELINE, "%s", ToTradStr(title));
  g_DrawToolkit.TextOutF(dc, plot.right + 5, plot.bottom - 8, text, "%s", ToTradStr(byMonth ? "到期月" : "行权价"));

  std::vector<double> call, put;
  if (!StatChartValues(m_stat, m_tab, &call, &put)) return;
  const size_t n = call.size();
  // A strike's call and put pain add up to its total pain, so tab 6 by strike draws one column per
  // slot and scales by the sum, not by the larger of the two.
  const bool stacked = m_tab == 6 && !byMonth;
  // The range starts from the first slot and not from 0, so volatilities of 20 to 30 keep lo at
  // 20. By month, tab 6 leaves put out, because the strikes are in call only.
  double lo = 0, hi = 0;
  for (size_t i = 0; i < n; ++i) {
    const double a = stacked ? call[i] + put[i] : call[i];
    lo = i == 0 ? a : std::min(lo, a);
    hi = i == 0 ? a : std::max(hi, a);
    if (!stacked && !(byMonth && m_tab == 6)) lo = std::min(lo, put[i]), hi = std::max(hi, put[i]);
  }
  double base = 0, step = 1;
  bool symmetric = false;
  if (m_tab == 5 || (m_tab == 6 && byMonth)) {
    // Leaves a tenth of lo below and of hi above: 20 to 30 gives base 18 and top 33, step 15 /
    // 210, and 20 lies about 28 pixels up.
    base = 0.9 * lo;
    step = (1.1 * hi - 0.9 * lo) / 210;
  } else if (stacked) {
    step = 1.1 * hi / 210;
  } else if (lo >= 0) {
    step = hi / 210;
  } else {
    // Values below 0 put zero on the middle line: -300 to 500 is drawn on a scale from -500 to
    // 500, with 0 at 105 pixels above the bottom.
    const double v = std::max(std::fabs(lo), std::fabs(hi));
    base = -v;
    step = 2 * v / 210;
    symmetric = true;
  }
  // y divides by step, so a zero, negative or NaN step becomes 1; the negated test is what catches
  // NaN.
  if (!(step > 0)) step = 1;
  auto y = [&](double v) { return plot.bottom - static_cast<int>((v - base) / step); };
  const int decimals = UnderDecimals(GetFuturesProduct(m_product));
  for (int k = 0; k <= 6; ++k) {
    const int ly = plot.bottom - 35 * k;
    if (k > 0) g_DrawToolkit.DrawDotLine(dc, plot.left, ly, plot.right, ly, RGB(60, 60, 60));
    const double v = base + 35 * k * step;
    std::string label;
    if (m_tab == 1 || stacked) label = Amount(v);
    else if (m_tab == 5) { char t[32]; std::snprintf(t, sizeof t, "%.2f%%", v); label = t; }
    else label = Fixed(v, m_tab == 6 ? decimals : 0);
    COLORREF c = GetSchemeColor(kSlotUp);
    if (symmetric) c = k == 3 ? GetSchemeColor(kSlotChartText) : GetSchemeColor(k > 3 ? kSlotUp : kSlotDown);
    // The bottom of a scale from 0 reads 0; an offset scale (volatility, max-pain strikes) shows
    // its value there.
    if ((symmetric && k == 3) || (!symmetric && k == 0 && base == 0)) label = "0";
    CRect lr(plot.left - 80, ly - 10, plot.left - 5, ly + 10);
    g_DrawToolkit.DrawTextF(dc, &lr, c, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, "%s", label.c_str());
  }
  // Slots are capped at 60 pixels for strikes and 80 for months: a plot 680 wide with 10 slots
  // gives 62, cut to 60 by strike. b is the width of one bar, half a slot within 1 to 10 pixels,
  // with the call left of the centre and the put right.
  const int w = std::max(std::min((plot.Width() - 60) / static_cast<int>(n), byMonth ? 80 : 60), 2);
  const int b = std::clamp(w / 2, 1, 10);
  // Bars start at the zero line on a symmetric scale, so negative values hang below it; otherwise
  // they start at the plot's bottom.
  const int zero = symmetric ? y(0) : plot.bottom;
  CPen tick(PS_SOLID, 1, GetSchemeColor(kSlotAxis));
  oldPen = dc->SelectObject(&tick);
  // Far enough left that the first slot is labelled. After it a label needs 50 pixels from the
  // last one: with w 20 every third slot has one.
  int lastLabel = -1000;
  for (size_t i = 0; i < n; ++i) {
    const int x = plot.left + 30 + static_cast<int>(i) * w;
    dc->MoveTo(x, plot.bottom);
    dc->LineTo(x, plot.bottom + 5);
    if (x - lastLabel >= 50) {
      CRect lr(x - 30, plot.bottom + 4, x + 30, plot.bottom + 30);
      const std::string t = byMonth ? std::to_string(static_cast<int>(m_stat.chartSlots[i].key)) : Fixed(m_stat.chartSlots[i].key, decimals);
      g_DrawToolkit.DrawTextF(dc, &lr, text, DT_CENTER | DT_SINGLELINE, "%s", t.c_str());
      lastLabel = x;
    }
  }
  dc->SelectObject(oldPen);
  const COLORREF cc = GetSchemeColor(kSlotUp), pc = GetSchemeColor(kSlotDownCandle);
  if (m_tab <= 4) {
    for (size_t i = 0; i < n; ++i) {
      const int x = plot.left + 30 + static_cast<int>(i) * w;
      // min and max order the edges for values on either side of zero. The extra 1 keeps a zero
      // value visible as a one-pixel line, since a rectangle's bottom edge is not drawn.
      CRect c(x - b, std::min(y(call[i]), zero), x, std::max(y(call[i]), zero) + 1);
      CBrush frame(cc);
      dc->FrameRect(&c, &frame);
      CRect p(x, std::min(y(put[i]), zero), x + b, std::max(y(put[i]), zero) + 1);
      if (y(put[i]) == zero) {
        CBrush pf(pc);
        dc->FrameRect(&p, &pf);
      } else {
        dc->FillSolidRect(&p, pc);
      }
    }
  } else if (stacked) {
    for (size_t i = 0; i < n; ++i) {
      const int x = plot.left + 30 + static_cast<int>(i) * w;
      // Puts stand on the axis and calls on top of them: put 300 and call 200 fill 0 to 300 and
      // 300 to 500. The lowest column marks the max-pain strike.
      const int yp = y(put[i]), yc = y(put[i] + call[i]);
      CRect p(x - b, yp, x + b, plot.bottom);
      dc->FillSolidRect(&p, pc);
      CRect c(x - b, yc, x + b, yp);
      dc->FillSolidRect(&c, cc);
    }
  } else {
    for (int side = 0; side < (m_tab == 5 ? 2 : 1); ++side) {
      std::vector<POINT> pts;
      for (size_t i = 0; i < n; ++i)
        pts.push_back({plot.left + 30 + static_cast<int>(i) * w, y(side == 0 ? call[i] : put[i])});
      CPen line(PS_SOLID, 2, side == 0 ? cc : pc);
      CPen* op = dc->SelectObject(&line);
      dc->Polyline(pts.data(), static_cast<int>(pts.size()));
      dc->SelectObject(op);
    }
  }
  // The read-out of the slot under the mouse.
  if (m_mouse.x < 0) return;
  const int i = ReadOutSlot(m_mouse.x, plot.left, w, static_cast<int>(n));
  if (i < 0) return;
  const int x = plot.left + 30 + i * w;
  CPen cross(PS_SOLID, 1, GetSchemeColor(kSlotChartText));
  oldPen = dc->SelectObject(&cross);
  dc->MoveTo(x, plot.top);
  dc->LineTo(x, plot.bottom);
  dc->SelectObject(oldPen);
  // The slot's label in a box under the axis, kept inside the plot.
  CRect box(x - 30, plot.bottom + 4, x + 30, plot.bottom + 24);
  if (box.left < plot.left) box.OffsetRect(plot.left - box.left, 0);
  if (box.right > plot.right) box.OffsetRect(plot.right - box.right, 0);
  dc->FillSolidRect(&box, GetSchemeColor(kSlotHighlightBack));
  CBrush boxFrame(GetSchemeColor(kSlotAxis));
  dc->FrameRect(&box, &boxFrame);
  const std::string slotLabel = byMonth ? std::to_string(static_cast<int>(m_stat.chartSlots[static_cast<size_t>(i)].key))
                                        : Fixed(m_stat.chartSlots[static_cast<size_t>(i)].key, decimals);
  g_DrawToolkit.DrawTextF(dc, &box, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s", slotLabel.c_str());
  if (m_tab == 5) {
    // The hollow brush keeps Ellipse from filling the ring over the line. Its right and bottom
    // edges are excluded, so x - 4 to x + 5 is centred on x.
    CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
    for (int side = 0; side < 2; ++side) {
      CPen ring(PS_SOLID, 1, side == 0 ? cc : pc);
      CPen* op = dc->SelectObject(&ring);
      const int yy = y(side == 0 ? call[static_cast<size_t>(i)] : put[static_cast<size_t>(i)]);
      dc->Ellipse(x - 4, yy - 4, x + 5, yy + 5);
      dc->SelectObject(op);
    }
    dc->SelectObject(oldBrush);
  }
  std::string line;
  auto fig = [&](double v) {
    if (m_tab == 5) { char t[32]; std::snprintf(t, sizeof t, "%.2f%%", v); return std::string(t); }
    return m_tab == 1 || stacked ? Amount(v) : Fixed(v, m_tab == 6 ? decimals : 0);
  };
  if (m_tab == 6 && byMonth) {
    line = Fixed(call[static_cast<size_t>(i)], decimals);
  } else {
    const double c = call[static_cast<size_t>(i)], p = put[static_cast<size_t>(i)];
    std::string cmp;
    char t[48];
    if (m_tab == 0 || m_tab == 1 || m_tab == 3) {
      // A put figure of 0 has no ratio.
      if (std::fabs(p) < 0.0001) std::snprintf(t, sizeof t, "%s:--", ToTradStr("比"));
      else std::snprintf(t, sizeof t, "%s:%.2f", ToTradStr("比"), c / p);
      cmp = t;
    } else if (m_tab == 6) {
      cmp = std::string(ToTradStr("和")) + ":" + Amount(c + p);
    } else {
      cmp = std::string(ToTradStr("差")) + ":" + fig(c - p);
    }
    std::string callName = ToTradStr(GetOptionSideName(TRUE));
    std::string putName = ToTradStr(GetOptionSideName(FALSE));
    line = callName + ":" + fig(c) + " " + putName + ":" + fig(p) + " " + cmp;
  }
  g_DrawToolkit.TextOutF(dc, plot.left + 4, plot.top - 22, text, "%s", line.c_str());
}

void CQQTradeStatDlg::Paint() {
  // Constructed before the early return, so the region is validated even when the memory dc fails;
  // otherwise WM_PAINT would come again and again.
  CPaintDC paint(this);
  GetClientRect(&m_client);
  CMemDC mem(&paint, &m_client);   // copied to the window when it goes
  if (!mem.IsValid()) return;
  mem.FillSolidRect(&m_client, GetSchemeColor(kSlotBack));
  mem.SetBkMode(TRANSPARENT);
  CFont* oldFont = g_DrawToolkit.SelectFont(&mem, 6);
  const COLORREF link = GetSchemeColor(m_helpHover ? kSlotGridName : kSlotChartText);
  if (m_picture) m_picture->Draw(mem.GetSafeHdc(), kHelpLink.left, kHelpLink.top + 4, -1, -1, 0, 0);
  g_DrawToolkit.DrawTextF(&mem, &kHelpLink, link, (m_picture ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE, "%s",
                          ToTradStr("说明"));
  const FuturesProduct* p = GetFuturesProduct(m_product);
  if (p) {
    char name[64] = "";
    GetStockNameByIndex(name, sizeof name, UnderlyingOf(p));
    const std::string v = Amount(m_stat.totals[kTotVolume]), f = Amount(m_stat.totals[kTotFace]),
                      a = Amount(m_stat.totals[kTotAmount]), t = Amount(m_stat.totals[kTotTrades]),
                      o = Amount(m_stat.totals[kTotOpenInterest]);
    char gb[512];
    std::snprintf(gb, sizeof gb, "期权统计 成交量%s张,成交面值%s元,成交金额%s元,成交笔数%s笔,总持仓量%s张",
                  v.c_str(), f.c_str(), a.c_str(), t.c_str(), o.c_str());
    CRect tl(8, 32, m_client.Width() - 8, 60);
    g_DrawToolkit.DrawTextF(&mem, &tl, link, DT_LEFT | DT_VCENTER | DT_SINGLELINE, "%s%s", name, ToTradStr(gb));
  }
  g_DrawToolkit.RestoreFont(&mem, oldFont);
  oldFont = g_DrawToolkit.SelectFont(&mem, 4);
  const COLORREF title = GetSchemeColor(kSlotBigTitle);
  g_DrawToolkit.TextOutF(&mem, 58, 10, title, "%s", ToTradStr("标的"));
  g_DrawToolkit.TextOutF(&mem, 278, 10, title, "%s", ToTradStr("月份"));
  g_DrawToolkit.TextOutF(&mem, 458, 10, title, "%s", ToTradStr("日期"));
  CRect dateBox(490, 6, 611, 27);
  CBrush grayBrush(g_DrawToolkit.GetGrayLineColor());
  mem.FrameRect(&dateBox, &grayBrush);
  if (m_stat.quoteDate > 0)
    g_DrawToolkit.DrawTextF(&mem, &dateBox, GetSchemeColor(kSlotChartText), DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                            "%04d-%02d-%02d", m_stat.quoteDate / 10000, m_stat.quoteDate / 100 % 100, m_stat.quoteDate % 100);
  g_DrawToolkit.RestoreFont(&mem, oldFont);
  oldFont = g_DrawToolkit.SelectFont(&mem, 6);
  if (p) {
    DrawTable(&mem);
    const COLORREF back = GetSchemeColor(kSlotBack);
    const COLORREF hot = IsDarkColor(back) ? RGB(0, 224, 224) : RGB(250, 0, 0);
    for (int k = 0; k < kStatMeasures; ++k) {
      const CRect r = TabRect(k);
      if (k == m_tab) g_DrawToolkit.FillBar(&mem, &r, 10);
      CBrush frame(GetSchemeColor(kSlotAxis));
      mem.FrameRect(&r, &frame);
      g_DrawToolkit.DrawTextF(&mem, &r, k == m_tab ? hot : GetSchemeColor(kSlotChartText),
                              DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s", ToTradStr(kTabs[k]));
    }
    DrawChart(&mem);
  }
  g_DrawToolkit.RestoreFont(&mem, oldFont);
}

void CQQTradeStatDlg::OnClick(CPoint pt) {
  if (kHelpLink.PtInRect(pt)) {
    const std::string url = QQHelpAddress("qqtj.html");
    if (!url.empty()) OpenURL(m_hWnd, url.c_str(), 2);
    return;
  }
  if (kSetLink.PtInRect(pt)) {
    CQQStatSetDlg dlg(this);
    // The dialog works on a copy, so a cancel leaves m_set and the figures alone.
    dlg.m_set = m_set;
    if (dlg.DoModal() != IDOK) return;
    m_set = dlg.m_set;
    // A failed save only warns: the new settings still take effect in this window through
    // Recompute.
    if (!SaveTradeStatSettings(m_set))
      MessageBox(ToTradStr("期权统计设置未能保存到QQConfig.ini"), ToTradStr("期权成交统计"), MB_OK | MB_ICONWARNING);
    Recompute();
    return;
  }
  // Neighbouring tabs share an edge, but PtInRect leaves out the right one: x 96 belongs to tab 1
  // and not to tab 0.
  for (int k = 0; k < kStatMeasures; ++k)
    if (TabRect(k).PtInRect(pt)) ChooseTab(k);
}

// Hides rather than destroys, so product, month, tab and settings remain, and the timer goes on
// recomputing.
void CQQTradeStatDlg::OnCancel() { ShowWindow(SW_HIDE); }

LRESULT CQQTradeStatDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Paint fills the whole client area itself; erasing first would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_SIZE:
      GetClientRect(&m_client);
      Invalidate(FALSE);
      break;
    case WM_TIMER:
      if (wParam == kTimer) {
        Recompute();
        return 0;
      }
      break;
    case WM_MOUSEMOVE: {
      // The signed casts keep coordinates left of or above the window negative instead of near
      // 65535.
      const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      m_helpHover = kHelpLink.PtInRect(pt);
      m_setHover = kSetLink.PtInRect(pt);
      m_mouse = Plot().PtInRect(pt) ? pt : CPoint(-1, -1);
      Invalidate(FALSE);
      return 0;
    }
    case WM_LBUTTONDOWN:
      OnClick(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      return 0;
    case kMsgDropBoxButton:
      if (lParam == kDropListButton) {
        CDropDownBox* b = wParam == kIdProduct ? m_productBox.get() : wParam == kIdMonth ? m_monthBox.get() : nullptr;
        if (b) {
          CRect r;
          b->GetWindowRect(&r);
          // 168 and 128 equal the widths given to the two boxes in OnInitDialog (258 - 90 and 438
          // - 310); change them together.
          b->ShowList(r.left, r.bottom, wParam == kIdProduct ? 168 : 128);
        }
      }
      return 1;
    case kMsgDropBoxChosen:
      if (wParam == kIdProduct) ChooseProduct(static_cast<int>(lParam));
      else if (wParam == kIdMonth) ChooseMonth(static_cast<int>(lParam));
      return 1;
    case WM_DESTROY:
      KillTimer(kTimer);
      DeleteOptionPicture(m_picture);
      break;
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
