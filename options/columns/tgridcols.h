// The T-quote board's columns and figures: the seventeen columns with their ids and widths, the
// centred layout, titles and cell figures of the four pages, the at-the-money strike, row tints,
// the month text and the securities of a page's quote request.
#pragma once

#include <string>
#include <vector>

#include "options/columns/tgriddiy.h"
#include "options/contracts/optionterms.h"
#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

constexpr int kTGridColumns = 17;
constexpr int kTGridStrikeColumn = 8;   // display column of the strikes
constexpr int kTGridStrikeId = 9;
constexpr int kTGridPages = 4;
constexpr int kTGridMaxRequest = 80;    // securities of one host list
constexpr UINT kCmdTGridPage0 = 3307;   // 3307..3310 the pages, then the page menu's commands
constexpr UINT kCmdTGridShowCode = 3311, kCmdTGridDiyCols = 3312, kCmdTGridHelp = 3313;

extern const int kTGridColumnId[kTGridColumns];
extern const int kTGridWidthFactor[kTGridColumns];
extern const char* const kTGridPageNames[kTGridPages];

// Grid width / 129, kept within 8 to 10.
int TGridWidthUnit(int gridWidth);

// The columns placed outward from the centred strike column, symmetrically, as long as the
// right-hand one still fits.
struct TGridColumnLayout {
  int unit = 8;
  int strikeLeft = 0, strikeRight = 0;   // relative to the grid
  int firstCol = 0;                      // first visible display column
  int visibleCols = 0;
};
TGridColumnLayout LayoutTGridColumns(int gridWidth);
// Left x of a display column relative to the grid; its width through *width.
int TGridColumnX(const TGridColumnLayout& layout, int col, int* width);

// The catalogue item (0..20) a column id shows on a page, -1 for none (the strike column, or a
// custom slot beyond the list).
int TGridFigureOf(int id, int page, const TGridDiyList& diy);
// The title as shown (GB, "%%" already one "%").
std::string TGridColumnTitle(int id, int page, BOOL showCode, const TGridDiyList& diy);
// The page command that Tab gives on a page: the next page, 3 wrapping to 0.
UINT TGridNextPageCommand(int page);

// What one contract cell shows.
enum class TGridColour { Up, Down, Flat, ChartText, Volume };
struct TGridCell {
  BOOL empty = TRUE;
  std::string text;                 // trimmed; "--  " for a missing price
  TGridColour colour = TGridColour::ChartText;
};
// The inputs of a contract's figures. side is 'C' or 'P'; underlyingPrice S is the underlying's
// last price, else its previous close, 0 without an underlying.
struct TGridContract {
  const StockInfo* security = nullptr;
  CurrQuote quote{};
  ExtQuoteInfo extQuote{};
  OptionContractTerms terms{};
  char side = 'C';
  float underlyingPrice = 0;
  int decimals = 3;
  // The figures of the option library, filled by the caller for items 8 to 14 and 18.
  float theoretical = 0, delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0, impliedVol = 0;
  float moneynessPct = 0;
  float volatility = 0;             // the custom volatility as a fraction, else the historical
};
TGridCell TGridFigureCell(int item, const TGridContract& c);
// The item draws a price that flashes when it changes (last, bid, ask).
inline bool TGridFigureFlashes(int item) { return item == 0 || item == 2 || item == 4; }
// The price the flash watches for the item.
float TGridFlashValue(int item, const CurrQuote& q);

// A value is tiny at or below 0.00009 (compared in the prices' own precision).
inline bool TGridTiny(float v) { return v <= 0.00009f; }

// The strike nearest s over the rows' strikes (0 for a row without contracts), the lower of two
// equally near; 0 when s is tiny (no underlying price: no strike is at the money).
float TGridAtMoneyStrike(const std::vector<float>& rowStrikes, float s);
// 1 when the strike is above s (calls out of the money), -1 below, 0 equal within 0.00009.
int TGridStrikeSide(float strike, float s);
// The up tint for a half of a row: in-the-money halves get it.
BOOL TGridHalfTintUp(int strikeSide, char sideLetter);

// "20YY年MM月-A(N天)" of a month code and expiry date against today (GB).
std::string TGridMonthText(int monthCode, int expiryDate, int today);

// The securities of one request: the underlying first (unless none or local), then the left and
// right entries of the page's rows; extended-host ones and the others apart, at most 80 each,
// collection stopping once either list is full. All rows when firstRow and pageRows are both 0.
struct TGridRequest {
  std::vector<int> quoteHost, extHost;
};
TGridRequest CollectTGridRequest(int underlying, const int* left, const int* right, int rowCount,
                                 int firstRow, int pageRows);
// The same over months side by side: month by month, the page's rows of each.
TGridRequest CollectTGridMonthsRequest(int underlying, const int* const* left,
                                       const int* const* right, int months, int rowCount,
                                       int firstRow, int pageRows);

// The first product of the table whose underlying is (market, code), the code without regard
// to case; 0 when none is.
int FindOptionProductByUnderlying(short market, const char* code);
