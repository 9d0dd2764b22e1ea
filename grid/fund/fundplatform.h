// CFundPlatformUnit, the fund analysis platform (基金分析平台): the open-end, closed-end and
// money-market funds of the fund base data and the stocks funds hold most, as four grid lists
// switched by the bottom tabs or Tab, sorted by any column, opening the fund holdings dialog.
#pragma once

#include <string>
#include <vector>

#include "grid/fund/fundholdcalc.h"
#include "grid/units/gridunit.h"

constexpr int kFundPlatformLists = 4;
constexpr UINT kCmdFundListFirst = 34062;   // .. 34065, the four tabs
constexpr UINT kCmdFundOpen = 32790, kCmdFundOpenTop = 34069, kCmdFundTopTen = 34053,
               kCmdFundHolders = 34054;

// The fields of a fund base record at their offsets.
struct FundBaseFields {
  std::string code, name, company, investType, investStyle;
  char type = 0;        // '0' open-end, '1' closed-end, '2' money-market
  LONG date = 0;
  float nav = 0, prevNav = 0, accNav = 0, units = 0, netAssets = 0, prevNetAssets = 0;
  float stockRatio = 0;
};
FundBaseFields ReadFundBaseFields(const FundBaseRecord& r);

// A column of a list: its title (GB) and width in half characters.
struct FundPlatformColumn {
  const char* title;
  float width;
};
// The list's columns (15, 15, 11 or 7) and the title bar and list title texts.
const std::vector<FundPlatformColumn>& FundPlatformColumns(int list);
const char* FundPlatformTitleBar(int list);
const char* FundPlatformListTitle(int list);
// Whether a column of a list sorts by text.
bool FundPlatformTextColumn(int list, int col);

// The holding of a fund whose value rose most today: in the first holdings record of the fund's
// code (first six characters), the entry with the greatest (last - previous close) x shares among
// those whose code names a security (a last below 0.0001 gains 0); entry 0 starts the maximum
// when its security exists, else 0 does, and later entries win only when strictly greater.
// `found` false when the fund has no holdings record.
struct FundTopHolding {
  bool found = false;
  std::string code;
  float gain = 0;
};
FundTopHolding GetFundTopHolding(const char* fundCode, const std::vector<FundHoldRecord>& holds,
                                 HeldSecurityLookup lookup);

class CFundPlatformUnit : public CGridUnit {
 public:
  explicit CFundPlatformUnit(const UnitCreateInfo* info = nullptr);

  // Shows list 0..3; a negative list rebuilds the current one from fresh data, one above 3
  // shows list 0. Returns 1.
  int SwitchList(int list);
  void SelectTab(int list);
  void FillTabBar(int param) override;
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int GetColumnPos(int col, int* width) override;
  void Paint(CDC* target);
  void OnLButtonDown(CDC* dc, CPoint point);
  void OnLButtonDblClk(CDC* dc, CPoint point);
  void OnRButtonUp(CDC* dc, CPoint point);
  // The current row's fund or held security: its code (empty when none) and market (-1).
  std::string GetCurrentCode(int* market);

  void BuildList();
  void SortRows();
  // A click on a column title: another column sorts descending, the same one turns over.
  void SortOnColumn(int col);
  // The sort value of a row's record in a number column (kFundNoValue without one).
  double SortValue(int record, int col);
  // The text key of a row's record in a text column.
  std::string SortText(int record, int col);

  int List() const { return list; }
  int ColumnCount() const { return static_cast<int>(FundPlatformColumns(list).size()); }
  const std::vector<HeavyHoldingRecord>& Heavy() const { return heavy; }
  const std::vector<FundBaseRecord>& Funds() const { return funds; }
  // The record position a row shows (a fund in lists 0..2, a held security in list 3).
  int RecordAt(int row) const { return row >= 0 && row < rowCount ? rows[row] : -1; }
  // The texts of a row's cells as drawn (tests).
  std::string CellText(int row, int col);

 private:
  void RunHoldingsDialog(bool heldStock);
  void OpenCode(const std::string& code);
  void CalcMetrics(CDC* dc);
  void PaintHeader(CDC* mem, int width);
  void PaintRow(CDC* mem, int rowInPage, int row);
  int HeaderColumnAt(int x);
  int ColumnWidth(int col) const;

  std::vector<FundBaseRecord> funds;
  std::vector<FundHoldRecord> holdings;
  std::vector<HeavyHoldingRecord> heavy;
  int list = 0;
  bool chosen = false;   // nothing is drawn before a list is chosen
};
