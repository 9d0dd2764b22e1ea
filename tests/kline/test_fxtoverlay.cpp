// The K-line chart's overlaid securities over a store with local day files: bars aligned date by
// date with placeholders where the other security has none, the chart's own security and minute
// periods never aligning, weeks paired by their Friday, the user's overlay command with its
// refusals, the shared set re-applied to a new chart, the overlay's palette colour on screen and
// its name in window 0's title; a locked end date cutting both series.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings/periodtable.h"
#include "app/settings/smallfiles.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "formula/formulaglue.h"
#include "kline/fxtchart.h"
#include "kline/fxtshared.h"
#include "units/chartshared.h"
#include "platform/wnd/msgbox.h"
#include "tests/common/unitinfo.h"
#include "tests/datastore/store2_fixture.h"
#include "tests/kline/fxttest.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"

namespace {

// A chart whose security picker answers with a set index and whose own commands are recorded.
class OverlayChart : public CFxtChart {
 public:
  OverlayChart() : CFxtChart(TestUnitInfo(kFxtPlainKind, 1), FALSE, FALSE, nullptr) {}
  int PickOverlaySecurity() override { return pick; }
  LRESULT UnitProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == 1148) {
      m_nAxisMode = (int)w;
      axisSent.push_back((int)w);
      return 1;
    }
    return m == 15 ? 1 : CFxtChart::UnitProc(m, w, l);
  }
  int pick = -1;
  std::vector<int> axisSent;
};

class FxtOverlay : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    std::filesystem::create_directories(m_root + "vandel");
    std::filesystem::copy_file(std::string(QEL_PROGRAM_DIR) + "/vandel/system.fml",
                               m_root + "vandel/system.fml");
    ResetPeriodTable();
    ASSERT_EQ(1, InitCalcInterface());
    StockInfo dummy;
    ft::ResetUnitState(&dummy);
    ft::SetClass(ft::kNoViewClass, "MA", {"VOL"});
    std::memset(&g_OverlapSettings, 0, sizeof g_OverlapSettings);
    g_nAdjustMode = 0;
    LoadStore({Stock("000001", "平安", 0), Stock("000002", "万科", 0)}, {Stock("600000", "浦发", 1)});
    main_ = g_pHqDataMgr->GetIndexByMarketCode("600000", 1);
    other_ = g_pHqDataMgr->GetIndexByMarketCode("000001", 0);
    third_ = g_pHqDataMgr->GetIndexByMarketCode("000002", 0);
    ASSERT_GE(main_, 0);
    ASSERT_GE(other_, 0);
    QelSetMessageBoxHook([this](HWND, LPCSTR text, LPCSTR, UINT style) {
      m_boxes.push_back(text ? text : "");
      return (style & MB_YESNO) ? answer_ : IDOK;
    });
  }
  void TearDown() override {
    chart_.reset();
    ExitCalcInterface();
    Store2Test::TearDown();
  }
  static BarRecord At(LONG date, float close) { return Day(date, close, close + 0.2f, close - 0.2f, close, 1000); }
  // The chart of 600000 over these bars (oldest first).
  OverlayChart& Chart(const std::vector<BarRecord>& bars, int period = kPeriodDay) {
    chart_ = std::make_unique<OverlayChart>();
    chart_->SetSecurity(main_);
    chart_->SetPeriod(period);
    chart_->m_nWanted = chart_->m_nDefaultRequest + 2;   // as the first page leaves it
    chart_->SetRect(RECT{0, 0, 640, 480});
    chart_->SetBars(bars.data(), (int)bars.size());
    return *chart_;
  }
  int main_ = -1, other_ = -1, third_ = -1;
  int answer_ = IDNO;
  std::unique_ptr<OverlayChart> chart_;
};

TEST_F(FxtOverlay, BarsAlignByDateWithPlaceholdersWhereTheOtherHasNone) {
  // 000001 starts two days later and misses the 6th; it also has a bar the main series lacks.
  WriteDayFile(0, "000001", {At(20230104, 20), At(20230105, 21), At(20230107, 22), At(20230109, 23),
                             At(20230110, 24)});
  OverlayChart& c = Chart({At(20230102, 10), At(20230103, 11), At(20230104, 12), At(20230105, 13),
                           At(20230106, 14), At(20230109, 15), At(20230110, 16)});
  FxtIndicator* o = c.AddOverlay(other_);
  ASSERT_NE(nullptr, o);
  EXPECT_STREQ("OVERLAPK", o->name);
  EXPECT_EQ(1, c.m_nOverlays);
  // The views collect the overlaid security (not the chart's own) for their quote requests.
  int shown[4] = {-1, -1, -1, -1};
  EXPECT_EQ(1, c.GetOverlaySecurities(shown, 4));
  EXPECT_EQ(other_, shown[0]);
  EXPECT_EQ(o, c.m_Win[0].ind[c.m_Win[0].count - 1]);
  const float expected[] = {0, 0, 20, 21, 0, 23, 24};   // 0: the placeholder
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    if (expected[i] == 0) {
      EXPECT_TRUE(FxtIsPlaceholder(o->barCopy[(size_t)i]));
    } else {
      EXPECT_FALSE(FxtIsPlaceholder(o->barCopy[(size_t)i]));
      EXPECT_FLOAT_EQ(expected[i], o->barCopy[(size_t)i].fClose);
    }
  }
  EXPECT_EQ(5, o->filled);
  // Fewer bars than the main series: aligned, but reported.
  EXPECT_EQ(nullptr, c.AlignOverlayBars(o));
  // The range is the overlay's own bars.
  EXPECT_NEAR(24.2, o->maximum, 1e-4);
  EXPECT_NEAR(19.8, o->minimum, 1e-4);
}

TEST_F(FxtOverlay, OwnSecurityMinutesAndWeeks) {
  // The chart's own security overlaid is all placeholders, not a second copy.
  WriteDayFile(1, "600000", {At(20230102, 10), At(20230103, 11)});
  {
    OverlayChart& c = Chart({At(20230102, 10), At(20230103, 11)});
    FxtIndicator* o = c.AddOverlay(main_);
    ASSERT_NE(nullptr, o);
    EXPECT_STREQ("OVERLAPK", o->name);
    EXPECT_TRUE(FxtIsPlaceholder(o->barCopy[0]));
    EXPECT_TRUE(FxtIsPlaceholder(o->barCopy[1]));
  }
  // Weeks pair by their Friday: a week whose Friday was a holiday ends on Thursday.
  EXPECT_EQ(1, CFxtChart::SamePeriodBucket(20230106, 20230105, kPeriodWeek));
  EXPECT_EQ(0, CFxtChart::SamePeriodBucket(20230106, 20230109, kPeriodWeek));
  EXPECT_EQ(1, CFxtChart::SamePeriodBucket(20230131, 20230102, kPeriodMonth));
  EXPECT_EQ(1, CFxtChart::SamePeriodBucket(20230331, 20230101, 10));
  EXPECT_EQ(0, CFxtChart::SamePeriodBucket(20230401, 20230331, 10));
  EXPECT_EQ(1, CFxtChart::SamePeriodBucket(20231231, 20230101, 11));
  EXPECT_EQ(0, CFxtChart::SamePeriodBucket(20230105, 20230105, kPeriodMin15));
  // Minute periods never align: every bar keeps the placeholder.
  WriteMinuteFile(0, "000001", true, {Minute(20230102, 575, 20, 20, 20, 20), Minute(20230102, 580, 21, 21, 21, 21)});
  std::vector<BarRecord> minutes = {Minute(20230102, 575, 10, 10, 10, 10), Minute(20230102, 580, 11, 11, 11, 11)};
  OverlayChart& m = Chart(minutes, kPeriodMin5);
  FxtIndicator* o = m.AddOverlay(other_);
  ASSERT_NE(nullptr, o);
  EXPECT_TRUE(FxtIsPlaceholder(o->barCopy[0]));
  EXPECT_TRUE(FxtIsPlaceholder(o->barCopy[1]));
}

TEST_F(FxtOverlay, TheUsersOverlayCommand) {
  WriteDayFile(0, "000001", {At(20230102, 20), At(20230103, 21)});
  WriteDayFile(0, "000002", {At(20230102, 30), At(20230103, 31)});
  OverlayChart& c = Chart({At(20230102, 10), At(20230103, 11)});
  // A minute period refuses before anything is picked.
  c.SetPeriod(kPeriodMin15);
  c.pick = other_;
  c.AddOverlayStock();
  ASSERT_EQ(1u, m_boxes.size());
  EXPECT_EQ(Trad("当前周期不支持叠加!"), m_boxes[0]);
  EXPECT_EQ(0, c.m_nOverlays);
  c.SetPeriod(kPeriodDay);
  c.m_nWanted = c.m_nDefaultRequest + 2;
  c.SetBars(std::vector<BarRecord>{At(20230102, 10), At(20230103, 11)}.data(), 2);
  // Picked, asked about the percentage axis (yes), the set recorded.
  m_boxes.clear();
  answer_ = IDYES;
  c.AddOverlayStock();
  ASSERT_EQ(1u, m_boxes.size());
  EXPECT_EQ(Trad("叠加时,是否换成百分比坐标?"), m_boxes[0]);
  EXPECT_EQ(1, c.m_nOverlays);
  EXPECT_EQ(std::vector<int>{3}, c.axisSent);
  const BYTE* set = g_OverlapSettings.bytes;
  EXPECT_EQ(3, set[1] | set[2] << 8);          // the axis mode
  EXPECT_EQ(1, set[125] | set[126] << 8);      // one entry
  EXPECT_EQ(0, set[127] | set[128] << 8);      // market 0
  EXPECT_STREQ("000001", (const char*)&set[133]);
  // The same security again, and the main one, are refused.
  for (int pick : {other_, main_}) {
    m_boxes.clear();
    c.pick = pick;
    c.AddOverlayStock();
    ASSERT_EQ(1u, m_boxes.size());
    EXPECT_EQ(Trad("当前品种已经存在该品种!"), m_boxes[0]);
    EXPECT_EQ(1, c.m_nOverlays);
  }
  // A security without local day bars is overlaid with the warning, on the percentage axis now
  // without the question.
  m_boxes.clear();
  WriteDayFile(0, "000002", {});
  c.pick = third_;
  c.AddOverlayStock();
  ASSERT_EQ(1u, m_boxes.size());
  EXPECT_EQ(Trad("本地数据不全,若需要完整的叠加信息,请先用[数据下载]功能补充日线数据"), m_boxes[0]);
  EXPECT_EQ(2, c.m_nOverlays);
  EXPECT_EQ(2, set[125] | set[126] << 8);
  // One bar that reaches the code-table date is current: no warning.
  c.RemoveOverlays();
  m_boxes.clear();
  const LONG tableDate = g_lCodeTableDate;
  const int localData = UserSettings.LocalData, online = g_bHostOnline[0];
  g_lCodeTableDate = 20230103;
  UserSettings.LocalData = 1;
  g_bHostOnline[0] = 1;
  WriteDayFile(0, "000002", {At(20230103, 20)});
  c.AddOverlayStock();
  EXPECT_TRUE(m_boxes.empty()) << (m_boxes.empty() ? "" : m_boxes[0]);
  g_lCodeTableDate = tableDate;
  UserSettings.LocalData = localData;
  g_bHostOnline[0] = online;
  // Removing them all empties the set.
  c.RemoveOverlays();
  CFxtChart::ClearOverlaySet();
  EXPECT_EQ(0, c.m_nOverlays);
  EXPECT_EQ(0, set[125] | set[126] << 8);
}

TEST_F(FxtOverlay, ANewChartTakesTheSharedSetUnlessItIsSuspended) {
  WriteDayFile(0, "000001", {At(20230102, 20), At(20230103, 21)});
  BYTE* set = g_OverlapSettings.bytes;
  set[1] = 3;                      // used with the percentage axis
  set[125] = 2;                    // two entries: 000001 and one not in the store
  set[127] = 0;
  std::strcpy((char*)&set[133], "000001");
  set[129] = 1;
  std::strcpy((char*)&set[133 + 23], "688999");
  OverlayChart& c = Chart({At(20230102, 10), At(20230103, 11)});
  c.LoadOverlayBars(FALSE);
  ASSERT_EQ(1, c.m_nOverlays);
  EXPECT_EQ(other_, c.m_Win[0].ind[c.m_Win[0].count - 1]->security);
  EXPECT_EQ(3, c.m_nAxisMode);
  // Applied again (every load does): nothing is added twice.
  c.LoadOverlayBars(FALSE);
  EXPECT_EQ(1, c.m_nOverlays);
  // Suspended: a new chart shows none, and the set's count is cleared.
  set[0] = 1;
  OverlayChart& d = Chart({At(20230102, 10), At(20230103, 11)});
  d.LoadOverlayBars(FALSE);
  EXPECT_EQ(0, d.m_nOverlays);
  EXPECT_EQ(0, set[125]);
}

// A link's pending second security is overlaid once by the next chart load, never the chart's own.
TEST_F(FxtOverlay, ThePendingOverlaySecurityJoinsOnce) {
  WriteDayFile(0, "000001", {At(20230102, 20), At(20230103, 21)});
  OverlayChart& c = Chart({At(20230102, 10), At(20230103, 11)});
  PendingOverlayStock = PendingOverlayRec{1, 0, "000001"};
  c.LoadOverlayBars(FALSE);
  EXPECT_EQ(0, PendingOverlayStock.set);
  ASSERT_EQ(1, c.m_nOverlays);
  EXPECT_EQ(other_, c.m_Win[0].ind[c.m_Win[0].count - 1]->security);
  c.LoadOverlayBars(FALSE);
  EXPECT_EQ(1, c.m_nOverlays);
  PendingOverlayStock = PendingOverlayRec{1, 0, "000001"};   // already overlaid
  c.LoadOverlayBars(FALSE);
  EXPECT_EQ(1, c.m_nOverlays);
  OverlayChart& d = Chart({At(20230102, 10), At(20230103, 11)});
  PendingOverlayStock = PendingOverlayRec{1, 1, "600000"};   // the chart's own security
  d.LoadOverlayBars(FALSE);
  EXPECT_EQ(0, PendingOverlayStock.set);
  EXPECT_EQ(0, d.m_nOverlays);
  PendingOverlayStock = PendingOverlayRec{};
}

TEST_F(FxtOverlay, OverlayDrawsInItsPaletteColourAndNamesItselfInTheTitle) {
  WriteDayFile(0, "000001", {At(20230102, 10.5f), At(20230103, 10.8f), At(20230104, 10.2f)});
  OverlayChart& c = Chart({At(20230102, 10), At(20230103, 11), At(20230104, 10.4f)});
  const COLORREF palette = g_DrawToolkit.GetPenColor(27);   // overlay 1
  auto countColour = [&]() {
    Canvas pic(640, 480);
    c.m_bNeedRecalc = 1;
    c.Paint(&pic.dc);
    // Within window 0's plot (the title above it names the overlay in the same colour).
    const RECT plot = c.m_Win[0].plot;
    int n = 0;
    for (int y = plot.top; y < plot.bottom; ++y)
      for (int x = plot.left; x < plot.right; ++x) n += pic.At(x, y) == palette;
    return n;
  };
  EXPECT_EQ(0, countColour());
  ASSERT_NE(nullptr, c.AddOverlay(other_));
  EXPECT_GT(countColour(), 20);
  // The title: "[name]" of the overlaid security in the overlay's colour, after the main
  // indicator's legends.
  std::vector<FxtTitleItem> items = c.TitleItems(0, 2);
  const std::string name = "[" + std::string(g_pHqDataMgr->GetStockByIndex(other_)->Name) + "]";
  auto it = std::find_if(items.begin(), items.end(), [&](const FxtTitleItem& t) { return t.text == name; });
  ASSERT_NE(items.end(), it);
  EXPECT_EQ(palette, it->colour);
  EXPECT_EQ(items.end() - 1, it);
}

TEST_F(FxtOverlay, ALockedEndDateCutsTheLocalAndTheOverlaidBarsAndStopsTheMerge) {
  WriteDayFile(1, "600000", {At(20230102, 10), At(20230103, 11), At(20230104, 12), At(20230105, 13)});
  WriteDayFile(0, "000001", {At(20230102, 20), At(20230103, 21), At(20230104, 22), At(20230105, 23)});
  chart_ = std::make_unique<OverlayChart>();
  OverlayChart& c = *chart_;
  c.m_nParam1 = 1;   // local data
  c.SetSecurity(main_);
  c.SetPeriod(kPeriodDay);
  c.SetRect(RECT{0, 0, 640, 480});
  g_FxtShared.lLockEnd = 20230103;
  ASSERT_EQ(1, c.LoadBars(TRUE));
  ASSERT_EQ(2, c.m_nLoaded);
  EXPECT_EQ(20230103, c.Bars()[1].lDate);
  FxtIndicator* o = c.AddOverlay(other_);
  ASSERT_NE(nullptr, o);
  EXPECT_EQ(2, o->filled);
  EXPECT_FLOAT_EQ(21, o->barCopy[1].fClose);
  // No merge of the snapshot while the end is locked.
  c.m_Quote.fPrevClose = 11;
  c.m_Quote.fNow = 15;
  c.MergeSnapshotBar(1);
  EXPECT_EQ(2, c.m_nLoaded);
  EXPECT_FLOAT_EQ(11, c.Bars()[1].fClose);
  g_FxtShared.lLockEnd = 0;
}

}  // namespace
