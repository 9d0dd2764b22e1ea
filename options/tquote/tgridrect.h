// TGRECT_UNIT, the rectangle board: every month of one series of an option product side by
// side, the calls' months left of the strike column and the puts' months right of it, one last
// price a cell; its series header, quotes, cursor and the one-leg current strategy it sets.
#pragma once

#include <memory>
#include <vector>

#include "options/tquote/tgridboard.h"
#include "options/contracts/optionchain.h"

class CTGridHeadWnd;
struct FuturesProduct;

constexpr int kTGRectMaxMonths = kProductMonths;
constexpr int kTGRectMaxRows = kChainCapacity;

// Where the columns of a rectangle board of n months fall in a grid of the width: the column
// width, the strike column's edges, the first visible absolute column and the visible count.
struct TGRectColumns {
  int width = 72;
  int strikeLeft = 0, strikeRight = 0;
  int firstCol = 0, visibleCols = 0;
};
TGRectColumns LayoutTGRectColumns(int gridWidth, int months);
// The x of an absolute column (0..n-1 calls, n strikes, n+1..2n puts) relative to the grid.
int TGRectColumnX(const TGRectColumns& c, int months, int absCol);

// Puts every month's contracts on the row of its strike among the merged strikes of the series:
// row j of every month holds the contracts of strikes[j] (calls and puts alike), -1 where the
// month has none. The rows (the merged strikes, at most capacity).
int AlignSeriesRows(int months, int* const* calls, int* const* puts, const float* strikes,
                    int capacity);

struct TGRectLayoutState {
  short underMarket = 0;
  char underCode[23] = {};
};

class TGRECT_UNIT : public CTGridBoard {
 public:
  explicit TGRECT_UNIT(const UnitCreateInfo* info);
  ~TGRECT_UNIT() override;

  int Create(CWnd* parent);
  int GetCurrentSecurity() override;
  int GetColumnPos(int col, int* width) override;
  void DrawCursorRow(CDC* dc) override;
  void ApplyLook() override;

  void ChangeSecurity(short market, const char* code);
  void SetProduct(int index);
  void SetSeries(int s) { series = s; }
  void LoadSeries(int series);
  void OnQuotesAnswer(BOOL extended);
  void AcceptAnswer(WORD requesterId, BOOL extended);
  void OnKey(UINT key, UINT repeat, UINT flags) override;
  void OnClick(int x, int y, BOOL right) override;
  void RequestQuotes() override;
  TGRectLayoutState SaveLayoutState() const;
  void LoadLayoutState(const TGRectLayoutState& state);

  // The side of an absolute column: 1 calls, 0 strikes, 2 puts.
  int SideOfColumn(int absCol) const { return absCol < months ? 1 : absCol == months ? 0 : 2; }
  // The contract of an absolute month column at a row, -1 for none or the strike column.
  int ContractAt(int absCol, int row) const;
  CTGridHeadWnd* Header() const { return header.get(); }
  const TGRectColumns& Columns() const { return columns; }

  // ---- Fields.
  std::unique_ptr<CTGridHeadWnd> header;
  int months = 0;
  int underlying = -1;
  std::vector<std::vector<int>> callRows, putRows;
  std::vector<float> strikes;
  std::vector<std::vector<float>> shownCall, shownPut;   // by visible column, then row
  std::vector<int> callList, putList;
  int firstContract = -1;
  int selSide = 1;
  int selCol = 0;
  TGRectColumns columns;
  int widthDivisor = 1;
  const FuturesProduct* product = nullptr;
  int productIndex = 0;
  int series = 0;

 private:
  void LayoutUnit(int x, int y, int w, int h) override;
  BOOL CanDraw() const override;
  void DrawGrid(CDC* dc) override;
  void SetCurrentLeg();
  void TellSelection();
  void DrawHeader(CDC* dc);
  void DrawCell(CDC* dc, int r, int visibleCol, int* strikeDecimals);
  int HitColumn(int x, int* side) const;
  int MonthCode(int k) const;
};
