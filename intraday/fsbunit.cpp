// FSB_UNIT: the per-minute trade table of today (kept current from pushed quotes and the view's
// timer at each new minute) or of a past day, its paging keys and painting.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/datacache.h"
#include "datastore/sync/dshelpers.h"
#include "intraday/tradetables.h"
#include "platform/gdi/gdi.h"
#include "toolkit/drawtoolkit.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

namespace {

constexpr int kRowHeight = 18, kGroupWidth = 380;

COLORREF Scheme(int slot) { return g_DrawToolkit.GetSchemeColor(slot); }

}  // namespace

// The snapshot of g_bClosedDay taken here stands for an ordinary security. For an extended one
// CurMinuteIndex works the flag out again at each call.
FSB_UNIT::FSB_UNIT(const UnitCreateInfo* info) : CTradeTableBase(info) { m_bWholeDay = g_bClosedDay ? 1 : 0; }

SessionTable FSB_UNIT::Sessions() const {
  SessionTable t{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 2; ++j) t.sTime[i][j] = (short)m_Sessions[i][j];
  return t;
}

// Asks for the minutes of the shown day. kUmGetCommId has to go first: the owning view answers it
// by putting its requester id into g_CurRequest, as CHisDlg does. The answer kind then packs the
// slot with `sub`, and OnAnswer of that dialog splits it again to find the unit. For today,
// `count` goes in as the number of minutes wanted and may come back changed, and a negative result
// of the protocol call counts as failure.
BOOL FSB_UNIT::SendLineRequest(int sub, int* count) {
  SendToView(kUmGetCommId, 0, 0);
  g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, sub);
  if (!g_pHqProtocol || !m_pStock) return FALSE;
  CHqProtocol& p = *g_pHqProtocol;
  // A past day does not use `count`, so RequestData passes null for it.
  if (m_lShownDay) return m_bExtSecurity ? p.ReqDsHisMinuteLine(m_pStock, m_lShownDay) : p.ReqHisMinuteLine(m_pStock, m_lShownDay);
  if (m_bExtSecurity) return p.ReqDsMinuteLine(m_pStock, count, m_ExtQuote.lTradeDate) >= 0;
  const SessionTable t = Sessions();
  return p.ReqMinuteLine(m_pStock, count, m_Minutes.data(), &t) >= 0;
}

// Decodes the answer straight into m_Minutes, so the buffer must be cleared beforehand.
// `prevClose` is filled for a past day alone; the readers of today's line do not take it, since
// that close comes with the snapshot.
int FSB_UNIT::ReadLine(bool pastDay, float* prevClose) {
  if (!g_pHqProtocol || !m_pStock) return 0;
  CHqProtocol& p = *g_pHqProtocol;
  if (pastDay)
    return m_bExtSecurity ? p.GetDsHisMinuteLineAns(m_pStock, m_Minutes.data(), prevClose, m_lShownDay)
                          : p.GetHisMinuteLineAns(m_pStock, m_Minutes.data(), prevClose, m_lShownDay);
  return m_bExtSecurity ? p.GetDsMinuteLineAns(m_pStock, m_Minutes.data()) : p.GetMinuteLineAns(m_pStock, m_Minutes.data());
}

// For an extended security this also renews m_bWholeDay, which UpdateLastMinute tests. The index
// therefore has to be taken before the last minute is updated, as RequestData and Refresh do. The
// result is not limited to the buffer; GetCurMinute does that.
int FSB_UNIT::CurMinuteIndex() {
  if (m_bExtSecurity) {
    m_bWholeDay = IsExtQuoteStale(m_pStock ? m_pStock->nMarket : 0, &m_ExtQuote, m_pExtTime) ? 1 : 0;
    return GetExtCurMinuteIndex(m_pExtTime, m_pStock ? m_pStock->nMarket : 0, m_bWholeDay);
  }
  return GetCurMinuteIndex(Sessions(), &m_Quote);
}

BOOL FSB_UNIT::ReadCache() {
  LONG value = 0;
  return m_pStock && ReadZstCache(m_pStock, m_pStock->nMarket, reinterpret_cast<BYTE*>(m_Minutes.data()), 0, &value, 0);
}

int FSB_UNIT::GetCurMinute() {
  // The buffer holds one day of minutes.
  return std::clamp(CurMinuteIndex(), 0, kZstMinutes);
}

// Rebuilds the table from nothing. `read` means an answer is waiting to be decoded, `send` that
// one should be asked for. While a request is under way the row count stays 0, and the later
// kUmAnswer calls this again with `read` set.
void FSB_UNIT::RequestData(BOOL read, BOOL send) {
  m_Quote = CurrQuote{};
  m_ExtQuote = ExtQuoteInfo{};
  std::fill(m_Minutes.begin(), m_Minutes.end(), ZstMinuteRec{});
  m_nMinuteCount = m_nPageRows = m_nFirstRow = 0;
  const bool index = m_bIndex != 0;
  if (m_lShownDay) {
    // A past day is complete, so its row count is the full session length and does not depend on
    // the clock.
    const int n = std::clamp(m_nSessionMinutes, 0, kZstMinutes);
    if (read) {
      m_nMinuteCount = n;
      ReadLine(true, &m_Quote.fPrevClose);
    } else if (send) {
      SendLineRequest(0, nullptr);
    }
    // After the division an index record counts ten-thousands of amount, the unit that
    // UpdateLastMinute (fAmount * 0.0001) and Draw (times 10000) work in. A raw 25000 becomes 250
    // and is drawn as an amount of 2,500,000.
    if (index)
      for (int i = 0; i < n; ++i) m_Minutes[(size_t)i].dwVolume /= 100;
  } else {
    // The snapshot comes before the minute index, because the index is derived from the quote just
    // read.
    ReadSnapshot(&m_Quote, &m_ExtQuote);
    int c = GetCurMinute();
    bool decoded = false;
    if (read) {
      ReadLine(false, nullptr);
      m_nMinuteCount = c;
      decoded = true;
    } else if (!Online()) {
      if (ReadCache()) {
        m_nMinuteCount = c;
        decoded = true;
      }
    } else if (send) {
      c = GetCurMinute();
      int count = c;
      SendLineRequest(m_bExtSecurity ? 1 : 0, &count);
      if (count >= 1) {
        // Served from the local cache: nothing went out.
        m_nMinuteCount = std::min(count, kZstMinutes);
        decoded = true;
        // Refresh does nothing until this flag is set. No kUmAnswer will follow a line served
        // locally, so it is set here.
        m_bAnswered = 1;
      }
    }
    const SessionTable t = Sessions();
    // The stamps are computed from the row position, so they agree with the sessions whatever the
    // source of the records.
    for (int i = 0; i < m_nMinuteCount; ++i) m_Minutes[(size_t)i].nMinute = (SHORT)BarIndexToMinute(i, 1, t);
    // The previous close is the reference for colours, changes and the filling below, so a missing
    // one is replaced by the open.
    if (m_Quote.fPrevClose < 0.0001f && m_Quote.fOpen > 0.0001f) m_Quote.fPrevClose = m_Quote.fOpen;
    if (decoded && m_nMinuteCount > 0) {
      // Minutes without trades repeat the last price; a day without any the previous close.
      auto fill = [&](int i, float price, float avg) {
        ZstMinuteRec& r = m_Minutes[(size_t)i];
        // Clearing the whole record also sets its volume to zero. Price and average arrive by
        // value, so clearing cannot disturb them.
        r = ZstMinuteRec{};
        r.nMinute = (SHORT)BarIndexToMinute(i, 1, t);
        r.fPrice = price;
        r.fAvgPrice = avg;
      };
      if (m_Minutes[0].fPrice < 0.0001f) fill(0, m_Quote.fPrevClose, m_Quote.fPrevClose);
      // The upward order carries a price across a run of empty minutes: with 3, 4 and 5 empty, 3
      // copies 2, then 4 copies the filled 3, and so on.
      for (int i = 1; i < std::min(c, m_nMinuteCount); ++i)
        if (m_Minutes[(size_t)i].fPrice < 0.0001f)
          fill(i, m_Minutes[(size_t)i - 1].fPrice, m_Minutes[(size_t)i - 1].fAvgPrice);
    }
    // This must precede UpdateLastMinute, which subtracts the sum of these volumes from a total in
    // the scaled unit.
    if (index)
      for (int i = 0; i < m_nMinuteCount; ++i) m_Minutes[(size_t)i].dwVolume /= 100;
    if (decoded && m_nMinuteCount >= 1) UpdateLastMinute();
  }
  // The starting level for kUmQuoteChanged, which refreshes the table when the volume rises above
  // it.
  m_dRefVolume = GetPackedVolume(m_bExtSecurity, &m_Quote);
  m_nRowCount = m_nMinuteCount;
  m_nLastRow = m_nMinuteCount - 1;
}

// Rebuilds the newest minute from the snapshot. Its volume is the day's total less the sum of the
// earlier rows: a total of 5000 with 4800 before it leaves 200. A finished day is left as it was
// decoded.
void FSB_UNIT::UpdateLastMinute() {
  if (m_bWholeDay || m_nMinuteCount < 1 || !m_pStock) return;
  const int r = std::min(m_nMinuteCount, kZstMinutes) - 1;
  ZstMinuteRec& rec = m_Minutes[(size_t)r];
  rec.nMinute = (SHORT)BarIndexToMinute(r, 1, Sessions());
  // Without a current price the minute before supplies one, or the previous close in the first
  // minute. It is stored in m_Quote too, so the average below is computed from the same price.
  if (m_Quote.fNow < 0.0001f) m_Quote.fNow = r >= 1 ? m_Minutes[(size_t)r - 1].fPrice : m_Quote.fPrevClose;
  rec.fPrice = m_Quote.fNow;
  float avg = GetAvgPrice(m_pStock, &m_Quote, nullptr);
  // The test on the divisor keeps an index without that figure at its unscaled average.
  if (m_bIndex && m_Quote.fSellPrice[2] > 0.0001f) avg *= m_Quote.fPrevClose / m_Quote.fSellPrice[2];
  rec.fAvgPrice = avg;
  double s = 0;
  for (int i = 0; i < r; ++i) s += m_Minutes[(size_t)i].dwVolume;
  const double total = m_bIndex ? m_Quote.fAmount * 0.0001 : GetPackedVolume(m_bExtSecurity, &m_Quote);
  // The lower bound of 0 matters because dwVolume is unsigned: a snapshot that lags behind the
  // decoded minutes would give a negative difference.
  rec.dwVolume = (DWORD)std::max(total - s, 0.0);
}

// Brings the table up to the present without a new request, rewriting the last minute alone.
// m_nLastRow returns to the newest minute, so a table that was paged back jumps to its end.
void FSB_UNIT::Refresh() {
  if (!IsToday() || !m_bAnswered) return;
  ReadSnapshot(&m_Quote, &m_ExtQuote);
  m_nMinuteCount = GetCurMinute();
  if (m_Quote.fPrevClose < 0.0001f && m_Quote.fOpen > 0.0001f) m_Quote.fPrevClose = m_Quote.fOpen;
  UpdateLastMinute();
  m_nRowCount = m_nMinuteCount;
  m_nPageRows = m_nFirstRow = 0;
  m_nLastRow = m_nMinuteCount - 1;
  Repaint();
}

LRESULT FSB_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (TableProc(message, wParam, lParam, kFsbCompactStyle, &result)) return result;
  switch (message) {
    case kUmAnswer:
      m_bAnswered = 1;
      RequestData(TRUE, FALSE);
      Repaint();
      return 1;
    case kUmDataArrived:
      Refresh();
      return 1;
    case kUmQuoteChanged: {
      if (!IsOwnSecurity((int)wParam)) return 1;
      ReadSnapshot(&m_Quote, &m_ExtQuote);
      const double v = GetPackedVolume(m_bExtSecurity, &m_Quote);
      // A quote that leaves the volume unchanged, such as a change in the order book, updates
      // m_Quote but causes no repaint. The mark moves up with each rise.
      if (v > m_dRefVolume) {
        m_dRefVolume = v;
        UnitProc(kUmDataArrived, 0, 0);
      }
      return 1;
    }
    case kUmTimer:
      // The index is capped before the comparison. Uncapped, it could stay above a full table's
      // row count and cause a refresh at each timer message.
      if (IsToday() && std::min(CurMinuteIndex(), kZstMinutes) > m_nMinuteCount) UnitProc(kUmDataArrived, 0, 0);
      return 1;
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}

// Painting also settles the paging state: m_nPageRows follows from the panel's size, and
// m_nFirstRow is counted back from m_nLastRow.
void FSB_UNIT::Draw(CDC* dc) {
  const int width = m_rcLocal.Width(), height = m_rcLocal.Height();
  if (!dc || height < 20 || !m_pStock) return;
  const bool index = m_bIndex != 0;
  const double prev = m_Quote.fPrevClose;
  // The time label: today the minute's start (the record's stamp less one), a past day the stamp.
  auto label = [&](ZstMinuteRec& r) {
    // 780 is 13:00 and 690 is 11:30, so a minute stamped with the afternoon's opening is labelled
    // as the end of the morning. The record itself is changed, and later paints find 690.
    if (r.nMinute == 780) r.nMinute = 690;
    const int m = m_lShownDay ? r.nMinute : r.nMinute - 1;
    static char text[8];
    // Today's stamp 571 gives 570, shown as 09:30. The hour wraps at 24, so 1500 reads 01:00, and
    // the second remainder keeps the minutes from going negative. The buffer is static, so a label
    // must be drawn before the next one is made.
    std::snprintf(text, sizeof text, "%02d:%02d", (m / 60) % 24, ((m % 60) + 60) % 60);
    return text;
  };
  auto volumeText = [&](const ZstMinuteRec& r) {
    return index ? FormatAmount6(r.dwVolume * 10000.0) : FormatSignedVolume7((int32_t)r.dwVolume);
  };
  if (m_nStyle == kFsbCompactStyle) {
    if (m_nRowCount <= 0) return;
    const int W = width;
    // A height of 362 gives 20 rows; with the last row at 239 the page starts at 220.
    m_nPageRows = (height - 2) / kRowHeight;
    m_nFirstRow = std::max(0, m_nLastRow - m_nPageRows + 1);
    int y = 2;
    for (int i = m_nFirstRow; i <= m_nLastRow && i < m_nRowCount; ++i, y += kRowHeight) {
      ZstMinuteRec& r = m_Minutes[(size_t)i];
      g_DrawToolkit.TextOutAlignF(dc, 3, y, Scheme(9), 0, "%s", label(r));
      g_DrawToolkit.DrawNumberVsRef(dc, 2 * W / 9, y, r.fPrice, prev, m_nDecimals, W / 3);
      g_DrawToolkit.TextOutAlignF(dc, 5 * W / 9, y, Scheme(18), W / 3 + 17, "%s", volumeText(r));
    }
    return;
  }
  char code[32] = {}, name[64] = {};
  GetStockCodeText(code, sizeof code, m_pStock);
  GetStockName(name, sizeof name, m_pStock);
  const std::string what = ToTradStr("每分钟成交");
  const CSize title = g_DrawToolkit.TextOutAlignF(dc, 16, 2, Scheme(7), 0, "%6s %8s   %s", code, name, what.c_str());
  g_DrawToolkit.TextOutAlignF(dc, (int)title.cx + 42, 2, Scheme(9), 0, "%s", ToTradStr("Up/PageUp:上翻 Down/PageDown:下翻"));
  // At least one group is drawn however narrow the panel is; a width of 800 gives two.
  const int n = std::max(width / kGroupWidth, 1);
  CPen* op = g_DrawToolkit.SelectPen(dc, 0);
  dc->MoveTo(0, 25);
  dc->LineTo(kGroupWidth * n + 1, 25);
  dc->MoveTo(0, 47);
  dc->LineTo(kGroupWidth * n + 1, 47);
  const char* head = index ? "时间     价格         涨跌 涨幅(%)     均价      成交额"
                           : "时间      价格        涨跌 涨幅(%)     均价      成交量";
  for (int k = 0; k < n; ++k) {
    g_DrawToolkit.TextOutF(dc, 16 + kGroupWidth * k, 27, Scheme(9), "%s", ToTradStr(head));
    dc->MoveTo(kGroupWidth * (k + 1), 25);
    dc->LineTo(kGroupWidth * (k + 1), height);
  }
  g_DrawToolkit.RestorePen(dc, op);
  if (m_nRowCount <= 0) return;
  // The rows start at y 51, below the title and the column heads. A height of 411 leaves 20 rows
  // to a group, so two groups make a page of 40.
  const int m = std::max((height - 51) / kRowHeight, 0);
  m_nPageRows = n * m;
  m_nFirstRow = std::max(0, m_nLastRow - m_nPageRows + 1);
  if (m <= 0) return;
  int row = 0, k = 0;
  for (int i = m_nFirstRow; i <= m_nLastRow && i < m_nRowCount && k < n; ++i) {
    ZstMinuteRec& r = m_Minutes[(size_t)i];
    const int h = 16 + kGroupWidth * k, y = 51 + row * kRowHeight;
    g_DrawToolkit.TextOutF(dc, h, y, Scheme(9), "%s", label(r));
    g_DrawToolkit.DrawNumberVsRef(dc, h + 26, y, r.fPrice, prev, m_nDecimals, 63);
    g_DrawToolkit.DrawNumberVsRef(dc, h + 89, y, r.fPrice - prev, 0, m_nDecimals, 63);
    // Without a previous close the percentage is left blank, which also avoids a division by zero.
    if (prev > 0.0001) g_DrawToolkit.DrawNumberVsRef(dc, h + 152, y, (r.fPrice - prev) / prev * 100, 0, m_nDecimals, 42);
    g_DrawToolkit.DrawNumberVsRef(dc, h + 195, y, r.fAvgPrice, prev, m_nDecimals, 63);
    g_DrawToolkit.TextOutAlignF(dc, h + 258, y, Scheme(18), 63, "%s", volumeText(r));
    // Rows run down one group before the next begins to its right.
    if (++row >= m) {
      row = 0;
      ++k;
    }
  }
}
