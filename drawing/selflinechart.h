// The steps of placing and dragging a user line that the K-line and the intraday chart share.
// A chart keeps the state under the same member names (m_NewLine, m_RawPoints, m_nSelectState,
// ...) and maps points and paints itself (SelfLinePointToScreen, SetSelfLinePoint,
// PaintSelfLine); what differs between the two charts comes in as callables.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "drawing/selfline.h"
#include "platform/gdi/gdi.h"
#include "toolkit/drawtoolkit.h"

class CDC;

// One step of dragging the selected line to (x, y): the first step marks the line's old place in
// colour 16 for the rest of the drag, each step erases the rubber band, moves the grabbed point
// (grab(i, x, y) sets m_RawPoints[i]) or the whole line (then grab(-1, x, y)) and draws it again.
// onStart() runs before the first step.
template <class Chart, class Grab, class Start>
void SelfLineDragStep(Chart& c, CDC* dc, int x, int y, Grab&& grab, Start&& onStart) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  if (!mgr || (x == c.m_ptLastMouse.x && y == c.m_ptLastMouse.y)) return;
  if (c.m_nSelectState != 30 || !mgr->Line(c.m_nSelectedLine) || mgr->IsLocked(c.m_nSelectedLine)) return;
  SELFLINE* l = mgr->Line(c.m_nSelectedLine);
  if (!c.m_bDragStarted) {
    onStart();
    const int n = GetToolPointCount(l->ToolId);
    for (int i = 0; i < n; ++i) c.m_RawPoints[i] = c.SelfLinePointToScreen(c.m_nSelectedLine, i);
    const SELFLINE keep = *l;
    l->StyleSet = 1;
    l->Color = g_DrawToolkit.GetSchemeColor(16);
    if (keep.StyleSet != 1) l->PenStyle = PS_SOLID, l->Width = 1;
    c.PaintSelfLine(dc, c.m_nSelectedLine, 0);
    *l = keep;
  } else {
    c.PaintSelfLine(dc, c.m_nSelectedLine, 0);
  }
  if (c.m_nGrabbedPart < 1 || c.m_nGrabbedPart > 9) {
    for (POINT& p : c.m_RawPoints) p.x += x - c.m_ptLastMouse.x, p.y += y - c.m_ptLastMouse.y;
    grab(-1, x, y);
  } else {
    grab(c.m_nGrabbedPart - 1, x, y);
  }
  c.PaintSelfLine(dc, c.m_nSelectedLine, 0);
  c.m_ptLastMouse = POINT{x, y};
  c.m_bDragStarted = 1;
}

// A press with a tool armed: the first one starts the line (begin(x, y), FALSE when the chart
// refuses it), each one places a point (place(x, y)). 1: the press was the line's.
template <class Chart, class Begin, class Place>
int SelfLinePressTool(Chart& c, int x, int y, Begin&& begin, Place&& place) {
  if (!c.m_bPlacing) {
    if (!begin(x, y)) return 1;
    c.m_bPlacing = 1;
    c.m_nPlacedCount = 0;
    c.m_ptPlacePress = POINT{x, y};
  }
  place(x, y);
  return 1;
}

// The next point of the line being placed at (x, y), the points after it following; finish()
// once the tool's anchors are all placed.
template <class Chart, class Finish>
void SelfLinePlacePoint(Chart& c, int x, int y, Finish&& finish) {
  const int k = std::min(c.m_nPlacedCount, 8);
  for (int i = k; i < 9; ++i) c.m_RawPoints[i] = POINT{x, y};
  c.SetSelfLinePoint(x, y, kPlacingLine, k);
  c.m_nPlacedCount = k + 1;
  if (c.m_nPlacedCount >= GetToolAnchorCount(c.m_NewLine.ToolId)) finish();
}

// A press without a tool: a line hit (hit() its index or -1) is selected for a drag; a press
// beside every line drops the selection (deselect()). 1: the press was the lines'.
template <class Chart, class Hit, class Deselect, class Repaint>
int SelfLinePressSelect(Chart& c, Hit&& hit, Deselect&& deselect, Repaint&& repaint) {
  const int had = c.m_nSelectState == 30;
  if (hit() >= 0) {
    c.m_bLineDrag = 1;
    repaint();
    return 1;
  }
  if (had) {
    deselect();
    repaint();
  }
  return 0;
}

// A line drawn by dragging: a release more than 3 px from the first press places the next point.
template <class Chart>
bool SelfLineReleasePlaces(const Chart& c, int x, int y) {
  return c.m_bPlacing && c.m_nPlacedCount == 1 &&
         (std::abs(x - c.m_ptPlacePress.x) > 3 || std::abs(y - c.m_ptPlacePress.y) > 3);
}

// The release of the mouse after the chart's own placing check: 1 while a line is being placed,
// 0 without a drag; 2 when a drag ended (the dragged points stored).
template <class Chart>
int SelfLineEndDrag(Chart& c) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  if (c.m_bPlacing) return 1;
  if (!mgr || !c.m_bLineDrag) return 0;
  c.m_bLineDrag = 0;
  if (c.m_bDragStarted && mgr->Line(c.m_nSelectedLine)) {
    const int n = GetToolPointCount(mgr->Line(c.m_nSelectedLine)->ToolId);
    for (int i = 0; i < n; ++i) c.SetSelfLinePoint(c.m_RawPoints[i].x, c.m_RawPoints[i].y, c.m_nSelectedLine, i);
  }
  c.m_bDragStarted = 0;
  return 2;
}

// The points a line is drawn with: its anchors; while placed the ones placed and the rubber band
// (its first step only shows it, draw FALSE; a third anchor waits for a step of its own); wave
// lines all their points.
template <class Chart>
int SelfLineDrawCount(Chart& c, int tool, bool placing, bool* draw) {
  const int n = GetToolPointCount(tool);
  int count = GetToolAnchorCount(tool);
  *draw = true;
  if (placing) {
    count = c.m_nPlacedCount + 1;
    if (count > 1 && !c.m_bRubberShown) c.m_bRubberShown = 1, *draw = false;
    else if (GetToolAnchorCount(tool) == 3 && count > 2 && !c.m_bThirdShown) c.m_bThirdShown = 1, count = 2;
  }
  if (n > 3) count = std::max(count, n);
  return count;
}

// A hit code of line `line` (n points) at (x, y): a point or the body selects the line for a drag.
template <class Chart>
bool SelfLineSelectHit(Chart& c, int code, int n, int line, int x, int y) {
  if (!((code >= 0 && code <= 8 && code < n) || code == HIT_BODY)) return false;
  c.m_nSelectState = 30;
  c.m_nSelectedLine = line;
  c.m_nGrabbedPart = code == HIT_BODY ? 0 : code + 1;
  c.m_ptLastMouse = POINT{x, y};
  c.m_bDragStarted = 0;
  return true;
}

// The line placed is complete: the wave template's further points (setPoint(i, x, y)), the text
// of a text tool, the drawing defaults; then reset() and the line added to the store (the
// measuring tool only posts its result).
template <class Chart, class SetPoint, class Reset>
void SelfLineFinish(Chart& c, SetPoint&& setPoint, Reset&& reset) {
  CSelfLineMgr* mgr = g_pSelfLineMgr;
  SELFLINE& l = c.m_NewLine;
  const int tool = l.ToolId, n = GetToolPointCount(tool);
  if (n > GetToolAnchorCount(tool)) {
    POINT pts[9];
    WaveToolTemplate(tool, c.m_RawPoints[0], c.m_RawPoints[1], pts);
    for (int i = 2; i < n; ++i) setPoint(i, pts[i].x, pts[i].y);
  }
  bool add = mgr != nullptr;
  if (tool == kToolText || tool == kToolFixedText) add = add && c.AskSelfLineText(&l);
  ApplyDrawingDefaults(&l);
  const SELFLINE line = l;
  reset();
  if (add && tool == kToolMeasure) mgr->PostAdded(kToolMeasure);
  else if (add) mgr->AddLine(&line);
}

// After the chart was painted again: the rubber band of the line being placed or dragged drawn
// once more, so that the next step erases it.
template <class Chart>
void SelfLineRestoreBand(Chart& c, CDC* dc) {
  if (c.m_bPlacing && c.m_bRubberShown) c.PaintSelfLine(dc, kPlacingLine, 0);
  else if (c.m_bLineDrag && c.m_bDragStarted) c.PaintSelfLine(dc, c.m_nSelectedLine, 0);
}
