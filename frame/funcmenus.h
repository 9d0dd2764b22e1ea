// The dynamic items of the function menus: the plug-in function modules, the extended host's
// connection and the strategy tools pop-ups, and the menu fixer that fits a menu to the edition
// and the user's rights just before it opens.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

class CMenu;
class CTEModuleMgr;

// Appends one item per module of kind 1 (ids 23401 upward) or 2 (23501 upward), in the manager's
// order, skipping "Learn" and "ChStock" and a module whose rights letter the letters lack; a
// separator before the first when asked. The number of modules appended.
int AppendFuncModuleItems(CMenu* menu, BOOL separator, const CTEModuleMgr& mgr, const char* letters);
int AppendFuncModuleItems(CMenu* menu, BOOL separator);   // the loaded modules, the user's letters

// "连接<name>" (34384) and "断开<name>" (34385) with the extended host's display name, appended.
void AppendExtHostItems(CMenu* menu);
// The strategy tools: trading strategies, the formula manager, the evaluation system and, at
// strategy level 2, the arbitrage matrix, appended.
void AppendStrategyToolItems(CMenu* menu, int strategyLevel);

// The special-analysis pop-up's items by edition: the stock-analysis edition (ending with the
// system layouts), the futures edition, or otherwise the fund-flow items with the level-2 and the
// topic groups as allowed.
struct SpecialAnalysisEdition {
  int kind = 2;                 // 0 stock analysis, 1 futures, 2 otherwise
  bool level2Right = false;
  bool infoTopic = false;       // the information service with the topic right
  bool economyItem = false;     // the professional-edition switch or the level-2 right
};
void AppendSpecialAnalysisItems(CMenu* menu, const SpecialAnalysisEdition& edition);
// The same for the program's edition and the user's rights.
void AppendSpecialAnalysisItems(CMenu* menu);

// The caption bar's inserted pop-ups, emptied and filled again before each drop-down: the
// deep-analysis menu holds the edition's special-analysis items, the strategy-trading menu the
// strategy tools at the edition's strategy level.
BOOL HasDeepMenu();   // every edition here has its special-analysis list
void BuildDeepMenu(CMenu* popup);
void BuildStrategyMenu(CMenu* popup);

// The menu fixer's cases built here: 2 and 11, the layout sub-menus (their first 11 or 5 items
// kept, then the user layouts of group 0, or of group 1 after a separator); 3, the function menu
// (the menu holding 33251): its first 21 items kept, then the asset analysis, the strategy pool,
// the function modules and the system layouts; 8 and 9, the help menus' configured pages
// (FixHelpMenu, helppages.h); 1 and 10, the personal-data items (FixPersonalDataMenus); 4 and
// 5, the compact edition's trim (FixCompactMenu); 7, the items the edition lacks
// (FixToolsMenu). Returns 0 when the menu holds no anchor of the case.
BOOL FixFuncMenu(CMenu* menu, int kind, BOOL extra = FALSE);

// Cases 4 (the menu holding 795) and 5: in the compact edition the first 8 items go when the
// menu has more than 10 (case 4), the first item when it has more than 15 (case 5), once per
// menu; in a special edition 795 goes (case 4). FALSE for case 4 without 795.
BOOL FixCompactMenu(CMenu* menu, int kind, bool compact, bool special);

// Case 7: the switches and rights that decide the items an edition lacks.
struct ToolMenuState {
  bool special = false;         // a special edition (Hong Kong, futures or DZ only)
  bool compact = false;         // the compact edition
  bool investProgram = false;   // an outside finance program is configured (INVESTPATH)
  bool zxgSync = false;         // personal-data sync (CanUpDownZXG)
  bool tradeSettings = false;   // trading built in or the futures trade edition, not the broker's
  bool cloudCalc = false;       // [VERSION] HasCloudCalc
  bool assetAnalysis = false;   // [Version] HasZCAnaly
  bool stockPool = false;       // the user's stock-pool right
};
ToolMenuState CurrentToolMenuState();
// Removes 624 (in the compact and special editions without an outside program), 32160 and 32161
// (special editions), 34395, 32929, 9259, 9260 and 9275 when their switch or right is off. FALSE
// when the menu holds none of the tools items.
BOOL FixToolsMenu(CMenu* menu, const ToolMenuState& st);

// The personal-data items of the menu fixer's cases 1 (the system menu holding 9278 and 9261) and
// 10 (the personal-data sub-menu), by the switches that decide them.
constexpr UINT kCmdZxgRanking = 34066;
struct PersonalDataMenuState {
  bool level2Connected = false;   // a level-2 user with the quote host connected
  bool zxgSync = false;           // my-stocks sync (CanUpDownZXG)
  bool fullSync = false;          // all personal data (CanUpDownDiyData)
  bool autoCloud = false;         // user.ini [Other] AutoCloud: the sync settings instead
  std::string tradeModuleName;    // the futures plug-in's name with CTPWTVersion ("": none)
};
PersonalDataMenuState CurrentPersonalDataMenuState();
// Case 1: the level-2 user's 34396 and 34397, else with my-stocks sync 34395 (AutoCloud) or
// 34396, 34397 and 34066, each in front of 9278 in place of an older one. Case 10: without
// my-stocks sync position 4 and 34396, 34397 go; without full sync position 7 (4 without
// my-stocks sync) and 34399, 34400. FALSE when the menu holds no anchor of the case.
BOOL FixPersonalDataMenus(CMenu* menu, int kind, const PersonalDataMenuState& st);
// The frame's step before a pop-up opens: the fixer cases whose anchors the pop-up holds.
void FillDynamicMenu(CMenu* popup);
