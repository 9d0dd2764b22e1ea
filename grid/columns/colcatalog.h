// The column catalogue of the quote grids: titles by column id, the fixed column lists and the
// user column sets, the list each column-set kind shows, the header-text rules, the restoring and
// comparing of the saved sets and widths, and the titles of the ranking kinds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/settings/columnfiles.h"
#include "platform/win/wintypes.h"

// Column ids with a meaning of their own.
constexpr int kColCode = 0;
constexpr int kColName = 1;
constexpr int kColSpacer = 41;           // zero width, third in every list
constexpr int kColFirstUserData = 162;   // 162..165
constexpr int kColLastUserData = 165;
constexpr int kColLastId = 336;          // 337 has a width slot only
constexpr int kTitleSlotSize = 31;
// A figure that does not apply; shown as "--  " and sorted last.
constexpr double kNoValue = 7654321.0;
constexpr const char* kNoValueText = "--  ";

// The catalogue title of an id as stored (GB, "%%" doubled, "___" and "#F#" unexpanded); "" for
// the spacer, 337 and ids outside the catalogue.
const char* GetCatalogTitle(int id);
// True when the title splits into two header lines.
bool IsTwoLineTitle(const char* title);

// The column list a column-set kind shows, with the code and name widths that go with it. The
// ids belong to a saved set (countCell then points at its count, shared by every grid) or to a
// fixed list (countCell null).
struct ColumnList {
  int32_t* ids = nullptr;
  int32_t* countCell = nullptr;
  int count = 0;
  float codeWidth = 7;
  float nameWidth = 10;
};
struct ColumnKindInput {
  int kind = 1;        // m_nColSetKind
  int listType = 6;
  int listCode = -1;
  int colSet = 0;      // the user column set 0..7
};
ColumnList GetKindColumnList(const ColumnKindInput& in);
// User column set n (0 the basic saved set; 1..5 the fixed sets; others the basic set).
ColumnList GetUserColumnSet(int n);
// Fixed lists and user column sets rebuilt from their defaults (the start-up, after the column
// files are read).
void InitGridColumnLists();

// The header text of a column for a grid: the rules by column kind, edition and settings (GB,
// before the display conversion). plain: "%%" shown as one percent sign (menus and lists).
struct TitleInput {
  int kind = 1;
  int listType = 6;
  bool twoLineHeader = false;
};
void FormatColumnTitle(char* out, size_t size, int id, const TitleInput& in, bool plain);

// Restoring and comparing (the questions are asked on the owner window).
int ResetGridColumnOrder(HWND parent, BOOL notify);
int ResetGridColumnWidths(HWND parent, BOOL notify);
void RestoreDefaultColumnOrder();
void RestoreDefaultColumnWidths();
int IsDefaultColumnOrder();
int IsDefaultColumnWidths();

// Ranking kinds 1..20 of the composite ranking: nine titles of 25 bytes each (a kind outside
// 1..20 leaves its slot empty), "#F#" replaced by the N-minute setting.
constexpr int kRankTitleSize = 25;
void BuildRankTitles(const BYTE kinds[9], char titles[9][kRankTitleSize]);
void BuildRankShortTitles(const BYTE kinds[9], char titles[9][kRankTitleSize]);
void GetDefaultRankKinds(BYTE kinds[9], BOOL fundFlow);

// Edition flag of the multi-day fund-flow columns (user column sets 1 and 2 show their 3-, 5-
// and 10-day columns); off unless the edition data set it.
extern int g_bMultiDayFundFlow;
// The multi-day fund flow is in use: the login answer's multi-day fund flow with the DDE-support
// option (user.ini HQShowZJLX), or the edition flag.
bool HasMultiDayFundFlow();
// Edition flag of the short fund lists (kinds 8 and 9); off unless the edition data set it.
extern int g_bShortFundList;
// The edition's interface switch of extended market 45: list type 95 of kind 6 shows its own
// columns; no edition sets it (off).
extern int g_bMarket45Columns;
