// SEAT_UNIT, the broker-seat unit (unit type 20): for a Hong Kong security the seats queued on
// both sides as two grids under the best prices, market-maker and tracked seats marked, numbers or
// broker short names, a tooltip per seat and the seat tracking on a double click (6044).
#pragma once

#include <string>

#include "comm/wire/wireext.h"
#include "records/quoterecs.h"
#include "records/stockrecs.h"
#include "units/unitbase.h"

class CDC;
class CTipCtrl;

// The panels' choice of broker short names instead of seat numbers (all seat units; off at start).
extern int g_bSeatShowNames;

// The grid of a unit of width w and height h: rows per column, columns, column width, the y of the
// line between the halves and the bottom of the first cell of each half.
struct SeatGrid {
  int rows = 0, columns = 1, columnWidth = 0;
  int midLineY = 0, upperFirstBottom = 45, lowerFirstBottom = 0;
  int Cells() const { return rows * columns; }
};
SeatGrid SeatGridOf(int w, int h);

class SEAT_UNIT : public CUnitBase {
 public:
  static constexpr int kSeats = 40;
  explicit SEAT_UNIT(const UnitCreateInfo* info);
  ~SEAT_UNIT() override;

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDeactivate() override {}
  void PaintTo(CDC* dc);

  // The cell under a unit point: 0..39 of seatsA, 40..79 of seatsB; -1 elsewhere or on a marker.
  int CellAt(POINT pt) const;
  const wire::DsSeat& Entry(int cell) const { return cell < kSeats ? m_seatsA[cell] : m_seatsB[cell - kSeats]; }
  // The tooltip text of a cell (GB), empty for none.
  std::string TipText(int cell) const;
  // The colour and shown text of a seat entry.
  COLORREF SeatColor(const wire::DsSeat& e) const;
  std::string ShownText(const wire::DsSeat& e, bool* isName) const;
  // Whether the seat number stands in the market-maker list of the extended information.
  bool IsMarketMaker(const wire::DsSeat& e) const;

  CurrQuote m_quote = {};
  ExtQuoteInfo m_extQuote = {};
  ExtStockInfo m_extInfo = {};
  wire::DsSeat m_seatsA[kSeats] = {};
  wire::DsSeat m_seatsB[kSeats] = {};
  RECT m_cellRects[2 * kSeats] = {};
  RECT m_toggleRect = {};
  int m_bAnswered = 0;

 private:
  void Refresh(bool answer, bool request);
  void ClearLists();
  void Paint();
  void OnTimer();
  void OnMouseMove(POINT view);

  CTipCtrl* m_pTip = nullptr;
  int m_nTipCell = -1;
};
