// The fixed composite view's screen tables, its plan of units per screen, the factory table and
// the placement of every slot.
#include "units/comscreen.h"

#include <algorithm>

#include "app/predicates.h"
#include "datastore/classify/stockclass.h"
#include "datastore/classify/stockpreds.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dstables.h"

// Sized for the values of GetStyleClass, the highest of which is 18.
int g_ZstStyleByClass[19];

namespace {

// Choices 10 and 11 share tab 7, so a search by tab alone would always find 10; SideTabToChoice
// settles that tab by screen kind first.
const SideChoiceRow kSideChoices[] = {
    {1, 0, 3, "TICK_UNIT", 301, false},  {2, 1, 4, "FJB_UNIT", 401, false},
    {3, 2, 31, "TICK2_UNIT", 301, false}, {4, 3, 7, "FXT_UNIT", 122, false},
    {5, 4, 0, "ZST_UNIT", 51, false},    {6, 5, 0, "ZST_UNIT", 52, true},
    {7, 6, 6, "CDP_UNIT", 0, false},     {10, 7, 9, "CB_UNIT", 0, false},
    {11, 7, 11, "BIGVOL_UNIT", 0, false}, {12, 8, 27, "ZJStat", 0, false},
};
const LowerChoiceRow kLowerChoices[] = {
    {1, 0, 32, "QUEUE_UNIT"}, {2, 2, 18, "TICKSTAT_UNIT"}, {3, 1, 46, "WTFB_UNIT"},
    {8, 3, 48, "ZLFXB_UNIT"}, {9, 4, 56, "WEBPAGE_UNIT"},
};
// The period codes of the six-period screen.
const int kSixPeriods[8] = {7, 0, 1, 2, 3, 4, 5, 6};

constexpr const char* kPanels = "the quote and analysis panels";

// One row per unit type 0..58.
const FactoryRow kNoRow = {kMakeNothing, nullptr, nullptr};
FactoryRow g_factory[59];

// The constructor fills g_factory while this file's statics are initialised, so static
// initialisers elsewhere must not rely on the table. Types without a set call keep kNoRow.
struct FactoryInit {
  FactoryInit() {
    for (FactoryRow& r : g_factory) r = kNoRow;
    auto set = [](int type, FactoryCase make, const char* cls, const char* waits) {
      g_factory[type] = FactoryRow{make, cls, waits};
    };
    set(0, kMakeZst, "ZST_UNIT", nullptr);
    set(1, kMakeFxt, "FXT_UNIT", nullptr);
    set(14, kMakeFxt14, "FXT_UNIT", nullptr);
    set(7, kMakeFxtSide, "FXT_UNIT", nullptr);
    set(2, kMakeHq, "HQ_UNIT", nullptr);
    set(16, kMakeLowHq, "LOWHQ_UNIT", nullptr);
    set(3, kMakeTick, "TICK_UNIT", nullptr);
    set(4, kMakeFjb, "FJB_UNIT", nullptr);
    set(6, kMakeCdp, "CDP_UNIT", nullptr);
    set(9, kMakeCb, "CB_UNIT", nullptr);
    set(11, kMakeBigVol, "BIGVOL_UNIT", nullptr);
    set(17, kMakeWeb, "WEB_UNIT", nullptr);
    set(18, kMakeTickStat, "TICKSTAT_UNIT", nullptr);
    set(19, kMakeTickZst, "TICKZST_UNIT", nullptr);
    set(20, kMakeSeat, "SEAT_UNIT", nullptr);
    set(30, kMakeHq10, "HQ10_UNIT", nullptr);
    set(31, kMakeTick2, "TICK2_UNIT", nullptr);
    set(29, kMakeOrder, "ORDER_UNIT", nullptr);
    set(32, kMakeQueue, "QUEUE_UNIT", nullptr);
    set(35, kMakeEmpty, "CEmptyUnit", nullptr);
    set(46, kMakeWtfb, "WTFB_UNIT", nullptr);
    // The main-force vane (the vane mode of the main-force unit).
    set(48, kMakeZlgjt, "ZLFXB_UNIT", nullptr);
    set(56, kMakeBroadInfo, "WEBPAGE_UNIT", nullptr);
    set(58, kMakeGlWeb, "GLWEB_UNIT", nullptr);
    set(24, kMakeHostF10, "CHostUnit", nullptr);
    set(26, kMakeScriptHost, "CHostUnit", nullptr);
    set(27, kMakePluginZjStat, "CHostUnit", nullptr);
    set(21, kMakeRelatedTab, "related-tab unit", nullptr);
    set(22, kMakeRelatedList, "GLHQ_UNIT", nullptr);
  }
};
const FactoryInit g_factoryInit;

RelatedUnitMaker g_pfnRelatedUnitMaker = nullptr;

// Null without a data manager; callers must test the result before using it.
const StockInfo* Record(int index) {
  return g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}

}  // namespace

void SetRelatedUnitMaker(RelatedUnitMaker maker) { g_pfnRelatedUnitMaker = maker; }
RelatedUnitMaker GetRelatedUnitMaker() { return g_pfnRelatedUnitMaker; }

namespace {
RadarUnitMaker g_pfnRadarUnitMaker = nullptr;
}  // namespace
void SetRadarUnitMaker(RadarUnitMaker maker) { g_pfnRadarUnitMaker = maker; }
RadarUnitMaker GetRadarUnitMaker() { return g_pfnRadarUnitMaker; }

const SideChoiceRow* FindSideChoice(int choice) {
  for (const SideChoiceRow& r : kSideChoices)
    if (r.choice == choice) return &r;
  return nullptr;
}

// Tab 7 is decided before the table search because two rows carry it. An unknown tab falls back to
// choice 1.
int SideTabToChoice(int tab, int kind) {
  if (tab == 7) return kind == kScreenKline ? 10 : 11;
  for (const SideChoiceRow& r : kSideChoices)
    if (r.tab == tab) return r.choice;
  return 1;
}

// The 0 for an unknown choice is also the tab of choice 1, so the result can't tell the two apart.
int SideChoiceToTab(int choice) {
  const SideChoiceRow* r = FindSideChoice(choice);
  return r ? r->tab : 0;
}

const LowerChoiceRow* FindLowerChoice(int choice) {
  for (const LowerChoiceRow& r : kLowerChoices)
    if (r.choice == choice) return &r;
  return nullptr;
}

int LowerTabToChoice(int tab) {
  for (const LowerChoiceRow& r : kLowerChoices)
    if (r.tab == tab) return r.choice;
  return 1;
}

int LowerChoiceToTab(int choice) {
  const LowerChoiceRow* r = FindLowerChoice(choice);
  return r ? r->tab : 0;
}

// Works on the code in place, and leaves codes of other screen kinds unchanged. With level2 and
// tick2Priority, kind 2, side 1, lower 2 (0x020102) becomes 0x020302 and 2 is returned. Without
// level 2, side 3 goes back to 1.
int AdjustTickPanel(int* code, BOOL level2, BOOL hkLevel2, BOOL tick2Priority) {
  const int kind = ScreenKindOf(*code);
  if (IsChartScreen(kind)) {
    int side = SideChoiceOf(*code);
    int lower = LowerChoiceOf(*code);
    if (hkLevel2) {
      side = 1;
      lower = 1;
    } else if (level2) {
      if (side == 1 && tick2Priority) side = 3;
    } else if (side == 3) {
      side = 1;
    }
    *code = MakeScreenCode(kind, side, lower);
  }
  return LowerChoiceOf(*code);
}

std::vector<PlannedUnit> PlanScreenUnits(const ScreenInputs& in, int* trailingSlot) {
  std::vector<PlannedUnit> plan;
  if (trailingSlot) *trailingSlot = -1;
  // The slot number is the position in the plan. The returned reference is valid only until the
  // next add, which may reallocate the vector, so fill in the fields at once.
  auto add = [&plan](int type, int style, UnitSecurityRole role) -> PlannedUnit& {
    plan.push_back(PlannedUnit{static_cast<int>(plan.size()), type, style, role});
    return plan.back();
  };
  switch (in.kind) {
    case kScreenIntraday:
    case kScreenKline:
    case kScreenKline14: {
      int mainType = 0, mainStyle = 100;
      if (in.kind == kScreenIntraday) {
        mainType = in.lightning ? 19 : 0;
        mainStyle = in.zstStyle;
      } else {
        mainType = in.kind == kScreenKline ? 1 : 14;
      }
      // ArrangeScreen places these units by slot number, so the order matters: 0 chart, 1 quotes,
      // 2 side unit, 3 and 4 the level-2 column, 5 F10, then the optional web unit, the related
      // tab and the trailing chart. A side or lower choice missing from its table adds no unit and
      // moves the later ones down.
      add(mainType, mainStyle, kGpCurrent);
      add(in.level2Face ? 16 : 2, 0, kGpCurrent);
      if (const SideChoiceRow* s = FindSideChoice(in.side))
        add(s->type, s->style, s->boardIndex ? kGpBoardIndex : kGpCurrent);
      if (const LowerChoiceRow* l = FindLowerChoice(in.lower)) {
        add(30, 0, kGpCurrent);
        add(l->choice == 1 && in.hkLevel2 ? 20 : l->type, 0, kGpCurrent);
      }
      // Type 35, the empty unit, holds the place when there is no F10 page, so the slots behind it
      // keep their numbers.
      add(in.f10Mode == 1 ? 24 : (in.f10Mode == 2 ? 26 : 35), 0, kGpCurrent);
      if (in.hasGLWeb) add(58, 0, kGpCurrent);
      add(21, 0, kGpCurrent);
      // The trailing chart repeats the main chart's type and style; its slot depends on hasGLWeb,
      // so the caller gets it through trailingSlot.
      PlannedUnit& t = add(mainType, mainStyle, kGpTrailing);
      if (trailingSlot) *trailingSlot = t.slot;
      break;
    }
    case kScreenTicks: add(3, 300, kGpCurrent); break;
    case kScreenPriceVol: add(4, 400, kGpCurrent); break;
    case kScreenPerTrade: add(31, 300, kGpCurrent); break;
    case kScreenMultiIntraday:
    case kScreenMultiKline:
      if (in.kind == kScreenMultiKline && in.sixPeriod) {
        for (int i = 0; i < 6; ++i) {
          PlannedUnit& u = add(1, 101, kGpCurrent);
          u.cell = i;
          // The second modulo brings a negative start into range. With firstPeriod 6 the cells
          // take entries 6, 7, 0, 1, 2, 3, which are the codes 5, 6, 7, 0, 1, 2.
          u.period = kSixPeriods[((i + in.firstPeriod) % 8 + 8) % 8];
          u.activeCell = in.activeSixCell;
        }
      } else {
        const bool intraday = in.kind == kScreenMultiIntraday;
        // The cap matches the size of ArrangeResult's arrays, so each planned cell has a rectangle
        // to go to.
        for (int i = 0; i < in.cellCount && i < kMaxUnits; ++i) {
          PlannedUnit& u = add(intraday ? 0 : 1, intraday ? 50 : 101, kGpPageCell);
          u.cell = i;
          u.activeCell = in.activeCell;
        }
      }
      break;
    default:
      break;
  }
  return plan;
}

const FactoryRow& GetFactoryRow(int type) {
  if (type < 0 || type > 58) return kNoRow;
  return g_factory[type];
}

void MultiGridShape(int cells, int* columns, int* rows) {
  struct Shape { int cells, cols, rows; };
  static const Shape kShapes[] = {{3, 3, 1},  {6, 3, 2},  {8, 4, 2},  {9, 3, 3},
                                  {10, 2, 5}, {12, 4, 3}, {16, 4, 4}, {18, 3, 6},
                                  {20, 5, 4}, {24, 6, 4}, {25, 5, 5}};
  *columns = 2;
  *rows = 2;
  // Counts without a row keep the 2 x 2 set above.
  for (const Shape& s : kShapes)
    if (s.cells == cells) {
      *columns = s.cols;
      *rows = s.rows;
    }
}

int MultiCellCount(int mulNum) {
  int cols = 0, rows = 0;
  MultiGridShape(mulNum, &cols, &rows);
  // The product shows whether the shape really fits: 9 gives 3 x 3 and stays 9, while 7 gets the
  // default 2 x 2 and becomes 4.
  return cols * rows == mulNum ? mulNum : 4;
}

int SixPeriodCode(int entry) { return kSixPeriods[(entry % 8 + 8) % 8]; }

ArrangeResult ArrangeScreen(const ArrangeInputs& in, int paintMode) {
  ArrangeResult out;
  for (int& m : out.paintMode) m = paintMode;
  const int W = in.width, H = in.height;
  const int kind = in.kind;
  const bool k12 = kind == kScreenIntraday || kind == kScreenKline;
  const int webw = in.sideWeb ? 200 : 0;
  const bool f10 = in.f10Mode != 0;
  CRect trailingRect;

  // Besides returning the chart's rectangle this sets chartBottom and either extRect or
  // trailingRect, so it has to run even when F10 hides the chart. r is the width taken at the
  // right, without the side web.
  auto chartRect = [&](int r) {
    r += webw;
    const int left = in.verticalBar && k12 ? 17 : 0;
    const int right = std::max(W - r, 0);
    const int top = in.topStrip ? 22 : 0;
    int b = H;
    if (k12 && in.relatedArea) b -= 18;
    if (in.bullets) b -= 26;
    if (!in.trailing) {
      // With height 800, the related area, bullets and a 240 extension, b goes 800, 782, 756, 516.
      // The bullets keep 516 to 542 and the extension gets 542 to 782, above the related bar.
      if (in.extShown) {
        b = std::max(b - in.fixedMoreHeight, 0);
        const int f = in.bullets ? b + 26 : b;
        out.extRect.SetRect(0, f, right, f + in.fixedMoreHeight);
      }
      out.chartBottom = b;
      return CRect(left, top, right, b);
    }
    out.chartBottom = b;
    // A trailing chart takes the lower half of the space, and no extension rectangle is set in
    // that case.
    trailingRect.SetRect(left, b / 2, right, b);
    return CRect(left, top, right, b / 2);
  };
  // The F10 page starts at the very top and ignores the top strip and the bullets, unlike the
  // chart it replaces.
  auto bottomRect = [&](int r) {
    const int left = in.verticalBar && k12 ? 17 : 0;
    int b = H;
    if (in.relatedArea) b -= 18;
    if (in.extShown) b -= in.fixedMoreHeight;
    if (b < 1) b = 0;
    return CRect(left, 0, W - r - webw, b);
  };

  if (IsChartScreen(kind)) {
    int r0 = 0;
    if (!in.panelShown) {
      CRect chart = chartRect(0);
      out.rect[0] = f10 ? CRect() : chart;
      out.rect[5] = f10 ? bottomRect(0) : CRect();
    } else {
      // These side units take the column from the top, so panelH is 0 and the quote panel's
      // rectangle stays empty.
      const bool wholeColumn = in.side == 10 || in.side == 12 || (in.side == 11 && in.moreBigVol);
      const int panelH = wholeColumn ? 0 : (in.level2Face ? 240 : 399);
      const int colL = std::max(W - in.fixedWidth - webw, 0), colR = W - webw;
      if (!wholeColumn) out.rect[1].SetRect(colL, 0, colR, std::min(H, panelH));
      // With width 1200, no side web and the default widths, the right column starts at 1000, the
      // level-2 column at 788, and the chart ends at 788.
      r0 = in.fixedWidth + (in.level2Face ? in.fixedWidth2 : 0);
      CRect chart = chartRect(r0);
      out.rect[0] = f10 ? CRect() : chart;
      // 18 pixels stay free below the side unit; std::max keeps the rectangle from turning over.
      // If the quote panel already fills the height, the unit collapses to nothing at H.
      int top = panelH, bottom = std::max(H - 18, top);
      if (panelH >= H) top = bottom = H;
      out.rect[2].SetRect(colL, top, colR, bottom);
      if (in.level2Face) {
        const int c = std::max(W - in.fixedWidth2 - in.fixedWidth - webw, 0);
        const int right = W - in.fixedWidth - webw;
        out.rect[3].SetRect(c, 0, right, std::min(H, 399));
        const int reserve = in.noLowerBar ? 0 : 18;
        CRect lower(c, 399, right, std::max(H - reserve, 399));
        // Below 400 there is no room under the 399-pixel book, so the lower unit collapses as
        // well.
        if (H < 400) lower.top = lower.bottom = H;
        if (in.lowerTab == 4) lower.left += 1;
        out.rect[4] = lower;
      }
      out.rect[5] = f10 ? bottomRect(r0) : CRect();
    }
    // Must follow the slot order of PlanScreenUnits: the web unit, when present, takes slot 6 and
    // pushes the related tab to 7.
    int related = 6;
    if (in.hasGLWeb) {
      if (in.sideWeb) out.rect[6].SetRect(W - 200 + 1, 0, W, H);
      related = 7;
    }
    out.rect[related] = out.extRect;
    // trailingSlot has to be the one PlanScreenUnits reported for the same inputs. The range test
    // skips -1 and protects the arrays.
    if (in.trailingSlot >= 0 && in.trailingSlot < kMaxUnits) {
      out.rect[in.trailingSlot] = in.trailing ? trailingRect : CRect();
      if (out.rect[in.trailingSlot].Height() <= 0) out.paintMode[in.trailingSlot] = 3;
    }
    return out;
  }
  if (kind == kScreenTicks || kind == kScreenPriceVol || kind == kScreenPerTrade) {
    out.rect[0].SetRect(0, 0, W, H);
    return out;
  }
  if (kind == kScreenMultiIntraday || kind == kScreenMultiKline) {
    const int t = in.topStrip ? 21 : 0;
    const int h = H - t;
    int cols = 3, rows = 2, cells = 6;
    // The six-period screen keeps the 3 x 2 grid set above and ignores cellCount.
    if (!(kind == kScreenMultiKline && in.sixPeriod)) {
      MultiGridShape(in.cellCount, &cols, &rows);
      cells = std::min(in.cellCount, kMaxUnits);
    }
    const int cw = W / cols, rh = h / rows;
    for (int i = 0; i < cells; ++i) {
      const int c = i % cols, r = i / cols;
      // A count without a shape of its own, such as 7, gets 2 x 2: cells 4 to 6 fall outside it
      // and keep empty rectangles.
      if (r >= rows) break;
      // The last column and row take what the division leaves over: width 1000 in three columns
      // gives 333, 333 and 334, so no gap stays at the edge.
      const int left = c * cw, right = c == cols - 1 ? W : left + cw;
      const int top = t + r * rh, bottom = r == rows - 1 ? H : top + rh;
      out.rect[i].SetRect(left, top, right, bottom);
    }
  }
  return out;
}

int GetStyleClass(int index) {
  const StockInfo* s = Record(index);
  if (!s) return 18;
  // The type is tested before the index range, so types 3 and 2 keep their own class in home and
  // extended markets alike.
  if (s->nType == 3) return 5;
  if (s->nType == 2) return 6;
  if (index < kExtIndexBase) return (IsIndexStock(s) && !g_PredInputs.bHasL2Quote) ? 1 : 0;
  return 18;
}

int IntradayStyleCount(int index) {
  const StockInfo* s = Record(index);
  if (!s) return 5;
  // Comes before the range and level-2 tests, so a security that IsIndexStock accepts has 4 styles
  // whatever those would say.
  if (IsIndexStock(s)) return 4;
  if (index >= kExtIndexBase) return (s->nType == 3 && !IsMarket23to26(s->nMarket)) ? 3 : 2;
  if (!IsLevel2Gp(s)) return 5;
  return s->nMarket == 1 ? 12 : 9;
}
