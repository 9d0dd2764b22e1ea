// ZLFXB_UNIT: the rows of the daily statistics with their rolling windows, the shares, the layout
// of the three dials and the table, the reload with today's statistics, and the help tooltip.
#include "panels/zlfxbunit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/predicates.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/wire/wirequotes.h"
#include "datastore/classify/stockpreds.h"
#include "datastore/hisperiod.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"
#include "records/barrecord.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/tipctrl.h"
#include "units/chartshared.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

namespace {

constexpr UINT kMsgMouseMove = 0x0200;
// The unit answers this message in UnitProc by reading the selected bar from g_FxtCursor; the
// message itself carries nothing that is used.
constexpr UINT kMsgCursorBar = 5324;
constexpr UINT kTipToolId = 207;
constexpr int kFontText = 6;
// The buffer is sized above the figure passed to the cache read, so raising kRecordRead means
// keeping kRecordRoom at least as large.
constexpr int kRecordRoom = 3500, kRecordRead = 3401;
// kHalfPi must stay exactly half of kPi: DrawDial relies on it to turn a share of 0.5 into an
// angle of 0, which puts both wedge edges on the horizontal.
constexpr double kPi = 3.14159, kHalfPi = 1.570795;

const char* const kHelp =
    "主力风向标\r\n\r\n本功能从当日、短周期、长周期等三个维度统计了主动性买量及卖量(外框)和主力资金买量及卖量(内框)。\r\n\r\n"
    "如果所有参与者的主动买卖方向和主力资金的方向一致且都占用较大的比例，则预示着当前证券有走好的风向。\r\n"
    "在分析图中用左右箭头浏览历史K线时，风向标会联动。\r\n\r\n数据单位为成交量的手数。\r\n\r\n请确保下载的日线统计数据的完整性。";

COLORREF Slot(int s) { return g_DrawToolkit.GetSchemeColor(s); }

// With sign 1 a day enters a rolling window, with -1 it leaves it. A field added to VaneSums has
// to be added here too, or its window sums stay at 0.
void Add(VaneSums* s, const VaneSums& v, double sign) {
  s->activeBuy += sign * v.activeBuy;
  s->activeSell += sign * v.activeSell;
  s->mainBuy += sign * v.mainBuy;
  s->mainSell += sign * v.mainSell;
}

// The yyyymmdd of a bar of the period.
LONG BarDate(const BarRecord& b, int period) {
  // Day bars carry the date as it stands; other periods pack it into wDate as (year - 2004) * 2048
  // + month * 100 + day. For example 41275 gives 41275 / 2048 = 20, so 2024, with remainder 315,
  // so month 3 and day 15: 20240315.
  if (hisperiod::IsDay(period)) return b.lDate;
  const int y = b.t.wDate / 2048 + 2004, md = b.t.wDate % 2048;
  return y * 10000 + (md / 100) * 100 + md % 100;
}

}  // namespace

VaneSums VaneDayOf(const EdayStatRec& r) {
  VaneSums v;
  // fA holds four floats per order-size class: buy, sell, active buy, active sell. Class 1
  // therefore sits in fA[4] to fA[7], and only classes 0 and 1 count towards the main-force sums.
  for (int c = 0; c < 4; ++c) {
    const float buy = r.fA[4 * c], sell = r.fA[4 * c + 1];
    v.activeBuy += r.fA[4 * c + 2];
    v.activeSell += r.fA[4 * c + 3];
    if (c < 2) {
      v.mainBuy += buy;
      v.mainSell += sell;
    }
  }
  return v;
}

// Keeps two running sums instead of adding up each window anew, so the cost does not grow with the
// window lengths. Windows count records, not calendar days. Null or empty input gives no rows.
std::vector<VaneRow> ComputeVaneRows(const EdayStatRec* recs, int count, int shortDays, int longDays) {
  std::vector<VaneRow> rows;
  if (!recs || count <= 0) return rows;
  // A window of 0 days would subtract each day in the same step that adds it and leave the sums at
  // 0, so both lengths are at least 1.
  shortDays = std::max(shortDays, 1);
  longDays = std::max(longDays, 1);
  rows.reserve(static_cast<size_t>(count));
  VaneSums longSum, shortSum;
  for (int j = 0; j < count; ++j) {
    // The day that falls out goes before today comes in. With shortDays 5, record 0 leaves at j =
    // 5 and records 1 to 5 remain; for j = 0 to 4 the window simply holds the fewer days there
    // are.
    if (j >= longDays) Add(&longSum, VaneDayOf(recs[j - longDays]), -1);
    if (j >= shortDays) Add(&shortSum, VaneDayOf(recs[j - shortDays]), -1);
    const VaneSums day = VaneDayOf(recs[j]);
    Add(&longSum, day, 1);
    Add(&shortSum, day, 1);
    VaneRow r;
    r.date = recs[j].lDate;
    r.longSum = longSum;
    r.shortSum = shortSum;
    r.day = day;
    rows.push_back(r);
  }
  return rows;
}

// Cubing stretches the difference between the sides: buy 2 against sell 1 gives 8 / 9, about 0.89,
// where the plain share would be 0.67. The lower bound on the sum also keeps a day without volume
// from dividing by 0.
double VaneShare(double buy, double sell) {
  const double b3 = buy * buy * buy, s3 = sell * sell * sell;
  return b3 + s3 >= 1 ? b3 / (b3 + s3) : 0.5;
}

int VaneRowFor(const std::vector<VaneRow>& rows, LONG date) {
  // Relies on ascending dates. A date without a record moves on to the next one that has one, and
  // kVaneLatest lies beyond real dates, so it falls through to the last row.
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].date >= date) return static_cast<int>(i);
  return rows.empty() ? -1 : static_cast<int>(rows.size()) - 1;
}

// One divisor serves the whole table, so its three lines stay comparable. With a largest value of
// 2,500,000 the divisor is 10,000 and the cell reads 250.00. The limits are exclusive: exactly
// 100,000 still uses 100. label may be null.
double VaneDivisor(const VaneRow& row, const char** label) {
  double most = 0;
  for (const VaneSums* s : {&row.day, &row.shortSum, &row.longSum})
    most = std::max({most, s->activeBuy, s->activeSell, s->mainBuy, s->mainSell});
  const char* l = "百手";
  double d = 100;
  if (most > 10000000) {
    d = 1000000;
    l = "百万手";
  } else if (most > 100000) {
    d = 10000;
    l = "万手";
  }
  if (label) *label = l;
  return d;
}

VaneLayout VaneLayoutOf(int w, int h) {
  VaneLayout v;
  // The dials end at d. The 95 pixels below are five strips of 19: the captions, the table heads
  // and three lines of figures. Under a height of 209, d stays at 114.
  v.d = std::max(h - 95, 114);
  v.f = std::max(w, 57);
  // Width of one of the four figure columns, after 38 pixels for the line labels.
  v.c = (w - 38) / 4;
  const int d = v.d, f = v.f;
  // Wide area: the day dial takes the left two thirds and the small ones stand one above the other
  // on the right. For w = 300, h = 295, d is 200: the day dial has centre (100, 109) and radius
  // 88, the small ones centres (250, 59) and (250, 159) and radius 39.
  if (d < f) {
    v.dayCentre = POINT{f / 3, (d - 19) / 2 + 19};
    v.dayRadius = std::max(std::min(f / 3, (d - 19) / 2) - 2, 0);
    const int hw = d / 2 - 19;
    v.shortCentre = POINT{5 * f / 6, hw / 2 + 19};
    v.longCentre = POINT{5 * f / 6, 3 * hw / 2 + 38};
    v.smallRadius = std::max(std::min(f / 6, hw / 2) - 1, 0);
  } else {
    // Tall or square area: the day dial is on top with the small ones side by side below. For w =
    // 200, h = 395, d is 300: the day dial has centre (100, 106) and radius 85, the small ones lie
    // at y = 256 with radius 42.
    v.dayCentre = POINT{f / 2, (d - 38) / 3 + 19};
    v.dayRadius = std::max(std::min(f / 2, (d - 38) / 3) - 2, 0);
    const int y = (5 * d - 190) / 6 + 38;
    v.shortCentre = POINT{f / 4, y};
    v.longCentre = POINT{3 * f / 4, y};
    v.smallRadius = v.dayRadius / 2;
  }
  return v;
}

COLORREF ScaleColor(COLORREF c, double k) {
  k = std::clamp(k, 0.0, 1.0);
  return RGB(static_cast<int>(GetRValue(c) * k), static_cast<int>(GetGValue(c) * k),
             static_cast<int>(GetBValue(c) * k));
}

ZLFXB_UNIT::ZLFXB_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {
  m_nShort = UserSettings.ShortPeriod;
  m_nLong = UserSettings.LongPeriod;
  m_lToday = GetServerDate();
  // The unit owns the tip control and deletes it in its destructor; the tip's window is created
  // only when the view already has one.
  m_pTip = new CTipCtrl;
  if (m_pView && m_pView->GetSafeHwnd() && m_pTip->CreateFor(m_pView)) {
    m_pTip->SetMaxTipWidth(300);
    m_pTip->SetTipBkColor(RGB(40, 39, 105));
    m_pTip->SetTipTextColor(RGB(255, 255, 255));
    m_pTip->SetDelayTime(10);
  }
}

ZLFXB_UNIT::~ZLFXB_UNIT() { delete m_pTip; }

// PaintTo calls this at each paint, so changed settings show without a reload: the rows are
// rebuilt from the records already in memory.
bool ZLFXB_UNIT::ApplyPeriods() {
  int s = UserSettings.ShortPeriod, l = UserSettings.LongPeriod;
  // The swap comes before the comparison. Otherwise settings entered the wrong way round would
  // differ from the ordered members at each paint and rebuild the rows every time.
  if (s > l) std::swap(s, l);
  if (s == m_nShort && l == m_nLong) return false;
  m_nShort = s;
  m_nLong = l;
  m_rows = ComputeVaneRows(m_records.data(), m_nRecords, m_nShort, m_nLong);
  return true;
}

// Answer, request and plain reload all end in the same cache read and rebuild. After sending a
// request the panel thus shows what the cache holds now, and the answer brings it here again.
void ZLFXB_UNIT::Reload(bool answer, bool request) {
  if (!IsFundFlowOn() || !m_pStock || m_bExtSecurity || m_pStock->nMarket > 1 || m_rcUnit.IsRectEmpty()) return;
  if (answer) {
    if (g_pHqProtocol) g_pHqProtocol->GetByCodeListAns(wire::kFuncL2Flow, nullptr, 0);
  } else if (request && IsServerOnline() && g_pHqProtocol) {
    // Order matters: SendMessage returns only after the view has handled it, and the answer kind
    // with this unit's slot is put into the shared g_CurRequest before the request is sent.
    if (m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(kUmGetCommId, 0, 0);
    g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, 0);
    const int index = m_nGpIndex;
    g_pHqProtocol->ReqSupplementData(&index, 1, 1);
  }
  m_bReady = 0;
  // Refilling with zeroed records leaves nothing of the previous security behind. The vector's
  // size stays kRecordRoom; the number of valid records is m_nRecords.
  m_records.assign(kRecordRoom, EdayStatRec{});
  m_nRecords = g_pHqDataMgr ? g_pHqDataMgr->ReadEdayCache(m_pStock, m_records.data(), kRecordRead) : 0;
  int s = UserSettings.ShortPeriod, l = UserSettings.LongPeriod;
  if (s > l) std::swap(s, l);
  m_nShort = s;
  m_nLong = l;
  m_rows = ComputeVaneRows(m_records.data(), m_nRecords, m_nShort, m_nLong);
  m_bReady = 1;
}

// m_bTipShown pairs each added tool with one removal, so calling this without a tip on view does
// nothing.
void ZLFXB_UNIT::HideTip() {
  if (m_bTipShown && m_pTip && m_pView && m_pView->GetSafeHwnd()) m_pTip->RemoveWindowTool(m_pView);
  m_bTipShown = false;
}

void ZLFXB_UNIT::OnMouseMove(POINT view) {
  if (m_rcUnit.IsRectEmpty()) return;
  // m_helpRect is in unit coordinates while the mouse comes in view coordinates; the tool's
  // rectangle is shifted back further down.
  const POINT pt{view.x - m_rcUnit.left, view.y - m_rcUnit.top};
  const bool over = pt.x >= m_helpRect.left && pt.x < m_helpRect.right && pt.y >= m_helpRect.top &&
                    pt.y < m_helpRect.bottom && m_helpRect.right > m_helpRect.left;
  if (!over) {
    HideTip();
    return;
  }
  // While the tip is registered, further moves over the icon must not add the tool again.
  if (m_bTipShown || !m_pTip || !m_pView || !m_pView->GetSafeHwnd()) return;
  RECT hit = m_helpRect;
  OffsetRect(&hit, m_rcUnit.left, m_rcUnit.top);
  // The flag is set only if the tool was added, so after a failure the next move tries again.
  m_bTipShown = m_pTip->AddWindowTool(m_pView, ToTradStr(kHelp), &hit, kTipToolId) != 0;
}

void ZLFXB_UNIT::Paint() {
  CUnitPaintDC paint(this);
  if (CDC* dc = paint.Get()) PaintTo(dc);
}

void ZLFXB_UNIT::PaintTo(CDC* dc) {
  ApplyPeriods();
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  dc->FillRect(&m_rcLocal, g_DrawToolkit.GetBrush(6));
  // DrawVane sets the rectangle again when it draws the icon. Without the reset, a paint that
  // shows no dials would leave the old spot reacting to the mouse.
  m_helpRect = RECT{};
  if (m_nGpIndex < 0 || !m_pStock) return;
  dc->SetBkMode(TRANSPARENT);
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, kFontText);
  CPen* oldPen = g_DrawToolkit.SelectPen(dc, 0);
  g_DrawToolkit.DrawLine(dc, 0, 0, 0, h);
  g_DrawToolkit.DrawLine(dc, 0, h - 1, w, h - 1);
  if (!IsLevel2Gp(m_pStock)) {
    CRect r(m_rcLocal);
    r.DeflateRect(6, 6);
    CFont* f = g_DrawToolkit.SelectFont(dc, 13);
    g_DrawToolkit.DrawTextF(dc, &r, Slot(kSlotInfoText), DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s",
                            ToTradStr("该品种无主力风向标功能"));
    g_DrawToolkit.RestoreFont(dc, f);
  } else if (m_bReady && !m_rows.empty()) {
    DrawVane(dc);
  }
  g_DrawToolkit.RestorePen(dc, oldPen);
  g_DrawToolkit.RestoreFont(dc, oldFont);
}

// Draws the outer disc first and the inner one of half the radius over its middle, each as a full
// sell disc with the buy wedge laid on top.
void ZLFXB_UNIT::DrawDial(CDC* dc, POINT o, int r, double activeShare, double mainShare) {
  const COLORREF up = Slot(kSlotUp), down = Slot(kSlotDown);
  CPen gray(PS_SOLID, 1, RGB(128, 128, 128));
  CPen* oldPen = dc->SelectObject(&gray);
  auto disc = [&](int radius, double share, COLORREF buyColor, COLORREF sellColor) {
    if (radius <= 0) return;
    CBrush sell(sellColor), buy(buyColor);
    // No wedge is drawn for a share of 1, so the whole disc takes the buy colour here; at 0 it
    // stays in the sell colour.
    CBrush* old = dc->SelectObject(share >= 1 ? &buy : &sell);
    dc->Ellipse(o.x - radius, o.y - radius, o.x + radius, o.y + radius);
    // The buy wedge about the top: from theta to its mirror, counter-clockwise. A share of 0 or
    // 1 (or one whose two edges meet on a pixel) draws no wedge: a pie of equal ends is a whole disc.
    const double theta = kHalfPi - share * kPi;
    // The sine is subtracted because y grows downwards. A share of 0.25 gives theta of 45 degrees
    // and a wedge from there to 135, a quarter of the disc; 0.75 gives -45 degrees and a wedge of
    // 270.
    const POINT a{o.x + static_cast<int>(std::lround(radius * std::cos(theta))),
                  o.y - static_cast<int>(std::lround(radius * std::sin(theta)))};
    const POINT b{o.x + static_cast<int>(std::lround(radius * std::cos(kPi - theta))),
                  o.y - static_cast<int>(std::lround(radius * std::sin(kPi - theta)))};
    if (share > 0 && share < 1 && (a.x != b.x || a.y != b.y)) {
      dc->SelectObject(&buy);
      dc->Pie(o.x - radius, o.y - radius, o.x + radius, o.y + radius, a.x, a.y, b.x, b.y);
    }
    // The brushes are local to the lambda and must be out of the device context before they are
    // destroyed.
    dc->SelectObject(old);
  };
  disc(r, activeShare, ScaleColor(up, 0.6), ScaleColor(down, 0.6));
  disc(r / 2, mainShare, ScaleColor(up, 0.9), ScaleColor(down, 0.9));
  // The outlines of both circles.
  CBrush* hollow = dc->SelectObject(CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH))));
  if (r > 0) dc->Ellipse(o.x - r, o.y - r, o.x + r, o.y + r);
  if (r / 2 > 0) dc->Ellipse(o.x - r / 2, o.y - r / 2, o.x + r / 2, o.y + r / 2);
  dc->SelectObject(hollow);
  dc->SelectObject(oldPen);
}

void ZLFXB_UNIT::DrawVane(CDC* dc) {
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  const int at = VaneRowFor(m_rows, m_lDateToShow);
  if (at < 0) return;
  // A reference into m_rows, so the rows must not be rebuilt while drawing; PaintTo applies
  // changed periods before it gets here.
  const VaneRow& row = m_rows[static_cast<size_t>(at)];
  m_lDateShown = row.date;
  const VaneLayout L = VaneLayoutOf(w, h);
  const int d = L.d, c = L.c;
  const COLORREF text = Slot(kSlotChartText);

  // The title band with the help icon.
  CRect title(1, 0, w, 19);
  dc->FillRect(&title, g_DrawToolkit.GetBrush(10));
  g_DrawToolkit.DrawLine(dc, 0, 19, w, 19);
  const LONG shown = row.date;
  char head[96];
  std::snprintf(head, sizeof head, "主力风向标(%04d年%02d月%02d日)", static_cast<int>(shown / 10000),
                static_cast<int>(shown / 100 % 100), static_cast<int>(shown % 100));
  g_DrawToolkit.TextOutF(dc, 4, 4, text, "%s", ToTradStr(head));
  // The mouse target is 16 pixels square, a little larger than the ring drawn in it.
  m_helpRect = RECT{w - 16, 2, w, 18};
  {
    // The help mark: a 12 x 12 ring with a question mark.
    CPen ring(PS_SOLID, 1, text);
    CPen* op = dc->SelectObject(&ring);
    CBrush* ob = dc->SelectObject(CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH))));
    dc->Ellipse(w - 16, 2, w - 4, 14);
    dc->SelectObject(ob);
    dc->SelectObject(op);
    CRect q(w - 16, 2, w - 4, 14);
    g_DrawToolkit.DrawTextF(dc, &q, text, "?");
  }

  // The table band.
  CRect band(1, d + 19, w, d + 38);
  dc->FillRect(&band, g_DrawToolkit.GetBrush(10));
  g_DrawToolkit.DrawLine(dc, 0, d + 19, w, d + 19);
  g_DrawToolkit.DrawLine(dc, 0, d + 38, w, d + 38);
  const char* unit = nullptr;
  const double div = VaneDivisor(row, &unit);
  g_DrawToolkit.TextOutF(dc, 3, d + 23, text, "%s", ToTradStr(unit));
  const char* const heads[4] = {"主动买", "主动卖", "主力买", "主力卖"};
  for (int k = 0; k < 4; ++k) g_DrawToolkit.TextOutF(dc, 41 + k * c, d + 23, text, "%s", ToTradStr(heads[k]));
  // Keeps the label roughly centred as digits are added: 5 starts at x = 11, 60 at 7 and 250 at 3.
  auto labelX = [](int n) { return n < 10 ? 11 : n < 100 ? 7 : 3; };
  g_DrawToolkit.TextOutF(dc, 7, d + 42, text, "%s", ToTradStr("当日"));
  char days[32];
  std::snprintf(days, sizeof days, "%d日", m_nShort);
  g_DrawToolkit.TextOutF(dc, labelX(m_nShort), d + 61, text, "%s", ToTradStr(days));
  std::snprintf(days, sizeof days, "%d日", m_nLong);
  g_DrawToolkit.TextOutF(dc, labelX(m_nLong), d + 80, text, "%s", ToTradStr(days));
  // The same factors as in DrawDial, 0.6 for active and 0.9 for main-force volume, so the figures'
  // colours serve as the dials' legend. Change both together.
  const COLORREF colors[4] = {ScaleColor(Slot(kSlotUp), 0.6), ScaleColor(Slot(kSlotDown), 0.6),
                              ScaleColor(Slot(kSlotUp), 0.9), ScaleColor(Slot(kSlotDown), 0.9)};
  // The order must match the line labels written above: day, short window, long window.
  const VaneSums* lines[3] = {&row.day, &row.shortSum, &row.longSum};
  for (int i = 0; i < 3; ++i) {
    const double v[4] = {lines[i]->activeBuy, lines[i]->activeSell, lines[i]->mainBuy, lines[i]->mainSell};
    for (int k = 0; k < 4; ++k)
      g_DrawToolkit.TextOutF(dc, 42 + k * c, d + 42 + 19 * i, colors[k], "%.2f", v[k] / div);
  }

  // The captions and the dials.
  g_DrawToolkit.TextOutF(dc, L.dayCentre.x - 10, L.dayCentre.y + L.dayRadius + 4, text, "%s", ToTradStr("当日"));
  char cap[32];
  std::snprintf(cap, sizeof cap, "%d日累计", m_nShort);
  g_DrawToolkit.TextOutF(dc, L.shortCentre.x - 18, L.shortCentre.y + L.smallRadius + 4, text, "%s", ToTradStr(cap));
  std::snprintf(cap, sizeof cap, "%d日累计", m_nLong);
  g_DrawToolkit.TextOutF(dc, L.longCentre.x - 18, L.longCentre.y + L.smallRadius + 4, text, "%s", ToTradStr(cap));
  DrawDial(dc, L.dayCentre, L.dayRadius, VaneShare(row.day.activeBuy, row.day.activeSell),
           VaneShare(row.day.mainBuy, row.day.mainSell));
  DrawDial(dc, L.shortCentre, L.smallRadius, VaneShare(row.shortSum.activeBuy, row.shortSum.activeSell),
           VaneShare(row.shortSum.mainBuy, row.shortSum.mainSell));
  DrawDial(dc, L.longCentre, L.smallRadius, VaneShare(row.longSum.activeBuy, row.longSum.activeSell),
           VaneShare(row.longSum.mainBuy, row.longSum.mainSell));
}

LRESULT ZLFXB_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmPaint:
      // The paint's lParam becomes the request's wParam: 0 also asks the server, any other value
      // only reads the cache.
      if (wParam == 1) UnitProc(kUmRequestData, static_cast<WPARAM>(lParam), 0);
      Paint();
      return 1;
    case kUmTimer:
      return 1;
    case kMsgMouseMove:
      OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 1;
    case kUmSupplementData:
      // Today's statistics of the security arrived (2232; the pushed quotes of 2233 leave it).
      if (m_nGpIndex >= 0 && static_cast<int>(wParam) == m_nGpIndex) {
        // Neither answer nor request: the data is read from the cache, and asking again here could
        // set off a round of requests.
        Reload(false, false);
        Paint();
      }
      return 1;
    case kUmAnswer:
      if (wParam == 0) Reload(true, false);
      Paint();
      return 1;
    case kUmSetSecurity:
      HideTip();
      CUnitBase::UnitProc(message, wParam, lParam);
      // A bar date picked for the previous security no longer applies, so the panel goes back to
      // the latest day.
      m_lDateToShow = kVaneLatest;
      m_lToday = GetServerDate();
      return 1;
    case kUmRequestData:
      Reload(false, wParam == 0);
      return 1;
    case kMsgCursorBar: {
      // The bar selected on the K-line chart, as the chart published it.
      const FxtCursorState& c = g_FxtCursor;
      // The cursor state is shared with the chart, so the bar index is checked against its bar
      // count before use.
      if (!c.barData || c.bars <= 0 || c.bar < 0 || c.bar >= c.bars) return 1;
      HideTip();
      // Only the date changes: DrawVane picks another row from those already computed, with no
      // reload.
      m_lDateToShow = BarDate(c.barData[c.bar], c.period);
      Paint();
      return 1;
    }
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
