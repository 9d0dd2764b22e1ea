// HQGRID_UNIT's bars: the industry-scheme tab, the category tab bar in its modes, the third tab
// bar, the view-mode bar with its link buttons and the second preset bar, which bars are shown,
// which tab stands for the list on show, and the preset items the top bars choose.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/predicates.h"
#include "app/reportstate.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/dsconnect.h"
#include "comm/hostconnect.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/classify/categorylist.h"
#include "grid/engine/gridbars.h"
#include "grid/engine/gridlists.h"
#include "grid/engine/gridpresets.h"
#include "grid/engine/gridtabs.h"
#include "grid/engine/hqgridunit.h"
#include "info/openers/urlopen.h"
#include "toolkit/switchex.h"

namespace {

constexpr COLORREF kOfflineTab = 0x303030, kOfflineTabGray = 0x808080;
constexpr COLORREF kMyStocksRed = 0x0000C0;
constexpr COLORREF kLevel3Gray = 0x808080;
constexpr int kModeBarMinItem = 62;
constexpr int kModeButtonWidth = 60;
// The view modes of the built-in preset kinds 1..6.
constexpr UINT kViewModeOfKind[7] = {0, 7090, 7091, 7092, 7093, 7095, 7094};

int BrokerNumber() { return std::atoi(g_QSID); }
COLORREF Special() { return GetSchemeColor(kSlotVolume); }
std::string TabName(const GridTabItem& t) { return std::string(t.name, strnlen(t.name, sizeof t.name)); }

bool Valid(CSwitchEx* bar) { return bar && bar->m_hWnd; }

}  // namespace

// ---- Which tabs stand in the bars -----------------------------------------------------------------

BOOL HQGRID_UNIT::IsIndustryTabsOn() const {
  return (m_nPresetGroup == 0 || m_nPresetGroup == 1) && UserSettings.HasHYFLSel && m_bStandalone;
}

BOOL HQGRID_UNIT::IsTabHidden(int group, const GridTabItem& t) const {
  switch (group) {
    case 0: return IsGridTabUnavailable(t);
    case 1: return t.kind == 1 || t.commandId == 32854 || IsGridTabUnavailable(t);
    case 2: return t.marketKind != 1;
    case 4: return t.marketKind != 2;
    default: return FALSE;
  }
}

BOOL HQGRID_UNIT::IsTabInBar(int group, const GridTabItem& t) const {
  // The extended-market tabs need the extended link; the ordinary mode without them also leaves
  // out the feature tabs.
  if (group == 0) return !(t.kind == 1 && !g_HasDS) && !IsTabHidden(0, t);
  if (group == 1) return t.kind != 1 && t.kind != 2 && !IsTabHidden(1, t);
  return !IsTabHidden(group, t);
}

// ---- The bottom bars -------------------------------------------------------------------------------

void HQGRID_UNIT::FillCatTabs() {
  if (!Valid(m_pCatTabs.get())) return;
  m_pCatTabs->DeleteAllItems();
  if (!IsIndustryTabsOn()) return;
  m_pCatTabs->InsertItem(-1, ToTradStr(IndustrySchemeName(m_nBottomTabMode)), 273, kCmdDropTab,
                         kMenuCodeScheme, TRUE);
  m_pCatTabs->SetCurSel(kSwitchNoSel);
}

void HQGRID_UNIT::AddGroupTab(const char* label, UINT message, UINT command, int menuCode,
                              BOOL drop) {
  m_pGroupTabs->InsertItem(-1, ToTradStr(label), message, command, menuCode, drop);
}

void HQGRID_UNIT::ResetGroupTabs(int arg) {
  if (!Valid(m_pGroupTabs.get())) return;
  if (!(IsIndustryTabsOn() && m_nBottomTabMode >= 1 && m_nBottomTabMode <= 3)) {
    FillGroupTabs(arg);
    return;
  }
  m_pGroupTabs->DeleteAllItems();
  m_pGroupTabs->SetLeadTabs(FALSE, FALSE);
  m_nTabBarMode = 0;
  m_bLeadMarket = m_bLeadCategory = m_bLeadFunds = FALSE;
  for (const GridBarTab& t : GetIndustrySchemeTabs(m_nBottomTabMode))
    AddGroupTab(t.label.c_str(), t.message, t.command, t.menuCode, t.dropDown);
  if (m_pGrid) m_pGrid->StoreList(m_nListType, m_nListCode);
  Layout();
  m_pGroupTabs->SetCurSel(kSwitchNoSel);
}

void HQGRID_UNIT::FillGroupTabs(int arg) {
  if (!Valid(m_pGroupTabs.get())) return;
  CSwitchEx* bar = m_pGroupTabs.get();
  bar->DeleteAllItems();
  m_nTabBarMode = 2;
  int mode = m_nPresetGroup;
  bool modeFromArg = false;
  if (arg >= 161 && arg <= 190) {
    mode = arg - 161;
    modeFromArg = true;
    arg = 0;
  }
  m_bLeadMarket = m_bLeadCategory = m_bLeadFunds = FALSE;
  const bool dsOnline = g_bHostOnline[kExtHost] != 0;
  GridBarTab single;
  int type = 0, code = 0, barMode = 2;
  if (arg < 0) {
    // A unit without a category page (a layout's grid of no sub-style): the plain tab fixes no
    // list, so the bar is not in a group mode that would refuse the lists the layout gives it.
    AddGroupTab("分类", 273, 0, 0, FALSE);
    m_nTabBarMode = 0;
  } else if (arg >= 34) {
    // Extended-market group arg - 35 (its drop-down menu code is 25 - arg = -10 - group).
    // Waits for the extended-market group table with its sub-lists: every group is a plain tab
    // on its group list (39401 + n, code 3300 + n), as in the tab list.
    const int group = arg - 35;
    const char* name = group >= 0 ? GetExtGroupName(group) : "";
    AddGroupTab(name ? name : "", 273, group >= 0 ? 39401 + group : 0, 0, FALSE);
    if (!dsOnline) {
      bar->SetItemColor(0, BrokerNumber() == 24 ? kOfflineTabGray : kOfflineTab);
      if (g_HasDS) ConnectDsHost(1, nullptr, 0);
    }
    m_nListType = -1;
    m_nListCode = 3300 + std::max(group, 0);
  } else if (arg == 29) {
    if (m_bInComposite && m_bSystemGroups) {
      AddGroupTab("系统特定板块", 273, kCmdDropTab, -9, TRUE);
      m_nTabBarMode = 1;
    } else {
      AddGroupTab("系统特定板块", 273, 0, 0, FALSE);
    }
    m_nListType = -1;
    m_nListCode = 3300;
  } else if (arg != 27 && arg != 0 && GetSingleListTab(arg, &single, &type, &code, &barMode)) {
    AddGroupTab(single.label.c_str(), single.message, single.command, single.menuCode,
                single.dropDown);
    if (arg == 5 && type == 94 && !EnsureDsLink(nullptr)) type = 27;
    m_nTabBarMode = barMode;
    m_nListType = type;
    m_nListCode = code;
  } else {
    m_nTabBarMode = modeFromArg ? 3 : arg == 27 ? 4 : 0;
    if (mode == 0 || mode == 1) {
      if (mode == 0 && g_GridBarSwitches.bMarketOverview && m_bStandalone) {
        AddGroupTab("大盘", 273, kCmdDropTab, kMenuCodeMarket, TRUE);
        m_bLeadMarket = TRUE;
      }
      if (mode == 1 || !g_GridBarSwitches.bHideCategoryLead) {
        AddGroupTab(mode == 0 && IsExtEdition() ? "沪深" : "分类", 273, kCmdDropTab,
                    kMenuCodeCategory, TRUE);
        m_bLeadCategory = TRUE;
      }
      if (g_PredInputs.bFundFlowRight && UserSettings.HQShowZJLX) {
        AddGroupTab("资金", 273, kCmdDropTab, kMenuCodeFunds, TRUE);
        m_bLeadFunds = TRUE;
      }
      for (const GridTabItem& t : g_GridTabs) {
        if (!IsTabInBar(mode, t)) continue;
        const int pos = bar->InsertItem(-1, ToTradStr(TabName(t).c_str()),
                                        static_cast<UINT>(t.message),
                                        static_cast<UINT>(t.commandId), t.menuCode,
                                        t.hasMenu ? TRUE : FALSE);
        if (t.kind == 1 && !dsOnline)
          bar->SetItemColor(pos, BrokerNumber() == 24 ? kOfflineTabGray : kOfflineTab);
        else if (mode == 0 && t.commandId == 32860 && g_GridBarSwitches.bMarketOverview)
          bar->SetItemColor(pos, kMyStocksRed);
      }
    } else {
      for (const GridBarTab& t : GetMarketModeTabs(mode))
        AddGroupTab(t.label.c_str(), t.message, t.command, t.menuCode, t.dropDown);
      if (modeFromArg) GetMarketModeList(mode, &m_nListType, &m_nListCode);
    }
  }
  const int leads = LeadTabCount();
  bar->SetLeadTabs(leads >= 1, leads >= 2);
  if (m_pGrid) m_pGrid->StoreList(m_nListType, m_nListCode);
  Layout();
  bar->SetCurSel(kSwitchNoSel);
}

void HQGRID_UNIT::FillExtraTabs(BOOL bFromTabList, int scheme, int entry) {
  CSwitchEx* bar = m_pExtraTabs.get();
  if (!Valid(bar)) return;
  const COLORREF special = Special();
  if (bFromTabList) {
    bar->DeleteAllItems();
    for (const GridTabItem& t : g_GridTabs) {
      if (IsTabHidden(m_nPresetGroup, t)) continue;
      const int pos = bar->InsertItem(-1, ToTradStr(TabName(t).c_str()),
                                      static_cast<UINT>(t.message), static_cast<UINT>(t.commandId),
                                      t.menuCode, t.hasMenu ? TRUE : FALSE);
      bar->SetItemColor(pos, special);
    }
    if (bar->GetItemCount() > 0) bar->SetCurSel(0);
    return;
  }
  const CBlockCfgData* cfg = g_pBlockCfgData;
  if (!cfg || scheme < 1 || scheme > 3) return;
  const int kind = scheme == 1 ? 2 : scheme == 2 ? 0 : 4;
  const UINT base = scheme == 1 ? 36700 : scheme == 2 ? 36000 : 39601;
  const int n = cfg->GetCount(kind);
  if (entry < 0 || entry >= n || cfg->GetEntryLevel(kind, entry) != 1) return;
  bar->DeleteAllItems();
  char first[80];
  std::snprintf(first, sizeof first, "%s(全)", cfg->GetName(kind, entry));
  bar->InsertItem(-1, ToTradStr(first), 273, base + static_cast<UINT>(entry));
  bar->SetItemColor(0, special);
  // How many entries of a level share a code prefix (the 申万 scheme shows only shared ones).
  auto shared = [&](int level, const char* code, size_t prefix) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
      const char* c = cfg->GetCode(kind, i);
      if (cfg->GetEntryLevel(kind, i) == level && c && std::strncmp(c, code, prefix) == 0) ++count;
    }
    return count;
  };
  auto add = [&](int i, COLORREF color) {
    const int pos = bar->InsertItem(-1, ToTradStr(cfg->GetName(kind, i)), 273, base + static_cast<UINT>(i));
    bar->SetItemColor(pos, color);
  };
  if (scheme == 2) {
    // The regulator's industries: a level-2 entry belongs by the digits of its number.
    for (int i = 0; i < n; ++i) {
      const CategoryEntry* e = cfg->GetEntry(kind, i);
      if (e && e->nLevel == 2 && cfg->IsEntryOfNumber(static_cast<float>(e->lNumber), entry))
        add(i, special);
    }
  } else {
    // The entries below a level-1 entry follow it in list order up to the next level-1 entry.
    for (int i = entry + 1; i < n && cfg->GetEntryLevel(kind, i) != 1; ++i) {
      const BYTE level = cfg->GetEntryLevel(kind, i);
      const char* c = cfg->GetCode(kind, i);
      if (level == 2) {
        if (scheme == 3 && shared(2, c ? c : "", 2) <= 1) continue;
        add(i, special);
      } else if (level == 3) {
        if (scheme == 3 && shared(3, c ? c : "", 4) <= 1) continue;
        add(i, kLevel3Gray);
      }
    }
  }
  bar->SetCurSel(0);
}

// ---- The top bars ----------------------------------------------------------------------------------

void HQGRID_UNIT::UpdateBarVisibility() {
  m_bShowFundBar = FALSE;
  m_bShowModeBar = m_bShowModeSubBar = FALSE;
  const int g = m_nPresetGroup;
  const Morl_Info* row = g >= 0 && g < kGridPresetModes ? &g_GridPresets[g] : nullptr;
  if (m_bStandalone && row && row->entries && row->entryCount > 0 &&
      !g_GridBarSwitches.bPresetBarsOff) {
    const int k = m_nColSetKind;
    m_bShowModeBar = row->groupCount > 0 &&
                     (k == 0 || k == 1 || m_nListType == 18 || (k >= 31 && k <= 33));
    m_bShowModeSubBar = m_nPresetSubItem >= 0 && m_nPresetSubItem < row->entryCount &&
                        row->entries[m_nPresetSubItem].kind == 0;
  }
  m_bShowExtraTabs = IsIndustryTabsOn() && m_nBottomTabMode >= 1 && m_nBottomTabMode <= 3;
}

void HQGRID_UNIT::FillModeBars() {
  if (Valid(m_pModeBar.get())) {
    m_pModeBar->DeleteAllItems();
    m_pModeBar->SetMinItemWidth(kModeBarMinItem);
    for (const ModeBarItem& item : GetModeBarItems(m_nPresetGroup)) {
      const std::string label = ToTradStr(item.label.c_str());
      const int pos = m_pModeBar->InsertItemEx(-1, label.c_str(), label.c_str(), item.message,
                                               item.command, item.value, item.dropDown);
      if (item.special) m_pModeBar->SetItemColor(pos, Special());
    }
    m_pModeBar->SetCurSel(0);
  }
  if (Valid(m_pModeButtons.get())) {
    m_pModeButtons->DeleteAllItems();
    for (const ModeButton& b : GetModeButtons()) {
      const std::string label = ToTradStr(b.label), tip = ToTradStr(b.tip);
      const int pos = m_pModeButtons->InsertItemEx(-1, label.c_str(), tip.c_str(), 273, b.command);
      if (b.special) m_pModeButtons->SetItemColor(pos, Special());
    }
  }
}

void HQGRID_UNIT::FillModeSubBar(int group, int item) {
  if (!Valid(m_pModeSubBar.get())) return;
  m_pModeSubBar->DeleteAllItems();
  for (const ModeSubBarItem& s : GetModeSubBarItems(group, item)) {
    const std::string label = ToTradStr(s.label.c_str()), tip = ToTradStr(s.tip.c_str());
    const int pos = m_pModeSubBar->InsertItemEx(-1, label.c_str(), tip.c_str(), 6095,
                                                static_cast<UINT>(group), s.entry);
    m_pModeSubBar->SetItemColor(pos, Special());
  }
}

void HQGRID_UNIT::ResetTabs(int presetGroup, int bottomTabArg) {
  m_nPresetGroup = presetGroup >= 0 && presetGroup < kGridMarketModes ? presetGroup : 0;
  m_nPresetItem = m_nPresetSubItem = 0;
  m_nBottomTabArg = bottomTabArg;
  UpdateBarVisibility();
  FillModeBars();
  FillCatTabs();
  ResetGroupTabs(bottomTabArg);
  if (m_bShowExtraTabs) FillExtraTabs(TRUE, 0, 0);
  Layout();
}

// ---- The tab of the list on show ---------------------------------------------------------------

void HQGRID_UNIT::SelectGroupTab(int pos) {
  if (Valid(m_pGroupTabs.get())) m_pGroupTabs->SetCurSel(pos >= 0 ? pos : kSwitchNoSel);
}

void HQGRID_UNIT::SelectTabOfList(int type) {
  if (type < 0 || !Valid(m_pGroupTabs.get())) return;
  if (IsIndustryTabsOn() && m_nBottomTabMode != 0) SetIndustryScheme(0);
  // Positions count the tabs the bar shows, as FillGroupTabs added them.
  int pos = -1, skipped = 0;
  for (size_t i = 0; i < g_GridTabs.size(); ++i) {
    const GridTabItem& t = g_GridTabs[i];
    if (!IsTabInBar(m_nPresetGroup, t)) {
      ++skipped;
      continue;
    }
    if (t.kind != 1 && t.selectKey == type) {
      pos = static_cast<int>(i) - skipped;
      break;
    }
  }
  SelectGroupTab(pos + LeadTabCount());
}

void HQGRID_UNIT::SelectTabForList(int type, int code) {
  if (!Valid(m_pGroupTabs.get())) return;
  if (m_nTabBarMode == 1 || m_nTabBarMode == 2) {
    SelectGroupTab(0);
    return;
  }
  if ((m_nTabBarMode == 0 || m_nTabBarMode == 4) && m_nPresetGroup == 0) {
    if (!g_HasDS || type <= 49 || type >= 300) {
      if (type < 0 || type == 35) return;
      SelectTabOfList(type);
      return;
    }
    // An extended-market list: its extended-market tab. Waits for the extended-market group
    // table (the group that holds market type - 50): the tab of the market's own command.
    if (IsIndustryTabsOn() && m_nBottomTabMode != 0) SetIndustryScheme(0);
    int pos = -1, shown = 0;
    for (const GridTabItem& t : g_GridTabs) {
      if (!IsTabInBar(0, t)) continue;
      if (t.kind == 1 && t.commandId == type + 9250) {
        pos = shown;
        break;
      }
      ++shown;
    }
    SelectGroupTab(pos >= 0 ? pos + LeadTabCount() : -1);
    return;
  }
  int mode = 0;
  const int pos = FindMarketKindTab(type, code, &mode);
  if (pos < 0) {
    if (m_nTabBarMode == 0 && m_nPresetGroup != 1) ResetTabs(1, 0);
    SelectTabOfList(type);
  } else {
    if (m_nTabBarMode == 0 && mode != m_nPresetGroup) ResetTabs(mode, 0);
    SelectGroupTab(pos);
  }
  m_GroupLists[0][m_nPresetGroup] = type;
  m_GroupLists[1][m_nPresetGroup] = code;
}

void HQGRID_UNIT::SetGroupTabName() {
  if (!Valid(m_pGroupTabs.get()) || m_nTabBarMode == 0 || m_nTabBarMode == 3) return;
  if (m_nListCode < 0 || m_pGroupTabs->GetItemCount() == 0) return;
  char name[96];
  GetCategoryName(name, sizeof name, m_nListType, m_nListCode);
  if (name[0]) m_pGroupTabs->SetItemText(0, ToTradStr(name));
}

// ---- Preset items ----------------------------------------------------------------------------------

BOOL HQGRID_UNIT::ChoosePreset(int mode, int item, int entry) {
  if (mode < 0 || mode >= kGridPresetModes) return FALSE;
  const Morl_Info& row = g_GridPresets[mode];
  if (!row.entries || !row.tabs) return FALSE;
  if (entry >= 0) {
    if (entry >= row.entryCount) return FALSE;
    item = row.entries[entry].group;
  } else {
    entry = FindFirstEntryOfGroup(mode, item);
  }
  if (item < 0 || item >= row.tabCount || entry < 0) return FALSE;
  const MorlEntry& e = row.entries[entry];
  if (mode != m_nPresetGroup) ResetTabs(mode, m_nBottomTabArg);
  m_nPresetItem = item;
  m_nPresetSubItem = entry;
  const BOOL xml = e.fromFile == 1;
  if (!xml && m_bXmlMode) LeaveXmlMode();
  // An ordinary preset runs its view mode first (which clears the caption and may switch the list);
  // kinds 7..26, the edition's extra presets, would open the edition's page of the preset: this
  // edition names no extra presets and has no pages for them.
  if (!xml && e.kind >= 1 && e.kind <= 6) OnCommand(kViewModeOfKind[e.kind]);
  // The view mode's list switch may have rebuilt the bars for another market mode.
  m_nPresetItem = item;
  m_nPresetSubItem = entry;
  UpdateBarVisibility();
  // The view-mode bar's item of the preset's group, the second bar with the tab's entries.
  if (Valid(m_pModeBar.get())) {
    const int group = FindPresetGroupOfTab(mode, item);
    const std::string name =
        group >= 0 ? std::string(row.groups[group].name, strnlen(row.groups[group].name, kMorlNameSize))
                   : std::string();
    const std::vector<ModeBarItem> items = GetModeBarItems(mode);
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].label == name) m_pModeBar->SetCurSel(static_cast<int>(i));
  }
  FillModeSubBar(mode, item);
  if (Valid(m_pModeSubBar.get())) {
    const std::vector<ModeSubBarItem> subs = GetModeSubBarItems(mode, item);
    for (size_t i = 0; i < subs.size(); ++i)
      if (subs[i].entry == entry) m_pModeSubBar->SetCurSel(static_cast<int>(i));
  }
  m_strCaption.assign(e.title, strnlen(e.title, kMorlNameSize));
  Layout();
  if (xml) {
    char code[kMorlCodeSize + 1] = {};
    std::memcpy(code, e.code, kMorlCodeSize);
    char name[48];
    std::snprintf(name, sizeof name, "morl_qs_%s.xml", code);
    // ShowXmlItem fetches the file again when the cached one is not recent.
    if (IsMorlCode(code)) ShowXmlItem(name);
  }
  return TRUE;
}

BOOL HQGRID_UNIT::LeaveSpecialPreset() {
  if (!(m_nPresetGroup > 1 || m_nPresetItem != 0)) return FALSE;
  if (!g_bGridPresetEdition && !m_pXmlFunc) return FALSE;
  if (!ChoosePreset(1, 0, -1)) ResetTabs(1, m_nBottomTabArg);
  return TRUE;
}

void HQGRID_UNIT::ShowMarketMode(int n) {
  if (!g_bGridPresetEdition || n < 0 || n >= kGridMarketModes) return;
  if (n > 1 && !EnsureDsLink(nullptr)) return;
  ResetGroupLists();
  LeaveSpecialPreset();
  ResetTabs(n, 0);
  const int type = n == 0 ? m_nListType : m_GroupLists[0][n];
  const int code = n == 0 ? m_nListCode : m_GroupLists[1][n];
  ResetGridPosition();
  ChangeList(code, type, FALSE, 0, TRUE, FALSE, FALSE);
}

BOOL HQGRID_UNIT::LeavePresetOrScheme() {
  if (m_nPresetItem != 0 && ChoosePreset(m_nPresetGroup, 0, -1)) return TRUE;
  if (IsIndustryTabsOn() && m_nBottomTabMode != 0) {
    SetIndustryScheme(0);
    return TRUE;
  }
  return FALSE;
}
