// FXT_UNIT's context menu and window commands: the sub-menu of a right drag box by its width, of
// the point (main chart, indicator window, price axis, outside), the sub-menus' texts for system
// indicators and second periods; the window count with the ring of closed indicators, the
// two-window toggle of a double click, and templates applied, bound to a security and undone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/hisperiod.h"
#include "formula/hostcallbacks.h"
#include "kline/fxtband.h"
#include "kline/fxttemplatedlg.h"
#include "kline/fxttemplates.h"
#include "kline/fxtunit.h"
#include "platform/ctl/ctltest.h"
#include "platform/ctl/menu.h"
#include "platform/ctl/menutest.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"
#include "platform/wnd/wnd.h"
#include "tests/common/resourcelib.h"
#include "tests/kline/fxttest.h"
#include "toolkit/ctlcommon.h"
#include "units/chartshared.h"
#include "units/padmenus.h"
#include "units/unitmsg.h"
#include "trade/modulehost.h"
#include "trade/chartorders.h"
#include "extlibs/jelk/jelk.h"
#include "app/editions.h"

namespace {

class Unit : public FXT_UNIT {
 public:
  Unit() : FXT_UNIT(TestUnitInfo(kFxtPlainKind, 0), FALSE, FALSE, nullptr) {}
  LRESULT SendToView(UINT, WPARAM, LPARAM) override { return 0; }
  void SetMouseCursor(int shape) override { m_nCursorShape = shape; }
  void ClipMouse(const RECT*) override {}
  int X(int bar) const { return m_Win[0].plot.left + BarToPoint(bar - m_nFirst).x; }
  BOOL RunIndexChooser(int kind, int* number, BOOL* special, int mode) override {
    chooserKinds.push_back(kind);
    chooserModes.push_back(mode);
    *number = chosen;
    *special = FALSE;
    return chosen >= 0;
  }
  int chosen = -1;
  std::vector<int> chooserKinds, chooserModes;
  BOOL OpenIndicatorRun(CWnd* mainWnd, int gpIndex, int period, const char* indicator) override {
    runs.push_back({mainWnd, gpIndex, period, indicator});
    return acceptRun;
  }
  struct Run {
    CWnd* mainWnd;
    int gpIndex, period;
    std::string indicator;
  };
  std::vector<Run> runs;
  BOOL acceptRun = FALSE;
  BOOL RunLineOrder(int kind, int* lots) override {
    orderKinds.push_back(kind);
    *lots = orderLots;
    return orderLots > 0;
  }
  std::vector<int> orderKinds;
  int orderLots = 0;
  int LayoutClassOf(int) const override { return cls; }
  int cls = ft::kNoViewClass;
  int SecurityChange(int newClass) {
    const int before = m_nLayoutClass;
    cls = newClass;
    AfterSecurityChange(before);
    return before;
  }
  int Kinds() const {
    int k = 0;
    for (int i = 0; i < m_Win[0].count; ++i)
      if (m_Win[0].ind[i]) k |= m_Win[0].ind[i]->kind == kFxtColorK ? 1 : m_Win[0].ind[i]->kind == kFxtExpert ? 2 : 0;
    return k;
  }
  // The names of the first formula of each window.
  std::vector<std::string> WindowNames() const {
    std::vector<std::string> out;
    for (int w = 0; w < m_nWindows; ++w) {
      std::string n;
      for (int i = 0; i < m_Win[w].count; ++i)
        if (m_Win[w].ind[i] && m_Win[w].ind[i]->kind == kFxtTechnical) {
          n = m_Win[w].ind[i]->name;
          break;
        }
      out.push_back(n);
    }
    return out;
  }
};

// Every command of a menu and its sub-menus, a 0 for each sub-menu.
std::vector<UINT> MenuIds(HMENU m) {
  std::vector<UINT> ids;
  for (int i = 0; i < ::GetMenuItemCount(m); ++i) {
    if (HMENU sub = ::GetSubMenu(m, i)) {
      ids.push_back(0);
      for (UINT id : MenuIds(sub)) ids.push_back(id);
    } else if (UINT id = ::GetMenuItemID(m, i); id != 0 && id != 0xFFFFFFFFu) {
      ids.push_back(id);
    }
  }
  return ids;
}
bool Has(const std::vector<UINT>& ids, UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

class FxtMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseTestResourceLibrary());
    root_ = ft::StartEngine("fxtmenu");
    ASSERT_FALSE(root_.empty());
    ft::ResetUnitState(&stock_);
    g_FxtTemplates.clear();
    g_TemplateBindings = TemplateBindingList{};
    ASSERT_TRUE(main_.CreateEx(0, RegisterToolkitClass("FxtMenuMain"), "main", WS_OVERLAPPEDWINDOW,
                               CRect(0, 0, 900, 700), nullptr, 0));
    app_.m_pMainWnd = &main_;
    QelMenuTest::Reset();
  }
  void TearDown() override {
    QelMenuTest::Reset();
    unit_.reset();
    app_.m_pMainWnd = nullptr;
    main_.DestroyWindow();
    g_FxtTemplates.clear();
    g_TemplateBindings = TemplateBindingList{};
    ft::StopEngine(root_);
  }
  Unit& Make(std::vector<const char*> windows, int bars = 200) {
    ft::SetClass(ft::kNoViewClass, "MA", windows);
    unit_ = std::make_unique<Unit>();
    unit_->m_pStock = &stock_;
    unit_->m_nGpIndex = 0;
    unit_->m_rcUnit = unit_->m_rcLocal = CRect(0, 0, 800, 600);
    unit_->SetRect(RECT{0, 0, 800, 600});
    std::vector<BarRecord> b = ft::Bars(bars);
    unit_->SetBars(b.data(), bars);
    unit_->m_bDataReady = 1;
    return *unit_;
  }
  // The right button pressed at one point and released at another; the commands of the menu
  // tracked (empty when none was).
  std::vector<UINT> RightDrag(Unit& u, POINT from, POINT to, int* result = nullptr) {
    std::vector<UINT> ids;
    QelMenuTest::Answer([&ids](const QelMenuTrackInfo& info) {
      ids = MenuIds(info.hMenu);
      return 0u;
    });
    u.UnitProc(516, 0, MAKELPARAM(from.x, from.y));
    if (from.x != to.x || from.y != to.y) u.UnitProc(512, 0, MAKELPARAM(to.x, to.y));
    const int r = u.ShowContextMenu(to.x, to.y);
    if (result) *result = r;
    return ids;
  }
  FxtLayoutRecord Template(const char* name, std::vector<const char*> names, int period) {
    FxtLayoutRecord r{};
    std::snprintf(r.head, sizeof r.head, "%s", name);
    r.windows = static_cast<SHORT>(names.size());
    r.period = static_cast<SHORT>(period);
    for (size_t i = 0; i < names.size(); ++i) std::snprintf(r.names[i], sizeof r.names[i], "%s", names[i]);
    return r;
  }
  std::string root_;
  StockInfo stock_;
  std::unique_ptr<Unit> unit_;
  CWinApp app_;
  CWnd main_;
};

}  // namespace

// A box 10 px wide gives the point's own menu, 11 px the box's; the point's menu by the place.
TEST_F(FxtMenu, SubMenuByBoxWidthAndPlace) {
  Unit& u = Make({"MACD", "KDJ"});
  const int y0 = u.m_Win[0].plot.top + 5;   // above the bars: nothing is hit
  const int y1 = (u.m_Win[1].plot.top + u.m_Win[1].plot.bottom) / 2 + 40;
  const int x = u.X(100);
  struct Case {
    POINT from, to;
    int result;
    UINT present, absent;   // a command the menu has and one it has not (0: none tracked)
  } cases[] = {
      {{x, y0}, {x + 10, y0}, 1, 33252, 33256},   // main chart
      {{x, y0}, {x + 11, y0}, 1, 33257, 33252},   // the drag box's menu
      {{x, y0}, {x - 11, y0}, 1, 33258, 622},     // dragged to the left too
      {{x, y1}, {x, y1}, 1, 34020, 33252},        // an indicator window: anywhere
      {{u.m_Win[0].plot.right + 5, y0}, {u.m_Win[0].plot.right + 5, y0}, 1, 22216, 622},   // price axis
  };
  for (const Case& c : cases) {
    int result = 0;
    const std::vector<UINT> ids = RightDrag(u, c.from, c.to, &result);
    EXPECT_EQ(c.result, result) << c.to.x - c.from.x << "," << c.to.y;
    EXPECT_TRUE(Has(ids, c.present)) << c.present;
    EXPECT_FALSE(Has(ids, c.absent)) << c.absent;
  }
  // The box's bars became the interval of its statistics.
  RightDrag(u, {u.X(90), y0}, {u.X(110), y0});
  EXPECT_EQ(90, std::min(u.m_nIntervalMark[0], u.m_nIntervalMark[1]));
  EXPECT_EQ(110, std::max(u.m_nIntervalMark[0], u.m_nIntervalMark[1]));
  // Losing the focus mid-drag ends the drag.
  u.UnitProc(516, 0, MAKELPARAM(x, y0));
  u.OnDeactivate();
  EXPECT_EQ(0, u.m_bRightDown);
  EXPECT_EQ(0, u.m_bBox);
  // Below the chart no menu applies.
  QelMenuTest::Reset();
  EXPECT_EQ(-1, u.ShowContextMenu(400, 700));
  EXPECT_TRUE(QelMenuTest::Records().empty());
  // In pan mode the release only ends the drag.
  u.m_bPanMode = 1;
  int result = 9;
  EXPECT_TRUE(RightDrag(u, {x, y0}, {x, y0}, &result).empty());
  EXPECT_EQ(0, result);
  EXPECT_EQ(1, u.m_bPanMode);
}

// The main chart's menu carries the templates and the periods; the box's menu loses its pattern
// items for second periods; the objects' sub-menus and the system indicators' texts.
TEST_F(FxtMenu, GroupsFilledAndObjectMenus) {
  g_FxtTemplates = {Template("趋势", {"MA", "MACD"}, 4), Template("波段", {"", "KDJ", "RSI"}, 4)};
  Unit& u = Make({"MACD"});
  const int y0 = u.m_Win[0].plot.top + 5;
  const std::vector<UINT> ids = RightDrag(u, {u.X(100), y0}, {u.X(100), y0});
  EXPECT_TRUE(Has(ids, kFxtCmdTemplateFirst));
  EXPECT_TRUE(Has(ids, kFxtCmdTemplateFirst + 1));
  EXPECT_TRUE(Has(ids, kCmdPeriodFirst + static_cast<UINT>(g_PeriodTable[0].type)));
  EXPECT_FALSE(Has(ids, 4101));   // the placeholder gave way

  // The period label that window 0's title drew: the period menu.
  {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, 800, 600);
    CBitmap* old = dc.SelectObject(&bmp);
    u.DrawWindowTitle(&dc, 0, 0);
    dc.SelectObject(old);
    const RECT label = u.m_rcPeriodLabel;
    ASSERT_GT(label.right, label.left);
    const POINT at{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    const std::vector<UINT> periods = RightDrag(u, at, at);
    EXPECT_EQ(5, u.m_nMenuShown);
    EXPECT_TRUE(Has(periods, kCmdPeriodSettings));
    EXPECT_TRUE(Has(periods, kCmdPeriodChartPointFigure));
    EXPECT_FALSE(Has(periods, 4101));
  }
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(472));
  PrepareFxtMenu(menu.GetSubMenu(8), 8, true);
  EXPECT_EQ(std::vector<UINT>{33256}, MenuIds(menu.GetSubMenu(8)->GetSafeHmenu()));
  struct Text {
    int position;
    const char* edit;
    const char* remove;
  } texts[] = {{100, "修改专家系统公式\tAlt+S", "删除专家系统指示\tDel"}, {101, "修改五彩K线公式\tAlt+S", "删除五彩K线\tDel"}};
  for (const Text& t : texts) {
    CMenu fresh;
    ASSERT_TRUE(fresh.LoadMenu(472));
    CMenu* sub = fresh.GetSubMenu(2);
    PrepareFxtMenu(sub, t.position, false);
    char text[80] = {};
    sub->GetMenuString(0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(ToTradStr(t.remove), text);
    EXPECT_EQ(33259u, sub->GetMenuItemID(0));
    sub->GetMenuString(33255, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(ToTradStr(t.edit), text);
    EXPECT_FALSE(Has(MenuIds(sub->GetSafeHmenu()), 33254));
  }
  // A locked user line: "解锁画线" and no delete.
  auto lineMenu = [](bool locked) {
    CMenu menu;
    EXPECT_TRUE(menu.LoadMenu(472));
    CMenu* sub = menu.GetSubMenu(6);
    PrepareFxtMenu(sub, 6, false, locked);
    std::vector<std::string> out;
    for (int i = 0; i < sub->GetMenuItemCount(); ++i) {
      char text[80] = {};
      sub->GetMenuString(i, text, sizeof text, MF_BYPOSITION);
      out.push_back(text);
    }
    return out;
  };
  const std::vector<std::string> plain = lineMenu(false);
  ASSERT_EQ(3u, plain.size());
  EXPECT_EQ(std::string(ToTradStr("锁定画线")), plain[2]);
  const std::vector<std::string> locked = lineMenu(true);
  ASSERT_EQ(2u, locked.size());
  EXPECT_EQ(std::string(ToTradStr("编辑画线")), locked[0]);
  EXPECT_EQ(std::string(ToTradStr("解锁画线")), locked[1]);
  struct Area {
    int window, kind;
    const char* name;
    bool system;
    int want;
  } areas[] = {
      {0, kFxtKLine, "STANDK", false, 1}, {0, kFxtKLine, "OVERLAPK", false, 7},
      {1, kFxtKLine, "STANDK", false, 2}, {0, kFxtExpert, "", true, 100},
      {0, kFxtColorK, "", true, 101},     {0, kFxtExpert, "", false, 2},
      {1, kFxtTechnical, "MACD", false, 2}, {0, kFxtGbbq, "", false, 1},
      {0, kFxtThunder, "", false, 2},     {0, 30, "", false, 6},
  };
  for (const Area& a : areas) EXPECT_EQ(a.want, FxtMenuAreaOf(a.window, a.kind, a.name, a.system)) << a.kind << a.name;
}

// Windows opened take their saved names, closed ones go on the ring, newest first.
TEST_F(FxtMenu, WindowCountAndTheRingOfClosedIndicators) {
  Unit& u = Make({"MACD", "KDJ", "RSI"});
  ASSERT_EQ(4, u.m_nWindows);
  u.UnitProc(kCmdWindowCount, 1, 0);
  EXPECT_EQ(1, u.m_nWindows);
  EXPECT_EQ(3, u.m_nClosedCount);
  EXPECT_STREQ("RSI", u.m_szNames[3]);
  EXPECT_EQ(1, UserSettings.ZBWINNUM[ft::kNoViewClass]);
  u.UnitProc(kCmdWindowCount, 3, 0);
  EXPECT_EQ((std::vector<std::string>{"MA", "MACD", "KDJ"}), u.WindowNames());
  EXPECT_EQ(3, u.m_nClosedCount);   // saved names, the ring untouched
  // A name that no longer names an indicator: the newest closed one.
  std::snprintf(u.m_szNames[3], kFxtNameSize, "NOSUCH");
  u.UnitProc(kCmdWindowCount, 4, 0);
  EXPECT_EQ("MACD", u.WindowNames()[3]);   // pushed RSI, KDJ, MACD: MACD newest
  EXPECT_EQ(2, u.m_nClosedCount);
  for (int i = 0; i < 20; ++i) u.PushClosedIndicator(i);
  EXPECT_EQ(kFxtClosedRing, u.m_nClosedCount);
  EXPECT_EQ(19, u.PopClosedIndicator());
}

// A double click on window 2 of three shows the main chart and that indicator; again, all three.
TEST_F(FxtMenu, DoubleClickTogglesTwoWindows) {
  Unit& u = Make({"MACD", "KDJ"});
  ASSERT_EQ(3, u.m_nWindows);
  const int y2 = (u.m_Win[2].plot.top + u.m_Win[2].plot.bottom) / 2;
  u.UnitProc(515, 0, MAKELPARAM(300, y2));
  EXPECT_EQ(2, u.m_nWindows);
  EXPECT_EQ("KDJ", u.WindowNames()[1]);
  EXPECT_GT(u.m_Win[1].rect.bottom - u.m_Win[1].rect.top, 200);
  const int y1 = (u.m_Win[1].plot.top + u.m_Win[1].plot.bottom) / 2;
  u.UnitProc(515, 0, MAKELPARAM(300, y1));
  EXPECT_EQ(3, u.m_nWindows);
  EXPECT_EQ((std::vector<std::string>{"MA", "MACD", "KDJ"}), u.WindowNames());
  EXPECT_EQ(0, u.m_bZoomed);
  // Two windows only: nothing to toggle.
  Unit& two = Make({"MACD"});
  const int y = (two.m_Win[1].plot.top + two.m_Win[1].plot.bottom) / 2;
  two.UnitProc(515, 0, MAKELPARAM(300, y));
  EXPECT_EQ(2, two.m_nWindows);
  EXPECT_EQ(0, two.m_bZoomed);
}

// A security bound to a template (market and code exactly, the name in any case) shows it each
// time; another security gets its class's windows back; a binding to a missing template undoes.
TEST_F(FxtMenu, BoundTemplateComesBackAndIsUndone) {
  g_FxtTemplates = {Template("Trend", {"", "RSI", "KDJ", "DMI"}, 4)};
  TemplateBinding b{};
  b.nMarket = 1;
  std::snprintf(b.code, sizeof b.code, "600000");
  std::snprintf(b.templateName, sizeof b.templateName, "TREND");
  g_TemplateBindings.entry[g_TemplateBindings.count++] = b;
  Unit& u = Make({"MACD"});
  ASSERT_EQ(2, u.m_nWindows);
  struct Step {
    short market;
    const char* code;
    int windows;
    std::vector<std::string> names;
  } steps[] = {
      {1, "600000", 4, {"MA", "RSI", "KDJ", "DMI"}},
      {0, "600000", 2, {"MA", "MACD"}},    // another market
      {1, "6000001", 2, {"MA", "MACD"}},   // not the same code
      {1, "600000", 4, {"MA", "RSI", "KDJ", "DMI"}},
  };
  for (const Step& s : steps) {
    stock_.nMarket = s.market;
    std::snprintf(stock_.Code, sizeof stock_.Code, "%s", s.code);
    u.m_pStock = &stock_;
    u.ApplyBoundTemplate();
    EXPECT_EQ(s.windows, u.m_nWindows) << s.market << s.code;
    EXPECT_EQ(s.names, u.WindowNames()) << s.market << s.code;
  }
  EXPECT_EQ(0, u.m_nTemplate[1]);
  // The class keeps its own names while the template shows.
  EXPECT_STREQ("MACD", u.m_szNamesBeforeTemplate[1]);
  std::snprintf(g_TemplateBindings.entry[0].templateName, 32, "Gone");
  u.ApplyBoundTemplate();
  EXPECT_EQ(2, u.m_nWindows);
  EXPECT_EQ(0, u.m_bTemplateApplied);
  EXPECT_EQ(2, UserSettings.ZBWINNUM[ft::kNoViewClass]);
}

// A security of another layout class: the unit's windows, count and system formulas go into the
// old class's tables, the new class's come in (overlays dropped); back again, the old return. A
// binding decides alone; the same class, or a unit of its own layout, only undoes.
TEST_F(FxtMenu, LayoutClassChangeSavesAndLoadsTheClassTables) {
  constexpr int kOther = 5;
  const tag_INDEXINFO* colorK = nullptr;
  for (int i = 0; i < g_pCalcInterface->GetIndexNum(kFxtColorK) && !colorK; ++i)
    colorK = g_pCalcInterface->GetIndexInfo(kFxtColorK, i);
  ASSERT_NE(nullptr, colorK);
  UserSettings.LastKLine[ft::kNoViewClass][0] = UserSettings.LastExp[ft::kNoViewClass][0] = 0;
  Unit& u = Make({"MACD", "KDJ"});
  ft::SetClass(kOther, "BOLL", {"RSI"});
  std::snprintf(UserSettings.LastKLine[kOther], kZbNameSize, "%s", colorK->acName);
  UserSettings.LastExp[kOther][0] = 0;
  u.UnitProc(kCmdWindowCount, 2, 0);            // the unit's own change: MA, MACD
  std::snprintf(u.m_szNames[2], kFxtNameSize, "WR");   // a saved name of a closed window
  ASSERT_EQ(0, u.Kinds());

  u.SecurityChange(kOther);
  EXPECT_EQ(kOther, u.m_nLayoutClass);
  EXPECT_EQ((std::vector<std::string>{"BOLL", "RSI"}), u.WindowNames());
  EXPECT_EQ(1, u.Kinds());                      // the class's colour K-line
  EXPECT_EQ(2, UserSettings.ZBWINNUM[ft::kNoViewClass]);
  EXPECT_STREQ("MACD", UserSettings.FavUseZb[ft::kNoViewClass][0]);
  EXPECT_STREQ("WR", UserSettings.FavUseZb[ft::kNoViewClass][1]);
  EXPECT_STREQ("", UserSettings.LastKLine[ft::kNoViewClass]);

  u.UnitProc(kCmdWindowCount, 3, 0);
  u.SecurityChange(ft::kNoViewClass);
  EXPECT_EQ((std::vector<std::string>{"MA", "MACD"}), u.WindowNames());
  EXPECT_EQ(0, u.Kinds());                      // neither formula: both gone
  EXPECT_EQ(3, UserSettings.ZBWINNUM[kOther]);
  EXPECT_STREQ(colorK->acName, UserSettings.LastKLine[kOther]);   // the class names untouched

  // The same class again: nothing saved, the windows as they are.
  UserSettings.ZBWINNUM[ft::kNoViewClass] = 7;
  u.SecurityChange(ft::kNoViewClass);
  EXPECT_EQ(2, u.m_nWindows);
  EXPECT_EQ(7, UserSettings.ZBWINNUM[ft::kNoViewClass]);
  UserSettings.ZBWINNUM[ft::kNoViewClass] = 2;

  // A bound security of another class takes its template over that class's windows.
  g_FxtTemplates = {Template("Trend", {"", "DMI", "KDJ"}, 4)};
  TemplateBinding b{};
  b.nMarket = 1;
  std::snprintf(b.code, sizeof b.code, "600000");
  std::snprintf(b.templateName, sizeof b.templateName, "trend");
  g_TemplateBindings.entry[g_TemplateBindings.count++] = b;
  u.SecurityChange(kOther);
  EXPECT_EQ((std::vector<std::string>{"BOLL", "DMI", "KDJ"}), u.WindowNames());
  EXPECT_EQ(1, u.m_bTemplateApplied);
  EXPECT_STREQ("RSI", u.m_szNamesBeforeTemplate[1]);
  // Leaving it for an unbound security of the first class: the class's own windows are saved, not
  // the template's.
  std::snprintf(stock_.Code, sizeof stock_.Code, "600036");
  u.SecurityChange(ft::kNoViewClass);
  EXPECT_EQ(0, u.m_bTemplateApplied);
  EXPECT_EQ((std::vector<std::string>{"MA", "MACD"}), u.WindowNames());
  EXPECT_STREQ("RSI", UserSettings.FavUseZb[kOther][0]);
  EXPECT_EQ(3, UserSettings.ZBWINNUM[kOther]);

  // A unit of its own layout (type 14) changes class without taking the class's windows.
  Unit& own = Make({"MACD"});
  own.m_bIndependent = 1;
  own.SecurityChange(kOther);
  EXPECT_EQ(kOther, own.m_nLayoutClass);
  EXPECT_EQ(0, own.UnitProc(kCmdLayoutClass, ft::kNoViewClass, 0));
}

// 5098: the chart's state for outside modules, with the last bar's time and close.
TEST_F(FxtMenu, ChartStateDescribesTheChart) {
  std::snprintf(stock_.Name, sizeof stock_.Name, "%s", "浦江銀行");
  stock_.nType = 3;
  Unit& u = Make({"MACD"}, 40);
  FxtChartStateRecord rec;
  std::memset(&rec, 0x5A, sizeof rec);
  u.UnitProc(kUmChartState, reinterpret_cast<WPARAM>(&rec), 0);
  EXPECT_EQ(u.m_nPeriod, +rec.period);
  EXPECT_EQ(u.m_nShown, +rec.shownCount);
  EXPECT_EQ(0, +rec.securityIndex);
  EXPECT_EQ(1, +rec.market);
  EXPECT_STREQ("600000", rec.code);
  EXPECT_STREQ("浦江銀行", rec.name);
  EXPECT_EQ(2, +rec.decimals);
  EXPECT_EQ(1, +rec.typeThree);
  EXPECT_EQ(0, +rec.nextBarDate);
  const BarRecord last = u.Bars()[u.m_nLoaded - 1];
  EXPECT_FLOAT_EQ(last.fClose, +rec.lastClose);
  tag_NTime t{};
  std::memcpy(&t, rec.lastTime, sizeof t);
  EXPECT_EQ(last.lDate, t.year * 10000L + t.month * 100 + t.day);
  for (BYTE b : rec.reserved108) ASSERT_EQ(0, b);
  // Without bars: no time and no close.
  u.ResetBars();
  u.UnitProc(kUmChartState, reinterpret_cast<WPARAM>(&rec), 0);
  EXPECT_EQ(0.0f, +rec.lastClose);
  EXPECT_EQ(0, rec.lastTime[0] | rec.lastTime[1]);
}

// 2239: the shared next-bar time one bar further, by period and sessions.
TEST(FxtNextBar, AdvancesOneBarOfThePeriod) {
  const SessionTable home{{{570, 690}, {780, 900}, {0, 0}, {0, 0}}};
  const SessionTable night{{{540, 615}, {630, 690}, {810, 900}, {1260, 1380}}};
  struct Case {
    const char* what;
    int period;
    const SessionTable* t;
    BOOL extended, hasBars;
    int lastMinutes;
    LONG date, seconds, wantDate, wantSeconds;
  } cases[] = {
      {"day: next weekday", hisperiod::kDay, &home, FALSE, TRUE, 0, 20261231, 0, 20270101, 0},
      {"day: Friday to Monday", hisperiod::kWeek, &home, FALSE, FALSE, 0, 20261225, 0, 20261228, 0},
      {"no sandbox date", hisperiod::kDay, &home, FALSE, TRUE, 0, 0, 0, 0, 0},
      {"5 min inside a session", hisperiod::kMin5, &home, FALSE, TRUE, 600, 20261231, 36000, 20261231, 605 * 60},
      {"60 min to the session's close", hisperiod::kMin60, &home, FALSE, TRUE, 630, 20261231, 37800, 20261231, 690 * 60},
      {"first session's end", hisperiod::kMin5, &home, FALSE, TRUE, 690, 20261231, 690 * 60, 20261231, 785 * 60},
      {"in the break", hisperiod::kMin15, &home, FALSE, TRUE, 690, 20261231, 700 * 60, 20261231, 795 * 60},
      {"third session's end", hisperiod::kMin5, &night, TRUE, TRUE, 900, 20261231, 900 * 60, 20261231, 1265 * 60},
      {"second session's end", hisperiod::kMin5, &night, TRUE, TRUE, 690, 20261231, 690 * 60, 20261231, 815 * 60},
      {"extended counts on from the bar", hisperiod::kMin15, &night, TRUE, TRUE, 600, 20261231, 600 * 60, 20261231, 615 * 60},
      {"past the last session", hisperiod::kMin5, &home, FALSE, TRUE, 900, 20261225, 900 * 60, 20261228, 575 * 60},
      {"time unset", hisperiod::kMin1, &home, FALSE, TRUE, 900, 20261231, 0, 20270101, 571 * 60},
      {"minutes without bars", hisperiod::kMin5, &home, FALSE, FALSE, 0, 20261231, 36000, 20261231, 36000},
      {"second periods", hisperiod::kSec5, &home, FALSE, TRUE, 600, 20261231, 36000, 20261231, 36000},
  };
  for (const Case& c : cases) {
    LONG date = c.date, seconds = c.seconds;
    AdvanceNextBarTime(&date, &seconds, c.period, *c.t, c.extended, c.hasBars, c.lastMinutes);
    EXPECT_EQ(c.wantDate, date) << c.what;
    EXPECT_EQ(c.wantSeconds, seconds) << c.what;
  }
}

// The chart advances the shared date on 2239 and publishes it with its state.
TEST_F(FxtMenu, NextBarDateAdvancedAndPublished) {
  const CalcCmdState saved = g_CalcCmdState;
  Unit& u = Make({"MACD"}, 40);
  ASSERT_TRUE(hisperiod::IsDay(u.m_nPeriod));
  g_CalcCmdState.lSandboxDate = 20261225;
  u.UnitProc(kUmBroadcast2239, 0, 0);
  EXPECT_EQ(20261228, g_CalcCmdState.lSandboxDate);
  FxtChartStateRecord rec{};
  u.UnitProc(kUmChartState, reinterpret_cast<WPARAM>(&rec), 0);
  EXPECT_EQ(20261228, +rec.nextBarDate);
  g_CalcCmdState = saved;
}

// The breakout question is asked until it is answered Yes once; No leaves the chart as it was.
TEST_F(FxtMenu, BreakoutQuestionUntilYesOnce) {
  static std::vector<int> asked;
  static int answer = IDNO;
  asked.clear();
  QelSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT type) {
    asked.push_back(static_cast<int>(type));
    return answer;
  });
  UserSettings.IsTokenShow[kFxtTokenBreakLines] = 0;
  Unit& u = Make({"MACD"});
  u.m_Quote.fHigh = 12.5f;
  u.m_Quote.fLow = 9.5f;
  u.UnitProc(kUmCommand, kCmdBreakoutFirst, 0);
  EXPECT_EQ(1u, asked.size());
  EXPECT_EQ(0, u.m_nSelAlert);
  EXPECT_LT(u.m_fAlertUpper, 0.0001f);
  answer = IDYES;
  u.UnitProc(kUmCommand, kCmdBreakoutFirst + 1, 0);
  EXPECT_EQ(2u, asked.size());
  EXPECT_EQ(2, u.m_nSelAlert);
  EXPECT_FLOAT_EQ(9.5f, u.m_fAlertLower);
  answer = IDNO;
  u.UnitProc(kUmCommand, kCmdBreakoutFirst, 0);
  EXPECT_EQ(2u, asked.size());   // not asked again
  EXPECT_EQ(1, u.m_nSelAlert);
  EXPECT_FLOAT_EQ(12.5f, u.m_fAlertUpper);
  u.m_pStock = nullptr;
  EXPECT_EQ(0, u.BreakoutLineCommand(0));
  UserSettings.IsTokenShow[kFxtTokenBreakLines] = 0;
  QelSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return IDOK; });
}

// The period stays during a replay and for a type past the table's.
TEST_F(FxtMenu, PeriodChangeRefusedInReplayAndPast24) {
  Unit& u = Make({"MACD"});
  const int period = u.m_nPeriod;
  const int other = g_PeriodTable[0].type == period ? g_PeriodTable[1].type : g_PeriodTable[0].type;
  u.m_bReplay = 1;
  u.UnitProc(1124, static_cast<WPARAM>(other), 0);
  EXPECT_EQ(period, u.m_nPeriod);
  EXPECT_EQ(200, u.m_nLoaded);
  u.m_bReplay = 0;
  u.UnitProc(1124, 25, 0);
  EXPECT_EQ(period, u.m_nPeriod);
  EXPECT_EQ(200, u.m_nLoaded);
}

// A formula flagged as not compiled is refused without a message; the same expert system chosen
// again keeps one expert slot.
TEST_F(FxtMenu, ChoosersRefuseFlaggedFormulasAndKeepOneExpert) {
  static int boxes = 0;
  boxes = 0;
  QelSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) {
    ++boxes;
    return IDOK;
  });
  Unit& u = Make({"MACD"});
  u.m_nSelWindow = 1;
  const int kdj = g_pCalcInterface->GetIndexNo(kFxtTechnical, "KDJ");
  ASSERT_GE(kdj, 0);
  auto* info = const_cast<tag_INDEXINFO*>(g_pCalcInterface->GetIndexInfo(kFxtTechnical, kdj));
  ASSERT_NE(nullptr, info);
  const DWORD flags = info->dwFlags;
  info->dwFlags |= IOF_COMPILEFAIL;
  u.chosen = kdj;
  u.UnitProc(kCmdWindowIndicator, kCmdChooseSub, 0);
  EXPECT_EQ("MACD", u.WindowNames()[1]);
  info->dwFlags = flags;
  u.UnitProc(kCmdWindowIndicator, kCmdChooseSub, 0);
  EXPECT_EQ("KDJ", u.WindowNames()[1]);
  EXPECT_EQ(0, boxes);
  // Window 0 selected: the main chart's chooser.
  u.m_nSelWindow = 0;
  u.chooserKinds.clear();
  u.UnitProc(kCmdWindowIndicator, kCmdSubIndicatorMain, 0);
  EXPECT_EQ(std::vector<int>{kFxtTechnical}, u.chooserKinds);
  const tag_INDEXINFO* expert = g_pCalcInterface->GetIndexInfo(kFxtExpert, 0);
  if (expert) {
    u.chosen = 0;
    u.UnitProc(kCmdMainIndicator, kCmdChooseExpert, 0);
    u.UnitProc(kCmdMainIndicator, kCmdChooseExpert, 0);
    int experts = 0;
    for (int i = 0; i < u.m_Win[0].count; ++i) experts += u.m_Win[0].ind[i] && u.m_Win[0].ind[i]->kind == kFxtExpert;
    EXPECT_EQ(1, experts);
  }
  QelSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return IDOK; });
}

// "当前组合另存为模板" (1155): the chart's windows saved as a template through the dialog, kept by
// the program-wide table and its file.
TEST_F(FxtMenu, SaveAsTemplateStoresTheChartsWindows) {
  Unit& u = Make({"MACD", "KDJ"});
  QelCtlTest::Scope scope;
  scope.AnswerDialog(kIndexTemplateTemplate, [](CWnd* w) {
    auto* d = static_cast<CIndexTemplateDlg*>(w);
    d->GetDlgItem(CIndexTemplateDlg::kIdName)->SetWindowText(ToTradStr("双指标"));
    d->CheckDlgButton(CIndexTemplateDlg::kIdPeriod, BST_CHECKED);
    d->OnSaveOrRename();
  });
  EXPECT_EQ(1, u.UnitProc(kCmdSaveTemplate, 0, 0));
  ASSERT_EQ(1u, g_FxtTemplates.size());
  const FxtLayoutRecord& t = g_FxtTemplates[0];
  EXPECT_STREQ("双指标", t.head);
  EXPECT_EQ(3, +t.windows);
  EXPECT_EQ(u.m_nPeriod, +t.period);
  EXPECT_STREQ("MACD", t.names[1]);
  EXPECT_STREQ("KDJ", t.names[2]);
}

// The common-indicator list fills the sub-chart group of the menu after its choosers (at most
// 22 entries, 33996 on); an entry places its indicator in the selected window, one outside the
// list or unknown to the engine changes nothing.
TEST_F(FxtMenu, CommonIndicatorsFillTheSubChartGroupAndArePlaced) {
  UserSettingsRec& s = UserSettings;
  const UserSettingsRec saved = s;
  s.nOftenUseZb = 30;
  for (int i = 0; i < 30; ++i) std::snprintf(s.OftenUseZb[i], kZbNameSize, "ZB%02d", i);
  std::snprintf(s.OftenUseZb[0], kZbNameSize, "KDJ");
  std::snprintf(s.OftenUseZb[1], kZbNameSize, "NOSUCHZB");
  std::memset(s.OftenUseZb[2], 'R', kZbNameSize);   // a full field: no terminator inside
  {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(472));
    CMenu* sub = menu.GetSubMenu(0);
    PrepareFxtMenu(sub, 0, false);
    CMenu* group = sub->GetSubMenu(2);
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(34020u, group->GetMenuItemID(0));
    EXPECT_EQ(34019u, group->GetMenuItemID(1));
    for (int i = 0; i < 22; ++i) EXPECT_EQ(kCmdCommonFirst + static_cast<UINT>(i), group->GetMenuItemID(2 + i)) << i;
    EXPECT_FALSE(Has(MenuIds(group->GetSafeHmenu()), kCmdCommonFirst + 22));
    char text[64] = {};
    group->GetMenuString(kCmdCommonFirst, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ("KDJ", text);
    group->GetMenuString(kCmdCommonFirst + 2, text, sizeof text, MF_BYCOMMAND);
    EXPECT_EQ(std::string(kZbNameSize, 'R'), text);
  }
  // The main chart's menu has no sub-chart group; nothing is put in.
  {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(472));
    PrepareFxtMenu(menu.GetSubMenu(1), 1, false);
    EXPECT_FALSE(Has(MenuIds(menu.GetSubMenu(1)->GetSafeHmenu()), kCmdCommonFirst));
  }

  Unit& u = Make({"MACD"});
  u.m_nSelWindow = 1;
  auto names = [&u] {
    std::vector<std::string> out;
    for (int i = 0; i < u.m_Win[1].count; ++i)
      if (u.m_Win[1].ind[i]) out.push_back(u.m_Win[1].ind[i]->name);
    return out;
  };
  const std::vector<std::string> before = names();
  ASSERT_EQ(std::vector<std::string>{"MACD"}, before);
  for (UINT id : {kCmdCommonFirst + 1, kCmdCommonFirst + 21}) {   // unknown; a name of no formula
    u.UnitProc(kCmdWindowIndicator, id, 0);
    EXPECT_EQ(before, names()) << id;
  }
  s.nOftenUseZb = 3;
  u.UnitProc(kCmdWindowIndicator, kCmdCommonFirst + 5, 0);   // past the list
  EXPECT_EQ(before, names());
  u.UnitProc(kCmdWindowIndicator, kCmdCommonFirst, 0);
  EXPECT_EQ((std::vector<std::string>{"MACD", "KDJ"}), names());
  EXPECT_TRUE(u.chooserKinds.empty());   // no chooser was opened
  s = saved;
}

// 6065: the tradable indicators' chooser; the chosen one replaces the main indicator only once
// its run window accepted it for the chart's security and period.
TEST_F(FxtMenu, IndicatorTradingReplacesTheMainIndicatorWhenAccepted) {
  Unit& u = Make({"MACD"});
  const std::string before = u.WindowNames()[0];
  // A main-chart formula other than the one shown.
  int kdj = -1;
  std::string name;
  for (int i = 0; i < g_pCalcInterface->GetIndexNum(kFxtTechnical) && kdj < 0; ++i) {
    const tag_INDEXINFO* info = g_pCalcInterface->GetIndexInfo(kFxtTechnical, i);
    if (!info || !(info->dwDrawFlags & IDF_MAIN)) continue;
    name.assign(info->acName, strnlen(info->acName, sizeof info->acName));
    if (name != before) kdj = i;
  }
  ASSERT_GE(kdj, 0);
  // Cancelled: nothing opened.
  u.UnitProc(kUmTrainingTool, 0, 0);
  EXPECT_EQ(std::vector<int>{2}, u.chooserModes);
  EXPECT_TRUE(u.runs.empty());
  u.chosen = kdj;
  EXPECT_EQ(1, u.UnitProc(kUmTrainingTool, 0, 0));
  ASSERT_EQ(1u, u.runs.size());
  EXPECT_EQ(&main_, u.runs[0].mainWnd);
  EXPECT_EQ(0, u.runs[0].gpIndex);
  EXPECT_EQ(u.m_nPeriod, u.runs[0].period);
  EXPECT_EQ(name, u.runs[0].indicator);
  EXPECT_EQ(before, u.WindowNames()[0]);   // refused: the chart keeps its indicator
  u.acceptRun = TRUE;
  u.UnitProc(kUmTrainingTool, 0, 0);
  EXPECT_EQ(name, u.WindowNames()[0]);
  EXPECT_EQ(std::vector<int>(3, kFxtTechnical), u.chooserKinds);
}

// 1144: the marked interval's bars reach the deep-data module as the engine's 35-byte records
// with the security, its name, the main window and the period; the traditional edition refuses.
TEST_F(FxtMenu, PatternSelectionHandsTheIntervalToTheDeepDataModule) {
  struct Seen {
    int kind, where, size, period;
    const StockInfo* security;
    std::string name;
    HWND wnd;
    std::vector<CalcBarRecord> records;
  };
  static std::vector<Seen> seen;
  seen.clear();
  static int boxes = 0;
  boxes = 0;
  QelSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) {
    ++boxes;
    return IDOK;
  });
  const auto saved = g_ModuleEntry.pQelDeep_Data;
  g_ModuleEntry.pQelDeep_Data = [](int kind, int where, const StockInfo* security, const char* name, void* buffer,
                                   int* size, HWND wnd, int period) {
    Seen s{kind, where, *size, period, security, name ? name : "", wnd, {}};
    s.records.resize(static_cast<size_t>(*size) / sizeof(CalcBarRecord));
    std::memcpy(s.records.data(), buffer, s.records.size() * sizeof(CalcBarRecord));
    seen.push_back(s);
    return 1;
  };
  std::snprintf(stock_.Name, sizeof stock_.Name, "%s", "浦江銀行");
  Unit& u = Make({"MACD"}, 60);
  const int tradEdition = g_bTradEdition;
  g_bTradEdition = 1;
  u.m_nIntervalMark[0] = 14;
  u.m_nIntervalMark[1] = 10;
  EXPECT_EQ(1, u.UnitProc(kCmdPatternMatch, 0, 0));
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(1, boxes);
  g_bTradEdition = 0;
  // Marks in either order, the edges' bars included; the interval ending at the last bar too.
  struct Case {
    int a, b, first, count;
  } cases[] = {{14, 10, 10, 5}, {10, 10, 10, 1}, {55, 59, 55, 5}};
  for (const Case& c : cases) {
    seen.clear();
    u.m_nIntervalMark[0] = c.a;
    u.m_nIntervalMark[1] = c.b;
    EXPECT_EQ(1, u.UnitProc(kCmdPatternMatch, 0, 0));
    ASSERT_EQ(1u, seen.size()) << c.a;
    const Seen& s = seen[0];
    EXPECT_EQ(1, s.kind);
    EXPECT_EQ(+stock_.nMarket, s.where);
    EXPECT_EQ(&stock_, s.security);
    EXPECT_EQ("浦江銀行", s.name);
    EXPECT_EQ(main_.GetSafeHwnd(), s.wnd);
    EXPECT_EQ(u.m_nPeriod, s.period);
    ASSERT_EQ(c.count * 35, s.size);
    ASSERT_EQ(static_cast<size_t>(c.count), s.records.size());
    for (int i = 0; i < c.count; ++i) {
      const BarRecord bar = u.Bars()[c.first + i];
      const tag_NTime t = s.records[i].time;
      EXPECT_EQ(bar.lDate, t.year * 10000L + t.month * 100 + t.day) << i;
      EXPECT_FLOAT_EQ(bar.fClose, +s.records[i].fClose);
    }
  }
  // No marked interval: nothing handed over.
  seen.clear();
  u.m_nIntervalMark[0] = u.m_nIntervalMark[1] = -1;
  u.UnitProc(kCmdPatternMatch, 0, 0);
  EXPECT_TRUE(seen.empty());
  g_bTradEdition = tradEdition;
  g_ModuleEntry.pQelDeep_Data = saved;
  QelSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return IDOK; });
}

// 33697..33699: a chart order on a tradable market once a trading account is logged in; the
// confirmation's quantity goes with the line the next click drops into the order table.
TEST_F(FxtMenu, ChartOrderLineAfterTheConfirmation) {
  static std::vector<UINT> boxes;
  boxes.clear();
  QelSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT type) {
    boxes.push_back(type);
    return IDOK;
  });
  static int status = 0;
  status = 0;
  const auto savedStatus = g_ModuleEntry.pJelk_GetJyStatus;
  const auto savedDo = g_ModuleEntry.pJelk_DoBrannokGN;
  g_ModuleEntry.pJelk_GetJyStatus = [](char*, int*, int) { return status; };
  g_ModuleEntry.pJelk_DoBrannokGN = [](int, const void*, int, void*, int*, int) { return 0; };
  Unit& u = Make({"MACD"});
  u.m_Quote.fNow = 10.0f;
  // Shanghai is not a chart-order market: nothing asked.
  EXPECT_EQ(1, u.BreakoutLineCommand(3));
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(u.orderKinds.empty());
  stock_.nMarket = 5;
  // Not logged in: the refusal, no confirmation.
  EXPECT_EQ(1, u.BreakoutLineCommand(3));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_TRUE(u.orderKinds.empty());
  status = JELK_STATUS_LOGGED_IN;
  // Cancelled: no line.
  u.BreakoutLineCommand(2);
  EXPECT_EQ(std::vector<int>{1}, u.orderKinds);
  EXPECT_EQ(FXT_UNIT::kNoOrderDrag, u.m_nOrderDrag);
  // Confirmed for 7 lots: sell to open follows the pointer, a click places it.
  u.orderLots = 7;
  u.UnitProc(kUmCommand, kCmdBreakoutFirst + 3, 0);
  EXPECT_EQ(2, u.orderKinds.back());
  EXPECT_EQ(-1, u.m_nOrderDrag);
  const int x = u.X(150), y = u.m_Win[0].plot.top + 40;
  u.UnitProc(512, 0, MAKELPARAM(x, y));
  u.UnitProc(513, 0, MAKELPARAM(x, y));
  u.UnitProc(514, 0, MAKELPARAM(x, y));
  EXPECT_EQ(FXT_UNIT::kNoOrderDrag, u.m_nOrderDrag);
  ChartOrderGroup* g = g_ChartOrderTable.Find(5, stock_.Code);
  ASSERT_NE(nullptr, g);
  ASSERT_EQ(1, +g->nCount);
  const ChartOrderItem item = g->items[0];
  EXPECT_EQ(kChartOrderSellOpen, item.cKind);
  EXPECT_EQ(7, +item.nQuantity);
  EXPECT_NEAR(u.YToValue(0, y), item.dPrice, 0.01);
  g_ChartOrderTable.Remove(5, stock_.Code, 0);
  g_ModuleEntry.pJelk_GetJyStatus = savedStatus;
  g_ModuleEntry.pJelk_DoBrannokGN = savedDo;
  QelSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return IDOK; });
}
