// MINIZST_UNIT: the legs, their requests and answers, the scale and coordinates, the painting
// (frame, grids, legend, labels, line) and the cursor (XOR crosshair, information box, keys).
#include "intraday/minizst.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dshelpers.h"
#include "intraday/panelframe.h"
#include "intraday/zstshared.h"
#include "platform/gdi/gdi.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawtoolkit.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

namespace {

constexpr int kVkEscape = 27, kVkEnd = 35, kVkHome = 36, kVkLeft = 37, kVkRight = 39, kVkControl = 17;
constexpr UINT kMsgHideCursor = 6162;
constexpr WPARAM kTimer5s = 4369;

COLORREF Scheme(int slot) { return g_DrawToolkit.GetSchemeColor(slot); }

}  // namespace

// The minute buffers get their full length of kZstMinutes here and are only refilled afterwards,
// so an index clamped below kZstMinutes is a valid slot for each leg.
MINIZST_UNIT::MINIZST_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {
  for (auto& m : m_LegMinutes) m.assign(kZstMinutes, ZstMinuteRec{});
  m_bWholeDay = g_bClosedDay ? 1 : 0;
}

// Yields 0 when there is no view or its window has not been created, so callers may send at any
// time.
LRESULT MINIZST_UNIT::SendToView(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_pView && m_pView->m_hWnd ? m_pView->SendMessage(message, wParam, lParam) : 0;
}

const StockInfo* MINIZST_UNIT::LookUp(int index) const {
  return g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}

// Without a data manager or a resolved leg the quote records keep what they held; RequestLeg
// therefore zeroes them before calling this.
void MINIZST_UNIT::ReadLegSnapshot(int leg) {
  if (g_pHqDataMgr && m_pLeg[leg]) g_pHqDataMgr->GetCurrQuote(m_pLeg[leg], &m_LegQuote[leg], nullptr, &m_LegExt[leg]);
}

SessionTable MINIZST_UNIT::Sessions() const {
  SessionTable t{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 2; ++j) t.sTime[i][j] = (short)m_Sessions[i][j];
  return t;
}

// The view message and the answer kind come before the request, because the protocol call that
// follows goes out under g_CurRequest. A shown past day picks the history calls and ignores count,
// which is why RequestLeg may pass nullptr there. For the current day count is in and out: it
// carries the minutes wanted and returns the minutes already served.
BOOL MINIZST_UNIT::SendLegRequest(int leg, int* count) {
  SendToView(kUmGetCommId, 0, 0);
  g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, 0);
  const StockInfo* s = m_pLeg[leg];
  if (!g_pHqProtocol || !s) return FALSE;
  CHqProtocol& p = *g_pHqProtocol;
  const bool ext = s->nMarket >= 2;
  if (m_lShownDay) return ext ? p.ReqDsHisMinuteLine(s, m_lShownDay) : p.ReqHisMinuteLine(s, m_lShownDay);
  if (ext) return p.ReqDsMinuteLine(s, count, m_LegExt[leg].lTradeDate) >= 0;
  const SessionTable t = Sessions();
  return p.ReqMinuteLine(s, count, m_LegMinutes[leg].data(), &t) >= 0;
}

// Picks the answer reader by the same two tests as SendLegRequest, past day and market 2 or above,
// so the two must change together. The history readers also receive the leg's previous close,
// since RequestLeg takes no snapshot for a past day.
void MINIZST_UNIT::ReadLegLine(int leg) {
  const StockInfo* s = m_pLeg[leg];
  if (!g_pHqProtocol || !s) return;
  CHqProtocol& p = *g_pHqProtocol;
  const bool ext = s->nMarket >= 2;
  ZstMinuteRec* out = m_LegMinutes[leg].data();
  if (m_lShownDay) {
    if (ext) p.GetDsHisMinuteLineAns(s, out, &m_LegQuote[leg].fPrevClose, m_lShownDay);
    else p.GetHisMinuteLineAns(s, out, &m_LegQuote[leg].fPrevClose, m_lShownDay);
  } else if (ext) {
    p.GetDsMinuteLineAns(s, out);
  } else {
    p.GetMinuteLineAns(s, out);
  }
}

// The raw index, which GetCurMinute clamps to the buffer. It depends on leg 0 only, so that leg's
// snapshot must be read first. On an extended security it also refreshes m_bWholeDay as a side
// effect.
int MINIZST_UNIT::CurMinuteIndex() {
  if (m_bExtSecurity) {
    m_bWholeDay = IsExtQuoteStale(m_pStock ? m_pStock->nMarket : 0, &m_LegExt[0], m_pExtTime) ? 1 : 0;
    return GetExtCurMinuteIndex(m_pExtTime, m_pStock ? m_pStock->nMarket : 0, m_bWholeDay);
  }
  return GetCurMinuteIndex(Sessions(), &m_LegQuote[0]);
}

// The buffers hold one day of minutes.
int MINIZST_UNIT::GetCurMinute() { return std::clamp(CurMinuteIndex(), 0, kZstMinutes); }

void MINIZST_UNIT::Repaint() { UnitProc(kUmPaint, 0, 0); }

const char* MINIZST_UNIT::ModeTitle() const { return m_nMode == 1 ? "价和图" : m_nMode == 2 ? "价差图" : ""; }

// The smallest price step for the leg decimals, clamped to the table: 2 decimals give 0.01, and 6
// would be treated as 4 and give 0.0001.
double MINIZST_UNIT::Tick() const {
  static const double kTicks[5] = {1, 0.1, 0.01, 0.001, 0.0001};
  return kTicks[std::clamp((int)m_nLegDecimals, 0, 4)];
}

// Unless keepData is set, all leg slots are wiped, including those beyond the new leg count. A leg
// with index -1 is passed over, while an index that cannot be resolved ends the call with 0 before
// decimals, mode and axis are worked out.
int MINIZST_UNIT::SetLegs(const QQClRecord& legs, BOOL keepData) {
  if (!keepData) {
    for (int i = 0; i < kMiniLegs; ++i) {
      m_pLeg[i] = nullptr;
      m_LegQuote[i] = CurrQuote{};
      m_LegExt[i] = ExtQuoteInfo{};
      std::fill(m_LegMinutes[i].begin(), m_LegMinutes[i].end(), ZstMinuteRec{});
    }
  }
  m_Legs = legs;
  int count = std::clamp((int)legs.legNum, 0, kMiniLegs);
  for (int i = 0; i < count; ++i)
    if (legs.legs[i].cp == 0xFF) {
      --count;
      break;
    }
  m_nLegCount = std::max(count, 0);
  for (int i = 0; i < m_nLegCount; ++i) {
    if (legs.legs[i].index == -1) continue;
    m_pLeg[i] = LookUp(legs.legs[i].index);
    if (!m_pLeg[i]) return 0;
  }
  m_nLegDecimals = m_pLeg[0] ? (short)m_pLeg[0]->nDecimals : 2;
  m_bExtended = legs.legs[0].index >= 20000 ? 1 : 0;
  // Mode 0 is a single leg, 1 is several legs on the same side, 2 is legs on differing sides.
  // Comparing neighbours is enough: sides 0, 0, 1 differ at the third leg and give mode 2.
  m_nMode = 0;
  if (m_nLegCount > 1) {
    m_nMode = 1;
    for (int i = 1; i < m_nLegCount; ++i)
      if (legs.legs[i].bs != legs.legs[i - 1].bs) {
        m_nMode = 2;
        break;
      }
  }
  // The wide right margin holds the percentage labels, which DrawLabels writes only in mode 0.
  m_nRightAxis = m_nMode == 0 ? 51 : 5;
  return 1;
}

// Writes the current quote into the newest minute slot. m_nMinuteCount and the leg's quote must be
// up to date before the call; with no minutes yet, nothing is touched.
void MINIZST_UNIT::UpdateLastMinute(int leg) {
  const int count = std::min(m_nMinuteCount, kZstMinutes);
  if (count < 1 || !m_pLeg[leg]) return;
  const int r = count - 1;
  std::vector<ZstMinuteRec>& m = m_LegMinutes[leg];
  CurrQuote& q = m_LegQuote[leg];
  m[(size_t)r].nMinute = (SHORT)BarIndexToMinute(r, 1, Sessions());
  // With no trade price the last known one stands in: the previous minute's, or the previous close
  // in the first minute. It is stored back in the quote, so later readers of fNow see it too.
  if (q.fNow < 0.00009f) q.fNow = count > 1 ? m[(size_t)r - 1].fPrice : q.fPrevClose;
  m[(size_t)r].fPrice = q.fNow;
  float avg = 0;
  if (m_pLeg[leg]->nMarket < 2) {
    avg = GetAvgPrice(m_pLeg[leg], &q, nullptr);
    // The index average is rescaled by previous close over fSellPrice[2]; the test also keeps the
    // division away from zero. A result under 0.1 is then replaced by the previous minute's
    // average.
    if (m_bIndex && q.fSellPrice[2] > 0.00009f) avg *= q.fPrevClose / q.fSellPrice[2];
    if (m_bIndex && avg < 0.1f && count > 1) avg = m[(size_t)r - 1].fAvgPrice;
  } else {
    // Volume-weighted average over the whole buffer so far. For 100 at 10 and 300 at 12 it is 4600
    // / 400 = 11.5. The newest price was stored above, so it takes part in the sum.
    double v = 0, pv = 0;
    for (int i = 0; i < count; ++i) {
      v += m[(size_t)i].dwVolume;
      pv += m[(size_t)i].dwVolume * (double)m[(size_t)i].fPrice;
    }
    avg = v > 0.00009 ? (float)(pv / v) : 0;
  }
  m[(size_t)r].fAvgPrice = avg;
}

// Both halves of a leg's exchange: send asks for the line, read unpacks an answer that has
// arrived. Either way the leg is cleared first, so no values of an earlier security or day survive
// in it. Each path ends in CalcScale.
void MINIZST_UNIT::RequestLeg(int leg, BOOL read, BOOL send) {
  if (leg < 0 || leg >= kMiniLegs) return;
  m_LegQuote[leg] = CurrQuote{};
  m_LegExt[leg] = ExtQuoteInfo{};
  std::vector<ZstMinuteRec>& m = m_LegMinutes[leg];
  std::fill(m.begin(), m.end(), ZstMinuteRec{});
  const SessionTable t = Sessions();
  if (m_lShownDay) {
    if (read) {
      // A past day is complete, so its count is the session length and does not depend on the
      // clock.
      m_nMinuteCount = std::clamp(m_nSessionMinutes, 0, kZstMinutes);
      ReadLegLine(leg);
    } else if (send) {
      SendLegRequest(leg, nullptr);
    }
  } else {
    // The snapshot must precede GetCurMinute, which may derive the minute from leg 0's quote, and
    // the gap filling below, which starts from the previous close.
    ReadLegSnapshot(leg);
    const int c = GetCurMinute();
    if (read) {
      ReadLegLine(leg);
      m_nMinuteCount = c;
    } else if (send && IsServerOnline()) {
      int count = c;
      SendLegRequest(leg, &count);
      if (count >= 1) {
        // Served from the local cache: nothing went out.
        m_nMinuteCount = std::min(count, kZstMinutes);
        m_bAnswered[leg] = 1;
        // From here the cached minutes are handled exactly like an answer from the server.
        read = TRUE;
      }
    }
    CurrQuote& q = m_LegQuote[leg];
    // Minute stamps are rebuilt from the slot number, because DrawLine and DrawInfoBox place bars
    // by nMinute and not by index.
    for (int i = 0; i < m_nMinuteCount; ++i) m[(size_t)i].nMinute = (SHORT)BarIndexToMinute(i, 1, t);
    // A missing previous close is replaced by the opening price, so the scale and percentages have
    // a base.
    if (q.fPrevClose < 0.00009f && q.fOpen > 0.00009f) q.fPrevClose = q.fOpen;
    if (m_nMinuteCount > 0) {
      auto fill = [&](int i, float price, float avg) {
        m[(size_t)i] = ZstMinuteRec{};
        m[(size_t)i].nMinute = (SHORT)BarIndexToMinute(i, 1, t);
        m[(size_t)i].fPrice = price;
        m[(size_t)i].fAvgPrice = avg;
      };
      // Minutes without a price repeat the one before: 10, 0, 0, 11 becomes 10, 10, 10, 11. The
      // first minute is seeded from the previous close, so the carry has a start. fill resets the
      // whole record, which leaves no stray volume in a filled minute.
      if (m[0].fPrice < 0.00009f) fill(0, q.fPrevClose, q.fPrevClose);
      if (m[0].fAvgPrice < 0.00009f) m[0].fAvgPrice = q.fPrevClose;
      for (int i = 1; i < std::min(c, m_nMinuteCount); ++i) {
        if (m[(size_t)i].fPrice < 0.00009f) fill(i, m[(size_t)i - 1].fPrice, m[(size_t)i - 1].fAvgPrice);
        if (m[(size_t)i].fAvgPrice < 0.00009f) m[(size_t)i].fAvgPrice = m[(size_t)i - 1].fAvgPrice;
      }
    }
    // -1 keeps the timer branch of UnitProc idle until this leg has been read; the real minute is
    // set further down.
    m_nTimerMinute = -1;
    if (!read) {
      m_nShown = m_nMinuteCount;
      CalcScale();
      return;
    }
    if (m_nMinuteCount > 0 && q.fNow > 0.00009f) UpdateLastMinute(leg);
    m_nTimerMinute = GetCurMinute();
  }
  m_nShown = m_nMinuteCount;
  CalcScale();
}

// Answers carry no leg number here, so each one is credited to the first leg still waiting. This
// works because legs are asked for in order and the next is requested only after the previous one
// is in.
void MINIZST_UNIT::OnLegAnswer() {
  for (int k = 0; k < m_nLegCount; ++k) {
    if (m_bAnswered[k]) continue;
    // Set before RequestLeg, because the CalcScale at its end returns early while any leg is
    // marked unanswered.
    m_bAnswered[k] = 1;
    RequestLeg(k, TRUE, FALSE);
    if (k + 1 < m_nLegCount && !m_bAnswered[k + 1]) RequestLeg(k + 1, FALSE, TRUE);
    return;
  }
}

// One leg gives its plain price. Otherwise each price is weighted by the leg's volume, and in mode
// 2 legs with a nonzero bs are subtracted. With volumes 1 and 2 at prices 50 and 20, mode 1 gives
// 90 and mode 2, second leg negative, gives 10. An index outside the buffer gives 0.
double MINIZST_UNIT::GetCombinedValue(int i) const {
  if (i < 0 || i >= kZstMinutes) return 0;
  double v = 0;
  for (int k = 0; k < std::max(m_nLegCount, 1) && k < kMiniLegs; ++k) {
    const double p = m_LegMinutes[k][(size_t)i].fPrice;
    if (m_nMode == 0) {
      v += p;
    } else {
      const double q = m_Legs.legs[k].volume;
      v += (m_nMode == 2 && m_Legs.legs[k].bs != 0 ? -1 : 1) * q * p;
    }
  }
  return v;
}

// Recomputes m_bAllAnswered, then centre and half range. While a leg is missing the old scale
// stays, since a partial sum would give a misleading range.
void MINIZST_UNIT::CalcScale() {
  m_bAllAnswered = 1;
  for (int k = 0; k < m_nLegCount; ++k)
    if (!m_bAnswered[k]) m_bAllAnswered = 0;
  if (!m_bAllAnswered) return;
  m_nMinTicks = (21 - UserSettings.ZSTVolScale) / 2 + (UserSettings.DenseZSTAxis ? 3 : 0);
  const int n = std::min(m_nShown, kZstMinutes);
  double hi = 0, lo = 0;
  for (int i = 0; i < n; ++i) {
    const double v = GetCombinedValue(i);
    // Both ends start from the first value and not from 0; otherwise 0 would stay inside the range
    // and flatten the line.
    if (i == 0) hi = lo = v;
    hi = std::max(hi, v);
    lo = std::min(lo, v);
  }
  const double prev = m_LegQuote[0].fPrevClose;
  // A single leg is centred on its previous close, so rises and falls are measured from the middle
  // line. Combined values use the midpoint of their range.
  m_dCentre = m_nMode == 0 && prev > 0.00009 ? prev : (hi + lo) * 0.5;
  const double tick = Tick();
  // The larger excursion plus ten ticks on both sides. Centre 10, high 10.30, low 9.90 and tick
  // 0.01 give max(0.40, 0.20) = 0.40.
  m_dHalf = std::max(std::fabs(hi - m_dCentre) + 10 * tick, std::fabs(lo - m_dCentre) + 10 * tick);
  // Ten ticks are already included, so this floor has an effect only when m_nMinTicks is above 10.
  if (UserSettings.ZSTAxis != 1) m_dHalf = std::max(m_dHalf, m_nMinTicks * tick);
}

// Counts trading minutes only, so breaks take no width. With segments 570-690 and 780-900, minute
// 800 is 120 + 20 = 140 of 240; minute 700, inside the break, stays at 120. The offset is held
// between 1 and the total, which keeps the point within the chart.
int MINIZST_UNIT::MinuteToX(int m) const {
  int offset = 0;
  for (int s = 0; s < m_nSegmentCount; ++s) {
    const int a = m_nSegments[s][0], b = m_nSegments[s][1];
    if (m > b) {
      offset += b - a;
      continue;
    }
    offset += std::max(m - a, 0);
    break;
  }
  if (m_lShownDay && m_pStock && m_pStock->nMarket < 2) ++offset;
  offset = std::max(offset, 1);
  const int total = std::max(m_nTotalMinutes, 1);
  return m_nLeft + (int)((long long)(m_nRight - m_nLeft) * std::min(offset, total) / total);
}

// Turns a pixel back into a clock minute by walking the segments. At 2 pixels per minute, x 262
// pixels right of the edge gives position 131; 130 remain, 120 fill the segment 570-690, and the
// rest lands at 780 + 10 = 790. Positions past the end give the last segment's end.
int MINIZST_UNIT::XToMinute(int x) const {
  const int b = (int)((x - m_nLeft) / std::max(m_dPixelsPerMinute, 0.0001) + 0.503);
  if (b <= 1) return m_nSegments[0][0];
  int left = b - 1;
  for (int s = 0; s < m_nSegmentCount; ++s) {
    const int len = m_nSegments[s][1] - m_nSegments[s][0];
    if (left <= len) return m_nSegments[s][0] + left;
    left -= len;
  }
  return m_nSegments[std::max(m_nSegmentCount - 1, 0)][1];
}

// Maps centre plus or minus half onto the chart height. With centre 10, half 0.5, top 20 and
// bottom 340, 10.25 lands at y 100, or at 260 when flipped. A half range of 0 is replaced by 1 to
// avoid dividing by zero.
int MINIZST_UNIT::ValueToY(double v) const {
  const double half = m_dHalf > 0 ? m_dHalf : 1;
  const double d = g_ZstShared.bFlip ? half + v - m_dCentre : half + m_dCentre - v;
  return m_nTop + (int)((m_nBottom - m_nTop) * d / (2 * half));
}

// A past day no longer changes, and a missing leg would spoil the combined line, so both cases
// return. All snapshots are read before the minute count, and the count before the last minutes
// are written, because each step uses the one before.
void MINIZST_UNIT::Refresh() {
  if (m_lShownDay > 0 || !m_bAllAnswered) return;
  for (int k = 0; k < m_nLegCount; ++k) {
    ReadLegSnapshot(k);
    CurrQuote& q = m_LegQuote[k];
    if (q.fPrevClose < 0.00009f && q.fOpen > 0.00009f) q.fPrevClose = q.fOpen;
  }
  m_nMinuteCount = GetCurMinute();
  for (int k = 0; k < m_nLegCount; ++k) UpdateLastMinute(k);
  m_nShown = m_nMinuteCount;
  CalcScale();
  Repaint();
}

// Kinds are 0 left, 1 right, 2 home, 3 end. m_nKeyPos is a 1-based minute position within the
// shown minutes, and cursor mode is switched on first because ShowCursor shows the crosshair only
// in that mode.
void MINIZST_UNIT::MoveCursor(int kind, int step) {
  if (!m_bCursorMode) {
    m_bCursorMode = 1;
    Repaint();
  }
  const int b = std::max(m_nShown, 1);
  // The first key after a mouse move starts from the crosshair's pixel position, since the mouse
  // handler clears m_bKeyValid.
  if (!m_bKeyValid) {
    m_nKeyPos = (int)((m_nCrossX - m_nLeft) / std::max(m_dPixelsPerMinute, 0.0001)) + 1;
    m_bKeyValid = 1;
  }
  m_nKeyPos = std::clamp(m_nKeyPos, 1, b);
  switch (kind) {
    case 2: m_nKeyPos = 1; break;     // Home
    case 3: m_nKeyPos = b; break;     // End
    case 0:                            // Left
      if (m_bCrossShown) {
        // Running off either end jumps to the opposite end and does not carry the remainder:
        // position 3 of 10 with step 5 gives -2, hence 10.
        m_nKeyPos -= step;
        if (m_nKeyPos <= 0) m_nKeyPos = b;
      } else {
        m_nKeyPos = b;
      }
      break;
    default:                           // Right
      if (m_bCrossShown) {
        m_nKeyPos += step;
        if (m_nKeyPos > b) m_nKeyPos = 1;
      } else {
        m_nKeyPos = 1;
      }
      break;
  }
  int x = (int)(m_nKeyPos * m_dPixelsPerMinute) + m_nLeft;
  // With less than one pixel per minute the product above truncates to the left edge, where Draw
  // shows no crosshair, so Home is moved at least one pixel inside.
  if (kind == 2) x = m_nLeft + std::max(1, (m_nRight - m_nLeft) / std::max(m_nTotalMinutes, 1));
  const int i = std::clamp(m_nKeyPos - 1, 0, kZstMinutes - 1);
  ShowCursor(x, ValueToY(GetCombinedValue(i)));
}

// Outside cursor mode only x and the time tag follow the pointer; y is ignored and no crosshair
// appears.
void MINIZST_UNIT::ShowCursor(int x, int y) {
  if (m_bCursorMode) {
    m_nCrossX = x;
    m_nCrossY = y;
    m_bCrossShown = 1;
  }
  m_nCrossX = x;
  m_bTimeTag = 1;
  Repaint();
}

// Cursor mode itself stays on, so the crosshair returns when the pointer re-enters the chart. With
// no time tag showing, there is no repaint.
void MINIZST_UNIT::HideCursor() {
  if (m_bCursorMode && m_bCrossShown) {
    m_bCrossShown = 0;
    m_nCrossX = m_nCrossY = 0;
  }
  if (m_bTimeTag) {
    m_bTimeTag = 0;
    Repaint();
  }
}

LRESULT MINIZST_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The legs come from the global CurQQCl and not from the message, so it must be filled first;
  // wParam 1 keeps the data already loaded. Both this and the security query are handled ahead of
  // PaintWithoutSecurity, which can end a message early.
  if (message == kMsgOptionLegs) {
    SetLegs(CurQQCl, wParam == 1);
    return 1;
  }
  if (message == kUmGetSecurity) return m_nLegCount > 0 ? CurQQCl.legs[0].index : -1;
  if (LRESULT result = 0; PaintWithoutSecurity(this, message, wParam, lParam, &result)) return result;
  switch (message) {
    case kUmPaint:
      PaintAfterRequest(this, wParam, lParam, [this](CDC* dc) {
        g_DrawToolkit.FillBar(dc, &m_rcLocal, 6);
        dc->SetBkMode(TRANSPARENT);
        CFont* of = g_DrawToolkit.SelectFont(dc, 1);
        CPen* op = g_DrawToolkit.SelectPen(dc, 0);
        Draw(dc);
        g_DrawToolkit.RestorePen(dc, op);
        g_DrawToolkit.RestoreFont(dc, of);
      });
      return 1;
    case kUmRequestData:
      for (int& a : m_bAnswered) a = 0;
      if (wParam == 0) {
        RequestLeg(0, FALSE, TRUE);
        // Goes on only while the leg just asked for came from the cache. The first leg that needs
        // the server stops the loop, and OnLegAnswer continues from its answer.
        for (int k = 0; k + 1 < m_nLegCount && m_bAnswered[k]; ++k) RequestLeg(k + 1, FALSE, TRUE);
      }
      Repaint();
      return 1;
    case kUmAnswer:
      if (wParam >= 100) return 1;
      if (wParam == 0 && m_nLegCount > 0) OnLegAnswer();
      Repaint();
      return 1;
    case kUmQuoteChanged:
      return UnitProc(kUmDataArrived, 0, 0);
    case kUmDataArrived:
      Refresh();
      return 1;
    case kUmTimer:
      // Refreshes only when the minute has moved on, so new minutes appear even if no quote
      // arrives.
      if (wParam == kTimer5s && m_nTimerMinute != -1) {
        const int now = GetCurMinute();
        if (now > m_nTimerMinute) {
          m_nTimerMinute = now;
          UnitProc(kUmDataArrived, 0, 0);
          SendToView(kUmGetCommId, 0, 0);
        }
      }
      return 1;
    case kUmKeyDown: {
      if (m_nStyle >= 50) return CUnitBase::UnitProc(message, wParam, lParam);
      const int key = (int)wParam;
      if (key == kVkEscape) {
        // Escape is taken only while the crosshair is showing; it also leaves cursor mode, unlike
        // HideCursor.
        if (!m_bCrossShown) return 0;
        m_bCursorMode = m_bCrossShown = 0;
        Repaint();
        return 1;
      }
      const int step = (GetKeyState(kVkControl) & 0x8000) ? 5 : 1;
      if (key == kVkEnd) MoveCursor(3, step);
      else if (key == kVkHome) MoveCursor(2, step);
      else if (key == kVkLeft) MoveCursor(0, step);
      else if (key == kVkRight) MoveCursor(1, step);
      return CUnitBase::UnitProc(message, wParam, lParam);
    }
    case kUmMouseFirst: {
      m_bKeyValid = 0;
      // The SHORT casts keep negative coordinates negative before the shift into the unit's own
      // space.
      const int x = (SHORT)LOWORD(lParam) - m_rcUnit.left, y = (SHORT)HIWORD(lParam) - m_rcUnit.top;
      if (x == m_nLastMouseX && y == m_nLastMouseY) return 1;
      const bool first = m_nLastMouseX < 0;
      const bool atLeft = m_nLastMouseX == m_nLeft;
      m_nLastMouseX = x;
      m_nLastMouseY = y;
      // The first move only records the position, so the time tag does not appear until the
      // pointer moves again.
      if (first || atLeft) return 1;
      if (x > m_nLeft && x < m_nRight && y > m_nTop && y < m_nBottom) ShowCursor(x, y);
      else HideCursor();
      return 1;
    }
    case kMsgHideCursor:
      HideCursor();
      return 1;
    case kUmMouseFirst + 3: {   // double click
      const int x = (SHORT)LOWORD(lParam) - m_rcUnit.left, y = (SHORT)HIWORD(lParam) - m_rcUnit.top;
      if (x > m_nLeft && x < m_nRight && y > m_nTop && y < m_nBottom) {
        const int old = m_bCursorMode;
        m_bCursorMode = m_bCrossShown = !old;
        m_nCrossX = x;
        m_nCrossY = y;
        Repaint();
      }
      return 1;
    }
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}

// ---- Painting.

void MINIZST_UNIT::LayoutFrame() {
  // Sets the geometry that MinuteToX, XToMinute and ValueToY depend on. It runs on each full
  // paint, so key and mouse handling between paints works with the layout last drawn.
  const int width = m_rcLocal.Width(), height = m_rcLocal.Height();
  m_nLeftAxis = 55;
  m_nRightAxis = m_nMode == 0 ? 51 : 5;
  m_nTop = 20;
  m_nLeft = 55;
  m_nRight = width - m_nRightAxis;
  m_nBottom = height - 18;
  m_nCentreY = m_nTop + (m_nBottom - m_nTop) / 2;
  // Rows per half of the chart: a height of 320 gives 10, limited to 7.
  m_nGridRows = std::clamp((m_nBottom - m_nTop) / 32, 1, 7);
  // The time segments: the extended market's time table, else the base's sessions.
  m_nSegmentCount = 0;
  for (int i = 0; i < 4; ++i) {
    const int a = m_Sessions[i][0], b = m_Sessions[i][1];
    // Unused sessions are dropped, but the first is kept whatever it holds, so m_nSegments[0] is
    // always filled.
    if (i > 0 && (a == 0 || a == b)) continue;
    m_nSegments[m_nSegmentCount][0] = a;
    m_nSegments[m_nSegmentCount][1] = b;
    ++m_nSegmentCount;
  }
  m_nTotalMinutes = 0;
  for (int s = 0; s < m_nSegmentCount; ++s) m_nTotalMinutes += m_nSegments[s][1] - m_nSegments[s][0];
  m_dPixelsPerMinute = (double)(m_nRight - m_nLeft) / std::max(m_nTotalMinutes, 1);
}

void MINIZST_UNIT::DrawFrame(CDC* dc) {
  const int width = m_rcLocal.Width(), height = m_rcLocal.Height();
  dc->MoveTo(55, 20);
  dc->LineTo(m_nRight, 20);
  dc->MoveTo(55, m_nTop);
  dc->LineTo(55, m_nBottom);
  dc->MoveTo(m_nRight, 0);
  dc->LineTo(m_nRight, height);
  dc->MoveTo(0, m_nBottom);
  dc->LineTo(width, m_nBottom);
  const COLORREF grid = Scheme(1);
  for (int i = 1; i <= m_nGridRows; ++i) {
    const int ya = m_nTop + (m_nCentreY - m_nTop) * i / m_nGridRows;
    const int yb = m_nCentreY + (m_nBottom - m_nCentreY) * i / m_nGridRows;
    g_DrawToolkit.DrawDotLine(dc, m_nLeft, ya, m_nRight, ya, grid, 3);
    g_DrawToolkit.DrawDotLine(dc, m_nLeft, yb, m_nRight, yb, grid, 3);
  }
  dc->MoveTo(m_nLeft, m_nCentreY + 1);
  dc->LineTo(m_nRight, m_nCentreY + 1);
  // Dotted minute grid; solid lines at the segment boundaries.
  int step = m_nStyle < 50 ? 30 : 60;
  if (m_nTotalMinutes >= 960) step *= 4;
  else if (m_nTotalMinutes >= 480) step *= 2;
  int k = 0;
  for (int s = 0; s < m_nSegmentCount; ++s) {
    const int len = m_nSegments[s][1] - m_nSegments[s][0];
    // j stops short of len, leaving the segment's end to the solid boundary line below.
    for (int j = step; j < len; j += step) {
      const int x = m_nLeft + (int)((long long)(m_nRight - m_nLeft) * (k + j) / std::max(m_nTotalMinutes, 1));
      g_DrawToolkit.DrawDotLine(dc, x, m_nTop, x, m_nBottom, grid, 3);
    }
    k += len;
    if (s + 1 < m_nSegmentCount) {
      const int x = m_nLeft + (int)((long long)(m_nRight - m_nLeft) * k / std::max(m_nTotalMinutes, 1));
      dc->MoveTo(x, m_nTop);
      dc->LineTo(x, m_nBottom);
    }
  }
  // The legend.
  const double prev = m_LegQuote[0].fPrevClose;
  if (m_nMode != 0) {
    const CSize t = g_DrawToolkit.TextOutAlignF(dc, 62, 2, Scheme(9), 0, "%s", ToTradStr(ModeTitle()));
    const double last = GetCombinedValue(std::clamp(m_nShown - 1, 0, kZstMinutes - 1));
    g_DrawToolkit.TextOutAlignF(dc, 55 + (int)t.cx + 19, 2, Scheme(9), 0, "%s",
                                (const char*)FloatToStr((float)last, m_nLegDecimals));
  } else if (m_nStyle < 51 && m_pLeg[0]) {
    char name[64] = {};
    GetStockName(name, sizeof name, m_pLeg[0]);
    const CSize t = g_DrawToolkit.TextOutAlignF(dc, 57, 2, Scheme(9), 0, "%s ", name);
    int x = 57 + (int)t.cx + 4;
    // Before the first trade the previous close stands in, so the change reads 0.00%.
    const double now = m_LegQuote[0].fNow > 0.00009f ? m_LegQuote[0].fNow : prev;
    if (m_dCentre > 0.00009 && m_nRight - x > 40) {
      const CSize p = g_DrawToolkit.DrawNumberVsRef(dc, x, 2, now, prev, m_nLegDecimals, 0);
      x += (int)p.cx + 6;
    }
    if (prev > 0.00009 && m_nRight - x > 35) {
      char pct[32];
      std::snprintf(pct, sizeof pct, "%.2f%%", (now - prev) / prev * 100);
      const CSize p = g_DrawToolkit.TextOutAlignF(dc, x, 2, Scheme(g_DrawToolkit.CompareSlot(now, prev, m_nLegDecimals)), 0,
                                                  "%s", pct);
      x += (int)p.cx + 6;
    }
  }
}

void MINIZST_UNIT::DrawLabels(CDC* dc) {
  const double half = m_dHalf, prev = m_LegQuote[0].fPrevClose;
  const double step = half / std::max(m_nGridRows, 1);
  const double ref = m_nMode == 0 ? prev : 0;
  // Has to follow the same flip as ValueToY, or the labels would contradict the line.
  const int sign = g_ZstShared.bFlip ? -1 : 1;
  auto row = [&](int y, double v) {
    if (m_nStyle <= 50)
      g_DrawToolkit.DrawNumberVsRef(dc, 0, y - 7, v, ref, m_nLegDecimals, 52);
    if (m_nMode == 0 && prev > 0.00009) {
      char t[32];
      // The percentage is unsigned; the colour shows the direction. A label of 9.80 against 10.00
      // reads 2.00%.
      std::snprintf(t, sizeof t, "%6.2f%%", std::fabs(v - prev) / prev * 100);
      g_DrawToolkit.TextOutAlignF(dc, m_nRight + 3, y - 7, Scheme(g_DrawToolkit.CompareSlot(v, prev, m_nLegDecimals)), 0,
                                  "%s", t);
    }
  };
  row(m_nCentreY, m_dCentre);
  // Fills the upper half from the top down and the lower half from the centre down. With 4 rows
  // and half range 0.4 the top label is centre + 0.4 and the bottom one centre - 0.4; the centre
  // itself is drawn above.
  for (int i = 0; i < m_nGridRows; ++i) {
    row(m_nTop + (m_nCentreY - m_nTop) * i / m_nGridRows, m_dCentre + sign * (m_nGridRows - i) * step);
    row(m_nCentreY + (m_nBottom - m_nCentreY) * (i + 1) / m_nGridRows, m_dCentre - sign * (i + 1) * step);
  }
  if (m_nStyle < 50) {
    // Time labels every second grid line, ending at it.
    int labelStep = 60;
    if (m_nTotalMinutes >= 960) labelStep *= 2;
    int k = 0;
    for (int s = 0; s < m_nSegmentCount; ++s) {
      const int len = m_nSegments[s][1] - m_nSegments[s][0];
      for (int j = labelStep; j <= len; j += labelStep) {
        const int x = m_nLeft + (int)((long long)(m_nRight - m_nLeft) * (k + j) / std::max(m_nTotalMinutes, 1));
        const int m = m_nSegments[s][0] + j;
        // The modulo wraps sessions that run past midnight: minute 1500 is shown as 01:00.
        g_DrawToolkit.TextOutAlignF(dc, x - 40, m_nBottom + 1, Scheme(2), 40, "%02d:%02d", m / 60 % 24, m % 60);
      }
      k += len;
    }
    if (m_bTimeTag) {
      const int m = XToMinute(m_nCrossX);
      g_DrawToolkit.FillBar(dc, m_nCrossX - 40, m_nBottom + 1, m_nCrossX, m_nBottom + 17, 5);
      g_DrawToolkit.TextOutAlignF(dc, m_nCrossX - 40, m_nBottom + 1, Scheme(9), 38, "%02d:%02d", m / 60 % 24, m % 60);
    }
  }
}

void MINIZST_UNIT::DrawLine(CDC* dc) {
  CPen* op = g_DrawToolkit.SelectPen(dc, 10);
  const int n = std::min(m_nShown, kZstMinutes);
  bool started = false;
  int px = 0, py = 0;
  for (int i = 0; i < n; ++i) {
    const int minute = m_LegMinutes[0][(size_t)i].nMinute;
    // Bars stamped before the first session are left out, and the line starts at the first bar
    // that qualifies.
    if (minute < m_nSegments[0][0]) continue;
    int x = MinuteToX(minute);
    const int y = ValueToY(GetCombinedValue(i));
    if (started) {
      // When a bar would step back in time, the previous point is pulled to the new x, giving a
      // vertical stroke and not a line running backwards.
      if (x < px) x = px = std::clamp(x, m_nLeft, m_nRight);
      dc->MoveTo(px, py);
      dc->LineTo(x, y);
    }
    started = true;
    px = x;
    py = y;
  }
  g_DrawToolkit.RestorePen(dc, op);
}

void MINIZST_UNIT::DrawInfoBox(CDC* dc, int x) {
  if (!m_bAllAnswered && IsServerOnline()) return;
  CFont* of = g_DrawToolkit.SelectFont(dc, 3);
  g_DrawToolkit.FillBar(dc, 0, 0, 54, m_nBottom - 1, 6);
  const int minute = XToMinute(x);
  // Finds the first bar at or after the cursor's minute, stopping at the last bar shown, so a
  // cursor to the right of the line reads the newest minute.
  int i = 0;
  while (i + 1 < m_nShown && m_LegMinutes[0][(size_t)i].nMinute < minute) ++i;
  int y = 2;
  auto pair = [&](const char* label, const char* value, COLORREF c) {
    g_DrawToolkit.TextOutAlignF(dc, 1, y, Scheme(9), 0, "%s", ToTradStr(label));
    y += 16;
    g_DrawToolkit.TextOutAlignF(dc, 0, y, c, 53, "%s", value);
    y += 18;
  };
  char t[32];
  std::snprintf(t, sizeof t, "%02d:%02d", minute / 60 % 24, minute % 60);
  pair("时间", t, Scheme(5));
  const double v = m_nMode == 0 ? m_LegMinutes[0][(size_t)i].fPrice : GetCombinedValue(i);
  const double prev = m_LegQuote[0].fPrevClose;
  const double ref = m_nMode == 0 ? prev : 0;
  pair(m_nMode == 0 ? "价位" : m_nMode == 1 ? "价和值" : "价差值", (const char*)FloatToStr((float)v, m_nLegDecimals),
       Scheme(g_DrawToolkit.CompareSlot(v, ref, m_nLegDecimals)));
  if (m_nMode == 0) {
    const double avg = m_LegMinutes[0][(size_t)i].fAvgPrice;
    pair(m_bIndex ? "不加权" : "均价", (const char*)FloatToStr((float)avg, m_nLegDecimals),
         Scheme(g_DrawToolkit.CompareSlot(avg, prev, m_nLegDecimals)));
    pair("涨跌", (const char*)FloatToStr(v > 0 ? (float)(v - prev) : 0.0f, m_nLegDecimals),
         Scheme(g_DrawToolkit.CompareSlot(v, prev, m_nLegDecimals)));
    if (v > 0.00009 && prev > 0.00009) {
      std::snprintf(t, sizeof t, "%.2f%%", (v - prev) / prev * 100);
      pair("涨幅", t, Scheme(g_DrawToolkit.CompareSlot(v, prev, m_nLegDecimals)));
    }
  }
  g_DrawToolkit.RestoreFont(dc, of);
  // The border is drawn last because its height depends on how many pairs were written.
  dc->MoveTo(0, 0);
  dc->LineTo(54, 0);
  dc->LineTo(54, y);
  dc->LineTo(0, y);
  dc->LineTo(0, 0);
}

void MINIZST_UNIT::DrawCross(CDC* dc) {
  // The crosshair in XOR of the background and the chart text.
  const int old = dc->SetROP2(R2_XORPEN);
  // XOR of this colour over a background pixel gives the text colour: 0x202020 ^ 0xFFFFFF is
  // 0xDFDFDF, and 0x202020 ^ 0xDFDFDF is 0xFFFFFF.
  const COLORREF c = Scheme(0) ^ Scheme(9);
  g_DrawToolkit.DrawLineEx(dc, m_nCrossX, m_nTop, m_nCrossX, m_nBottom, c, PS_SOLID, 1);
  g_DrawToolkit.DrawLineEx(dc, m_nLeft, m_nCrossY, m_nRight, m_nCrossY, c, PS_SOLID, 1);
  // The old drawing mode must be back before the information box, or its border would be XORed as
  // well.
  dc->SetROP2(old);
  DrawInfoBox(dc, m_nCrossX);
}

void MINIZST_UNIT::Draw(CDC* dc) {
  const int width = m_rcLocal.Width(), height = m_rcLocal.Height();
  if (!dc) return;
  if (width < 126 || height < 58) {
    m_bBigEnough = 0;
    dc->MoveTo(0, 0);
    dc->LineTo(0, height);
    return;
  }
  m_bBigEnough = 1;
  if (!m_pLeg[0]) return;
  m_dHalfPainted = m_dHalf;
  LayoutFrame();
  DrawFrame(dc);
  // A single leg without a usable centre has no scale to show, so only the frame and legend are
  // painted.
  if (m_nMode == 0 && m_dCentre < 0.00009) return;
  DrawLabels(dc);
  if (m_bAllAnswered) DrawLine(dc);
  if (m_bCrossShown && m_nCrossX > m_nLeft && m_nCrossX < m_nRight && m_nCrossY > m_nTop && m_nCrossY < m_nBottom)
    DrawCross(dc);
}
