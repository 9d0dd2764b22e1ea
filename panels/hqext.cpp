// The extended-market panel of HQ_UNIT: the title line, the values derived before a layout is
// chosen, and the generic layout of label-and-value rows.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dstables.h"
#include "panels/hqextitems.h"
#include "panels/hqunit.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawtoolkit.h"
#include "trade/handover.h"
#include "toolkit/storepaint.h"
#include "app/editions.h"
#include "app/embui.h"
#include "datastore/basedata/blockcfg.h"
#include "app/predicates.h"
#include "app/rightsrecord.h"

namespace {

constexpr int kSlotTitle = 7, kSlotText = 9;
constexpr int kFontNotice = 14;

float ExtFloat(const ExtQuoteInfo& e, int at) { return hqext::FloatAt(e, at); }

}  // namespace

using hqext::FloatItem;
using hqext::IntItem;
using hqext::Item;
using hqext::kPresent;

// Accepts a null security, which then counts as market 0 and gets no volume ratio. Values that may
// be missing come with a Present flag, and the layouts must look at that flag rather than at the
// number.
ExtDerivedValues DeriveExtValues(const StockInfo* s, const CurrQuote& q, const ExtQuoteInfo& e) {
  ExtDerivedValues v;
  long long diff = 0, total = 0;
  for (int i = 0; i < 5; ++i) {
    // Widening before the subtraction keeps the sign: 100 bid against 300 asked adds -200, where
    // unsigned arithmetic would wrap round.
    diff += static_cast<long long>(q.dwBuyVol[i]) - q.dwSellVol[i];
    total += static_cast<long long>(q.dwBuyVol[i]) + q.dwSellVol[i];
  }
  v.bookDiff = static_cast<LONG>(diff);
  v.lastPresent = q.fNow > kPresent;
  // The total must be above 0, as it is the divisor. A difference of -200 on a total of 400 gives
  // a ratio of -50.
  v.ratioPresent = v.lastPresent && total > 0;
  if (v.ratioPresent) v.bookRatio = static_cast<float>(diff * 100.0 / static_cast<double>(total));
  // refLast follows the last price except in an auction on markets 8 and 9, where the matched
  // price takes over. lastPresent is left false in that case, so later tests can still tell the
  // two apart.
  v.refLast = q.fNow;
  const int m = s ? s->nMarket : 0;
  if ((m == 8 || m == 9) && !v.lastPresent && q.fBuyPrice[0] > kPresent &&
      std::fabs(q.fBuyPrice[0] - q.fSellPrice[0]) < kPresent)
    v.refLast = q.fBuyPrice[0];
  const bool prev = q.fPrevClose > kPresent;
  // Asks for a real last price, whereas the percentage below accepts refLast. During an auction
  // the generic panel therefore shows a percentage but no change in points.
  if (v.lastPresent && prev) {
    v.change = v.refLast - q.fPrevClose;
    v.changePresent = true;
  }
  if (v.refLast > kPresent && prev) {
    v.changePct = (v.refLast - q.fPrevClose) * 100.0f / q.fPrevClose;
    v.changePctPresent = true;
  }
  if (prev && v.lastPresent && q.fHigh > kPresent && q.fLow > kPresent) {
    // The range is measured against the previous close, not the low: a high of 10.5, a low of 10
    // and a previous close of 10 give 5.
    v.amplitude = (q.fHigh - q.fLow) * 100.0f / q.fPrevClose;
    v.amplitudePresent = true;
  }
  v.volume = GetPackedVolume(TRUE, &q);
  const float hostAvg = ExtFloat(e, 0);
  // The host's average comes first. Otherwise it is worked out with a volume in lots of 100: an
  // amount of 1,000,000 over 1000 lots is 1,000,000 / 1000 * 0.01 = 10. With neither, it keeps its
  // initial value and goes through the range check below.
  if (hostAvg > kPresent) v.avgPrice = hostAvg;
  else if (v.volume > 0) v.avgPrice = static_cast<float>(q.fAmount / v.volume * 0.01);
  // An average outside the day's range is no average of it.
  if (v.avgPrice > q.fHigh || v.avgPrice < q.fLow) v.avgPrice = q.fPrevClose;
  const float perMinute = ExtFloat(e, 109);
  // Minutes stay 0 without a security or a per-minute figure, and the test on the next line then
  // skips both divisions.
  const int minutes = s && perMinute > kPresent ? GetStockCurMinute(s, &e, FALSE) : 0;
  // Volume per elapsed minute against the usual volume per minute at offset 109: 60,000 in 60
  // minutes against 500 gives 2.
  if (minutes >= 1) v.volumeRatio = static_cast<float>(v.volume / minutes / perMinute);
  return v;
}

std::vector<LabelValueItem> GenericExtItems(const StockInfo* s, const CurrQuote& q,
                                            const ExtDerivedValues& v) {
  std::vector<LabelValueItem> items;
  // Exactly the number of items pushed below, separators included. Missing values still take their
  // item, with the flag off, so rows never shift as quotes arrive.
  items.reserve(39);
  const LabelValueItem sep = Item("", 0, 0);
  items.push_back(FloatItem("委比", 3, 0, v.ratioPresent, v.bookRatio));
  items.push_back(IntItem("委差", 18, 1, v.ratioPresent, v.bookDiff));
  items.push_back(sep);
  static const char* const kSell[5] = {"卖一", "卖二", "卖三", "卖四", "卖五"};
  static const char* const kBuy[5] = {"买一", "买二", "买三", "买四", "买五"};
  // Asks run from the fifth level down to the first, bids from the first to the fifth, so the best
  // prices of both sides meet at the separator.
  for (int level = 4; level >= 0; --level) {
    items.push_back(FloatItem(kSell[level], 20, 0, q.fSellPrice[level] > kPresent, q.fSellPrice[level]));
    // The volume has no label: it fills column 1 beside the price just pushed, so the two pushes
    // must stay together.
    items.push_back(IntItem("", 4, 1, q.dwSellVol[level] != 0, static_cast<LONG>(q.dwSellVol[level])));
  }
  items.push_back(sep);
  for (int level = 0; level < 5; ++level) {
    items.push_back(FloatItem(kBuy[level], 20, 0, q.fBuyPrice[level] > kPresent, q.fBuyPrice[level]));
    items.push_back(IntItem("", 4, 1, q.dwBuyVol[level] != 0, static_cast<LONG>(q.dwBuyVol[level])));
  }
  items.push_back(sep);
  items.push_back(FloatItem("现价", 1, 0, v.lastPresent, q.fNow));
  items.push_back(FloatItem("昨收", 1, 1, q.fPrevClose > kPresent, q.fPrevClose));
  items.push_back(FloatItem("涨跌", 2, 0, v.changePresent, v.change));
  items.push_back(FloatItem("最高", 1, 1, q.fHigh > kPresent, q.fHigh));
  items.push_back(FloatItem("涨幅", 3, 0, v.changePctPresent, v.changePct));
  items.push_back(FloatItem("最低", 1, 1, q.fLow > kPresent, q.fLow));
  items.push_back(FloatItem("振幅", 17, 0, v.amplitudePresent, v.amplitude));
  items.push_back(FloatItem("今开", 1, 1, q.fOpen > kPresent, q.fOpen));
  // Hangs on the last price and not on the volume itself, so a volume of 0 is shown once there is
  // a last price.
  items.push_back(FloatItem("总量", 31, 0, v.lastPresent, static_cast<float>(v.volume)));
  items.push_back(IntItem("现量", 4, 1, q.lNowVol != 0, q.lNowVol));
  items.push_back(sep);
  items.push_back(Item("市场", 36, 0));
  LabelValueItem market = Item("", 19, 1);
  market.SetText(GetMarketName(s));
  items.push_back(market);
  items.push_back(sep);
  return items;
}

namespace {

// The types the layout table names; other types go by their market.
bool IsListedExtType(int type) {
  switch (type) {
    case 2: case 3: case 4: case 5: case 8: case 9: case 10: case 11: case 12: case 13: return true;
    default: return false;
  }
}

// The fund-list texts of a fund or wealth product: the category names of its fund-list row
// (counted from 1 at byte 124 of the security) and the broker-fund entry.
FundTexts FundTextsOf(const StockInfo* s) {
  FundTexts t;
  FundRowFields row;
  if (ReadFundRowOf(s, &row)) {
    // The position in this array is the category number given to FundCategoryName, so the order of
    // the four pointers matters.
    std::string* names[4] = {&t.type, &t.product, &t.style, &t.company};
    for (int i = 0; i < 4; ++i) *names[i] = FundCategoryName(row, i);
    t.inception = row.inception;
    t.accounts = row.accounts;
    t.manager = row.manager;
    t.shares = row.shares;
    t.state = GetFundStateName(row);
  }
  QsFundEntry qs{};
  // Independent of the fund row above: a product may have either source, both or neither, and the
  // texts without a source keep their initial state.
  if (g_pHqDataMgr && g_pHqDataMgr->FindQsFund(s, &qs)) {
    t.brokerEntry = true;
    t.productChar = qs.cValue7;
    // The risk text is a fixed-width field; the extra zeroed byte ends it when all its bytes are
    // in use.
    char risk[sizeof qs.Text9 + 1] = {};
    std::memcpy(risk, qs.Text9, sizeof qs.Text9);
    t.risk = risk;
  }
  return t;
}

}  // namespace

// Adds the title to the picture and also sets the unit's hit rectangles for what it draws, so
// picture and clicks come from one pass. Both panels call it, and only after they have checked
// m_pStock, which is used here unchecked.
void HQ_UNIT::LayoutExtTitle(CDC* dc, PanelPicture* pic, int y, bool compactPanel) {
  // Cleared first, so that a button of the previous security can't be hit any more.
  relatedRect = orderToggleRect = CRect();
  // Both buttons use the same corner, and the related list wins over the order panel toggle. The
  // clickable area is 16 pixels square around a painted square of 10.
  if (relatedCount >= 1) {
    relatedRect = CRect(2, 4, 18, 20);
    pic->fills.push_back({CRect(5, 7, 15, 17), -1, SlotColor(18)});
  } else if (orderPanelKind) {
    orderToggleRect = CRect(2, 4, 18, 20);
    pic->fills.push_back({CRect(5, 7, 15, 17), -1, SlotColor(kSlotTitle)});
  }
  const int m = m_pStock->nMarket;
  int codeWidth = 0;
  char code[16];
  // The trailing space is measured with the code and so makes the gap before the name.
  std::snprintf(code, sizeof code, "%s ", m_pStock->Code);
  if (m == 8 || m == 9) {
    pic->Text(20, y + 1, SlotColor(kSlotText), code, 1);
    codeWidth = PanelTextWidth(dc, 1, code);
  } else if (!IsSpecialMarketKind(m, FALSE, FALSE) && (compactPanel || (m != 61 && m != 63 && m != 64))) {
    pic->Text(20, y, SlotColor(kSlotTitle), code);
    codeWidth = PanelTextWidth(dc, -1, code);
  }
  char name[64];
  GetStockName(name, sizeof name, m_pStock);
  pic->Text(20 + codeWidth, y, GetGpBlockColor(m_pStock, SlotColor(kSlotTitle), -1), name);
  const int nameWidth = PanelTextWidth(dc, -1, name);
  // Only the place is noted here; the draw functions paint the mark there after the picture.
  pic->markAt = CPoint(20 + codeWidth + nameWidth, y - 3);
  // The southbound marks right of the name: short selling above, Stock Connect below.
  marginRect = constituentRect = noticeRect = CRect();
  if (m_byTfz3) {
    const int x = 21 + codeWidth + nameWidth;
    const ExtStockInfo* info = g_pHqDataMgr ? g_pHqDataMgr->GetExtInfoByIndex(m_pStock->nRow) : nullptr;
    if (g_HKVersion && info && info->cLinkFlag1 == 'Y') {
      // Ends at y 11, where the rectangle below begins. PtInRect leaves out the bottom edge, so a
      // point belongs to one mark at most.
      marginRect = CRect(x, 1, x + 16, 11);
      AddPanelIcon(pic, 11, x, 1);
    }
    constituentRect = CRect(x, 11, x + 16, 21);
    AddPanelIcon(pic, 20, x, 11);
  }
  // The Hong Kong new-share notice on HSI's panel.
  const int w = m_rcLocal.Width();
  if (!compactPanel && w > 180 && std::strcmp(m_pStock->Code, "HSI") == 0 && g_pBlockCfgData) {
    const int counts[2] = {g_pBlockCfgData->GetHkSubscribeCount(), g_pBlockCfgData->GetHkListCount()};
    if (counts[0] > 0 || counts[1] > 0) {
      noticeRect = CRect(w - 48, 6, w, 22);
      int x = noticeRect.left;
      for (int i = 0; i < 2; ++i) {
        // A count of 0 takes no room: x moves on only after something was drawn, so a lone second
        // count starts at the left edge of the notice.
        if (counts[i] < 1) continue;
        AddPanelIcon(pic, i == 0 ? 23 : 24, x, 6);
        const std::string text = std::to_string(counts[i]);
        pic->Text(x + 15, 7, SlotColor(kSlotText), text, kFontNotice);
        x += PanelTextWidth(dc, kFontNotice, text) + 15;
      }
    }
  }
}

// Runs in a fixed order: reset, fetch the quote, title, derived values, one layout builder chosen
// by type and market, then the builder's rectangles are copied into the unit and the quota and
// status lines added. Builders write to the layout and not to the unit, so whatever the mouse
// handling needs must be copied back here.
void HQ_UNIT::LayoutExtQuotePanel(CDC* dc, PanelPicture* pic, ExtPanelLayout* layout) {
  layout->items.clear();
  layout->firstRow = 0;
  layout->rowHeight = 20;
  layout->sepHeight = 6;
  layout->quotaSecurity = nullptr;
  layout->quotaY = -1;
  layout->statusY = -1;
  for (CRect& r : layout->sellRows) r = CRect();
  for (CRect& r : layout->buyRows) r = CRect();
  layout->price = CRect();
  const int w = m_rcLocal.Width();
  // No security or too low: nothing drawn, the rectangles keep their values.
  if (m_rcLocal.Height() < 20 || !m_pStock) return;
  for (CRect& r : sellRowRects) r = CRect();
  for (CRect& r : buyRowRects) r = CRect();
  priceRect = CRect();
  // The order buttons belong to the layout that sets them: none left from another security.
  spreadOpenRect = spreadCloseRect = flashOrderRect = CRect();
  // Fills the unit's quote members, which DeriveExtValues and the builders' input take below;
  // fetching later would lay out the previous figures.
  if (g_pHqDataMgr) g_pHqDataMgr->GetExtQuote(m_pStock, &quote, &bookExt, &extQuote, nullptr);
  const int m = m_pStock->nMarket;
  const int y = m == 44 ? 5 : 6;
  LayoutExtTitle(dc, pic, y, false);
  // Market 44 puts the title at 5, the rule at 25 and the rows at 28; the others have 6, 28 and
  // 31.
  const int line = y + (m == 44 ? 20 : 22);
  pic->HLine(0, w, line);
  ExtLayoutInput in;
  in.stock = m_pStock;
  in.quote = quote;
  in.ext = extQuote;
  in.info = g_pHqDataMgr ? g_pHqDataMgr->GetExtInfoByIndex(m_pStock->nRow) : nullptr;
  in.values = DeriveExtValues(m_pStock, quote, extQuote);
  in.width = w;
  in.height = m_rcLocal.Height();
  in.top = line + 3;
  layout->firstRow = in.top;
  const int type = m_pStock->nType;
  // Looked at only after types 3 and 12, so a future or an option never gets the index layout even
  // if this is true.
  const bool index = type == 5 || IsIndexStock(m_pStock) ||
                     (m == 44 && std::strncmp(m_pStock->Code, "89900", 5) == 0);
  if (type == 3 || type == 12) {
    // Type 12 is an option in whatever market, type 3 only in market 47; the remaining type 3
    // securities are split by market below.
    if (type == 12 || m == 47) BuildOptionLayout(in, layout);
    else if (m == 42) BuildFuturesRowsLayout(in, layout);
    else if (m >= 50 && m <= 53) BuildSpotLayout(in, g_DZVerType, layout);
    else if (IsMarket23to26(m)) BuildFutures2326Layout(in, layout);
    else if (m == 61) {
      const VarietyEntry* entry = FindNameEntry101(m_pStock->Code);
      char names[2][64] = {};
      // A leg that isn't found stays null in legNames. The found ones point into names, which
      // therefore has to live until BuildCombinationLayout has returned.
      const char* legNames[2] = {nullptr, nullptr};
      if (entry && g_pHqDataMgr) {
        const char* codes[2] = {entry->Text75, entry->Text89};
        const short markets[2] = {entry->nValue73, entry->nValue87};
        for (int leg = 0; leg < 2; ++leg) {
          char code[10] = {};
          // Nine bytes into a zeroed buffer of ten, so the code is always terminated.
          std::memcpy(code, codes[leg], 9);
          if (const StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket(code, markets[leg])) {
            GetStockName(names[leg], sizeof names[leg], s);
            legNames[leg] = names[leg];
          }
        }
      }
      BuildCombinationLayout(in, entry, legNames, layout);
      spreadOpenRect = layout->spreadOpen;
      spreadCloseRect = layout->spreadClose;
      // The builder decides whether there are buttons: an empty rectangle means none, and the two
      // icons are then left out.
      if (!spreadOpenRect.IsRectEmpty()) {
        AddOrderButton(pic, 0, w - 80, layout->firstRow - 4);
        AddOrderButton(pic, 1, w - 80, layout->firstRow + 22);
      }
    } else {
      BuildOtherFuturesLayout(in, GetServerDate(), layout);
    }
  } else if (index) {
    // HSI counts in whatever market it is found; other indices of market 27 need the Hong Kong
    // edition.
    const bool hk = std::strcmp(m_pStock->Code, "HSI") == 0 || (m == 27 && g_HKVersion);
    float northbound = 0;
    if (hk && g_pHqDataMgr) {
      if (const StockInfo* hsi = g_pHqDataMgr->FindStockByCodeInMarket("HSI", 27)) {
        CurrQuote hq{};
        BookLevels6to10 book{};
        ExtQuoteInfo he{};
        g_pHqDataMgr->GetExtQuote(hsi, &hq, &book, &he, nullptr);
        // The figure is read from the fifth bid price of HSI's quote, whichever Hong Kong index is
        // on show. It stays 0 when HSI is not in the store.
        northbound = hq.fBuyPrice[4];
      }
    }
    BuildIndexLayout(in, hk, northbound, pic, layout);
  } else if (type == 4) {
    BuildRowsLayoutA(in, layout);
  } else if (type == 8 || type == 9) {
    BuildFundLayout(in, FundTextsOf(m_pStock), g_HasLCMatch != 0, layout);
  } else if (type == 10) {
    BuildEconomicLayout(in, layout);
  } else if (type == 11) {
    BuildRowsLayoutB(in, layout);
  } else if (type == 2) {
    // The extended host's real-time flag grants the right too.
    const bool realTime = g_UserRight.bHKRight || std::strchr(g_szRightLetters, 'H') || g_byDsHKGrant;
    const StockInfo* quota = g_pHqDataMgr ? g_pHqDataMgr->FindStockByCodeInMarket("SHGGT", 71) : nullptr;
    // The quota security may be null here; it is passed on as it is, and remembered below only
    // when the chosen layout set a place for it.
    const HkLayoutKind kind = ChooseHkLayout(realTime, m_pStock, quota, g_HGT5MMP, g_HGT5MMPMustJY,
                                             g_PredInputs.szTradeAccount[0] != 0);
    BuildHkLayout(kind, in, CanShowExtTrade(m_pStock) != 0, layout);
    if (layout->quotaY >= 0) layout->quotaSecurity = quota;
  } else if (type == 13) {
    BuildUsLayout(in, layout);
  } else if (!IsListedExtType(type) && m == 44) {
    BuildThirdBoardLayout(in, layout);
  } else if (!IsListedExtType(type) && m == 45 && g_HasOTCJZ) {
    BuildNetValueLayout(in, layout);
  } else if (!IsListedExtType(type) && m == 63) {
    const OtcNameEntry* fund = g_pHqDataMgr ? g_pHqDataMgr->FindFundHold(m_pStock->Code) : nullptr;
    // sizeof does not evaluate its operand, so a null fund is harmless here; the text then stays
    // empty and the layout is built all the same.
    char text[sizeof fund->Text103 + 1] = {};
    if (fund) std::memcpy(text, fund->Text103, sizeof fund->Text103);
    BuildWarrantLayout(in, text, m_rcLocal.Height(), layout);
    flashOrderRect = layout->flashOrder;
    AddOrderButton(pic, 2, 3, m_rcLocal.Height() - 25);
  } else {
    // The fallback for whatever no branch above took, including market 45 when g_HasOTCJZ is off.
    // It sets no row rectangles, so the book rows can't be clicked in this layout.
    layout->items = GenericExtItems(m_pStock, quote, in.values);
  }
  for (int i = 0; i < 5; ++i) {
    // BookRowAt reads these members for clicks and menus. A layout without book rows passes on the
    // empty rectangles set at the start.
    sellRowRects[i] = layout->sellRows[i];
    buyRowRects[i] = layout->buyRows[i];
  }
  priceRect = layout->price;
  if (layout->orderPanelY >= 0) LayoutOrderPanel(layout->orderPanelY, FALSE);
  if (layout->quotaSecurity && g_pHqDataMgr) {
    // The channel's quote goes into locals, because the unit's own members must keep the figures
    // of the security on show.
    CurrQuote channel{};
    BookLevels6to10 book{};
    ExtQuoteInfo channelExt{};
    g_pHqDataMgr->GetExtQuote(layout->quotaSecurity, &channel, &book, &channelExt, nullptr);
    LayoutConnectQuota(pic, w, layout->quotaY, channel, channelExt, extQuote, layout->quotaCompact);
  }
  if (layout->statusY >= 0 && in.info) LayoutStatusLines(pic, w, layout->statusY, m, extQuote, *in.info);
}

void HQ_UNIT::DrawExtQuotePanel(CDC* dc) {
  PanelPicture pic;
  ExtPanelLayout layout;
  LayoutExtQuotePanel(dc, &pic, &layout);
  // firstRow is 0 only after the early return, so this also keeps a null m_pStock from the lines
  // below.
  if (layout.items.empty() && !layout.firstRow) return;
  DrawPanelPicture(dc, pic);
  if (pic.markAt.x >= 0) DrawGpMark(dc, m_pStock, pic.markAt.x, pic.markAt.y, 0, 0, m_pView);
  const int decimals = m_pStock->nExtDecimals ? m_pStock->nExtDecimals : m_nDecimals;
  // Rows are drawn against the previous close of the unit's quote, which the layout call above has
  // just refreshed, so layout and drawing have to stay in this order.
  DrawLabelValueList(dc, m_rcLocal.Width() - 1, m_rcLocal.Height(), layout.firstRow,
                     static_cast<int>(layout.items.size()), layout.items.data(), decimals,
                     quote.fPrevClose, layout.rowHeight, layout.sepHeight, FALSE);
}
