// TICK2_UNIT: the per-trade detail list's requests and answers (the host total, then the missing
// records) and its painting (the page and the compact panel).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/globalstate.h"
#include "app/rightsrecord.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/fundflow.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "intraday/fundflowsummary.h"
#include "intraday/l2lists.h"
#include "platform/gdi/gdi.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

namespace {

// kTickRoom goes to both page loaders and kTickMax to State(); the room is 100 records larger.
// kTickFirstPage applies to the page style alone, as LoadDetail sizes the panel's first request by
// its height.
constexpr int kTickRoom = 1900, kTickMax = 1800, kTickFirstPage = 900;
constexpr int kRowHeight = 18;

}  // namespace

// The tip gets a window only if the view already has one. Without it the tip stays unused, which
// is why later uses test m_Tip.m_hWnd first.
TICK2_UNIT::TICK2_UNIT(const UnitCreateInfo* info) : CL2ListBase(info) {
  if (m_pView && m_pView->m_hWnd) m_Tip.CreateFor(m_pView);
}

TICK2_UNIT::~TICK2_UNIT() {
  if (m_Tip.m_hWnd) m_Tip.DestroyWindow();
}

// As in the order list, the answer kind is set in the shared g_CurRequest before the request is
// sent. The variant is passed on only when records are asked for.
BOOL TICK2_UNIT::SendTick2Request(int sub, LONG start, int count, int variant) {
  SendToView(kUmGetCommId, 0, 0);
  g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, sub);
  if (!g_pHqProtocol || !m_pStock) return FALSE;
  CHqProtocol& p = *g_pHqProtocol;
  // A count of 0 asks for the host's total, to be read by ReadHostTotal(), and not for an empty
  // page.
  if (count == 0) return m_bExtSecurity ? p.ReqDsTick2Start(m_pStock, start) : p.ReqTick2Start(m_pStock, start);
  return m_bExtSecurity ? p.ReqDsTick2(m_pStock, start, count, variant) : p.ReqTick2(m_pStock, start, count, variant);
}

// On the extended host's path limitState and limitTime are not written, so they keep the values
// the caller holds. The raw count there is simply the returned count, negative results included.
int TICK2_UNIT::ReadTick2(TradeDetailRec* out, int max, LONG* position, int* raw, int* limitState,
                          LONG* limitTime) {
  if (!g_pHqProtocol || !m_pStock) return 0;
  if (m_bExtSecurity) {
    const int n = g_pHqProtocol->GetDsTick2Ans(m_pStock, out, max, position);
    if (raw) *raw = n;
    return n;
  }
  return g_pHqProtocol->GetTick2Ans(m_pStock, out, max, position, raw, limitState, limitTime, &m_Quote);
}

// The home market's total is read with GetOrderStartAns, the same call ORDER_UNIT::ReadLatest()
// uses, so a change to that reader touches both lists. A result of 0 or less counts as no answer.
BOOL TICK2_UNIT::ReadHostTotal(LONG* total) {
  if (!g_pHqProtocol || !m_pStock) return FALSE;
  return (m_bExtSecurity ? g_pHqProtocol->GetDsTick2StartAns(m_pStock, total)
                         : g_pHqProtocol->GetOrderStartAns(m_pStock, total)) > 0;
}

// Builds two arrays parallel to m_Ticks: the place within the second, from 0, and the price
// direction against the record before, 1 up, 2 down, 0 level. Prices 100, 101, 101, 99 give 0, 1,
// 0, 2. The first record has no predecessor and stays 0 in both.
void TICK2_UNIT::BuildRowMarks() {
  const size_t n = (size_t)std::max(m_nTickCount, 0);
  m_SameSecond.assign(n, 0);
  m_TickDir.assign(n, 0);
  for (size_t i = 1; i < n; ++i) {
    const TradeDetailRec& a = m_Ticks[i - 1];
    const TradeDetailRec& b = m_Ticks[i];
    if (b.wTime == a.wTime) m_SameSecond[i] = m_SameSecond[i - 1] + 1;
    m_TickDir[i] = b.dwPrice > a.dwPrice ? 1 : b.dwPrice < a.dwPrice ? 2 : 0;
  }
}

void TICK2_UNIT::LoadDetail(BOOL read, BOOL send) {
  // The panel asks for as many records as its scaled height, but at least 1, since a count of 0
  // means the host total in SendTick2Request().
  const int firstCount = m_nStyle == kL2PageStyle ? kTickFirstPage : std::max(GetScaledHeight(), 1);
  if (LoadFirstPage(m_Ticks, HasData(), read, send, m_nNextPos, kTickRoom, firstCount,
                    [this](TradeDetailRec* out, int max, LONG* position, int* raw) {
                      return ReadTick2(out, max, position, raw, &m_nLimitState, &m_nLimitTime);
                    }))
    BuildRowMarks();
}

CL2ListBase::ListState TICK2_UNIT::State() {
  return {m_nTickCount, m_nShownCount, m_nRawCount, m_nNewCount, m_bAnswered, m_bRequesting, m_nNextPos, m_nHostTotal,
          kTickMax, true};
}

// An empty list is treated as standing at the newest, whatever AtNewest() says. The marks are
// rebuilt in full after a successful merge, as they are tied to the record indexes.
void TICK2_UNIT::MergeAnswer(bool older) {
  if (MergePage(m_Ticks, older, AtNewest() || m_nTickCount == 0, kTickRoom,
                [this](TradeDetailRec* out, int max, LONG* position, int* raw) {
                  return ReadTick2(out, max, position, raw, &m_nLimitState, &m_nLimitTime);
                }))
    BuildRowMarks();
}

LRESULT TICK2_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (ListProc(message, wParam, lParam, &result)) return result;
  switch (message) {
    case kUmMouseFirst: {
      const POINT p{(SHORT)LOWORD(lParam) - m_rcUnit.left, (SHORT)HIWORD(lParam) - m_rcUnit.top};
      if (m_Tip.m_hWnd && m_pView) {
        // The tool is dropped on each of these messages and added again only over the summary, so
        // its area follows the latest painted rectangle and the tip ends once the mouse is
        // elsewhere.
        m_Tip.RemoveWindowTool(m_pView);
        if (PtInRect(&m_rcFundFlow, p)) {
          // m_rcFundFlow is local to the unit but the tool belongs to the view, so the origin is
          // added back: a left edge of 0 in a unit at 600 becomes 600.
          CRect area(m_rcFundFlow);
          area.OffsetRect(m_rcUnit.left, m_rcUnit.top);
          m_Tip.AddWindowTool(m_pView,
                              ToTradStr("资金流向:\r\n当日和最近几日的资金净流入额和大宗资金的净流入额,\r\n"
                                        "后面的百分比是相对流量,即净流入占总成交金额的比例.\r\n提供的信息仅供参考.\r\n"),
                              &area, 203);
        }
      }
      return 1;
    }
    case kUmSupplementData:
      // Data for another security is taken as handled but causes no repaint.
      if ((int)wParam == m_nGpIndex) Repaint();
      return 1;
    case kUmSetSecurity:
      SetL2Security(message, wParam, lParam);
      // The limit event belongs to the former security. With -1 the status line's test for a state
      // above 0 fails until an answer sets a new one.
      m_nLimitState = -1;
      m_nLimitTime = 0;
      if (m_Tip.m_hWnd && m_pView) m_Tip.RemoveWindowTool(m_pView);
      return 1;
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}

// ---- Painting.

void TICK2_UNIT::Draw(CDC* dc) {
  const int width = m_rcLocal.Width(), height = m_rcLocal.Height();
  if (!dc || height < 20 || !m_pStock) return;
  const bool panel = m_nStyle == kL2PanelStyle;
  if (!HasData()) {
    std::string note = "该品种无逐笔成交明细数据.";
    if (m_nStyle == kL2PageStyle) note += "\r\n双击或按ESC键返回";
    DrawNoData(dc, note.c_str());
    return;
  }
  // Emptied before painting because DrawFundFlow fills it only when the summary is drawn. PtInRect
  // matches no point in an empty rectangle, so without a summary there is no tip.
  m_rcFundFlow = RECT{};
  double upper = 0, lower = 0;
  LimitPrices(m_Quote, &upper, &lower);
  const int W = panel ? width : SidePanelWidth();
  // Either cause reserves the status line; inside drawStatus a limit event takes precedence over
  // the filter caption.
  const bool status = UserSettings.FilterCJVol > 0 || m_nLimitState > 0;
  // The status line: the latest limit-board event, else the volume filter's banner.
  auto drawStatus = [&](int x, int y, int right) {
    if (m_nLimitState > 0) {
      std::string text = GetLimitEventText(m_nLimitState);
      // The time is held in seconds from 06:00, so 21600 is added: 12600 becomes 34200, shown as
      // 09:30:00.
      if (m_nLimitTime > 0) text += std::string(" [") + SecondsToHHMMSS(m_nLimitTime + 21600) + "]";
      CFont* of = g_DrawToolkit.SelectFont(dc, 2);
      g_DrawToolkit.TextOutAlignF(dc, x, y, g_DrawToolkit.GetAccentColorA(), 0, "%s", ToTradStr(text.c_str()));
      g_DrawToolkit.RestoreFont(dc, of);
    } else {
      dc->FillSolidRect(1, y, right - 2, kRowHeight, CDrawModule::BlendColor(Scheme(1), 18, Scheme(0)));
      CFont* of = g_DrawToolkit.SelectFont(dc, 1);
      g_DrawToolkit.TextOutAlignF(dc, x, y, Scheme(9), 0, "%s", ToTradStr(GetL2FilterCaption(false).c_str()));
      g_DrawToolkit.RestoreFont(dc, of);
    }
  };
  if (!panel) {
    // Each group needs its columns plus 19 pixels. Width 800 with W = 180 gives 800 / 199 = 4
    // groups of 199 pixels; taking 1 off the width keeps the closing rule at 796 inside the unit.
    const int groups = std::max(width / (W + 19), 1);
    const int gw = (width - 1) / groups;
    // DrawRow() works out the same two offsets again. Change both places together, or the headings
    // no longer stand over their columns.
    const int c1 = (W - 6) / 3, c2 = (2 * W - 12) / 3 + 1;
    char code[32] = {}, name[64] = {};
    GetStockCodeText(code, sizeof code, m_pStock);
    GetStockName(name, sizeof name, m_pStock);
    const std::string what = ToTradStr("逐笔成交明细");
    const CSize title = g_DrawToolkit.TextOutAlignF(dc, 18, 3, Scheme(7), 0, "%6s %8s %s", code, name, what.c_str());
    g_DrawToolkit.TextOutAlignF(dc, (int)title.cx + 42, 3, Scheme(9), 0, "%s",
                                ToTradStr("  Up/PageUp:上翻 Down/PageDown:下翻"));
    CPen* op = g_DrawToolkit.SelectPen(dc, 0);
    dc->MoveTo(0, 26);
    dc->LineTo(groups * gw + 1, 26);
    dc->MoveTo(groups * gw, 0);
    dc->LineTo(groups * gw, height);
    for (int g = 0; g < groups; ++g) {
      const int gx = g * gw;
      g_DrawToolkit.TextOutAlignF(dc, gx + 3, 28, Scheme(9), 0, "%s", ToTradStr("成交时间"));
      g_DrawToolkit.TextOutAlignF(dc, gx + 3 + c1, 28, Scheme(9), c1, "%s", ToTradStr("价格"));
      g_DrawToolkit.TextOutAlignF(dc, gx + c2 + 2, 28, Scheme(9), c1, "%s", ToTradStr("成交量"));
      dc->MoveTo((g + 1) * gw, 26);
      dc->LineTo((g + 1) * gw, height);
    }
    dc->MoveTo(0, 48);
    dc->LineTo(groups * gw + 1, 48);
    g_DrawToolkit.RestorePen(dc, op);
    const int rows = std::max((height - 52) / kRowHeight, 0);
    // The status line takes one row from the first group: 4 groups of 24 rows show 95 records
    // instead of 96. The first group then starts at 70, which is 52 plus kRowHeight.
    m_nPageRows = rows * groups;
    int firstTop = 52, firstRows = rows;
    if (status) {
      drawStatus(3, 52, gw);
      firstTop = 70;
      firstRows = std::max(rows - 1, 0);
      m_nPageRows = std::max(m_nPageRows - 1, 0);
    }
    m_nFirstRow = std::max(0, m_nLastRow - m_nPageRows + 1);
    int g = 0, row = 0, y = firstTop, limit = firstRows, prevSecond = -1, prevMinute = -1;
    for (int i = m_nFirstRow; i <= m_nLastRow && i < m_nTickCount && g < groups; ++i) {
      // The limit is tested before drawing, since the first group may have no rows: with one row
      // per group and a status line, firstRows is 0 and the first record goes straight to the
      // second group.
      if (row >= limit) {
        ++g;
        row = 0;
        limit = rows;
        y = 52;
        // Forgetting the previous time makes the top row of a group print its time in full,
        // without a minute line above it.
        prevSecond = prevMinute = -1;
        if (g >= groups) break;
      }
      DrawRow(dc, i, g * gw, y, gw, W, prevSecond, prevMinute, upper, lower);
      // Read after DrawRow(), which may have raised this record's time in the list.
      prevSecond = ClockSecond(m_Ticks[(size_t)i].wTime);
      prevMinute = prevSecond / 60;
      y += kRowHeight;
      ++row;
    }
    return;
  }
  // The compact panel: the multi-day fund-flow summary above the rows.
  int y = 1;
  int rows = (height - 2) / kRowHeight;
  // A result of 0 means no summary, and the rows keep the full height; otherwise it is the y at
  // which they begin.
  if (const int top = DrawFundFlow(dc, W)) {
    y = top;
    rows = std::max((height - y) / kRowHeight, 0);
  }
  if (status) {
    drawStatus(3, y, width);
    y += kRowHeight;
    rows = std::max(rows - 1, 0);
  }
  m_nPageRows = rows;
  // With no rows this lies one past the last row, so nothing is drawn.
  m_nFirstRow = std::max(0, m_nLastRow - rows + 1);
  int prevSecond = -1, prevMinute = -1;
  for (int i = m_nFirstRow; i <= m_nLastRow && i < m_nTickCount && rows > 0; ++i) {
    DrawRow(dc, i, 0, y, width, W, prevSecond, prevMinute, upper, lower);
    prevSecond = ClockSecond(m_Ticks[(size_t)i].wTime);
    prevMinute = prevSecond / 60;
    y += kRowHeight;
  }
}

int TICK2_UNIT::DrawFundFlow(CDC* dc, int W) {
  // Today's figures of a home-market security with the host's multi-day figures loaded, not in the
  // history-day dialog.
  if (!UserSettings.HQShowZJLX || !g_UserRight.bFundFlowDays || !g_bMultiDayFlowLoaded || m_nParam1 == 1 ||
      m_lShownDay != 0 || !m_pStock || m_pStock->nMarket > 1 || !g_pHqDataMgr)
    return 0;
  L2FlowStat flow{};
  // Returning 0 here gives the summary's space to the rows.
  if (!g_pHqDataMgr->GetL2Stat(m_pStock, nullptr, &flow)) return 0;
  const StockStatInfo* stat = g_pHqDataMgr->GetStatInfoInMarket(m_pStock->nMarket, m_pStock->nRow);
  const FundFlowFigures f = ComputeFundFlowFigures(m_pStock, flow, stat, m_Quote, UserSettings.Day_Choice);
  FundFlowLook look;
  look.bars = g_bFundFlowBars != 0;
  // The summary's rectangle is handed back through m_rcFundFlow, where UnitProc tests the mouse
  // against it for the tip.
  return DrawFundFlowSummary(dc, W, f, look, &m_rcFundFlow);
}

// Gives the icon number for a row, or 0 for none. A limit mark wins over an arrow: a trade that
// rises to the upper limit gets 731, not 730.
UINT TICK2_UNIT::RowIcon(int i, double upper, double lower) const {
  if (i < 0 || i >= m_nTickCount) return 0;
  const double price = m_Ticks[(size_t)i].dwPrice * 0.0001;
  // The limit icons before the direction arrows.
  if (upper > 0.0001 && std::fabs(price - upper) < 0.0001) return 731;
  if (lower > 0.0001 && std::fabs(price - lower) < 0.0001) return 9115;
  // The size check covers records that have no direction mark yet; they count as level.
  const BYTE dir = i < (int)m_TickDir.size() ? m_TickDir[(size_t)i] : 0;
  return dir == 1 ? 730 : dir == 2 ? 9112 : 0;
}

// W sets the column offsets while groupWidth sets the right edge, so the side letter keeps to the
// border of a group wider than its columns. A previousSecond or previousMinute of -1 stands for
// the top row.
void TICK2_UNIT::DrawRow(CDC* dc, int i, int x, int y, int groupWidth, int W, int previousSecond,
                         int previousMinute, double upper, double lower) {
  const int c1 = (W - 6) / 3, c2 = (2 * W - 12) / 3 + 1;
  const int R = groupWidth;
  // Taken by reference because a time earlier than its predecessor's is raised in the list. Rows
  // are drawn in ascending order, so the next one compares with the raised value.
  TradeDetailRec& t = m_Ticks[(size_t)i];
  if (UserSettings.DrawBlue && AtNewest() && i >= m_nTickCount - m_nNewCount)
    g_DrawToolkit.FillBar(dc, x + 1, y, x + R - 1, y + kRowHeight, 5);
  // Times never decrease along the list.
  if (i > 0 && t.wTime < m_Ticks[(size_t)i - 1].wTime) t.wTime = m_Ticks[(size_t)i - 1].wTime;
  const int second = ClockSecond(t.wTime);
  if (previousMinute >= 0 && second / 60 != previousMinute)
    g_DrawToolkit.DrawDotLine(dc, x, y - 1, x + R, y - 1, Scheme(1), 3);
  // Further trades in the same second show their running number from 2 up instead of repeating the
  // time.
  if (second == previousSecond && i < (int)m_SameSecond.size())
    g_DrawToolkit.TextOutAlignF(dc, x + 3, y, kGrey, 56, "%d", m_SameSecond[(size_t)i] + 1);
  else
    g_DrawToolkit.TextOutAlignF(dc, x + 3, y, Scheme(9), 0, "%s", SecondsToHHMMSS(second));
  const double price = t.dwPrice * 0.0001;
  g_DrawToolkit.DrawNumberVsRef(dc, x + c1 + 3, y, price, m_Quote.fPrevClose, m_nDecimals, c1);
  const UINT icon = RowIcon(i, upper, lower);
  // The direction arrows are smaller than the limit marks and sit lower in the row.
  const bool arrow = icon == 730 || icon == 9112;
  // Arrows are 12 pixels in size and 3 lower, limit marks 16 at the top of the row.
  if (icon)
    if (HICON h = GetGlobalIcon(icon))
      DrawIconEx(dc->GetSafeHdc(), x + c2, arrow ? y + 3 : y, h, arrow ? 12 : 16, arrow ? 12 : 16, 0, nullptr, DI_NORMAL);
  COLORREF color;
  // With the B and S letters shown, the colour is free to single out big trades. Without them the
  // colour itself has to tell the side.
  if (UserSettings.ShowBS)
    color = IsBigTrade(t.dwVolume, m_pStock, nullptr, (float)price) ? g_DrawToolkit.GetAccentColorA() : Scheme(18);
  else
    color = t.bySide == 0 ? Scheme(3) : t.bySide == 1 ? Scheme(6) : Scheme(18);
  // The volume ends before the buy/sell mark, also in a panel narrower than its columns.
  const int vw = UserSettings.ShowBS ? std::min(c1 + 14, R - 18 - c2) : std::min(c1 + 14, R - 2 - c2);
  // The amount equals volume × 100 × price: 5 at 12.34 gives 5 × 123400 × 0.01 = 6170.
  if (m_bAShareClass && UserSettings.ABMMPUseAmo)
    g_DrawToolkit.TextOutAlignF(dc, x + c2, y, color, vw, "%s", FormatWan(t.dwVolume * (price * 10000) * 0.01));
  else
    g_DrawToolkit.TextOutAlignF(dc, x + c2, y, color, vw, "%s",
                                FormatFractionVolume(t.dwVolume, t.byFraction, m_pStock->fVolUnit).c_str());
  // Sides other than 0 and 1 get no letter.
  if (UserSettings.ShowBS) {
    if (t.bySide == 0) g_DrawToolkit.TextOutAlignF(dc, x + R - 16, y, Scheme(3), 14, "B");
    else if (t.bySide == 1) g_DrawToolkit.TextOutAlignF(dc, x + R - 16, y, Scheme(6), 14, "S");
  }
}
