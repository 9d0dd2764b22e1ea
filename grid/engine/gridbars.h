// The tables of the quote-grid unit's bars: the tab tables of the market modes 2 to 13, the tabs
// of a single list, the industry schemes and their tabs, the list a market mode opens on, and
// the items of the view-mode bar from the preset row.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"

constexpr int kGridMarketModes = 14;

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

// The position of a list's tab in the market-mode tables 2..13 (the mode through *mode), -1 when
// no table holds it.
int FindMarketKindTab(int type, int code, int* mode);

// The list commands by id range: id - base is the list type (code -1), an extended market's list
// type, or the sector code (type -1); needsDs: the extended link is made sure first.
enum class GridListCmd { Type, Code, ExtMarket };
struct GridListCommand {
  UINT first, last;
  int base;
  GridListCmd kind;
  bool needsDs;
};
// The range holding the command, null for none.
const GridListCommand* FindGridListCommand(UINT id);
// The list a plain tab's command shows; FALSE for drop-downs and other commands.
BOOL GetListOfCommand(UINT id, int* type, int* code);

// One item of the view-mode bar: a preset (message 6085, command the market mode, value the
// tab of the preset row) or a drop-down over the tabs of one name (command 455 and its menu code).
struct ModeBarItem {
  std::string label;   // GB; also the tip
  UINT message = 6085;
  UINT command = 0;
  int value = 0;
  BOOL dropDown = FALSE;
  BOOL special = FALSE;   // the group is flagged: drawn in the scheme's colour 18
};
// The view-mode bar of a market mode: one item per name of its preset row's groups, in order,
// "行情报价" alone when the row gives none.
std::vector<ModeBarItem> GetModeBarItems(int mode);
// The menu code of the drop-down of group `group` of a market mode's row, and back.
int PresetMenuCode(int mode, int group);
BOOL DecodePresetMenuCode(int menuCode, int* mode, int* group);
// The preset tabs a drop-down stands for (the tabs of every group of the group's name).
std::vector<int> GetPresetTabsOfGroup(int mode, int group);
// The command of a preset tab in the menus (20001 + mode * 100 + tab).
constexpr UINT kCmdPresetFirst = 20001;

// The second preset bar: the entries of a tab of the row (message 6095, command the mode, value
// the entry), the name as label and the title as tip.
struct ModeSubBarItem {
  std::string label, tip;
  int entry;
};
std::vector<ModeSubBarItem> GetModeSubBarItems(int mode, int tab);

// The link buttons at the right of the view-mode bar (message 273).
struct ModeButton {
  const char* label;
  UINT command;
  const char* tip;
  BOOL special;   // drawn in the scheme's colour 18
};
std::vector<ModeButton> GetModeButtons();

// Menu codes of the lead tabs and the industry-scheme tab.
constexpr int kMenuCodeMarket = 2, kMenuCodeCategory = 3, kMenuCodeScheme = 17, kMenuCodeFunds = 25;

// The edition and account switches the bars read that no configuration or login sets yet (all
// off until they do).
struct GridBarSwitches {
  int bMarketOverview = 0;     // the account's market-overview switch: the lead tab "大盘"
  int bHideCategoryLead = 0;   // the edition hides the lead tab "分类"
  int bPresetBarsOff = 0;      // the edition switches the preset bars off
  int bResearchLinks = 0;      // the research-link switch of the edition
  int bResearchOff1 = 0, bResearchOff2 = 0;   // the two switches that must be off for them
  int bResearchSwitch = 0;     // the research switch (counts for brokers other than 20)
  int bSectorRotation = 0;     // the sector-rotation feature of the edition
  int bEconomicIndicators = 0; // economic indicators on (edition or sector-rotation module)
  int bMessageCentre = 0;      // the message centre is enabled
};
extern GridBarSwitches g_GridBarSwitches;
