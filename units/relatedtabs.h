// The security kinds of the fixed composite screens (related-tab kind, display class, big-order
// class, quote-panel pages and kind), the related-tab table with its builder, and the category tab
// tables of the extended-market grids with their look-ups.
#pragma once

#include "platform/win/wintypes.h"

// One related tab: GB title and description, the tab's function code, 1 for information tabs.
struct RelatedTab {
  char title[21];
  char desc[51];
  int code;
  int info;
};
constexpr int kMaxRelatedTabs = 41;
struct RelatedTabTable {
  int count = 0;
  RelatedTab tab[kMaxRelatedTabs] = {};
};
extern RelatedTabTable g_RelatedTabs;

// The edition switches and user rights the related tabs and kinds read by role. The configuration
// and the login fill them (all off until they do).
struct RelatedTabSwitches {
  int bFundFlowEdition = 0;       // the edition's fund-flow switch
  int bNoFundFlow = 0;            // the edition's no-fund-flow switch
  int bBrokerInfo = 0;            // the edition's broker-information switch
  int bSpotA = 0, bSpotB = 0;     // the two spot-analysis switches
  char customTab[21] = {};        // the edition's custom tab name
  char customTabUrl[256] = {};    // the web page the custom tab (kind 3) shows
  int nExtraTabs = 0;             // at most 10
  char extraName[10][21] = {};
  int extraCode[10] = {};
  int bL2Fallback = 0;            // the level-2 fallback flag of the login information answer
  // Rights of the login's user-rights record.
  int bInfoRight[4] = {};         // the four information rights
  int bFundFlowRight = 0;         // the fund-flow product right
  int bHkInfoRight = 0;
  int bFuturesInfoRight = 0;
  int bInfoExcluded = 0;          // the user's information-exclusion flag
  int bInfoHosts = 0;             // information hosts are configured
};
extern RelatedTabSwitches g_RelatedTabSwitches;

// ---- Kinds of a security (by its index in the store).
int GetRelatedTabKind(int index);
int GetSecurityClassCode(int index);
int GetBigOrderClass(int index);
int GetQuotePageCount(int index);
int GetQuotePanelKind(int index);
// [Version] HasTL 2 and related-tab kind 5.
int IsArbitrageKind(int index);

// Fills g_RelatedTabs for a related-tab kind.
void BuildRelatedTabs(int kind);

// ---- Category tabs of the extended-market grids.
struct CategoryTab {
  const char* name;   // GB; a table ends at an empty name
  int code;
  int subKind;        // -100 to -108 for the drop-downs of code 455
  int list;           // 1 opens an extended-market list
  int dropDown;       // 1 for code 455
};
// The table of number 2..13 (8 by the broker number), null for other numbers.
const CategoryTab* GetCategoryTable(int table);
int IsCategoryListed(int table, int code);
int IsHostCategoryEntry(int table, int extList);
int IsCategoryEntryMatch(int gridKind, int category, const CategoryTab& entry);
// The position of the matching entry and its table (*pTable), -1 when none.
int GetGridCategoryPos(int gridKind, int category, int* pTable);
void GetDefaultCategoryColumns(int listKinds[14], int categories[14]);
