// The frame and text lines of a unit, drawn through the unit's off-screen picture.
#include "units/unittext.h"

#include "toolkit/drawtoolkit.h"
#include "units/hostunit.h"
#include "units/unitbase.h"

namespace {

// Paints a unit's background and frame, then its text rows from the top down, measuring each drawn
// row to place the next one.
constexpr int kChartFont = 0;    // the toolkit's font of the chart texts
constexpr int kMargin = 4;

}  // namespace

void PaintUnitFrameAndLines(const CUnitBase* unit, const std::vector<std::string>& lines) {
  CUnitPaintDC paint(unit);
  CDC* dc = paint.Get();
  if (!dc) return;
  const CRect& r = unit->GetLocalRect();
  dc->FillSolidRect(&r, g_DrawToolkit.GetRoleColor(kColorBack));
  const COLORREF frame = g_DrawToolkit.GetRoleColor(kColorFrame);
  dc->Draw3dRect(&r, frame, frame);
  CFont* old = g_DrawToolkit.SelectFont(dc, kChartFont);
  dc->SetBkMode(TRANSPARENT);
  const COLORREF text = g_DrawToolkit.GetRoleColor(kColorText);
  int y = kMargin;
  for (const std::string& line : lines) {
    if (y >= r.bottom - kMargin) break;
    CRect row(kMargin, y, r.right - kMargin, r.bottom - kMargin);
    // The line goes in as the argument of "%s", so a percent sign in the text is not read as a
    // format.
    const CSize size = g_DrawToolkit.DrawTextF(dc, &row, text, DT_LEFT | DT_TOP | DT_SINGLELINE,
                                               "%s", line.c_str());
    // A row for which no height comes back still moves down by 16, so the rows after it do not
    // overlap it.
    y += size.cy > 0 ? size.cy + 2 : 16;
  }
  g_DrawToolkit.RestoreFont(dc, old);
}
