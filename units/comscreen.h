// The screen model of the fixed composite view: the screen code and its fields, the side-choice
// and lower-choice tables, the units of each screen as a plan of slots, the unit factory table and
// the geometry of every slot. Nothing here needs a window.
#pragma once

#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/win/wintypes.h"
#include "units/unitbase.h"

// ---- Screen codes: kind in bits 16-23, side choice in 8-15, lower choice in 0-7.
enum ScreenKind {
  kScreenIntraday = 1, kScreenKline = 2, kScreenTicks = 3, kScreenPriceVol = 4,
  kScreenPerTrade = 5, kScreenMultiIntraday = 7, kScreenMultiKline = 8, kScreenKline14 = 9,
};
inline int ScreenKindOf(int code) { return (code >> 16) & 0xFF; }
inline int SideChoiceOf(int code) { return (code >> 8) & 0xFF; }
inline int LowerChoiceOf(int code) { return code & 0xFF; }
inline int MakeScreenCode(int kind, int side, int lower) {
  return ((kind & 0xFF) << 16) | ((side & 0xFF) << 8) | (lower & 0xFF);
}
inline bool IsChartScreen(int kind) {
  return kind == kScreenIntraday || kind == kScreenKline || kind == kScreenKline14;
}

// The unit under the quote panel, by side choice.
struct SideChoiceRow {
  int choice;
  int tab;
  int type;
  const char* unitClass;
  int style;
  bool boardIndex;   // the unit shows the board index of the current security
};
const SideChoiceRow* FindSideChoice(int choice);
// Tab 7 gives 11 in the intraday screen and kind 9, 10 in kind 2.
int SideTabToChoice(int tab, int kind);
int SideChoiceToTab(int choice);   // 0 for a choice not in the table

// The unit under the ten-level book in the level-2 column, by lower choice.
struct LowerChoiceRow {
  int choice;
  int tab;
  int type;          // 32 QUEUE_UNIT; 20 SEAT_UNIT for a Hong Kong security with the HK right
  const char* unitClass;
};
const LowerChoiceRow* FindLowerChoice(int choice);
int LowerTabToChoice(int tab);
int LowerChoiceToTab(int choice);

// Fixes the side choice of a chart-screen code for a security; returns the lower choice.
int AdjustTickPanel(int* code, BOOL level2, BOOL hkLevel2, BOOL tick2Priority);

// ---- The units of a screen.
enum UnitSecurityRole { kGpCurrent, kGpBoardIndex, kGpTrailing, kGpPageCell };
struct PlannedUnit {
  int slot;
  int type;
  int style;
  UnitSecurityRole role;
  int cell = 0;            // page cell or six-period cell
  int period = -1;         // 2251 with this period code after creation, -1 none
  int activeCell = -1;     // 5089 with (cell == active) after creation, -1 none
};
struct ScreenInputs {
  int kind = kScreenKline;
  int side = 1;
  int lower = 1;
  BOOL lightning = FALSE;      // the lightning mode of the intraday screen
  int zstStyle = 0;            // the intraday sub-style
  BOOL level2Face = FALSE;
  BOOL hkLevel2 = FALSE;       // a Hong Kong security with the Hong Kong level-2 right
  int f10Mode = 0;
  BOOL hasGLWeb = FALSE;
  BOOL sixPeriod = FALSE;
  int firstPeriod = 0;         // of the six-period screen
  int activeSixCell = 0;
  int cellCount = 9;           // MulNum
  int activeCell = 0;
};
// The slots in order; the trailing chart is last in the chart screens (*trailingSlot its slot,
// -1 in the others).
std::vector<PlannedUnit> PlanScreenUnits(const ScreenInputs& in, int* trailingSlot);

// ---- The factory table: what each unit type makes in this view. A type whose unit waits for
// its subsystem names it; the table stays complete as data.
enum FactoryCase {
  kMakeNothing, kMakeZst, kMakeFxt, kMakeFxt14, kMakeFxtSide, kMakeHq, kMakeLowHq, kMakeTick,
  kMakeFjb, kMakeCdp, kMakeCb, kMakeBigVol, kMakeWeb, kMakeTickStat, kMakeTickZst, kMakeSeat,
  kMakeHq10, kMakeTick2, kMakeQueue, kMakeEmpty, kMakeWtfb, kMakeZlgjt, kMakeBroadInfo,
  kMakeGlWeb, kMakeHostF10, kMakeScriptHost, kMakePluginZjStat, kMakeRelatedTab, kMakeRelatedList,
  // The multi-security charts of the custom layouts (ZST_MULGP 63, FXT_MULGP 121).
  kMakeZstMulti, kMakeFxtMulti,
  // The Level-2 per-order list, the per-minute table and the option legs' mini chart.
  kMakeOrder, kMakeFsb, kMakeMiniZst,
  // The mini quote units of the custom layouts: one line (33) and two parts (34).
  kMakeMiniHq, kMakeMiniHq2,
  // The daily report in place of the tick list after function 502 from a K-line screen.
  kMakeDayReport,
};
struct FactoryRow {
  FactoryCase make;
  const char* unitClass;
  const char* waitsFor;   // null when the unit is built
};
// The row of a type (types above 58 and types without a row: kMakeNothing).
const FactoryRow& GetFactoryRow(int type);

// The related-quotes list (type 22) lives in a library above the views; it installs its maker at
// start-up: the unit set up on the view with its list kind (0 tabbed, 5 fund holdings, 6 funds
// of the company, 7 funds of the period). Without it those slots stay empty.
using RelatedUnitMaker = CUnitBase* (*)(UnitCreateInfo& info, CWnd* view, int kind);
void SetRelatedUnitMaker(RelatedUnitMaker maker);
RelatedUnitMaker GetRelatedUnitMaker();
// The radar unit (type 15) lives with the alert manager above the views; the program installs its
// maker at start-up. Without it those slots stay empty.
using RadarUnitMaker = CUnitBase* (*)(UnitCreateInfo& info);
void SetRadarUnitMaker(RadarUnitMaker maker);
RadarUnitMaker GetRadarUnitMaker();

// ---- Geometry.
struct ArrangeInputs {
  int width = 0, height = 0;
  int kind = kScreenKline;
  int side = 1;
  BOOL panelShown = TRUE;       // the right panel
  BOOL level2Face = FALSE;
  BOOL sideWeb = FALSE;
  BOOL verticalBar = FALSE;
  BOOL relatedArea = TRUE;
  BOOL extShown = FALSE;        // the extension area
  BOOL bullets = FALSE;         // the bullet panel exists and bullets are shown
  BOOL topStrip = FALSE;
  BOOL noLowerBar = FALSE;      // Hong Kong and market-9 level-2 securities: no lower tab bar
  int lowerTab = 0;
  int fixedWidth = 200, fixedWidth2 = 212, fixedMoreHeight = 240;
  BOOL moreBigVol = FALSE;
  int f10Mode = 0;
  BOOL hasGLWeb = FALSE;
  BOOL trailing = FALSE;        // a trailing security is set
  int trailingSlot = -1;
  int cellCount = 9;
  BOOL sixPeriod = FALSE;
};
struct ArrangeResult {
  CRect rect[kMaxUnits];
  int paintMode[kMaxUnits];     // the trailing chart gets 3 (no repaint) when it has no height
  int chartBottom = 0;
  CRect extRect;
};
ArrangeResult ArrangeScreen(const ArrangeInputs& in, int paintMode);
// Columns x rows of the multi-security screens by cell count.
void MultiGridShape(int cells, int* columns, int* rows);
// The cells of the multi-security screens for a MulNum: the number itself when it has a grid
// shape of its own, else 4 (the 2 x 2 grid any other number takes).
int MultiCellCount(int mulNum);
// The period code of entry 0..7 of the six-period table (7, 0, 1, 2, 3, 4, 5, 6).
int SixPeriodCode(int entry);

// ---- Intraday style memory.
// 18 no record; 5 type class 3; 6 type class 2; home markets 1 for an index without level-2
// quotes, else 0; 18 otherwise.
int GetStyleClass(int index);
// The number of intraday styles of a security.
int IntradayStyleCount(int index);
extern int g_ZstStyleByClass[19];
