// TICK_UNIT: the tick list's object, its messages, the newest and older pages, the ticks of pushed
// changes, freezing at an outside cursor, paging keys and the text export.
#include "intraday/tickunit.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "app/rightsrecord.h"
#include "app/funchelp.h"
#include "datastore/classify/names.h"
#include "datastore/sync/brokerseats.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "platform/sys/clock.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawtoolkit.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

namespace {

// Keeps a security's ticks in time order and moves a window over them. The first m_nTickCount
// elements of m_Ticks are real and the rest is spare room; m_nShownCount limits what may be seen
// and m_nLastRow is the bottom row of the window. UnitProc receives the messages: a data request
// leads to LoadTicks, an answer to OnAnswer, a push to OnQuotePushed, and most of these end in
// Repaint. Jumping to a minute and exporting may need older pages, so each leaves a pending mark
// that OnAnswer picks up after each older page until the work is done.
constexpr UINT kKeyDown = 256;
constexpr int kVkEscape = 27, kVkPrior = 33, kVkNext = 34, kVkUp = 38, kVkDown = 40, kVkControl = 17;
constexpr UINT kCmdViewShrink = 33276;
constexpr DWORD kAnswerTimeoutMs = 30000;   // a request without an answer this long is lost
constexpr WPARAM kTimer5s = 4369;

}  // namespace

// Without a window in the view no tooltip is created, which is why the later uses test
// m_Tip.m_hWnd.
TICK_UNIT::TICK_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {
  if (m_pView && m_pView->m_hWnd) m_Tip.CreateFor(m_pView);
}

TICK_UNIT::~TICK_UNIT() {
  if (m_Tip.m_hWnd) m_Tip.DestroyWindow();
}

// Takes a point relative to the unit and returns an empty string where there is no tip. The row
// follows from the height: with first painted row 60 and y = 40, 40 / 18 = 2 selects tick 62. The
// 18 is the row height ColumnsOf gives without natures and has to follow it.
std::string TICK_UNIT::TipTextAt(POINT p) const {
  if (PtInRect(&m_rcFundFlow, p))
    return ToTradStr("资金流向:\r\n当日和最近几日的资金净流入额和大宗资金的净流入额,\r\n"
                     "后面的百分比是相对流量,即净流入占总成交金额的比例.\r\n提供的信息仅供参考.\r\n");
  if (!m_bHkStock || m_nStyle != kTickPanelStyle || !std::strchr(g_szRightLetters, 'H')) return std::string();
  if (p.x < m_rcLocal.right - 40 || m_nFirstPainted < 0) return std::string();
  const int i = m_nFirstPainted + p.y / 18;
  if (i < 0 || i > m_nLastRow || i >= m_nTickCount) return std::string();
  const TickRec& t = m_Ticks[(size_t)i];
  const int side = (BYTE)(t.nSide >> 8);
  if (t.lExtra <= 0 || (side != 0 && side != 1)) return std::string();
  // The buyer's seat in the low 16 bits, the seller's in the high.
  const LONG seat = side == 1 ? (t.lExtra & 0xFFFF) : ((DWORD)t.lExtra >> 16);
  if (seat <= 0) return std::string();
  char name[64] = {};
  // If no name is known for the seat, its number stands in, so the tip still identifies it.
  if (!GetBrkSeatInfo(seat, name, nullptr) || !name[0]) std::snprintf(name, sizeof name, "%04d", (int)seat);
  char text[160];
  std::snprintf(text, sizeof text, side == 1 ? "供参考交易席位:\r\n%s[%04d]买入" : "供参考交易席位:\r\n%s[%04d]卖出",
                name, (int)seat);
  return ToTradStr(text);
}

LRESULT TICK_UNIT::SendToView(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_pView && m_pView->m_hWnd ? m_pView->SendMessage(message, wParam, lParam) : 0;
}

// Prepares g_CurRequest before sending: the view is asked for an id, then the answer kind is built
// from the unit's slot and sub. start is the number of ticks already held. FALSE means nothing was
// sent, and callers then leave m_bRequesting at 0.
BOOL TICK_UNIT::SendTickRequest(int sub, int start, int count) {
  SendToView(kUmGetCommId, 0, 0);
  g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, sub);
  if (!g_pHqProtocol || !m_pStock) return FALSE;
  CHqProtocol& p = *g_pHqProtocol;
  if (IsToday()) {
    return m_bExtSecurity ? p.ReqDsTicks(m_pStock, start, count) : p.ReqTicks(m_pStock, start, count, 1);
  }
  return m_bExtSecurity ? p.ReqDsTicksEx(m_pStock, m_lShownDay, start, count)
                        : p.ReqHisTicks(m_pStock, m_lShownDay, start, count);
}

// The choice of reader has to mirror the choice of request in SendTickRequest, or an answer would
// be read in the wrong format. prevClose is passed on only for a past day of a security that is
// not external; otherwise it keeps its value.
int TICK_UNIT::ReadTickAnswer(int sub, TickRec* out, int max, float* prevClose) {
  if (!g_pHqProtocol || !m_pStock) return 0;
  CHqProtocol& p = *g_pHqProtocol;
  if (m_bExtSecurity) return p.GetDsTicksAns(m_pStock, out, max);
  if (!IsToday()) return p.GetHisTicksAns(m_pStock, out, max, prevClose);
  return p.GetTicksAns(m_pStock, out, max, sub == kTickSubFirst ? 1 : 0);
}

// Without a data manager or a security the quote keeps what it held, so callers that need zeros
// must clear it first.
void TICK_UNIT::ReadSnapshot(CurrQuote* quote) {
  if (g_pHqDataMgr && m_pStock) g_pHqDataMgr->GetCurrQuote(m_pStock, quote, nullptr, nullptr);
}

void TICK_UNIT::ShowExportError(const char* gbText) {
  AppMessageBox(m_pView ? m_pView->GetSafeHwnd() : nullptr, gbText, MB_ICONWARNING);
}

// The counter wraps after about 49.7 days. Callers subtract two DWORD values, and the unsigned
// difference stays right across the wrap.
DWORD TICK_UNIT::NowMs() const { return GetTickCount(); }

bool TICK_UNIT::IsOpenInterest() const {
  if (!m_pStock) return false;
  const int m = m_pStock->nMarket;
  const bool excluded = (m >= 23 && m <= 26) || m == 42 || m == 76;
  return (m_nClassCode == 3 || m_nClassCode == 12) && !excluded;
}

bool TICK_UNIT::BothSides() const {
  const int m = m_pStock ? m_pStock->nMarket : -1;
  return m == 7 || m == 8 || m == 9 || (m >= 23 && m <= 26) || m == 47;
}

// Passes wParam 0, because 1 would make the paint message request data first.
void TICK_UNIT::Repaint() { UnitProc(kUmPaint, 0, 0); }

void TICK_UNIT::Paint(CDC* dc) {
  if (!dc) return;
  const CRect& r = m_rcLocal;
  // The background changes when the bottom row is not the newest tick, which tells the user that
  // an older page is on screen.
  const bool older = m_nTickCount > 0 && m_nLastRow != m_nTickCount - 1 && m_nLayoutFamily != 2;
  g_DrawToolkit.FillBar(dc, r.left, r.top, r.right - 1, r.bottom, older ? 10 : 6);
  if (m_nGpIndex < 0) return;
  dc->SetBkMode(TRANSPARENT);
  // Draw relies on this font and pen being selected and restores its own changes, so both are put
  // back only after it returns.
  CFont* of = g_DrawToolkit.SelectFont(dc, 3);
  CPen* op = g_DrawToolkit.SelectPen(dc, 0);
  dc->MoveTo(0, 0);
  dc->LineTo(0, r.bottom);
  dc->MoveTo(0, r.bottom - 1);
  dc->LineTo(r.right, r.bottom - 1);
  Draw(dc);
  g_DrawToolkit.RestorePen(dc, op);
  g_DrawToolkit.RestoreFont(dc, of);
}

// Records the totals already covered by the list. OnQuotePushed subtracts them from the next
// snapshot, so they must be set after the snapshot is read; otherwise the first push would count
// the whole day's volume as one trade.
void TICK_UNIT::SetAccounted() {
  if (m_bIndex && m_pStock && m_pStock->nMarket < 2) {
    m_dLastVolume = m_Quote.fAmount * 0.0001;
    m_nLastDeals = 0;
  } else {
    m_dLastVolume = GetPackedVolume(m_pStock ? m_pStock->nMarket >= 2 : FALSE, &m_Quote);
    // The snapshot keeps no deal count of its own: the volume traded at the bid and the ask
    // stand for it in the home markets' quotes.
    m_nLastDeals = 0;
  }
  m_nLastVolume = m_Quote.dwVolume;
  m_fLastPrice = m_Quote.fNow;
}

// Starts the list afresh, either from an answer that has arrived (read) or by sending a request
// (send); read wins if both are set. The page size is cleared too and comes back with the next
// paint.
void TICK_UNIT::LoadTicks(BOOL read, BOOL send) {
  m_Quote = CurrQuote{};
  m_nPageRows = m_nFirstRow = m_nAppended = m_nTickCount = 0;
  m_Ticks.clear();
  if (IsToday()) {
    ReadSnapshot(&m_Quote);
    if (read) {
      // Allocating the room also opens the list to pushes, since OnQuotePushed ignores them while
      // m_Ticks is empty. The reader may fill up to kTickOlderPage records, so kTickRoom must not
      // be smaller.
      m_Ticks.assign(kTickRoom, TickRec{});
      m_nTickCount = std::clamp(ReadTickAnswer(kTickSubFirst, m_Ticks.data(), kTickOlderPage, nullptr), 0,
                                kTickOlderPage);
    } else if (!IsServerOnline()) {
      m_Ticks.assign(kTickRoom, TickRec{});
    } else if (send) {
      m_Ticks.assign(kTickRoom, TickRec{});
      if (m_nLayoutFamily == 1)
        if (CWnd* main = AfxGetMainWnd()) main->SendMessage(4049, 1, m_bExtSecurity ? 1 : 0);
      // The page asks for a full block, while the panel asks for as many ticks as its scaled
      // height, at least 1 and at most one block.
      const int count = m_nStyle == kTickPageStyle ? kTickOlderPage : std::max(GetScaledHeight(), 1);
      m_bRequesting = SendTickRequest(kTickSubFirst, 0, std::min(count, kTickOlderPage)) ? 1 : 0;
      if (m_bRequesting) m_dwRequestTick = NowMs();
    }
    SetAccounted();
  } else {
    if (read) {
      m_Ticks.assign(kTickRoom, TickRec{});
      // A past day has no live snapshot, so its previous close comes with the answer.
      m_nTickCount = std::clamp(ReadTickAnswer(kTickSubFirst, m_Ticks.data(), kTickOlderPage, &m_Quote.fPrevClose),
                                0, kTickOlderPage);
    } else if (send) {
      m_Ticks.assign(kTickRoom, TickRec{});
      m_bRequesting = SendTickRequest(kTickSubFirst, 0, kTickPastFirstPage) ? 1 : 0;
      if (m_bRequesting) m_dwRequestTick = NowMs();
    }
  }
  // Records that cannot be shown are dropped.
  const auto end = std::remove_if(m_Ticks.begin(), m_Ticks.begin() + m_nTickCount, IsInvalidTick);
  // remove_if only moves the kept records forward; the count, not the vector's size, marks the new
  // end. With no ticks left m_nLastRow becomes -1.
  m_nTickCount = (int)(end - m_Ticks.begin());
  m_nShownCount = m_nTickCount;
  m_nLastRow = m_nTickCount - 1;
}

// The number of ticks held is the start of the request, so the answer continues where the list
// ends. Nothing is sent while a request is open or after an empty answer has set m_bNoOlder.
void TICK_UNIT::RequestOlderPage() {
  // A request whose answer never came does not block paging for ever.
  if (m_bRequesting && NowMs() - m_dwRequestTick > kAnswerTimeoutMs) m_bRequesting = 0;
  if (!IsServerOnline() || m_bRequesting || m_bNoOlder) return;
  const int sub = IsToday() ? kTickSubOlderToday : kTickSubOlderPast;
  m_bRequesting = SendTickRequest(sub, m_nTickCount, kTickOlderPage) ? 1 : 0;
  if (m_bRequesting) m_dwRequestTick = NowMs();
}

void TICK_UNIT::OnAnswer(int sub) {
  if (sub == kTickSubFirst) {
    m_bRequesting = 0;
    m_bAnswered = 1;
    LoadTicks(TRUE, TRUE);
    Repaint();
    return;
  }
  if (sub != kTickSubOlderToday && sub != kTickSubOlderPast) {
    Repaint();
    return;
  }
  m_bRequesting = 0;
  m_bAnswered = 1;
  // The answer is read into the front of a new buffer that also has room for the ticks held. With
  // 300 held and 120 read, 0 to 119 are the older ticks and 120 to 419 the former ones.
  std::vector<TickRec> page((size_t)m_nTickCount + kTickRoom, TickRec{});
  float scratch = 0;
  const int n = std::clamp(ReadTickAnswer(sub, page.data(), kTickOlderPage, &scratch), 0, kTickOlderPage);
  if (n <= 0) {
    // An empty answer is the only sign that the day's first tick has been reached; it ends paging
    // back and lets the export write its file.
    m_bNoOlder = 1;
  } else if (!m_Ticks.empty()) {
    // The older page stays in front of the ticks held.
    std::copy(m_Ticks.begin(), m_Ticks.begin() + m_nTickCount, page.begin() + n);
    const int before = m_nFirstRow;
    m_Ticks.swap(page);
    m_nTickCount += n;
    m_nShownCount += n;
    m_nFirstRow += n;
    // A page shorter than the screen cannot fill it alone, so the window starts at the top of the
    // list: 10 new ticks with 38 rows give last row 37.
    if (m_nStyle == kTickPanelStyle)
      m_nLastRow = std::max(m_nFirstRow, m_nPageRows) - 1;
    else
      m_nLastRow = std::max(m_nFirstRow, std::min(m_nTickCount, m_nPageRows)) - 1;
    // A page of a screenful or more: the screen ends just above the rows shown before.
    if (n >= m_nPageRows && m_nPageRows > 0) m_nLastRow = before + n - 1;
    m_nLastRow = std::max(m_nLastRow, 0);
  }
  // The minute search runs again on the longer list and may send the next request. The export then
  // finds m_bRequesting set and does not send a second one.
  if (m_nPendingMinute >= 0) UnitProc(5104, (WPARAM)m_nPendingMinute, 0);
  if (m_bExportPending) ContinueExport();
  Repaint();
}

void TICK_UNIT::PageBack() {
  if (m_nFirstRow > 0) {
    // First row 62 moves the bottom to 61. Near the top, first row 10 with 38 rows gives 37, so
    // the screen stays full and some rows repeat.
    m_nLastRow = std::max(std::max(m_nFirstRow, m_nPageRows) - 1, 0);
    Repaint();
  } else {
    RequestOlderPage();
  }
}

void TICK_UNIT::PageForward() {
  if (m_nLastRow < m_nShownCount - 1) {
    m_nLastRow = std::min(m_nShownCount - 1, m_nLastRow + m_nPageRows);
    Repaint();
  }
}

// Puts the first tick of the minute at the top of the window, or the first later one if the minute
// had no trade. With ticks at 570, 571, 571 and 573, minute 571 starts at index 1 and minute 572
// at index 3. The minute is noted before the search, so that OnAnswer can resume it if an older
// page is needed.
void TICK_UNIT::ShowMinute(int minute) {
  m_nPendingMinute = minute;
  // Both sides of each comparison go through AdjustNightMinute; raw minutes must not be mixed with
  // adjusted ones.
  const int want = AdjustNightMinute(minute);
  int found = -1;
  for (int i = std::min(m_nShownCount, m_nTickCount) - 1; i >= 0; --i)
    if (AdjustNightMinute(m_Ticks[(size_t)i].nMinute) <= want) {
      found = i;
      break;
    }
  if (found < 0) {
    RequestOlderPage();
    return;
  }
  int first = found;
  if (AdjustNightMinute(m_Ticks[(size_t)found].nMinute) == want) {
    while (first > 0 && AdjustNightMinute(m_Ticks[(size_t)first - 1].nMinute) == want) --first;
  } else {
    first = found + 1;
  }
  // The shown count bounds the result, because first can lie one past the last tick when the
  // minute is later than all of them.
  m_nLastRow = std::min(m_nShownCount - 1, first + std::max(m_nPageRows, 1) - 1);
  m_nPendingMinute = -1;
  Repaint();
}

// Freezes the list at an outside cursor and hides later ticks through m_nShownCount alone, so no
// tick is lost. With the ticks 570, 571, 571 and 573, minute 571 shows three. The loop stops at
// the first later tick and therefore depends on time order.
void TICK_UNIT::ShowUpToMinute(int minute) {
  if (!m_bFrozen) UnitProc(kUmReplayOnOff, 1, 0);
  m_nCursorMinute = (SHORT)minute;
  if (m_nTickCount <= 0) return;
  const int want = AdjustNightMinute(minute);
  int count = 0;
  while (count < m_nTickCount && AdjustNightMinute(m_Ticks[(size_t)count].nMinute) <= want) ++count;
  // At least one tick stays visible, even if the cursor lies before the first trade.
  m_nShownCount = std::max(count, 1);
  m_nLastRow = m_nShownCount - 1;
  Repaint();
}

// Builds one tick from the difference between the new snapshot and the totals last accounted for.
// An external security also has to wait for its first answer, because LoadTicks would otherwise
// replace the ticks added meanwhile.
void TICK_UNIT::OnQuotePushed(int security) {
  if (!IsToday() || !IsServerOnline() || (m_bExtSecurity && !m_bAnswered)) return;
  if (m_Ticks.empty() || m_nGpIndex < 0 || !m_pStock) return;
  if (security != m_nGpIndex) return;
  CurrQuote q{};
  ReadSnapshot(&q);
  m_Quote = q;
  const bool index = m_bIndex && m_pStock->nMarket < 2;
  const BOOL flag = m_nClassCode == 5 || m_pStock->nMarket == 42;
  // A push that changes nothing relevant adds no row. The baselines are untouched here, so the
  // next push is still measured from the last tick.
  if (!IsQuoteChanged(m_pStock, &m_Quote, flag, index, m_fLastPrice, m_dLastVolume)) return;
  TickRec t{};
  if (m_bExtSecurity) {
    t.nMinute = (SHORT)GetExtMarketNowMinute(m_pExtTime, m_pStock->nMarket);
  } else {
    t.nMinute = (SHORT)GetNowMinute(FALSE);
  }
  t.lPrice = PriceToInt(m_pStock, m_Quote.fNow);
  if (index) {
    const double amount = m_Quote.fAmount * 0.0001;
    // Amounts are kept in units of ten thousand: a rise from 52300 to 52340 gives 40. A total that
    // falls gives 0, not a negative value forced into a DWORD.
    t.dwVolume = (DWORD)std::max(amount - m_dLastVolume, 0.0);
    m_dLastVolume = amount;
  } else if (m_bExtSecurity) {
    const double v = GetPackedVolume(TRUE, &m_Quote);
    t.dwVolume = (DWORD)std::max(v - m_dLastVolume, 0.0);
    t.lExtra = m_Quote.lNowVol;
    m_dLastVolume = v;
  } else {
    // Both totals are unsigned, so they are compared before subtracting; a smaller new total would
    // otherwise wrap to a huge volume.
    t.dwVolume = m_Quote.dwVolume > m_nLastVolume ? m_Quote.dwVolume - m_nLastVolume : 0;
    m_dLastVolume = GetPackedVolume(FALSE, &m_Quote);
  }
  m_nLastVolume = m_Quote.dwVolume;
  m_fLastPrice = m_Quote.fNow;
  if (m_bListedFund) {
    float iopv = m_Quote.fPrice2;
    // Stores the value in thousandths, the form DrawRow expects; adding 0.503 before the fraction
    // is cut rounds it, so 1.234 becomes 1234.
    t.lExtra = (LONG)(iopv * 1000 + 0.503);
  }
  // The direction of the latest trade: the bit pair of the quote's flag word.
  const int direction = m_Quote.wFlags & 3;
  t.nSide = (SHORT)(index ? 2 : direction);
  // Must be read before the count grows, since afterwards the last row would seem to be an older
  // one.
  const bool wasNewest = m_nLastRow >= m_nTickCount - 1;
  // Room for pushed ticks beyond a load, then one more at a time.
  if (m_nTickCount >= (int)m_Ticks.size()) m_Ticks.resize((size_t)m_nTickCount + kTickAppendRoom);
  m_Ticks[(size_t)m_nTickCount] = t;
  ++m_nTickCount;
  ++m_nAppended;
  // While frozen the tick is only stored; kUmReplayOnOff brings it into view when the freeze ends.
  if (!m_bFrozen) {
    m_nPageRows = m_nFirstRow = 0;
    m_nShownCount = m_nTickCount;
    // The window follows new ticks only if it already stood at the newest one, so a user who has
    // paged back keeps the same bottom row.
    if (wasNewest) {
      m_nLastRow = m_nTickCount - 1;
      m_nPendingMinute = -1;
    }
    Repaint();
  }
}

LRESULT TICK_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Without a security only painting and choosing one are handled here, so the cases below can
  // rely on a non-negative m_nGpIndex.
  if (m_nGpIndex < 0 && message != kUmSetSecurity) {
    if (message == kUmPaint) {
      CUnitPaintDC paint(this);
      if (CDC* dc = paint.Get()) Paint(dc);
      return 1;
    }
    return CUnitBase::UnitProc(message, wParam, lParam);
  }
  switch (message) {
    case kUmExportText:
      if (!wParam) return 0;
      ExportTicks(reinterpret_cast<const char*>(wParam), static_cast<int>(lParam));
      return 1;
    case kUmPaint: {
      // lParam becomes the wParam of the data request, where 0 allows sending and any other value
      // only resets the list.
      if (wParam == 1) UnitProc(kUmRequestData, (WPARAM)lParam, 0);
      CUnitPaintDC paint(this);
      if (CDC* dc = paint.Get()) Paint(dc);
      return 1;
    }
    case kKeyDown: {
      const int key = (int)wParam;
      const bool panel = m_nStyle == kTickPanelStyle;
      if (key == kVkEscape) {
        if (m_nLayoutFamily == 1 || panel) return 0;
        if (m_pView && m_pView->m_hWnd) m_pView->PostMessage(WM_COMMAND, kCmdViewShrink, 0);
        return 1;
      }
      const bool ctrl = (GetKeyState(kVkControl) & 0x8000) != 0;
      if (key == kVkUp || key == kVkPrior) {
        // These combinations are reported as handled but do not page: Ctrl with an arrow, and the
        // page keys in the panel.
        if ((key == kVkUp && ctrl) || (key == kVkPrior && panel)) return 1;
        PageBack();
        return 1;
      }
      if (key == kVkDown || key == kVkNext) {
        if ((key == kVkDown && ctrl) || (key == kVkNext && panel)) return 1;
        PageForward();
        return 1;
      }
      return CUnitBase::UnitProc(message, wParam, lParam);
    }
    case kUmMouseFirst: {
      // The tooltip of the point, relative to the unit.
      const POINT p{(SHORT)LOWORD(lParam) - m_rcUnit.left, (SHORT)HIWORD(lParam) - m_rcUnit.top};
      const std::string tip = TipTextAt(p);
      if (m_Tip.m_hWnd && m_pView) {
        // Text and area depend on the point, so the old tool is removed before each new one. The
        // area is moved back by the unit's corner because the tool belongs to the view.
        m_Tip.RemoveWindowTool(m_pView);
        if (!tip.empty()) {
          CRect area = PtInRect(&m_rcFundFlow, p) ? CRect(m_rcFundFlow) : CRect(p.x, p.y, p.x + 40, p.y + 18);
          area.OffsetRect(m_rcUnit.left, m_rcUnit.top);
          m_Tip.AddWindowTool(m_pView, tip.c_str(), &area, 202);
        }
      }
      return 1;
    }
    case kUmMouseFirst + 1: {
      const POINT p{(SHORT)LOWORD(lParam) - m_rcUnit.left, (SHORT)HIWORD(lParam) - m_rcUnit.top};
      if (PtInRect(&m_rcHkIcon, p)) ShowFuncHelp("HKTick", "港股分笔成交");
      return 1;
    }
    case kUmSupplementData:
      if ((int)wParam == m_nGpIndex) Repaint();
      return 1;
    case kUmQuoteChanged:
      OnQuotePushed((int)wParam);
      return 1;
    case kUmReplayOnOff:
      m_bFrozen = wParam == 1 ? 1 : 0;
      // Leaving the freeze shows all ticks, including those stored meanwhile, and jumps to the
      // newest.
      if (!m_bFrozen) {
        m_nShownCount = m_nTickCount;
        m_nLastRow = m_nTickCount - 1;
        Repaint();
      }
      return 1;
    case kUmReplayQuery:
      return m_bFrozen != 0 ? 1 : 0;
    case kUmAnswer:
      OnAnswer((int)wParam);
      return 1;
    case kUmSetSecurity:
      CUnitBase::UnitProc(message, wParam, lParam);
      if (m_Tip.m_hWnd && m_pView) m_Tip.RemoveWindowTool(m_pView);
      // A minute still being searched for belonged to the previous security and must not move the
      // new list.
      m_nPendingMinute = -1;
      return 1;
    case kUmRequestData:
      // The flags are set before LoadTicks because it replaces m_bRequesting with the real result
      // when it sends. Clearing m_bNoOlder opens paging again for the new list.
      m_bRequesting = 1;
      m_bNoOlder = 0;
      m_bAnswered = 0;
      m_dwRequestTick = NowMs();
      LoadTicks(FALSE, wParam == 0);
      return 1;
    case 5104:
      if (m_nStyle != kTickPageStyle) ShowMinute((int)(SHORT)wParam);
      return 1;
    case 5105:
      ShowUpToMinute((int)(SHORT)wParam);
      return 1;
    case kUmTimer:
      // A lost answer: paging and the export go on after the timeout.
      if (wParam == kTimer5s && m_bRequesting && NowMs() - m_dwRequestTick > kAnswerTimeoutMs) {
        m_bRequesting = 0;
        if (m_bExportPending) ContinueExport();
      }
      return CUnitBase::UnitProc(message, wParam, lParam);
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}

// ---- Export.

void TICK_UNIT::ExportTicks(const char* path, int option) {
  std::snprintf(m_szExportPath, sizeof m_szExportPath, "%s", path ? path : "");
  m_nExportOption = option;
  m_bExportPending = 1;
  ContinueExport();
}

// One step of the export, called at the start, after each older page and after a timeout. It
// writes once m_bNoOlder is set; until then it asks for another page unless one is under way, and
// returns 0.
int TICK_UNIT::ContinueExport() {
  if (!m_bExportPending) return 0;
  if (m_bNoOlder) return WriteExportFile();
  if (IsServerOnline() && !m_bRequesting) RequestOlderPage();
  return 0;
}

int TICK_UNIT::WriteExportFile() {
  // Cleared before the file is opened, so a failure is reported once and not again with the next
  // answer.
  m_bExportPending = 0;
  FILE* f = std::fopen(m_szExportPath, "wb");
  if (!f) {
    std::string text = "文件创建错误!\n";
    text += std::strerror(errno);
    ShowExportError(text.c_str());
    return 0;
  }
  char code[32] = {}, name[64] = {};
  GetStockCodeText(code, sizeof code, m_pStock);
  GetStockName(name, sizeof name, m_pStock);
  long date = m_lShownDay;
  if (date == 0) date = GetServerDate();
  std::fprintf(f, "                  %ld %s (%s)\r\n", date, name, code);
  const bool nature = HasTradeNature();
  const bool index = m_bIndex && m_pStock && m_pStock->nMarket < 2;
  const char* third = nature ? "现量" : index || m_nClassCode == 5 ? "成交" : "现量";
  const char* fourth = nature ? "增仓" : "笔数";
  std::string head = ToTradStr("时间");
  std::fprintf(f, "%5s\t", head.c_str());
  head = ToTradStr("价格");
  std::fprintf(f, "%8s\t", head.c_str());
  head = ToTradStr(third);
  std::fprintf(f, "%8s\t", head.c_str());
  head = ToTradStr(fourth);
  std::fprintf(f, "%s\t\r\n", head.c_str());
  const bool sides = !index && m_nClassCode != 3 && m_nClassCode != 12;
  // Runs to m_nTickCount and not to the shown count, so a frozen list is exported in full.
  for (int i = 0; i < m_nTickCount; ++i) {
    const TickRec& t = m_Ticks[(size_t)i];
    const CString price = FloatToStr(IntToPrice(m_pStock, t.lPrice), m_nDecimals);
    std::fprintf(f, "%02d:%02d\t%8s\t%8u\t%s\t", (t.nMinute / 60) % 24, t.nMinute % 60, (const char*)price,
                 (unsigned)t.dwVolume, (const char*)IntToStr((int)t.lExtra, 0));
    if (sides) {
      // Hong Kong ticks keep the side in the high byte, as in DrawRow. A side other than 0 or 1
      // writes no field at all, so such a line has one column fewer.
      const int side = m_bHkStock ? (int)(BYTE)(t.nSide >> 8) : t.nSide;
      if (side == 0) std::fputs("B\t", f);
      else if (side == 1) std::fputs("S\t", f);
    }
    if (nature) std::fprintf(f, "%s\t", GetTradeNature(BothSides() ? TRUE : FALSE, t));
    std::fputs("\r\n", f);
  }
  // The closing line ends with CR LF like every other.
  char source[64];
  std::snprintf(source, sizeof source, "数据来源:%s\r\n", "QelW行情");
  std::fputs(ToTradStr(source), f);
  std::fclose(f);
  return 1;
}
