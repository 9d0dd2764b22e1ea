// QQCLGRP_UNIT (unit type 44): the legs of the view's current strategy in a small quote grid, one
// row a leg with its direction and volume, the contract's quote and greeks; it takes the strategy
// on each 5446, refreshes the legs' quotes on the view's timers and then the linked option units.
#pragma once

#include <string>

#include "grid/units/gridunit.h"
#include "options/strategy/qqclrecord.h"
#include "records/stockrecs.h"

class CComView2;

constexpr int kQQClGrpUnitType = 44;
constexpr int kQQClGrpCols = 15;

struct QQCLGRP_COLUMN {
  char title[21];   // GB; "%%" shows "%"
  float width;      // half character widths
};
const QQCLGRP_COLUMN& GetQQClGrpColumn(int col);

// A leg row's contract and its snapshot: the underlying leg of a Shenzhen or Shanghai security
// through the main quote, every other leg through the extended one.
struct QQLegSnapshot {
  const StockInfo* security = nullptr;
  CurrQuote quote{};
  ExtQuoteInfo ext{};
  bool underlying = false;
};
// False when the row has no leg or its contract is unknown.
bool ReadQQLegSnapshot(const QQClRecord& strategy, int row, QQLegSnapshot* out);
// The text and colour of a leg row's cell of the 15 columns (GB; the code and name as kept),
// empty when the cell is not drawn.
std::string QQLegCellText(const QQClRecord& strategy, int row, const QQLegSnapshot& snap, int col,
                          COLORREF* color);

class QQCLGRP_UNIT : public CGridUnit {
 public:
  explicit QQCLGRP_UNIT(const UnitCreateInfo* info);
  ~QQCLGRP_UNIT() override;

  int Create(CWnd* view);
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetLegs(QQClRecord record);
  void OnQuotesAnswer(BOOL extHost);
  void OnKey(UINT vk);
  int GetCurrentSecurity() override;
  int GetColumnPos(int col, int* width) override;
  void ApplyLook() override;
  void RequestQuotes();
  void DrawGrid(CDC* target);
  // A click at a view point; with the menu the security menu (181) opens.
  void SelectRowAt(CPoint at, BOOL withMenu);
  // The text and colour of a cell as drawn (GB), empty when the cell is not drawn.
  std::string CellText(int row, int col, COLORREF* color) const;

  const QQClRecord& Strategy() const { return strategy; }

 private:
  void StartTimers();
  void DrawCursor(CDC* dc);
  int ColumnWidth(int col) const;

  QQClRecord strategy{};
  CWnd* ownerWnd = nullptr;
  CComView2* ownerView = nullptr;
};
