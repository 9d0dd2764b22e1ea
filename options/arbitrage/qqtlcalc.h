// The arbitrage computation of one panel: the candidate combinations of the monitored
// underlyings' chains (parity, vertical, box, or the user's own), priced at what they could trade
// at now from the view's arbitrage quote table, and kept when profitable in the result list or
// the parity matrix.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "comm/wire/wireext.h"
#include "options/arbitrage/qqtlsett.h"

struct FuturesProduct;

constexpr int kTlMatrixRows = 50, kTlMatrixCols = 90;

enum TlPanelKind { kTlUnderlyingPanel = 0, kTlParityPanel = 1, kTlVerticalPanel = 2, kTlBoxPanel = 3, kTlMinePanel = 4 };

class CQQTlCalc {
 public:
  explicit CQQTlCalc(int panelKind);

  // The candidates from the settings, the product table and the chains; now is the local year
  // and month (December 2024: 2024, 12).
  void BuildCandidates(int year, int month);
  // The parity panel's month and strike lists of the current product.
  void BuildParityAxes();
  // Makes the security the parity panel's underlying (its product's); FALSE when it has none.
  BOOL SetUnderlying(int security);
  // Prices the candidates at the table's prices (today the date of days to expiry) and fills the
  // results or the matrix.
  void CalcArbitrage(const wire::ArbitrageRow* table, int count, long today);

  // The four prices of a contract in the table (zero when absent).
  void QuoteOf(const wire::ArbitrageRow* table, int count, const StockInfo* s, float q[4]);

  const QQTlRecord& Cell(int row, int col) const { return matrix[static_cast<size_t>(row * kTlMatrixCols + col)]; }
  QQTlRecord& Cell(int row, int col) { return matrix[static_cast<size_t>(row * kTlMatrixCols + col)]; }

  int panelKind;
  int underlying = -1;                      // the parity panel's underlying
  const FuturesProduct* product = nullptr;  // and its product
  std::vector<QQTlRecord> candidates, results;
  std::vector<QQTlRecord> matrix;           // kTlMatrixRows x kTlMatrixCols, zero cells empty
  std::vector<float> strikes;               // ascending, at most 50
  int strikeDecimals = 2;
  std::vector<int> months;                  // 200000 + YYMM, ascending, at most 90
  int rowCount = 0, selected = -1;

 private:
  const wire::ArbitrageRow* keyedTable = nullptr;
  int keyedCount = 0;
  std::unordered_map<std::string, int> keyed;   // market and eight code bytes -> table row
};
