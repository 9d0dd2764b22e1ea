// The status window's layout, number texts, colours, breadth bars and trend marks.
#include "frame/statuslayout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/settings/usersettings.h"

namespace {
// Cuts label and code to 8 bytes each; for the code, 8 bytes and the terminator exactly fill its
// 9-byte field.
void SetEntry(TickerEntry& e, const char* label, BYTE market, const char* code) {
  std::snprintf(e.label, sizeof e.label, "%.8s", label);
  e.market = market;
  std::snprintf(e.code, sizeof e.code, "%.8s", code);
}
}  // namespace

void LoadTickerEntries(TickerEntry out[kTickerEntryNum]) {
  const UserSettingsRec& u = UserSettings;
  SetEntry(out[0], u.StatusGP1_Script, u.StatusGP1_SetCode, u.StatusGP1_Code);
  SetEntry(out[1], u.StatusGP2_Script, u.StatusGP2_SetCode, u.StatusGP2_Code);
  SetEntry(out[2], u.StatusGP3_Script, u.StatusGP3_SetCode, u.StatusGP3_Code);
  // Entry j + 3 is the alternate of entry j. TickerEntryForSlot relies on this order.
  SetEntry(out[3], u.StatusGP1_2_Script, u.StatusGP1_2_SetCode, u.StatusGP1_2_Code);
  SetEntry(out[4], u.StatusGP2_2_Script, u.StatusGP2_2_SetCode, u.StatusGP2_2_Code);
  SetEntry(out[5], u.StatusGP3_2_Script, u.StatusGP3_2_SetCode, u.StatusGP3_2_Code);
}

int CountUsedTickers(const TickerEntry entries[kTickerEntryNum]) {
  // An entry counts as used by its code alone; a label or market without a code does not count.
  return static_cast<int>(std::count_if(entries, entries + kTickerEntryNum, TickerUsed));
}

TickerLayout ComputeTickerLayout(int clientWidth, const StatusLayoutInputs& in) {
  TickerLayout t{215, 3};
  if (in.bigStatusBar && clientWidth > 1195) t.slotWidth = 275;
  // Uses the slot width chosen just above, so the order matters. Five used entries at 215 pixels
  // need 5 * 215 + 370 = 1445, so the client must be at least 1446 wide; otherwise the layout
  // stays at 3 slots.
  if (in.usedTickers > 3 && in.usedTickers * t.slotWidth + 370 < clientWidth) t.slotCount = in.usedTickers;
  return t;
}

int TickerEntryForSlot(int slot, int slotCount, BOOL toggle, const TickerEntry entries[kTickerEntryNum]) {
  if (slot < 0 || slot >= slotCount) return -1;
  if (slotCount == 3) {
    // The toggle prefers the second set but falls back to the first when the alternate is unused,
    // and the other way round. If both are unused, an unused entry's index is still returned, so a
    // result of 0 or more does not prove the entry has a code.
    const bool second = toggle ? TickerUsed(entries[slot + 3]) : !TickerUsed(entries[slot]);
    return second ? slot + 3 : slot;
  }
  // The counter advances only on used entries. With entries 0, 2, 3 and 5 used, slot 2 gives entry
  // 3.
  for (int i = 0, seen = 0; i < kTickerEntryNum; ++i)
    if (TickerUsed(entries[i]) && seen++ == slot) return i;
  return -1;
}

CRect StatusPaneRect(int pane, const RECT& client, const TickerLayout& layout, const StatusLayoutInputs& in) {
  if (pane < 0 || pane >= kStatusPaneNum) return CRect(0, 0, 0, 0);
  int width[kStatusPaneNum];
  // Three 215-pixel slots and a 16-pixel roll button make 661.
  width[0] = layout.slotWidth * layout.slotCount + (in.supportRoll ? in.rollButtonWidth : 0);
  width[1] = 108;
  for (int i = 3; i <= 8; ++i) width[i] = 18;
  width[9] = 10;
  int icons = 0;
  for (int i = 4; i <= 9; ++i) icons += width[i];
  const int clientWidth = client.right - client.left;
  // The icons sum to 5 * 18 + 10 = 100 for panes 4 to 9. The 128 covers pane 1 (108) and pane 3
  // (18) and leaves 2 pixels over. With a 1200-pixel client and a 661-pixel pane 0, pane 2 gets
  // 1200 - 100 - 661 - 128 = 311.
  width[2] = std::max(0, clientWidth - icons - width[0] - 128);
  int x = client.left;
  // Panes lie edge to edge from the left. Once pane 2 is clamped to 0, the later panes run past
  // the client's right edge instead of shrinking.
  for (int i = 0; i < pane; ++i) x += width[i];
  return CRect(x, client.top, x + width[pane], client.bottom);
}

void FormatTickerPrice(double value, int decimals, char* out, size_t size) {
  static const char* const kByDecimals[] = {"%7.0f", "%7.1f", "%7.2f", "%7.3f", "%7.4f"};
  // Clamping keeps the table index valid for any decimals. Dropping to one decimal keeps large
  // prices within 7 characters: 12345.678 with 2 decimals prints as 12345.7. The test is on the
  // signed value, so negative changes keep their decimals.
  const char* format = value >= 10000 && decimals >= 2 ? "%7.1f" : kByDecimals[std::clamp(decimals, 0, 4)];
  std::snprintf(out, size, format, value);
}

void FormatTickerVolume(double value, char* out, size_t size) {
  // The tests that follow run from the largest unit down, so 1e11 must be checked before 1e8. For
  // example, 2.5e9 is divided by 1e8 and prints as 25.00 with its unit.
  if (value < 10000) std::snprintf(out, size, "%4.0f", value);
  else if (value >= 1e11) std::snprintf(out, size, "%4.0f亿", value / 1e8);
  else if (value >= 1e8) std::snprintf(out, size, "%5.2f亿", value / 1e8);
  else std::snprintf(out, size, "%4.0f万", value / 1e4);
}

void FormatTickerPercent(double value, char* out, size_t size) {
  // The limits are strict and signed: exactly 100 still prints two decimals, 123.456 prints as
  // 123.5%, and negative values keep two decimals whatever their size.
  const char* format = value > 1000 ? "%.0f%%" : value > 100 ? "%.1f%%" : "%.2f%%";
  std::snprintf(out, size, format, value);
}

void FormatTickerAmount(double value, char* out, size_t size) {
  // Each later test relies on the earlier ones having failed. 1.5e9 prints as 15.00 and 2.345e10
  // as 234.5, both in units of 1e8.
  if (value < 1e4) std::snprintf(out, size, "%4.0f", value);
  else if (value < 1e8) std::snprintf(out, size, "%.0f万", value / 1e4);
  else if (value < 1e10) std::snprintf(out, size, "%.2f亿", value / 1e8);
  else if (value < 1e11) std::snprintf(out, size, "%.1f亿", value / 1e8);
  else std::snprintf(out, size, "%.0f亿", value / 1e8);
}

StatusColours GetStatusColours(int set) {
  // COLORREF keeps red in the low byte, so 0x0000FF is red for up and 0x41C700 is a green for
  // down. The values follow the field order line, text, flat, down, up.
  if (set == 1) return {0x2D2D2D, 0xDCDCDC, 0xDCDCDC, 0x41C700, 0x0000FF};
  return {0xA0A0A0, 0x000000, 0x000000, 0x008000, 0x0000FF};
}

COLORREF ValueColour(double value, double reference, const StatusColours& c) {
  return value > reference ? c.up : value < reference ? c.down : c.flat;
}

COLORREF PercentColour(double percent, const StatusColours& c) {
  // The small band around zero keeps rounding noise from colouring an unchanged price.
  return percent > 0.00001 ? c.up : percent >= -0.00001 ? c.flat : c.down;
}

BreadthBar ComputeBreadthBar(DWORD rising, DWORD risingMore, DWORD falling, DWORD fallingMore, int aShares) {
  // Also guards the division below.
  if (aShares < 1) return {0, 0, 0, 0};
  // Reduces to n * 25 / aShares, cut off below the pixel: 400 of 1600 shares give 6.25, so 6. The
  // cap at 25 is applied before the conversion to int, so a huge count cannot overflow it.
  auto len = [aShares](DWORD n) { return static_cast<int>(std::min<double>(25.0, n * 50.0 / (2.0 * aShares))); };
  BreadthBar b{len(rising), len(risingMore), len(falling), len(fallingMore)};
  // Together the parts of one side stay within its half of the box.
  b.upMore = std::min(b.upMore, 25 - b.up);
  // With a main part of 18, an extension of 10 is cut to 7.
  b.downMore = std::min(b.downMore, 25 - b.down);
  return b;
}

void TrendMarks::Push(float value) {
  // Flat is the default. It also covers the first value, which has no predecessor to compare with,
  // and moves within 0.0001.
  int mark = 4;
  if (started && value > last + 0.0001f) mark = 0;
  else if (started && value < last - 0.0001f) mark = 2;
  // Each move has its negative-value form at the next image number: 0 to 1, 2 to 3, 4 to 5.
  if (value < 0) ++mark;
  // Source and target overlap, hence memmove. Five marks move down, the oldest is lost, and the
  // last place is free for the new one.
  std::memmove(marks, marks + 1, sizeof marks - sizeof marks[0]);
  marks[5] = mark;
  last = value;
  started = true;
}
