// CQQProfitDlg: panels and boxes, the graph and the table views, the mouse and the boxes.
#include "options/profit/qqprofitdlg.h"
#include "options/profit/qqposeditdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/marks.h"
#include "app/settings/colorscheme.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "options/contracts/optionterms.h"
#include "platform/gdi/dc.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/dropdownbox.h"

namespace {

// Two of these colours have a second use: kExpiryColour also marks profit percentages and the
// share above the cursor, and kLossText also marks the share below it.
constexpr COLORREF kExpiryColour = RGB(255, 50, 50), kProfitFill = RGB(240, 163, 163),
                   kLossFill = RGB(163, 200, 163), kMarker = RGB(0, 0, 255),
                   kZeroLine = RGB(100, 100, 100), kLossText = RGB(0, 128, 0);
// The order matches m_boxes, and the first three entries also match calc.dayOffsets[1] to [3].
// Reordering this table means changing SetStrategy, PlaceControls and OnBoxChanged with it.
constexpr UINT kBoxIds[4] = {kIdProfitDay1, kIdProfitDay2, kIdProfitMarginDay, kIdProfitMultiple};

// The old GDI font is deleted first, so the same CFont can be built again. A face name too long
// for the LOGFONT field is cut and still terminated.
void MakeFont(CFont* f, int height, int weight, const char* face) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfQuality = ANTIALIASED_QUALITY;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
  f->DeleteObject();
  f->CreateFontIndirect(&lf);
}

// A leg with any other cp value is treated as an underlying leg, which has no premium check and no
// contract unit in its label.
bool IsOption(const QQClLeg& l) { return l.cp == 0 || l.cp == 1; }

void Line(CDC* dc, int x0, int y0, int x1, int y1) {
  dc->MoveTo(x0, y0);
  dc->LineTo(x1, y1);
}

// A value within half a cent of 0 shows as 0, never as "-0.00".
float Money(float v) { return std::fabs(v) < 0.005f ? 0.0f : v; }

// The clamp keeps a decimal count outside 0 to 4 from reaching the formatter.
std::string PriceText(float v, int decimals) {
  return FloatToStr(v, std::clamp(decimals, 0, 4)).GetString();
}

}  // namespace

CQQProfitDlg::CQQProfitDlg() = default;

// The window goes while the members still exist, because WM_DESTROY comes back through WindowProc,
// which walks m_boxes.
CQQProfitDlg::~CQQProfitDlg() {
  if (m_hWnd) DestroyWindow();
}

// Returns FALSE when the window itself cannot be made, before any font or box exists. The boxes
// start with empty rectangles and get their places from PlaceControls once a strategy is loaded.
BOOL CQQProfitDlg::Create(CWnd* parent) {
  RegisterToolkitClass("Vesk_QQProfit", 0);
  if (!CreateEx(0, "Vesk_QQProfit", "", WS_CHILD, CRect(), parent, 985)) return FALSE;
  MakeFont(&m_font, 12, FW_NORMAL, "細明體");
  MakeFont(&m_bold, 15, FW_BOLD, "Arial");
  for (int i = 0; i < 4; ++i) {
    m_boxes[i] = std::make_unique<CDropDownBox>(kBoxIds[i], kDropSpin);
    m_boxes[i]->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(), this, kBoxIds[i]);
    m_boxes[i]->SetEditOption(1);
  }
  // The multiple starts at 1 so that the box holds a usable number before the first strategy
  // arrives.
  m_boxes[3]->SetEditText("1");
  ApplyScheme();
  UpdateMultipleBox();
  return TRUE;
}

// Returns null for an unknown id and also before Create has filled m_boxes, so callers have to
// test the result.
CDropDownBox* CQQProfitDlg::Box(UINT id) const {
  for (int i = 0; i < 4; ++i)
    if (kBoxIds[i] == id) return m_boxes[i].get();
  return nullptr;
}

// Takes weight and face from font role 4 but keeps a fixed height of 12, since the boxes are only
// 18 pixels high. The face "System" is asked for with the GB2312 character set, other faces with
// the default one.
void MakeProfitBoxFont(CFont* font) {
  font->DeleteObject();
  ToolkitFontRole roles[9] = {};
  GetUserFontRoles(roles);
  LOGFONT lf{};
  lf.lfHeight = 12;
  lf.lfWeight = roles[4].weight;
  lf.lfCharSet = std::strcmp(roles[4].face, "System") == 0 ? GB2312_CHARSET : DEFAULT_CHARSET;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", roles[4].face);
  font->CreateFontIndirect(&lf);
}

void ApplyProfitBoxLook(CDropDownBox* box, CFont* font) {
  const COLORREF gray = g_DrawToolkit.GetGrayLineColor(), back = GetSchemeColor(kSlotBack),
                 text = GetSchemeColor(kSlotChartText);
  box->SetFont(font, FALSE);
  box->SetColors(gray, back, text, text, text);
  box->SetListColors(gray, back, text, RGB(128, 128, 128), 18, 30);
  box->SetBorderColors(gray, gray);
}

// The four boxes share m_boxFont, and rebuilding it deletes the old GDI font. The new one is
// therefore handed to the boxes straight afterwards. WM_SIZE runs this again.
void CQQProfitDlg::ApplyScheme() {
  MakeProfitBoxFont(&m_boxFont);
  for (auto& b : m_boxes)
    if (b) ApplyProfitBoxLook(b.get(), &m_boxFont);
  if (m_hWnd) Invalidate(FALSE);
}

// The number can be edited only while the multiple is switched on, so this has to follow any
// change of calc.multipleOn.
void CQQProfitDlg::UpdateMultipleBox() {
  if (m_boxes[3]) m_boxes[3]->SetReadOnly(!calc.multipleOn);
}

// Only 1 selects the table; any other value gives the graph. The boxes belong to the graph, so
// they are placed or hidden again on a switch.
void CQQProfitDlg::SetMode(int m) {
  mode = static_cast<short>(m == 1 ? 1 : 0);
  PlaceControls();
  if (m_hWnd) Invalidate(FALSE);
}

// The panels are laid out first because calc derives its pixel scales from their geometry. If the
// underlying is not found, the boxes keep their text and nothing is redrawn from here. A refresh
// (keep set) recomputes without moving the controls or invalidating the window.
void CQQProfitDlg::SetStrategy(const QQClRecord& record, BOOL keep) {
  LayoutPanels();
  if (!calc.SetStrategy(record, keep)) return;
  firstPaint = keep ? firstPaint : 1;
  char text[16];
  // Box k shows offset k + 1, because offset 0 is today and has no box.
  for (int k = 0; k < 3; ++k)
    if (m_boxes[k]) {
      std::snprintf(text, sizeof text, "%d", calc.dayOffsets[k + 1]);
      m_boxes[k]->SetEditText(text);
    }
  if (m_boxes[3]) {
    std::snprintf(text, sizeof text, "%d", calc.multiple);
    m_boxes[3]->SetEditText(text);
  }
  Recompute(!keep);
}

// ---- Layout -----------------------------------------------------------------------------------

void CQQProfitDlg::LayoutPanels() {
  // Without a window the last known clientRect is used. The height is split into two equal charts
  // above an information panel of about 220 pixels. A client area of 800 by 820 gives xr = 760 and
  // y = 300, so the probability chart spans 20 to 260, the P&L chart 300 to 560 and the panel 600
  // to 815.
  if (m_hWnd) GetClientRect(&clientRect);
  // The 40 pixels on the right leave room for the price captions. The minimum of 150 keeps the
  // chart widths positive in a very narrow window.
  const int xr = std::max(static_cast<int>(clientRect.right) - 40, 150);
  const int y = (clientRect.Height() - 220) / 2;
  probRect.SetRect(10, 20, xr, y - 40);
  plRect.SetRect(10, y, xr, 2 * y - 40);
  infoRect.SetRect(10, 2 * y, xr, clientRect.bottom - 5);
  // calc turns prices into pixels with these numbers, so they must be handed over before it
  // recomputes, or the curves would be scaled for the previous frames.
  ProfitGeometry g;
  g.plTop = plRect.top;
  g.plWidth = plRect.Width();
  g.plHeight = plRect.Height();
  g.probLeft = probRect.left;
  g.probRight = probRect.right;
  calc.SetGeometry(g);
}

// The order matters: the layout feeds the scales in calc, and PlaceControls needs both the panel
// and the leg count of the current strategy.
void CQQProfitDlg::Recompute(BOOL redraw) {
  LayoutPanels();
  calc.Recompute();
  if (!redraw) return;
  PlaceControls();
  if (m_hWnd) Invalidate(FALSE);
}

// The first row below the leg list, which takes 16 pixels a leg. With three legs it is 53 pixels
// below the panel's top. PlaceControls and DrawGraph both start from it, which keeps the boxes
// beside their text rows.
int CQQProfitDlg::InfoTop() const {
  return infoRect.top + (calc.current.legNum > 0 ? 16 * calc.current.legNum : 0) + 5;
}

// A box is shown only in graph mode, with legs loaded, and when the panel reaches far enough down
// for its row. With two legs and a panel from 600 to 815, InfoTop is 637; the multiple box needs
// 780, so it is shown at 757 to 775.
void CQQProfitDlg::PlaceControls() {
  const int a = infoRect.left, y = InfoTop(), pb = infoRect.bottom;
  const bool shown = calc.current.legNum > 0 && mode == 0;
  const int needs[4] = {y + 83, y + 103, y + 123, y + 143};
  // The boxes sit three pixels above the text rows that DrawGraph puts at y + 63, y + 83, y + 103
  // and y + 123. Moving one side means moving the other.
  const int at[4][4] = {{a + 23, y + 60, 40, 18}, {a + 23, y + 80, 40, 18},
                        {a + 23, y + 100, 40, 18}, {a + 120, y + 120, 50, 18}};
  for (int i = 0; i < 4; ++i) {
    if (!m_boxes[i] || !m_boxes[i]->m_hWnd) continue;
    if (shown && pb >= needs[i]) {
      m_boxes[i]->MoveWindow(at[i][0], at[i][1], at[i][2], at[i][3]);
      m_boxes[i]->ShowWindow(SW_SHOW);
    } else {
      m_boxes[i]->MoveWindow(0, 0, 0, 0);
      m_boxes[i]->ShowWindow(SW_HIDE);
    }
  }
}

// ---- Painting ---------------------------------------------------------------------------------

void CQQProfitDlg::Paint() {
  // The paint DC is made before the early returns because its construction validates the update
  // region; otherwise Windows would keep sending WM_PAINT.
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  // The picture is built in a memory bitmap and copied in one step. As WM_ERASEBKGND erases
  // nothing, this copy is what covers the old content.
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(&paint) ||
      !bitmap.CreateCompatibleBitmap(&paint, client.Width(), client.Height()))
    return;
  CBitmap* old = mem.SelectObject(&bitmap);
  mem.FillSolidRect(0, 0, client.Width(), client.Height(), GetSchemeColor(kSlotBack));
  mem.SetBkMode(TRANSPARENT);
  if (mode == 0) DrawGraph(&mem);
  else DrawTable(&mem);
  paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  // The bitmap is destroyed before the memory DC, so it has to be deselected first.
  mem.SelectObject(old);
}

// Gives the price under the cursor, or the underlying's price when the cursor is off the P&L
// chart. At 100 pixels from the left, with 0.0025 per pixel and a low price of 2, it is 2.25.
// Passing it through its display text makes the figures in the panel belong to the price printed
// there.
float CQQProfitDlg::ReadoutPrice() const {
  float y = plX >= 0 ? (plX - plRect.left) * calc.pricePerPixel + calc.lowPrice : calc.S0();
  return static_cast<float>(std::atof(PriceText(y, calc.priceDecimals).c_str()));
}

// Evaluates the strategy once per pixel column, both edges included. The years array decides which
// day the curve stands for; strikes and costs are the same for every curve.
void CQQProfitDlg::DrawCurve(CDC* dc, const float* years, COLORREF colour) {
  // Written as a negation so that a NaN scale is refused along with zero and negative ones.
  if (!(calc.valuePerPixel > 0)) return;
  float K[kMaxClLegs], P[kMaxClLegs];
  calc.LegStrikes(K);
  calc.LegCosts(P);
  std::vector<POINT> pts;
  for (int x = plRect.left; x <= plRect.right; ++x) {
    float p = (x - plRect.left) * calc.pricePerPixel + calc.lowPrice;
    if (p <= 0) p = 0;
    const float v = calc.CalcStrategyPL(p, years, K, P, TRUE);
    // Screen y grows downwards, so a profit is subtracted from the zero line. With the zero line
    // at 430 and 5 per pixel, a profit of 500 lands at 330.
    const float y = static_cast<float>(calc.zeroLine) - v / calc.valuePerPixel;
    // An extreme value is held within plain GDI coordinates; the line still leaves the frame in
    // the right direction.
    pts.push_back({x, static_cast<LONG>(std::clamp(y, -30000.0f, 30000.0f))});
  }
  CPen pen(PS_SOLID, 1, colour);
  CPen* oldPen = dc->SelectObject(&pen);
  dc->Polyline(pts.data(), static_cast<int>(pts.size()));
  dc->SelectObject(oldPen);
}

// The drawing order is part of the result. The curves are not clipped, so the background fills
// below and above the P&L frame wipe off what runs past it; the information panel, captions and
// probability chart must come after those fills. As it goes, the method also records the check box
// rectangles that OnLButtonDown tests.
void CQQProfitDlg::DrawGraph(CDC* dc) {
  const COLORREF axis = GetSchemeColor(kSlotAxis), text = GetSchemeColor(kSlotChartText),
                 back = GetSchemeColor(kSlotBack);
  CFont* oldFont = dc->SelectObject(&m_font);
  const QQClRecord& r = calc.current;
  float P[kMaxClLegs], K[kMaxClLegs];
  calc.LegCosts(P);
  calc.LegStrikes(K);
  // The boxes are child windows and would stay visible over an empty chart when drawing stops
  // early. PlaceControls brings them back the next time it runs.
  auto hideBoxes = [&] {
    for (auto& b : m_boxes)
      if (b && b->m_hWnd) b->ShowWindow(SW_HIDE);
  };
  // An option leg with a cost below 0.00009 counts as having no price, and then no part of the
  // graph is drawn, since a P&L from such a cost would mean nothing.
  for (int i = 0; i < r.legNum; ++i)
    if (IsOption(r.legs[i]) && P[i] < 0.00009f) {
      hideBoxes();
      dc->SelectObject(oldFont);
      return;
    }
  const float s0 = calc.S0();
  const int dec = calc.priceDecimals;
  CPen axisPen(PS_SOLID, 1, axis), dotText(PS_DOT, 1, text), dotZero(PS_DOT, 1, kZeroLine);
  CPen* oldPen = dc->SelectObject(&dotText);
  if (plX >= 0) Line(dc, plX, plRect.top, plX, plRect.bottom);
  dc->SelectObject(&axisPen);
  Line(dc, plRect.left, plRect.top, plRect.left, plRect.bottom);
  Line(dc, plRect.left, plRect.bottom, plRect.right, plRect.bottom);
  if (curves[3]) Line(dc, plRect.right, plRect.top, plRect.right, plRect.bottom);
  dc->SelectObject(&dotZero);
  Line(dc, plRect.left, calc.zeroLine, plRect.right, calc.zeroLine);
  CRect priceCap(plRect.right + 5, plRect.bottom - 15, plRect.right + 50, plRect.bottom);
  g_DrawToolkit.DrawTextF(dc, &priceCap, text, DT_SINGLELINE | DT_BOTTOM, "%s", ToTradStr("价格"));
  // The code below divides by both scales. Without usable ones only the axes, the zero line and
  // the price caption remain.
  if (!(calc.pricePerPixel > 0) || !(calc.valuePerPixel > 0)) {
    hideBoxes();
    dc->SelectObject(oldPen);
    dc->SelectObject(oldFont);
    return;
  }
  // The marker at the underlying's price gives way to the cursor line. With a price of 2.5, a low
  // of 2, 0.001 per pixel and the frame at 10, it stands at x = 510. It is left out on or beyond
  // the frame's edges.
  if (plX < 0) {
    const int x = plRect.left + static_cast<int>((s0 - calc.lowPrice) / calc.pricePerPixel);
    if (x > plRect.left && x < plRect.right) {
      dc->SelectObject(&dotText);
      Line(dc, x, plRect.top + 15, x, plRect.bottom);
      const std::string label = PriceText(s0, dec);
      CRect t = CentredLabelBox(dc, label, x, 20, plRect.top, plRect.top + 10);
      g_DrawToolkit.DrawTextF(dc, &t, text, DT_CENTER | DT_SINGLELINE | DT_BOTTOM, "%s", label.c_str());
    }
  }
  // This one array is refilled for each curve and readout, so whatever uses it must load its own
  // day first.
  float t[kMaxClLegs];
  calc.ExpiryYears(t);
  DrawCurve(dc, t, kExpiryColour);
  const COLORREF curveColour[3] = {text, GetSchemeColor(kSlotGridDown), GetSchemeColor(kSlotGridName)};
  for (int k = 0; k < 3; ++k)
    if (curves[k]) {
      calc.YearsAtDay(calc.dayOffsets[k], t);
      DrawCurve(dc, t, curveColour[k]);
    }
  const COLORREF marginColour = GetSchemeColor(kSlotGridOther);
  if (curves[3]) {
    calc.YearsAtDay(calc.dayOffsets[3], t);
    std::vector<float> m;
    for (int x = plRect.left; x <= plRect.right; ++x)
      m.push_back(calc.CalcMargin(calc.Underlying(), std::max((x - plRect.left) * calc.pricePerPixel + calc.lowPrice, 0.0f), t, K));
    const auto [lo, hi] = std::minmax_element(m.begin(), m.end());
    // The margin curve has its own scale, running from its lowest value at the frame's bottom to
    // its highest at the top. From 20000 to 26000 over 300 pixels, one pixel is 20, so 23000 is
    // drawn 150 pixels up.
    float scale = (*hi - *lo) / std::max(static_cast<int>(plRect.Height()), 1);
    // A flat margin would give a scale of 0 and a division by it. With 1 the curve becomes a line
    // along the bottom.
    if (scale < 0.0001f) scale = 1.0f;
    std::vector<POINT> pts;
    for (size_t i = 0; i < m.size(); ++i)
      pts.push_back({plRect.left + static_cast<LONG>(i), plRect.bottom - static_cast<LONG>((m[i] - *lo) / scale)});
    CPen pen(PS_SOLID, 1, marginColour);
    dc->SelectObject(&pen);
    dc->Polyline(pts.data(), static_cast<int>(pts.size()));
    // The margin pen ends with this block, and a GDI pen must not be destroyed while selected.
    dc->SelectObject(&axisPen);
  }
  // The information panel.
  dc->FillSolidRect(plRect.left, plRect.bottom + 1, plRect.Width() + 1, clientRect.bottom - plRect.bottom - 1, back);
  dc->SelectObject(&axisPen);
  // With the null brush, Rectangle draws just the outline. It stays selected, so the grey fill of
  // the right part below also survives its frame.
  dc->SelectStockObject(NULL_BRUSH);
  dc->Rectangle(&infoRect);
  const int a = infoRect.left;
  char name[64];
  for (int i = 0; i < r.legNum; ++i) {
    const int y = infoRect.top + 5 + 16 * i;
    const bool sold = r.legs[i].bs == 1;
    g_DrawToolkit.TextOutF(dc, a + 5, y, GetSchemeColor(sold ? kSlotGridDown : kSlotGridUp), "%s",
                           ToTradStr(sold ? "卖" : "买"));
    GetStockNameByIndex(name, sizeof name, r.legs[i].index);   // the store's display form
    g_DrawToolkit.TextOutF(dc, a + 20, y, text, "%s", name);
    if (IsOption(r.legs[i])) g_DrawToolkit.TextOutF(dc, a + 150, y, text, "%d%s", static_cast<int>(r.legs[i].volume), ToTradStr("张"));
    else g_DrawToolkit.TextOutF(dc, a + 150, y, text, "%d", static_cast<int>(r.legs[i].volume));
  }
  const int y = InfoTop();
  const float Y = ReadoutPrice();
  // Text is taken as 14 pixels high; rows that would run over the panel's bottom edge are skipped.
  auto fits = [&](int row) { return row + 14 < infoRect.bottom; };
  if (fits(y + 5)) {
    g_DrawToolkit.TextOutF(dc, a + 5, y + 5, text, "%s", ToTradStr("标的价格:"));
    // The pair reads as the chance of ending below and above the price: 0.375 prints as 37.5% and
    // 62.5%.
    const float below = calc.ProbabilityBelow(Y);
    g_DrawToolkit.TextOutF(dc, a + 65, y + 5, text, "%s(%s%%-%s%%)", PriceText(Y, dec).c_str(),
                           FloatToStr(below * 100, 1).GetString(), FloatToStr((1 - below) * 100, 1).GetString());
  }
  calc.ExpiryYears(t);
  if (fits(y + 23)) {
    g_DrawToolkit.TextOutF(dc, a + 5, y + 23, text, "%s", ToTradStr("到期损益:"));
    g_DrawToolkit.TextOutF(dc, a + 65, y + 23, kExpiryColour, "%.2f", Money(calc.CalcStrategyPL(Y, t, K, P, TRUE)));
  }
  const char* labels[3] = {"当日理论损益:", "日后理论损益:", "日后理论损益:"};
  // Rows 0 to 2 are today and the two later days, row 3 is the margin. The figures are worked out
  // whether or not the curve is ticked, since the tick governs only the drawing.
  for (int k = 0; k < 4; ++k) {
    const int row = y + 43 + 20 * k;
    curveCheck[k].SetRect(a + 5, row - 2, a + 45, row + 14);
    if (!fits(row)) continue;
    g_DrawToolkit.DrawCheckBox(dc, a + 5, row, curves[k]);
    calc.YearsAtDay(calc.dayOffsets[k == 3 ? 3 : k], t);
    const COLORREF c = k == 3 ? marginColour : curveColour[k];
    g_DrawToolkit.TextOutF(dc, a + 65, row, c, "%s", ToTradStr(k == 3 ? "日持仓保证金:" : labels[k]));
    const float v = k == 3 ? calc.CalcMargin(calc.Underlying(), Y, t, K) : calc.CalcStrategyPL(Y, t, K, P, TRUE);
    g_DrawToolkit.TextOutF(dc, a + 143, row, c, "%.2f", Money(v));
  }
  // The click area ends at a + 115, just short of the multiple box at a + 120.
  multipleCheck.SetRect(a + 5, y + 121, a + 115, y + 137);
  if (fits(y + 123)) {
    g_DrawToolkit.DrawCheckBox(dc, a + 5, y + 123, calc.multipleOn);
    g_DrawToolkit.TextOutF(dc, a + 19, y + 123, text, "%s", ToTradStr("自定义策略组倍数"));
  }
  // The right part: break-evens, extremes, margin and premium.
  CRect right(a + 200, infoRect.top, infoRect.right + 35, infoRect.bottom);
  dc->FillSolidRect(&right, g_DrawToolkit.GetGrayLineColor());
  dc->Rectangle(&right);
  const int rx = a + 205, top = infoRect.top;
  g_DrawToolkit.TextOutF(dc, rx, top + 5, text, "%s", ToTradStr("盈亏平衡:"));
  std::string bes;
  dc->SelectObject(&dotZero);
  // The text lists all the break-even prices, while the short vertical marks appear only for those
  // strictly inside the frame.
  for (int k = 0; k < calc.breakEvenCount; ++k) {
    bes += PriceText(calc.breakEven[k], dec) + ",";
    const int x = plRect.left + static_cast<int>((calc.breakEven[k] - calc.lowPrice) / calc.pricePerPixel);
    if (x > plRect.left && x < plRect.right) Line(dc, x, calc.zeroLine - 20, x, calc.zeroLine + 20);
  }
  if (bes.empty()) bes = "--";
  else bes.pop_back();
  g_DrawToolkit.TextOutF(dc, rx, top + 23, text, "%s", bes.c_str());
  g_DrawToolkit.TextOutF(dc, rx, top + 43, text, "%s", ToTradStr("最大收益:"));
  g_DrawToolkit.TextOutF(dc, a + 260, top + 43, text, "%s", ToTradStr(calc.maxGainText.c_str()));
  g_DrawToolkit.TextOutF(dc, rx, top + 61, text, "%s", ToTradStr("最大损失:"));
  g_DrawToolkit.TextOutF(dc, a + 260, top + 61, text, "%s", ToTradStr(calc.maxLossText.c_str()));
  // Keeps the row of the last line written, so the premium moves up when there is no margin to
  // show: its caption is at top + 115 with the margin and at top + 79 without.
  int start = top + 61;
  double margin = 0;
  if (calc.OpeningMargin(&margin)) {
    g_DrawToolkit.TextOutF(dc, rx, top + 79, text, "%s", ToTradStr("开仓保证金:"));
    char m[64];
    std::snprintf(m, sizeof m, "支出 %.2f元", margin);
    g_DrawToolkit.TextOutF(dc, rx, top + 97, text, "%s", ToTradStr(m));
    start = top + 97;
  }
  g_DrawToolkit.TextOutF(dc, rx, start + 18, text, "%s", ToTradStr("开仓权利金:"));
  g_DrawToolkit.TextOutF(dc, rx, start + 36, text, "%s", ToTradStr(calc.PremiumText().c_str()));
  // Range texts under the P&L chart.
  if (plRect.bottom + 18 < clientRect.bottom) {
    g_DrawToolkit.TextOutF(dc, plRect.left, plRect.bottom + 5, text, "%s", ToTradStr("盈利区间:"));
    g_DrawToolkit.TextOutF(dc, plRect.left + 60, plRect.bottom + 5, text, "%s", ToTradStr(calc.ProfitRangeText().c_str()));
  }
  if (plRect.bottom + 33 < clientRect.bottom) {
    g_DrawToolkit.TextOutF(dc, plRect.left, plRect.bottom + 20, text, "%s", ToTradStr("亏损区间:"));
    g_DrawToolkit.TextOutF(dc, plRect.left + 60, plRect.bottom + 20, text, "%s", ToTradStr(calc.LossRangeText().c_str()));
  }
  // Captions and the probability chart.
  dc->FillSolidRect(probRect.left, 0, probRect.Width(), plRect.top, back);
  CRect cap(plRect.left, plRect.top - 15, plRect.left + 50, plRect.bottom);
  g_DrawToolkit.DrawTextF(dc, &cap, text, DT_SINGLELINE, "%s", ToTradStr("损益"));
  if (curves[3]) {
    CRect mc(plRect.right - 80, plRect.top - 15, plRect.right, plRect.bottom);
    g_DrawToolkit.DrawTextF(dc, &mc, text, DT_SINGLELINE | DT_RIGHT, "%s", ToTradStr("持仓保证金"));
  }
  g_DrawToolkit.DrawTextF(dc, &settingsRect, GetSchemeColor(settingsHover ? kSlotGridName : kSlotChartText),
                          DT_SINGLELINE | DT_RIGHT, "%s", ToTradStr("设置"));
  dc->SelectObject(&axisPen);
  Line(dc, probRect.left, probRect.top, probRect.left, probRect.bottom);
  Line(dc, probRect.left, probRect.bottom, probRect.right, probRect.bottom);
  CRect pc(probRect.left, probRect.top - 15, probRect.left + 50, probRect.bottom);
  g_DrawToolkit.DrawTextF(dc, &pc, text, DT_SINGLELINE, "%s", ToTradStr("概率"));
  CRect pp(probRect.right + 5, probRect.bottom - 15, probRect.right + 50, probRect.bottom);
  g_DrawToolkit.DrawTextF(dc, &pp, text, DT_SINGLELINE | DT_BOTTOM, "%s", ToTradStr("价格"));
  const int n = static_cast<int>(calc.cumulative.size());
  const int width = std::max(static_cast<int>(probRect.Width()), 1);
  // A sample is needed for the index clamp and a positive peak for the division by densityMax.
  if (n > 0 && calc.densityMax > 0) {
    // Without an outline pen, neighbouring ranges meet with no border between them.
    CPen none(PS_NULL, 0, RGB(0, 0, 0));
    dc->SelectObject(&none);
    struct Label {
      CRect rect;
      COLORREF colour;
      std::string text;
    };
    // The labels are collected and written after the last polygon, because a label may reach into
    // the next range and would be painted over by its fill.
    std::vector<Label> labels;
    for (size_t i = 0; i < calc.ranges.size(); ++i) {
      const PLRange& range = calc.ranges[i];
      const int x1 = calc.PriceToX(range.low), x2 = calc.PriceToX(range.high);
      // A range is left out entirely when either end lies past the right edge or its ends are
      // reversed.
      if (x1 > probRect.right || x2 > probRect.right || x2 < x1) continue;
      std::vector<POINT> pts{{x1, probRect.bottom}};
      // A point is added only where the height changes, and at the last column. Heights 5, 5, 5,
      // 6, 6 from x = 100 give points at 100, 103 and 104. The start value of -1 never equals a
      // height from a non-negative density, so the first column always gets its point.
      int lastH = -1;
      for (int x = x1; x <= x2; ++x) {
        // Spreads the samples over the chart's width. With 1000 samples and 750 pixels, 375 pixels
        // in is sample 500; the right edge would be 1000 and is clamped to 999.
        const int j = std::clamp((x - probRect.left) * n / width, 0, n - 1);
        // The peak stays 10 pixels below the top of the frame.
        const int h = static_cast<int>(calc.DensityAt(j) / calc.densityMax * (probRect.Height() - 10));
        if (h != lastH || x == x2) pts.push_back({x, probRect.bottom - h});
        lastH = h;
      }
      pts.push_back({x2, probRect.bottom});
      CBrush brush(range.profit ? kProfitFill : kLossFill);
      CBrush* oldBrush = dc->SelectObject(&brush);
      dc->Polygon(pts.data(), static_cast<int>(pts.size()));
      dc->SelectObject(oldBrush);
      char pr[32];
      std::snprintf(pr, sizeof pr, "%.02f%%", calc.RangeProbability(range.high, range.low) * 100);
      // Labels of profit ranges are raised by 30 pixels, which keeps them apart from the loss
      // labels beside them. The index is capped at the last entry of rangeProfit.
      const int mid = (probRect.top + probRect.bottom) / 2 - (calc.rangeProfit[std::min<size_t>(i, kProfitSlots)] ? 30 : 0);
      // The first label hangs to the left of its range's upper end and the others start at their
      // lower end, which keeps them close to the boundaries between ranges.
      CRect lr = i == 0 ? CRect(x2 - 80, mid - 10, x2, mid + 10) : CRect(x1, mid - 10, x1 + 80, mid + 10);
      labels.push_back({lr, range.profit ? kExpiryColour : kLossText, pr});
    }
    dc->SelectObject(&m_bold);
    for (Label& l : labels) g_DrawToolkit.DrawTextF(dc, &l.rect, l.colour, DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s", l.text.c_str());
    dc->SelectObject(&m_font);
    dc->SelectObject(&axisPen);
  }
  CRect lo(probRect.left, probRect.bottom + 5, probRect.left + 80, probRect.bottom + 25);
  g_DrawToolkit.DrawTextF(dc, &lo, text, DT_SINGLELINE | DT_LEFT, "%s", PriceText(static_cast<float>(calc.pLo), dec).c_str());
  CRect hi(probRect.right - 80, probRect.bottom + 5, probRect.right, probRect.bottom + 25);
  g_DrawToolkit.DrawTextF(dc, &hi, text, DT_SINGLELINE | DT_RIGHT, "%s", PriceText(static_cast<float>(calc.pHi), dec).c_str());
  const int mx = calc.PriceToX(s0);
  if (mx <= probRect.right) {
    CBrush blue(kMarker);
    CPen bluePen(PS_SOLID, 1, kMarker);
    CBrush* ob = dc->SelectObject(&blue);
    dc->SelectObject(&bluePen);
    // The triangle points down, with its tip on the price axis at the underlying's price.
    const POINT tri[3] = {{mx, probRect.bottom}, {mx - 5, probRect.bottom - 10}, {mx + 5, probRect.bottom - 10}};
    dc->Polygon(tri, 3);
    dc->SelectObject(ob);
    const std::string label = PriceText(s0, dec);
    CRect mt = CentredLabelBox(dc, label, mx, 30, probRect.bottom - 25, probRect.bottom - 10);
    g_DrawToolkit.DrawTextF(dc, &mt, kMarker, DT_CENTER | DT_SINGLELINE | DT_BOTTOM, "%s", label.c_str());
    dc->SelectObject(&axisPen);
  }
  if (probX >= 0) {
    dc->SelectObject(&dotText);
    Line(dc, probX, probRect.top + 12, probX, probRect.bottom);
    const std::string p = PriceText(calc.XToPrice(probX), dec);
    const int w = dc->GetTextExtent(p.c_str(), static_cast<int>(p.size())).cx;
    CRect box(probX - w / 2 - 5, probRect.bottom + 1, probX + w / 2 + 5, probRect.bottom + 18);
    // Near the left edge the box is pushed right so that the price stays within the chart.
    if (box.left < probRect.left) box.OffsetRect(probRect.left - box.left, 0);
    dc->FillSolidRect(&box, GetSchemeColor(kSlotHighlightBack));
    g_DrawToolkit.DrawTextF(dc, &box, text, DT_CENTER | DT_SINGLELINE | DT_VCENTER, "%s", p.c_str());
    const int j = calc.XToSample(probX);
    if (j >= 0 && j < n) {
      // The share below the cursor's price goes to the left of the line and the rest to the right,
      // so the two add up to 100%.
      const float F = calc.SampleProbability(j);
      dc->SelectObject(&m_bold);
      CRect pr(probX - 50, probRect.top - 5, probX + 50, probRect.top + 16);
      if (pr.left < probRect.left) pr.OffsetRect(probRect.left - pr.left, 0);
      CRect l(pr.left, pr.top, pr.left + 48, pr.bottom), rr(pr.left + 52, pr.top, pr.right, pr.bottom);
      g_DrawToolkit.DrawTextF(dc, &l, kLossText, DT_RIGHT | DT_SINGLELINE, "%.02f%% ", F * 100);
      g_DrawToolkit.DrawTextF(dc, &rr, kExpiryColour, DT_LEFT | DT_SINGLELINE, " %.02f%%", (1 - F) * 100);
      dc->SelectObject(&m_font);
    }
  }
  // The pens are locals, so the DC must get its own pen back before they are destroyed.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldFont);
}

// half is a minimum that grows to fit the text. A text 75 pixels wide with a half of 30 gives 39,
// a box of 78 pixels. Without a DC the text cannot be measured and half stands as given.
CRect CQQProfitDlg::CentredLabelBox(CDC* dc, const std::string& text, int x, int half, int top, int bottom) {
  const int w = dc ? static_cast<int>(dc->GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx) : 0;
  half = std::max(half, (w + 1) / 2 + 1);
  return CRect(x - half, top, x + half, bottom);
}

// The price and total columns take 70 pixels each and the legs share the rest, up to 180 apiece.
// At a width of 800, four legs get 165 each and two get 180. The minimum of 1 avoids dividing by
// zero when no strategy is loaded.
int CQQProfitDlg::TableColumnWidth() const {
  const int n = std::max<int>(+calc.current.legNum, 1);
  return std::min((clientRect.Width() - 140) / n, 180);
}

// Shows the P&L leg by leg at expiry of the nearest month, over the same price span as the chart.
// It reads the tables in calc and works out nothing that is kept.
void CQQProfitDlg::DrawTable(CDC* dc) {
  const QQClRecord& r = calc.current;
  if (r.legNum <= 0) return;
  const COLORREF text = GetSchemeColor(kSlotChartText), axis = GetSchemeColor(kSlotAxis);
  const int w = TableColumnWidth(), h = clientRect.Height();
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, 4);
  char name[64];
  GetStockNameByIndex(name, sizeof name, r.index);   // the store's display form
  CRect c(0, 0, 70, 20);
  g_DrawToolkit.DrawTextF(dc, &c, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s", name);
  CPen pen(PS_SOLID, 1, axis);
  CPen* oldPen = dc->SelectObject(&pen);
  Line(dc, 70, 0, 70, h);
  for (int i = 0; i < r.legNum; ++i) {
    GetStockNameByIndex(name, sizeof name, r.legs[i].index);
    const std::string side = ToTradStr(r.legs[i].bs == 1 ? "卖" : "买");
    CRect lc(70 + i * w, 0, 70 + (i + 1) * w, 20);
    g_DrawToolkit.DrawTextF(dc, &lc, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s %s", side.c_str(), name);
    Line(dc, lc.right, 0, lc.right, h);
  }
  const int totalLeft = 70 + r.legNum * w;
  CRect tc(totalLeft, 0, totalLeft + 70, 20);
  g_DrawToolkit.DrawTextF(dc, &tc, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s", ToTradStr("合计损益"));
  Line(dc, tc.right, 0, tc.right, h);
  Line(dc, 0, 20, tc.right, 20);
  // The first font is put back before the next is selected, so oldFont again holds the DC's
  // original one.
  g_DrawToolkit.RestoreFont(dc, oldFont);
  oldFont = g_DrawToolkit.SelectFont(dc, 3);
  float P[kMaxClLegs], t[kMaxClLegs];
  calc.LegCosts(P);
  calc.ExpiryYears(t);
  int y = 20;
  // Thirteen prices divide the span into twelve steps: from 2 to 2.6, row 6 is 2.3. A price of
  // practically zero is skipped without moving y, so the table has no gap.
  for (int k = 0; k <= 12; ++k) {
    const float p = calc.lowPrice + (calc.highPrice - calc.lowPrice) * k * 0.083333336f;
    if (p < 0.00009f) continue;
    CRect pc(0, y, 70, y + 20);
    g_DrawToolkit.DrawTextF(dc, &pc, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s", PriceText(p, calc.priceDecimals).c_str());
    float sum = 0;
    for (int i = 0; i < r.legNum; ++i) {
      const float v = calc.CalcLegPL(p, t[i], i, calc.LegUnit(i), P[i]);
      // The total adds unrounded values, so it can differ by a cent from the sum of the printed
      // ones.
      sum += v;
      CRect vc(70 + i * w, y, 70 + (i + 1) * w, y + 20);
      g_DrawToolkit.DrawTextF(dc, &vc, GetPriceColor(v, 0, 1, 2), DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%.2f", Money(v));
    }
    CRect sc(totalLeft, y, totalLeft + 70, y + 20);
    g_DrawToolkit.DrawTextF(dc, &sc, GetPriceColor(sum, 0, 1, 2), DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%.2f", Money(sum));
    y += 20;
  }
  dc->SelectObject(oldPen);
  g_DrawToolkit.RestoreFont(dc, oldFont);
}

// ---- Mouse and boxes --------------------------------------------------------------------------

void CQQProfitDlg::OnMouseMove(int x, int y) {
  const CPoint p(x, y);
  if (plRect.PtInRect(p)) {
    plX = x;
    plY = y;
  } else {
    plX = plY = -1;
  }
  if (probRect.PtInRect(p)) {
    probX = x;
    probY = y;
  } else {
    probX = probY = -1;
  }
  settingsHover = settingsRect.PtInRect(p);
  firstPaint = 0;
  if (m_hWnd) Invalidate(FALSE);
}

// One click acts on at most one target, tried in the order curves, multiple, settings. In table
// mode these targets are not on screen and are not tested.
void CQQProfitDlg::OnLButtonDown(int x, int y) {
  const CPoint p(x, y);
  if (mode == 0) {
    bool done = false;
    for (int k = 0; k < 4 && !done; ++k)
      if (curveCheck[k].PtInRect(p)) {
        curves[k] = !curves[k];
        done = true;
      }
    if (!done && multipleCheck.PtInRect(p)) {
      // Switching off resets the box to 1 before it is read, so SetMultiple receives 1. Switching
      // on takes the number that the box shows.
      if (calc.multipleOn && m_boxes[3]) m_boxes[3]->SetEditText("1");
      const int m = m_boxes[3] ? std::atoi(m_boxes[3]->GetText().GetString()) : 1;
      calc.SetMultiple(!calc.multipleOn, m);
      Recompute(TRUE);
    } else if (!done && settingsRect.PtInRect(p)) {
      CQQPosEditDlg editor(this);
      editor.SetData(calc.current, calc.useBook, calc.userCosts);
      editor.marginMultiplier = calc.marginMultiplier;
      // calc takes over the editor's values only on IDOK. Margin multiplier and costs go in before
      // the recomputation, which depends on them.
      if (editor.DoModal() == IDOK) {
        calc.SetMarginMultiplier(editor.marginMultiplier);
        calc.SetUserCosts(editor.costs, editor.useBook);
        Recompute(TRUE);
      }
    }
  }
  UpdateMultipleBox();
  if (m_hWnd) Invalidate(FALSE);
}

// Steps the number in the box, then passes it through OnBoxChanged so that stepping and typing are
// stored by the same code.
void CQQProfitDlg::OnBoxStep(UINT id, int button) {
  CDropDownBox* b = Box(id);
  if (!b || button == kDropListButton) return;
  int v = std::atoi(b->GetText().GetString());
  const bool up = button == kDropStepUp;
  if (id == kIdProfitDay1 || id == kIdProfitDay2 || id == kIdProfitMarginDay) {
    // The margin day may go down to today (0), the two curve days only to 1, as today has its own
    // curve.
    const int floor = id == kIdProfitMarginDay ? 0 : 1;
    if (up && v < calc.nearestDays) ++v;
    else if (!up && v > floor) --v;
  } else {
    // The multiple is stepped without a limit here because OnBoxChanged corrects it: 10001 goes
    // back to 10000.
    v += up ? 1 : -1;
  }
  b->SetEditText(IntToStr(v, 0).GetString());
  OnBoxChanged(id);
}

void CQQProfitDlg::OnBoxChanged(UINT id) {
  CDropDownBox* b = Box(id);
  if (!b) return;
  // Empty or non-numeric text reads as 0 and is then raised to the lowest value allowed.
  const int typed = std::atoi(b->GetText().GetString());
  int v = typed;
  if (id == kIdProfitDay1 || id == kIdProfitDay2) {
    // The nested limits also cover the expiry day, when nearestDays is 0 and lies below the
    // minimum of 1. With 30 days left, 45 becomes 30 and 0 becomes 1; with 0 days left the result
    // is 0.
    v = std::max(std::min(std::max(v, 1), calc.nearestDays), 0);
    calc.dayOffsets[id == kIdProfitDay1 ? 1 : 2] = static_cast<short>(v);
  } else if (id == kIdProfitMarginDay) {
    v = std::clamp(v, 0, calc.nearestDays);
    calc.dayOffsets[3] = static_cast<short>(v);
  } else {
    v = std::clamp(v, 1, 10000);
    // The number is kept even while the multiple is off, but it touches the volumes only when it
    // is on.
    calc.multiple = v;
    if (calc.multipleOn) calc.SetMultiple(TRUE, v);
  }
  // The text is rewritten only if the number was corrected, so an accepted entry is left as typed.
  if (v != typed) b->SetEditText(IntToStr(v, 0).GetString());
  // An active multiple changes the volumes and with them break-evens, scales and margin, so a full
  // recomputation is needed. The day offsets are read while painting, so a repaint is enough for
  // them.
  if (id == kIdProfitMultiple && calc.multipleOn) Recompute(TRUE);
  else if (m_hWnd) Invalidate(FALSE);
}

LRESULT CQQProfitDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Claims the background as erased, which avoids flicker; Paint fills the whole client area
    // itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_SIZE: {
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      GetClientRect(&clientRect);
      settingsRect.SetRect(clientRect.Width() - 55, 5, clientRect.Width() - 10, 20);
      // The scales in calc are per pixel, so a new size needs a new computation as well as a new
      // layout.
      Recompute(TRUE);
      ApplyScheme();
      UpdateMultipleBox();
      return r;
    }
    case WM_MOUSEMOVE:
      // The casts to short keep the sign of negative coordinates.
      OnMouseMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return 0;
    case kMsgDropBoxButton:
      OnBoxStep(static_cast<UINT>(wParam), static_cast<int>(lParam));
      return 0;
    case kMsgDropBoxChanged:
      OnBoxChanged(static_cast<UINT>(wParam));
      return 0;
    case WM_DESTROY:
      // The box windows are destroyed while their parent still exists; the box objects stay owned
      // by m_boxes.
      for (auto& b : m_boxes)
        if (b && b->m_hWnd) b->DestroyWindow();
      break;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
