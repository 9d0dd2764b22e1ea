// The index and market panel of HQ_UNIT: an index's price rows, the market's turnover by kind,
// advancing and declining counts and turnover rate, the market front bars of the main composite
// indices, and the change bands of the breadth statistic indices.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/classify/names.h"
#include "datastore/marketclock.h"
#include "panels/hqunit.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/storepaint.h"

namespace {

// Kept apart from the layout code so that the drawing calls below share one set of font numbers,
// colour slots and row height; each text row moves y down by kRow, 19 units.
constexpr int kFontTitle = 7, kFontFront = 1, kFontNotice = 14;
constexpr int kSlotTitle = 7, kSlotText = 9;
constexpr int kRow = 19;

// Strips leading spaces only, which is enough because the "%9u" and "%9.2f%%" texts made below are
// padded on the left. The result is an own copy, so the caller's local buffer may go out of scope.
std::string Trim(const char* s) {
  while (*s == ' ') ++s;
  return s;
}

// The notch of a normal-mode bar: inside the bar, its left edge at most end - 2 and its right
// edge at most end - 1.
CRect Notch(int at, int end, int top, int bottom, bool clamp) {
  // The notch starts 4 right of the scaled position and is 2 wide. With clamp, a first level equal
  // to the whole total still stays inside: at = 153 and end = 153 would give 157 to 159, and
  // become 151 to 152.
  int l = at + 4, r = at + 6;
  if (clamp) {
    l = std::min(l, end - 2);
    r = std::min(r, end - 1);
  }
  return CRect(l, top, r, bottom);
}

}  // namespace

// Fills the counts in a fixed order that callers index by position: subscriptions, published
// results, listings. Without block data all three are 0, so callers need no null check of their
// own. The notice mark and its tip text both read the counts here.
void NewShareCounts(int counts[3]) {
  const CBlockCfgData* c = g_pBlockCfgData;
  counts[0] = c ? c->GetTodaySubscribeCount() : 0;
  counts[1] = c ? c->GetTodayResultCount() : 0;
  counts[2] = c ? c->GetTodayListCount() : 0;
}

// Works from top to bottom with a running y: header, notice mark, optional front bars, then either
// the breadth bands or the ordinary index rows. It appends fills, texts and lines to pic and also
// stores the rectangles and flags that the mouse code later tests, so what is drawn and what can
// be hit must be changed together.
void HQ_UNIT::LayoutIndexPanel(CDC* dc, PanelPicture* pic) {
  if (!m_pStock) return;
  const int w = m_rcLocal.Width(), h = m_rcLocal.Height();
  const int d = m_nDecimals;
  const IndexPanelValues& v = indexValues;
  const bool big = UserSettings.BigHQ != 0;
  // The value column is the right half less a margin of 3 on both sides: for w = 200 it starts at
  // 103 and is 94 wide.
  const int vx = w / 2 + 3, vw = w / 2 - 6;
  // A last value of practically zero counts as no data. The labels are still laid out then, but
  // the row values, bands and advance and decline counts stay blank.
  noData = v.last < 0.0001f ? 1 : 0;
  const bool show = !noData;
  const bool mainIndex = m_b399001 || m_b999999 || IsMarketStatIndex(m_pStock);
  const bool userInstrument = m_bLocal397 || std::strncmp(m_pStock->Code, "393", 3) == 0 ||
                              std::strncmp(m_pStock->Code, "394", 3) == 0 ||
                              std::strncmp(m_pStock->Code, "397", 3) == 0;
  // The sum only asks whether any book total has arrived; its value is not shown. Without one the
  // front block is left out and the rows below move up.
  const float sum = v.buy1Total + v.sell1Total + v.buyDepthTotal + v.sellDepthTotal + v.buyAllTotal +
                    v.sellAllTotal;
  frontBarShown = sum > 0.0001f && !userInstrument && mainIndex ? 1 : 0;
  // Both rectangles are emptied before each layout, since they are set again only if their mark is
  // drawn. Otherwise a mark of the former instrument would keep its tip and click area.
  frontBarRect = noticeRect = CRect();

  int y;
  if (big) {
    LayoutLargeHeader(dc, pic);
    y = 64;
  } else {
    LayoutPanelTitle(dc, pic, 1, 36, 5);
    y = 28;
  }
  pic->HLine(0, w, y);

  // New-share notices of the main composite indices.
  if (w > 180 && mainIndex && g_pBlockCfgData) {
    int counts[3];
    NewShareCounts(counts);
    if (counts[0] > 0 || counts[1] > 0 || counts[2] > 0) {
      // The large mode has room for one square only, without numbers; the counts are then told by
      // the tip text.
      if (big) {
        noticeRect = CRect(w - 20, 6, w, 22);
        pic->fills.push_back({CRect(w - 18, 8, w - 6, 20), -1, SlotColor(kSlotUp)});
      } else {
        noticeRect = CRect(w - 48, 6, w, 22);
        int x = noticeRect.left;
        // Subscriptions and results share the first place: results appear only when there are no
        // subscriptions, and the colour of the square tells which of the two the number means.
        const int first = counts[0] > 0 ? counts[0] : counts[1];
        if (first > 0) {
          pic->fills.push_back({CRect(x + 1, 8, x + 13, 20), -1, SlotColor(counts[0] > 0 ? kSlotUp : kSlotTitle)});
          const std::string t = std::to_string(first);
          pic->Text(x + 15, 7, SlotColor(kSlotText), t, kFontNotice);
          // Moves x past the square and the measured number so that the listing mark follows
          // directly. With w = 220 and a number 8 wide, x goes from 172 to 195 and the second
          // square starts at 196.
          x += 15 + PanelTextWidth(dc, kFontNotice, t);
        }
        if (counts[2] > 0) {
          pic->fills.push_back({CRect(x + 1, 8, x + 13, 20), -1, SlotColor(kSlotVolume)});
          pic->Text(x + 15, 7, SlotColor(kSlotText), std::to_string(counts[2]), kFontNotice);
        }
      }
    }
  }
  y += 3;

  // The market front: the ask side above, the bid side below, as bars of their totals.
  if (frontBarShown) {
    const int y0 = y;
    // The longest bar is 150, or less in a narrow panel: bars start at 3, so a length of w - 59
    // ends at w - 56, exactly where the amount texts begin.
    const int n = std::min(w - 59, 150);
    const int scope = IndexScopeOf(*this);
    auto text = [&](int ty, float value) {
      pic->Value(w - 56, ty, 48, SlotColor(kSlotVolume), Trim(FormatAmount6(value * 10000.0)), kFontFront);
    };
    // The direction mark is a 6 by 6 square, not a glyph: a positive direction puts it 4 higher
    // and in the up colour, a negative one lower in the down colour, and 0 draws nothing.
    auto arrow = [&](int ay, short dir) {
      if (dir == 0) return;
      pic->fills.push_back({CRect(w - 7, ay + (dir > 0 ? 2 : 6), w - 1, ay + (dir > 0 ? 8 : 12)), -1,
                            SlotColor(dir > 0 ? kSlotUp : kSlotDown)});
    };
    // Returns the right edge because the notch may have to be clamped to it. The test of m avoids
    // a division by zero and leaves a bar of no width.
    auto bar = [&](float total, float m, int top, int brush) {
      const int end = m > 0.0001f ? 3 + static_cast<int>(n * total / m) : 3;
      pic->fills.push_back({CRect(3, top, end, top + 6), brush, 0});
      return end;
    };
    if (!deepTotals) {
      // Both sides are scaled by the larger total, so their lengths can be compared. With n = 150,
      // asks of 300 and bids of 200 end at 153 and 103; a first ask level of 60 gives at = 33 and
      // a notch from 37 to 39.
      const float m = std::max(v.buyDepthTotal, v.sellDepthTotal);
      int end = bar(v.sellDepthTotal, m, y0 + 9, 4);
      if (m > 0.0001f) pic->fills.push_back({Notch(3 + static_cast<int>(n * v.sell1Total / m), end, y0 + 9, y0 + 15, true), 6, 0});
      text(y0 + 3, v.sellDepthTotal);
      arrow(y0 + 3, depthMemory.sellDir[scope]);
      end = bar(v.buyDepthTotal, m, y0 + 24, 0);
      if (m > 0.0001f) pic->fills.push_back({Notch(3 + static_cast<int>(n * v.buy1Total / m), end, y0 + 24, y0 + 30, true), 6, 0});
      text(y0 + 18, v.buyDepthTotal);
      arrow(y0 + 18, depthMemory.buyDir[scope]);
    } else {
      // Here the bars stand for the totals of the whole book, and each carries two notches, one
      // for the depth total and one for the first level, all scaled by the same m.
      const float m = std::max(v.buyAllTotal, v.sellAllTotal);
      int end = bar(v.sellAllTotal, m, y0 + 9, 4);
      if (m > 0.0001f) {
        pic->fills.push_back({Notch(3 + static_cast<int>(n * v.sellDepthTotal / m), end, y0 + 9, y0 + 15, false), 6, 0});
        pic->fills.push_back({Notch(3 + static_cast<int>(n * v.sell1Total / m), end, y0 + 9, y0 + 15, false), 6, 0});
      }
      text(y0 + 4, v.sellAllTotal);
      arrow(y0 + 3, depthMemory.sellDir[scope]);
      end = bar(v.buyAllTotal, m, y0 + 24, 0);
      if (m > 0.0001f) {
        pic->fills.push_back({Notch(3 + static_cast<int>(n * v.buyDepthTotal / m), end, y0 + 24, y0 + 30, false), 6, 0});
        pic->fills.push_back({Notch(3 + static_cast<int>(n * v.buy1Total / m), end, y0 + 24, y0 + 30, false), 6, 0});
      }
      text(y0 + 19, v.buyAllTotal);
      arrow(y0 + 18, depthMemory.buyDir[scope]);
    }
    // The hit area spans both bars but stops before the amount column. It is in the same local
    // coordinates that the tip code tests.
    frontBarRect = CRect(0, y0 + 9, w - 56, y0 + 35);
    pic->HLine(0, w, y0 + 38);
    y = y0 + 41;
  }

  const int scope = IndexScopeOf(*this);
  if (big) {
    pic->Label(3, y, scope == 2 ? "沪深市值" : (scope == 1 ? "沪总市值" : "深总市值"));
    pic->Value(vx, y, vw, SlotColor(kSlotText), Trim(FormatAmount6(marketTotals.abMarketValue)));
    y += kRow;
    pic->HLine(0, w, y);
    y += 3;
  }

  // The label is drawn and y advances even when the value is missing, so a value that comes later
  // does not shift the rows. Because y is captured by reference, the order of the row calls is the
  // order on screen.
  auto row = [&](const char* label, COLORREF color, const std::string& value, bool has) {
    pic->Label(3, y, label);
    if (show && has) pic->Value(vx, y, vw, color, value);
    y += kRow;
  };
  const COLORREF text = SlotColor(kSlotText), volume = SlotColor(kSlotVolume);
  // Stays empty without block data, and the rows that use it then show only their label.
  const std::string sectorKind =
      g_pBlockCfgData ? ToTradStr(g_pBlockCfgData->GetIndexKindName(m_pStock->Code)) : std::string();
  auto volumeText = [&] {
    char b[24];
    std::snprintf(b, sizeof b, "%9u", static_cast<unsigned>(v.volume));
    return Trim(b);
  };
  if (IsBreadthIndex(m_pStock)) {
    struct Band {
      const char* label;
      DWORD count;
      bool up;
    };
    // For a breadth index the quote's volume fields hold counts of securities, not volumes. The
    // buy side is read from 4 down to 0 and the sell side from 0 up to 4, so the list runs from
    // the strongest rise to the deepest fall.
    const Band bands[10] = {
        {"其中 涨停", quote.dwBuyVol[4], true},    {"涨幅 > 7%%", quote.dwBuyVol[3], true},
        {"涨幅 5-7%%", quote.dwBuyVol[2], true},   {"涨幅 3-5%%", quote.dwBuyVol[1], true},
        {"涨幅 0-3%%", quote.dwBuyVol[0], true},   {"跌幅 0-3%%", quote.dwSellVol[0], false},
        {"跌幅 3-5%%", quote.dwSellVol[1], false}, {"跌幅 5-7%%", quote.dwSellVol[2], false},
        {"跌幅 > 7%%", quote.dwSellVol[3], false}, {"其中 跌停", quote.dwSellVol[4], false}};
    // Starting at 1 keeps the division below valid when all bands are 0.
    DWORD largest = 1;
    for (const Band& b : bands) largest = std::max(largest, b.count);
    const int span = std::max(0, w / 2 + 3 - w / 6);
    for (int i = 0; i < 10; ++i) {
      const Band& b = bands[i];
      // The labels are format texts: "%%" shows as "%".
      std::string label = b.label;
      for (size_t at; (at = label.find("%%")) != std::string::npos;) label.erase(at, 1);
      pic->Label(3, y, label.c_str());
      if (show) {
        pic->Value(vx, y, vw, SlotColor(b.up ? kSlotUp : kSlotDown), std::to_string(b.count));
        // The product is formed in 64 bits because a count times the span could overflow 32 bits.
        // For w = 200 the span is 70, so a band of 100 against a largest of 400 gets a bar of 17.
        const int len = static_cast<int>(static_cast<long long>(b.count) * span / largest);
        pic->fills.push_back({CRect(w / 6 + 55, y + 3, w / 6 + 55 + len, y + 14), b.up ? 0 : 4, 0});
      }
      y += kRow;
      // A rule closes the rising half after the fifth band and the falling half after the tenth.
      if (i == 4 || i == 9) {
        pic->HLine(0, w, y);
        y += 3;
      }
    }
    // The price fields carry counts here too: last is the advancing, avgPrice the declining and
    // high the total number. Flat and suspended ones are the rest: 5000 - 3000 - 1800 gives 200.
    row("上涨家数", SlotColor(kSlotUp), NumberText(v.last, 0), v.last > 0.0001f);
    row("下跌家数", SlotColor(kSlotDown), NumberText(v.avgPrice, 0), v.avgPrice > 0.0001f);
    row("平盘停牌", text, NumberText(v.high - v.last - v.avgPrice, 0), v.high > 0.0001f);
    row("总品种数", text, NumberText(v.high, 0), true);
    row("总成交量", volume, volumeText(), v.volume != 0);
    row("总成交额", volume, Trim(FormatYi(v.amount)), v.amount > 0);
    row("指数涨跌", ColorVsRef(v.change, 0, d), NumberText(v.change, d), true);
    row("指数涨幅", ColorVsRef(v.changePct, 0, 2), NumberText(v.changePct, 2, 1), true);
    row("指数量比", GetRatioColor(v.volumeRatio), NumberText(v.volumeRatio, 2), v.volumeRatio > 0.0001f);
    row("板指类型", volume, sectorKind, !sectorKind.empty());
  } else {
    struct Kind {
      const char* label;
      float amount;
    };
    const Kind kinds[6] = {{"Ａ股成交", v.amountA},     {"Ｂ股成交", v.amountB},
                           {"国债成交", v.amountGovBond}, {"基金成交", v.amountFund},
                           {"权证成交", v.amountWarrant}, {"债券成交", v.amountBond}};
    // With the front bars shown the last two kinds are dropped. That frees 38 units against the 41
    // the bar block takes, so the later rows stay at nearly the same height.
    for (int i = 0; i < (frontBarShown ? 4 : 6); ++i)
      row(kinds[i].label, volume, Trim(FormatYi(kinds[i].amount)), true);
    pic->HLine(0, w, y);
    y += 3;
    // Colours the price by its relation to the previous close, so the same helper serves open,
    // high, low and last.
    auto price = [&](const char* label, float value, bool has) {
      row(label, ColorVsRef(value, v.prevClose, d), NumberText(value, d), has);
    };
    if (!big) price("最新指数", v.last, v.last > 0.0001f);
    price("今日开盘", v.open, v.open > 0.0001f);
    row("昨日收盘", SlotColor(kSlotLevel), NumberText(v.prevClose, d), v.prevClose > 0.0001f);
    if (!big) {
      row("指数涨跌", ColorVsRef(v.change, 0, d), NumberText(v.change, d), true);
      row("指数涨幅", ColorVsRef(v.changePct, 0, 2), NumberText(v.changePct, 2, 1), true);
    }
    row("指数振幅", text, NumberText(v.amplitudePct, 2, 1), true);
    row("总成交量", volume, volumeText(), v.volume != 0);
    row("总成交额", volume, Trim(FormatYi(v.amount)), v.amount > 0);
    price("最高指数", v.high, v.high > 0.0001f);
    price("最低指数", v.low, v.low > 0.0001f);
    row("指数量比", GetRatioColor(v.volumeRatio), NumberText(v.volumeRatio, 2), v.volumeRatio > 0.0001f);
    // One row, two meanings: a sector index names its kind, other indices show the turnover rate
    // of the market that scope selects.
    if (m_bSectorIndex) {
      row("板指类型", volume, sectorKind, !sectorKind.empty());
    } else {
      char t[32];
      std::snprintf(t, sizeof t, "%9.2f%%", v.turnoverPct);
      row(scope == 2 ? "市场换手" : (scope == 1 ? "上证换手" : "深证换手"), text, Trim(t), v.volume != 0);
    }
    pic->HLine(0, w, y);
    y += 4;
    pic->Label(3, y, "涨家数");
    pic->Label(w / 2 + 3, y, "跌家数");
    // One nonzero count is enough to show both, so a real 0 on one side is drawn as 0 and not left
    // blank.
    if (show && (v.advancing || v.declining)) {
      char b[24];
      std::snprintf(b, sizeof b, "%9u", static_cast<unsigned>(v.advancing));
      pic->Value(w / 6, y, w / 3 - 2, SlotColor(kSlotUp), Trim(b));
      std::snprintf(b, sizeof b, "%9u", static_cast<unsigned>(v.declining));
      pic->Value(2 * w / 3, y, w / 3 - 2, SlotColor(kSlotDown), Trim(b));
    }
  }
  pic->HLine(0, w, h - 1);
}
