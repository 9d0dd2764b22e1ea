// The status window's arithmetic, without a window: the ticker slots and their entries, the pane
// rectangles, the number formats of the tickers, the colours of a value, and the breadth bars and
// trend marks of the two main indices.
#pragma once

#include <cstddef>

#include "platform/gdi/geometry.h"
#include "platform/win/wintypes.h"

constexpr int kStatusPaneNum = 10;
constexpr int kTickerEntryNum = 6;

// One ticker entry of the user's table (user.ini [Other] StatusGP*): label, market, code.
struct TickerEntry {
  char label[20];
  BYTE market;
  char code[9];
};
// The six entries as the settings hold them: 0 to 2 the first set, 3 to 5 the second.
void LoadTickerEntries(TickerEntry out[kTickerEntryNum]);
inline bool TickerUsed(const TickerEntry& e) { return e.code[0] != 0; }
int CountUsedTickers(const TickerEntry entries[kTickerEntryNum]);

// What the layout depends on besides the client width.
struct StatusLayoutInputs {
  int bigStatusBar = 0;     // user.ini [Other] BigStatusBar
  int supportRoll = 0;      // Connect.cfg [Other] SupportStatusRoll: the roll button in pane 0
  int rollButtonWidth = 16;
  int usedTickers = 3;
};

struct TickerLayout {
  int slotWidth;
  int slotCount;
};
// 215 pixels a slot, 275 with BigStatusBar on a window wider than 1195; 3 slots, or all used
// entries when more than 3 fit with 370 pixels to spare.
TickerLayout ComputeTickerLayout(int clientWidth, const StatusLayoutInputs& in);
// The entry slot j shows: with 3 slots j, or j + 3 of the second set while the toggle is on and
// that entry is used, or while it is off and entry j is not; with more slots the j-th used
// entry. -1 when there is none.
int TickerEntryForSlot(int slot, int slotCount, BOOL toggle, const TickerEntry entries[kTickerEntryNum]);
// Panes 0 (tickers), 1 (breadth), 2 (connection), 3 to 9 (icons) over the client rectangle; pane 2
// takes what the others leave, never below 0. An empty rectangle for another pane number.
CRect StatusPaneRect(int pane, const RECT& client, const TickerLayout& layout, const StatusLayoutInputs& in);

// Number texts (GB, before the display conversion), as the tickers print them.
// Price or change in a 7-character field by decimals ("%7.1f" from 10000 on with 2 or more).
void FormatTickerPrice(double value, int decimals, char* out, size_t size);
// The same routine's volume mode: plain, "万" or "亿".
void FormatTickerVolume(double value, char* out, size_t size);
// "%.2f%%", "%.1f%%" above 100, "%.0f%%" above 1000.
void FormatTickerPercent(double value, char* out, size_t size);
// The turnover: plain below 10000, "万" from 1e4, "亿" from 1e8 (2, 1 or 0 decimals from 1e8,
// 1e10, 1e11).
void FormatTickerAmount(double value, char* out, size_t size);

struct StatusColours {
  COLORREF line, text, flat, down, up;
};
// Set 0, or the dark set 1.
StatusColours GetStatusColours(int set);
// The colour of a value against its reference: up above, flat equal, down below.
COLORREF ValueColour(double value, double reference, const StatusColours& c);
// The percentage's colour: up above 0.00001, flat from -0.00001, down below.
COLORREF PercentColour(double percent, const StatusColours& c);

// A breadth bar's parts in a 50-pixel box: rising to the left of the centre (main and
// extension), falling to the right; all 0 without A-shares.
struct BreadthBar {
  int up, upMore, down, downMore;
};
BreadthBar ComputeBreadthBar(DWORD rising, DWORD risingMore, DWORD falling, DWORD fallingMore, int aShares);

// Six trend marks of an index, oldest first: each paint shifts them left and appends the move of
// the index value since the previous paint (image 0/1 up, 2/3 down, 4/5 flat; the second form
// for a negative value).
struct TrendMarks {
  int marks[6] = {-1, -1, -1, -1, -1, -1};   // -1: none yet
  float last = 0;
  bool started = false;
  void Push(float value);
};
