// The tables of the quote-grid unit's bars: the tab tables of the market modes 2 to 13, the tabs
// of a single list, the industry schemes and their tabs, the list a market mode opens on, and
// the items of the view-mode bar from the preset row.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"

struct GridBarTab {
  std::string label;   // GB
  UINT message = 273;
  UINT command = 0;
  int menuCode = 0;
  BOOL dropDown = FALSE;
};

// The entries of a market mode's table that the edition shows (futures stop after "上海商品" and
// options after "深圳股票期权" without the extended host's global-index market); empty for
// modes 0, 1 and unknown ones.
std::vector<GridBarTab> GetMarketModeTabs(int mode);
// The list a market mode chosen by argument 161..190 shows (a type with code -1, or type -1 with
// the code); FALSE for modes 0 and 1.
BOOL GetMarketModeList(int mode, int* type, int* code);
// The tab of a single-list argument 1..33 (not 27), the list it shows and the bar mode (2 plain,
// 1 drop-down group); FALSE for other arguments.
BOOL GetSingleListTab(int arg, GridBarTab* tab, int* type, int* code, int* barMode);

// The industry schemes 0..3 ("常规", "Qel", "证监会", "申万") and the tabs of schemes 1..3: one a
// level-1 entry of the scheme's category list, command base + index.
const char* IndustrySchemeName(int scheme);
std::vector<GridBarTab> GetIndustrySchemeTabs(int scheme);

// The view-mode bar of a market mode: the names of its preset row's tabs, "行情报价" alone when the
// row is not built.
std::vector<std::string> GetModeBarItems(int mode);
