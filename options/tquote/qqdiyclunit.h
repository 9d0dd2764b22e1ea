// QQDIYCL_UNIT (unit type 37): a list of option strategies of one underlying with twelve figures
// each, in three modes by style: 370 the generated butterflies and condors, 371 the user's own
// strategies, 372 the screening results. Selecting a row makes it the current strategy of the
// view's linked option units. The 115-pixel legs area below the list shows the current strategy's
// legs with their quotes and greeks; its selected leg is the unit's security.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "datastore/basedata/extralists.h"
#include "grid/units/gridunit.h"
#include "options/strategy/qqclfigures.h"
#include "options/tquote/qqclgrpunit.h"

class CComView2;
class CQQClResultDlg;
class CMenu;
class CCmdUI;

constexpr int kQQDiyClUnitType = 37;
constexpr int kQQDiyClCols = 14;
constexpr int kQQDiyLegsHeight = 115;
constexpr int kQQClPanelHeight = 28;   // the result panel above the screening results
constexpr UINT kCmdQQDiyAddToMine = 35905;
constexpr UINT kCmdQQDiyAdd = 35912, kCmdQQDiyDelete = 35913, kCmdQQDiyClear = 35914,
               kCmdQQDiyLink = 35915;
constexpr UINT kCmdQQDiyKindFirst = 35923, kCmdQQDiyKindLast = 35934;
constexpr UINT_PTR kTimerQQDiyRefresh = 1, kTimerQQDiyRepaint = 3;
constexpr WORD kQQDiyAnswerKind = 41;

// The generator's strategy kind, shared by every unit of the type; the my-strategies list's
// linking to the underlying is the user setting [CustomPad] "QQDiyGlbd".
extern int g_QQDiyClKind;

struct QQDiyColumn {
  const char* title;   // GB; "%%" shows "%"
  int width;           // half character widths
};
const QQDiyColumn& GetQQDiyColumn(int col);

// The shown text of a menu item of the unit (GB): 35923 to 35930 the call or put name with
// "突破" or "盘整", others as the menu resource has them (empty).
std::string QQDiyMenuText(UINT id);
// The check state of a menu item: 35915 while linking is on, 35923 + the strategy kind.
BOOL QQDiyMenuChecked(UINT id);
// The pop-up of menu resource 784's sub-menu (8 to 12) with those texts and checks; FALSE when
// the resource lacks it.
BOOL BuildQQDiyMenu(CMenu* menu, int sub);
// The tab texts of the generator for a kind (GB): "蝶式-", "飞鹰-", "铁蝶-", "铁鹰-" with the
// kind's words on its family's tab, "选择策略" on the others.
std::vector<std::string> QQDiyKindTabTexts(int kind);

// A figure as the list shows it (GB): 2 decimals, rates 1 or 0 from 1000 or 10000, greeks 3;
// outside the results mode an unlimited maximum as "∞" / "－∞".
std::string QQDiyFigureText(int column, float value, bool screening);
// The display text of the name columns of a row: 0 the strategy's name, 1 its legs (the
// security names it holds are display text already).
std::string QQDiyNameCellText(const QQClRecord& r, int column);

class QQDIYCL_UNIT : public CGridUnit {
 public:
  QQDIYCL_UNIT(const UnitCreateInfo* info, int mode);
  ~QQDIYCL_UNIT() override;

  int Create(CWnd* parent);
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int GetCurrentSecurity() override;
  int GetColumnPos(int col, int* width) override;
  void DrawCursorRow(CDC* dc) override;

  int Mode() const { return mode; }
  void SetBaseGP(short setcode, const char* code);
  // Sets the kind, rebuilds, names the tabs and selects the kind's family tab.
  void SetStrategyKind(int kind);
  void FillTabBar(int param) override;
  // The tab bar's look and the result panel's skin, from the colour scheme.
  void ApplyLook() override;
  void UpdateKindTabs();
  // Enables, checks and names a routed command's item; TRUE when it is the unit's.
  BOOL UpdateCommand(CCmdUI* ui);
  void RebuildList();
  void SelectRow();
  // Another figure column sorts descending, the same again turns it over; "策略组" restores the
  // computed order; "策略名称" does nothing.
  void SortOnColumn(int col);
  void SortList();
  void AddSelectedToMyCl();
  // 35912 to 35915; TRUE when the command was the unit's. Clearing asks first unless confirmed.
  BOOL OnMyClCommand(UINT id, BOOL confirmed = FALSE);
  void OnKindCommand(UINT id);
  void RequestQuotes();
  void OnQuotesAnswer(BOOL extHost);
  void Paint(CDC* target);
  void OnMouseDown(CDC* dc, CPoint p, BOOL withMenu);
  int HeaderColumnAt(int x) const;
  void ShowAddedTip();

  // The legs area: drawn after the list; the header, one cell, the selected leg's XOR line, and a
  // column's left (area coordinates) and width.
  void DrawLegs(CDC* target);
  void DrawLegsHeader(CDC* mem);
  void DrawLegCell(CDC* mem, int row, int col, const QQLegSnapshot& snap);
  void DrawLegCursor(CDC* dc);
  int GetLegColumnX(int col, int* width) const;
  // The selected leg's contract, -1 without a valid list row or legs.
  int GetCurGp();
  int LegRow() const { return legRow; }
  // Whether the last drawing marked a leg row's last (0), bid (1) or ask (2) as changed.
  BOOL LegMarked(int row, int price) const { return legMarked[row & 3][price % 3]; }

  // The shown rows' strategies, their figures (computed order through the map).
  int Count() const { return static_cast<int>(shown.size()); }
  const QQClRecord& StrategyAt(int row) const { return figures.rows[static_cast<size_t>(shown[static_cast<size_t>(row)])].strategy; }
  const float* FiguresAt(int row) const { return figures.rows[static_cast<size_t>(shown[static_cast<size_t>(row)])].fig; }
  int Underlying() const { return underlying; }
  const FuturesProduct* Product() const { return product; }
  const QQClRecord& Current() const { return current; }
  int SortColumn() const { return sortCol; }
  BOOL SortDescending() const { return sortDesc; }
  CRect ListRect() const { return listRect; }
  CRect LegsRect() const { return legsRect; }
  CQQClResultDlg* Panel() const { return panel.get(); }
  CSwitchEx* Tabs() const { return tabBar.get(); }

 private:
  int ColumnWidth(int col) const;
  void CalcMetrics(CDC* dc);
  void PaintHeader(CDC* mem, int width);
  void PaintRow(CDC* mem, int rowInPage, int row);
  void RestartTimers();
  void SaveMine();
  void PaintList(CDC* target);
  void ClearLegMemory();
  void OpenCurrentLeg();

  int mode = 0;
  CWnd* ownerWnd = nullptr;
  CComView2* ownerView = nullptr;
  const FuturesProduct* product = nullptr;
  int underlying = -1;
  CQQClFigures figures;
  std::vector<int> shown;   // shown row -> computed row
  int sortCol = -1;
  BOOL sortDesc = TRUE;
  QQClRecord current{};
  std::vector<std::string> directions;
  CRect listRect, legsRect;
  int legRow = 0;
  float legMemory[kMaxClLegs][3] = {};   // last, bid and ask drawn last time per leg row
  BOOL legMarked[kMaxClLegs][3] = {};
  std::unique_ptr<CQQClResultDlg> panel;
};
