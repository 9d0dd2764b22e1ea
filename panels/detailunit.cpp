// CDP_UNIT: the refresh step (snapshot, market statistics, the detail request, the limit prices),
// the unit procedure and the home-market page.
#include "panels/detailunit.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/rightsrecord.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/basedata/financefields.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dstables.h"
#include "panels/panelvalues.h"
#include "sectors/blocks/systemsectors.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/storepaint.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"

namespace {

// Keeps a security's snapshot and derived figures in the unit and draws them as the home-market
// page or as one of the contract pages. Messages enter through UnitProc, which either refreshes
// the stored figures, paints them, or does both in that order. Refresh asks the host for the
// detail figures once they are needed, and a later answer message decodes them into the security
// record, where the layout reads them. Layout only collects labels, values and lines in a picture;
// Paint owns the device context and draws the result.
constexpr int kSlotText = 9;

// Drops leading blanks only and returns a copy, so the caller no longer depends on the formatter's
// buffer.
std::string Trim(const char* s) {
  while (*s == ' ') ++s;
  return s;
}

}  // namespace

// A null security gives all zeros, which callers see as figures not yet received because ah is not
// positive. The slots are stored centre first, unlike the top-down order on screen.
DetailFigures ReadDetailFigures(const StockInfo* s) {
  DetailFigures f{};
  if (!s) return f;
  f.cdp = s->fDetail[0];
  f.nh = s->fDetail[1];
  f.nl = s->fDetail[2];
  f.ah = s->fDetail[3];
  f.al = s->fDetail[4];
  // The 16-bit flag at 110 and the balance's float bits at 112, as the answer stores them.
  const BYTE* p = reinterpret_cast<const BYTE*>(s);
  std::memcpy(&f.longShort, p + offsetof(StockInfo, cDetail), sizeof f.longShort);
  std::memcpy(&f.balance, p + offsetof(StockInfo, lDetail112), sizeof f.balance);
  f.stop = s->fDetail116;
  f.target = s->fDetail120;
  return f;
}

CDP_UNIT::CDP_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {}

// decode wins over request, so handling an answer never sends a new request. The quote is read
// first because the price limits at the end use its previous close. Extended securities stop after
// the quote; while offline, the limits keep their earlier values.
void CDP_UNIT::Refresh(BOOL decode, BOOL request) {
  if (!m_pStock || !g_pHqDataMgr) return;
  g_pHqDataMgr->GetCurrQuote(m_pStock, &quote, nullptr, &extQuote);
  if (m_bExtSecurity) return;
  if (m_bIndex) CalcMarketTotals(IndexScopeOf(*this), &marketTotals);
  if (!IsServerOnline()) return;
  // A request goes out only while ah is not yet positive, so figures already held in the record
  // are not asked for again. Indexes have none to ask for.
  if (decode) {
    if (g_pHqProtocol) g_pHqProtocol->GetDetailAns(const_cast<StockInfo*>(m_pStock));
  } else if (request && !m_bIndex && !(ReadDetailFigures(m_pStock).ah > 0.0001f) && g_pHqProtocol) {
    // SendMessage returns after the view has handled the message, so that step and the answer
    // kind, which carries this unit's slot, are both in place before ReqDetail.
    if (m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(kUmGetCommId, 0, 0);
    g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, 0);
    g_pHqProtocol->ReqDetail(m_pStock);
  }
  upLimitPrice = CalcPriceLimit(m_pStock, quote.fPrevClose, TRUE);
  downLimitPrice = CalcPriceLimit(m_pStock, quote.fPrevClose, FALSE);
}

void CDP_UNIT::LayoutHomePage(PanelPicture* pic) const {
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  if (h < 20 || w < 80 || !m_pStock || m_bExtSecurity) return;
  // Values take the right half with a small margin: a width of 200 gives a start of 103 and a
  // width of 94, ending at 197.
  const int vx = w / 2 + 3, vw = w / 2 - 6;
  const int d = m_nDecimals;
  const float prev = quote.fPrevClose;
  const COLORREF text = SlotColor(kSlotText);
  // Without a figure the label remains and the value is left out, so rows keep their places.
  auto vsPrev = [&](int y, float value, bool has) {
    if (has) pic->Value(vx, y, vw, ColorVsRef(value, prev, d), NumberText(value, d));
  };
  int y;
  if (!m_bIndex) {
    pic->fills.push_back({CRect(1, 0, w - 1, 22), 10, 0});
    pic->Label(3, 2, m_pStock->nMarket == 1 ? "沪市品种  以下数据仅供参考" : "深市品种  以下数据仅供参考");
    pic->HLine(0, w, 20);
    pic->Label(3, 24, "涨停价");
    vsPrev(24, upLimitPrice, prev > 0.0001f && upLimitPrice > 0.00009f);
    // The next row starts at 43 and is 19 high, hence 62.
    if (h < 62) return;
    pic->Label(3, 43, "跌停价");
    vsPrev(43, downLimitPrice, prev > 0.0001f && downLimitPrice > 0.00009f);
    y = 64;
  } else {
    y = 3;
  }
  if (h < y + 19) return;
  if (m_bIndex) {
    if (g_pBlockCfgData && g_pHqDataMgr) {
      auto find = [](int market, const char* code) -> const StockInfo* {
        return g_HasDS ? g_pHqDataMgr->FindExtStock(market, code) : g_pHqDataMgr->FindStockByCode(code, TRUE);
      };
      // Both directions print used quota over total, in units of 1e8. Southbound, the total is the
      // fifth buy price and the remainder the fifth sell price: 42e9 and 40e9 give 20.00 of 420.
      // Northbound, the fifth buy price is the remainder and the total comes from the block
      // configuration. A missing quote returns before y moves, leaving no gap.
      auto quotaRow = [&](const char* label, const StockInfo* s, bool south) {
        if (!s) return;
        CurrQuote q{};
        if (!g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr) || !(q.fBuyPrice[4] > 0.00009f)) return;
        double first, quota;
        if (south) {
          quota = q.fBuyPrice[4] * 1e-8;
          first = quota - q.fSellPrice[4] * 1e-8;
        } else {
          quota = g_pBlockCfgData->GetSHGTDayMax();
          first = quota - q.fBuyPrice[4] * 1e-8;
        }
        char b[64];
        std::snprintf(b, sizeof b, "%.2f亿 /%.0f亿", first, quota);
        pic->Label(3, y, label);
        pic->Value(vx, y, vw, ColorVsRef(first, 0, 2), ToTradStr(b));
        y += 21;
      };
      quotaRow("流入沪股通", find(27, "HSI"), false);
      quotaRow("流入港股通", find(71, "SHGGT"), true);
    }
    pic->HLine(0, w, y - 2);
    const int scope = IndexScopeOf(*this);
    char title[96];
    std::snprintf(title, sizeof title, "%s市场统计 含B股,除H股:",
                  scope == 2 ? "沪深" : (m_pStock->nMarket == 0 ? "深圳" : "上海"));
    pic->Label(1, y, title);
    y += 21;
    pic->HLine(0, w, y - 2);
    const MarketTotals& t = marketTotals;
    auto row = [&](const char* label, const std::string& value, int step) {
      pic->Label(3, y, label);
      pic->Value(vx, y, vw, text, value);
      y += step;
    };
    char b[32];
    row("总股本 ", Trim(FormatWan6(static_cast<int>(t.totalShares))), 19);
    row("总流通盘 ", Trim(FormatWan6(static_cast<int>(t.totalFloatShares))), 19);
    row("AB股总市值 ", Trim(FormatAmount6(t.abMarketValue)), 19);
    row("流通市值 ", Trim(FormatAmount6(t.floatMarketValue)), 21);
    std::snprintf(b, sizeof b, "%.2f", t.avgPE);
    row("A股平均市盈率 ", b, 19);
    std::snprintf(b, sizeof b, "%.2f", t.avgPB);
    row("A股平均市净率 ", b, 19);
    // The return is a fraction, so 0.085 prints as 8.50%; the two ratios above are printed as they
    // stand.
    std::snprintf(b, sizeof b, "%.2f%%", t.avgROE * 100.0);
    row("A股平均净益率 ", b, 19);
    return;
  }
  pic->Label(3, y, "细分行业 ");
  pic->Value(vx, y, vw, SlotColor(kSlotVolume), ToTradStr(GetGpHyName(m_pStock, FALSE).c_str()));
  y += 19;
  // Before the first trade there is no current price, so the market values use the previous close.
  const float p = quote.fNow >= 0.0001f ? +quote.fNow : +m_pStock->fPrevClose;
  const short cls = GetStockClass(m_pStock);
  if (cls != kClassSzBShare && cls != kClassShBShare) {
    pic->Label(3, y, "AB股总市值 ");
    // Share counts are in units of 10000 and H shares are taken off: (100000 - 20000) * 5 * 1e4
    // gives 4e9. The cast moves the product to double.
    pic->Value(vx, y, vw, text,
               Trim(FormatAmount6((m_pStock->fFinance[kFinZGB] - m_pStock->fFinance[kFinHG]) * static_cast<double>(p) * 1e4)));
    y += 19;
  }
  pic->Label(3, y, "流通市值 ");
  pic->Value(vx, y, vw, text, Trim(FormatAmount6(m_pStock->fLTAG * static_cast<double>(p) * 1e4)));
  y += 21;
  if (h < y + 19) return;
  pic->HLine(0, w, y - 2);
  const DetailFigures f = ReadDetailFigures(m_pStock);
  // ah stands for the whole answer here, the same test Refresh uses before asking.
  const bool has = f.ah > 0.0001f;
  const struct {
    const char* label;
    float value;
  } pivots[5] = {{"ＡＨ", f.ah}, {"ＮＨ", f.nh}, {"ＣＤＰ", f.cdp}, {"ＮＬ", f.nl}, {"ＡＬ", f.al}};
  for (const auto& r : pivots) {
    if (h < y + 19) return;
    pic->Label(3, y, r.label);
    vsPrev(y, r.value, has);
    y += 19;
  }
  y += 3;
  if (h < y + 19) return;
  pic->HLine(0, w, y - 3);
  // A zero flag selects the short-side wording; the target and stop values come from the same
  // fields either way.
  const bool shortSide = f.longShort == 0;
  const struct {
    const char* label;
    float value;
  } levels[3] = {{"多空平衡", f.balance},
                 {shortSide ? "空头回补" : "多头获利", f.target},
                 {shortSide ? "空头止损" : "多头止损", f.stop}};
  for (const auto& r : levels) {
    if (h < y + 19) return;
    pic->Label(3, y, r.label);
    vsPrev(y, r.value, has);
    y += 19;
  }
}

void CDP_UNIT::Paint(WPARAM wParam, LPARAM lParam) {
  // lParam is passed on as the message's wParam, so 0 lets the refresh ask the host and any other
  // value does not. This runs before drawing so the new snapshot is painted.
  if (m_pStock && wParam == 1) UnitProc(kUmRequestData, static_cast<WPARAM>(lParam), 0);
  CUnitPaintDC paint(this);
  CDC* dc = paint.Get();
  if (!dc) return;
  const CRect& r = m_rcLocal;
  // The background is cleared before the security test, so a panel that has lost its security does
  // not keep old rows.
  dc->FillRect(&r, g_DrawToolkit.GetBrush(6));
  if (!m_pStock) return;
  dc->SetBkMode(TRANSPARENT);
  // The old font and pen are restored at the end, so no return may be added in between.
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, 3);
  CPen* oldPen = g_DrawToolkit.SelectPen(dc, 0);
  g_DrawToolkit.DrawLine(dc, 0, 0, 0, r.bottom);
  g_DrawToolkit.DrawLine(dc, 0, r.bottom, r.right, r.bottom);
  const int page = DetailPageOf(m_pStock);
  if (page != kDetailHomePage) {
    // The page holds the row texts, so it must outlive the list drawing below. Under 20 pixels of
    // height nothing is built.
    OptionDetailPage rows;
    BOOL built = FALSE;
    if (r.Height() >= 20) {
      switch (page) {
        case kDetailOptionPage:
        case kDetailFuturesOptionPage:
          built = BuildOptionDetailPage(m_pStock, page == kDetailFuturesOptionPage, &rows);
          break;
        case kDetailFuturesPage:
          built = BuildFuturesDetailPage(m_pStock, quote.fPrevClose, &rows);
          break;
        case kDetailHongKongPage:
          built = BuildHongKongDetailPage(m_pStock, quote, g_HKVersion || g_UserRight.bHKRight || g_byDsHKGrant, &rows);
          break;
        default:
          built = BuildUsCompanyDetailPage(m_pStock, &rows);
          break;
      }
    }
    if (built)
      DrawLabelValueList(dc, r.Width(), r.Height(), 0, rows.count, rows.items, m_nDecimals, quote.fPrevClose, 18, 4, FALSE);
  } else {
    PanelPicture pic;
    LayoutHomePage(&pic);
    DrawPanelPicture(dc, pic);
  }
  g_DrawToolkit.RestorePen(dc, oldPen);
  g_DrawToolkit.RestoreFont(dc, oldFont);
}

LRESULT CDP_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Painting is handled before the security test, so an empty unit still clears its area.
  if (message == kUmPaint) {
    Paint(wParam, lParam);
    return 1;
  }
  if (m_nGpIndex < 0 || !m_pStock) return CUnitBase::UnitProc(message, wParam, lParam);
  switch (message) {
    case kUmQuoteChanged:
      UnitProc(kUmDataArrived, 0, 0);
      return 1;
    case kUmAnswer:
      if (wParam == 0) {
        // Decoding comes before painting so the new pivots appear at once.
        Refresh(TRUE, TRUE);
        Paint(0, 0);
      }
      return 1;
    case kUmRequestData:
      // Nothing is painted here, because Paint itself sends this message and would call itself
      // again.
      Refresh(FALSE, wParam == 0);
      return 1;
    case kUmDataArrived:
      // Takes the snapshot alone; limits and market totals stay as the last Refresh left them.
      if (g_pHqDataMgr) g_pHqDataMgr->GetCurrQuote(m_pStock, &quote, nullptr, &extQuote);
      Paint(0, 0);
      return 1;
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
