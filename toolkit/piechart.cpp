// CPieChartCtrl: the layout (title line, the pie in a square at the left, the legend at the
// right) and the painting, slices counter-clockwise from three o'clock.
#include "toolkit/piechart.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/wnd/windc.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawmodule.h"

IMPLEMENT_DYNAMIC(CPieChartCtrl, CStatic)

BEGIN_MESSAGE_MAP(CPieChartCtrl, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
constexpr int kTitleHeight = 18;
constexpr int kPull = 6;          // how far the highlighted slice stands out
constexpr double kPi = 3.14159265358979323846;
}  // namespace

CPieChartCtrl::CPieChartCtrl() = default;

void CPieChartCtrl::SetTitle(LPCSTR title) {
  m_title = title ? title : "";
  if (m_hWnd) Invalidate();
}

void CPieChartCtrl::RemoveAllSlices() {
  m_slices.clear();
  m_highlight = -1;
  if (m_hWnd) Invalidate();
}

int CPieChartCtrl::AddSlice(COLORREF color, double degrees, LPCSTR label) {
  return AddSlice(color, CDrawModule::DarkenColor(80, color), degrees, label);
}

int CPieChartCtrl::AddSlice(COLORREF color, COLORREF shade, double degrees, LPCSTR label) {
  m_slices.push_back(PieSlice{color, shade, std::max(0.0, degrees), label ? label : ""});
  if (m_hWnd) Invalidate();
  return GetSliceCount() - 1;
}

void CPieChartCtrl::SetHighlight(int pos) {
  m_highlight = pos >= 0 && pos < GetSliceCount() ? pos : -1;
  if (m_hWnd) Invalidate();
}

const PieSlice* CPieChartCtrl::GetSlice(int pos) const {
  return pos >= 0 && pos < GetSliceCount() ? &m_slices[pos] : nullptr;
}

CRect CPieChartCtrl::GetPieRect() const {
  CRect client;
  GetClientRect(&client);
  const int top = m_title.empty() ? 0 : kTitleHeight;
  const int side = std::max(0, std::min(client.Width() / 2, client.Height() - top) - 2 * kPull);
  return CRect(kPull, top + kPull, kPull + side, top + kPull + side);
}

BOOL CPieChartCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CPieChartCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // The background and text colours the parent gives statics.
  HBRUSH brush = ParentColorBrush(this, &dc, WM_CTLCOLORSTATIC);
  const COLORREF text = dc.GetTextColor();
  if (brush)
    ::FillRect(dc.GetSafeHdc(), &client, brush);
  else
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  CFont* old = dc.SelectObject(GetFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(text);
  if (!m_title.empty()) {
    CRect tr(2, 0, client.right, kTitleHeight);
    dc.DrawText(m_title.c_str(), static_cast<int>(m_title.size()), &tr,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  const CRect pie = GetPieRect();
  double total = 0;
  for (const PieSlice& s : m_slices) total += s.degrees;
  if (pie.Width() > 4 && total > 0) {
    const double r = pie.Width() / 2.0;
    // Every slice's pen and brush live to the end: a DC that saw an object deleted may take a
    // new one at the same place for the same one.
    std::vector<std::unique_ptr<CBrush>> fills;
    std::vector<std::unique_ptr<CPen>> edges;
    double from = 0;
    for (int i = 0; i < GetSliceCount(); ++i) {
      const PieSlice& s = m_slices[i];
      const double to = from + std::min(s.degrees, 360.0 - from);
      if (to - from < 0.01) continue;
      CRect box = pie;
      if (i == m_highlight) {
        const double mid = (from + to) / 2 * kPi / 180;
        box.OffsetRect(static_cast<int>(std::lround(kPull * std::cos(mid))),
                       -static_cast<int>(std::lround(kPull * std::sin(mid))));
      }
      fills.push_back(std::make_unique<CBrush>(s.color));
      edges.push_back(std::make_unique<CPen>(PS_SOLID, 1, s.shade));
      CBrush* ob = dc.SelectObject(fills.back().get());
      CPen* op = dc.SelectObject(edges.back().get());
      const CPoint bc = box.CenterPoint();
      auto at = [&](double deg) {
        const double a = deg * kPi / 180;
        return CPoint(bc.x + static_cast<int>(std::lround(r * std::cos(a))),
                      bc.y - static_cast<int>(std::lround(r * std::sin(a))));
      };
      if (to - from >= 359.99)
        dc.Ellipse(&box);
      else
        dc.Pie(&box, at(from), at(to));
      dc.SelectObject(ob);
      dc.SelectObject(op);
      from = to;
      if (from >= 360) break;
    }
  }
  // The legend: a box of each slice's colour and its label.
  int y = pie.top;
  const int x = pie.right + 2 * kPull;
  for (const PieSlice& s : m_slices) {
    dc.FillSolidRect(x, y + 3, 10, 10, s.color);
    dc.Draw3dRect(x, y + 3, 10, 10, s.shade, s.shade);
    CRect lr(x + 14, y, client.right, y + 16);
    dc.DrawText(s.label.c_str(), static_cast<int>(s.label.size()), &lr,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    y += 16;
  }
  if (old) dc.SelectObject(old);
}
