// The Level-2 lists' shared helpers and CL2ListBase: the steps both lists take alike.
#include <algorithm>
#include <cstdio>

#include "app/globalstate.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "intraday/l2lists.h"
#include "intraday/panelframe.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/clock.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawtoolkit.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

namespace {

// Runs the request, answer and paging cycle for lists whose records and counters live in the
// derived units. State() hands out references to those counters, so a write through the local s
// changes the unit itself. Requests, answers, timer ticks and keys enter through ListProc, and the
// derived unit supplies the sending, decoding and drawing. A pending flag with its send time holds
// back polling and paging while an answer is due, and is cleared by an answer, a failed send, a
// timeout or going offline.
constexpr int kVkEscape = 27, kVkPrior = 33, kVkNext = 34, kVkUp = 38, kVkDown = 40, kVkControl = 17;
constexpr UINT kCmdViewShrink = 33276;

}  // namespace

// ---- Shared helpers.

std::string GetL2FilterCaption(bool orders) {
  char text[160];
  if (orders)
    std::snprintf(text, sizeof text, "逐笔委托 过滤: 量>=%d 含%s %s %s", UserSettings.FilterWTVol,
                  UserSettings.FilterB ? "买" : "", UserSettings.FilterS ? "卖" : "",
                  UserSettings.FilterOT ? "其它" : "");
  else
    std::snprintf(text, sizeof text, "逐笔成交明细 过滤: 成交量>=%d", UserSettings.FilterCJVol);
  return text;
}

const char* GetLimitEventText(int state) {
  switch (state) {
    case 1: return "封涨停板! ";
    case 2: return "打开涨停! ";
    case 3: return "封跌停板! ";
    case 4: return "打开跌停! ";
    default: return "";
  }
}

int SidePanelWidth() {
  // An unset width counts as 200 and the rest is held to 200..480: 150 gives 200, 600 gives 480.
  return std::clamp(UserSettings.FixedWidth > 0 ? UserSettings.FixedWidth : 200, 200, 480);
}

std::string FormatFractionVolume(DWORD volume, BYTE fraction, double lotSize) {
  char text[32];
  // Rounding to the nearest integer keeps a lot size stored as 99.9999 from becoming 99. Volume 12
  // with fraction 5 then prints 12.5 for lot 10 and 12.05 for lot 100.
  const int lot = (int)(lotSize + 0.5);
  if (fraction == 0 || lot == 1) std::snprintf(text, sizeof text, "%u", (unsigned)volume);
  else if (lot == 10) std::snprintf(text, sizeof text, "%u.%d", (unsigned)volume, (int)fraction);
  else std::snprintf(text, sizeof text, "%u.%02d", (unsigned)volume, (int)fraction);
  return text;
}

LRESULT CL2ListBase::SendToView(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_pView && m_pView->m_hWnd ? m_pView->SendMessage(message, wParam, lParam) : 0;
}

void CL2ListBase::ReadSnapshot(CurrQuote* quote) {
  // The quote is left untouched without a manager or a security, so the caller clears it
  // beforehand, as LoadFirstPage does.
  if (g_pHqDataMgr && m_pStock) g_pHqDataMgr->GetCurrQuote(m_pStock, quote, nullptr, nullptr);
}

BOOL CL2ListBase::IsMainHostOnline() const { return g_bHostOnline[0] ? TRUE : FALSE; }

DWORD CL2ListBase::NowMs() const { return GetTickCount(); }

COLORREF CL2ListBase::Scheme(int slot) { return g_DrawToolkit.GetSchemeColor(slot); }

void CL2ListBase::Repaint() { UnitProc(kUmPaint, 0, 0); }

void CL2ListBase::SetL2Security(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base goes first because the flags are worked out from the security members as they stand
  // after its handling.
  CUnitBase::UnitProc(message, wParam, lParam);
  const bool home = m_pStock && !m_bExtSecurity && m_pStock->nMarket < 2;
  const bool right = home && (m_pStock->nMarket == 1 ? g_PredInputs.bShL2Right : g_PredInputs.bSzL2Right);
  m_bL2Trades = m_bL2Orders = home && !m_bIndex && right && IsLevel2Mode() ? 1 : 0;
}

void CL2ListBase::LimitPrices(const CurrQuote& q, double* upper, double* lower) const {
  *upper = *lower = 0;
  if (!m_pStock || q.fPrevClose <= 0) return;
  *upper = CalcPriceLimit(m_pStock, q.fPrevClose, TRUE);
  *lower = CalcPriceLimit(m_pStock, q.fPrevClose, FALSE);
}

// ---- The shared steps.

bool CL2ListBase::ListProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (PaintWithoutSecurity(this, message, wParam, lParam, result)) return true;
  *result = 1;
  switch (message) {
    case kUmPaint:
      PaintAfterRequest(this, wParam, lParam, [this](CDC* dc) { Paint(dc); });
      return true;
    case kUmRequestData: {
      ListState s = State();
      // Pending is set before LoadList because the load clears it again when the security has no
      // such data or the send fails. A nonzero wParam empties the list without sending and leaves
      // it waiting for an answer.
      s.pending = 1;
      m_bNoOlder = 0;
      s.loaded = 0;
      m_dwRequestTick = NowMs();
      LoadList(FALSE, wParam == 0);
      return true;
    }
    case kUmAnswer:
      OnAnswer((int)wParam);
      Repaint();
      return true;
    case kUmTimer:
      if (wParam == kL2PollTimer) Poll();
      else *result = CUnitBase::UnitProc(message, wParam, lParam);
      return true;
    case kUmKeyDown: {
      const int key = (int)wParam;
      const bool panel = m_nStyle == kL2PanelStyle;
      if (key == kVkEscape) {
        // In these two cases the result 0 is handed back and the view is left alone. Otherwise the
        // shrink command is posted, so it runs after this handler has returned.
        if (m_nLayoutFamily == 1 || panel) *result = 0;
        else if (m_pView && m_pView->m_hWnd) m_pView->PostMessage(WM_COMMAND, kCmdViewShrink, 0);
        return true;
      }
      const bool ctrl = (GetKeyState(kVkControl) & 0x8000) != 0;
      if (key == kVkUp || key == kVkPrior) {
        // Ctrl+Up, and PageUp in the panel style, are consumed here without paging; the Down keys
        // mirror this.
        if (!((key == kVkUp && ctrl) || (key == kVkPrior && panel))) PageBack();
        return true;
      }
      if (key == kVkDown || key == kVkNext) {
        if (!((key == kVkDown && ctrl) || (key == kVkNext && panel))) PageForward();
        return true;
      }
      *result = CUnitBase::UnitProc(message, wParam, lParam);
      return true;
    }
    default:
      return false;
  }
}

void CL2ListBase::OnAnswer(int sub) {
  ListState s = State();
  if (sub == kL2SubFirst) {
    s.pending = 0;
    s.loaded = 1;
    // The page is read while its answer is being delivered, hence read TRUE and send FALSE.
    LoadList(TRUE, FALSE);
    return;
  }
  if (sub == kL2SubLatest) {
    s.pending = 0;
    LONG latest = 0;
    // Raising latest above next makes a later Poll fetch the newer records.
    if (ReadLatestNo(&latest)) s.latest = latest;
    return;
  }
  if (sub != kL2SubOlder && sub != kL2SubNewer) return;
  s.pending = 0;
  s.loaded = 1;
  MergeAnswer(sub == kL2SubOlder);
}

void CL2ListBase::Poll() {
  ListState s = State();
  // Offline the outstanding answer is lost: the flag is clear when the host is back.
  if (!IsServerOnline()) {
    s.pending = 0;
    return;
  }
  // A lost answer does not stop polling for ever; a lost first page is asked again.
  if (s.pending && NowMs() - m_dwRequestTick > kL2AnswerTimeoutMs) {
    // The unsigned tick difference stays right when the counter wraps: sent at 0xFFFFFF00 and
    // checked at 0x100 gives 512 ms.
    s.pending = 0;
    if (!s.loaded && HasData() && IsServerOnline()) {
      s.pending = 1;
      m_dwRequestTick = NowMs();
      LoadList(FALSE, TRUE);
      return;
    }
  }
  if (!PollDue()) return;
  s.pending = 1;
  m_dwRequestTick = NowMs();
  // With next 100 and latest 120 the records from 100 on are asked for. Once next has caught up,
  // count 0 asks just for the latest number, so an idle list costs a small request.
  const BOOL sent = s.next < s.latest ? SendListRequest(kL2SubNewer, s.next, s.pageMax, FALSE)
                                      : SendListRequest(kL2SubLatest, s.next, 0, FALSE);
  if (!sent) s.pending = 0;
}

void CL2ListBase::PageBack() {
  if (m_nFirstRow > 0) {
    // The new last row is the one above the first visible row, but at least a full page is kept:
    // first row 50 gives 49, while first row 5 with 20 rows a page gives 19.
    m_nLastRow = std::max(std::max(m_nFirstRow, m_nPageRows) - 1, 0);
    Repaint();
    return;
  }
  ListState s = State();
  if (s.pending && NowMs() - m_dwRequestTick > kL2AnswerTimeoutMs) s.pending = 0;
  // m_bNoOlder is set by MergePage when an older page comes back empty, and stops further requests
  // until the list is requested anew.
  if (!MayAskOlder() || s.pending || m_bNoOlder) return;
  s.pending = 1;
  m_dwRequestTick = NowMs();
  // The start counts back from the newest by records received, including those the filter dropped:
  // with 200 received and 150 kept it is 200, so no stretch is fetched twice.
  if (!SendListRequest(kL2SubOlder, s.received, s.pageMax, TRUE)) s.pending = 0;
}

void CL2ListBase::PageForward() {
  const int rows = State().rows;
  if (m_nLastRow < rows - 1) {
    // The step stops at the newest row: last row 19 with 20 rows a page and 30 rows in total gives
    // 29.
    m_nLastRow = std::min(rows - 1, m_nLastRow + m_nPageRows);
    Repaint();
  }
}

void CL2ListBase::Paint(CDC* dc) {
  if (!dc) return;
  const ListState s = State();
  // True while the view is scrolled away from the newest record, which changes the frame's colour
  // number; an empty list counts as being at the newest.
  const bool older = s.held > 0 && m_nLastRow != s.held - 1;
  CPanelFrame frame(dc, m_rcLocal, older ? 10 : 6);
  if (s.bottomRule) {
    dc->MoveTo(0, m_rcLocal.bottom - 1);
    dc->LineTo(m_rcLocal.right, m_rcLocal.bottom - 1);
  }
  Draw(dc);
}

void CL2ListBase::DrawNoData(CDC* dc, const char* note) {
  // The previous font is kept and put back at the end, so later drawing on this DC is not left
  // with the note's font.
  CFont* of = g_DrawToolkit.SelectFont(dc, 13);
  CRect r(m_rcLocal);
  r.DeflateRect(6, 6);
  g_DrawToolkit.DrawTextF(dc, &r, g_DrawToolkit.GetSchemeColor(9), DT_CENTER | DT_WORDBREAK, "%s", ToTradStr(note));
  g_DrawToolkit.RestoreFont(dc, of);
}
