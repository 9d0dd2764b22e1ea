// The comprehensive selection window driven through its controls: a MACD cross over the two
// A-share markets into the condition-stocks sector against the test's own loop, the ranking value
// rule, and a plan saved with reset dates and loaded again.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/settings/periodtable.h"
#include "app/util/tradstr.h"
#include "datastore/hisdatacache.h"
#include "formula/formulaglue.h"
#include "formula/selection/compselectdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "sectors/blocks/customblocks.h"
#include "store2_fixture.h"
#include "tests/common/resourcelib.h"
#include "tests/platform_wnd/testapp.h"

namespace {

// The callback has no object to read from, so the test's bars are global; SetUp clears and refills
// them.
std::map<std::string, std::vector<CalcBarRecord>> g_series;

int SeriesData(char* code, short, short type, void* buf, short count, tag_NTime, tag_NTime, BYTE,
               DWORD_PTR reserved) {
  if (type > 24) return 0;
  auto it = g_series.find(code ? code : "");
  if (it == g_series.end()) return 0;
  const int n = static_cast<int>(it->second.size());
  // A size query: the caller learns how many bars exist and nothing is copied.
  if (count == -1 || !buf) return n;
  const int take = std::min(reserved ? static_cast<int>(reserved) : static_cast<int>(count), n);
  // Takes the newest bars: with 300 held and room for 100, positions 200 to 299.
  std::memcpy(buf, it->second.data() + (n - take), static_cast<size_t>(take) * sizeof(CalcBarRecord));
  return take;
}

// A random walk of day bars from 2020, 28 days a month.
std::vector<CalcBarRecord> Walk(unsigned seed, int n) {
  std::vector<CalcBarRecord> out(static_cast<size_t>(n));
  double price = 10 + seed % 13;
  unsigned s = seed * 2654435761u + 3;
  for (int i = 0; i < n; ++i) {
    s = s * 1103515245u + 12345u;
    price *= 1.0 + ((static_cast<int>((s >> 16) % 2001) - 1000) / 1000.0) * 0.03;
    CalcBarRecord& b = out[static_cast<size_t>(i)];
    b = CalcBarRecord{};
    // Bar 299 falls on 2020-11-20: 299 / 28 is 10 and 299 % 28 is 19, and both month and day start
    // at 1.
    b.time = tag_NTime{static_cast<WORD>(2020 + i / 336), static_cast<BYTE>(1 + i / 28 % 12),
                       static_cast<BYTE>(1 + i % 28), 0, 0, 0};
    b.fOpen = b.fHigh = b.fLow = b.fClose = static_cast<float>(price);
    b.fVolume = 1000;
  }
  return out;
}

bool MacdCrossLast(const std::vector<CalcBarRecord>& bars) {
  double es = 0, el = 0, dea = 0, pdif = 0, pdea = 0;
  for (size_t k = 0; k < bars.size(); ++k) {
    const double c = bars[k].fClose;
    // Keeps running averages in place of whole arrays. The factors are n - 1 and n + 1 around 12,
    // 26 and 9, and the first bar seeds each average with its own value.
    es = k ? (2 * c + 11 * es) / 13 : c;
    el = k ? (2 * c + 25 * el) / 27 : c;
    const double dif = es - el;
    // The old DEA must be saved before the next line overwrites it, or the cross test would
    // compare yesterday's DIF with today's DEA.
    pdea = dea;
    dea = k ? (2 * dif + 8 * dea) / 10 : dif;
    // With a single bar both previous values are still 0, so the first comparison fails and no
    // cross is reported. An empty series falls through to the return below.
    if (k + 1 == bars.size()) return pdif + 0.0001 < pdea && dif > dea + 0.0001;
    pdif = dif;
  }
  return false;
}

class CompSelectDlgTest : public Store2Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    Store2Test::SetUp();
    ResetPeriodTable();
    ASSERT_TRUE(UseTestResourceLibrary());
    std::vector<StockInfo> sz, sh;
    for (int i = 0; i < 40; ++i) {
      char code[8];
      std::snprintf(code, sizeof code, "%06d", 1 + i);
      sz.push_back(Stock(code, "深股", 0, 10));
      std::snprintf(code, sizeof code, "%06d", 600000 + i);
      sh.push_back(Stock(code, "沪股", 1, 10));
    }
    LoadStore(sz, sh);
    g_series.clear();
    g_series["999999"] = Walk(999, 300);
    unsigned seed = 1;
    // The seed runs on across both markets, from 1 to 80, so no two securities share a seed. The
    // key is the six-digit code, the same key the result check uses.
    for (const auto* list : {&sz, &sh})
      for (const StockInfo& s : *list) g_series[std::string(s.Code, 6)] = Walk(seed++, 300);
    ASSERT_TRUE(engine_.Init(QEL_PROGRAM_DIR, "", "", ""));
    engine_.RegisterCallBackFunc(&SeriesData, nullptr, nullptr);
    // The window reaches the formulas through this global, so the test's engine takes its place.
    // TearDown has to put the old pointer back, because engine_ is destroyed with the fixture.
    saved_ = g_pCalcInterface;
    g_pCalcInterface = &engine_;
    SetCustomBlockReader(&GetCustomBlockGp);
  }
  void TearDown() override {
    SetCustomBlockReader(nullptr);
    g_pCalcInterface = saved_;
    Store2Test::TearDown();
  }
  // The condition "MACD: DIF 上穿 DEA" composed through the controls.
  static BOOL AddMacdCross(CCompSelectDlg& d, int macd) {
    if (!d.SelectSource(0, macd)) return FALSE;
    auto* line = static_cast<CComboBox*>(d.GetDlgItem(CCompSelectDlg::kLine));
    auto* op = static_cast<CComboBox*>(d.GetDlgItem(CCompSelectDlg::kOperator));
    // SetCurSel does not send CBN_SELCHANGE, so the message is sent by hand afterwards, as a
    // user's choice would. Without it the dialog would not learn of the new line.
    line->SetCurSel(line->FindStringExact(-1, "DIF"));
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CCompSelectDlg::kLine, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(line->GetSafeHwnd()));
    op->SetCurSel(6);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CCompSelectDlg::kOperator, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(op->GetSafeHwnd()));
    // The right side is typed as text. The dialog has to recognise DEA as a line of the chosen
    // formula, which the caller checks through the operand's item.
    d.SetDlgItemText(CCompSelectDlg::kValue, "DEA");
    return d.AddCondition();
  }
  CMainCalcInterface engine_;
  CMainCalcInterface* saved_ = nullptr;
};

TEST_F(CompSelectDlgTest, MacdCrossFillsTheConditionStocksAndThePlanReloads) {
  const int macd = engine_.GetIndexNo(VANDEL_KIND_TECH, "MACD");
  ASSERT_GE(macd, 0);
  QelCtlTest::Scope scope;
  CCompSelectDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create(CCompSelectDlg::IDD, nullptr));
  ASSERT_TRUE(AddMacdCross(dlg, macd));
  ASSERT_EQ(1, dlg.Engine()->ConditionCount());
  const CompSelectCond& c = dlg.Engine()->Condition(0);
  EXPECT_EQ(kCompSrcLine, c.left.source);
  EXPECT_EQ(0, c.left.item);
  ASSERT_EQ(1u, c.right.size());
  EXPECT_EQ(1, c.right[0].item);   // DEA, a line of the formula, not a constant
  // Searched for and not compared whole, because the text starts with the date.
  EXPECT_NE(std::string::npos, c.text.find("MACD(12,26,9):DIF上穿DEA"));
  // The same text again is refused.
  EXPECT_FALSE(AddMacdCross(dlg, macd));

  ASSERT_TRUE(dlg.Run(-1, TRUE));
  std::vector<int> expect;
  // 40 securities in each of the two markets give the indices 0 to 79.
  for (int index = 0; index < 80; ++index) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
    if (s && MacdCrossLast(g_series[std::string(s->Code, 6)])) expect.push_back(index);
  }
  // Without at least one cross the comparisons below would pass on empty lists.
  ASSERT_FALSE(expect.empty());
  std::vector<int> got = dlg.Result();
  // Both lists are compared by content, so the order in which the run delivers them does not
  // matter.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(expect, got);
  g_HisDataCache.ClearLists();
  std::vector<int> tjg(200);
  // The buffer has room for 200, more than the 80 possible hits, and is cut to the number the call
  // returns.
  tjg.resize(static_cast<size_t>(GetCustomBlockGp(1, tjg.data(), 200, FALSE)));
  std::sort(tjg.begin(), tjg.end());
  EXPECT_EQ(expect, tjg);

  // Saved with reset dates and loaded: the condition comes back dated today.
  ASSERT_TRUE(dlg.SavePlan(" Plan1 ", TRUE));
  // The name was given as " Plan1 ": the blanks are dropped, the letters lowered and the extension
  // added.
  EXPECT_TRUE(Exists(UserPath("plan1.czs")));
  // A name that would lead out of the plan folder is refused.
  EXPECT_FALSE(dlg.SavePlan("../evil", TRUE));
  ASSERT_TRUE(dlg.LoadPlan("plan1.czs"));
  ASSERT_EQ(1, dlg.Engine()->ConditionCount());
  // Taken from the loaded condition and not from the clock, so the check compares the text's date
  // with the condition's own. 20240315 gives the prefix 24-03-15 and a blank.
  const LONG today = dlg.Engine()->Condition(0).date;
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%02d-%02d-%02d ", static_cast<int>(today / 10000 % 100),
                static_cast<int>(today / 100 % 100), static_cast<int>(today % 100));
  // find must return 0: the date stands at the very start of the text.
  EXPECT_EQ(0u, dlg.Engine()->Condition(0).text.find(prefix));
  dlg.DestroyWindow();
}

TEST_F(CompSelectDlgTest, RankingValuesMustBeWholeNumbers) {
  QelCtlTest::Scope scope;
  CCompSelectDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create(CCompSelectDlg::IDD, nullptr));
  ASSERT_TRUE(dlg.SelectSource(kCompKindData, 47));   // 涨幅
  auto* op = static_cast<CComboBox*>(dlg.GetDlgItem(CCompSelectDlg::kOperator));
  EXPECT_EQ(6, op->GetCount());   // data items take the first six operators
  // Entry 4 picks the first n securities, so its value is a count and must be whole.
  op->SetCurSel(4);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CCompSelectDlg::kOperator, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(op->GetSafeHwnd()));
  dlg.SetDlgItemText(CCompSelectDlg::kValue, "5.5");
  EXPECT_FALSE(dlg.AddCondition());
  dlg.SetDlgItemText(CCompSelectDlg::kValue, "5");
  ASSERT_TRUE(dlg.AddCondition());
  EXPECT_TRUE(dlg.Engine()->HasRankConditions());
  EXPECT_EQ(0, dlg.Engine()->CountPlainConditions());
  int boxes = 0;
  // Exactly one message box is expected, from the refused 5.5; accepting 5 must not raise another.
  for (const QelCtlTest::Shown& s : scope.Log()) boxes += s.kind == QelCtlTest::Kind::MessageBox;
  EXPECT_EQ(1, boxes);
  dlg.DestroyWindow();
}

}  // namespace
