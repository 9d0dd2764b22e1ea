// The function menus' dynamic items and the menu fixer (see funcmenus.h).
#include "frame/funcmenus.h"

#include <cstring>
#include <set>
#include <string>

#include "app/editions.h"
#include "app/embui.h"
#include "app/reportstate.h"
#include "app/rightsrecord.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "datastore/marketclock.h"
#include "frame/helppages.h"
#include "frame/infocmds.h"
#include "login/userrights.h"
#include "platform/ctl/menu.h"
#include "sectors/dialogs/zxgsync.h"
#include "trade/temodulemgr.h"
#include "units/padlist.h"
#include "units/padmenus.h"

namespace {

// Adjusts popup menus in place to the edition, the user's rights and the settings. FixFuncMenu
// switches on a menu kind, and for several kinds the globals are first gathered into a state
// struct that the fixer then works from. The same menu can be passed in again, so the fixers
// remove their earlier items before adding new ones, or remember that a menu was trimmed.
// FillDynamicMenu serves a popup of unknown kind: it tries the kinds in turn and relies on the
// fixers to recognise their menu by the commands it holds.
constexpr UINT kCmdDialogModule = 23401, kCmdViewModule = 23501;
// The command by which FixFuncMenu recognises the function menu; without it a menu is not cut to
// kFuncMenuKept items.
constexpr UINT kFuncMenuAnchor = 33251;
constexpr int kFuncMenuKept = 21;

void Item(CMenu* menu, UINT id, const char* text) { menu->AppendMenu(MF_STRING, id, ToTradStr(text)); }

bool HoldsCommand(CMenu* menu, UINT id) {
  // Looks at the menu's direct items. GetMenuItemID gives -1 for an entry that opens a sub-menu,
  // so commands inside one are not found.
  const int n = static_cast<int>(menu->GetMenuItemCount());
  for (int i = 0; i < n; ++i)
    if (menu->GetMenuItemID(i) == id) return true;
  return false;
}

// The ids FixFunctionMenu adds. An item added there with an id outside these ranges would be
// doubled when a short menu is opened again.
bool IsOwnItem(UINT id) {
  return id == 9260 || id == 9275 || (id >= kCmdSystemLayoutFirst && id < kCmdSystemLayoutFirst + kPadKindLimit) || (id >= kCmdDialogModule && id < kCmdDialogModule + kTEMaxModules) ||
         (id >= kCmdViewModule && id < kCmdViewModule + kTEMaxModules);
}

void FixFunctionMenu(CMenu* menu) {
  while (static_cast<int>(menu->GetMenuItemCount()) > kFuncMenuKept)
    menu->DeleteMenu(menu->GetMenuItemCount() - 1, MF_BYPOSITION);
  // A menu shorter than that keeps its own items: what an earlier opening added goes, so the
  // items are not doubled.
  for (int i = static_cast<int>(menu->GetMenuItemCount()) - 1; i >= 0; --i)
    if (IsOwnItem(menu->GetMenuItemID(i))) menu->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
  // The modules and the layouts are appended with separators, which have no id of their own and
  // are left at the end once their items are gone.
  while (menu->GetMenuItemCount() > 0 && (menu->GetMenuState(menu->GetMenuItemCount() - 1, MF_BYPOSITION) & MF_SEPARATOR))
    menu->DeleteMenu(menu->GetMenuItemCount() - 1, MF_BYPOSITION);
  // Waits for the instant-messaging module and the broker trading module: their entries are
  // left out.
  if (IsExtEdition()) return;
  if (g_HasZCAnaly) Item(menu, 9260, "资产分析");
  if (g_UserRight.bStockPoolRight) Item(menu, 9275, "策略股票池");
  AppendFuncModuleItems(menu, TRUE);
  AppendSystemLayouts(menu, TRUE);
}

// A layout sub-menu: its first items kept, then the user layouts of the group.
void FixLayoutMenu(CMenu* menu, int kept, BYTE group, BOOL separator) {
  // Cutting back to the kept count also removes the layouts an earlier call appended, so they are
  // not doubled.
  while (static_cast<int>(menu->GetMenuItemCount()) > kept)
    menu->DeleteMenu(menu->GetMenuItemCount() - 1, MF_BYPOSITION);
  AppendUserLayouts(menu, group, separator);
}

// Puts the item in front of the anchor, an older item of the same id removed first.
void ItemBefore(CMenu* menu, UINT anchor, UINT id, const char* text) {
  while (HoldsCommand(menu, id)) menu->DeleteMenu(id, MF_BYCOMMAND);
  // Each new item lands directly in front of the anchor, so several calls with one anchor leave
  // the items in the order of the calls.
  menu->InsertMenu(anchor, MF_BYCOMMAND | MF_STRING, id, ToTradStr(text));
}

void DeleteCommand(CMenu* menu, UINT id) {
  while (HoldsCommand(menu, id)) menu->DeleteMenu(id, MF_BYCOMMAND);
}

// The system menu: the personal-data items in front of the broker site (9278).
void FixSystemMenu(CMenu* menu, const PersonalDataMenuState& st) {
  constexpr UINT kAnchor = 9278;
  // All four go first, because the state may have changed since the last opening and each branch
  // below adds a different set.
  for (UINT id : {kCmdZxgSyncSet, kCmdZxgUpload, kCmdZxgDownload, kCmdZxgRanking}) DeleteCommand(menu, id);
  // The branches exclude each other, the level-2 connection first: while it is up, the sync
  // switches are not looked at. AutoCloud counts just together with zxgSync.
  if (st.level2Connected) {
    ItemBefore(menu, kAnchor, kCmdZxgUpload, "上传个性化数据");
    ItemBefore(menu, kAnchor, kCmdZxgDownload, "下载个性化数据");
  } else if (st.zxgSync && st.autoCloud) {
    ItemBefore(menu, kAnchor, kCmdZxgSyncSet, "个性化同步设置");
  } else if (st.zxgSync) {
    ItemBefore(menu, kAnchor, kCmdZxgUpload, "上传自选股");
    ItemBefore(menu, kAnchor, kCmdZxgDownload, "下载自选股");
    ItemBefore(menu, kAnchor, kCmdZxgRanking, "查看自选股排名");
  }
  // This entry stands in front of 9261, not of kAnchor, and is left alone when the name is empty.
  if (!st.tradeModuleName.empty()) ItemBefore(menu, 9261, 9262, (st.tradeModuleName + "设置").c_str());
}

// The personal-data sub-menu: what the sync switches do not offer goes, with the separator at
// its position. Only while the items are there, so a menu opened again loses nothing more.
void FixPersonalDataMenu(CMenu* menu, const PersonalDataMenuState& st) {
  if (!st.zxgSync && (HoldsCommand(menu, kCmdZxgUpload) || HoldsCommand(menu, kCmdZxgDownload))) {
    // The separator goes first, since position 4 is right just as long as the items around it are
    // still in place.
    if (menu->GetMenuItemCount() > 4) menu->DeleteMenu(4, MF_BYPOSITION);
    DeleteCommand(menu, kCmdZxgUpload);
    DeleteCommand(menu, kCmdZxgDownload);
  }
  if (!st.fullSync && (HoldsCommand(menu, kCmdDiyUpload) || HoldsCommand(menu, kCmdDiyDownload))) {
    // The separator of the second group sits at 7. Without zxgSync the first group, a separator
    // and two items, is already gone, which moves it to 7 - 3 = 4.
    const UINT at = st.zxgSync ? 7 : 4;
    if (menu->GetMenuItemCount() > at) menu->DeleteMenu(at, MF_BYPOSITION);
    DeleteCommand(menu, kCmdDiyUpload);
    DeleteCommand(menu, kCmdDiyDownload);
  }
}

// The compact edition's trim of cases 4 and 5: the first items go when the menu has more than
// the limit. A menu is trimmed once, so opened again it keeps what is left.
bool TrimCompactMenu(CMenu* menu, int first, int limit) {
  static std::set<HMENU> trimmed;
  // The set holds bare handles, so those whose menu has been destroyed are dropped at each call.
  for (auto it = trimmed.begin(); it != trimmed.end();) it = ::IsMenu(*it) ? std::next(it) : trimmed.erase(it);
  // The count is tested before the insert, so a menu within the limit is not recorded and can
  // still be trimmed once it has grown. With first 1 and limit 15, a menu of 16 items keeps 15 and
  // is not touched again.
  if (static_cast<int>(menu->GetMenuItemCount()) <= limit || !trimmed.insert(menu->GetSafeHmenu()).second) return false;
  // Position 0 each time, because the remaining items move up after a deletion.
  for (int i = 0; i < first; ++i) menu->DeleteMenu(0, MF_BYPOSITION);
  return true;
}

}  // namespace

BOOL FixCompactMenu(CMenu* menu, int kind, bool compact, bool special) {
  if (!menu) return FALSE;
  // Kind 5 has no command to recognise its menu by, so any menu passed with it counts as the right
  // one.
  if (kind == 5) {
    if (compact) TrimCompactMenu(menu, 1, 15);
    return TRUE;
  }
  if (kind != 4 || !HoldsCommand(menu, 795)) return FALSE;
  // The trim comes before 795 is deleted, so its limit is compared with the full count. Once 795
  // is gone, a second call no longer recognises the menu and leaves it as it is.
  if (compact) TrimCompactMenu(menu, 8, 10);
  if (special) DeleteCommand(menu, 795);
  return TRUE;
}

ToolMenuState CurrentToolMenuState() {
  ToolMenuState st;
  st.special = IsExtEdition();
  st.compact = IsCompactEdition() != 0;
  st.investProgram = !UserProgramPath("OTHER", "INVESTPATH").empty();
  st.zxgSync = EmbUiSettings.CanUpDownZXG != 0;
  st.tradeSettings = (TradingEnabled() || g_CTPWTVersion) && !g_QSWTVersion;
  st.cloudCalc = g_HasCloudCalc != 0;
  st.assetAnalysis = g_HasZCAnaly != 0;
  st.stockPool = g_UserRight.bStockPoolRight != 0;
  return st;
}

BOOL FixToolsMenu(CMenu* menu, const ToolMenuState& st) {
  if (!menu) return FALSE;
  // Full screen (4000), the assistant and tree bars (245, 246), the watch wizard (4002), the
  // clipboard monitor (33667), the rolling-information row (33315) and the tool bar (59392) are in
  // every edition: they stay.
  const struct {
    UINT id;
    // Item 624 stays when a program path is set; without one it stays just in an edition that is
    // neither compact nor special.
    bool kept;
  } gated[] = {
      {624, st.investProgram || !(st.compact || st.special)},
      {32160, !st.special},
      {32161, !st.special},
      {kCmdZxgSyncSet, st.zxgSync},
      {32929, st.tradeSettings},
      {9259, st.cloudCalc},
      {9260, st.assetAnalysis},
      {9275, st.stockPool},
  };
  // Tells whether this is the tools menu: one known command is enough, whether or not anything
  // gets deleted. A gated item counts before it is removed.
  bool holds = false;
  for (UINT id : {4000u, 245u, 246u, 4002u, 33667u, 33315u, 59392u}) holds = holds || HoldsCommand(menu, id);
  for (const auto& g : gated) {
    if (!HoldsCommand(menu, g.id)) continue;
    holds = true;
    if (!g.kept) DeleteCommand(menu, g.id);
  }
  return holds ? TRUE : FALSE;
}

PersonalDataMenuState CurrentPersonalDataMenuState() {
  PersonalDataMenuState st;
  st.level2Connected = IsLevel2Mode() && g_bHostOnline[kQuoteHost].load();
  st.zxgSync = EmbUiSettings.CanUpDownZXG != 0;
  st.fullSync = EmbUiSettings.CanUpDownDiyData != 0;
  st.autoCloud = UserSettings.AutoCloud != 0;
  // strnlen stops at the end of the buffer, so a name that fills it without a terminator is still
  // read within bounds.
  if (g_CTPWTVersion) st.tradeModuleName.assign(g_QHShortName, strnlen(g_QHShortName, sizeof g_QHShortName));
  return st;
}

BOOL FixPersonalDataMenus(CMenu* menu, int kind, const PersonalDataMenuState& st) {
  if (!menu) return FALSE;
  if (kind == 1) {
    // Both commands are required because FixSystemMenu inserts in front of each of them.
    if (!HoldsCommand(menu, 9278) || !HoldsCommand(menu, 9261)) return FALSE;
    FixSystemMenu(menu, st);
    return TRUE;
  }
  if (kind == 10) {
    bool any = false;
    // One of the four commands is enough here, since an earlier opening may already have removed
    // the others.
    for (UINT id : {kCmdZxgUpload, kCmdZxgDownload, kCmdDiyUpload, kCmdDiyDownload}) any = any || HoldsCommand(menu, id);
    if (!any) return FALSE;
    FixPersonalDataMenu(menu, st);
    return TRUE;
  }
  return FALSE;
}

int AppendFuncModuleItems(CMenu* menu, BOOL separator, const CTEModuleMgr& mgr, const char* letters) {
  if (!menu) return 0;
  int added = 0, dialogs = 0, views = 0;
  for (int i = 0; i < mgr.GetModuleNum(); ++i) {
    TEModuleSummary info{};
    if (!mgr.GetModuleInfo(i, &info)) continue;
    if (info.nKind != 1 && info.nKind != 2) continue;
    if (std::strcmp(info.szName, "Learn") == 0 || std::strcmp(info.szName, "ChStock") == 0) continue;
    // A module without a right letter is open to all. One with a letter needs it in letters, and
    // null letters leave it out.
    if (info.cRightLetter && !(letters && std::strchr(letters, info.cRightLetter))) continue;
    // Added with the first module that passes the tests, so a menu that gets no module gets no
    // stray separator either.
    if (separator && added == 0) menu->AppendMenu(MF_SEPARATOR);
    // The ids count the listed modules of each kind, not the index i: a dialog, a view and a
    // dialog module in this order get 23401, 23501 and 23402. A module that is skipped uses up no
    // id.
    const UINT id = info.nKind == 1 ? kCmdDialogModule + static_cast<UINT>(dialogs++)
                                    : kCmdViewModule + static_cast<UINT>(views++);
    std::string name(info.szDisplayName, strnlen(info.szDisplayName, sizeof info.szDisplayName));
    Item(menu, id, name.c_str());
    ++added;
  }
  return added;
}

int AppendFuncModuleItems(CMenu* menu, BOOL separator) {
  return AppendFuncModuleItems(menu, separator, g_TEModuleMgr, g_szRightLetters);
}

void AppendExtHostItems(CMenu* menu) {
  if (!menu) return;
  const char* name = g_DSOEMName[0] ? g_DSOEMName : "扩展行情";
  const std::string connect = std::string("连接") + name, drop = std::string("断开") + name;
  Item(menu, 34384, connect.c_str());
  Item(menu, 34385, drop.c_str());
}

void AppendStrategyToolItems(CMenu* menu, int strategyLevel) {
  if (!menu) return;
  Item(menu, 33280, "使用交易策略");
  menu->AppendMenu(MF_SEPARATOR);
  Item(menu, 33031, "公式管理器\tCtrl+F");
  Item(menu, 33033, "程序交易评测系统\tCtrl+S");
  if (strategyLevel == 2) {
    menu->AppendMenu(MF_SEPARATOR);
    Item(menu, 33712, "套利矩阵");
  }
}

void AppendSpecialAnalysisItems(CMenu* menu, const SpecialAnalysisEdition& e) {
  if (!menu) return;
  const auto sep = [menu] { menu->AppendMenu(MF_SEPARATOR); };
  // Kinds 0 and 1 return after their own list. Any other kind gets the last list, the one place
  // where level2Right, infoTopic and economyItem matter.
  if (e.kind == 0) {
    Item(menu, 33179, "移动筹码分布");
    Item(menu, 1927, "主力监控精灵");
    Item(menu, 33000, "市场雷达");
    Item(menu, 5350, "设置条件预警\tCtrl+Y");
    Item(menu, 33035, "专家系统指示\tCtrl+E");
    sep();
    Item(menu, 33705, "板块指数和成份股");
    Item(menu, 33191, "机构评测和诊断\t18");
    sep();
    Item(menu, 33706, "关联报价");
    Item(menu, 33709, "机构攻略");
    Item(menu, 33710, "行业攻略");
    AppendSystemLayouts(menu, FALSE);
    return;
  }
  if (e.kind == 1) {
    Item(menu, 9296, "期货资料");
    Item(menu, 9297, "期指龙虎榜");
    sep();
    Item(menu, 9298, "期货数据专题");
    Item(menu, 9299, "商品数据库");
    return;
  }
  Item(menu, 33701, "DDE排名");
  Item(menu, 33703, "多空阵线");
  sep();
  Item(menu, 32889, "资金强势模型");
  Item(menu, 32887, "资金背离模型");
  Item(menu, 33705, "板块决策分析");
  Item(menu, 33711, "资金流向分布");
  if (e.level2Right) {
    sep();
    Item(menu, 33702, "SUP统计");
    Item(menu, 33704, "板块SUP统计");
    sep();
    Item(menu, 33707, "主力轨迹图");
    Item(menu, 33708, "主力风向标");
  }
  if (e.infoTopic) {
    sep();
    Item(menu, 9281, "主题投资");
    Item(menu, 9282, "事件驱动");
    Item(menu, 9283, "一致预期");
    Item(menu, 9284, "板块轮动");
    Item(menu, 9285, "杠杆基金");
    if (e.economyItem) Item(menu, 9286, "经济指标");
  }
}

void AppendSpecialAnalysisItems(CMenu* menu) {
  SpecialAnalysisEdition e;
  // The stock analysis edition wins when both flags are set; with neither, kind 2 gives the
  // general list.
  e.kind = g_PredInputs.bStockAnalysisEdition ? 0 : g_QHVersion ? 1 : 2;
  e.level2Right = g_bL2RightsFlag != 0;
  e.infoTopic = g_HasQELF11 && HasTopicRight();
  // This has an effect just together with infoTopic, because the item stands inside that block.
  e.economyItem = g_PredInputs.bProEdition || e.level2Right;
  AppendSpecialAnalysisItems(menu, e);
}

BOOL HasDeepMenu() { return TRUE; }

namespace {
void EmptyMenu(CMenu* popup) {
  // DeleteMenu also destroys the sub-menu of an entry, so no handle to one may be kept across this
  // call.
  for (int n = popup->GetMenuItemCount(); n > 0; --n) popup->DeleteMenu(0, MF_BYPOSITION);
}
}  // namespace

void BuildDeepMenu(CMenu* popup) {
  if (!popup) return;
  EmptyMenu(popup);
  AppendSpecialAnalysisItems(popup);
}

void BuildStrategyMenu(CMenu* popup) {
  if (!popup) return;
  EmptyMenu(popup);
  AppendStrategyToolItems(popup, g_HasTL);
}

// TRUE means the menu was taken as one of the given kind, not that it changed. Kinds 2, 5 and 11
// make no test of the menu, and 2 and 11 cut it to a fixed length, so the caller must know what it
// passes.
BOOL FixFuncMenu(CMenu* menu, int kind, BOOL extra) {
  if (!menu) return FALSE;
  switch (kind) {
    case 2:
      // The first 11 items are the menu's own, followed by the layouts of group 0 without a
      // separator; kind 11 keeps 5 and adds group 1 behind one.
      FixLayoutMenu(menu, 11, 0, FALSE);
      return TRUE;
    case 3:
      if (!HoldsCommand(menu, kFuncMenuAnchor)) return FALSE;
      FixFunctionMenu(menu);
      return TRUE;
    case 11:
      FixLayoutMenu(menu, 5, 1, TRUE);
      return TRUE;
    case 8:
    case 9:
      return FixHelpMenu(menu, kind, extra);
    case 1:
    case 10:
      return FixPersonalDataMenus(menu, kind, CurrentPersonalDataMenuState());
    case 6: {
      InfoMenuState st;
      st.right104 = HasRight104() != 0;
      st.right105 = HasRight105() != 0;
      st.extMarkets = g_HasDS != 0;
      st.hkMarket = g_HasHKMarket != 0;
      st.special = IsExtEdition();
      st.compact = IsCompactEdition() != 0;
      st.msgService = EmbUiSettings.HasMsgBox != 0;
      st.topicRight = HasTopicRight() != 0;
      st.infoService = g_HasQELF11 != 0;
      return FixInfoMenu(menu, st);
    }
    case 4:
    case 5:
      return FixCompactMenu(menu, kind, IsCompactEdition() != 0, IsExtEdition());
    case 7:
      return FixToolsMenu(menu, CurrentToolMenuState());
    default:
      return FALSE;
  }
}

void FillDynamicMenu(CMenu* popup) {
  if (!popup) return;
  FixFuncMenu(popup, 3);
  // Kind 8 is tried just when the menu was not recognised as kind 9, so at most one of the two
  // help forms is applied.
  if (!FixFuncMenu(popup, 9)) FixFuncMenu(popup, 8);
  // Case 5 names no item of its own: only a caller that knows its menu asks for it.
  for (int kind : {1, 4, 6, 7, 10}) FixFuncMenu(popup, kind);
}
