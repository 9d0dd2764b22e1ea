// HQGRID_UNIT, the quote grid as a unit (type 8): it owns the engine CHqGrid with its scroll bars
// and tab bars, lays them out, turns unit messages, keys, mouse and timers into engine calls and
// switches lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "grid/engine/hqgrid.h"
#include "platform/gdi/geometry.h"
#include "units/unitbase.h"
#include "units/unitmsg.h"

class CSkinScrollBar;
class CSwitchEx;
class CFundFilterBar;
class GLHQ_UNIT;
class IXmlFunc;
struct GridTabItem;

constexpr int kGridUnitType = 8;
// Control ids of the unit's bars.
constexpr UINT kIdGridHScroll = 191, kIdGridVScroll = 192;
constexpr UINT kIdGridCatTabs = 210, kIdGridGroupTabs = 211, kIdGridExtraTabs = 212;
constexpr UINT kIdGridModeBar = 213, kIdGridModeButtons = 218, kIdGridModeSubBar = 214;
constexpr UINT kIdGridFundBar = 1055;
// The XML grid's refresh timer (20,000 ms while an XML item is shown).
constexpr UINT kTimerXmlRefresh = 11;

class HQGRID_UNIT : public CUnitBase, public IHqGridOwner, public IListUnit {
 public:
  explicit HQGRID_UNIT(const UnitCreateInfo* info);
  ~HQGRID_UNIT() override;

  // standalone: the unit is the quote-grid view's own (not in a composite view). 1 on success,
  // 0 or -1 when a bar cannot be made.
  int Create(BOOL standalone, CWnd* owner, const CRect& rect, int unitNo, int bottomTabArg);
  void ChangeList(int code, int type, BOOL explicitSort, int columnId, BOOL desc, BOOL clearSort,
                  BOOL noSync);
  void ResetGridPosition();
  void StartRefreshTimers() override;
  int GetCurrentIndex() const;
  const GridListContext& GetListContext() { return m_pGrid->GetListContext(); }
  int GetRows(int* out, BOOL all) const { return m_pGrid->GetRows(out, all); }
  int CopyRows(int* out, int maxCount) const { return m_pGrid->CopyRows(out, maxCount); }
  const char* GetTitle() const override { return m_strTitle.c_str(); }
  int NextInList(int security, BOOL forward) const;
  void SetRankPreset(int n) { m_pGrid->SetRankPreset(n); }
  void SetHostMode(int mode) { m_pGrid->SetHostMode(mode); }
  void SetNoBottomTabs(BOOL flag);
  void RefreshAll(int mode);
  CHqGrid* GetGrid() const { return m_pGrid.get(); }

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // IListUnit
  IListUnit* AsListUnit() override { return this; }
  int GetList(int* out, int max) const override { return CopyRows(out, max); }
  int NextSecurity(int security, BOOL forward) const override { return NextInList(security, forward); }
  void GetListSource(int* type, int* code) const override { m_pGrid->GetList(type, code); }
  void LoadList(int type, int code, BOOL keepSort) override;
  void SetLayoutModes(int sortMode, int rowMode) override;
  void SetSwitchBarHidden(BOOL hidden) override { SetNoBottomTabs(hidden); }
  void SelectExtGroup(int which) override {
    if (which > 0) ResetGroupTabs(34 + which);
  }
  BOOL HitRow(int x, int y) const override {
    return m_pGrid && !IsXmlMode() && m_rcGrid.PtInRect(CPoint(x, y)) && m_pGrid->RowAtY(y) >= 0;
  }
  int PairedAt(int x, int y, int security) const override;

  // ---- Commands and list selection.
  // Message 273: 1 when the command is the unit's.
  LRESULT OnCommand(UINT id);
  // The current list loaded again with its sort kept and without the cloud sync.
  void ReloadKeepingSort();
  // Message 2229: a function number (list types, market rankings, rank by a column).
  void OnFunction(int n);
  // Message 2228: a sector-group item (group in the high word, index in the low word).
  void OnSectorItem(WPARAM item);
  // Message 6056: the cursor to the security, on its class list when it is not on the page.
  void ShowSecurity(int index);
  // Message 9001: -1 condition stocks, -2 my-stocks, else the sector code; then the security.
  void ShowSector(int code, int security);
  // Message 9025: the current list again from its start.
  void BackToStart();
  void OpenCurrent(BOOL bEnter, BOOL bPartner);
  // The XML item of a preset: the XML grid over "xml_cache\<name>" of the user folder, in the
  // whole area, its rows on the horizontal bar, refreshed by timer 11. FALSE without the XML
  // grid or when the file cannot be read (the mode is left then).
  BOOL ShowXmlItem(const char* fileName);
  void LeaveXmlMode();
  BOOL IsXmlMode() const { return m_bXmlMode && m_pXmlGrid; }
  void ToggleAutoPage();
  BOOL IsAutoPage() const { return m_bAutoPage; }

  // ---- The bars (hqgridunit_tabs.cpp). ResetTabs: the unit's market mode (m_nPresetGroup) with
  // its preset item 0, every bar rebuilt for the bottom-tab argument, the unit laid out.
  void ResetTabs(int presetGroup, int bottomTabArg);
  // The category tab bar: the industry scheme's tabs when one is in force, else FillGroupTabs.
  void ResetGroupTabs(int arg);
  // arg < 0 a plain "分类"; 1..33 one list's tab; 34 on an extended-market group; 0 and 27 the
  // market mode's tabs; 161..190 the tabs of market mode arg - 161 for this fill only.
  void FillGroupTabs(int arg);
  void FillCatTabs();
  // The third bar: the tab list (bFromTabList), or the sub-entries of entry e of scheme s.
  void FillExtraTabs(BOOL bFromTabList, int scheme, int entry);
  void FillModeBars();
  void FillModeSubBar(int group, int item);
  void UpdateBarVisibility();
  // The tab is not shown in market mode `group` (as the category tab bar fills it).
  BOOL IsTabHidden(int group, const GridTabItem& tab) const;
  // The industry schemes apply: market mode 0 or 1, "HasHYFLSel" on, a standalone unit.
  BOOL IsIndustryTabsOn() const;
  void SelectTabForList(int type, int code);
  void SelectTabOfList(int type);
  int LeadTabCount() const { return (m_bLeadMarket ? 1 : 0) + (m_bLeadCategory ? 1 : 0) + (m_bLeadFunds ? 1 : 0); }
  // Message 6085 / 6095: a preset of the market mode by its tab (item) or by its entry
  // (sub-item, entry >= 0). FALSE when the presets or the item are not there.
  BOOL ChoosePreset(int mode, int item, int entry);
  // Message 6074: leaves a special preset; TRUE when one was left.
  BOOL LeaveSpecialPreset();
  // Message 6045: the list of market mode n (n 0: the current list), preset edition only.
  void ShowMarketMode(int n);
  // Escape in the view: back from a preset item, else from an industry scheme; FALSE when
  // neither was on.
  BOOL LeavePresetOrScheme();

  // IHqGridOwner
  BOOL IsViewActive() const override;
  BOOL IsInComposite() const override { return m_bInComposite; }
  // The industry scheme of the bottom tabs (9170..9173 set 0..3) and the tabs filled again.
  void SetIndustryScheme(int scheme);
  BOOL IsTabBarGroupMode() const override { return m_nTabBarMode == 1 || m_nTabBarMode == 2; }
  void ResetModeBar() override;
  void OnGridLayoutChanged() override;
  void SetScrollPos(BOOL horizontal, int pos) override;
  void StartCompositeTimer() override;
  void RunUnitCommand(UINT id) override { UnitProc(kUmCommand, id, 0); }
  void ReloadList() override;

  // ---- Fields in their declared order (the tab and mode bars stay empty until they get items).
  std::unique_ptr<CSkinScrollBar> m_pHScroll, m_pVScroll;
  std::unique_ptr<CSwitchEx> m_pCatTabs, m_pGroupTabs, m_pExtraTabs;
  std::unique_ptr<CSwitchEx> m_pModeBar, m_pModeButtons, m_pModeSubBar;
  std::unique_ptr<CHqGrid> m_pGrid;
  std::unique_ptr<CFundFilterBar> m_pFundBar;
  IXmlFunc* m_pXmlFunc = nullptr;   // the XML grid library's object, when the library is present
  IXmlFunc* m_pXmlGrid = nullptr;   // the same while the XML grid mode is on
  BOOL m_bInComposite = FALSE;
  // The composite view's system-group switch: its "系统特定板块" tab drops the system groups down.
  BOOL m_bSystemGroups = FALSE;
  BOOL m_bShowFundBar = FALSE;
  BOOL m_bShowModeBar = FALSE;
  BOOL m_bShowModeSubBar = FALSE;
  BOOL m_bShowExtraTabs = FALSE;
  int m_nPresetGroup = 0;
  int m_GroupLists[2][14] = {};
  int m_nPresetItem = 0, m_nPresetSubItem = 0;
  int m_nBottomTabMode = 0;
  BOOL m_bNoBottomTabs = FALSE;
  BOOL m_bStandalone = TRUE;
  BOOL m_bXmlMode = FALSE;
  BOOL m_bShowRelated = FALSE;
  CRect m_rcCaption;
  std::string m_strCaption;
  CRect m_rcUnitArea, m_rcGrid, m_rcRelated;
  BOOL m_bRelatedFocus = FALSE;
  int m_nListType = 6, m_nListCode = -1;
  BOOL m_bPageMode = TRUE;
  std::string m_strTitle;
  BOOL m_bAutoPage = FALSE;
  int m_nTabBarMode = 0;
  BOOL m_bLeadMarket = FALSE, m_bLeadCategory = FALSE, m_bLeadFunds = FALSE;
  int m_nBottomTabArg = 0;
  int m_nTabStripHeight = 18;
  int m_nColSetKind = 1;
  DWORD m_dwLastScroll = 0;
  BOOL m_bDualA = FALSE, m_bDualB = FALSE;
  BOOL m_bAnaMode1 = FALSE, m_bAnaMode2 = FALSE, m_bAnaMode3 = FALSE;
  CWnd* m_pOwnerWnd = nullptr;
  int m_nUnitNo = 0;
  // The related-quotes list beside the grid (unit number 1) and the security last pushed to it.
  std::unique_ptr<GLHQ_UNIT> m_pRelated;
  int m_nRelatedGp = -1;
  int m_nRelatedOn = -1;

 private:
  void PushRelatedSecurity();
  void Layout();
  void Recolor();
  // The line under the view-mode bar and the caption of the preset item beside the second bar.
  void PaintTopBars();
  // The lists of the market modes back to those of a new unit.
  void ResetGroupLists();
  void SwitchList(int code, int type);
  void OnTimer(UINT_PTR id);
  // The tab stands in the category tab bar of the market mode (what FillGroupTabs adds).
  BOOL IsTabInBar(int group, const GridTabItem& tab) const;
  void AddGroupTab(const char* label, UINT message, UINT command, int menuCode, BOOL drop);
  void SelectGroupTab(int pos);
  void SetGroupTabName();
  BOOL OnListCommand(UINT id);
  void OnViewMode(UINT id);
  void SwitchListFromCommand(int code, int type);
};

// Makes sure the extended-market link is usable: a quiet connect first, then the connect dialog.
// 1 when the extended host is logged in afterwards (also through *usable, which may be null).
int EnsureDsLink(int* usable);

// The unit's timers on its owner window for a column-set kind and list type: each is killed and,
// with a period, set again; timer 6 is left alone for kinds without it.
struct GridUnitTimer {
  UINT_PTR id;
  UINT period;   // 0: stays off
};
std::vector<GridUnitTimer> GetGridUnitTimers(int colSetKind, int listType);

// The refresh timer (1) is held back while a bulk download runs, and for column-set kind 2 (Hong
// Kong) when the edition restricts Hong Kong quotes and the user has no Hong Kong right.
BOOL GridTimerRefreshHeld(int colSetKind);
// The list types whose grid shows the related-quotes list beside it.
BOOL ListShowsRelated(int listType);

// The last list shown in this process (restored when a new grid opens).
struct LastGridList {
  int type = 6;
  int code = -1;
};
extern LastGridList g_LastGridList;
