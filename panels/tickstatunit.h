// TICKSTAT_UNIT, the tick-statistics panel (unit type 18, "龙虎看盘"): today's buying and selling
// of the security split by big, medium and small orders, as a pie or two stacked columns with a
// table of the figures.
#pragma once

#include "records/stockrecs.h"
#include "units/unitbase.h"

class CDC;

// The panel's modes: columns (else the pie), volume (else number of trades), all trades by side
// (else the active trades only).
struct TickStatModes {
  int bBars = 0;
  int bVolume = 1;
  int bAll = 1;
};
// The starting modes of the next panel; a panel writes its own back when it goes.
extern TickStatModes g_TickStatModes;

// Big sell, medium sell, small sell, small buy, medium buy, big buy of the record in the modes;
// all six and the total 0 when any slice is -1 or less.
void TickStatSlices(const L2FlowStat& stat, const TickStatModes& modes, double slices[6], double* total);
// The table's row r (big, medium, small buy, then big, medium, small sell) and the mode's grand
// total the shares are taken of.
double TickStatRowValue(const L2FlowStat& stat, const TickStatModes& modes, int row);
double TickStatGrandTotal(const L2FlowStat& stat, const TickStatModes& modes);
// The row's figure as the table writes it: lots or trades, in 10000s from 100000 up.
void FormatTickStatFigure(char* out, size_t size, BOOL volume, double value);
// The header button under a unit point: 1 columns or pie, 2 volume or trades, 3 all or active; 0.
int TickStatButtonAt(int x, int y);
// Seconds from `last` to `now` (seconds of the day), across midnight.
long SecondsOfDaySince(long last, long now);

class TICKSTAT_UNIT : public CUnitBase {
 public:
  explicit TICKSTAT_UNIT(const UnitCreateInfo* info);
  ~TICKSTAT_UNIT() override;

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The painter in unit coordinates (the unit's background already filled).
  void PaintTo(CDC* dc);

  int bAnswered = 0;
  L2FlowStat stat = {};
  TickStatModes modes;
  double slices[6] = {};
  double total = 0;
  long lastRequest = 0;       // seconds of the day of the last request
  int bRequested = 0;         // a request was sent (the clock may read 0 at midnight)
  int bSmall = 0;

 private:
  void Request();
  void Paint();
  void DrawHeader(CDC* dc, int w);
  void DrawTable(CDC* dc, int w, int h);
  void DrawColumns(CDC* dc, int w, int h, int t);
  void DrawPie(CDC* dc, int w, int h, int t);

  const StockInfo* m_pStatFor = nullptr;   // the security the figures belong to
};
