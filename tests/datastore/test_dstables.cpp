// The extended host's tables and helpers: the market table and its groups, the code-table cache
// check, the time records, expiry rules, product and currency codes, name tables, and the clocks.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/embui.h"
#include "app/util/tradstr.h"
#include "datastore/classify/sessions.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dshelpers.h"
#include "datastore/sync/dstables.h"
#include "app/rightsrecord.h"
#include "datastore_fixture.h"

namespace {

DsMarketInfo Market(int number, const char* name, const char* shortName = "", int cls = 10) {
  DsMarketInfo m;
  std::memset(&m, 0, sizeof m);
  m.nMarket = static_cast<BYTE>(number);
  m.nClass = static_cast<BYTE>(cls);
  std::snprintf(m.Name, sizeof m.Name, "%s", name);
  std::snprintf(m.ShortName, sizeof m.ShortName, "%s", shortName);
  return m;
}

StockTimeInfo Times(int market, int tableNo, std::initializer_list<int> pairs, int start,
                    int end) {
  StockTimeInfo t;
  std::memset(&t, 0, sizeof t);
  t.nMarket = static_cast<BYTE>(market);
  t.lTableNo = tableNo;
  int k = 0;
  for (auto it = pairs.begin(); it != pairs.end() && k < 4; ++k) {
    t.wOpen[k] = static_cast<WORD>(*it++);
    t.wClose[k] = static_cast<WORD>(*it++);
  }
  t.wDayStart = static_cast<WORD>(start);
  t.wDayEnd = static_cast<WORD>(end);
  return t;
}

SYSTEMTIME g_now;
void FixedNow(SYSTEMTIME* out) { *out = g_now; }
void SetNow(int y, int mo, int d, int h, int mi, int s) {
  g_now = SYSTEMTIME{static_cast<WORD>(y), static_cast<WORD>(mo), 0, static_cast<WORD>(d),
                     static_cast<WORD>(h), static_cast<WORD>(mi), static_cast<WORD>(s), 0};
  SetLocalTimeSource(FixedNow);
}

class DsTablesTest : public DataStoreTest {};

TEST_F(DsTablesTest, MarketAnswerKeepsAtMost126Entries) {
  std::vector<DsMarketInfo> answer;
  for (int i = 0; i < 130; ++i) answer.push_back(Market(27 + i, "市场"));
  ASSERT_EQ(WriteDsMarkets(answer.data(), 130), 1);
  EXPECT_EQ(ReadBytes(UserPath("hq_cache\\ds_mrk.dat")).size(), 126u * 64);
  ASSERT_EQ(LoadDsMarkets(), 1);
  EXPECT_EQ(g_nDsMarketNum, 126);
  EXPECT_EQ(GetExtMarketSlot(152), 125);
  EXPECT_EQ(GetExtMarketSlot(153), -1);
}

TEST_F(DsTablesTest, MarketTableFilterAndGroups) {
  const DsMarketInfo markets[] = {Market(1, "上海"),         Market(27, "港股指数", "HI", 3),
                                  Market(28, "郑州商品", "ZZ"), Market(5, ""),
                                  Market(24, "期权", "QQ"),   Market(47, "中金所", "HG", 5)};
  ASSERT_EQ(WriteDsMarkets(markets, 6), 1);
  EXPECT_EQ(LoadDsMarkets(), 1);
  ASSERT_EQ(g_nDsMarketNum, 3);   // market 1, the empty name and market 24 are dropped
  // The user's Hong Kong "P" right keeps markets 23 to 26.
  auto reload = [] {
    std::memset(g_GuiMarkets, 0, sizeof g_GuiMarkets);
    g_nGuiMarketNum = 0;
    return LoadDsMarkets();
  };
  g_UserRight.bHKExtraRight = 1;
  EXPECT_EQ(reload(), 1);
  EXPECT_EQ(g_nDsMarketNum, 4);
  EXPECT_EQ(FindMarketByShortName("QQ"), 24);
  ResetUserRights();
  EXPECT_EQ(reload(), 1);
  EXPECT_EQ(GetExtMarketClass(47), 5);
  EXPECT_EQ(GetExtMarketClass(99), 1);
  EXPECT_EQ(FindMarketByShortName("ZZ"), 28);
  EXPECT_EQ(FindMarketByShortName("XX"), -1);
  // Without groups: one group per market, showing the market's name.
  ASSERT_EQ(g_nGuiMarketNum, 3);
  EXPECT_STREQ(g_GuiMarkets[1].Name, "郑州商品");
  EXPECT_STREQ(GetExtMarketName(28), "郑州商品");
  EXPECT_TRUE(IsMarketInGroups(47));
  StockInfo hg;
  std::memset(&hg, 0, sizeof hg);
  hg.nMarket = 47;
  EXPECT_TRUE(IsHgOrGlobalIndex(&hg));

  // With groups: the markets no group lists gather in "其它".
  g_HasPRSQQMarket = 1;
  std::memset(g_GuiMarkets, 0, sizeof g_GuiMarkets);
  std::snprintf(g_GuiMarkets[0].Name, sizeof g_GuiMarkets[0].Name, "期货");
  g_GuiMarkets[0].nMarket = 1;
  g_GuiMarkets[0].Market[0] = 28;
  std::snprintf(g_GuiMarkets[0].DispName[0], 24, "郑商所");
  g_nGuiMarketNum = 1;
  LoadDsMarkets();
  EXPECT_EQ(g_nDsMarketNum, 4);
  ASSERT_EQ(g_nGuiMarketNum, 2);
  EXPECT_STREQ(g_GuiMarkets[1].Name, "其它");
  EXPECT_EQ(g_GuiMarkets[1].nMarket, 3);
  EXPECT_STREQ(GetMarketGroupName(28), "郑商所");
  EXPECT_STREQ(GetExtMarketName(24), "期权");
  EXPECT_STREQ(GetExtMarketName(99), "");

  // MustInGUI keeps only the markets a group lists.
  g_MustInGUI = 1;
  g_nGuiMarketNum = 1;
  LoadDsMarkets();
  EXPECT_EQ(g_nDsMarketNum, 1);
  std::remove(UserPath("hq_cache\\ds_mrk.dat").c_str());
  EXPECT_EQ(LoadDsMarkets(), 0);
}

TEST_F(DsTablesTest, CodeCacheCheckDeletesStaleTables) {
  std::memset(&g_DsHostHeader, 0, sizeof g_DsHostHeader);
  std::snprintf(g_DsHostHeader.Text, sizeof g_DsHostHeader.Text, "DSHOST");
  g_DsHostHeader.lCodeVersion = 7;
  g_DsHostHeader.lTimeVersion = 3;
  g_DsHostHeader.lCodeCount = 2;
  g_DsHostHeader.lTimeCount = 1;
  const std::string code = UserPath("hq_cache\\ds_code.dat");
  const std::string time = UserPath("hq_cache\\ds_time.dat");

  // A download that never finished keeps the in-progress header.
  ASSERT_EQ(WriteDsCodeHeader(1), 1);
  WriteBytes(time, "x");
  CheckDsCodeCache();
  EXPECT_TRUE(g_bDsCodeStale && g_bDsTimeStale);
  EXPECT_FALSE(Exists(code));
  EXPECT_FALSE(Exists(time));

  // A finished one matching the host is kept; the text compares without case.
  ASSERT_EQ(WriteDsCodeHeader(1), 1);
  ASSERT_EQ(WriteDsCodeHeader(0), 1);
  WriteBytes(time, "x");
  std::snprintf(g_DsHostHeader.Text, sizeof g_DsHostHeader.Text, "dshost");
  CheckDsCodeCache();
  EXPECT_FALSE(g_bDsCodeStale || g_bDsTimeStale);
  EXPECT_TRUE(Exists(code));

  // The time-table count alone differing deletes both.
  g_DsHostHeader.lTimeCount = 2;
  CheckDsCodeCache();
  EXPECT_TRUE(g_bDsCodeStale && g_bDsTimeStale);
  EXPECT_FALSE(Exists(code));
  EXPECT_FALSE(Exists(time));
}

TEST_F(DsTablesTest, TimeRecordsFillSlots) {
  const StockTimeInfo recs[] = {Times(47, 1, {555, 690, 0, 900}, 555, 915),
                                Times(28, 2, {1260, 1530, 540, 690}, 1260, 1530),
                                Times(47, 1, {570, 690, 780, 900}, 570, 900)};
  ASSERT_EQ(AppendDsTimeRecords(3, recs), 1);
  StockTimeInfo slots[kTimeSlotCount];
  std::memset(slots, 0, sizeof slots);
  WORD slotOf[kTimeSlotCount];
  ASSERT_EQ(LoadDsTimeCache(4, slots, slotOf), 1);
  EXPECT_EQ(slotOf[0], 0);
  EXPECT_EQ(slotOf[1], 1);
  EXPECT_EQ(slotOf[2], 0);   // the same market and table number: the same slot
  EXPECT_EQ(slotOf[3], kNoTimeSlot);
  EXPECT_EQ(slots[0].wOpen[0], 570);
  WORD sessions[4][2];
  EXPECT_EQ(ExtTimeToSessions(&slots[1], sessions), 2);
  EXPECT_EQ(sessions[2][0], 690);
  EXPECT_EQ(sessions[3][1], 690);

  // A second opening of 0 takes the first closing, which ends the sessions there.
  std::memset(slots, 0, sizeof slots);
  ASSERT_EQ(LoadDsTimeCache(1, slots, slotOf), 1);
  EXPECT_EQ(slots[0].wOpen[1], 690);
  EXPECT_EQ(slots[0].wClose[1], 690);
  EXPECT_EQ(ExtTimeToSessions(&slots[0], sessions), 1);
  EXPECT_EQ(sessions[1][0], 690);
  std::remove(UserPath("hq_cache\\ds_time.dat").c_str());
  EXPECT_EQ(LoadDsTimeCache(1, slots, slotOf), 0);
}

TEST(DsHelpers, ExpiryRules) {
  struct Case {
    int yymm, rule, count;
    LONG date;
  };
  const Case cases[] = {
      {1506, 100, 3, 20150619}, {1506, 101, 15, 20150615}, {1508, 102, 1, 20150803},
      {1508, 102, 3, 20150805}, {1505, 103, 1, 20150529}, {1506, 103, 2, 20150629},
      {1501, 104, 1, 20141201}, {1506, 105, 1, 20150529}, {1507, 106, 2, 20150528},
      {1503, 103, 1, 20150331}, {1506, 107, 1, 0},        {1506, 99, 1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ComputeExpiryDate(c.yymm, c.rule, c.count), c.date)
        << c.yymm << " " << c.rule << " " << c.count;
  EXPECT_STREQ(GetExpiryRuleText(103, 1), "合约月倒数第1个交易日");
  EXPECT_STREQ(GetExpiryRuleText(100, 3), "合约月第3个周五");
  EXPECT_STREQ(GetExpiryRuleText(107, 1), "");
  EXPECT_EQ(LastDayOfMonth(1900, 2), 28);
  EXPECT_EQ(LastDayOfMonth(2000, 2), 29);
  EXPECT_EQ(LastDayOfMonth(2016, 2), 29);
  EXPECT_EQ(LastDayOfMonth(2015, 2), 28);
}

TEST(DsHelpers, CodesAndNames) {
  EXPECT_STREQ(GetCurrencyCode(1), "AED");
  EXPECT_STREQ(GetCurrencyCode(24), "HKD");
  EXPECT_STREQ(GetCurrencyCode(56), "ZAR");
  for (int bad : {0, 57, -1}) EXPECT_STREQ(GetCurrencyCode(bad), "") << bad;
  const struct {
    int market;
    const char* code;
    const char* product;
  } products[] = {{47, "IF1506", "IF"}, {28, "CUL9", "CU"},   {29, "SR509", "SR"},
                  {42, "T0_CUL9", "CUL9"}, {42, "IFL9", "IFL9"}, {30, "ABCDEFGHIJKL", "ABCDEFGHIJ"}};
  for (const auto& p : products)
    EXPECT_STREQ(GetFuturesProductCode(p.market, p.code), p.product) << p.code;
  EXPECT_STREQ(GetWarrantKindName('2'), "熊证");
  EXPECT_STREQ(GetWarrantKindName('X'), "");
  EXPECT_STREQ(GetExerciseStyleName('B'), "百慕大式");
  EXPECT_STREQ(GetOptionSideNameCP('P', TRUE), "认沽");
  EXPECT_STREQ(GetOptionSideNameCP('C', FALSE), "看涨");
  EXPECT_STREQ(GetFundTypeName('A'), "FOF型");
  EXPECT_STREQ(GetFundPlanStatusName('K'), "计划周期中的开放期");

  char text[128];
  TradeStatusBytes s = {'T', 'M', 3, 0, 0, 0};
  GetTradeStatusText(TRUE, s, text, sizeof text);
  EXPECT_STREQ(text, "挂牌 做市转让 个数3");
  s = {0, 0, 0, 'Y', 'E', 'T'};
  GetTradeStatusText(FALSE, s, text, sizeof text);
  EXPECT_STREQ(text, "首日交易 除权 停牌无申报");
  s = {0, 0, 0, 'N', 0, 0};
  GetTradeStatusText(FALSE, s, text, sizeof text);
  EXPECT_STREQ(text, "正常交易");

  StockInfo info;
  std::memset(&info, 0, sizeof info);
  info.nType = 2;
  EXPECT_EQ(GetPackedDayField(&info, 0x12345678u), 0x12);
  info.nType = 3;
  EXPECT_EQ(GetPackedDayField(&info, 50000u << 16), 5);
  info.nType = 1;
  EXPECT_EQ(GetPackedDayField(&info, 0x12345678u), 0x1234);
  EXPECT_EQ(GetPackedDayField(nullptr, 0), 2);
  EXPECT_TRUE(IsClassChar35('5'));
  EXPECT_TRUE(IsClassChar2345(52));
  EXPECT_TRUE(IsClassCharSet('='));
  EXPECT_FALSE(IsClassCharSet('3'));
  EXPECT_TRUE(IsMarketKind80(47));
  EXPECT_FALSE(IsPositiveNon70Market(70));
}

TEST_F(DsTablesTest, ClocksFollowTheHosts) {
  // Not connected: both clocks are the local clock.
  SetNow(2015, 6, 19, 10, 10, 30);
  g_lServerSeconds = 35999;
  g_lLocalSecondsAtLogin = 36030;
  g_lDsTimeOffset = -3600;
  SYSTEMTIME t;
  GetServerLocalTime(&t);
  EXPECT_EQ(t.wHour * 3600 + t.wMinute * 60 + t.wSecond, 36630);
  GetOffsetLocalTime(&t);
  EXPECT_EQ(+t.wHour, 10);

  g_bHostOnline[0] = TRUE;
  GetServerLocalTime(&t);
  EXPECT_EQ(+t.wHour, 10);
  EXPECT_EQ(+t.wMinute, 9);
  EXPECT_EQ(+t.wSecond, 59);
  EXPECT_EQ(GetServerDate(), 20150619);

  // Both clocks carry the date with them past midnight, in either direction.
  SetNow(2015, 6, 19, 0, 30, 0);
  GetOffsetLocalTime(&t);
  EXPECT_EQ(+t.wHour, 23);
  EXPECT_EQ(+t.wMinute, 30);
  EXPECT_EQ(+t.wDay, 18);
  EXPECT_EQ(+t.wDayOfWeek, 4);   // Thursday
  g_lDsTimeOffset = 600;
  SetNow(2015, 6, 30, 23, 55, 0);
  GetOffsetLocalTime(&t);
  EXPECT_EQ(t.wYear * 10000 + t.wMonth * 100 + t.wDay, 20150701);
  EXPECT_EQ(t.wHour * 60 + t.wMinute, 5);
  // The host five minutes ahead: 23:58 local is 00:03 of the next day.
  g_lServerSeconds = 23 * 3600 + 55 * 60;
  g_lLocalSecondsAtLogin = 23 * 3600 + 50 * 60;
  SetNow(2015, 12, 31, 23, 58, 0);
  GetServerLocalTime(&t);
  EXPECT_EQ(t.wHour * 60 + t.wMinute, 3);
  EXPECT_EQ(GetServerDate(), 20160101);
  // The local clock passed midnight since the login; the host is not a day ahead of it.
  SetNow(2016, 1, 1, 0, 10, 0);
  EXPECT_EQ(GetServerDate(), 20160101);
  // The host 20 minutes behind, its login answer read at 00:05 local: 00:10 is 23:50 before.
  g_lServerSeconds = 23 * 3600 + 45 * 60;
  g_lLocalSecondsAtLogin = 5 * 60;
  SetNow(2015, 3, 1, 0, 10, 0);
  GetServerLocalTime(&t);
  EXPECT_EQ(t.wHour * 60 + t.wMinute, 23 * 60 + 50);
  EXPECT_EQ(GetServerDate(), 20150228);

  // A host on another date: in another time zone, or given another clock. Its date and time hold
  // however far its time of day is from ours; a date more than a day away is a wrong clock, not a
  // time zone, and only the time of day is taken.
  struct {
    int localDay, localHour, localMinute;
    long hostDate;
    LONG hostSeconds;
    LONG wantDate;
    int wantMinute;
  } zones[] = {
      {29, 17, 50, 20261230, 10 * 3600, 20261230, 600},       // the host 16:10 ahead
      {29, 17, 50, 20261230, 1 * 3600 + 50 * 60, 20261230, 110},  // China at 01:50
      {30, 1, 0, 20261229, 18 * 3600, 20261229, 18 * 60},     // the host 7 hours behind
      {29, 17, 50, 20261229, 10 * 3600, 20261229, 600},       // the same date, 7:50 behind
      {29, 17, 50, 20270105, 10 * 3600, 20261229, 600},       // a week away: time of day only
  };
  for (const auto& z : zones) {
    SetNow(2026, 12, z.localDay, z.localHour, z.localMinute, 0);
    NoteServerClock(z.hostDate, z.hostSeconds);
    SetNow(2026, 12, z.localDay, z.localHour, z.localMinute + 1, 0);
    GetServerLocalTime(&t);
    EXPECT_EQ(GetServerDate(), z.wantDate) << z.hostDate << " " << z.hostSeconds;
    EXPECT_EQ(t.wHour * 60 + t.wMinute, z.wantMinute + 1) << z.hostDate << " " << z.hostSeconds;
  }
  // The code table of the host's date is today's, whatever the local date.
  SetNow(2026, 12, 29, 17, 50, 0);
  NoteServerClock(20261230, 10 * 3600);
  const LONG tableDate = g_lCodeTableDate;
  g_lCodeTableDate = 20261230;
  RecomputeClosedDay();
  EXPECT_EQ(0, g_bClosedDay);
  g_lCodeTableDate = 20261229;
  RecomputeClosedDay();
  EXPECT_EQ(1, g_bClosedDay);
  g_lCodeTableDate = tableDate;
  g_bClosedDay = 0;
  ServerDate = 0;
  g_lLocalDateAtLogin = 0;

  // A market whose day runs from 21:00 to 02:30 reports minute 1470 at 00:30.
  SetNow(2015, 6, 19, 0, 30, 0);
  g_lDsTimeOffset = 0;
  const DsMarketInfo night = Market(28, "郑州商品");
  WriteDsMarkets(&night, 1);
  LoadDsMarkets();
  StockTimeInfo day = Times(28, 0, {1260, 1590}, 1260, 1590);
  EXPECT_EQ(GetExtMarketNowMinute(&day, 28), 1470);
  EXPECT_EQ(GetExtMarketNowMinute(&day, 99), 30);   // not in the table: unchanged
  g_lServerSeconds = g_lLocalSecondsAtLogin = 0;
  g_bHostOnline[0] = FALSE;
}

// The extended minute and second positions: the quote's positive refresh time stands in for the
// clock, through the market's time offset and the night session's +1440 alike.
TEST_F(DsTablesTest, ExtendedCurrentPositionFollowsTheQuotesTime) {
  g_lDsTimeOffset = 0;
  DsMarketInfo markets[] = {Market(47, "股指期货"), Market(28, "郑州商品")};
  markets[0].nTimeOffset = 60;   // an hour ahead of the local clock
  WriteDsMarkets(markets, 2);
  LoadDsMarkets();
  const StockTimeInfo day = Times(47, 0, {570, 690, 780, 900}, 570, 900);
  const StockTimeInfo night = Times(28, 0, {1260, 1590, 540, 690}, 1260, 690 + 1440);
  SetNow(2015, 6, 19, 11, 0, 0);
  ExtQuoteInfo q;
  std::memset(&q, 0, sizeof q);
  struct Case {
    const StockTimeInfo* times;
    int market;
    LONG seconds;
    int minuteIndex, secondIndex;
  } cases[] = {
      {&day, 47, 0, 31, 30 * 60 + 1},                          // the clock 11:00 less an hour
      {&day, 47, -5, 31, 30 * 60 + 1},
      {&day, 47, 11 * 3600 + 30 * 60 + 15, 61, 60 * 60 + 16},  // 11:30:15 less an hour
      {&night, 28, 30 * 60 + 20, 211, 210 * 60 + 21},          // 00:30:20 of the night session
  };
  for (const Case& c : cases) {
    SetExtQuoteSeconds(&q, c.seconds);
    EXPECT_EQ(c.minuteIndex, GetExtCurMinuteIndex(c.times, c.market, FALSE, &q)) << c.seconds;
    EXPECT_EQ(c.secondIndex, GetExtCurSecondIndex(c.times, c.market, FALSE, &q)) << c.seconds;
  }
  SetExtQuoteSeconds(&q, 3600);
  EXPECT_EQ(240, GetExtCurMinuteIndex(&day, 47, TRUE, &q));   // the whole day whatever the time
  EXPECT_EQ(31, GetExtCurMinuteIndex(&day, 47, FALSE, nullptr));
  EXPECT_EQ(0, GetExtCurMinuteIndex(nullptr, 47, FALSE, &q));
}

TEST_F(DsTablesTest, ExtendedQuoteStaleness) {
  ExtQuoteInfo q;
  std::memset(&q, 0, sizeof q);
  StockTimeInfo day = Times(47, 0, {570, 690, 780, 900}, 570, 900);
  StockTimeInfo night = Times(28, 0, {1260, 1590}, 1260, 1590);
  SetNow(2015, 6, 19, 10, 0, 0);   // a Friday
  EXPECT_TRUE(IsExtQuoteStale(47, nullptr, &day));
  EXPECT_TRUE(IsExtQuoteStale(47, &q, nullptr));
  q.lTradeDate = 20150618;
  EXPECT_TRUE(IsExtQuoteStale(47, &q, &day));
  q.lTradeDate = 20150619;
  EXPECT_FALSE(IsExtQuoteStale(47, &q, &day));
  // Futures with a night session: today's quote is stale once the night session began.
  EXPECT_FALSE(IsExtQuoteStale(28, &q, &night));
  SetNow(2015, 6, 19, 21, 5, 0);
  EXPECT_TRUE(IsExtQuoteStale(28, &q, &night));
  // Another market past midnight: Friday's quote on Saturday night holds until the day's end.
  SetNow(2015, 6, 20, 1, 0, 0);
  EXPECT_FALSE(IsExtQuoteStale(31, &q, &night));
  SetNow(2015, 6, 20, 2, 30, 0);
  EXPECT_TRUE(IsExtQuoteStale(31, &q, &night));
}

}  // namespace
