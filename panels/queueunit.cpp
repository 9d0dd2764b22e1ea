// QUEUE_UNIT: the marks of each side's queue against the one shown before, the request every
// second (1319, for an extended-market security 9423) and the painter of the two side blocks.
#include "panels/queueunit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "platform/gdi/dc.h"
#include "toolkit/drawtoolkit.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

namespace {

// Shows the orders waiting at the best bid and ask and marks how each queue changed since the last
// painting. Paint and timer messages lead to Refresh, which reads the stored queue and may send a
// request; an answer message reads it again and repaints. PaintTo classifies both sides before it
// draws, comparing the new record with the one kept from the painting before. Orders carry no
// identity in the comparison, so ClassifyQueueSide matches them by volume and position. DrawSide
// then lays the marked entries out in a grid.
constexpr int kLineHeight = 15;
constexpr UINT kTimerSecond = 4372;
constexpr UINT kMsgLButtonDblClk = 515;

COLORREF Slot(int s) { return g_DrawToolkit.GetSchemeColor(s); }

// The side's volumes (n of them, at most 50) into out.
int Volumes(const BestOrderQueue& q, int side, WORD out[kQueueListed]) {
  // The unused tail is set to 0, which lets the classifier compare whole arrays with memcmp.
  const int n = std::min(QueueSideLength(q, side), kQueueListed);
  for (int k = 0; k < kQueueListed; ++k) out[k] = k < n ? QueueSideVolume(q, side, k) : 0;
  return n;
}

void Push(QueueShownSide* s, WORD volume, BYTE state) {
  // Entries beyond the capacity are dropped. A full list can hold both departed and new orders, so
  // it may be longer than either queue.
  if (s->count >= kQueueShownMax) return;
  s->volume[s->count] = volume;
  s->state[s->count] = state;
  ++s->count;
}

}  // namespace

float QueueSidePrice(const BestOrderQueue& q, int side) { return side ? q.fSellPrice : q.fBuyPrice; }

int QueueSideLength(const BestOrderQueue& q, int side) { return side ? q.wSellOrders : q.wBuyOrders; }

WORD QueueSideVolume(const BestOrderQueue& q, int side, int k) {
  if (k < 0 || k >= kQueueListed) return 0;
  return side ? q.wSellQueue[k] : q.wBuyQueue[k];
}

void ClassifyQueueSide(const BestOrderQueue& current, const BestOrderQueue& previous, int side,
                       BOOL sameSecurity, QueueShownSide* shown) {
  WORD c[kQueueListed], p[kQueueListed];
  const int n = Volumes(current, side, c), m = Volumes(previous, side, p);
  const float price = QueueSidePrice(current, side);
  auto reset = [&] {
    shown->price = price;
    shown->count = 0;
    for (int i = 0; i < n; ++i) Push(shown, c[i], kQueueSame);
  };
  // Marks make sense between two non-empty queues of one security at one price; otherwise the
  // current orders are shown afresh.
  if (!sameSecurity || n == 0 || m == 0 ||
      std::fabs((double)price - (double)QueueSidePrice(previous, side)) >= 0.00001) {
    reset();
    return;
  }
  // The length is compared too, because it can change beyond the listed volumes while those stay
  // equal. Keeping the marks here lets a plain repaint show the last change still.
  if (QueueSideLength(current, side) == QueueSideLength(previous, side) &&
      std::memcmp(c, p, sizeof c) == 0)
    return;   // the same queue keeps its marks
  shown->price = price;
  // The previous queue of one order: the head partly filled (or untouched), the rest new.
  if (m == 1) {
    // A head cannot grow by being filled, so a larger one means another order. A previous 500
    // against a current 300, 200 gives 300 partly filled and 200 new.
    if (p[0] < c[0]) {
      reset();
      return;
    }
    shown->count = 0;
    Push(shown, c[0], c[0] == p[0] ? kQueueSame : kQueuePartly);
    for (int i = 1; i < n; ++i) Push(shown, c[i], kQueueNew);
    return;
  }
  // The current orders from the second on, found in the previous queue in order by volume.
  int match[kQueueListed + 2] = {};
  int matched = 0, u = 0;
  for (int i = 1; i < n; ++i) {
    // i + u is the place just after the previous match, so the matches keep their order. The first
    // order not found ends the search, and it and all after it count as new.
    const int start = i + u;
    if (start >= m) break;
    int j = start;
    while (j < m && p[j] != c[i]) ++j;
    if (j >= m) break;
    match[i] = j;
    u = j - i;
    matched = i;
  }
  if (matched == 0) {
    reset();
    return;
  }
  match[matched + 1] = m;   // the position after the last match
  // Tightened from the back: each match at the latest position its volume allows.
  for (int q = m - 1; q >= match[matched]; --q)
    if (p[q] == c[matched]) {
      match[matched] = q;
      break;
    }
  // Stops at 2 because the place of order 1 is settled together with the head below.
  for (int i = matched - 1; i >= 2; --i)
    for (int q = match[i + 1] - 1; q >= match[i]; --q)
      if (p[q] == c[i]) {
        match[i] = q;
        break;
      }
  // The head: the previous order the current head is what is left of.
  int head = -1, at = -1, first = -1;
  // Looks from the back for order 1 with an order directly before it that is large enough to have
  // become the current head. Previous 500, 300, 200, 400 and current 150, 400, 600 pick 200 as the
  // head.
  for (int k = match[2] - 1; k >= 1; --k) {
    if (p[k] != c[1]) continue;
    if (first < 0) first = k;
    if (p[k - 1] >= c[0]) {
      head = k - 1;
      at = k;
      break;
    }
  }
  if (head < 0 && first >= 0) {
    // No direct neighbour fits, so orders between head and order 1 may have left. Previous 500,
    // 50, 400 and current 150, 400 take 500 as the head and mark 50 as left. The search starts at
    // first - 2 as first - 1 has already failed.
    for (int q = first - 2; q >= 0; --q)
      if (p[q] >= c[0]) {
        head = q;
        at = first;
        break;
      }
  }
  if (head < 0) {
    reset();
    return;
  }
  match[1] = at;
  shown->count = 0;
  // The first example above comes out as 500 and 300 filled, 150 partly filled, 400 the same and
  // 600 new.
  for (int q = 0; q < head; ++q) Push(shown, p[q], kQueueFilled);
  Push(shown, c[0], c[0] == p[head] ? kQueueSame : kQueuePartly);
  for (int q = head + 1; q < m; ++q) {
    bool kept = false;
    for (int i = 1; i <= matched && !kept; ++i) kept = match[i] == q;
    Push(shown, p[q], kept ? kQueueSame : kQueueLeft);
  }
  for (int i = matched + 1; i < n; ++i) Push(shown, c[i], kQueueNew);
}

// A width of 420 gives 10 columns; 100 would give 2 and is raised to 5.
int QueueGridColumns(int width) { return std::clamp(width / 42, 5, 20); }

void FormatQueueCount(char* out, size_t size, unsigned count) {
  std::snprintf(out, size, count <= 999 ? "%u笔" : "%u", count);
}

QUEUE_UNIT::QUEUE_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {}

LRESULT QUEUE_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmPaint:
      if (wParam == 1) UnitProc(kUmRequestData, 0, 0);
      Paint();
      return 1;
    case kUmTimer:
      if (wParam == kTimerSecond) UnitProc(kUmRequestData, 0, 0);
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kMsgLButtonDblClk: {
      const int y = GET_Y_LPARAM(lParam) - m_rcUnit.top;
      // From the split view a double click enlarges the half it hits, the ask above and the bid
      // below; from a single side it returns to both.
      if (layout == 0) layout = y < m_rcLocal.Height() / 2 ? 1 : 2;
      else layout = 0;
      Paint();
      return 1;
    }
    case kUmAnswer:
      if (wParam == 0) {
        bAnswered = 1;
        Refresh(true, false);
      }
      Paint();
      return 1;
    case kUmRequestData:
      bAnswered = 0;
      Refresh(false, wParam == 0);
      return 1;
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}

void QUEUE_UNIT::Refresh(bool answer, bool request) {
  // Read before any check, so the stored queue is shown even when no request can be made.
  if (g_pHqDataMgr) g_pHqDataMgr->GetOrderQueue(m_pStock, &queue);
  else queue = BestOrderQueue{};
  if (!m_pStock || !g_pHqProtocol || !IsServerOnline() || !m_bL2[0]) return;
  if (answer) {
    if (m_bExtSecurity) g_pHqProtocol->GetDsQueueAns(m_pStock);
    else g_pHqProtocol->GetQueueAns();
    // Read again after the answer has been taken in, since the copy from the top of the method
    // dates from before it.
    if (g_pHqDataMgr) g_pHqDataMgr->GetOrderQueue(m_pStock, &queue);
    return;
  }
  if (!request) return;
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(kUmGetCommId, 0, 0);
  g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, 0);
  const LONG stamp = queue.lStamp;
  if (m_bExtSecurity) {
    g_pHqProtocol->ReqDsQueue(m_pStock, stamp);
    return;
  }
  // One entry: market byte, six-character code, the stamp of the queue held.
  BYTE entry[11] = {};
  entry[0] = static_cast<BYTE>(m_nMarket);
  std::memcpy(entry + 1, m_pStock->Code, 6);
  // The stamp starts at byte 7, an unaligned place, so it is copied as bytes; 1 + 6 + 4 fill the
  // 11 bytes.
  std::memcpy(entry + 7, &stamp, 4);
  g_pHqProtocol->ReqQueue(entry, 1, m_nMarket == 0);
}

void QUEUE_UNIT::Classify() {
  current = queue;
  const BOOL same = lastSecurity && lastSecurity == m_pStock;
  for (int side = 0; side < 2; ++side) ClassifyQueueSide(current, previous, side, same, &shown[side]);
  // Both sides must be compared before previous is overwritten below, or the second would be
  // compared with itself.
  previous = current;
  lastSecurity = m_pStock;
}

void QUEUE_UNIT::Paint() {
  PaintFramedPanel(this, [this](CDC* dc) { PaintTo(dc); });
}

void QUEUE_UNIT::PaintTo(CDC* dc) {
  // Runs before the size check, so the comparison keeps up with the queue even while the panel is
  // too small to draw.
  Classify();
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  if (h < 20 || !m_bL2[0]) return;
  dc->SetBkMode(TRANSPARENT);
  switch (layout) {
    case 1:
      DrawSide(dc, 1, 0, h, w);
      break;
    case 2:
      DrawSide(dc, 0, 0, h, w);
      break;
    default:
      DrawSide(dc, 1, 0, h / 2, w);
      g_DrawToolkit.DrawLine(dc, 0, h / 2, w, h / 2);
      // At a height of 200 the line is at 100 and the bid block takes 98 from 102 on.
      DrawSide(dc, 0, h / 2 + 2, h - h / 2 - 2, w);
      break;
  }
}

void QUEUE_UNIT::DrawSide(CDC* dc, int side, int y0, int height, int w) {
  if (height < 30) return;
  const QueueShownSide& s = shown[side];
  g_DrawToolkit.TextOutF(dc, 3, y0, Slot(kSlotChartText), "%s", ToTradStr(side ? "卖一" : "买一"));
  const int q = (w - 6) / 4;
  if (s.price > 0.0001f) {
    const double close = g_pHqDataMgr ? g_pHqDataMgr->GetPrevClose(m_pStock) : 0;
    g_DrawToolkit.DrawNumberVsRef(dc, q - 5, y0, s.price, close, m_nDecimals, q);
  }
  const int orders = QueueSideLength(current, side);
  if (s.count > 0) {
    char text[32];
    FormatQueueCount(text, sizeof text, static_cast<unsigned>(orders));
    g_DrawToolkit.DrawStringRight(dc, 3 * (w - 6) / 4, y0, Slot(kSlotChartText), q + 5, ToTradStr(text));
  }
  g_DrawToolkit.DrawDotLine(dc, 0, y0 + 16, w, y0 + 16, Slot(kSlotAxis), 3);
  const int columns = QueueGridColumns(w), cw = (w - 2) / columns;
  // A height of 98 gives 85 / 15 = 5 rows, so 10 columns make 50 cells.
  const int rows = (height - kLineHeight + 2) / kLineHeight;
  const int cells = std::max(0, rows * columns);
  const int drawn = std::min<int>(s.count, cells);
  auto cell = [&](int e, COLORREF color, const char* text) {
    // Multiplying before dividing spreads the leftover pixels over the columns and not all at the
    // right edge.
    const int x = (e % columns) * (w - 2) / columns + 1, y = y0 + 16 + (e / columns) * kLineHeight;
    g_DrawToolkit.DrawStringRight(dc, x, y, color, cw, text);
  };
  const bool more = orders > kQueueListed;
  for (int e = 0; e < drawn; ++e) {
    // With the grid full the "...." of a longer queue takes the last cell.
    if (more && drawn == cells && e == cells - 1) break;
    COLORREF color;
    switch (s.state[e]) {
      case kQueueFilled: color = RGB(96, 96, 96); break;
      case kQueuePartly: color = Slot(side == 0 ? kSlotUp : kSlotDown); break;
      case 3: color = RGB(208, 208, 208); break;
      case kQueueLeft: color = RGB(64, 64, 64); break;
      case kQueueNew: color = Slot(kSlotLevel); break;
      default:
        color = IsBigTrade(s.volume[e], m_pStock, nullptr, s.price) ? g_DrawToolkit.GetAccentColorA()
                                                                   : Slot(kSlotVolume);
        break;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%9u", static_cast<unsigned>(s.volume[e]));
    cell(e, color, text);
  }
  // The dots follow the last entry when a cell is free; otherwise they take the last cell, which
  // the loop above left empty.
  if (more && cells > 0) cell(std::min(drawn, cells - 1), Slot(kSlotVolume), "....");
}
