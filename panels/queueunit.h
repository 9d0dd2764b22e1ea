// QUEUE_UNIT, the order queue panel (unit type 32): the orders waiting at the best ask and the
// best bid, each marked by how its queue moved since the snapshot shown before.
#pragma once

#include <cstddef>

#include "records/stockrecs.h"
#include "units/unitbase.h"

class CDC;

// States of a shown entry.
enum QueueEntryState : BYTE {
  kQueueSame = 0,     // unchanged
  kQueueFilled = 1,   // filled from the head
  kQueuePartly = 2,   // the head order, partly filled
  kQueueLeft = 4,     // left the queue
  kQueueNew = 5,      // joined at the tail
};
constexpr int kQueueShownMax = 101;

// One side as shown: its price, the entries and their states.
struct QueueShownSide {
  float price = 0;
  WORD count = 0;
  WORD volume[kQueueShownMax] = {};
  BYTE state[kQueueShownMax] = {};
};

// One side of the record (0 the bid, 1 the ask): price, order count and the k-th listed volume.
float QueueSidePrice(const BestOrderQueue& q, int side);
int QueueSideLength(const BestOrderQueue& q, int side);
WORD QueueSideVolume(const BestOrderQueue& q, int side, int k);

// Marks one side of `current` against `previous` into `shown`. Without `sameSecurity` (a first
// classification, another security) the side is reset: the current orders, all unchanged.
// Identical queues leave `shown` as it is.
void ClassifyQueueSide(const BestOrderQueue& current, const BestOrderQueue& previous, int side,
                       BOOL sameSecurity, QueueShownSide* shown);

// Columns of the grid for a unit width: width / 42 within 5 to 20.
int QueueGridColumns(int width);
// The order count of a side's head line: "%u笔" up to 999, "%u" from 1000.
void FormatQueueCount(char* out, size_t size, unsigned count);

class QUEUE_UNIT : public CUnitBase {
 public:
  explicit QUEUE_UNIT(const UnitCreateInfo* info);

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Classifies both sides and paints in unit coordinates (the background already filled).
  void PaintTo(CDC* dc);

  BestOrderQueue queue = {};        // the store's record, read on each refresh
  int layout = 0;                   // 0 both sides, 1 the ask side only, 2 the bid side only
  const StockInfo* lastSecurity = nullptr;
  BestOrderQueue current = {}, previous = {};
  QueueShownSide shown[2];          // by side
  int bAnswered = 0;

 private:
  void Refresh(bool answer, bool request);
  void Classify();
  void Paint();
  void DrawSide(CDC* dc, int side, int y0, int height, int width);
};
