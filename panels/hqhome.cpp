// The home-market panel of HQ_UNIT: the value computation of every Shenzhen and Shanghai security
// and the normal and large layouts (title, five-level book, price rows, the kind group).
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/financefields.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "panels/hqunit.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/storepaint.h"
#include "trade/handover.h"
#include "units/hostunit.h"

namespace {

constexpr int kFontTitle = 7, kFontFrame = 3, kFontMark = 1, kFontOrders = 6, kFontBig = 9;
constexpr int kSlotTitle = 7, kSlotText = 9;
constexpr int kRow = 19;
// Index 0 is the best price on both sides, matching the price and volume arrays of the panel
// values.
const char* const kAskNames[5] = {"卖一", "卖二", "卖三", "卖四", "卖五"};
const char* const kBidNames[5] = {"买一", "买二", "买三", "买四", "买五"};

// Left edges of the label and value cells of the two columns, with vw as the width of a value
// cell.
struct Columns {
  int l1, v1, l2, v2, vw;
};
// For a width of 180 this gives 3, 32, 93, 122 and 57. The first value cell then ends at 89,
// before the second label at 93, and the second ends at 179, inside the panel.
Columns ColumnsOf(int w) { return {3, w / 6 + 2, w / 2 + 3, 2 * w / 3 + 2, w / 3 - 3}; }

std::string Fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 63 characters is cut by vsnprintf. The leading blanks of a padded number are
// skipped, so 3.5 through "%9.2f" comes back as "3.50". The returned string is a copy, which is
// needed because b ends with the call.
std::string Fmt(const char* f, ...) {
  char b[64];
  va_list args;
  va_start(args, f);
  std::vsnprintf(b, sizeof b, f, args);
  va_end(args);
  // The fixed widths of the formats are for the monospace columns; the cell is right-aligned.
  const char* t = b;
  while (*t == ' ') ++t;
  return t;
}
std::string Trim(const char* s) {
  while (*s == ' ') ++s;
  return s;
}

bool BookEqual(const StockPanelValues& a, const StockPanelValues& b) {
  // Compares the bytes of all levels, so a change in one price or one volume is enough to make the
  // books differ.
  return std::memcmp(a.bidPrice, b.bidPrice, sizeof a.bidPrice) == 0 &&
         std::memcmp(a.bidVolume, b.bidVolume, sizeof a.bidVolume) == 0 &&
         std::memcmp(a.askPrice, b.askPrice, sizeof a.askPrice) == 0 &&
         std::memcmp(a.askVolume, b.askVolume, sizeof a.askVolume) == 0;
}

// The volume change of one level between the older and the newer copy: 0 none.
long long LevelChange(const StockPanelValues& older, const StockPanelValues& newer, bool ask, int level) {
  // Levels are matched by price and not by position, because a price moves to another level when
  // the book shifts. If 10.01 had 300 at the second bid and now has 500 at the first, the result
  // is +200. A price not found among the five old ones counts with its whole volume.
  const float price = ask ? newer.askPrice[level] : newer.bidPrice[level];
  const DWORD vol = ask ? newer.askVolume[level] : newer.bidVolume[level];
  const float* oldPrices = ask ? older.askPrice : older.bidPrice;
  const DWORD* oldVols = ask ? older.askVolume : older.bidVolume;
  // The new volume is widened before the subtraction; as unsigned numbers, 300 - 500 would wrap
  // round instead of giving -200.
  for (int i = 0; i < 5; ++i)
    if (std::fabs(oldPrices[i] - price) < 0.0001f) return static_cast<long long>(vol) - oldVols[i];
  if (std::fabs(newer.bidPrice[0] - newer.askPrice[0]) < 0.0001f) return 0;   // a matched auction
  return vol;
}

}  // namespace

void HQ_UNIT::CalcPanelValues() {
  if (!m_pStock) return;
  if (m_bIndex) {
    // An index leaves the stock values zeroed, so no figures of the stock shown before remain in
    // them.
    values = StockPanelValues{};
    CalcIndexPanelValues(*this, quote, fixedTimeMode, deepTotals, marketTotals, &depthMemory,
                         &indexValues);
  } else {
    CalcStockPanelValues(*this, quote, bookExt, level2, fixedTimeMode, &values);
    // For a different security both book copies start equal to the current values, so the book of
    // the previous one is never compared with this one. newSecurity stays 1 until the next
    // computation for the same security, and the layout draws no change marks while it is set.
    if (m_pStock != lastComputed) {
      newerValues = olderValues = values;
      newSecurity = 1;
    } else {
      newSecurity = 0;
    }
  }
  // Must follow the comparison above. It is also set for an index, so going back to a stock resets
  // the book copies.
  lastComputed = m_pStock;
  // Today's own orders for the marks, only with the order-mark switch of the trade login.
  myOrderCount = 0;
  // Emptied before the switch is tested, so marks disappear after a logout, with the setting off
  // or when the query fails.
  myOrders.clear();
  if (g_bChartTradeMarks && IsTradeLoggedIn()) {
    // Sized once and then reused. The query writes through a raw pointer, so the room must exist
    // before the call, and n must not exceed kMaxTodayOrders for the loop below.
    if (orderAnswer.empty()) orderAnswer.resize(kMaxTodayOrders);
    int n = 0;
    if (QueryTodayOrders(1, m_pStock, &n, orderAnswer.data())) {
      for (int i = 0; i < n; ++i) myOrders.push_back(OwnOrderOf(orderAnswer[i]));
      myOrderCount = n;
    }
  }
}

void HQ_UNIT::DrawHomeMarketPanel(CDC* dc) {
  // The layouts only collect texts, lines and fills in pic, and painting follows in one go. They
  // also set the hit rectangles, which therefore stay unchanged when the panel is too low to draw.
  if (m_rcLocal.Height() < 20) return;
  PanelPicture pic;
  if (m_bIndex) LayoutIndexPanel(dc, &pic);
  else if (UserSettings.BigHQ) LayoutHomeMarketPanelLarge(dc, &pic);
  else LayoutHomeMarketPanel(dc, &pic);
  DrawPanelPicture(dc, pic);
  // Drawn after the picture so that it lies on top. LayoutPanelTitle sets the position, except in
  // fixed-time mode.
  if (pic.markAt.x >= 0) DrawGpMark(dc, m_pStock, pic.markAt.x, pic.markAt.y, 0, 0, m_pView);
}

namespace {

// The status icons of the top-left corner and the margin and constituent images (their pictures
// are the program's own: small filled marks).
void StatusIcons(HQ_UNIT& u, PanelPicture* pic, bool images) {
  // All hit rectangles are cleared first, so an icon that is no longer shown leaves no active area
  // behind.
  u.ratingRect = u.contribRect = u.relatedRect = u.marginRect = u.constituentRect = CRect();
  // Both icons share one place and the rating has priority. In fixed-time mode the rating is
  // skipped, and the index-family icon can then take the place.
  if (u.ratingAvailable && !u.fixedTimeMode) {
    u.ratingRect = CRect(2, 4, 18, 20);
    pic->fills.push_back({CRect(5, 7, 15, 17), -1, SlotColor(kSlotUp)});
  } else if (u.m_nIndexFamily >= 0) {
    u.contribRect = CRect(2, 4, 18, 20);
    pic->fills.push_back({CRect(5, 7, 15, 17), -1, SlotColor(kSlotTitle)});
  }
  if (u.relatedCount > 0 && !u.fixedTimeMode) {
    u.relatedRect = CRect(18, 4, 34, 20);
    pic->fills.push_back({CRect(21, 7, 31, 17), -1, SlotColor(kSlotVolume)});
  }
  if (!images || u.fixedTimeMode) return;
  // This edition has a single image here, placed lower than the margin mark below, and returns
  // before the margin and constituent tests.
  if (g_HKVersion) {
    if (u.m_bHgt) {
      u.marginRect = CRect(36, 8, 52, 18);
      pic->fills.push_back({CRect(37, 9, 51, 17), -1, SlotColor(kSlotUp)});
    }
    return;
  }
  // One mark serves two flags; when both are set, the colour of m_bRzrq is used. The constituent
  // mark begins at y 11, exactly where this rectangle ends.
  if (u.m_bRzrq || u.m_bHgBond) {
    u.marginRect = CRect(36, 1, 52, 11);
    pic->fills.push_back({CRect(37, 2, 51, 10), -1, SlotColor(u.m_bRzrq ? kSlotUp : kSlotDown)});
  }
  if (u.m_bHs300) {
    u.constituentRect = CRect(36, 11, 52, 21);
    pic->fills.push_back({CRect(37, 12, 51, 20), -1, SlotColor(kSlotTitle)});
  }
}

// The ratio strip of the pillar book (and of the large layout's compact form).
void RatioStrip(PanelPicture* pic, int w, int y, LONG bid, LONG ask) {
  // The sums are widened to 64 bits so that two large LONG values cannot overflow. An empty book
  // gets a plain line, which also keeps the division below away from zero.
  if (bid + static_cast<long long>(ask) <= 0) {
    pic->HLine(0, w, y + 1);
    return;
  }
  // The bid share of the width. With w 180, bid 300 and ask 100, split is 135: the bid part runs
  // from 1 to 135 and the ask part from 137 to 180, with a gap of 2 pixels.
  const int split = static_cast<int>(static_cast<long long>(w) * bid / (static_cast<long long>(bid) + ask));
  pic->fills.push_back({CRect(1, y, split, y + 2), 14, 0});
  pic->fills.push_back({CRect(split + 2, y, w, y + 2), 15, 0});
}

// "总笔" | "每笔": the trade count and the volume a trade ("--  " without trades).
void TradeCountRow(PanelPicture* pic, const Columns& c, int y, const StockPanelValues& v, bool show) {
  pic->Label(c.l1, y, "总笔");
  pic->Label(c.l2, y, "每笔");
  if (!show) return;
  // Guards the division. A volume of 12,000 in 800 trades shows 15.0, and without trades both
  // cells show dashes.
  const bool trades = v.tradeCount > 0;
  pic->Value(c.v1, y, c.vw, SlotColor(kSlotVolume), trades ? Trim(FormatVolume7(v.tradeCount)) : "--  ");
  pic->Value(c.v2, y, c.vw, SlotColor(kSlotVolume),
             trades ? Fmt("%.1f", static_cast<double>(v.volume) / v.tradeCount) : "--  ");
}

}  // namespace

void HQ_UNIT::LayoutPanelTitle(CDC* dc, PanelPicture* pic, int fixedX, int codeX, int y) {
  char name[64];
  GetStockName(name, sizeof name, m_pStock);
  char b[160];
  // The fixed-time title is one string and returns early, leaving markAt untouched.
  if (fixedTimeMode) {
    char minute[16];
    // The minute counts from midnight, so 570 prints as 09:30.
    std::snprintf(minute, sizeof minute, "%02d:%02d", fixedMinute / 60, fixedMinute % 60);
    std::snprintf(b, sizeof b, "%6s %8s [%s]", m_pStock->Code, name, minute);
    pic->Text(fixedX, y, SlotColor(kSlotTitle), b, kFontTitle);
    return;
  }
  std::snprintf(b, sizeof b, "%6s ", m_pStock->Code);
  pic->Text(codeX, y, SlotColor(kSlotTitle), b, kFontTitle);
  // The name starts where the measured code ends, and the blank at the end of b makes the gap.
  // They are two texts because the name can have its own block colour.
  const int x = codeX + PanelTextWidth(dc, kFontTitle, b);
  pic->Text(x, y, GetGpBlockColor(m_pStock, SlotColor(kSlotTitle), -1), name, kFontTitle);
  pic->markAt = CPoint(x + PanelTextWidth(dc, kFontTitle, name), y - 3);
}

void HQ_UNIT::LayoutHomeMarketPanel(CDC* dc, PanelPicture* pic) {
  // Cleared before the null test, so without a stock no old row can be hit.
  for (CRect& r : sellRowRects) r = CRect();
  for (CRect& r : buyRowRects) r = CRect();
  priceRect = CRect();
  if (!m_pStock) return;
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  const int d = m_nDecimals;
  const StockPanelValues& v = values;
  const UserSettingsRec& us = UserSettings;
  const Columns c = ColumnsOf(w);
  const bool pillar = us.PillarBSChart != 0;
  const bool isCompact = compact != 0;
  StatusIcons(*this, pic, true);

  // The sum is taken in double because two DWORD volumes could wrap. A total near zero means there
  // is nothing to show: labels are still drawn, while show holds back the values.
  noData = (v.bidVolume[0] + static_cast<double>(v.askVolume[0]) + v.low + v.high + v.price +
            v.askPrice[0] + v.bidPrice[0]) < 0.0001 ? 1 : 0;
  const bool show = !noData;

  LayoutPanelTitle(dc, pic, 2, 52, 6);

  // The strip for an empty book also draws its line at 27, so both styles look the same without
  // volume.
  if (pillar) RatioStrip(pic, w, 26, v.bidVolumeSum, v.askVolumeSum);
  else pic->HLine(0, w, 27);

  int y = 29;   // the price rows
  const bool amounts = us.ABMMPUseAmo && m_bAShareClass;
  auto volText = [&](DWORD vol, float price) -> std::string {
    // Volume x price x 100, so 500 at 10.00 passes 500,000 to FormatWan. Without a price there is
    // no amount, and the text stays empty.
    if (amounts) return price > 0.0001f ? Trim(FormatWan(vol * static_cast<double>(price) * 100.0)) : "";
    char t[24];
    std::snprintf(t, sizeof t, "%9u", static_cast<unsigned>(vol));
    return t;
  };
  if (!isCompact && pillar) {
    // Starts at 1 so that an empty book does not divide by zero when the bars are scaled.
    DWORD vmax = 1;
    for (int i = 0; i < 5; ++i) vmax = std::max({vmax, v.bidVolume[i], v.askVolume[i]});
    // Longest bar, with room left for the number behind it. For w 180 it is 120 - 45 = 75, or 120
    // - 63 = 57 when a volume has six digits or more.
    const int len = 2 * w / 3 - (vmax > 99999 ? 63 : 45);
    auto row = [&](int top, bool ask, int level) {
      const float price = ask ? v.askPrice[level] : v.bidPrice[level];
      const DWORD vol = ask ? v.askVolume[level] : v.bidVolume[level];
      (ask ? sellRowRects : buyRowRects)[level] = CRect(3, top + 2, 45, top + 16);
      // The hit rectangle is already stored here, so rows react even when they have no values.
      if (!show) return;
      if (price > 0.00009f) pic->Value(3, top, 42, ColorVsRef(price, v.prevClose, d), NumberText(price, d));
      // Bars are at least 48 pixels long. With len 75 and vmax 1,000, a volume of 250 scales to 18
      // and is drawn as 48, while 1,000 gets the full 75.
      const int end = 50 + std::max(48, static_cast<int>(static_cast<double>(vol) * len / vmax));
      if (vol > 0) {
        pic->fills.push_back({CRect(50, top + 6, end, top + 9), price > v.prevClose ? 0 : 4, 0});
        pic->Text(end + 3, top, SlotColor(kSlotVolume), volText(vol, price));
      }
    };
    int top = 35;
    for (int level = 4; level >= 0; --level, top += kRow) row(top, true, level);
    // After the loop top is one row past the last ask, so kRow is taken off again. The asks start
    // at 35 and end with top at 130; the line is then at 135 and the bids start at 138.
    pic->HLine(0, w, top - kRow + 24);
    top = top - kRow + 24 + 3;
    for (int level = 0; level < 5; ++level, top += kRow) row(top, false, level);
    pic->HLine(0, w, top + 7);
    y = top + 10;
  } else if (!isCompact) {
    int top = 31;
    // With ShowJUNJ at 0 the ratio row stands above the book and moves it from 31 to 50. Other
    // settings use the space for extra rows among the prices further down.
    if (!us.ShowJUNJ) {
      pic->Label(c.l1, 29, "委比");
      pic->Label(c.l2, 29, "委差");
      if (show) {
        pic->Value(c.v1, 29, c.vw, ColorVsRef(v.bidAskRatio, 0, 2), NumberText(v.bidAskRatio, 2, 1));
        pic->Value(c.v2, 29, c.vw, SlotColor(v.bidAskDiff >= 0 ? kSlotUp : kSlotDown),
                   Trim(FormatSignedVolume7(v.bidAskDiff)));
      }
      pic->HLine(0, w, 47);
      top = 50;
    }
    // The copies shift when the book changed since the newer one.
    if (!BookEqual(v, newerValues)) {
      // The older copy must take the newer one before that is overwritten, or both would be equal.
      // Shifting only on a changed book keeps the marks across repaints that bring the same book.
      olderValues = newerValues;
      newerValues = v;
    }
    const bool marks = us.ShowMmpChg && IsNearSessionEdge(15) && freshData && !newSecurity;
    auto row = [&](int rowTop, bool ask, int level) {
      pic->Label(c.l1, rowTop, ask ? kAskNames[level] : kBidNames[level]);
      const float price = ask ? v.askPrice[level] : v.bidPrice[level];
      const DWORD vol = ask ? v.askVolume[level] : v.bidVolume[level];
      (ask ? sellRowRects : buyRowRects)[level] = CRect(3, rowTop + 2, c.v1 + c.vw, rowTop + 16);
      if (!show) return;
      if (price > 0.00009f) pic->Value(c.v1, rowTop, c.vw, ColorVsRef(price, v.prevClose, d), NumberText(price, d));
      // A level with a price but no volume still shows its 0; a level with neither stays blank.
      if (vol > 0 || price > 0.00009f) pic->Text(4 * w / 9 + 4, rowTop, SlotColor(kSlotVolume), volText(vol, price));
      if (us.ShowBSToken && myOrderCount > 0 && price > 0.00009f) {
        // Each side above half a lot, right after the price: bids up colour, asks slot 4.
        double buy = 0, sell = 0;
        SumOwnOrders(myOrders.data(), myOrderCount, m_pStock->nMarket, m_pStock->Code, price,
                     m_pStock->fVolUnit, &buy, &sell);
        char b[32], s[32];
        OwnOrderTexts(buy, sell, b, s, sizeof b);
        // x moves past the bid text when there is one, so the ask text follows it without overlap.
        // Without a device context the width is estimated at 6 pixels a character.
        int x = c.v1 + c.vw + 2;
        if (b[0]) {
          pic->Text(x, rowTop + 2, SlotColor(kSlotUp), b, kFontOrders);
          x += dc ? dc->GetTextExtent(b, static_cast<int>(std::strlen(b))).cx : 6 * static_cast<int>(std::strlen(b));
        }
        if (s[0]) pic->Text(x, rowTop + 2, g_DrawToolkit.GetSchemeColor(4), s, kFontOrders);
      }
      if (!marks) return;
      const long long change = LevelChange(olderValues, newerValues, ask, level);
      if (change != 0) {
        char t[24];
        // The sign is part of the format and the number is made positive first, so -200 prints as
        // "-200" and not with two signs.
        std::snprintf(t, sizeof t, change > 0 ? "+%lld" : "-%lld", change > 0 ? change : -change);
        pic->Value(c.v2, rowTop, c.vw, SlotColor(change > 0 ? kSlotUp : kSlotDown), t, kFontMark);
      }
      // The best price of each side also gets a small block when it moved: set higher in the row
      // for a rise, lower for a fall.
      if (level == 0) {
        const float now = ask ? newerValues.askPrice[0] : newerValues.bidPrice[0];
        const float before = ask ? olderValues.askPrice[0] : olderValues.bidPrice[0];
        if (std::fabs(now - before) > 0.0001f) {
          const bool up = now > before;
          const int x = c.v1 + c.vw + 2;
          pic->fills.push_back({CRect(x, rowTop + (up ? 4 : 8), x + 6, rowTop + (up ? 12 : 16)), -1,
                                SlotColor(up ? kSlotUp : kSlotDown)});
        }
      }
    };
    for (int level = 4; level >= 0; --level, top += kRow) row(top, true, level);
    // Start of the last ask row, from which the line and the bids are placed. With the asks
    // starting at 50 it is 126, the line lies at 144 and the bids start at 147.
    const int lastAsk = top - kRow;
    pic->HLine(0, w, lastAsk + 18);
    top = lastAsk + 21;
    for (int level = 0; level < 5; ++level, top += kRow) row(top, false, level);
    pic->HLine(0, w, top - 1);
    y = top + 2;
  }
  // In compact form no book was drawn and y is still 29.
  LayoutOrderPanel(y, 0);

  // Price rows.
  auto price = [&](int x, int rowY, float value, bool need = true) {
    // Draws nothing for an absent price, so its label stands beside an empty cell. The colour
    // comes from comparison with the previous close.
    if (show && need && value > 0.0001f)
      pic->Value(x, rowY, c.vw, ColorVsRef(value, v.prevClose, d), NumberText(value, d));
  };
  pic->Label(c.l1, y, "现价");
  pic->Label(c.l2, y, "今开");
  priceRect = CRect(c.v1, y, c.v1 + c.vw, y + 16);
  price(c.v1, y, v.price);
  price(c.v2, y, v.open);
  y += kRow;
  // A change can be zero or negative, so its own value cannot tell whether it exists; both prices
  // it is based on are tested instead.
  const bool traded = v.price > 0.0001f && v.prevClose > 0.0001f;
  pic->Label(c.l1, y, "涨跌");
  pic->Label(c.l2, y, "最高");
  if (show && traded) pic->Value(c.v1, y, c.vw, ColorVsRef(v.change, 0, d), NumberText(v.change, d));
  price(c.v2, y, v.high);
  // A frame marks a high equal to the upper limit, within a float tolerance. The test on upLimit
  // keeps securities without a limit out. The low below is treated the same way with the lower
  // limit.
  if (show && v.high > 0.0001f && v.upLimit > 0.00009f && std::fabs(v.high - v.upLimit) < 0.00009f)
    pic->boxes.push_back(CRect(c.v2, y, c.v2 + c.vw + 2, y + 17));
  y += kRow;
  pic->Label(c.l1, y, "涨幅");
  pic->Label(c.l2, y, "最低");
  if (show && traded) pic->Value(c.v1, y, c.vw, ColorVsRef(v.changePct, 0, 2), NumberText(v.changePct, 2, 1));
  price(c.v2, y, v.low);
  if (show && v.low > 0.0001f && v.downLimit > 0.00009f && std::fabs(v.low - v.downLimit) < 0.00009f)
    pic->boxes.push_back(CRect(c.v2, y, c.v2 + c.vw + 2, y + 17));
  y += kRow;

  auto volume = [&](int x, int rowY, DWORD n, COLORREF color) {
    if (show) pic->Value(x, rowY, c.vw, color, Trim(FormatVolume7(n)));
  };
  auto volumeAndRatio = [&] {
    pic->Label(c.l1, y, "总量");
    pic->Label(c.l2, y, "量比");
    volume(c.v1, y, v.volume, SlotColor(kSlotVolume));
    if (show && v.volumeRatio > 0.0001f)
      pic->Value(c.v2, y, c.vw, GetRatioColor(v.volumeRatio), NumberText(v.volumeRatio, 2));
    y += kRow;
  };
  const int junj = us.ShowJUNJ;
  // Mode 2 already shows volume and volume ratio in its own rows, and this flag stops them from
  // being drawn twice.
  bool ratioDrawn = false;
  if (isCompact || (junj >= 1 && junj <= 3 && !pillar)) {
    if (junj == 2) {
      pic->Label(c.l1, y, "振幅");
      pic->Label(c.l2, y, "量比");
      if (show) pic->Value(c.v1, y, c.vw, SlotColor(kSlotText), NumberText(v.amplitudePct, 2, 1));
      if (show && v.volumeRatio > 0.0001f)
        pic->Value(c.v2, y, c.vw, GetRatioColor(v.volumeRatio), NumberText(v.volumeRatio, 2));
      y += kRow;
      pic->Label(c.l1, y, "总量");
      pic->Label(c.l2, y, "总额");
      volume(c.v1, y, v.volume, SlotColor(kSlotVolume));
      if (show) pic->Value(c.v2, y, c.vw, SlotColor(kSlotVolume), Trim(FormatAmount6(v.amount)));
      y += kRow;
      ratioDrawn = true;
    } else if (junj == 1 || (isCompact && junj != 3)) {
      // Reached in mode 1, and in compact form for any setting except 2 and 3. Mode 3 adds nothing
      // here but gets its row after the outer and inner volumes.
      pic->Label(c.l1, y, "现量");
      pic->Label(c.l2, y, "均价");
      COLORREF color;
      // A big trade takes the accent colour whatever its direction. Otherwise the two low flag
      // bits choose the slot: 0 gives 26, 1 gives 27, and both 2 and 3 give 28.
      if (IsBigTrade(v.curVolume, m_pStock, &quote, v.price)) color = g_DrawToolkit.GetAccentColorA();
      else color = SlotColor((quote.wFlags & 3) == 0 ? 26 : (quote.wFlags & 3) == 1 ? 27 : 28);
      volume(c.v1, y, v.curVolume, color);
      price(c.v2, y, v.avgPrice);
      y += kRow;
    }
  }
  if (!ratioDrawn) volumeAndRatio();
  if (isCompact) {
    // This class shows its limits in LayoutKindGroup, so amplitude and amount take the place here;
    // the other kinds get their limits in this row.
    if (m_bClass12or1) {
      pic->Label(c.l1, y, "振幅");
      pic->Label(c.l2, y, "总额");
      if (show) pic->Value(c.v1, y, c.vw, SlotColor(kSlotText), NumberText(v.amplitudePct, 2, 1));
      if (show) pic->Value(c.v2, y, c.vw, SlotColor(kSlotVolume), Trim(FormatAmount6(v.amount)));
    } else {
      pic->Label(c.l1, y, "涨停");
      pic->Label(c.l2, y, "跌停");
      if (show && v.upLimit > 0.00009f) pic->Value(c.v1, y, c.vw, SlotColor(kSlotUp), NumberText(v.upLimit, d));
      if (show && v.downLimit > 0.00009f) pic->Value(c.v2, y, c.vw, SlotColor(kSlotDown), NumberText(v.downLimit, d));
    }
    y += kRow;
    TradeCountRow(pic, c, y, v, show);
    y += kRow;
  }
  pic->Label(c.l1, y, "外盘");
  pic->Label(c.l2, y, "内盘");
  volume(c.v1, y, v.outerVolume, SlotColor(kSlotUp));
  volume(c.v2, y, v.innerVolume, SlotColor(kSlotDown));
  y += kRow;
  if (junj == 3) {
    pic->Label(c.l1, y, "资产");
    pic->Label(c.l2, y, "市值");
    if (show) {
      pic->Value(c.v1, y, c.vw, SlotColor(kSlotText), Trim(FormatAmount6(m_pStock->fFinance[kFinZZC] * 10000.0)));
      pic->Value(c.v2, y, c.vw, SlotColor(kSlotText), Trim(FormatAmount6(v.marketValue)));
    }
    y += kRow;
  }
  pic->HLine(0, w, y);
  LayoutKindGroup(pic, y + 3, show);
  pic->HLine(0, w, h - 1);
}

// Both layouts end with this group of up to three rows. The first matching kind draws and returns,
// so the order of the tests decides for a security with several flags, and the stock rows at the
// end are the fallback.
void HQ_UNIT::LayoutKindGroup(PanelPicture* pic, int y, bool show) {
  const int w = m_rcLocal.Width();
  const Columns c = ColumnsOf(w);
  const StockPanelValues& v = values;
  const int d = m_nDecimals;
  const COLORREF text = SlotColor(kSlotText);
  auto cell = [&](int x, int rowY, COLORREF color, const std::string& t) {
    if (show) pic->Value(x, rowY, c.vw, color, t);
  };
  // Before the first trade the previous close takes the place of the last price in the full bond
  // price and the graded fund premium.
  const float settle = v.price > 0.0001f ? v.price : v.prevClose;
  const bool govOrCorp = m_bClass13or2 || m_bClass3or14;
  // Comes before the general bond branch, so a valuation replaces the interest rows when its date
  // is present and the setting is on.
  if (govOrCorp && v.valuationDate > 0 && UserSettings.ForceUseCSIBond) {
    // The band: the background blended 40 % towards the axis-line colour.
    const COLORREF back = SlotColor(0), axis = SlotColor(1);
    // Signed arithmetic lets a channel go down as well as up: 200 towards 100 gives 160.
    auto mix = [](int a, int b) { return a + (b - a) * 40 / 100; };
    const COLORREF band = RGB(mix(GetRValue(back), GetRValue(axis)), mix(GetGValue(back), GetGValue(axis)),
                              mix(GetBValue(back), GetBValue(axis)));
    pic->fills.push_back({CRect(1, y, w - 1, y + kRow - 1), -1, band});
    char t[96];
    // The date is one number with month and day in its last four digits: an ending of 0315 gives
    // 03 and 15.
    std::snprintf(t, sizeof t, "%02d月%02d日中证估值%.4f", static_cast<int>(v.valuationDate / 100 % 100),
                  static_cast<int>(v.valuationDate % 100), v.valuation);
    pic->Text(c.l1, y, text, ToTradStr(t));
    y += kRow;
    pic->Label(c.l1, y, "利息");
    pic->Label(c.l2, y, "收益");
    cell(c.v1, y, text, Fmt("%9.4f", v.interest));
    cell(c.v2, y, text, Fmt("%9.2f", v.valYield) + "%");
    y += kRow;
    pic->Label(c.l1, y, "久期");
    pic->Label(c.l2, y, "凸性");
    cell(c.v1, y, text, Fmt("%9.4f", v.duration));
    cell(c.v2, y, text, Fmt("%9.4f", v.convexity));
    return;
  }
  if (m_bBondClass) {
    // Without accrued interest all value cells of this branch stay empty and just the labels are
    // drawn.
    const bool has = v.quoteExtra > 0.0001f;
    pic->Label(c.l1, y, "应计利息");
    if (has) cell(c.v2, y, text, Fmt("%9.3f", v.quoteExtra));
    y += kRow;
    pic->Label(c.l1, y, "结算价全价");
    // The full price is the clean price plus accrued interest: 100.50 + 1.234 shows 101.734 in
    // market 0 and 101.73 elsewhere. The yield row below exists for market 0 alone.
    if (has) cell(c.v2, y, text, Fmt(m_pStock->nMarket == 0 ? "%9.3f" : "%9.2f", settle + v.quoteExtra));
    y += kRow;
    if (m_pStock->nMarket == 0) {
      pic->Label(c.l1, y, "到期收益率");
      if (has) cell(c.v2, y, text, Fmt("%9.2f", v.yieldToMaturity));
    }
    return;
  }
  if (m_bEtf) {
    pic->Label(c.l1, y, "IOPV");
    pic->Label(c.l2, y, "昨PV");
    if (v.iopv > 0.0001f) cell(c.v1, y, ColorVsRef(v.iopv, v.prevIopv, 3), NumberText(v.iopv, 3));
    if (v.prevIopv > 0.0001f) cell(c.v2, y, text, Fmt("%9.3f", v.prevIopv));
    y += kRow;
    pic->Label(c.l1, y, "PV涨");
    pic->Label(c.l2, y, "PV幅");
    // Both values must be present, which also protects the division. From 1.000 to 1.020 the cells
    // show a difference of 0.020 and 2 percent.
    if (v.iopv > 0.0001f && v.prevIopv > 0.0001f) {
      const float diff = v.iopv - v.prevIopv;
      cell(c.v1, y, ColorVsRef(diff, 0, 3), NumberText(diff, 3));
      cell(c.v2, y, ColorVsRef(diff, 0, 2), NumberText(diff * 100.0 / v.prevIopv, 2, 1));
    }
    y += kRow;
    pic->Label(c.l1, y, "溢价");
    pic->Label(c.l2, y, "溢率");
    // The premium is measured against the IOPV and needs a real last price; unlike the graded
    // funds below, the previous close does not stand in.
    if (v.iopv > 0.0001f && v.price > 0.0001f) {
      const float diff = v.price - v.iopv;
      cell(c.v1, y, ColorVsRef(diff, 0, 3), NumberText(diff, 3));
      cell(c.v2, y, ColorVsRef(diff, 0, 2), NumberText(diff * 100.0 / v.iopv, 2, 1));
    }
    return;
  }
  // Graded funds are excluded so that they reach their own branch further down.
  if (m_bFundCodeA && !m_bGradedFund) {
    pic->Label(c.l1, y, "份额");
    pic->Label(c.l2, y, "换手");
    cell(c.v1, y, text, Trim(FormatWan6(static_cast<int>(v.totalShares))));
    cell(c.v2, y, text, Fmt("%9.2f", v.turnoverPct) + "%");
    y += kRow;
    pic->Label(c.l1, y, "时点单位净值");
    cell(c.v2, y, text, Fmt("%9.4f", v.iopv));
    y += kRow;
    pic->Label(c.l1, y, "昨日单位净值");
    // For these funds quoteExtra carries the unit value times 100, so 123.45 becomes 1.2345; the
    // bond branch reads the same field as accrued interest.
    cell(c.v2, y, text, Fmt("%9.4f", v.quoteExtra * 0.01));
    return;
  }
  if (m_bClass12or1) {
    pic->Label(c.l1, y, "涨停");
    pic->Label(c.l2, y, "跌停");
    if (v.upLimit > 0.00009f) cell(c.v1, y, SlotColor(kSlotUp), NumberText(v.upLimit, d));
    if (v.downLimit > 0.00009f) cell(c.v2, y, SlotColor(kSlotDown), NumberText(v.downLimit, d));
    y += kRow;
    pic->Label(c.l1, y, "换手");
    pic->Label(c.l2, y, "杠杆");
    cell(c.v1, y, text, Fmt("%9.2f", v.turnoverPct) + "%");
    cell(c.v2, y, text, Fmt("%9.2f", v.leverage));
    y += kRow;
    pic->Label(c.l1, y, "价值");
    pic->Label(c.l2, y, "溢价");
    cell(c.v1, y, text, Fmt("%9.3f", v.warrantValue));
    cell(c.v2, y, text, Fmt("%9.2f", v.warrantPremiumPct) + "%");
    return;
  }
  if (m_bGradedFund) {
    pic->Label(c.l1, y, "换手");
    pic->Label(c.l2, y, "份额");
    cell(c.v1, y, text, Fmt("%9.2f", v.turnoverPct) + "%");
    cell(c.v2, y, text, Trim(FormatWan6(static_cast<int>(v.totalShares))));
    y += kRow;
    pic->Label(c.l1, y, "净值");
    pic->Label(c.l2, y, "溢价");
    cell(c.v1, y, text, Fmt("%9.3f", v.iopv));
    // Shown only with a unit value to divide by. A settle of 0.95 against 1.00 gives -5.0%.
    if (v.iopv > 0.0001f) cell(c.v2, y, text, Fmt("%9.1f", (settle - v.iopv) * 100.0 / v.iopv) + "%");
    y += kRow;
    // The date of the unit value as MMDD in the quote's field +28.
    const float mmdd = quote.fPrice2;
    char t[96];
    // Accepts whole numbers from 101 to 1231, the range of month and day written together;
    // anything else gets the notice without a date. Adding 0.503 before the cut rounds to the
    // nearest number, so 629.9999 prints as 0630.
    if (mmdd > 100.9f && mmdd < 1231.1f)
      std::snprintf(t, sizeof t, "提示: 净值日期%04d,可能非实时", static_cast<int>(mmdd + 0.503f));
    else
      std::snprintf(t, sizeof t, "%s", "提示: 净值和份额等可能非实时");
    pic->Text(c.l1, y, text, ToTradStr(t));
    return;
  }
  // Codes without finance values show their labels with empty cells.
  const bool finance = !v.financeHidden;
  pic->Label(c.l1, y, "换手");
  pic->Label(c.l2, y, "股本");
  if (finance) {
    cell(c.v1, y, text, Fmt("%9.2f", v.turnoverPct) + "%");
    cell(c.v2, y, text, Trim(FormatWan6(static_cast<int>(v.totalShares))));
  }
  y += kRow;
  pic->Label(c.l1, y, "净资");
  pic->Label(c.l2, y, "流通");
  if (finance) {
    cell(c.v1, y, text, Fmt("%9.2f", v.netAssetsPerShare));
    cell(c.v2, y, text, Trim(FormatWan6(static_cast<int>(v.floatShares))));
  }
  y += kRow;
  const bool fund = m_bFundCodeA || m_bFundCodeB;
  const char* label = "收益";
  if (!fund) {
    // The half is added because the month count is a float: 5.9999 still becomes 6. Other counts
    // keep the plain label.
    switch (static_cast<int>(m_pStock->fReportMonths + 0.5f)) {
      case 3: label = "收益㈠"; break;
      case 6: label = "收益㈡"; break;
      case 9: label = "收益㈢"; break;
      case 12: label = "收益㈣"; break;
      default: break;
    }
  }
  pic->Label(c.l1, y, label);
  pic->Label(c.l2, y, "PE(动)");
  // Funds show dashes here even when finance values are hidden. The PE cell does not depend on
  // finance at all and turns a zero or negative ratio into dashes.
  if (finance || fund) cell(c.v1, y, text, fund ? "--  " : Fmt("%9.3f", v.eps));
  cell(c.v2, y, text, v.pe > 0 ? Fmt("%9.1f", v.pe) : "--  ");
}

void HQ_UNIT::LayoutHomeMarketPanelLarge(CDC* dc, PanelPicture* pic) {
  for (CRect& r : sellRowRects) r = CRect();
  for (CRect& r : buyRowRects) r = CRect();
  if (!m_pStock) return;
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  const int d = m_nDecimals;
  const StockPanelValues& v = values;
  const UserSettingsRec& us = UserSettings;
  // The value cells begin 2 pixels further left than in ColumnsOf.
  const Columns c{3, w / 6, w / 2 + 3, 2 * w / 3, w / 3 - 3};
  StatusIcons(*this, pic, false);
  LayoutLargeHeader(dc, pic);
  // Unlike the normal layout, volumes do not count here: a book without prices is treated as no
  // data.
  noData = (v.low + v.high + v.price + v.askPrice[0] + v.bidPrice[0]) < 0.0001f ? 1 : 0;
  const bool show = !noData;
  const bool amounts = us.ABMMPUseAmo && m_bAShareClass;
  int y = 67;
  // Compact form leaves the book out and starts the rows at 67; otherwise y is set again below the
  // last bid.
  if (compact) {
    if (us.PillarBSChart) RatioStrip(pic, w, 61, v.bidVolumeSum, v.askVolumeSum);
    else pic->HLine(0, w, 62);
  } else {
    pic->HLine(0, w, 54);
    auto row = [&](int top, bool ask, int level) {
      pic->Label(c.l1, top, ask ? kAskNames[level] : kBidNames[level]);
      const float price = ask ? v.askPrice[level] : v.bidPrice[level];
      const DWORD vol = ask ? v.askVolume[level] : v.bidVolume[level];
      const int px = w / 6 + 25;
      (ask ? sellRowRects : buyRowRects)[level] = CRect(3, top + 2, px + c.vw, top + 16);
      if (!show) return;
      // The best level of each side is set in the big font.
      if (price > 0.00009f)
        pic->Text(px, top, ColorVsRef(price, v.prevClose, d), NumberText(price, d), level == 0 ? kFontBig : -1);
      std::string t;
      if (amounts) t = price > 0.0001f ? Trim(FormatWan(vol * static_cast<double>(price) * 100.0)) : "";
      else t = std::to_string(vol);
      if (vol > 0) pic->Value(c.v2, top, c.vw, SlotColor(kSlotVolume), t);
    };
    // Uneven steps fit the book into its height. The asks start at 57 and their steps sum to 92,
    // which puts the middle line at 149; the bids start at 152, sum to 91 and end at 243, so the
    // rows below begin at 246.
    static const int kAskSteps[5] = {18, 18, 18, 19, 19}, kBidSteps[5] = {19, 18, 18, 18, 18};
    int top = 57;
    for (int k = 0, level = 4; k < 5; ++k, --level) {
      row(top, true, level);
      top += kAskSteps[k];
    }
    if (us.PillarBSChart) RatioStrip(pic, w, top, v.bidVolumeSum, v.askVolumeSum);
    else pic->HLine(0, w, top);
    top += 3;
    for (int k = 0; k < 5; ++k) {
      row(top, false, k);
      top += kBidSteps[k];
    }
    pic->HLine(0, w, top);
    y = top + 3;
  }
  LayoutOrderPanel(y, 0);
  auto priceCell = [&](int x, int rowY, float value) {
    if (show && value > 0.0001f) pic->Value(x, rowY, c.vw, ColorVsRef(value, v.prevClose, d), NumberText(value, d));
  };
  pic->Label(c.l1, y, "今开");
  pic->Label(c.l2, y, "均价");
  priceCell(c.v1, y, v.open);
  priceCell(c.v2, y, v.avgPrice);
  y += kRow;
  pic->Label(c.l1, y, "最高");
  pic->Label(c.l2, y, "量比");
  priceCell(c.v1, y, v.high);
  if (show && v.high > 0.0001f && v.upLimit > 0.00009f && std::fabs(v.high - v.upLimit) < 0.00009f)
    pic->boxes.push_back(CRect(c.v1, y, c.v1 + c.vw + 2, y + 17));
  if (show && v.volumeRatio > 0.0001f) pic->Value(c.v2, y, c.vw, GetRatioColor(v.volumeRatio), NumberText(v.volumeRatio, 2));
  y += kRow;
  pic->Label(c.l1, y, "最低");
  pic->Label(c.l2, y, "市值");
  priceCell(c.v1, y, v.low);
  if (show && v.low > 0.0001f && v.downLimit > 0.00009f && std::fabs(v.low - v.downLimit) < 0.00009f)
    pic->boxes.push_back(CRect(c.v1, y, c.v1 + c.vw + 2, y + 17));
  if (show) {
    // The kFinHG part is taken off before pricing. A price of 10 with 5,000 - 1,000 units gives 10
    // x 4,000 x 10,000 = 400,000,000; without a last price the cell shows the format of 0.
    const double shares = m_pStock->fFinance[kFinZGB] - m_pStock->fFinance[kFinHG];
    pic->Value(c.v2, y, c.vw, SlotColor(kSlotText), Trim(FormatAmount6(v.price * shares * 10000.0)));
  }
  y += kRow;
  pic->Label(c.l1, y, "现量");
  pic->Label(c.l2, y, "总量");
  if (show) {
    pic->Value(c.v1, y, c.vw, SlotColor(kSlotVolume), Trim(FormatVolume7(v.curVolume)));
    pic->Value(c.v2, y, c.vw, SlotColor(kSlotVolume), Trim(FormatVolume7(v.volume)));
  }
  y += kRow;
  // The space saved by the missing book allows one more row here.
  if (compact) {
    TradeCountRow(pic, c, y, v, show);
    y += kRow;
  }
  pic->Label(c.l1, y, "外盘");
  pic->Label(c.l2, y, "内盘");
  if (show) {
    pic->Value(c.v1, y, c.vw, SlotColor(kSlotUp), Trim(FormatVolume7(v.outerVolume)));
    pic->Value(c.v2, y, c.vw, SlotColor(kSlotDown), Trim(FormatVolume7(v.innerVolume)));
  }
  y += kRow;
  pic->HLine(0, w, y);
  LayoutKindGroup(pic, y + 3, show);
  pic->HLine(0, w, h - 1);
}
