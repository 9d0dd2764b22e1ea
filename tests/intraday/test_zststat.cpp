// The intraday interval statistics against a recording host: the pages asked and taken, the tick
// cache between two openings, the range rule at both ends, the figures of shares, indices and
// futures, the big-order threshold, the list's sorting and its text export.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/requester.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/tickcache.h"
#include "intraday/zststatdlg.h"
#include "records/barrecord.h"
#include "tests/datastore/datastore_fixture.h"
#include "tests/intraday/zsttest.h"
#include "tests/toolkit/toolkit_canvas.h"

namespace {

constexpr LONG kToday = 20240105, kPast = 20240104, kPast2 = 20240103;

struct Sent {
  BOOL today;
  LONG date;
  int start;
  WORD kind;
};

TickRec Tick(int minute, LONG price, DWORD volume, int side, LONG extra = 0) {
  return TickRec{(SHORT)minute, price, volume, extra, (SHORT)side};
}

// The dialog without its window, its host calls recorded and its answers scripted.
class RecordingDlg : public CZstIntervalStatDlg {
 public:
  using CZstIntervalStatDlg::OnAnswer;
  std::vector<Sent> sent;
  std::vector<std::string> messages;
  std::vector<TickRec> page;
  WORD answerRequester = 0, answerKind = 0;

  // Delivers a page as the answer to the last request (or with another requester id).
  void Answer(const std::vector<TickRec>& p, int connection = 0, WORD requester = 0) {
    page = p;
    answerRequester = requester ? requester : RequesterId();
    answerKind = sent.empty() ? 0 : sent.back().kind;
    OnAnswer(connection);
  }

 protected:
  BOOL SendTickRequest(BOOL today, LONG date, int start) override {
    sent.push_back({today, date, start, g_CurRequest.answerKind});
    return TRUE;
  }
  int ReadTickPage(WORD, TickRec* out, int max) override {
    const int n = std::min(max, (int)page.size());
    std::copy(page.begin(), page.begin() + n, out);
    return n;
  }
  void CurrentAnswer(int, WORD* requester, WORD* kind) const override {
    *requester = answerRequester;
    *kind = answerKind;
  }
  int ReadCalendar(BarRecord* out, int max) const override {
    const LONG days[] = {20240102, kPast2, kPast, kToday};
    int n = 0;
    for (LONG d : days) {
      if (n >= max) break;
      out[n] = BarRecord{};
      out[n++].lDate = d;
    }
    return n;
  }
  LONG TodayDate() const override { return kToday; }
  int ShowMessage(const char* gbText, UINT) override {
    messages.push_back(gbText);
    return IDCANCEL;
  }
};

}  // namespace

class ZstStatTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    std::filesystem::create_directories(m_root + "K0002/zst_cache");
    WriteCodeTable(0, {Stock("000001", "平安银行", 0), Stock("000002", "万科A", 0)}, kToday);
    WriteCodeTable(1, {Stock("600000", "浦发银行", 1), Stock("999999", "上证指数", 1)}, kToday);
    g_pHqDataMgr = new CHqDataMgr;
    ASSERT_EQ(1, g_pHqDataMgr->LoadCodeTables(false));
    ServerDate = kToday;
    zt::SetClock(kToday, 15, 30);
    ClearTickCacheIndex();
    for (int g = 0; g < kSecurityGroups; ++g) UserSettings.BigVol[g] = g == 6 ? 50000 : (g == 5 || g == 14) ? 50 : 500;
  }
  void TearDown() override {
    ClearTickCacheIndex();
    m_chart.reset();
    DataStoreTest::TearDown();
  }
  int IndexOf(int market, const char* code) { return FindIndexByMarketCode(market, code); }
  // A dialog over the security's chart of the date, the interval (start back, minute) to (end
  // back, minute), prepared.
  void Open(RecordingDlg* d, int index, LONG date, int startBack, int startMinute, int endBack, int endMinute) {
    StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
    m_chart = std::make_unique<zt::TestChart>(s, 0);
    GetMarketSessions(s->nMarket == 1, &m_chart->m_SessionTable);
    d->m_pOwner = m_chart.get();
    d->m_nSecurity = index;
    d->m_lDate = date;
    d->m_nStartBack = (BYTE)startBack;
    d->m_nStartMinute = (SHORT)startMinute;
    d->m_nEndBack = (BYTE)endBack;
    d->m_nEndMinute = (SHORT)endMinute;
    ASSERT_TRUE(d->Prepare());
    d->LoadDay(endBack);
  }
  std::unique_ptr<zt::TestChart> m_chart;
};

TEST_F(ZstStatTest, APastDayIsPagedFromTheHostCachedAndReadFromTheFileTheSecondTime) {
  const int idx = IndexOf(1, "600000");
  // A whole past day: 09:30 to 15:00 over two pages, the newest first.
  const std::vector<TickRec> newer = {Tick(840, 10100, 700, 0), Tick(900, 10200, 300, 1)};
  const std::vector<TickRec> older = {Tick(570, 10000, 100, 0), Tick(600, 9900, 200, 1)};
  {
    RecordingDlg d;
    Open(&d, idx, kPast, 0, 540, 0, 930);
    ASSERT_EQ(d.sent.size(), 1u);
    EXPECT_FALSE(d.sent[0].today);
    EXPECT_EQ(d.sent[0].date, kPast);
    EXPECT_EQ(d.sent[0].start, 0);
    EXPECT_EQ(d.sent[0].kind, kZstStatKindPast);
    EXPECT_EQ(d.RequesterId() >> 10, kZstStatViewKind);
    d.Answer(newer);
    ASSERT_EQ(d.sent.size(), 2u);
    EXPECT_EQ(d.sent[1].start, 2);   // the next older page
    d.Answer(older);
    d.Answer({});                    // the day is complete
    EXPECT_TRUE(d.SlotLoaded(0));
    EXPECT_EQ(d.sent.size(), 3u);
    EXPECT_EQ(d.m_lOpen, 10000);
    EXPECT_EQ(d.m_lClose, 10200);
    EXPECT_EQ(d.m_lHigh, 10200);
    EXPECT_EQ(d.m_lLow, 9900);
    EXPECT_EQ(d.m_nTicks, 4);
    EXPECT_EQ(d.m_fBuyVol, 800.f);
    EXPECT_EQ(d.m_fSellVol, 500.f);
    EXPECT_EQ(ReadTickCache(g_pHqDataMgr->GetStockByIndex(idx), kPast), 4);
  }
  RecordingDlg again;
  Open(&again, idx, kPast, 0, 540, 0, 930);
  EXPECT_TRUE(again.sent.empty());   // from the file, no request
  EXPECT_TRUE(again.SlotLoaded(0));
  EXPECT_EQ(again.m_nTicks, 4);
  EXPECT_EQ(again.m_lOpen, 10000);
  EXPECT_EQ(again.m_lClose, 10200);
  EXPECT_STREQ(again.Text(kStTicks), (std::string("4") + ToTradStr("个")).c_str());
  EXPECT_STREQ(again.Text(kStHigh), "    10.20");
}

TEST_F(ZstStatTest, TodaysTicksAreAskedFromTheHostAndNeverLookedUpInTheCache) {
  const int idx = IndexOf(1, "600000");
  const std::vector<TickRec> day = {Tick(570, 10000, 100, 0)};
  // A list under today's date 0 in the cache is not taken.
  ASSERT_TRUE(WriteTickCache(g_pHqDataMgr->GetStockByIndex(idx), 0, day.data(), 1));
  for (int round = 0; round < 2; ++round) {
    RecordingDlg d;
    Open(&d, idx, kToday, 0, 540, 0, 930);
    ASSERT_EQ(d.sent.size(), 1u);
    EXPECT_TRUE(d.sent[0].today);
    EXPECT_EQ(d.sent[0].kind, kZstStatKindToday);
    d.Answer(day);
    d.Answer({});
  }
}

TEST_F(ZstStatTest, OnlyAnswersOfTheDialogsRequesterAndKindsAreTaken) {
  const int idx = IndexOf(1, "600000");
  RecordingDlg d;
  Open(&d, idx, kPast, 0, 540, 0, 930);
  const std::vector<TickRec> p = {Tick(600, 10000, 100, 0)};
  d.Answer(p, 0, (WORD)(d.RequesterId() + 1));   // a late answer of another request
  d.Answer(p, 1);                                // the extended host for a home security
  EXPECT_EQ(d.m_nTicks, 0);
  EXPECT_EQ(d.sent.size(), 1u);
  // Another answer kind counts as an empty page: the day ends.
  d.page = p;
  d.answerRequester = d.RequesterId();
  d.answerKind = 99;
  d.OnAnswer(0);
  EXPECT_EQ(d.m_nTicks, 0);
  EXPECT_TRUE(d.SlotLoaded(0));
}

TEST_F(ZstStatTest, AOneMinuteIntervalCountsOneMinuteAndTakesTheTicksAtBothEnds) {
  const int idx = IndexOf(1, "600000");
  RecordingDlg d;
  Open(&d, idx, kPast, 0, 600, 0, 600);
  d.Answer({Tick(599, 9000, 50, 0), Tick(600, 10000, 100, 0), Tick(600, 10100, 200, 1),
            Tick(601, 11000, 300, 1)});
  EXPECT_EQ(d.CountMinutes(), 1);
  EXPECT_EQ(d.m_nTicks, 2);
  EXPECT_EQ(d.m_lOpen, 10000);
  EXPECT_EQ(d.m_lClose, 10100);
  // The earliest tick lies before the start: the interval is covered, nothing more is asked and
  // the day is not cached.
  EXPECT_EQ(d.sent.size(), 1u);
  EXPECT_EQ(ReadTickCache(g_pHqDataMgr->GetStockByIndex(idx), kPast), -1);
}

TEST_F(ZstStatTest, AnIntervalOverTwoDaysTakesTheEndOfOneAndTheStartOfTheOther) {
  const int idx = IndexOf(1, "600000");
  RecordingDlg d;
  // From 14:00 of the day before to 10:00 of the chart's day.
  Open(&d, idx, kPast, 1, 840, 0, 600);
  EXPECT_EQ(d.CountMinutes(), 61 + 30);   // 14:00 to 15:00 and 09:31 to 10:00
  d.Answer({Tick(570, 10000, 100, 0), Tick(600, 10100, 100, 0), Tick(601, 10200, 100, 0)});
  d.Answer({});   // the chart's day is complete: the day before follows
  ASSERT_EQ(d.sent.size(), 3u);
  EXPECT_EQ(d.sent[2].date, kPast2);
  EXPECT_EQ(d.sent[2].start, 0);
  d.Answer({Tick(839, 9000, 100, 1), Tick(840, 9500, 100, 1), Tick(900, 9600, 100, 0)});
  EXPECT_EQ(d.m_nTicks, 4);
  EXPECT_EQ(d.m_lClose, 10100);
  EXPECT_EQ(d.m_lOpen, 9500);
  EXPECT_EQ(d.m_lLow, 9500);
  EXPECT_EQ(d.SlotDate(1), kPast2);
}

TEST_F(ZstStatTest, AnIndexHasNoBigOrdersSidesAverageOrPieAndShowsItsAmount) {
  const int idx = IndexOf(1, "999999");
  RecordingDlg d;
  Open(&d, idx, kPast, 0, 540, 0, 930);
  ASSERT_TRUE(d.IsIndex());
  d.Answer({Tick(600, 300000, 600, 0), Tick(601, 300100, 700, 1)});
  d.UpdateStats();
  EXPECT_TRUE(d.BigOrders().empty());
  EXPECT_EQ(d.m_fBigCount, 0.f);
  EXPECT_EQ(d.m_fBuyVol, 0.f);
  EXPECT_EQ(d.m_fSellVol, 0.f);
  EXPECT_STREQ(d.Text(kStAverage), "");
  EXPECT_STREQ(d.Text(kStBuyVol), "");
  EXPECT_STREQ(d.Text(kStVolume), FormatAmount7(1300.0 * 10000));
  EXPECT_FALSE(d.PieShown());
  // Its tabs: statistics and price-volume.
  EXPECT_EQ(d.PageOfTab(1), 2);
}

TEST_F(ZstStatTest, FuturesTradesAreClassifiedByNature) {
  const int idx = IndexOf(0, "000001");
  StockInfo* s = g_pHqDataMgr->GetStockByIndex(idx);
  s->nType = 3;
  RecordingDlg d;
  Open(&d, idx, kPast, 0, 540, 0, 930);
  ASSERT_TRUE(d.IsOpenInterest());
  struct Case {
    int volume, change, side, nature;
  } cases[] = {{10, 10, 0, 0}, {10, -10, 1, 1}, {10, 0, 0, 2}, {10, 0, 1, 3}, {10, 4, 0, 4},
               {10, 4, 1, 5},  {10, -4, 0, 6},  {10, -4, 1, 7}, {10, 0, 2, 0}, {10, 4, 2, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(d.ClassifyOpenInterest(Tick(600, 1000, c.volume, c.side * 10000, c.change)), c.nature)
        << c.volume << " " << c.change << " " << c.side;
  // Doubled in markets 7 to 9: volume 5 and change 5 are still "双开"; volume 5 and change 10 is
  // an opening that is not double.
  s->nMarket = 8;
  EXPECT_EQ(d.ClassifyOpenInterest(Tick(600, 1000, 5, 0, 5)), 0);
  EXPECT_EQ(d.ClassifyOpenInterest(Tick(600, 1000, 5, 0, 10)), 4);
  s->nMarket = 0;
  d.Answer({Tick(600, 1000, 10, 0, 10), Tick(601, 1000, 60, 10000, -4)});
  EXPECT_EQ(d.NatureVolume(0), 10.f);
  EXPECT_EQ(d.NatureVolume(7), 60.f);
  EXPECT_EQ(d.NatureBigVolume(7), 60.f);   // threshold 50 of class 5
  EXPECT_FALSE(d.PieShown());
}

TEST_F(ZstStatTest, TheThresholdMakesBigOrdersAndItsChangeRecountsThem) {
  const int idx = IndexOf(1, "600000");
  RecordingDlg d;
  Open(&d, idx, kPast, 0, 540, 0, 930);
  EXPECT_EQ(d.ThresholdText(), "500");
  d.Answer({Tick(600, 10000, 499, 0), Tick(601, 10000, 500, 0), Tick(601, 10100, 800, 1),
            Tick(610, 10200, 5, 2)});
  d.Answer({});
  ASSERT_EQ(d.BigOrders().size(), 2u);
  EXPECT_EQ(d.m_fBigBuyVol, 500.f);
  EXPECT_EQ(d.m_fBigSellVol, 800.f);
  // Newest first: of two ticks of one minute the later one comes first.
  EXPECT_EQ(+d.BigOrders()[0].dwVolume, 800u);
  struct Case {
    const char* typed;
    bool taken;
    int bigOrders;
    const char* shown;
  } cases[] = {{"4", false, 2, "5"}, {"5", true, 4, "5"}, {"800", true, 1, "800"}};
  for (const Case& c : cases) {
    d.messages.clear();
    d.SetThresholdText(c.typed);
    EXPECT_EQ(d.OnThresholdChange(), c.taken) << c.typed;
    EXPECT_EQ((int)d.BigOrders().size(), c.bigOrders) << c.typed;
    EXPECT_EQ(d.ThresholdText(), c.shown);
    EXPECT_EQ(d.messages.size(), c.taken ? 0u : 1u);
  }
  EXPECT_EQ(UserSettings.BigVol[0], 800);
  // The pie: whole degrees of the total volume, the rest never negative.
  d.UpdateStats();
  ASSERT_TRUE(d.PieShown());
  ASSERT_EQ(d.PieSlices().size(), 5u);
  double sum = 0;
  for (const PieSlice& p : d.PieSlices()) {
    EXPECT_GE(p.degrees, 0);
    sum += p.degrees;
  }
  EXPECT_LE(sum, 360);
}

TEST_F(ZstStatTest, TheBigOrderListSortsByNumbersOrTexts) {
  const int idx = IndexOf(1, "600000");
  RecordingDlg d;
  Open(&d, idx, kPast, 0, 540, 0, 930);
  d.Answer({Tick(600, 10000, 900, 0), Tick(601, 10500, 5000, 1), Tick(602, 9000, 600, 2)});
  d.FillBigOrderList();
  ASSERT_EQ(d.Rows().size(), 3u);
  EXPECT_EQ(d.Rows()[0].text[4], "10:02");
  EXPECT_EQ(d.Rows()[0].image, 2);
  EXPECT_EQ(d.Rows()[1].text[0], std::string(ToTradStr("主卖")));
  EXPECT_EQ(d.Rows()[1].text[3], "01/04");
  d.OnColumnClick(2);   // volume ascending, as numbers (5000 after 900)
  EXPECT_EQ(d.Rows()[0].text[2], "600");
  EXPECT_EQ(d.Rows()[2].text[2], "5000");
  d.OnColumnClick(2);   // again: descending
  EXPECT_EQ(d.Rows()[0].text[2], "5000");
  EXPECT_FALSE(d.SortAscending());
  d.OnColumnClick(1);
  EXPECT_EQ(d.Rows()[0].text[1], "9.00 ");
  EXPECT_TRUE(d.SortAscending());
}

TEST_F(ZstStatTest, TheListExportWritesItsHeaderWithCrLfAndRowsWithLf) {
  const int idx = IndexOf(1, "600000");
  RecordingDlg d;
  Open(&d, idx, kPast, 0, 540, 0, 930);
  d.Answer({Tick(600, 10000, 900, 0), Tick(601, 10500, 5000, 1)});
  const std::string path = m_root + "export.txt";
  EXPECT_FALSE(d.ExportList(path.c_str(), 2));
  ASSERT_EQ(d.messages.size(), 1u);
  EXPECT_EQ(d.messages[0], "此数据不可导出为图像文件!");
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_TRUE(d.ExportList(path.c_str(), 0));
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  const size_t first = text.find("\r\n"), second = text.find("\r\n", first + 2);
  ASSERT_NE(second, std::string::npos);
  const std::string rows = text.substr(second + 2);
  EXPECT_EQ(rows.find('\r'), std::string::npos);
  // Oldest first.
  const std::string row0 = rows.substr(0, rows.find('\n'));
  EXPECT_EQ(row0, std::string("   01/04\t 10:00\t10.00   \t            900\t") + ToTradStr("    主买"));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 2);
  // A place that cannot be created: the message with the reason.
  d.messages.clear();
  EXPECT_FALSE(d.ExportList((m_root + "missing/dir/export.txt").c_str(), 0));
  ASSERT_EQ(d.messages.size(), 1u);
  EXPECT_EQ(d.messages[0].rfind("文件创建错误!\n", 0), 0u);
  EXPECT_GT(d.messages[0].size(), std::strlen("文件创建错误!\n"));
}

TEST_F(ZstStatTest, NoOwnerChartPreparesNothing) {
  RecordingDlg d;
  d.m_nSecurity = IndexOf(1, "600000");
  EXPECT_FALSE(d.Prepare());
  EXPECT_TRUE(d.sent.empty());
}

TEST_F(ZstStatTest, ThePriceVolumePageDrawsBuysLeftAndSellsRightOfTheCentre) {
  const int idx = IndexOf(1, "600000");
  RecordingDlg d;
  Open(&d, idx, kPast, 0, 540, 0, 930);
  // Two prices: buys at the lower, sells at the higher.
  d.Answer({Tick(600, 10000, 300, 0), Tick(601, 10100, 100, 1)});
  ASSERT_EQ(d.Buckets().size(), 2u);
  Canvas c(300, 200);
  const RECT page = {0, 0, 300, 200};
  d.PaintPriceBuckets(&c.dc, page);
  // Plot (49..289) x (5..195), centre at 49 + 300 / 400 of 240 = 229; the lower row is the buys'.
  const int lowerRow = 195 - 95 / 2, upperRow = 5 + 95 / 2;
  const COLORREF buy = c.At(150, lowerRow), sell = c.At(250, upperRow);
  EXPECT_GT(GetRValue(buy), 150);
  EXPECT_LT(GetGValue(buy), 60);
  EXPECT_GT(GetGValue(sell), 150);
  EXPECT_LT(GetRValue(sell), 60);
  EXPECT_EQ(c.At(150, upperRow), RGB(240, 240, 240));   // no buys at the higher price
  // Bars are at most 20 pixels high, centred in their row.
  EXPECT_EQ(c.At(150, lowerRow - 12), RGB(240, 240, 240));
  const RECT flat = CZstIntervalStatDlg::LimitBarHeight({0, 10, 5, 10});
  EXPECT_EQ(flat.bottom - flat.top, 1);
}

TEST_F(ZstStatTest, AnIndexsPriceVolumePageDrawsBlueVolumeBars) {
  const int idx = IndexOf(1, "999999");
  RecordingDlg d;
  Open(&d, idx, kPast, 0, 540, 0, 930);
  d.Answer({Tick(600, 300000, 600, 0)});
  Canvas c(300, 200);
  d.PaintPriceBuckets(&c.dc, RECT{0, 0, 300, 200});
  const COLORREF bar = c.At(150, 100);
  EXPECT_GT(GetBValue(bar), 150);
  EXPECT_LT(GetRValue(bar), 30);
}

TEST_F(ZstStatTest, TheOpenInterestPanelAndItsSwitch) {
  const int idx = IndexOf(0, "000001");
  g_pHqDataMgr->GetStockByIndex(idx)->nType = 3;
  RecordingDlg d;
  Open(&d, idx, kPast, 0, 540, 0, 930);
  // An active buy opening both sides, an active sell closing long.
  d.Answer({Tick(600, 1000, 10, 0, 10), Tick(601, 1000, 60, 10000, -4)});
  Canvas c(240, 230);
  d.PaintOpenInterest(&c.dc, RECT{0, 0, 240, 230});
  // "合计" row (y 45): the buys' bar ends at 90, the sells' starts at 122 and is the longer.
  const COLORREF buy = c.At(88, 50), sell = c.At(140, 50);
  EXPECT_GT(GetRValue(buy), 150);
  EXPECT_GT(GetGValue(sell), 150);
  EXPECT_EQ(c.At(122 + 52, 50), RGB(240, 240, 240));   // 50 pixels at the most
  g_bZstStatBigOnly = FALSE;
  EXPECT_TRUE(d.ClickOpenInterest(POINT{300, 330}));
  EXPECT_TRUE(g_bZstStatBigOnly);
  EXPECT_FALSE(d.ClickOpenInterest(POINT{10, 10}));
  EXPECT_TRUE(d.ClickOpenInterest(POINT{300, 330}));
  EXPECT_FALSE(g_bZstStatBigOnly);
}
