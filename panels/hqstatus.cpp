// The drawing routines several panel layouts share: the large header with the big price, and the
// Stock Connect quota strip of a Hong Kong security.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "options/contracts/optionstatus.h"
#include "panels/hqunit.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawtoolkit.h"

namespace {

constexpr int kFontName = 10, kFontCode = 3, kFontBig = 9;
// kSlotText and kFontBig are both 9 but belong to different numberings: slots go through
// SlotColor, fonts go to Text and PanelTextWidth as they are.
constexpr int kSlotTitle = 7, kSlotText = 9;

// Decides whether LayoutLargeHeader puts the yuan sign behind the big price; a class outside the
// list shows the bare number.
bool IsShareClassForYuan(int cls) {
  for (int c : {0, 7, 8, 9, 11, 18, 21})
    if (cls == c) return true;
  return false;
}

}  // namespace

int LargeHeaderChangeDecimals(const StockInfo* s, BOOL index, int decimals, float change) {
  if (s && IsBreadthIndex(s)) return 0;
  if (index && (change > 99.0f || change < -99.0f)) return 1;
  return decimals;
}

// Places everything from left to right out of measured text widths, so each step depends on the
// width found before it. It also sets the mark and price rectangles that hit testing reads later;
// without a security it returns before touching them.
void HQ_UNIT::LayoutLargeHeader(CDC* dc, PanelPicture* pic) {
  if (!m_pStock) return;
  const int w = m_rcLocal.Width(), left = 0, top = 0;
  const bool index = m_bIndex != 0;
  char name[64];
  GetStockName(name, sizeof name, m_pStock);
  const int nameX = index ? 20 : 36;
  pic->Text(nameX, top + 3, GetGpBlockColor(m_pStock, SlotColor(kSlotTitle), -1), name, kFontName);
  int nameWidth = PanelTextWidth(dc, kFontName, name);
  pic->markAt = CPoint(nameWidth + (index ? 16 : 32), top);
  // The gap of 8 before the code already gives the mark part of its room, so only 4 more are
  // added. For a stock name 64 wide the mark starts at 96 and the code moves from 104 to 108, just
  // past the mark.
  if (m_pStock->nMark > 0) nameWidth += 12 - 8;   // the mark is at least 12 wide
  char code[16];
  std::snprintf(code, sizeof code, "%6s", m_pStock->Code);
  const int codeX = left + (index ? 16 : 32) + nameWidth + 8;
  pic->Text(codeX, top + 7, SlotColor(kSlotText), code, kFontCode);
  if (!index) {
    const int x = codeX + PanelTextWidth(dc, kFontCode, code) + 1;
    // Cleared before the flags are tested, so that a mark not drawn this time leaves no rectangle
    // behind from an earlier layout.
    marginRect = constituentRect = CRect();
    if (g_HKVersion) {
      if (m_bHgt) {
        marginRect = CRect(x, 8, x + 16, 18);
        pic->fills.push_back({CRect(x + 1, 9, x + 15, 17), -1, SlotColor(kSlotUp)});
      }
    } else {
      if (m_bRzrq || m_bHgBond) {
        marginRect = CRect(x, 1, x + 16, 11);
        pic->fills.push_back({CRect(x + 1, 2, x + 15, 10), -1, SlotColor(m_bRzrq ? kSlotUp : kSlotDown)});
      }
      // Stacked under the mark above (y 1 to 11, then 11 to 21), so both can show at the same x.
      if (m_bHs300) {
        constituentRect = CRect(x, 11, x + 16, 21);
        pic->fills.push_back({CRect(x + 1, 12, x + 15, 20), -1, SlotColor(kSlotTitle)});
      }
    }
  }
  const float prev = index ? indexValues.prevClose : values.prevClose;
  const float last = index ? indexValues.last : values.price;
  const int d = m_nDecimals;
  // An index without a last value keeps only its name and code; a stock goes on and shows its
  // previous close instead.
  if (index && last < 0.0001f) return;
  const float shown = last < 0.0001f ? prev : last;
  const std::string priceText = NumberText(shown, d);
  pic->Text(left + 1, top + (index ? 32 : 30), ColorVsRef(shown, prev, d), priceText, kFontBig);
  if (!index) {
    const int pw = PanelTextWidth(dc, kFontBig, priceText);
    priceRect = CRect(left + 1, top + 32, left + 1 + pw, top + 48);
    if (IsShareClassForYuan(GetStockClass(m_pStock)))
      pic->Text(left + 1 + pw - 1, top + 33, SlotColor(kSlotText), ToTradStr("元"), kFontCode);
  }
  // Both prices must be present. A stock with no price yet and a previous close of 12.34 shows
  // 12.34 with a change of 0, not a fall of 12.34.
  const float change = last > 0.0001f && prev > 0.0001f ? last - prev : 0.0f;
  // With a width of 240 an index of two decimals starts at 92, a stock at 85, and a stock of three
  // decimals at 75.
  int x = w / 3 + left + 12;
  if (!index) x -= 7;
  if (d >= 3) x -= 10;
  const int y = top + (index ? 33 : 31);
  // A three-decimal price from 10 up, such as 12.345, takes the room of the arrow, so the change
  // moves 16 to the right without one.
  const bool noArrow = !index && d == 3 && shown >= 10.0f;
  const int slot = change > 0 ? kSlotUp : (change < 0 ? kSlotDown : kSlotLevel);
  if (noArrow) {
    x += 16;
  } else {
    const char* arrow = change > 0 ? "▲" : (change < 0 ? "▼" : "  ");
    const std::string a = ToTradStr(arrow);
    pic->Text(x, y, SlotColor(slot), a, kFontBig);
    x += PanelTextWidth(dc, kFontBig, a) - 2;
  }
  const int cd = LargeHeaderChangeDecimals(m_pStock, index, d, change);
  pic->Text(x, y, SlotColor(slot), NumberText(change, cd), kFontBig);
  const float pct = prev > 0.0001f ? change / prev * 100.0f : 0.0f;
  pic->Value(w - w / 3 + 1, y, w / 3 - 2, SlotColor(slot), NumberText(pct, 2, 1), kFontBig);
}

// The quota strip: the channel's state and the day's southbound quota, then the shown security's
// own buy and sell state. Returns the y after the strip.
int LayoutConnectQuota(PanelPicture* pic, int width, int y, const CurrQuote& channel,
                       const ExtQuoteInfo& channelExt, const ExtQuoteInfo& ownExt, BOOL compact) {
  // The state flags are read as raw characters at fixed byte offsets, so any change to the record
  // layouts breaks this without a compile error.
  const BYTE* ce = reinterpret_cast<const BYTE*>(&channelExt);
  const BYTE* oe = reinterpret_cast<const BYTE*>(&ownExt);
  float initial = 0, remaining = 0;
  // memcpy reads the floats without needing the byte address to be aligned for a float.
  std::memcpy(&initial, reinterpret_cast<const BYTE*>(&channel) + 76, 4);
  std::memcpy(&remaining, reinterpret_cast<const BYTE*>(&channel) + 116, 4);
  std::string status;
  bool warn = false;
  // A closed day hides the quota and buy or sell flags. A state other than '0' or '1' leaves the
  // text empty.
  if (ce[34] == '0') {
    status = " 非交易日";
  } else if (ce[34] == '1') {
    if (ce[35] == '1') { status += " 额度用完"; warn = true; }
    else if (ce[35] == '2') status += " 额度可用";
    if (ce[32] == '0') { status += " 限买"; warn = true; }
    else if (ce[32] == '1') status += " 可买";
    if (ce[33] == '0') { status += "限卖"; warn = true; }
    else if (ce[33] == '1') status += "可卖";
  }
  const int vx = width / 2 + 3, vw = width / 2 - 5;
  const COLORREF accent = g_DrawToolkit.GetAccentColorA();
  const COLORREF volume = SlotColor(kSlotVolume);
  char b[96];
  if (compact) {
    pic->Label(3, y, "额度");
    // Guards the division by the initial quota. With 52 billion initial and 13 billion remaining,
    // the row reads 130.00亿(25%)/520.00亿.
    if (initial > 0.0001f) {
      std::snprintf(b, sizeof b, "%.2f亿(%.0f%%)/%.2f亿", remaining / 1e8, remaining * 100.0 / initial,
                    initial / 1e8);
      pic->Value(vx, y, vw, volume, ToTradStr(b));
    }
    y += 19;
  } else {
    pic->Label(3, y, "港股通");
    pic->Value(vx, y, vw, warn ? accent : SlotColor(kSlotText), ToTradStr(status.c_str()));
    pic->Label(3, y + 18, "初始额度");
    pic->Label(3, y + 37, "剩余额度");
    if (initial > 0.0001f) {
      std::snprintf(b, sizeof b, "%.4f亿", initial / 1e8);
      pic->Value(vx, y + 18, vw, volume, ToTradStr(b));
      std::snprintf(b, sizeof b, "%.4f亿(%.0f%%)", remaining / 1e8, remaining * 100.0 / initial);
      pic->Value(vx, y + 37, vw, volume, ToTradStr(b));
    }
    pic->HLine(0, width, y + 55);
    y += 58;
  }
  // Only '0' counts as a restriction here; every other byte, zero included, reads as allowed. The
  // channel flags above differ: an unknown value there adds no text.
  if (ce[34] != '0') {
    std::string own;
    bool ownWarn = false;
    if (oe[32] == '0') { own += "限买"; ownWarn = true; } else own += "可买";
    if (oe[33] == '0') { own += "限卖"; ownWarn = true; } else own += "可卖";
    if (oe[35] == '0') { own += " 碎股限卖"; ownWarn = true; } else own += " 碎股可卖";
    pic->Label(3, y, "当前股");
    pic->Value(vx, y, vw, ownWarn ? accent : SlotColor(kSlotText), ToTradStr(own.c_str()));
  }
  // The height of this row is taken even when its text is left out on a closed day, so the strip
  // is always 38 high in compact form and 77 otherwise.
  pic->HLine(0, width, y + 19);
  return y + 19;
}

int LayoutStatusLines(PanelPicture* pic, int width, int y, int market, const ExtQuoteInfo& ext,
                      const ExtStockInfo& info) {
  const COLORREF accent = g_DrawToolkit.GetAccentColorA();
  const COLORREF plain = SlotColor(kSlotText);
  const int vx = 40, vw = width - 42;
  char text[128];
  // One buffer serves both lines, so the first text must be converted and passed on before the
  // second call overwrites it.
  const bool statusWarn = GetOptionTradingStatusText(text, sizeof text, ext, info) != 0;
  pic->Label(3, y, "状态 ");
  pic->Value(vx, y, vw, statusWarn ? accent : plain, ToTradStr(text));
  const bool noticeWarn = GetOptionExpiryText(text, sizeof text, market, info) != 0;
  pic->Label(3, y + 19, "提示 ");
  pic->Value(vx, y + 19, vw, noticeWarn ? accent : plain, ToTradStr(text));
  pic->HLine(0, width, y + 39);
  return y + 39;
}
