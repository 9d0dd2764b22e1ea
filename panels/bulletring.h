// The ring of scrolling comments a chart unit keeps (50 items copied from the program-wide list),
// its rows and its 50 ms animation, and the colours of the comment kinds.
#pragma once

#include <cstdint>

#include "panels/bulletlist.h"
#include "platform/win/wintypes.h"

class CDC;

// One comment of a ring (253 bytes).
#pragma pack(push, 1)
struct BulletCommentItem {
  char comment[240];           // the record: id (int32) first, text from 87, step 228, colour 229
  BYTE colour;                 // 1 to 3
  BYTE stepClass;              // 1 to 9: offset += stepClass x 3 + 5 each move
  BYTE phase;                  // 1 to 3: the ticks (mod 3) on which it moves
  BYTE finished;               // the text has left the chart
  BYTE row;                    // 1 upwards, 0 not placed
  int32_t offset;              // pixels moved from the plot's right edge
  int32_t width;               // text width at the last paint
};
#pragma pack(pop)
static_assert(sizeof(BulletCommentItem) == 253, "BulletCommentItem is 253 bytes");

constexpr int kBulletRingSize = 50;
constexpr int kBulletRowHeight = 28;

// Comments switched on (user.ini [Other] PopScreen_Show in an edition with comments) and paused.
BOOL BulletCommentsOn();
extern BOOL g_bBulletsPaused;
// The program-wide animation tick, modulo 300000000.
extern unsigned g_nBulletTick;

// The colour of a comment kind: 1 scheme colour 4, 2 colour 18, any other colour 5.
COLORREF GetBulletColor(int style);

class CBulletRing {
 public:
  // Puts one 240-byte record in: with 50 items over the first finished one, else over the oldest
  // (the ring moves down); rows placed again for a unit of unitHeight.
  void Add(const char* record, int unitHeight);
  // The records of list (when it belongs to security) from the last to the first whose id the
  // ring lacks, under the list's lock; the number added.
  int Pull(BulletCommentList& list, int security, int unitHeight);
  // Every unfinished item without a row, or with one beyond the unit's rows, gets the smallest
  // free one.
  void PlaceRows(int unitHeight);
  // The smallest row from 1 below rowCount that no unfinished item uses; 0 when none.
  int FindFreeRow(int rowCount) const;
  // One timer tick: the items of this phase move; those past the unit's left edge (plotRight the
  // plot's right edge from the unit's left) finish. TRUE when any moved.
  BOOL Step(int plotRight, int unitHeight);
  // The placed items right of plotRight - offset in rows from top, font 8 of the toolkit.
  void Draw(CDC* dc, int top, int plotRight);
  void Clear() { count = 0; }
  static int RowCount(int unitHeight) { return (unitHeight - 45) / kBulletRowHeight; }

  BulletCommentItem items[kBulletRingSize] = {};
  int count = 0;
};
