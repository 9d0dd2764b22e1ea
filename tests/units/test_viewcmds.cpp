// The analysis views' commands: chart commands reach the active unit of their kind only, the
// price adjustment toggles and tells every placed K-line unit, the automatic overlays need no
// other active kind, the locked end date at the trading date locks nothing, and the template
// bindings refuse a 201st security and compact when one is removed.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "platform/ctl/ctltest.h"
#include "tests/common/resourcelib.h"
#include "tests/datastore/datastore_fixture.h"
#include "toolkit/tradedatepickdlg.h"
#include "units/chartshared.h"
#include "units/unitmsg.h"
#include "units/unitview.h"

namespace {

struct Call {
  int slot;
  UINT msg;
  WPARAM w;
};

class CRecUnit : public CUnitBase {
 public:
  CRecUnit(int slot, std::vector<Call>* log) : CUnitBase(nullptr), m_slot(slot), m_log(log) {}
  LRESULT UnitProc(UINT m, WPARAM w, LPARAM) override {
    m_log->push_back({m_slot, m, w});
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
  // The security's own binding is replaced, so with it among the 200 there is room.
  std::snprintf(g_TemplateBindings.entry[7].code, sizeof g_TemplateBindings.entry[7].code, "%s",
                "000001");
  m_boxes.clear();
  v.OnCmdMsg(34105, CN_COMMAND, nullptr, nullptr);
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(kMaxTemplateBindings - 1, g_TemplateBindings.count);
  g_TemplateBindings = TemplateBindingList{};
}

}  // namespace
