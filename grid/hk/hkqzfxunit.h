// HKQZFX_UNIT (unit type 45), the Hong Kong warrant grid: the warrants and callable bull/bear
// contracts linked to one underlying with 26 columns of quote and warrant figures, narrowed by
// the filter bar, sorted by any column, refreshed by page, with the analysis panel above it.
#pragma once

#include <string>
#include <vector>

#include "grid/hk/hkwarrantrules.h"
#include "grid/units/gridunit.h"

class CHkWarrantFilterBar;
class CHkWarrantPanel;

constexpr int kHkqzCols = 26;
constexpr int kHkqzUnitType = 45;
constexpr WORD kHkqzAnswerKind = 41;
constexpr int kHkqzMaxRequest = 80;

// A column: its title (GB, "%%" shows "%") and width in half characters.
struct HkqzColumn {
  const char* title;
  float width;
};
const HkqzColumn& GetHkqzColumn(int col);

// The figures of one warrant, read once from the store.
struct HkWarrantRow {
  int index = -1;
  int market = 0, type = 0, decimals = 2;
  char letter = 0, callPut = 0;
  std::string issuer, name, kindName;
  float prevClose = 0, open = 0, last = 0, bid = 0, ask = 0, nominal = 0;
  double volume = 0, amount = 0;
  LONG expiry = 0;
  int days = 0;
  float gearing = 0, effGearing = 0, strike = 0, ratio = 0;
  float street = 0, streetRatio = 0, issued = 0;
  float intrinsic = 0, timeValue = 0, moneyness = 0, premium = 0;
  float histVol = 0;   // a fraction: the user's volatility when set
  float impliedVol = 0;
  BOOL customVol = FALSE;
};
// FALSE when the security has no record.
BOOL ReadHkWarrantRow(int index, HkWarrantRow* out);
// The sort value of a figure column (4..25), kHkNoValue when the warrant has none.
double HkqzSortValue(const HkWarrantRow& r, int col);

class HKQZFX_UNIT : public CGridUnit {
 public:
  HKQZFX_UNIT(const UnitCreateInfo* info, int showPanel);
  ~HKQZFX_UNIT() override;

  int Create(int embedded, CWnd* hostWnd, int left, int top, int right, int bottom, int tabParam,
             int scrollParam) override;
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int GetCurrentSecurity() override;
  int GetSecurityAtRow(int row) override;
  void ApplyLook() override;
  void DrawCursorRow(CDC* dc) override;
  int GetColumnPos(int col, int* width) override;

  void SetUnderlying(int index);
  // Kind, then the type, issuer, moneyness, street and days filters.
  void SetFilter(int kind, const int filters[5]);
  void ApplyFilter();
  void SortRows();
  int GetDisplayedSecurities(int* out, int max) const;
  void OnAnswer(WORD requesterId, BOOL extHost);
  void Refresh();
  void RequestQuotes();
  // The entries of the next request: 7-byte (markets 0 and 1) and 10-byte ones, at most 80 each.
  void BuildRequest(std::vector<BYTE>* main, int* nMain, std::vector<BYTE>* ext, int* nExt) const;
  void Paint(CDC* target);
  void OnLButtonDown(CDC* dc, CPoint point);
  void OnRButtonUp(CDC* dc, CPoint point);
  // The column of a header click at x (-1 outside the columns).
  int HeaderColumnAt(int x) const;
  // A click on a column title: another column sorts descending, the same column turns over.
  void SortOnColumn(int col);

  CHkWarrantPanel* Panel() const { return panel; }
  CHkWarrantFilterBar* FilterBar() const { return filterBar; }
  const std::vector<std::string>& Issuers() const { return issuers; }
  int LinkedCount() const { return linkedCount; }
  int FilteredCount() const { return rowCount; }
  int DisplayedAt(int row) const { return row >= 0 && row < rowCount ? displayed[row] : -1; }
  int Underlying() const { return underlying; }
  const HkWarrantFilters& Filters() const { return filters; }
  int Kind() const { return kind; }
  // The side counts of the last filtering.
  int FirstCount() const { return counts[0]; }
  int SecondCount() const { return counts[1]; }

 private:
  int ColumnWidth(int col) const;
  void CalcMetrics(CDC* dc);
  void PaintHeader(CDC* mem, int width);
  void PaintRow(CDC* mem, int rowInPage, int row);
  void DrawFigure(CDC* mem, int rowInPage, int col, const HkWarrantRow& r);
  void RestartTimers();
  void ClearShown();

  CHkWarrantPanel* panel = nullptr;
  CHkWarrantFilterBar* filterBar = nullptr;
  int showPanel = 0;
  int underlying = -1;
  int linked[kHkMaxRows];
  int linkedCount = -1;
  int displayed[kHkMaxRows];
  int filtered[kHkMaxRows];
  float lastShown[kHkMaxRows] = {};
  float bidShown[kHkMaxRows] = {};
  float askShown[kHkMaxRows] = {};
  int kind = 0;
  HkWarrantFilters filters;
  std::vector<std::string> issuers;
  int counts[2] = {};
};
