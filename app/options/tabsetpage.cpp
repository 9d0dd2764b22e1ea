// CTabSetPage: the candidate tree built from the catalogue (custom sectors as members of their
// group), the add, remove, move and default actions on the live tab list, and OK and Cancel.
#include "app/options/tabsetpage.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/editions.h"
#include "app/embui.h"
#include "app/options/pagecommon.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/refreshqueue.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/classify/categorylist.h"
#include "datastore/localstkmng.h"
#include "platform/ctl/commonctl.h"
#include "sectors/blocks/serverblocks.h"

namespace {

// Group kinds are negative and are matched against a candidate's menuCode in FillTree.
constexpr int kGroupConcept = -1;
constexpr int kGroupLocalIndex = -2;
constexpr int kGroupCustom = -3;
constexpr int kGroupRegulator = -5;
constexpr int kGroupIndustry = -6;
constexpr int kGroupStyle = -7;
constexpr int kGroupIndex = -8;
constexpr int kGroupExtGroups = -9;
constexpr int kCustomFirstCmd = 36901;
// The top bit tells a member from a top-level node, whose item data is a plain index into
// m_candidates. The first custom sector carries 0x80000000 | 36901, and masking the flag off gives
// the command id back.
constexpr DWORD_PTR kMemberFlag = 0x80000000u;   // a member's item data: flag | command id

CListCtrl* ListOf(CWnd* p) { return static_cast<CListCtrl*>(p->GetDlgItem(CTabSetPage::kList)); }
CTreeCtrl* TreeOf(CWnd* p) { return static_cast<CTreeCtrl*>(p->GetDlgItem(CTabSetPage::kTree)); }

}  // namespace

BEGIN_MESSAGE_MAP(CTabSetPage, CPropertyPage)
  ON_BN_CLICKED(CTabSetPage::kAdd, OnAdd)
  ON_BN_CLICKED(CTabSetPage::kRemove, OnRemove)
  ON_BN_CLICKED(CTabSetPage::kUp, OnUp)
  ON_BN_CLICKED(CTabSetPage::kDown, OnDown)
  ON_BN_CLICKED(CTabSetPage::kDefault, OnDefault)
  ON_BN_CLICKED(CTabSetPage::kDSCheck, OnDSCheck)
  ON_NOTIFY(NM_DBLCLK, CTabSetPage::kTree, OnTreeDblClk)
  ON_NOTIFY(NM_DBLCLK, CTabSetPage::kList, OnListDblClk)
END_MESSAGE_MAP()

CTabSetPage::CTabSetPage() : CPropertyPage(kTabSetPageId), m_bDSInTabSet(UserSettings.DSInTabSet) {}

// The candidates have to be filled before FillTree, which stores their positions in the tree, and
// the tab list has to be loaded before FillList shows it.
BOOL CTabSetPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  static const int kWidths[1] = {110};
  SetupReportList(ListOf(this), kWidths, 1);
  m_candidates.clear();
  AddDefaultGridTabs(&m_candidates, TRUE);
  FillTree();
  LoadGridTab(FALSE);
  FillList(-1);
  SetCheck(this, kDSCheck, m_bDSInTabSet != 0);
  // The extended markets' tab, by their display name, outside an extended-market edition.
  const bool dsTab = g_HasDS && !IsExtMarketEdition();
  if (dsTab) {
    char text[96];
    std::snprintf(text, sizeof text, "显示%s标签", g_DSOEMName);
    SetItemTextGb(this, kDSCheck, text);
  }
  ShowItem(this, kDSCheck, dsTab);
  return TRUE;
}

// The tree shows the display text, while the GB name is kept by command id, because a tab stores
// the GB form and AddSelectedTreeItem needs it later.
void CTabSetPage::AddMember(HTREEITEM node, const char* shown, int commandId, const char* gbName) {
  CTreeCtrl* tree = TreeOf(this);
  HTREEITEM m = tree->InsertItem(shown, node);
  tree->SetItemData(m, kMemberFlag | static_cast<DWORD_PTR>(commandId));
  m_memberNames[commandId] = gbName;
}

// Each top-level node keeps its index in m_candidates, so that vector must not be reordered or
// shortened while the tree is shown.
void CTabSetPage::FillTree() {
  CTreeCtrl* tree = TreeOf(this);
  tree->DeleteAllItems();
  m_memberNames.clear();
  // Sector tables by group kind: concept, style and index sectors.
  struct SectorGroup {
    int kind, table, firstCmd;
  };
  // A member's command id is firstCmd plus its position in the sector table: the third concept
  // sector (k = 2) gets 37303.
  static const SectorGroup kSectorGroups[] = {{kGroupConcept, kGnSectors, 37301},
                                              {kGroupStyle, kFgSectors, 37801},
                                              {kGroupIndex, kZsSectors, 38101}};
  for (size_t i = 0; i < m_candidates.size(); ++i) {
    const GridTabItem& c = m_candidates[i];
    HTREEITEM node = tree->InsertItem(ToTradStr(c.name));
    tree->SetItemData(node, static_cast<DWORD_PTR>(i));
    if (!c.hasMenu) continue;
    if (c.menuCode == kGroupCustom) {
      // Custom sector names are shown as the sector list stores them.
      for (int k = 0; k < g_nBlockNum; ++k) AddMember(node, g_BlockCfg[k].Name, kCustomFirstCmd + k, g_BlockCfg[k].Name);
      continue;
    }
    bool done = false;
    for (const SectorGroup& g : kSectorGroups) {
      if (c.menuCode != g.kind) continue;
      done = true;
      auto table = GetSectorTable(g.table);
      for (size_t k = 0; table && k < table->size(); ++k) {
        // One byte longer than the record's field and zeroed, so a name that fills the field still
        // ends in a null.
        char name[sizeof(SectorRecord::Name) + 1] = {};
        std::memcpy(name, (*table)[k].Name, sizeof(SectorRecord::Name));
        AddMember(node, ToTradStr(name), g.firstCmd + static_cast<int>(k), name);
      }
    }
    if (done) continue;
    if (c.menuCode == kGroupLocalIndex && g_pLocalStkMng) {
      std::vector<LocalIndexInfo> recs(static_cast<size_t>(g_pLocalStkMng->GetIndexCount()));
      // The buffer is sized by GetIndexCount, but the loop trusts the count that GetIndexList
      // returns.
      const int n = recs.empty() ? 0 : g_pLocalStkMng->GetIndexList(recs.data());
      for (int k = 0; k < n; ++k) {
        char name[sizeof recs[0].Name + 1] = {};
        std::memcpy(name, recs[static_cast<size_t>(k)].Name, sizeof recs[0].Name);
        AddMember(node, ToTradStr(name), 35501 + k, name);
      }
    } else if (c.menuCode == kGroupExtGroups) {
      // Empty groups are skipped without closing the gap, because the id encodes the position:
      // group 3 gets 39404 even when groups 0 to 2 have no name.
      for (int k = 0; k <= 50; ++k) {
        const char* name = GetExtGroupName(k);
        if (name && name[0]) AddMember(node, ToTradStr(name), 39401 + k, name);
      }
    } else if ((c.menuCode == kGroupRegulator || c.menuCode == kGroupIndustry) && g_pBlockCfgData) {
      // Regulator industries with a level; the industries of SW when it is on, else the program's.
      const bool regulator = c.menuCode == kGroupRegulator;
      const int list = regulator ? 0 : (g_UseSWHY ? 3 : 1);
      const int first = regulator ? 36000 : (g_UseSWHY ? 37601 : 36500);
      for (int k = 0; k < g_pBlockCfgData->GetCount(list); ++k) {
        // A regulator entry without a level gets no node, yet k still advances, so the ids of
        // later entries do not shift.
        if (regulator && !g_pBlockCfgData->GetEntryLevel(list, k)) continue;
        const char* name = g_pBlockCfgData->GetName(list, k);
        if (name) AddMember(node, ToTradStr(name), first + k, name);
      }
    }
    // Waits for the extended-market categories and the menu-resource groups: their members.
  }
}

// Row i shows g_GridTabs[i]; the insert, remove and move actions use the selected row directly as
// an index into that vector.
void CTabSetPage::FillList(int select) {
  CListCtrl* list = ListOf(this);
  list->DeleteAllItems();
  for (size_t i = 0; i < g_GridTabs.size(); ++i)
    list->InsertItem(static_cast<int>(i), ToTradStr(g_GridTabs[i].name));
  SelectRow(list, select);
}

// The new tab takes the selected row and becomes the selection. With A, B, C and B selected,
// adding X gives A, X, B, C; adding Y next gives A, Y, X, B, C.
BOOL CTabSetPage::InsertTab(const GridTabItem& tab) {
  for (const GridTabItem& t : g_GridTabs)
    if (std::memcmp(&t, &tab, sizeof t) == 0) return FALSE;   // all 19 words equal
  int at = SelectedRow(ListOf(this));
  if (at < 0 || at > static_cast<int>(g_GridTabs.size())) at = static_cast<int>(g_GridTabs.size());
  g_GridTabs.insert(g_GridTabs.begin() + at, tab);
  FillList(at);
  m_bChanged = TRUE;
  return TRUE;
}

// A member has no candidate of its own: its tab is a copy of the parent group's candidate with
// name and command replaced and the menu fields cleared. A top-level node adds its candidate
// unchanged, group or not.
void CTabSetPage::AddSelectedTreeItem() {
  CTreeCtrl* tree = TreeOf(this);
  HTREEITEM item = tree->GetSelectedItem();
  if (!item) return;
  const DWORD_PTR data = tree->GetItemData(item);
  if (data & kMemberFlag) {
    HTREEITEM parent = tree->GetParentItem(item);
    if (!parent) return;
    GridTabItem tab = m_candidates[tree->GetItemData(parent)];
    const int command = static_cast<int>(data & ~kMemberFlag);
    // InsertTab compares whole records byte by byte, so leftovers of the group's longer name
    // behind the new one would make equal tabs look different.
    std::memset(tab.name, 0, sizeof tab.name);
    SetGridTabName(&tab, m_memberNames[command].c_str());
    tab.commandId = command;
    tab.menuCode = 0;
    tab.hasMenu = 0;
    InsertTab(tab);
    return;
  }
  if (data < m_candidates.size()) InsertTab(m_candidates[data]);
}

void CTabSetPage::RemoveSelected() {
  const int row = SelectedRow(ListOf(this));
  if (row < 0 || row >= static_cast<int>(g_GridTabs.size())) return;
  g_GridTabs.erase(g_GridTabs.begin() + row);
  // The selection stays on the same row, or moves up when the last row went: removing row 2 of
  // three selects row 1. Removing the sole tab passes -1.
  FillList(row < static_cast<int>(g_GridTabs.size()) ? row : row - 1);
  m_bChanged = TRUE;
}

// Swaps the selected tab with its neighbour; at either end of the list, or without a selection,
// nothing happens and m_bChanged stays as it was.
void CTabSetPage::MoveSelected(int delta) {
  const int row = SelectedRow(ListOf(this)), to = row + delta;
  if (row < 0 || to < 0 || to >= static_cast<int>(g_GridTabs.size())) return;
  std::swap(g_GridTabs[static_cast<size_t>(row)], g_GridTabs[static_cast<size_t>(to)]);
  FillList(to);
  m_bChanged = TRUE;
}

// Replaces the live list at once; the file is written in OnOK, so Cancel still brings the saved
// tabs back.
void CTabSetPage::RestoreDefault() {
  g_GridTabs.clear();
  AddDefaultGridTabs(&g_GridTabs, FALSE);
  FillList(-1);
  SetCheck(this, kDSCheck, true);
  m_bChanged = TRUE;
}

void CTabSetPage::OnTreeDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  CTreeCtrl* tree = TreeOf(this);
  HTREEITEM item = tree->GetSelectedItem();
  // A node with children is left to the tree's own expanding on a double click; such a group can
  // still be added with the button.
  if (item && !tree->ItemHasChildren(item)) AddSelectedTreeItem();
}

void CTabSetPage::OnListDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  RemoveSelected();
}

// The list must be saved before it is loaded again, or the reload would bring back the old tabs.
// Open views are refreshed just when something was changed.
void CTabSetPage::OnOK() {
  UserSettings.DSInTabSet = IsChecked(this, kDSCheck) ? 1 : 0;
  SaveGridTab();
  LoadGridTab(TRUE);
  if (m_bChanged) RefreshViewsAfterConnect(1);
  CPropertyPage::OnOK();
}

// The actions edited g_GridTabs itself, so dropping the page is not enough: the list is read again
// to undo them. UserSettings.DSInTabSet was not touched yet.
void CTabSetPage::OnCancel() {
  LoadGridTab(TRUE);
  CPropertyPage::OnCancel();
}
