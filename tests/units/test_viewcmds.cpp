// The analysis views' commands: chart commands reach the active unit of their kind only, the
// price adjustment toggles and tells every placed K-line unit, the automatic overlays need no
// other active kind, the locked end date at the trading date locks nothing, and the template
// bindings refuse a 201st security and compact when one is removed; the display settings reach
// every open analysis view, the commands on the current security and the marks.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "platform/ctl/ctltest.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wndtest.h"
#include "sectors/blocks/blockcache.h"
#include "tests/common/resourcelib.h"
#include "tests/datastore/datastore_fixture.h"
#include "toolkit/tradedatepickdlg.h"
#include "units/chartshared.h"
#include "units/comview.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"
#include "units/unitview.h"
#include "units/viewmanager.h"

namespace {

struct Call {
  int slot;
  UINT msg;
  WPARAM w;
  LPARAM l = 0;
};

class CRecUnit : public CUnitBase {
 public:
  CRecUnit(int slot, std::vector<Call>* log) : CUnitBase(nullptr), m_slot(slot), m_log(log) {}
  LRESULT UnitProc(UINT m, WPARAM w, LPARAM l) override {
    m_log->push_back({m_slot, m, w, l});
    return 1;
  }
  int GetPeriodIndex() const override { return 5; }
  int m_slot;
  std::vector<Call>* m_log;
};

class CCmdView : public CUnitView {
 public:
  CCmdView() : CUnitView(TRUE) {}
  ~CCmdView() override { DeleteAllUnits(); }
  void OnDraw(CDC*) override {}
  int GetCurrentSecurity() override { return gp; }
  void Fill(std::initializer_list<int> kinds) {
    int i = 0;
    for (int k : kinds) {
      m_Slots.pUnit[i] = new CRecUnit(i, &log);
      m_nUnitType[i] = static_cast<short>(k);
      m_rcUnit[i].SetRect(0, 0, 100, 100);
      ++i;
    }
    m_Slots.nCount = static_cast<short>(i);
  }
  std::vector<Call> Of(UINT msg) const {
    std::vector<Call> out;
    for (const Call& c : log)
      if (c.msg == msg) out.push_back(c);
    return out;
  }
  std::vector<Call> log;
  int gp = -1;
};

TEST(ViewCommands, ChartCommandsReachTheActiveUnitOfTheirKindOnly) {
  struct Case {
    int active;        // slot: 0 K-line, 1 intraday, 2 quote grid
    UINT command;
    UINT msg;          // what the active unit gets, 0 nothing
    WPARAM w;
  } cases[] = {
      {0, 4063, 1145, 3},   {1, 4063, 0, 0},         // three windows: K-line only
      {0, 33256, 1143, 0},  {0, 919, 1143, 1},       // interval statistics
      {1, 33256, kUmZstIntervalStat, 0},             // ... of the intraday chart
      {1, 33180, 1127, 0},  {2, 33180, 0, 0},        // overlays: either chart
      {0, 22212, 1148, 2},  {2, 22212, 0, 0},        // axis scale
      {0, 34020, 1129, 34020},                       // a sub-indicator
      {0, 918, kUmKeyDown, 9}, {1, 918, kUmKeyDown, 9},
      {1, 35400, 1180, 0},  {0, 35400, 0, 0},        // intraday indicator choice
  };
  for (const Case& c : cases) {
    CCmdView v;
    v.Fill({1, 0, 8});
    v.m_nActiveUnit = c.active;
    v.OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr);
    SCOPED_TRACE(c.command);
    if (c.msg == 0) {
      EXPECT_TRUE(v.log.empty());
      continue;
    }
    ASSERT_EQ(1u, v.log.size());
    EXPECT_EQ(c.active, v.log[0].slot);
    EXPECT_EQ(c.msg, v.log[0].msg);
    EXPECT_EQ(c.w, v.log[0].w);
  }
  // A removed K-line unit is no K-line unit.
  CCmdView v;
  v.Fill({1});
  v.m_bRemoved[0] = 1;
  v.OnCmdMsg(4063, CN_COMMAND, nullptr, nullptr);
  EXPECT_TRUE(v.log.empty());
  EXPECT_EQ(-1, v.GetActiveKlinePeriod());
  v.m_bRemoved[0] = 0;
  EXPECT_EQ(5, v.GetActiveKlinePeriod());
}

// The information mine (33176) and the diary (32977) go to an active chart or a unit of kind 14;
// with any other unit active the main window's assistant bar shows their page.
TEST(ViewCommands, InformationCommandsWithoutAChartShowTheAssistantBar) {
  static std::vector<int> pages;
  SetAssistBarHook([](int page) { pages.push_back(page); });
  struct Case {
    int kind;
    UINT command;
    int page;   // the assistant bar's page, -1 none (the unit is told)
  } cases[] = {
      {1, 33176, -1}, {0, 32977, -1}, {14, 33176, -1}, {14, 32977, -1},
      {8, 33176, 0},  {8, 32977, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.command);
    pages.clear();
    CCmdView v;
    v.Fill({c.kind});
    v.m_nActiveUnit = 0;
    v.OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr);
    if (c.page < 0) {
      EXPECT_TRUE(pages.empty());
      EXPECT_EQ(1u, v.log.size());
    } else {
      EXPECT_EQ(std::vector<int>{c.page}, pages);
      EXPECT_TRUE(v.log.empty());
    }
  }
  SetAssistBarHook(nullptr);
}

// The view starts with the program's default; each placed K-line unit gets the mode with the
// default set so that the unit's toggle leaves it at the mode; chosen again, the view's mode
// and the units go back to none.
TEST(ViewCommands, ThePriceAdjustmentTogglesAndTellsEveryPlacedKlineUnit) {
  int defaultMode = 1;
  ChartSharedRefs refs;
  refs.adjustMode = &defaultMode;
  SetChartSharedRefs(refs);
  CCmdView v;
  EXPECT_EQ(1, v.m_nAdjustMode);
  v.Fill({1, 14, 0, 1});
  v.m_rcUnit[3].SetRectEmpty();   // not placed
  defaultMode = 0;
  v.m_nAdjustMode = 0;
  v.OnCmdMsg(33097, CN_COMMAND, nullptr, nullptr);   // forward
  EXPECT_EQ(1, v.m_nAdjustMode);
  std::vector<Call> sent = v.Of(1150);
  ASSERT_EQ(2u, sent.size());
  EXPECT_EQ(0, sent[0].slot);
  EXPECT_EQ(1, sent[1].slot);
  EXPECT_EQ(1u, sent[0].w);
  EXPECT_EQ(2, defaultMode);   // i for the unit to toggle from
  v.log.clear();
  v.OnCmdMsg(33097, CN_COMMAND, nullptr, nullptr);   // again: none
  EXPECT_EQ(0, v.m_nAdjustMode);
  sent = v.Of(1150);
  ASSERT_EQ(2u, sent.size());
  EXPECT_EQ(0u, sent[0].w);
  EXPECT_EQ(0, defaultMode);
  SetChartSharedRefs(ChartSharedRefs{});
}

// The fixed point (33098): the dialog's Cancel changes nothing; its OK sets mode 3 and tells the
// units its date is taken; chosen again, none.
TEST(ViewCommands, TheFixedPointAdjustmentAsksItsDateOnce) {
  int defaultMode = 0;
  static INT_PTR answer = IDCANCEL;
  static int asked = 0;
  ChartSharedRefs refs;
  refs.adjustMode = &defaultMode;
  refs.runFixedAdjust = [](CWnd*) -> INT_PTR {
    ++asked;
    return answer;
  };
  SetChartSharedRefs(refs);
  CCmdView v;
  v.Fill({1, 0});
  v.OnCmdMsg(33098, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(1, asked);
  EXPECT_EQ(0, v.m_nAdjustMode);
  EXPECT_TRUE(v.Of(1150).empty());
  answer = IDOK;
  v.OnCmdMsg(33098, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(2, asked);
  EXPECT_EQ(3, v.m_nAdjustMode);
  std::vector<Call> sent = v.Of(1150);
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(3u, sent[0].w);
  EXPECT_EQ(1, sent[0].l);
  v.log.clear();
  v.OnCmdMsg(33098, CN_COMMAND, nullptr, nullptr);   // in force: none, no dialog
  EXPECT_EQ(2, asked);
  EXPECT_EQ(0, v.m_nAdjustMode);
  sent = v.Of(1150);
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(0u, sent[0].w);
  SetChartSharedRefs(ChartSharedRefs{});
}

TEST(ViewCommands, AutomaticOverlaysNeedNoOtherActiveKind) {
  int bits = 0;
  ChartSharedRefs refs;
  refs.autoOverlay = &bits;
  SetChartSharedRefs(refs);
  CCmdView v;
  v.Fill({1, 0});
  v.m_nActiveUnit = 0;   // a K-line unit: nothing
  v.OnCmdMsg(34041, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(0, bits);
  EXPECT_TRUE(v.log.empty());
  v.m_nActiveUnit = 1;   // the intraday chart
  v.OnCmdMsg(34042, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(4, bits);
  ASSERT_EQ(1u, v.Of(1154).size());
  v.OnCmdMsg(34042, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(0, bits);
  SetChartSharedRefs(ChartSharedRefs{});
}

TEST(ViewCommands, TheZstAxisKindCycles) {
  const int saved = UserSettings.ZSTAxis;
  CCmdView v;
  UserSettings.ZSTAxis = 1;
  v.OnCmdMsg(33234, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(2, UserSettings.ZSTAxis);
  v.OnCmdMsg(33234, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(0, UserSettings.ZSTAxis);
  v.OnCmdMsg(33196, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(1, UserSettings.ZSTAxis);
  UserSettings.ZSTAxis = saved;
}

TEST(ViewCommands, LockingTheEndAtTheTradingDateLocksNothing) {
  ASSERT_TRUE(UseTestResourceLibrary());   // the picker's template
  LONG start = 0, end = 0;
  ChartSharedRefs refs;
  refs.lockStart = &start;
  refs.lockEnd = &end;
  SetChartSharedRefs(refs);
  const LONG savedDate = g_lCodeTableDate;
  g_lCodeTableDate = CTradeDatePickDlg::Today();
  QelCtlTest::Scope scope;
  scope.AnswerDialog(kTradeDatePickDlgId, IDOK);   // the date offered
  CCmdView v;
  v.OnCmdMsg(33153, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(0, end);
  v.OnCmdMsg(33152, CN_COMMAND, nullptr, nullptr);   // first time 20000101
  EXPECT_EQ(20000101, start);
  v.OnCmdMsg(33152, CN_COMMAND, nullptr, nullptr);   // locked: unlocked, no dialog
  EXPECT_EQ(0, start);
  EXPECT_EQ(2, scope.Count(QelCtlTest::Kind::Dialog));
  g_lCodeTableDate = savedDate;
  SetChartSharedRefs(ChartSharedRefs{});
}

TEST(TemplateBindings, RemovingASecurityCompactsAndZeroesTheTail) {
  TemplateBindingList list;
  const char* codes[] = {"600000", "000001", "600000", "600001"};
  for (const char* c : codes) {
    TemplateBinding& e = list.entry[list.count++];
    e.nMarket = c[0] == '6' ? 1 : 0;
    std::strcpy(e.code, c);
    std::strcpy(e.templateName, "T");
  }
  EXPECT_EQ(2, RemoveTemplateBindings(list, 1, "600000"));
  ASSERT_EQ(2, list.count);
  EXPECT_STREQ("000001", list.entry[0].code);
  EXPECT_STREQ("600001", list.entry[1].code);
  EXPECT_EQ(0, list.entry[2].code[0]);
  const short tailMarket = list.entry[3].nMarket;   // packed: read by value
  EXPECT_EQ(0, tailMarket);
  EXPECT_EQ(0, RemoveTemplateBindings(list, 0, "600001"));   // another market
}

class ViewCommandStoreTest : public DataStoreTest {};

TEST_F(ViewCommandStoreTest, A201stTemplateBindingIsRefused) {
  LoadStore(MakeRows(0, 3), MakeRows(1, 3));
  ASSERT_TRUE(g_pHqDataMgr);
  g_TemplateBindings = TemplateBindingList{};
  for (int i = 0; i < kMaxTemplateBindings; ++i) {
    TemplateBinding& e = g_TemplateBindings.entry[g_TemplateBindings.count++];
    e.nMarket = 0;
    std::snprintf(e.code, sizeof e.code, "%06d", 100000 + i);
  }
  CCmdView v;
  v.gp = 0;
  v.OnCmdMsg(34105, CN_COMMAND, nullptr, nullptr);
  ASSERT_EQ(1u, m_boxes.size());
  EXPECT_NE(std::string::npos, m_boxes[0].find("200"));
  // The security's own binding is replaced, so with it among the 200 there is room: the dialog
  // opens on the list without it; cancelled, the old binding stays.
  std::snprintf(g_TemplateBindings.entry[7].code, sizeof g_TemplateBindings.entry[7].code, "%s",
                "000001");
  static INT_PTR answer = IDCANCEL;
  static int seenCount = -1;
  ChartSharedRefs refs;
  refs.runTemplateDlg = [](CWnd*, BOOL bind, const StockInfo* s, int* bound) -> INT_PTR {
    seenCount = bind && s ? g_TemplateBindings.count : -1;
    *bound = 3;
    return answer;
  };
  SetChartSharedRefs(refs);
  m_boxes.clear();
  v.OnCmdMsg(34105, CN_COMMAND, nullptr, nullptr);
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(kMaxTemplateBindings - 1, seenCount);
  EXPECT_EQ(kMaxTemplateBindings, g_TemplateBindings.count);
  EXPECT_STREQ("000001", g_TemplateBindings.entry[7].code);
  // OK: the chart gets the bound template and repaints.
  answer = IDOK;
  v.Fill({1});
  v.m_nActiveUnit = 0;
  v.OnCmdMsg(34105, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(kMaxTemplateBindings - 1, g_TemplateBindings.count);
  const std::vector<Call> applied = v.Of(1156);
  ASSERT_EQ(1u, applied.size());
  EXPECT_EQ(3u, applied[0].w);
  EXPECT_EQ(0, applied[0].l);
  EXPECT_EQ(1u, v.Of(15).size());
  SetChartSharedRefs(ChartSharedRefs{});
  g_TemplateBindings = TemplateBindingList{};
}

// ---- Settings every analysis view hears, and the commands on the current security -------------

// A main window that keeps the commands and the security messages it gets.
class CSinkWnd : public CWnd {
 public:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_COMMAND || m == 6040 || m == 6056 || m == 4054) got.push_back({-1, m, w});
    return CWnd::WindowProc(m, w, l);
  }
  std::vector<Call> got;
};

bool MakeWindow(CWnd& w, const char* title) {
  return w.CreateEx(0, AfxRegisterWndClass(0), title, WS_POPUP, 0, 0, 400, 300, nullptr, nullptr);
}

// The intraday axis kind and the flips reach every live unit of every open analysis view; the
// moving-averages flag reaches none.
TEST(ViewCommands, DisplaySettingsReachEveryOpenAnalysisView) {
  const int savedAxis = UserSettings.ZSTAxis, savedAverage = UserSettings.ShowAverage_ZBMain;
  int zstFlip = 0, fxtFlip = 0;
  ChartSharedRefs refs;
  refs.zstFlip = &zstFlip;
  refs.fxtFlip = &fxtFlip;
  SetChartSharedRefs(refs);
  CWnd parent;
  ASSERT_TRUE(MakeWindow(parent, "views"));
  CCmdView* views[3];
  for (int i = 0; i < 3; ++i) {
    views[i] = new CCmdView;   // destroyed with its window
    ASSERT_TRUE(views[i]->Create(nullptr, "", WS_CHILD, CRect(0, 0, 100, 100), &parent,
                                 static_cast<UINT>(0xE900 + i), nullptr));
    views[i]->Fill({1, 0, 2});
  }
  views[1]->m_bRemoved[2] = 1;
  g_ViewManager.m_views = {views[0], views[1]};   // the third is not open in the registry
  const struct { UINT command; bool heard; } cases[] = {
      {33234, true}, {33197, true}, {33185, true}, {33186, true}, {35397, false}};
  for (const auto& c : cases) {
    for (CCmdView* v : views) v->log.clear();
    views[0]->OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr);
    SCOPED_TRACE(c.command);
    std::vector<int> reached[3];
    for (int i = 0; i < 3; ++i)
      for (const Call& call : views[i]->Of(kUmDisplayOptions)) reached[i].push_back(call.slot);
    EXPECT_EQ(c.heard ? std::vector<int>({0, 1, 2}) : std::vector<int>{}, reached[0]);
    EXPECT_EQ(c.heard ? std::vector<int>({0, 1}) : std::vector<int>{}, reached[1]);
    EXPECT_TRUE(reached[2].empty());
  }
  EXPECT_EQ(2, UserSettings.ZSTAxis);
  EXPECT_EQ(1, zstFlip);
  EXPECT_EQ(1, fxtFlip);
  EXPECT_NE(savedAverage, UserSettings.ShowAverage_ZBMain);
  g_ViewManager.m_views.clear();
  for (CCmdView* v : views) v->DestroyWindow();
  parent.DestroyWindow();
  UserSettings.ZSTAxis = savedAxis;
  UserSettings.ShowAverage_ZBMain = savedAverage;
  SetChartSharedRefs(ChartSharedRefs{});
}

// What the commands on the current security tell the main window, or the active grid, or the
// user when there is no security.
TEST_F(ViewCommandStoreTest, SecurityCommandsGoToTheMainWindowOrTheActiveGrid) {
  LoadStore(MakeRows(0, 3), MakeRows(1, 3));
  CWinApp app;
  CSinkWnd main;
  ASSERT_TRUE(MakeWindow(main, "main"));
  app.m_pMainWnd = &main;
  const int gp = 1;
  struct Case {
    int security, activeKind;
    UINT command;
    UINT posted;        // to the main window, 0 nothing
    WPARAM postedW;
    bool box;           // "无当前品种..."
    bool toGrid;        // the active unit gets the command
  } cases[] = {
      {gp, 1, 559, 6040, gp, false, false},   {-1, 1, 559, 0, 0, true, false},
      {gp, 1, 34500, 6056, gp, false, false}, {-1, 1, 34500, 0, 0, false, false},
      {gp, 1, 649, WM_COMMAND, 622, false, false},
      {gp, 1, 650, WM_COMMAND, 647, false, false},
      {gp, 1, 651, WM_COMMAND, 9298, false, false},
      {gp, 8, 32792, 0, 0, false, true},      {gp, 45, 32792, 0, 0, false, true},
      {gp, 8, 32793, 0, 0, false, true},      {-1, 8, 32793, 0, 0, false, true},
  };
  for (const Case& c : cases) {
    CCmdView v;
    v.gp = c.security;
    v.Fill({c.activeKind, 2});
    v.m_nActiveUnit = 0;
    main.got.clear();
    m_boxes.clear();
    v.OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr);
    QelTest::Pump();
    SCOPED_TRACE(testing::Message() << c.command << " " << c.security << " " << c.activeKind);
    ASSERT_EQ(c.posted ? 1u : 0u, main.got.size());
    if (c.posted) {
      EXPECT_EQ(c.posted, main.got[0].msg);
      EXPECT_EQ(c.postedW, main.got[0].w);
    }
    ASSERT_EQ(c.box ? 1u : 0u, m_boxes.size());
    if (c.box) {
      EXPECT_EQ(Trad("无当前品种，不能使用此功能。"), m_boxes[0]);
    }
    const std::vector<Call> commands = v.Of(kUmCommand);
    ASSERT_EQ(c.toGrid ? 1u : 0u, commands.size());
    if (c.toGrid) {
      EXPECT_EQ(0, commands[0].slot);
      EXPECT_EQ(c.command, commands[0].w);
    }
  }
  // With the my-stocks notice switch both tell the main window 4054.
  g_bZxgNoticeSwitch = 1;
  for (UINT command : {32792u, 32793u}) {
    CCmdView n;
    n.gp = gp;
    n.Fill({8, 2});
    n.m_nActiveUnit = 0;
    main.got.clear();
    n.OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
    QelTest::Pump();
    ASSERT_EQ(1u, main.got.size()) << command;
    EXPECT_EQ(4054u, main.got[0].msg) << command;
  }
  g_bZxgNoticeSwitch = 0;
  // Outside a grid the security goes into my stocks itself.
  CCmdView v;
  v.gp = gp;
  v.Fill({1});
  ASSERT_FALSE(IsZxgGp(g_pHqDataMgr->GetStockByIndex(gp)));
  v.OnCmdMsg(32793, CN_COMMAND, nullptr, nullptr);
  EXPECT_TRUE(IsZxgGp(g_pHqDataMgr->GetStockByIndex(gp)));
  app.m_pMainWnd = nullptr;
  main.DestroyWindow();
}

// 34502 opens the lightning chart, and from the lightning mode the intraday chart again.
TEST_F(ViewCommandStoreTest, TheLightningCommandOpensTheOtherChart) {
  LoadStore(MakeRows(0, 3), MakeRows(1, 3));
  static std::vector<std::pair<int, int>> opened;
  opened.clear();
  SetFrameFuncHook([](int kind, int value) {
    opened.emplace_back(kind, value);
    return 1;
  });
  const int savedMode = g_bLightningMode;
  for (int mode : {0, 1}) {
    g_bLightningMode = mode;
    CCmdView v;
    v.gp = 1;
    v.Fill({19});
    v.m_nActiveUnit = 0;
    v.OnCmdMsg(34502, CN_COMMAND, nullptr, nullptr);
  }
  g_bLightningMode = savedMode;
  SetFrameFuncHook(nullptr);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 508}, {2, 501}}), opened);
}

// The marks: 33781 clears, 33782 to 33797 set 1 to 16 (33788, the text mark, asks for its note:
// cancelled, nothing changes); the quote panels are repainted, and nothing happens without a
// security.
TEST_F(ViewCommandStoreTest, MarksAreSetAndClearedAndTheQuotePanelsRepainted) {
  QelCtlTest::Scope scope;   // the text-mark dialog is cancelled
  LoadStore(MakeRows(0, 3), MakeRows(1, 3));
  StockInfo* s = g_pHqDataMgr->GetStockByIndex(2);
  ASSERT_TRUE(s);
  const struct { UINT command; int mark; bool painted; } cases[] = {
      {33782, 1, true}, {33797, 16, true}, {33781, 0, true}, {33787, 6, true},
      {33788, 6, false}};
  for (const auto& c : cases) {
    CCmdView v;
    v.gp = 2;
    v.Fill({1, 2, 0, 2});
    v.OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(c.mark, s->nMark) << c.command;
    std::vector<int> painted;
    for (const Call& call : v.Of(kUmPaint)) painted.push_back(call.slot);
    EXPECT_EQ(c.painted ? std::vector<int>({1, 3}) : std::vector<int>{}, painted) << c.command;
  }
  CCmdView none;
  none.Fill({2});
  none.OnCmdMsg(33782, CN_COMMAND, nullptr, nullptr);
  EXPECT_TRUE(none.log.empty());
  EXPECT_EQ(6, s->nMark);
}

}  // namespace
