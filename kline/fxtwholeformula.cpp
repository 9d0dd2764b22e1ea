// CFxtChart's renderers of formulas drawn whole rather than line by line: dots of the first output
// above or below the close (flag 0x40) and the track curve of the first output against the
// second (flag 0x20).
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/settings/colorscheme.h"
#include "formula/formulaglue.h"
#include "kline/fxtchart.h"
#include "platform/gdi/gdi.h"
#include "toolkit/drawtoolkit.h"

namespace {

bool Valid(float v) { return !FxtIsInvalid(v) && std::isfinite(v); }

}  // namespace

void CFxtChart::DrawPriceDotOutput(CDC* dc, int w, int s) {
  const float* o = OutputOf(w, s, 0);
  const BarRecord* bars = Bars();
  if (!dc || !o || !bars) return;
  int f, c;
  VisibleBars(&f, &c);
  const bool wide = m_dBody + m_dGap >= 6;
  const bool selected = m_bOutputSelected && m_nSelWindow == w && m_nSelSlot == s;
  int lastMark = INT_MIN / 2;
  for (int i = 0; i < c; ++i) {
    const float v = o[f + i];
    if (!Valid(v)) continue;
    const bool above = v >= bars[f + i].fClose + 0.0001f;
    const COLORREF colour = g_DrawToolkit.GetSchemeColor(above ? kSlotDown : kSlotUp);
    const int x = BarXOf(f + i), y = PlotY(w, v, s);
    if (wide) {
      CBrush brush(colour);
      CPen* op = g_DrawToolkit.SelectPen(dc, above ? 6 : 3);
      CBrush* ob = dc->SelectObject(&brush);
      dc->Ellipse(x - 3, y - 3, x + 4, y + 4);
      dc->SelectObject(ob);
      g_DrawToolkit.RestorePen(dc, op);
    } else {
      dc->SetPixelV(x - 1, y, colour);
      dc->SetPixelV(x + 1, y, colour);
      dc->SetPixelV(x, y - 1, colour);
      dc->SetPixelV(x, y + 1, colour);
    }
    if (selected && i % 6 == 0 && x > lastMark + 40) {
      dc->FillSolidRect(CRect(x - 2, y - 2, x + 3, y + 3), g_DrawToolkit.GetSchemeColor(kSlotLevel));
      lastMark = x;
      m_bSelMarksDrawn = 1;
    }
  }
}

void CFxtChart::DrawTrackCurve(CDC* dc, int w, int s) {
  const float* y0 = OutputOf(w, s, 0);
  const float* x1 = OutputOf(w, s, 1);
  if (!dc || !y0 || !x1) return;
  int f, c;
  VisibleBars(&f, &c);
  if (c <= 0) return;
  const RECT local = LocalRect(w);
  double largest = 0, smallest = 999999999.9;
  for (int i = 0; i < c; ++i)
    if (Valid(x1[f + i])) {
      largest = std::max(largest, (double)x1[f + i]);
      smallest = std::min(smallest, (double)x1[f + i]);
    }
  const double scale = largest - smallest < 0.00001 ? 1.0 : (local.right - local.left) / (largest - smallest);
  auto point = [&](int i) {
    const int x = (SHORT)(int)(local.right - (x1[i] - smallest) * scale + 0.503);
    return POINT{x, PlotY(w, y0[i], s)};
  };
  // The colour of a move: rows up, level, down; columns right, straight, left.
  static const COLORREF kMove[3][3] = {{0x54FCFC, 0xA8A800, 0xA80000},
                                       {0xA8A800, 0, 0x0000A8},
                                       {0xA80000, 0xC0C0C0, 0xA8A800}};
  POINT prev = Valid(x1[0]) && Valid(y0[0]) ? point(0) : POINT{INT_MIN, INT_MIN};
  for (int i = 0; i < c; ++i) {
    const int b = f + i;
    if (!Valid(x1[b]) || !Valid(y0[b])) continue;
    const POINT p = point(b);
    if (prev.x != INT_MIN && (p.x != prev.x || p.y != prev.y)) {
      const int row = p.y < prev.y ? 0 : p.y == prev.y ? 1 : 2;
      const int col = p.x > prev.x ? 0 : p.x == prev.x ? 1 : 2;
      const COLORREF colour = kMove[row][col];
      CPen pen(PS_SOLID, 1, colour);
      CPen* op = dc->SelectObject(&pen);
      dc->MoveTo(p.x, p.y);
      dc->LineTo(prev.x, prev.y);
      if (i == c - 1) {
        // The arrowhead into the newest point: a 10-pixel stroke along each axis it moved on.
        if (p.x != prev.x) {
          dc->MoveTo(p.x + (p.x > prev.x ? -10 : 10), p.y);
          dc->LineTo(p.x, p.y);
        }
        if (p.y != prev.y) {
          dc->MoveTo(p.x, p.y + (p.y > prev.y ? -10 : 10));
          dc->LineTo(p.x, p.y);
        }
      }
      dc->SelectObject(op);
    }
    prev = p;
  }
}

// ---- Wave analysis (flag 0x100) ---------------------------------------------------------------------

void CFxtChart::AnalyseWaves(int minLength) {
  m_WaveAnalysis.Analyse(m_Calc.empty() ? nullptr : m_Calc.data(), std::min(m_nLoaded, (int)m_Calc.size()),
                         minLength);
}

void CFxtChart::DrawWaveOutput(CDC* dc, int w, int s, BOOL draw) {
  if (w < 0 || w >= m_nWindows || s < 0 || s >= m_Win[w].count || !m_Win[w].ind[s]) return;
  const FxtIndicator* ind = m_Win[w].ind[s];
  const tag_INDEXINFO* info = g_pCalcInterface ? g_pCalcInterface->GetIndexInfo(kFxtTechnical, ind->number) : nullptr;
  if (!info) return;
  const int minLength = info->nParamNum > 4 ? (int)VandelGetParamValue(info, 4, m_nPeriod) : 0;
  AnalyseWaves(minLength);
  if (draw && dc) DrawWaves(dc, w);
}

void CFxtChart::DrawWaves(CDC* dc, int w) {
  for (int v = m_WaveAnalysis.FirstWave(); v >= 0; v = m_WaveAnalysis.Wave(v).next) {
    const WaveRec& wave = m_WaveAnalysis.Wave(v);
    if (wave.count < 2) continue;
    const COLORREF colour = wave.type == 1 ? 0x8080FF : 0xFF8080;
    int prevX = 0, prevY = 0;
    bool started = false;
    for (int k = wave.first; k >= 0; k = m_WaveAnalysis.Node(k).next) {
      const WaveNode& node = m_WaveAnalysis.Node(k);
      bool mapped = true;
      const int x = BarXOf(node.bar), y = PlotY(w, node.value, 0, &mapped);
      if (started) g_DrawToolkit.DrawLineEx(dc, prevX, prevY, x, y, colour, PS_SOLID, 3);
      prevX = x;
      prevY = y;
      started = true;
    }
  }
}
