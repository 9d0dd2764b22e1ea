// The trade tables' shared helpers and FJB_UNIT: the price-volume table's request and answers,
// its rows kept current from pushed quotes, paging keys and painting.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "intraday/l2lists.h"
#include "intraday/panelframe.h"
#include "intraday/tradetables.h"
#include "platform/gdi/gdi.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawtoolkit.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

namespace {

constexpr int kVkEscape = 27, kVkPrior = 33, kVkNext = 34, kVkUp = 38, kVkDown = 40;
constexpr UINT kCmdViewShrink = 33276;
constexpr int kRowHeight = 18;

COLORREF Scheme(int slot) { return g_DrawToolkit.GetSchemeColor(slot); }

float BuyRatio(DWORD buy, LONG volume) {
  if (volume <= 0) return 0;
  const double r = (double)buy * 100.0 / (double)(DWORD)volume;
  return (float)std::clamp(r, 0.0, 100.0);
}

}  // namespace

// ---- Shared helpers.

LRESULT CTradeTableBase::SendToView(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_pView && m_pView->m_hWnd ? m_pView->SendMessage(message, wParam, lParam) : 0;
}

void CTradeTableBase::ReadSnapshot(CurrQuote* quote, ExtQuoteInfo* ext) {
  if (g_pHqDataMgr && m_pStock) g_pHqDataMgr->GetCurrQuote(m_pStock, quote, nullptr, ext);
}

void CTradeTableBase::Repaint() { UnitProc(kUmPaint, 0, 0); }

bool CTradeTableBase::TableProc(UINT message, WPARAM wParam, LPARAM lParam, int compactStyle, LRESULT* result) {
  if (PaintWithoutSecurity(this, message, wParam, lParam, result)) return true;
  *result = 1;
  switch (message) {
    case kUmPaint:
      PaintAfterRequest(this, wParam, lParam, [this](CDC* dc) { Paint(dc); });
      return true;
    case kUmRequestData:
      m_bAnswered = 0;
      RequestData(FALSE, wParam == 0);
      return true;
    case kUmKeyDown: {
      const LRESULT r = PagingKey((int)wParam, compactStyle, &m_nFirstRow, &m_nLastRow, m_nPageRows, m_nRowCount);
      *result = r >= 0 ? r : CUnitBase::UnitProc(message, wParam, lParam);
      return true;
    }
    default:
      return false;
  }
}

void CTradeTableBase::Paint(CDC* dc) {
  if (!dc) return;
  CPanelFrame frame(dc, m_rcLocal, 6);
  Draw(dc);
}

LRESULT CTradeTableBase::PagingKey(int key, int compactStyle, int* first, int* last, int pageRows, int count) {
  const bool compact = m_nStyle == compactStyle;
  switch (key) {
    case kVkPrior:
      if (compact) return 1;
      [[fallthrough]];
    case kVkUp:
      if (*first > 0) {
        *last = std::max(std::max(*first, pageRows) - 1, 0);
        Repaint();
      }
      return 1;
    case kVkNext:
      if (compact) return 1;
      [[fallthrough]];
    case kVkDown:
      if (*last < count - 1) {
        *last = std::min(count - 1, *last + pageRows);
        Repaint();
      }
      return 1;
    case kVkEscape:
      if (m_nLayoutFamily == 1 || compact) return 0;
      if (m_pView && m_pView->m_hWnd) m_pView->PostMessage(WM_COMMAND, kCmdViewShrink, 0);
      return 1;
    default:
      return -1;
  }
}

// ---- FJB_UNIT.

BOOL FJB_UNIT::SendTableRequest(int sub) {
  SendToView(kUmGetCommId, 0, 0);
  g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, sub);
  if (!g_pHqProtocol || !m_pStock) return FALSE;
  CHqProtocol& p = *g_pHqProtocol;
  if (sub == 1) return p.ReqDsPriceVolTable(m_pStock);
  return m_lShownDay ? p.ReqHisPriceVolTable(m_pStock, m_lShownDay) : p.ReqPriceVolTable(m_pStock);
}

int FJB_UNIT::ReadTable(bool extended, PriceVolEntry* out, int max, float* prevClose) {
  if (!g_pHqProtocol || !m_pStock) return 0;
  CHqProtocol& p = *g_pHqProtocol;
  if (extended) return p.GetDsPriceVolTableAns(m_pStock, out, max);
  return m_lShownDay ? p.GetHisPriceVolTableAns(m_pStock, out, max, prevClose) : p.GetPriceVolTableAns(m_pStock, out, max);
}

void FJB_UNIT::FinishRows() {
  m_nMaxVolume = 0;
  for (int i = 0; i < m_nRowCount; ++i) m_nMaxVolume = std::max<int>(m_nMaxVolume, m_Rows[i].volume);
  // Highest price first.
  std::sort(m_Rows, m_Rows + m_nRowCount, [](const PriceVolRow& a, const PriceVolRow& b) { return a.price > b.price; });
  m_nLastRow = m_nRowCount - 1;
}

void FJB_UNIT::BuildRows(const PriceVolEntry* entries, int count) {
  m_nRowCount = std::clamp(count, 0, kFjbMaxRows);
  for (int i = 0; i < m_nRowCount; ++i) {
    PriceVolRow& r = m_Rows[i];
    r.price = entries[i].lPrice;
    r.volume = (LONG)entries[i].dwVolume;
    r.buyVolume = entries[i].dwBuyVol;
    r.sellVolume = entries[i].dwSellVol;
    r.buyRatio = BuyRatio(r.buyVolume, r.volume);
  }
  FinishRows();
}

void FJB_UNIT::RequestData(BOOL read, BOOL send) {
  m_nPageRows = m_nFirstRow = m_nLastRow = m_nRowCount = 0;
  m_Quote = CurrQuote{};
  if (!Online()) return;
  std::memset(m_Rows, 0, sizeof m_Rows);
  m_nMaxVolume = 0;
  if (!m_lShownDay) ReadSnapshot(&m_Quote, nullptr);
  if (read) {
    std::vector<PriceVolEntry> entries(kFjbMaxRows);
    float prevClose = 0;
    const int n = ReadTable(false, entries.data(), kFjbMaxRows, &prevClose);
    if (m_lShownDay) m_Quote.fPrevClose = prevClose;
    BuildRows(entries.data(), n);
  } else if (send) {
    SendTableRequest(m_bExtSecurity ? 1 : 0);
  }
  m_dRefVolume = IsHomeIndex() ? m_Quote.fAmount * 0.01 : GetPackedVolume(m_bExtSecurity, &m_Quote);
  m_fRefPrice = m_Quote.fNow;
}

void FJB_UNIT::OnQuotePushed(int security) {
  if (m_lShownDay || !IsOwnSecurity(security)) return;
  ReadSnapshot(&m_Quote, nullptr);
  const bool index = IsHomeIndex();
  double v;
  if (index) {
    v = m_Quote.fAmount * 0.01;
    if (!(std::fabs(m_Quote.fNow - m_fRefPrice) >= 0.0001 || v > m_dRefVolume + 0.0001)) return;
  } else {
    v = GetPackedVolume(m_bExtSecurity, &m_Quote);
    if (!(v > m_dRefVolume + 0.0001)) return;
  }
  const LONG p = PriceToInt(m_pStock, m_Quote.fNow);
  const LONG delta = (LONG)std::max(v - m_dRefVolume, 0.0);
  m_dRefVolume = v;
  if (index) m_fRefPrice = m_Quote.fNow;
  DWORD buy = 0, sell = 0;
  if (!index) {
    const int direction = m_bFutureLike[0] ? 0 : (m_Quote.wFlags & 3);
    if (direction == 0) buy = (DWORD)delta;
    else if (direction == 1) sell = (DWORD)delta;
  }
  int i = 0;
  while (i < m_nRowCount && m_Rows[i].price != p) ++i;
  if (i < m_nRowCount) {
    m_Rows[i].volume += delta;
    m_Rows[i].buyVolume += buy;
    m_Rows[i].sellVolume += sell;
  } else if (m_nRowCount < kFjbMaxRows) {
    m_Rows[m_nRowCount++] = PriceVolRow{p, delta, buy, sell, 0};
  }
  for (int k = 0; k < m_nRowCount; ++k) m_Rows[k].buyRatio = BuyRatio(m_Rows[k].buyVolume, m_Rows[k].volume);
  FinishRows();
  m_nFirstRow = m_nPageRows = 0;
  Repaint();
}

LRESULT FJB_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (TableProc(message, wParam, lParam, kFjbCompactStyle, &result)) return result;
  switch (message) {
    case kUmAnswer:
      if (wParam == 0) {
        m_bAnswered = 1;
        RequestData(TRUE, FALSE);
      } else if (wParam == 1) {
        if (!m_lShownDay) {
          std::vector<PriceVolEntry> entries(kFjbMaxRows);
          BuildRows(entries.data(), ReadTable(true, entries.data(), kFjbMaxRows, nullptr));
        }
      }
      Repaint();
      return 1;
    case kUmQuoteChanged:
      OnQuotePushed((int)wParam);
      return 1;
    case kUmDataArrived:
      return 1;
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}

void FJB_UNIT::Draw(CDC* dc) {
  const int width = m_rcLocal.Width(), height = m_rcLocal.Height();
  if (!dc || height < 20 || !m_pStock) return;
  const bool compact = m_nStyle == kFjbCompactStyle;
  const int W = m_nStyle == kL2PanelStyle ? width : SidePanelWidth();
  const int c1 = W / 3, c2 = 2 * W / 3 - 2;
  const int d = m_Quote.fNow < 100 ? 18 : 0;
  const bool index = IsHomeIndex();
  auto drawRow = [&](const PriceVolRow& r, int o, int y, int barLeft, int barTop, int barBottom) {
    const double price = IntToPrice(m_pStock, r.price);
    g_DrawToolkit.DrawNumberVsRef(dc, 2 + o, y, price, m_Quote.fPrevClose, m_nDecimals, c1 - d);
    if (r.volume < 0) {
      g_DrawToolkit.TextOutAlignF(dc, c1 - 4 + o, y, Scheme(18), c1, "N/A");
      return false;
    }
    g_DrawToolkit.TextOutAlignF(dc, c1 - 4 + o, y, Scheme(18), c1, "%s",
                                index ? FormatAmount6(r.volume * 100.0) : FormatVolume7((uint32_t)r.volume));
    const int brush = price > m_Quote.fPrevClose + 0.0001 ? 0 : price < m_Quote.fPrevClose - 0.0001 ? 1 : 3;
    const int len = (int)((long long)c1 * r.volume / std::max(m_nMaxVolume, 1));
    if (len > 0) g_DrawToolkit.FillBar(dc, barLeft, y + barTop, barLeft + len, y + barBottom, brush);
    return true;
  };
  if (compact) {
    m_nPageRows = (height - 2) / kRowHeight;
    m_nFirstRow = std::max(0, m_nLastRow - m_nPageRows + 1);
    if (m_nRowCount <= 0 || m_nMaxVolume < 1) return;
    int y = 2;
    for (int i = m_nFirstRow; i <= m_nLastRow && i < m_nRowCount; ++i, y += kRowHeight) drawRow(m_Rows[i], 0, y, c2, 3, 13);
    return;
  }
  char code[32] = {}, name[64] = {};
  GetStockCodeText(code, sizeof code, m_pStock);
  GetStockName(name, sizeof name, m_pStock);
  const std::string what = ToTradStr("分价表");
  const CSize title = g_DrawToolkit.TextOutAlignF(dc, 18, 3, Scheme(7), 0, "%6s %8s   %s", code, name, what.c_str());
  g_DrawToolkit.TextOutAlignF(dc, (int)title.cx + 42, 3, Scheme(9), 0, "%s",
                              ToTradStr("  Up/PageUp:上翻 Down/PageDown:下翻"));
  const int n = std::max(width / (W + 58), 1);
  const int u = (width - 1) / n, T = n * u;
  CPen* op = g_DrawToolkit.SelectPen(dc, 0);
  dc->MoveTo(0, 26);
  dc->LineTo(T + 1, 26);
  dc->MoveTo(T, 0);
  dc->LineTo(T, height);
  dc->MoveTo(0, 48);
  dc->LineTo(T + 1, 48);
  for (int k = 0; k < n; ++k) {
    const int o = k * u;
    g_DrawToolkit.TextOutAlignF(dc, 2 + o, 28, Scheme(9), c1 - d, "%s", ToTradStr("价格"));
    g_DrawToolkit.TextOutAlignF(dc, c1 - 4 + o, 28, Scheme(9), c1 + 5, "%s", ToTradStr(index ? "成交额" : "成交量"));
    g_DrawToolkit.TextOutAlignF(dc, c2 + 10 + o, 28, Scheme(9), 0, "%s", ToTradStr("比例"));
    g_DrawToolkit.TextOutAlignF(dc, W - 5 + o, 28, Scheme(9), 0, "%s", ToTradStr("竞买率%"));
    dc->MoveTo(u + o, 26);
    dc->LineTo(u + o, height);
  }
  g_DrawToolkit.RestorePen(dc, op);
  const int m = std::max((height - 52) / kRowHeight, 0);
  m_nPageRows = m * n;
  m_nFirstRow = std::max(0, m_nLastRow - m_nPageRows + 1);
  if (m_nRowCount <= 0 || m_nMaxVolume < 1 || m <= 0) return;
  int row = 0, k = 0;
  for (int i = m_nFirstRow; i <= m_nLastRow && i < m_nRowCount && k < n; ++i) {
    const int o = k * u, y = 52 + row * kRowHeight;
    if (drawRow(m_Rows[i], o, y, c2 + 10 + o, 4, 14) && !index)
      g_DrawToolkit.TextOutAlignF(dc, W + 12 + o, y, Scheme(9), 0, "%5.2f", m_Rows[i].buyRatio);
    if (++row >= m) {
      row = 0;
      ++k;
    }
  }
}
