// FXT_UNIT's mouse: the crosshair with the bar tip, pan and date-strip drags, the zoom box, the
// window borders, the breakout lines and chart orders dragged on XOR lines, indicators moved or
// copied between windows, the object hit test and the points of the wave tools.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "datastore/classify/sessions.h"
#include "formula/alerts/warnbreak.h"
#include "formula/formulaglue.h"
#include "kline/fxtunit.h"
#include "login/userrights.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "toolkit/drawtoolkit.h"
#include "trade/chartorders.h"
#include "units/comview.h"

namespace {

constexpr int kStrip = 16;          // the date strip at the unit's bottom
constexpr int kBoxMinWidth = 10;    // a box narrower than this zooms nothing
constexpr int kBoxMinBars = 5;
constexpr int kDropSlack = 4;       // a line released this close to its start stays

// The high bit of GetKeyState tells that the key is down; the low bit is only the toggle state.
bool Held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// Right and bottom edges are outside, so rectangles that touch never both claim a point.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

bool IsCompactStyleOf(int style) { return style == 101 || style == 120 || style == 122; }

}  // namespace

// Default indicators for windows opened by a drop on the date strip, taken in this order.
// DropIndicator wraps its index at 11, so the list and that number have to change together.
const char* const kNewWindowNames[kFxtDefaultWindowNames] = {"VOL", "MACD", "DMI", "DMA", "FSL", "TRIX",
                                                             "BRAR", "CR",  "VR",  "OBV", "ASI"};
int g_nNextNewWindow = 0;

int FxtWaveToolPoints(int tool, POINT p0, POINT p1, POINT* out) { return WaveToolTemplate(tool, p0, p1, out); }

// Returns the screen row of the open, high, low or close nearest to y and writes its price. A miss
// returns 0 and leaves price untouched.
int FxtSnapToBar(const BarRecord& bar, const std::function<int(double)>& toY, int y, float* price) {
  struct Level {
    int y;
    float price;
  } lv[4] = {{toY(bar.fOpen), bar.fOpen}, {toY(bar.fHigh), bar.fHigh}, {toY(bar.fLow), bar.fLow},
             {toY(bar.fClose), bar.fClose}};
  std::sort(lv, lv + 4, [](const Level& a, const Level& b) { return a.y < b.y; });
  // The nearest level by the midpoints; 20 pixels beyond the outer ones still hit them.
  if (y < lv[0].y - 20 || y > lv[3].y + 20) return 0;
  // Levels at 100, 110, 140 and 150 with y = 124: past the midpoint 105 but not past 125, so the
  // level at 110 is taken.
  int k = 0;
  while (k < 3 && y > (lv[k].y + lv[k + 1].y) / 2) ++k;
  *price = lv[k].price;
  return lv[k].y;
}

// The shape is remembered in m_nCursorShape even when it is outside the table; the system cursor
// then stays as it is.
void FXT_UNIT::SetMouseCursor(int shape) {
  m_nCursorShape = shape;
  // Distinct standard images for the chart's cursors.
  static const LPCSTR kShapes[] = {IDC_ARROW, IDC_CROSS, IDC_HAND,   IDC_SIZEALL, IDC_SIZENS,
                                   IDC_NO,    IDC_HAND,  IDC_SIZEALL, IDC_UPARROW, IDC_IBEAM};
  if (shape >= 0 && shape < (int)(sizeof kShapes / sizeof kShapes[0]))
    ::SetCursor(::LoadCursor(nullptr, kShapes[shape]));
}

// Takes a rectangle in unit coordinates and confines the pointer to it on the screen; null frees
// the pointer. The confinement outlasts the call, so each gesture that sets it relies on
// OnLeftButtonUp or ResetMouseState to lift it.
void FXT_UNIT::ClipMouse(const RECT* unitRect) {
  if (!unitRect) {
    ::ClipCursor(nullptr);
    return;
  }
  CWnd* view = GetView();
  if (!view || !view->GetSafeHwnd()) return;
  POINT a{m_rcUnit.left + unitRect->left, m_rcUnit.top + unitRect->top};
  POINT b{m_rcUnit.left + unitRect->right, m_rcUnit.top + unitRect->bottom};
  ::ClientToScreen(view->GetSafeHwnd(), &a);
  ::ClientToScreen(view->GetSafeHwnd(), &b);
  const RECT screen{a.x, a.y, b.x, b.y};
  ::ClipCursor(&screen);
}

// Runs draw at once, with the origin moved so that it can use unit coordinates. Without a view
// window or a DC draw never runs, which is why callers that change state inside it set the same
// state again afterwards.
void FXT_UNIT::OnViewDC(const std::function<void(CDC*)>& draw) {
  CWnd* view = GetView();
  if (!view || !view->GetSafeHwnd()) return;
  CDC* dc = view->GetDC();
  if (!dc) return;
  dc->SetViewportOrg(m_rcUnit.left, m_rcUnit.top);
  draw(dc);
  dc->SetViewportOrg(0, 0);
  view->ReleaseDC(dc);
}

// Drawing the same line twice removes it, so a drag calls this with the old row and then the new
// one. A negative y stands for no line yet and draws nothing.
void FXT_UNIT::XorHLine(CDC* dc, int y, COLORREF colour) {
  if (!dc || y < 0 || m_nWindows <= 0) return;
  // Mixing in scheme colour 0 makes the line show in its own colour over pixels of that colour:
  // 0xF0 ^ 0x30 = 0xC0, and 0xC0 ^ 0x30 is 0xF0 again.
  CPen pen(PS_DOT, 1, colour ^ g_DrawToolkit.GetSchemeColor(0));
  CPen* op = dc->SelectObject(&pen);
  const int rop = dc->SetROP2(R2_XORPEN);
  dc->MoveTo(m_Win[0].plot.left, y);
  dc->LineTo(m_Win[0].plot.right, y);
  // The old mode and pen go back before the local pen is destroyed, since a DC must not keep a
  // deleted pen selected.
  dc->SetROP2(rop);
  dc->SelectObject(op);
}

// Drawn with XOR, so a second call with the same corners erases the box. Nothing is drawn until a
// corner has been taken.
void FXT_UNIT::XorBox(CDC* dc) {
  if (!dc || !m_bBoxCorner) return;
  CPen pen(PS_SOLID, 1, g_DrawToolkit.GetXorPenColor());
  CPen* op = dc->SelectObject(&pen);
  const int rop = dc->SetROP2(R2_XORPEN);
  const POINT a = m_ptBoxAnchor, b = m_ptBoxCorner;
  dc->MoveTo(a.x, a.y);
  dc->LineTo(b.x, a.y);
  dc->LineTo(b.x, b.y);
  dc->LineTo(a.x, b.y);
  dc->LineTo(a.x, a.y);
  dc->SetROP2(rop);
  dc->SelectObject(op);
}

// Returns the window under the point, or -1. With plotOnly, titles and margins around the plot
// don't count.
int FXT_UNIT::WindowAt(int x, int y, bool plotOnly) const {
  for (int w = 0; w < m_nWindows; ++w)
    if (Inside(plotOnly ? m_Win[w].plot : m_Win[w].rect, x, y)) return w;
  return -1;
}

// Finds the border under window w, within 2 pixels either way. The last window's bottom isn't a
// border, as nothing below it could take up the space.
int FXT_UNIT::BorderAt(int y) const {
  for (int w = 0; w + 1 < m_nWindows; ++w)
    if (std::abs(y - m_Win[w].rect.bottom) <= 2) return w;
  return -1;
}

// With m_Rect.bottom at 400 the strip covers rows 384 to 399; the price axis band on the right
// isn't part of it.
bool FXT_UNIT::InDateStrip(int x, int y) const {
  return y >= m_Rect.bottom - kStrip && y < m_Rect.bottom && x >= m_Rect.left &&
         x < m_Rect.right - m_nBand;
}

// Only the row matters: an order line can be picked at any x. The first item within 3 pixels wins,
// and prices that don't map onto the axis are skipped. -1 means no line.
int FXT_UNIT::ChartOrderAt(int y) const {
  const ChartOrderGroup* g = m_pStock ? g_ChartOrderTable.Find(m_pStock->nMarket, m_pStock->Code) : nullptr;
  if (!g || m_nWindows <= 0) return -1;
  for (int i = 0; i < std::min<int>(g->nCount, kChartOrderItems); ++i) {
    bool mapped;
    const int oy = ValueToY(0, g->items[i].dPrice, 0, &mapped);
    if (mapped && std::abs(y - oy) <= 3) return i;
  }
  return -1;
}

// Returns 1 for the upper alert line, 2 for the lower and 0 for none, the same numbers
// m_nAlertDrag and DropAlertLine use. The hit rectangles are stored relative to window 0's plot,
// and an empty one means there is nothing to pick.
int FXT_UNIT::AlertLineAt(int x, int y) const {
  const RECT& plot = m_Win[0].plot;
  for (int k = 0; k < 2; ++k) {
    RECT r = m_rcAlertHit[k];
    if (r.bottom <= r.top) continue;
    OffsetRect(&r, plot.left, plot.top);
    if (Inside(r, x, y)) return k + 1;
  }
  return 0;
}

// Moves the crosshair to the point, or takes it away once the point leaves the plot area, then
// brings the cursor bar into line with it.
void FXT_UNIT::CrosshairTo(int x, int y) {
  const bool inPlot = x < m_Rect.right - m_nBand && y < m_Rect.bottom - kStrip && y >= m_Rect.top;
  if (m_bKeyCursor) {
    OnViewDC([&](CDC* dc) { DrawCrosshairXor(dc); });
    m_bKeyCursor = 0;
    m_bCross = 1;
  }
  if (m_bCross && inPlot) {
    OnViewDC([&](CDC* dc) {
      DrawCrosshairXor(dc);
      // The old cross has to be erased before m_ptCross changes, because the XOR drawing takes its
      // position from there.
      m_ptCross = POINT{x, y};
      FormatBarInfo(XToBar(x), nullptr);
      RedrawTitles(dc, x);
      DrawCrosshairXor(dc);
      DrawDateAxis(dc, x, y);
      DrawPriceAxes(dc, x, y);
    });
    m_ptCross = POINT{x, y};
    UpdateDataWindow();
  } else if (m_bCross) {
    OnViewDC([&](CDC* dc) { EraseCrosshair(dc); });
    m_bCross = 0;
    m_ptCross = POINT{0, 0};
  }
  // Without a crosshair the cursor bar is -1, and m_CursorBarCopy then keeps the last bar it held.
  m_nCursorBar = m_bCross ? XToBar(m_ptCross.x) : m_bKeyCursor ? m_nCursorBar : -1;
  if (m_nCursorBar >= 0 && m_nCursorBar < m_nLoaded && Bars()) m_CursorBarCopy = Bars()[m_nCursorBar];
}

// The tests run in order of priority, and a gesture in progress returns before the hover handling
// below it. Returns 0 only when the point hasn't changed. The press handler sets the states read
// here and the release handler applies the result.
int FXT_UNIT::OnMouseMove(int vx, int vy) {
  const int x = vx - m_rcUnit.left, y = vy - m_rcUnit.top;
  if (x == m_ptMouse.x && y == m_ptMouse.y) return 0;
  const bool hadPoint = m_ptMouse.x >= 0;
  m_ptMouse = POINT{x, y};
  // One move is swallowed after m_bKeyMoved is set. The point has already been stored, so the same
  // position reported again is ignored too.
  if (m_bKeyMoved) {
    m_bKeyMoved = 0;
    return 1;
  }
  if (OnSelfLineMove(x, y)) return 1;
  if (m_bPanMode) {
    SetMouseCursor(kCursorHand);
    if (m_nPanField & kPanDragging) {
      if (m_bLeftDown && m_nAnchorBar >= 0) {
        // The anchor bar isn't renewed here, unlike in the date strip: the bar that was grabbed is
        // to stay under the pointer.
        ScrollBars(m_nAnchorBar - XToBar(x));
        const int w = m_nAnchorWindow;
        if (w >= 0 && w < m_nWindows && !(w == 0 && m_bLogAxis)) {
          // Anchor value 10.50 with the pointer now at 10.20 gives d = 0.30, so a range of 9 to 11
          // becomes 9.30 to 11.30 and 10.50 is back under the pointer. Window 0 on a log axis is
          // left out, as adding a constant there would distort the scale.
          const double d = m_fAnchorValue - YToValue(w, y);
          if (std::fabs(d) > 0.0001) {
            FxtWindow& win = m_Win[w];
            // The range and its copy move by the same amount, so the span stays the same and the
            // two stay in step.
            win.maximum += d, win.minimum += d;
            win.copyMax += d, win.copyMin += d;
          }
        }
      }
      CalcAllAxisTicks();
      Repaint();
    }
    return 1;
  }
  if (InDateStrip(x, y)) {
    if (m_bCross) OnViewDC([&](CDC* dc) { EraseCrosshair(dc); });
    if (m_nCursorSet <= 0) SetMouseCursor(kCursorArrow);
    if (m_bLeftDown && m_nAnchorBar >= 0) {
      // Dragging the date strip zooms or scrolls, as the interface option chooses.
      const int bar = XToBar(x);
      if (g_FxtShared.bDateDragZooms) {
        // Dragging right by 5 bars asks for 5 fewer, 100 to 95, which widens the bars. The inner
        // max keeps the upper limit from falling under 8 when few bars are loaded, as clamp needs
        // ordered limits.
        const int wanted = std::clamp(m_nWanted - (bar - m_nAnchorBar), 8, std::max(m_nLoaded + 3, 8));
        if (wanted != m_nWanted) {
          m_nWanted = wanted;
          CalcBarLayout(TRUE);
        }
      } else {
        ScrollBars(m_nAnchorBar - bar);
      }
      // Taken again after the layout has changed, so the next move counts only its own distance.
      m_nAnchorBar = XToBar(x);
      CalcAllAxisTicks();
      Repaint();
    }
    return 1;
  }
  // A selected output is being dragged. Only the cursor changes here; DropIndicator does the work
  // on release.
  if (m_bOutputSelected && m_bLeftDown && !m_bSplitter) {
    const bool inOwn = m_nSelWindow >= 0 && m_nSelWindow < m_nWindows && Inside(m_Win[m_nSelWindow].rect, x, y);
    m_bSelDragged = 1;
    if (inOwn) {
      SetMouseCursor(kCursorNoDrop);
    } else if (m_bySelKind == kFxtTechnical) {
      // Ctrl is read at each move, so its state at the last move outside the own window decides
      // between copy and move.
      m_bSelCopy = Held(VK_CONTROL) ? 1 : 0;
      SetMouseCursor(m_bSelCopy ? kCursorCopy : kCursorMove);
    } else if (m_bySelKind == kFxtColorK || m_bySelKind == kFxtKLine) {
      SetMouseCursor(kCursorNoDrop);
    }
    m_nCursorSet = 1;
    return 1;
  }
  if (m_bBox) {
    // The box starts only after more than 10 pixels sideways, so a slightly shaky click draws
    // nothing.
    if (std::abs(x - m_ptBoxAnchor.x) > kBoxMinWidth) {
      // The first XorBox erases the previous box, and does nothing the first time because no
      // corner is set yet.
      OnViewDC([&](CDC* dc) {
        XorBox(dc);
        m_ptBoxCorner = POINT{x, y};
        m_bBoxCorner = 1;
        XorBox(dc);
      });
      m_ptBoxCorner = POINT{x, y};
      m_bBoxCorner = 1;
    }
    return 1;
  }
  // A new order is dragged as item -1, so this has to compare with kNoOrderDrag and not test the
  // sign.
  if (m_nOrderDrag != kNoOrderDrag) {
    OnViewDC([&](CDC* dc) {
      XorHLine(dc, m_nOrderXorY, g_DrawToolkit.GetSchemeColor(kSlotChartText));
      m_nOrderXorY = y;
      XorHLine(dc, m_nOrderXorY, g_DrawToolkit.GetSchemeColor(kSlotChartText));
    });
    m_nOrderXorY = y;
    return 1;
  }
  if (m_nAlertDrag > 0) {
    const COLORREF c = m_nAlertDrag == 1 ? g_DrawToolkit.GetAccentColorA() : g_DrawToolkit.GetAccentColorC();
    OnViewDC([&](CDC* dc) {
      XorHLine(dc, m_nAlertXorY, c);
      XorHLine(dc, y, c);
    });
    m_nAlertXorY = y;
    return 1;
  }
  // The arrow is the base that later tests override. The 20 pixel squares in the upper left and
  // right corners are left out, so the cursor isn't reset there.
  if (y >= m_Rect.top + 20 || (x > m_Rect.left + 20 && x < m_Rect.right - 20))
    SetMouseCursor(kCursorArrow);
  // Over a user line: the point cursor on one of its points, the move cursor on its body.
  const int linePart = SelfLinePartAt(x, y);
  if (linePart >= 0) SetMouseCursor(linePart > 0 ? kCursorCross : kCursorMove);
  // The axis counts beside window 0 and beside the date strip; beside the lower windows the normal
  // handling goes on.
  const bool onAxis = x >= m_Rect.right - m_nBand &&
                      (y < m_Win[0].rect.bottom || y >= m_Rect.bottom - kStrip);
  if (onAxis) {
    m_strTip.clear();
    ShowBarTip();
    if (m_bCross) OnViewDC([&](CDC* dc) { EraseCrosshair(dc); });
    return 1;
  }
  if (m_bSplitter || BorderAt(y) >= 0) {
    SetMouseCursor(kCursorSplit);
    if (m_bSplitter) {
      // m_nSplitterY is -1 after the press, so the first move only draws and has no old line to
      // erase.
      OnViewDC([&](CDC* dc) {
        XorHLine(dc, m_nSplitterY, g_DrawToolkit.GetXorPenColor());
        XorHLine(dc, y, g_DrawToolkit.GetXorPenColor());
      });
      m_nSplitterY = y;
    }
    return 1;
  }
  if (CornerButtonAt(x, y) >= 0) SetMouseCursor(kCursorLink);
  // The tip: the bar's figures under the point.
  if (m_ptTip.x != x || m_ptTip.y != y) m_strTip.clear();
  m_ptTip = POINT{x, y};
  UpdateBarTooltip(POINT{x, y});
  ShowBarTip();
  (void)hadPoint;
  CrosshairTo(x, y);
  // The view and other listeners hear of the cursor only while a crosshair is showing, and after
  // CrosshairTo has settled its bar.
  if (m_bCross || m_bKeyCursor) {
    PublishCursor(m_nCursorBar, x);
    SendToView(kFxtMsgToView, 5, (LPARAM)m_nSlot);
    SendToView(kFxtMsgToView, 6, (LPARAM)m_nSlot);
  }
  // Tested last, so an order or alert line wins over the arrow set above.
  if (ChartOrderAt(y) >= 0 || AlertLineAt(x, y)) SetMouseCursor(kCursorLink);
  return 1;
}

// The first thing found under the pointer takes the press, and the order of the tests decides
// between overlapping targets: user lines, order lines, alert lines, marks, corner buttons, then
// pan, date strip, borders, selected outputs and the zoom box. Returns made before m_bLeftDown is
// set leave it alone, since those drags have states of their own.
int FXT_UNIT::OnLeftButtonDown(int vx, int vy) {
  const int x = vx - m_rcUnit.left, y = vy - m_rcUnit.top;
  if (OnSelfLinePress(x, y)) {
    m_bLeftDown = 1;
    return 1;
  }
  // A new order's line is placed by the release.
  if (m_nOrderDrag == -1) return 1;
  const int order = ChartOrderAt(y);
  if (order >= 0 && m_pStock) {
    // Find can't fail here: ChartOrderAt has just found an item through the same lookup.
    const ChartOrderGroup* g = g_ChartOrderTable.Find(m_pStock->nMarket, m_pStock->Code);
    m_nOrderDrag = order;
    m_OrderDragItem = g->items[order];
    // The start row lets the release tell a click from a drag.
    m_nOrderStartY = m_nOrderXorY = y;
    // The pointer is kept in window 0's plot, because the release reads the new price off that
    // window's axis.
    ClipMouse(&m_Win[0].plot);
    return 1;
  }
  if (m_nSelOrder >= 0) {
    m_nSelOrder = -1;
    Repaint();
  }
  if (const int line = AlertLineAt(x, y)) {
    if (m_nAlertDrag > 0) return 1;
    m_nAlertDrag = line;
    m_nAlertStartY = m_nAlertXorY = y;
    ClipMouse(&m_Win[0].plot);
    return 1;
  }
  if (m_nSelAlert) {
    m_nSelAlert = 0;
    Repaint();
  }
  // Called for its side effect as well: the selection it leaves in m_bOutputSelected and the
  // m_nSel fields is what the branch for selected outputs uses further down.
  if (HitTestObject(x, y) && (m_bySelKind == kFxtFc || m_bySelKind == kFxtGbbq)) {
    PressMarkLayer(m_bySelKind, m_nSelValue);
    return 1;
  }
  // The corner buttons: the view's quote panel shown or hidden, the main frame's marks dialog.
  if (const int button = CornerButtonAt(x, y); button >= 0) {
    if (button == 0) SendToView(WM_COMMAND, kFxtCmdQuotePanel, 0);
    else PostToMainFrame(WM_COMMAND, kFxtCmdMarksDialog, 0);
    return 1;
  }
  m_bLeftDown = 1;
  // -1 means no bar is held; only pan and date strip presses set one, and the release relies on
  // that.
  m_nAnchorBar = -1;
  if (m_bHighlightBar) {
    m_bHighlightBar = 0;
    Repaint();
  }
  if (m_bPanMode) {
    m_nAnchorWindow = WindowAt(x, y, false);
    m_nPanField |= kPanDragging;
    m_nAnchorBar = XToBar(x);
    // The value under the pointer at the press, which the pan keeps under it by shifting the
    // range.
    m_fAnchorValue = m_nAnchorWindow >= 0 ? (float)YToValue(m_nAnchorWindow, y) : 0.0f;
    if (m_nAnchorWindow >= 0) ClipMouse(&m_Win[m_nAnchorWindow].rect);
    return 1;
  }
  if (InDateStrip(x, y)) {
    m_nAnchorBar = XToBar(x);
    const RECT strip{m_Rect.left, m_Rect.bottom - kStrip, m_Rect.right - m_nBand, m_Rect.bottom};
    ClipMouse(&strip);
    if (!m_bCross && !m_bKeyCursor) m_nCursorBar = -1;
    return 1;
  }
  if (const int border = BorderAt(y); border >= 0) {
    m_bSplitter = 1;
    m_nSplitterWindow = border;
    m_nSplitterY = -1;
    SetMouseCursor(kCursorSplit);
    return 1;
  }
  // Prepares a possible drag of the selected output. m_bSelDragged stays 0 until the pointer
  // moves, so a plain click selects and drops nothing.
  if (m_bOutputSelected) {
    m_nSelBar = XToBar(x);
    m_bSelDragged = 0;
    m_bSelCopy = 0;
    ClipMouse(&m_Rect);
    // Ctrl on the main K-line marks the bar as a time point of the period, or unmarks it.
    if (Held(VK_CONTROL) && m_bySelKind == kFxtKLine && m_nSelSlot == 0) {
      if (const LONG date = TimePointDateOf(m_nSelBar))
        AnalysisTimePoints(m_pView ? m_pView->GetSafeHwnd() : nullptr, 0, date, (short)m_nPeriod);
    }
    Repaint();
    return 1;
  }
  Repaint();
  // No zoom box is begun when ReplayBehind reports true, though the press still counts as handled.
  if (ReplayBehind()) return 1;
  const int w = WindowAt(x, y, true);
  if (w < 0) return 1;
  ClipMouse(&m_Win[w].plot);
  m_bBoxCorner = 0;
  m_bBox = 1;
  m_ptBoxAnchor = POINT{x, y};
  return 1;
}

// Finishes whatever the press began. Order and alert drags return early, as they don't share the
// states cleared further down.
int FXT_UNIT::OnLeftButtonUp(int vx, int vy) {
  const int x = vx - m_rcUnit.left, y = vy - m_rcUnit.top;
  // Freed before anything else, so that no return below leaves the pointer confined, not even
  // while an order confirmation is open.
  ClipMouse(nullptr);
  if (m_nOrderDrag != kNoOrderDrag) {
    DropChartOrder(y);
    return 1;
  }
  if (m_nAlertDrag > 0) {
    DropAlertLine(y);
    return 1;
  }
  if (m_bPanMode || m_nAnchorBar >= 0) {
    m_nAnchorWindow = m_nAnchorBar = -1;
    m_nPanField &= ~kPanDragging;
  } else if (m_nCursorSet > 0 || m_bSplitter) {
    if (m_nCursorSet > 0) --m_nCursorSet;
    if (m_bSplitter) DropSplitter(y);
    SetMouseCursor(kCursorArrow);
  }
  if (m_bBox) {
    m_bBox = 0;
    // Without a corner the pointer never moved far enough, and the press was a plain click.
    if (m_bLeftDown && m_bBoxCorner) ZoomToBox(m_ptBoxAnchor.x, m_ptBoxCorner.x);
    m_bBoxCorner = 0;
  }
  if (OnSelfLineRelease(x, y)) {
    m_bLeftDown = 0;
    return 1;
  }
  if (m_bOutputSelected && m_bSelDragged && m_bySelKind != 30) DropIndicator(x, y);
  m_bSelDragged = 0;
  m_bLeftDown = 0;
  return 1;
}

// x0 is where the box began, so a box drawn from right to left gives a negative width and zooms
// nothing. The repaint on the early returns removes the XOR outline.
void FXT_UNIT::ZoomToBox(int x0, int x1) {
  if (x1 - x0 <= kBoxMinWidth || m_nLoaded <= 0) {
    Repaint();
    return;
  }
  const int left = XToBar(x0), right = XToBar(x1);
  if (right - left + 1 < kBoxMinBars) {
    Repaint();
    return;
  }
  // The boxed bars become the view; a box up to the newest bar keeps the empty slots after it.
  const int width = right - left + 1;
  m_nLast = right;
  // Bars 100 to 139 make a width of 40; if 139 is the newest bar, 43 slots are asked for.
  m_nWanted = right == m_nLoaded - 1 ? width + 3 : width;
  m_nKeptWanted = 0;
  m_dKeptStep = 0;
  m_nCursorBar = -1;
  CalcBarLayout(TRUE);
  CalcAllAxisTicks();
  Repaint();
}

// Turns the release row into a share of the height and stores it as the bottom of window w in the
// current split.
void FXT_UNIT::DropSplitter(int y) {
  m_bSplitter = 0;
  const int w = m_nSplitterWindow, n = m_nWindows;
  m_nSplitterWindow = -1;
  if (w < 0 || w + 1 >= n) return;
  const int top = m_Rect.top, bottom = m_Rect.bottom - kStrip;
  if (bottom <= top) return;
  // The splits for each window count lie one after another: one window uses entry 0, two use 1 and
  // 2, three use 3 to 5, so n windows start at n * (n - 1) / 2.
  float* row = m_fSplit + n * (n - 1) / 2;
  // Between the neighbouring borders, each window keeping at least 20 pixels.
  const double lo = (w > 0 ? row[w - 1] : 0.0) + 20.0 / (bottom - top);
  // With 400 pixels of height 20 pixels are 0.05: for the top window with the next border at 0.80
  // the limits are 0.05 and 0.75, and a release at 0.78 is stored as 0.75.
  const double hi = row[w + 1] - 20.0 / (bottom - top);
  // Windows too small to give both their minimum keep the old border.
  if (lo >= hi) return;
  row[w] = (float)std::clamp((double)(y - top) / (bottom - top), lo, hi);
  SaveWindowSplit();
  m_bNeedLayout = m_bNeedRecalc = 1;
  Repaint();
}

// A release within 4 pixels of the press only selects the line; a longer drag changes the price as
// well.
void FXT_UNIT::DropAlertLine(int y) {
  const int kind = m_nAlertDrag;
  m_nAlertDrag = -1;
  if (std::abs(y - m_nAlertStartY) > kDropSlack && m_pStock) {
    float& mine = kind == 1 ? m_fAlertUpper : m_fAlertLower;
    // Upper 11 and lower 10 with the upper line dropped at 9.5 end as upper 10 and lower 9.5.
    mine = (float)YToValue(0, y);
    // An upper line put at or under the lower one, or the reverse: the two change places.
    if (m_fAlertUpper > 0.0001f && m_fAlertLower > 0.0001f &&
        ((kind == 1 && m_fAlertUpper <= m_fAlertLower) || (kind == 2 && m_fAlertLower - m_fAlertUpper > 0.0001f)))
      std::swap(m_fAlertUpper, m_fAlertLower);
    const HWND owner = m_pView ? m_pView->GetSafeHwnd() : nullptr;
    const int decimals = m_pStock->nDecimals;
    // Both prices are sent again, since a swap changes both. A price of about zero means the line
    // isn't set and is skipped.
    if (m_fAlertUpper > 0.0001f) SetWarnBreakPrice(g_Warn, owner, m_pStock, decimals, 1, m_fAlertUpper);
    if (m_fAlertLower > 0.0001f) SetWarnBreakPrice(g_Warn, owner, m_pStock, decimals, 2, m_fAlertLower);
  }
  m_nSelAlert = kind;
  Repaint();
}

// Places a new order line or moves an existing one, and only after a confirmation. If that is
// declined, the table stays as it was and the repaint removes the dragged line.
void FXT_UNIT::DropChartOrder(int y) {
  const int item = m_nOrderDrag;
  // Ended before the confirmation is asked, so mouse moves handled in the meantime find no drag.
  m_nOrderDrag = kNoOrderDrag;
  if (std::abs(y - m_nOrderStartY) > kDropSlack && m_pStock) {
    // The floor keeps the price above zero when the line is dropped at or under the axis's zero.
    const double price = std::max(YToValue(0, y), 0.00009);
    const int market = m_pStock->nMarket;
    if (item < 0) {
      // A new order: the table's room is checked before the trading module hears of it.
      ChartOrderGroup* g = g_ChartOrderTable.Find(market, m_pStock->Code);
      // A security already in the table needs a free item; a new one needs a free group.
      const bool room = g ? g->nCount < kChartOrderItems : g_ChartOrderTable.GroupCount() < kChartOrderSecurities;
      if (room && ConfirmOrderChange("确认下达该图上委托?")) {
        const int at = g_ChartOrderTable.Place(market, m_pStock->Code, m_OrderDragItem.cKind, price,
                                               m_OrderDragItem.nQuantity);
        if (at >= 0) m_nSelOrder = at;
      }
    } else if (ConfirmOrderChange("确认修改该图上委托的价格?")) {
      g_ChartOrderTable.Move(market, m_pStock->Code, item, price);
      // Looked up again and the index checked, rather than relying on the state from before Move.
      if (ChartOrderGroup* g = g_ChartOrderTable.Find(market, m_pStock->Code); g && item < g->nCount) {
        std::snprintf(g->items[item].szPrice, sizeof g->items[item].szPrice, "%.*f", m_pStock->nDecimals, price);
        g->items[item].cStatus = kChartOrderPending;
      }
      m_nSelOrder = item;
    }
  } else if (item >= 0) {
    // Hardly moved: the press was a click, which selects the order line.
    m_nSelOrder = item;
  }
  Repaint();
}

// Only technical indicators can be dropped. The source is removed last, so an early return, with
// no room or the same indicator already in the target, leaves the original where it was.
void FXT_UNIT::DropIndicator(int x, int y) {
  const int from = m_nSelWindow, slot = m_nSelSlot;
  m_bOutputSelected = 0;
  if (from < 0 || from >= m_nWindows || slot < 0 || slot >= m_Win[from].count) return;
  FxtIndicator* ind = m_Win[from].ind[slot];
  if (!ind || ind->kind != kFxtTechnical) return;
  const int number = ind->number;
  int target = -1;
  if (InDateStrip(x, y)) {
    // A new window under the others, with the dropped indicator.
    if (m_nWindows >= kFxtMaxWindows - 1) return;
    // The number goes onto the closed list and is taken straight back from it. If nothing comes
    // back, the next default name is used and the rotation moves on.
    PushClosedIndicator(number);
    int pick = PopClosedIndicator();
    if (pick < 0 && g_pCalcInterface) {
      pick = g_pCalcInterface->GetIndexNo(kFxtTechnical, kNewWindowNames[g_nNextNewWindow]);
      g_nNextNewWindow = (g_nNextNewWindow + 1) % 11;
    }
    if (pick < 0) return;
    const int n = m_nWindows;
    // The slot is cleared before the count rises, so the layout never meets an old window's
    // contents.
    m_Win[n] = FxtWindow{};
    ++m_nWindows;
    LayoutWindows();
    SetWindowIndicator(n, pick, kFxtTechnical, TRUE, FALSE, FALSE);
    target = n;
  } else {
    target = WindowAt(x, y, false);
    if (target < 0 || target == from) return;
    for (int i = 0; i < m_Win[target].count; ++i)
      if (m_Win[target].ind[i] && m_Win[target].ind[i]->kind == kFxtTechnical && m_Win[target].ind[i]->number == number)
        return;   // already shown there
    SetWindowIndicator(target, number, kFxtTechnical, TRUE, FALSE, FALSE);
  }
  // A copy leaves the source in place; a move takes it out now that the target holds the
  // indicator.
  if (!m_bSelCopy) RemoveIndicator(from, ind, TRUE);
  m_bSelCopy = 0;
  m_bNeedLayout = m_bNeedRecalc = 1;
  CalcWindowRange(target);
  Repaint();
}

// Accepts the whole stretch from high to low, with one pixel to spare at each end: rows 100 and
// 120 accept 99 to 121. The spare pixel keeps flat bars selectable. x isn't tested, as the caller
// has already turned it into a bar.
BOOL FXT_UNIT::IsOverBarBody(int window, int slot, int bar, int y) const {
  if (window < 0 || window >= m_nWindows || slot < 0 || slot >= m_Win[window].count) return FALSE;
  const FxtIndicator* ind = m_Win[window].ind[slot];
  if (!ind || bar < 0 || bar >= (int)ind->barCopy.size()) return FALSE;
  const BarRecord& b = ind->barCopy[(size_t)bar];
  if (FxtIsPlaceholder(b)) return FALSE;
  bool m1, m2;
  const int yh = ValueToY(window, b.fHigh, slot, &m1), yl = ValueToY(window, b.fLow, slot, &m2);
  return m1 && m2 && y >= std::min(yh, yl) - 1 && y <= std::max(yh, yl) + 1;
}

// Returns the kind that was hit, or 0. The window and slot aren't checked here, so they have to be
// valid, as they are in HitTestObject's loop.
int FXT_UNIT::HitTestFormulaSignal(int window, int slot, int bar, int x, int y) {
  const FxtIndicator* ind = m_Win[window].ind[slot];
  if (!ind) return 0;
  // A formula's label selects it.
  if (ind->kind == kFxtColorK && m_rcFormulaLabel[0].PtInRect(CPoint(x, y))) return kFxtColorK;
  if (ind->kind == kFxtExpert && m_rcFormulaLabel[1].PtInRect(CPoint(x, y))) return kFxtExpert;
  if (ind->kind != kFxtExpert || !Bars() || bar < 0 || bar >= m_nLoaded) return 0;
  const BarRecord& b = Bars()[bar];
  bool m1, m2;
  const int yl = ValueToY(0, b.fLow, 0, &m1), yh = ValueToY(0, b.fHigh, 0, &m2);
  if (!m1 || !m2) return 0;
  // Rows of the signals of outputs 0 to 3: 8 below the low, 8 and 16 above the high, 16 below the
  // low. The low and high are always placed on window 0's axis.
  const int marks[4] = {yl + 8, yh - 8, yh - 16, yl + 16};
  for (int k = 0; k < 4 && k < ind->outputs; ++k) {
    const float* o = ind->out[k];
    if (!o || ind->computed <= bar) continue;
    // An output counts as a signal at this bar when its size is over 0.1, whatever its sign.
    const float v = o[bar];
    if (FxtIsInvalid(v) || std::fabs(v) <= 0.1f) continue;
    if (std::abs(y - marks[k]) <= 5) return kFxtExpert;
  }
  return 0;
}

// Leaving pan mode also ends a drag in progress and, unless keepLast is set, brings the view back
// to the newest bar.
void FXT_UNIT::SetMoveCursorMode(BOOL on, BOOL keepLast) {
  if (on) {
    SetMouseCursor(kCursorHand);
    m_bPanMode = 1;
  } else {
    SetMouseCursor(kCursorArrow);
    m_bPanMode = 0;
    m_nPanField = 0;
    m_nAnchorBar = m_nAnchorWindow = -1;
    if (!keepLast && m_nLoaded > 0) m_nLast = m_nLoaded - 1;
  }
  m_bNeedRecalc = 1;
  if (m_nLoaded > 0) CalcBarLayout(TRUE);
  Repaint();
}

// Posted rather than sent, so the mouse handler finishes before the command runs.
void FXT_UNIT::PostToMainFrame(UINT message, WPARAM wParam, LPARAM lParam) {
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(message, wParam, lParam);
}

void FXT_UNIT::PostToView(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->PostMessage(message, wParam, lParam);
}

void FXT_UNIT::PressMarkLayer(int kind, int value) {
  if (kind == kFxtGbbq) PostToMainFrame(WM_COMMAND, 33768, 0);
  else if (kind == kFxtFc && HasRight105()) PostToMainFrame(2258, static_cast<WPARAM>(value), 0);
}

// Clears the selection, then records the first hit, slots in their order and the mark layers after
// them. m_nSelValue depends on the kind: the bar for K-lines and marks, the indicator number for
// formulas and technical lines. A miss still overwrites the old selection, so a caller that needs
// it must save it.
int FXT_UNIT::HitTestObject(int x, int y) {
  m_bOutputSelected = 0;
  m_bySelKind = 0;
  m_nSelSlot = m_nSelLine = -1;
  m_nSelValue = 0;
  const int w = WindowAt(x, y, false);
  if (w < 0) return 0;
  m_nSelWindow = (SHORT)w;
  const int bar = XToBar(x);
  const FxtWindow& win = m_Win[w];
  auto hit = [&](int kind, int slot, int value, int line) {
    m_bOutputSelected = 1;
    m_bySelKind = (BYTE)kind;
    m_nSelSlot = slot;
    m_nSelValue = value;
    m_nSelLine = line;
    return 1;
  };
  for (int s = 0; s < win.count; ++s) {
    FxtIndicator* ind = win.ind[s];
    if (!ind) continue;
    switch (ind->kind) {
      case kFxtThunder: {
        // With the plot's top at 40, the rows 27 to 43 pick a mark, or 27 to 73 when icons are
        // shown.
        const int bottom = win.plot.top + (m_bMineIcons ? 33 : 3);
        CInfoMine* layer = MineLayer(kFxtThunder);
        if (layer && y >= win.plot.top - 13 && y <= bottom && bar >= 0 && bar < m_nLoaded &&
            layer->HasMark(bar))
          return hit(kFxtThunder, s, bar, -1);
        break;
      }
      case kFxtExpert:
      case kFxtColorK:
        if (const int kind = HitTestFormulaSignal(w, s, bar, x, y)) return hit(kind, s, ind->number, -1);
        break;
      case kFxtTechnical: {
        // An indicator not yet computed for the loaded bars is skipped, so its outputs aren't read
        // past what was calculated.
        if (ind->computed < m_nLoaded || bar < 0 || bar >= m_nLoaded) break;
        for (int k = 0; k < ind->outputs && k < kFxtMaxOutputs; ++k) {
          const float* o = ind->out[k];
          if (!o || FxtIsInvalid(o[bar])) continue;
          bool mapped;
          // Compared with the line's row at this bar only, within 5 pixels; steep stretches
          // between two bars don't count.
          const int vy = ValueToY(w, o[bar], s, &mapped);
          if (mapped && std::abs(vy - y) <= 5) return hit(kFxtTechnical, s, ind->number, k);
        }
        break;
      }
      case kFxtKLine:
        if (IsOverBarBody(w, s, bar, y)) return hit(kFxtKLine, s, bar, -1);
        break;
      default:
        break;
    }
  }
  // Below the plot the mark layers, in their order.
  if (y > win.plot.bottom && bar >= 0 && bar < m_nLoaded && Bars()) {
    // The order is the priority when several layers mark the same bar. A layer also has to be
    // among this window's indicators to be hit.
    static const int kOrder[] = {kFxtGbbq, kFxtFc, kFxtGgbw, kFxtCjmx, kFxtDsdiv, kFxtLocalData, kFxtSign};
    for (int kind : kOrder) {
      CInfoMine* layer = MineLayer(kind);
      if (!layer || !layer->HasMark(bar)) continue;
      for (int s = 0; s < win.count; ++s)
        if (win.ind[s] && win.ind[s]->kind == kind) return hit(kind, s, bar, -1);
    }
  }
  return 0;
}

// Tries, in turn, information marks, the price axis, the lower windows and the crosshair toggle;
// the first that applies ends the handling.
int FXT_UNIT::OnDoubleClick(int vx, int vy) {
  const int x = vx - m_rcUnit.left, y = vy - m_rcUnit.top;
  // An information-mine mark shows the information panels of its value (unit message 2259), the
  // second information layer's mark its own; any other hit leaves the selection as it was.
  {
    // HitTestObject overwrites these fields, so they are kept here and put back when no
    // information mark was hit.
    const int selected = m_bOutputSelected, kind = m_bySelKind, slot = m_nSelSlot, line = m_nSelLine;
    const int value = m_nSelValue;
    const SHORT window = m_nSelWindow;
    if (HitTestObject(x, y) && (m_bySelKind == kFxtThunder || m_bySelKind == kFxtGgbw)) {
      const int mark = m_nSelValue;
      if (m_bySelKind == kFxtThunder) {
        UnitProc(kFxtMsgShowInfoPanels, (WPARAM)mark, 0);
      } else {
        ShowInfoPanels(0, 0, mark);
        Repaint();
      }
      return 1;
    }
    m_bOutputSelected = selected;
    m_bySelKind = (BYTE)kind;
    m_nSelSlot = slot;
    m_nSelLine = line;
    m_nSelValue = value;
    m_nSelWindow = window;
  }
  // The price axis beside window 0 of a chart fed by the hosts: the quote box closes for every
  // chart; elsewhere a custom layout enlarges the unit, other views give the screen to the
  // intraday chart (the lightning chart in its mode).
  if (CreationMode() == 0 && m_nWindows > 0 && m_nBand > 0 && x >= m_Rect.right - m_nBand &&
      x < m_Rect.right && y >= m_Win[0].rect.top && y < m_Win[0].rect.bottom) {
    if (m_rcQuoteBox.PtInRect(CPoint(x, y))) {
      m_rcQuoteBox.SetRectEmpty();
      g_FxtShared.bQuoteBox = 0;
      Repaint();
      return 1;
    }
    if (m_nLayoutFamily == 1) PostToView(WM_COMMAND, kFxtCmdEnlargeUnit, 0);
    else PostToMainFrame(WM_COMMAND, g_bLightningMode ? kFxtCmdLightning : kFxtCmdIntraday, 0);
    return 1;
  }
  const int window = WindowAt(x, y, false);
  // Window 0 never toggles; a double click there goes on to the crosshair.
  if (window >= 1 && !IsCompactStyleOf(m_nStyle)) {
    ToggleTwoWindows(window);
    return 1;
  }
  // A double click that gets this far also ends pan mode.
  m_bPanMode = 0;
  m_nPanField = 0;
  if (HitTestObject(x, y) && m_bySelKind == kFxtKLine && m_nSelSlot == 0) {
    m_bOutputSelected = 0;
    m_bKeyCursor = 0;
    m_bCross = 1;
    m_ptCross = POINT{x, y};
    UnitProc(1142, 0, 0);
    return 1;
  }
  m_bOutputSelected = 0;
  // With the crosshair already on, the double click goes the way of the Esc key (27).
  if (m_bCross) {
    OnKey(27, 1);
    return 1;
  }
  m_bKeyCursor = 0;
  m_bCross = 1;
  m_ptCross = POINT{x, y};
  ShowDataWindow();
  // Bar and texts are set before the repaint, so the crosshair appears with its figures already
  // right.
  m_nCursorBar = XToBar(x);
  FormatBarInfo(m_nCursorBar, nullptr);
  Repaint();
  return 1;
}

// Drops a gesture halfway without applying it: no order, alert, border or zoom is changed. Pan
// mode itself stays on and only its drag ends. Nothing is repainted here.
void FXT_UNIT::ResetMouseState() {
  ClipMouse(nullptr);
  m_bLeftDown = 0;
  m_bRightDown = m_bDateDrag = 0;
  m_bBox = m_bBoxCorner = 0;
  m_bSplitter = 0;
  m_nSplitterWindow = -1;
  m_nAnchorBar = m_nAnchorWindow = -1;
  m_nPanField &= ~kPanDragging;
  m_nAlertDrag = -1;
  m_nOrderDrag = kNoOrderDrag;
  m_bSelDragged = m_bSelCopy = 0;
  m_nCursorSet = 0;
}
