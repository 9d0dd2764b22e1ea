// The view base: requester ids, answer routing by requester id and answer kind, and the program
// messages it forwards to live, removed, K-line and other units.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "comm/requester.h"
#include "units/comview.h"
#include "units/unitmsg.h"
#include "units/unitview.h"

namespace {

struct Call {
  int slot;
  UINT msg;
  WPARAM w;
  LPARAM l;
};

// A unit that records every call.
class CRecUnit : public CUnitBase {
 public:
  CRecUnit(int slot, std::vector<Call>* log) : CUnitBase(nullptr), m_slot(slot), m_log(log) {}
  LRESULT UnitProc(UINT m, WPARAM w, LPARAM l) override {
    m_log->push_back({m_slot, m, w, l});
    return m == kUmChartQuery ? 77 : 1;
  }
  int m_slot;
  std::vector<Call>* m_log;
};

class CTestView : public CUnitView {
 public:
  explicit CTestView(BOOL custom = FALSE) : CUnitView(custom) {
    if (custom) m_nViewKind = kViewKindComView2;
  }
  void OnDraw(CDC*) override {}
  // Units of the kinds given, slot by slot.
  void Fill(std::initializer_list<int> kinds) {
    int i = 0;
    for (int k : kinds) {
      m_Slots.pUnit[i] = new CRecUnit(i, &log);
      m_nUnitType[i] = static_cast<short>(k);
      ++i;
    }
    m_Slots.nCount = static_cast<short>(i);
  }
  ~CTestView() override { DeleteAllUnits(); }
  std::vector<Call> log;
};

void Deliver(int conn, WORD requester, WORD kind) {
  g_CurAnswer[conn].requesterId = requester;
  g_CurAnswer[conn].answerKind = kind;
}

TEST(UnitViewIds, CustomLayoutIdsStartAt8193AndWrapAfter1023) {
  CTestView v(TRUE);
  v.AllocCommId();
  EXPECT_EQ(8193, v.GetCommId());
  for (int i = 2; i <= 1023; ++i) v.AllocCommId();
  EXPECT_EQ(8 * 1024 + 1023, v.GetCommId());
  v.AllocCommId();
  EXPECT_EQ(8 * 1024 + 1, v.GetCommId());
  // 4050 allocates only while the id is 0, and makes it the current requester.
  CTestView fixed;
  fixed.OnGetCommId(0, 0);
  EXPECT_EQ(2049, fixed.GetCommId());
  fixed.OnGetCommId(0, 0);
  EXPECT_EQ(2049, fixed.GetCommId());
  EXPECT_EQ(2049, g_CurRequest.requesterId);
}

TEST(UnitViewAnswers, RoutedBySlotAndConnection) {
  CTestView v;
  v.Fill({0, 58, 8, 1, 2});
  v.AllocCommId();
  const WORD id = v.GetCommId();
  struct Case {
    int conn;
    WORD requester;
    WORD kind;
    int slot;         // -1: dropped
    UINT msg;
    WPARAM sub;
    LPARAM lparam;
  } cases[] = {
      {0, id, MakeUnitAnswerKind(1, 7), 1, kUmAnswerWeb, 7, 0},   // kind 58 from the quote host
      {1, id, MakeUnitAnswerKind(1, 7), 1, kUmAnswer, 7, 1},      // ... and from the extended host
      {0, id, MakeUnitAnswerKind(3, 0), 3, kUmAnswer, 0, 0},
      {0, id, 6 * 256 + 3, -1, 0, 0, 0},                          // slot 5 of 5 units
      {0, id, MakeUnitAnswerKind(2, 1), -1, 0, 0, 0},             // a quote grid takes none
      {0, static_cast<WORD>(id + 1), MakeUnitAnswerKind(0, 1), -1, 0, 0, 0},  // another id
      {0, id, 40, -1, 0, 0, 0},                                   // a frame kind: slot -1
  };
  for (const Case& c : cases) {
    v.log.clear();
    Deliver(c.conn, c.requester, c.kind);
    v.OnAnswer(static_cast<WPARAM>(c.conn), 0);
    SCOPED_TRACE(c.kind);
    if (c.slot < 0) {
      EXPECT_TRUE(v.log.empty());
      continue;
    }
    ASSERT_EQ(1u, v.log.size());
    EXPECT_EQ(c.slot, v.log[0].slot);
    EXPECT_EQ(c.msg, v.log[0].msg);
    EXPECT_EQ(c.sub, v.log[0].w);
    EXPECT_EQ(c.lparam, v.log[0].l);
  }
}

std::vector<int> SlotsOf(const std::vector<Call>& log, UINT msg) {
  std::vector<int> out;
  for (const Call& c : log)
    if (c.msg == msg) out.push_back(c.slot);
  return out;
}

TEST(UnitViewForwarding, RemovedUnitsGetDataButNotDisplayBroadcasts) {
  CTestView v;
  v.Fill({0, 2, 1, 30});
  v.m_bRemoved[1] = 1;
  LRESULT r = 0;
  v.ForwardToUnits(kUmDisplayOptions, 0, 0, &r);
  EXPECT_EQ((std::vector<int>{0, 2, 3}), SlotsOf(v.log, kUmDisplayOptions));
  v.ForwardToUnits(kUmQuoteChanged, 12, 0, &r);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), SlotsOf(v.log, kUmQuoteChanged));
  v.ForwardToUnits(kUmCurGpSwitched, 0, 0, &r);   // kinds 0, 1, 2, 22, 30 only
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), SlotsOf(v.log, kUmCurGpSwitched));
}

TEST(UnitViewForwarding, KlineMessagesGoToTheActiveKlineOrToEveryKline) {
  CTestView v;
  v.Fill({1, 2, 14, 0});
  LRESULT r = -5;
  v.m_nActiveUnit = 1;   // a quote panel: the K-line messages go to every live K-line unit
  v.ForwardToUnits(kUmSpecialIndexA, 3, 4, &r);
  EXPECT_EQ((std::vector<int>{0, 2}), SlotsOf(v.log, kUmSpecialIndexA));
  v.ForwardToUnits(kUmChartQuery, 0, 0, &r);
  EXPECT_EQ(0, r);                                // no active K-line unit
  v.m_nActiveUnit = 2;
  v.ForwardToUnits(kUmView2230, 0, 0, &r);
  EXPECT_EQ((std::vector<int>{2}), SlotsOf(v.log, kUmChartRelay2230));
  v.ForwardToUnits(kUmChartQuery, 0, 0, &r);
  EXPECT_EQ(77, r);
}

// 2239 moves the shared next-bar time: one K-line unit takes it, never each of them.
TEST(UnitViewForwarding, NextBarTimeAdvancedByOneKlineUnit) {
  CTestView v;
  v.Fill({1, 2, 14, 0});
  LRESULT r = 0;
  struct Case {
    int active;
    std::vector<int> slots;
  } cases[] = {{2, {2}}, {1, {0}}, {0, {0}}};
  for (const Case& c : cases) {
    v.log.clear();
    v.m_nActiveUnit = c.active;
    v.ForwardToUnits(kUmBroadcast2239, 0, 0, &r);
    EXPECT_EQ(c.slots, SlotsOf(v.log, kUmBroadcast2239)) << c.active;
  }
  v.log.clear();
  v.m_bRemoved[0] = 1;   // a removed unit is not live: the next K-line unit
  v.m_nActiveUnit = 1;
  v.ForwardToUnits(kUmBroadcast2239, 0, 0, &r);
  EXPECT_EQ((std::vector<int>{2}), SlotsOf(v.log, kUmBroadcast2239));
}

}  // namespace

namespace {
int EngineNumber(const char* name) { return std::strcmp(name, "MACD") == 0 ? 7 : -1; }
int SpecialNumber(const char* name) {
  if (std::strcmp(name, "TOW") == 0) return 7;
  return std::strcmp(name, "EQUVOL") == 0 ? 0 : -1;
}
}  // namespace

// A common indicator the engine holds goes to the view as 1133; a name it lacks as a special
// chart's 1134 (the first special chart is number 0); a name of neither, or no special lookup,
// sends nothing.
TEST(UnitViewCommands, CommonIndicatorsByEngineNumberOrSpecialChart) {
  SetFormulaNumberLookup(&EngineNumber);
  SetSpecialChartLookup(&SpecialNumber);
  const struct {
    const char* name;
    BOOL sent;
    UINT message;
    WPARAM number;
  } cases[] = {{"MACD", TRUE, kUmSpecialIndexA, 7}, {"TOW", TRUE, kUmSpecialIndexB, 7},
               {"EQUVOL", TRUE, kUmSpecialIndexB, 0}, {"NOSUCH", FALSE, 0, 0}, {"", FALSE, 0, 0}};
  for (const auto& c : cases) {
    UINT message = 0;
    WPARAM number = 99;
    EXPECT_EQ(c.sent, CommonIndicatorMessage(c.name, &message, &number)) << c.name;
    if (c.sent) {
      EXPECT_EQ(c.message, message) << c.name;
      EXPECT_EQ(c.number, number) << c.name;
    }
  }
  SetSpecialChartLookup(nullptr);
  UINT message = 0;
  WPARAM number = 0;
  EXPECT_FALSE(CommonIndicatorMessage("TOW", &message, &number));
  SetFormulaNumberLookup(nullptr);
}
