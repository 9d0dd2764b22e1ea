// The extended host's codec: the choice of function by host version, the login and server
// information bodies, refused bodies, and the arbitrage merge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "comm/wire/wireext.h"

using namespace wire;

TEST(ExtWire, FunctionsFollowTheHostVersionThresholds) {
  struct Case {
    float version;
    WORD quotes, minute, hisMinute, rank;
    bool seconds;
  };
  const Case cases[] = {
      {2.0f, 9211, 9213, 9223, 9225, false},
      {2.155f, 9211, 9213, 9223, 9225, false},   // thresholds are exclusive
      {2.16f, 9211, 9213, 9228, 9225, false},
      {2.59f, 9211, 9213, 9228, 9225, false},
      {2.6f, 9226, 9227, 9228, 9225, false},
      {3.125f, 9226, 9227, 9228, 9225, false},
      {3.13f, 9226, 9421, 9228, 9422, false},
      {3.256f, 9226, 9421, 9228, 9422, false},
      {3.26f, 9226, 9421, 9228, 9422, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(c.quotes, DsQuotesFunction(c.version));
    EXPECT_EQ(c.minute, DsMinuteFunction(c.version));
    EXPECT_EQ(c.hisMinute, DsHisMinuteFunction(c.version));
    EXPECT_EQ(c.rank, DsZhSortFunction(c.version));
    EXPECT_EQ(c.seconds, DsTicksCarrySeconds(c.version));
  }
}

TEST(ExtWire, LoginAnswerRoundTripsAndRefusesAnUnusableVersion) {
  DsLoginAnswer a;
  a.result = 1;
  std::snprintf(a.message, sizeof a.message, "%s", "ok");
  a.version = 3.3f;
  a.hkGrant = 2;
  a.mainForce = 1;
  a.hostDate = 20240105;
  a.hostSeconds = 52200;
  a.market60 = 7;
  std::memset(a.signature, 0x5A, sizeof a.signature);
  std::vector<BYTE> body;
  EncodeDsLoginAnswer(a, &body);
  DsLoginAnswer b;
  ASSERT_EQ(Fault::None, DecodeDsLoginAnswer(body.data(), body.size(), &b));
  EXPECT_FLOAT_EQ(3.3f, b.version);
  EXPECT_EQ(2, b.hkGrant);
  EXPECT_EQ(1, b.mainForce);
  EXPECT_EQ(7, b.market60);
  EXPECT_EQ(0, std::memcmp(a.signature, b.signature, sizeof a.signature));

  // An accepted login without a usable version cannot pick requests; a short body is refused.
  for (float v : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    a.version = v;
    body.clear();
    EncodeDsLoginAnswer(a, &body);
    EXPECT_EQ(Fault::BadBody, DecodeDsLoginAnswer(body.data(), body.size(), &b)) << v;
  }
  a.version = 3.3f;
  body.clear();
  EncodeDsLoginAnswer(a, &body);
  EXPECT_EQ(Fault::BadBody, DecodeDsLoginAnswer(body.data(), body.size() - 1, &b));
}

TEST(ExtWire, ServerInfoIsTheThirtyOneByteHeader) {
  DsCodeHeader h;
  std::memset(&h, 0, sizeof h);
  std::snprintf(h.Text, sizeof h.Text, "%s", "QELDS");
  h.lCodeVersion = 5;
  h.lTimeVersion = 6;
  h.lCodeCount = 14;
  h.lTimeCount = 5;
  h.lValue5 = 9;
  std::vector<BYTE> body;
  EncodeDsServerInfoAnswer(h, &body);
  ASSERT_EQ(31u, body.size());
  DsCodeHeader g;
  ASSERT_EQ(Fault::None, DecodeDsServerInfoAnswer(body.data(), body.size(), &g));
  EXPECT_EQ(0, std::memcmp(&h, &g, sizeof h));
  // The layout written out by hand: text[11], then five little-endian i32.
  const std::vector<BYTE> bytes = {'Q', 'E', 'L', 'D', 'S', 0, 0, 0, 0, 0, 0,
                                   5, 0, 0, 0, 6, 0, 0, 0, 14, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0};
  EXPECT_EQ(bytes, body);
  ASSERT_EQ(Fault::None, DecodeDsServerInfoAnswer(bytes.data(), bytes.size(), &g));
  EXPECT_EQ(14, +g.lCodeCount);
  EXPECT_EQ(6, +g.lTimeVersion);
  h.lCodeCount = -1;
  body.clear();
  EncodeDsServerInfoAnswer(h, &body);
  EXPECT_EQ(Fault::BadBody, DecodeDsServerInfoAnswer(body.data(), body.size(), &g));
}

TEST(ExtWire, RequestsWithBadKeysCountsOrNamesAreRefused) {
  std::vector<BYTE> b;
  DsKey ok;
  ok.market = 47;
  std::snprintf(ok.code, sizeof ok.code, "%s", "IF2601");
  DsKey empty;
  empty.market = 47;
  EXPECT_FALSE(EncodeDsQuotesRequest(kFuncDsQuotes, &empty, 1, 1, &b));
  EXPECT_FALSE(EncodeDsQuotesRequest(kFuncDsQuotes, &ok, 0, 1, &b));
  std::vector<DsKey> many(81, ok);
  EXPECT_FALSE(EncodeDsQuotesRequest(kFuncDsQuotes, many.data(), many.size(), 1, &b));
  EXPECT_FALSE(EncodeDsQuotesRequest(kFuncDsTicks, &ok, 1, 1, &b));
  EXPECT_TRUE(b.empty());

  // A count that claims more keys than the body holds.
  ASSERT_TRUE(EncodeDsQuotesRequest(kFuncDsQuotesL, &ok, 1, 1, &b));
  b[2] = 2;
  WORD f = 0;
  std::vector<DsKey> keys;
  EXPECT_EQ(Fault::BadBody, DecodeDsQuotesRequest(b.data(), b.size(), &f, &keys, nullptr));

  // File names: empty, too long for the 40-byte field, or filling it without a terminator.
  EXPECT_FALSE(EncodeDsFileInfoRequest("", &b));
  EXPECT_FALSE(EncodeDsFileInfoRequest(std::string(40, 'a').c_str(), &b));
  b.clear();
  ASSERT_TRUE(EncodeDsFileChunkRequest("ds_code.dat", 30000, &b));
  ASSERT_EQ(kDsFileChunkRequestSize, b.size());
  std::string name;
  LONG off = 0;
  ASSERT_EQ(Fault::None, DecodeDsFileChunkRequest(b.data(), b.size(), &name, &off));
  EXPECT_EQ("ds_code.dat", name);
  EXPECT_EQ(30000, off);
  std::memset(b.data() + 10, 'x', 40);
  EXPECT_EQ(Fault::BadBody, DecodeDsFileChunkRequest(b.data(), b.size(), &name, &off));

  // Tick counts of 0 or above the cap.
  DsSeriesRequest q;
  q.function = kFuncDsTicks;
  q.key = ok;
  q.count = 0;
  EXPECT_FALSE(EncodeDsSeriesRequest(q, &b));
  q.count = kMaxTickRecs + 1;
  EXPECT_FALSE(EncodeDsSeriesRequest(q, &b));
}

TEST(ExtWire, ArbitrageAnswerCountBeyondTheCapIsRefused) {
  std::vector<BYTE> body = {0xAD, 0x26};   // 9901 rows
  body.resize(2 + 9901 * kArbitrageRowSize);
  std::vector<ArbitrageRow> rows;
  EXPECT_EQ(Fault::BadBody, DecodeDsArbitrageAnswer(body.data(), body.size(), &rows));
  body.resize(body.size() - 1);
  body[0] = 2;
  body[1] = 0;
  EXPECT_EQ(Fault::BadBody, DecodeDsArbitrageAnswer(body.data(), 2 + kArbitrageRowSize, &rows));
}

namespace {
ArbitrageRow Row(WORD market, const char* code, float v) {
  ArbitrageRow r;
  std::memset(&r, 0, sizeof r);
  r.nMarket = market;
  std::memcpy(r.Code, code, std::min<size_t>(8, std::strlen(code)));
  for (size_t i = 0; i < sizeof r.fValue / sizeof r.fValue[0]; ++i) r.fValue[i] = v;
  return r;
}
}  // namespace

TEST(ExtWire, ArbitrageMergeReplacesByContractAndKeepsAtMost9900Rows) {
  std::vector<ArbitrageRow> table(kMaxArbitrageRows);
  int count = 0;
  // Same code in another market is another contract; an eight-character code matches whole.
  ArbitrageRow first[] = {Row(47, "IF2601", 1), Row(8, "IF2601", 2), Row(8, "10009001", 3)};
  EXPECT_EQ(3, MergeArbitrageRows(table.data(), &count, first, 3));
  EXPECT_EQ(3, count);
  ArbitrageRow again[] = {Row(8, "10009001", 30), Row(47, "IF2601", 10)};
  EXPECT_EQ(2, MergeArbitrageRows(table.data(), &count, again, 2));
  EXPECT_EQ(3, count);
  EXPECT_FLOAT_EQ(10, +table[0].fValue[3]);
  EXPECT_FLOAT_EQ(2, +table[1].fValue[0]);
  EXPECT_FLOAT_EQ(30, +table[2].fValue[0]);

  // Fill up to one below the cap: one new row fits, the next does not, a known one still updates.
  for (int i = count; i < kMaxArbitrageRows - 1; ++i) {
    char code[16];
    std::snprintf(code, sizeof code, "C%07d", i % 10000000);
    table[(size_t)i] = Row(74, code, 0);
  }
  count = kMaxArbitrageRows - 1;
  ArbitrageRow late[] = {Row(47, "NEW1", 5), Row(47, "NEW2", 6), Row(47, "IF2601", 7)};
  EXPECT_EQ(2, MergeArbitrageRows(table.data(), &count, late, 3));
  EXPECT_EQ(kMaxArbitrageRows, count);
  EXPECT_EQ(0, std::memcmp(table[kMaxArbitrageRows - 1].Code, "NEW1", 4));
  EXPECT_FLOAT_EQ(7, +table[0].fValue[0]);
}

TEST(ExtWire, ListAnswersAreCheckedAgainstTheirFunction) {
  DsList a;
  a.key.market = 31;
  std::snprintf(a.key.code, sizeof a.key.code, "%s", "00700");
  std::vector<BYTE> body;
  // A record size that does not fit the function, and a queue answer of two queues.
  a.recs.assign(17, 0);
  EXPECT_FALSE(EncodeDsList(kFuncDsPriceVol, a, &body));
  a.recs.assign(2 * sizeof(BestOrderQueue), 0);
  EXPECT_FALSE(EncodeDsList(kFuncDsQueue, a, &body));
  EXPECT_TRUE(body.empty());

  // Seats: the buy list's count must leave at most 40 for the sell list.
  struct Case {
    LONG buy;
    size_t entries;
    bool ok;
  };
  const Case cases[] = {{4, 8, true}, {0, 40, true}, {40, 80, true}, {-1, 2, false},
                        {41, 41, false}, {0, 41, false}, {9, 8, false}};
  for (const Case& c : cases) {
    a.value1 = c.buy;
    a.recs.assign(c.entries * kDsSeatEntrySize, 0);
    body.clear();
    ASSERT_TRUE(EncodeDsList(kFuncDsSeat, a, &body));
    DsList b;
    EXPECT_EQ(c.ok, DecodeDsList(kFuncDsSeat, body.data(), body.size(), &b) == Fault::None)
        << c.buy << " " << c.entries;
  }

  // The same bytes are no answer of another function; a truncated one is refused.
  a.value1 = 0;
  a.recs.assign(3 * 12, 1);
  body.clear();
  ASSERT_TRUE(EncodeDsList(kFuncDsTick2Back, a, &body));
  DsList b;
  EXPECT_EQ(Fault::None, DecodeDsList(kFuncDsTick2Back, body.data(), body.size(), &b));
  EXPECT_EQ(3u, b.Count(kFuncDsTick2Back));
  EXPECT_EQ(Fault::BadBody, DecodeDsList(kFuncDsPriceVol, body.data(), body.size(), &b));
  EXPECT_EQ(Fault::BadBody, DecodeDsList(kFuncDsTick2Back, body.data(), body.size() - 1, &b));
}

TEST(ExtWire, SeatEntriesAreTextNumbersOrStepMarkers) {
  struct Case {
    const char* text;
    bool marker;
    int number;
  } const cases[] = {
      {"1001", false, 1001}, {"", true, 0},     {" 12", true, 0},       {"+1", true, 0},
      {"-2", true, 0},       {"12ab9", false, 12}, {"x7", false, 0},
      // Digits only, at most nine: a longer run stops there and never overflows.
      {"99999999999999", false, 999999999},
  };
  for (const Case& c : cases) {
    const DsSeat e = MakeSeatEntry(c.text);
    EXPECT_EQ(c.marker, IsSeatMarker(e)) << c.text;
    EXPECT_EQ(c.number, SeatNumberOf(e)) << c.text;
  }
  // A longer text is cut at 37 bytes with a NUL.
  const std::string longText(60, '7');
  const DsSeat cut = MakeSeatEntry(longText.c_str());
  EXPECT_EQ(37u, std::strlen(cut.text));
}

TEST(ExtWire, MainForceAnswersMustRaiseTheirSerials) {
  std::vector<BYTE> events(3 * kPushEventSize, 0);
  auto serial = [&](int i, DWORD s) { std::memcpy(&events[i * kPushEventSize + 27], &s, 4); };
  serial(0, 5);
  serial(1, 6);
  serial(2, 9);
  std::vector<BYTE> body;
  ASSERT_TRUE(EncodeDsMainForceAnswer(kDsGroupHk, events.data(), 3, &body));
  DsMainForceAnswer a;
  ASSERT_EQ(Fault::None, DecodeDsMainForceAnswer(body.data(), body.size(), &a));
  EXPECT_EQ(3, a.count);
  serial(2, 6);
  body.clear();
  ASSERT_TRUE(EncodeDsMainForceAnswer(kDsGroupHk, events.data(), 3, &body));
  EXPECT_EQ(Fault::BadBody, DecodeDsMainForceAnswer(body.data(), body.size(), &a));
  EXPECT_FALSE(EncodeDsMainForceAnswer(4, events.data(), 3, &body));
  std::vector<BYTE> req;
  EXPECT_FALSE(EncodeDsMainForceRequest(kDsGroupUs, 0, 101, &req));
  EXPECT_FALSE(EncodeDsMainForceRequest(0, 0, 10, &req));
}

// The ranking entries as laid out on the wire: 15 bytes (byte market, code[6], f32 price @7,
// f32 value @11) and, for 9422, 32 bytes (i16 market, code[22], f32 price @24, f32 value @28);
// a block's empty tail is dropped on decoding.
TEST(ExtWire, RankingEntriesHaveTheirFixedLayout) {
  struct Case {
    WORD function;
    size_t entry, price, value;
  } cases[] = {{kFuncDsZhSort, 15, 7, 11}, {kFuncDsZhSortWide, 32, 24, 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    std::vector<DsRankEntry> blocks[kRankBlocks];
    DsRankEntry e;
    e.market = 31;
    std::snprintf(e.code, sizeof e.code, "00700");
    e.price = 312.5f;
    e.value = 4.25f;
    blocks[3].push_back(e);
    std::vector<BYTE> body;
    ASSERT_TRUE(EncodeDsZhSortAnswer(c.function, 2, blocks, &body));
    ASSERT_EQ(1 + kRankBlocks * 2 * c.entry, body.size());
    const BYTE* at = body.data() + 1 + 3 * 2 * c.entry;   // block 3, entry 0
    EXPECT_EQ(31, at[0]);
    EXPECT_EQ(0, std::memcmp(c.function == kFuncDsZhSortWide ? at + 2 : at + 1, "00700", 6));
    float price = 0, value = 0;
    std::memcpy(&price, at + c.price, 4);
    std::memcpy(&value, at + c.value, 4);
    EXPECT_EQ(312.5f, price);
    EXPECT_EQ(4.25f, value);

    BYTE per = 0;
    std::vector<DsRankEntry> got[kRankBlocks];
    ASSERT_EQ(Fault::None, DecodeDsZhSortAnswer(c.function, body.data(), body.size(), &per, got));
    EXPECT_EQ(2, per);
    for (size_t b = 0; b < kRankBlocks; ++b) EXPECT_EQ(b == 3 ? 1u : 0u, got[b].size()) << b;
    ASSERT_EQ(1u, got[3].size());
    EXPECT_STREQ("00700", got[3][0].code);
    EXPECT_EQ(312.5f, got[3][0].price);
    EXPECT_EQ(4.25f, got[3][0].value);
    // A body one entry short is refused.
    body.resize(body.size() - c.entry);
    EXPECT_NE(Fault::None, DecodeDsZhSortAnswer(c.function, body.data(), body.size(), &per, got));
  }
}
