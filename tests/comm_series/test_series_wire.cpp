// The series bodies: requests of every function round-trip with their own layout; answers
// refuse counts beyond the body, counts over the caps, trailing bytes and foreign keys.
#include <gtest/gtest.h>

#include <cstring>

#include "comm/wire/wireseries.h"
#include "records/barrecord.h"
#include "records/intradayrecs.h"
#include "records/stockrecs.h"
#include "tests/comm/wiretest.h"

using namespace wire;

TEST(SeriesRequest, EveryFunctionRoundTripsWithItsLength) {
  struct Case {
    WORD function;
    size_t length;
  } cases[] = {
      {kFuncKLine, 28},      {kFuncMinute, 10},      {kFuncMinuteClass, 10},
      {kFuncMinuteAlt, 10},  {kFuncTickStat, 10},    {kFuncPriceVol, 10},
      {kFuncHisMinute, 14},  {kFuncHisPriceVol, 14}, {kFuncZstAux1, 12},
      {kFuncZstAux5, 12},    {kFuncZstAux8, 12},     {kFuncTicks, 16},
      {kFuncTicksAlt, 16},   {kFuncHisTicks, 20},    {kFuncHisTicksFund, 20},
      {kFuncTick2Start, 14}, {kFuncTick2Back, 16},   {kFuncOrdersFwd, 16},
  };
  for (const Case& c : cases) {
    SeriesRequest q;
    q.function = c.function;
    q.key = Key(1, "600000");
    q.period = 4;
    q.multiple = 1;
    q.start = 420;
    q.count = 300;
    q.key1 = 7;
    q.key2 = 20240105;
    q.date = 20240104;
    q.param = 1;
    std::vector<BYTE> b;
    ASSERT_TRUE(EncodeSeriesRequest(q, &b)) << c.function;
    EXPECT_EQ(c.length, b.size()) << c.function;
    EXPECT_EQ(c.function, b[0] | b[1] << 8);
    EXPECT_EQ(1, b[2] | b[3] << 8);                 // u16 market @2
    EXPECT_EQ(0, std::memcmp(&b[4], "600000", 6));  // code @4
    SeriesRequest d;
    ASSERT_EQ(Fault::None, DecodeSeriesRequest(b.data(), b.size(), &d)) << c.function;
    EXPECT_EQ(c.function, d.function);
    EXPECT_STREQ("600000", d.key.code);
    // Shorter or longer bodies are refused.
    EXPECT_NE(Fault::None, DecodeSeriesRequest(b.data(), b.size() - 1, &d)) << c.function;
    b.push_back(0);
    EXPECT_NE(Fault::None, DecodeSeriesRequest(b.data(), b.size(), &d)) << c.function;
  }
}

TEST(SeriesRequest, KLineFieldsAndCaps) {
  SeriesRequest q;
  q.function = kFuncKLine;
  q.key = Key(0, "000001");
  q.period = 7;
  q.multiple = 3;
  q.start = 840;
  q.count = 420;
  q.key1 = 3;
  q.key2 = 20240105;
  std::vector<BYTE> b;
  ASSERT_TRUE(EncodeSeriesRequest(q, &b));
  SeriesRequest d;
  ASSERT_EQ(Fault::None, DecodeSeriesRequest(b.data(), b.size(), &d));
  EXPECT_EQ(7, d.period);
  EXPECT_EQ(3, d.multiple);
  EXPECT_EQ(840, d.start);
  EXPECT_EQ(420, d.count);
  EXPECT_EQ(3u, d.key1);
  EXPECT_EQ(20240105u, d.key2);

  q.count = kMaxKLineBars + 1;
  b.clear();
  EXPECT_FALSE(EncodeSeriesRequest(q, &b));
  q.count = 10;
  q.key = Key(2, "IFL0");   // no extended market on the quote host
  EXPECT_FALSE(EncodeSeriesRequest(q, &b));
  q.key = Key(0, "");
  EXPECT_FALSE(EncodeSeriesRequest(q, &b));
  q.function = 9999;
  q.key = Key(0, "000001");
  EXPECT_FALSE(EncodeSeriesRequest(q, &b));
}

TEST(SeriesRequest, NegativeStartAndTickCapAreRefused) {
  SeriesRequest q;
  q.function = kFuncTicks;
  q.key = Key(0, "000001");
  q.start = -1;
  q.count = 10;
  std::vector<BYTE> b;
  ASSERT_TRUE(EncodeSeriesRequest(q, &b));
  SeriesRequest d;
  EXPECT_EQ(Fault::BadBody, DecodeSeriesRequest(b.data(), b.size(), &d));
  b.clear();
  q.start = 0;
  q.count = kMaxTickRecs;
  ASSERT_TRUE(EncodeSeriesRequest(q, &b));
  b[14] = 0xFF;
  b[15] = 0xFF;   // count 65535
  EXPECT_EQ(Fault::BadBody, DecodeSeriesRequest(b.data(), b.size(), &d));
}

TEST(KLineAnswer, RoundTripAndCountsBeyondTheBody) {
  BarRecord bars[3] = {};
  for (int i = 0; i < 3; ++i) {
    bars[i].lDate = 20240101 + i;
    bars[i].fClose = 10.5f + i;
    bars[i].dwVolume = 1000u * (i + 1);
  }
  KLineAnswer a;
  a.key = Key(1, "600000");
  a.period = 4;
  a.multiple = 1;
  a.offset = 420;
  a.asked = 420;
  a.key1 = 0;
  a.key2 = 20240105;
  a.count = 3;
  std::vector<BYTE> b;
  ASSERT_TRUE(EncodeKLineAnswer(a, bars, &b));
  KLineAnswer d;
  ASSERT_EQ(Fault::None, DecodeKLineAnswer(b.data(), b.size(), &d));
  EXPECT_EQ(3, d.count);
  EXPECT_EQ(420, d.offset);
  EXPECT_EQ(420, d.asked);
  EXPECT_EQ(20240105u, d.key2);
  EXPECT_EQ(0, std::memcmp(d.bars, bars, sizeof bars));

  std::vector<BYTE> cut(b.begin(), b.end() - 1);
  EXPECT_EQ(Fault::BadBody, DecodeKLineAnswer(cut.data(), cut.size(), &d));
  std::vector<BYTE> more = b;
  more[26] = 4;   // the count says 4 bars, the body holds 3
  EXPECT_EQ(Fault::BadBody, DecodeKLineAnswer(more.data(), more.size(), &d));
  std::vector<BYTE> over = b;
  over[26] = 0xFF;
  over[27] = 0xFF;
  EXPECT_EQ(Fault::BadBody, DecodeKLineAnswer(over.data(), over.size(), &d));
  // More bars than the page asked would run past the caller's buffer.
  std::vector<BYTE> pastAsked = b;
  pastAsked[16] = 2;   // asked 2, the body holds 3
  pastAsked[17] = 0;
  EXPECT_EQ(Fault::BadBody, DecodeKLineAnswer(pastAsked.data(), pastAsked.size(), &d));
  a.asked = 2;
  EXPECT_FALSE(EncodeKLineAnswer(a, bars, &b));
  a.asked = kMaxKLineBars;
  a.count = kMaxKLineBars + 1;
  std::vector<BYTE> big(32 * (kMaxKLineBars + 1));
  b.clear();
  EXPECT_FALSE(EncodeKLineAnswer(a, big.data(), &b));
}

TEST(SeriesList, RecordSizesCapsAndBadBodies) {
  EXPECT_EQ(26u, SeriesRecordSize(kFuncMinute));
  EXPECT_EQ(16u, SeriesRecordSize(kFuncTicks));
  EXPECT_EQ(12u, SeriesRecordSize(kFuncTick2Back));
  EXPECT_EQ(16u, SeriesRecordSize(kFuncOrdersFwd));
  EXPECT_EQ(110u, SeriesRecordSize(kFuncTickStat));
  EXPECT_EQ(16u, SeriesRecordSize(kFuncPriceVol));
  EXPECT_EQ(0u, SeriesRecordSize(kFuncKLine));

  TickRec recs[2] = {};
  recs[0].nMinute = 571;
  recs[1].nMinute = 572;
  SeriesList l;
  l.key = Key(0, "000001");
  l.value1 = 20240105;
  l.value2 = -7;
  l.count = 2;
  std::vector<BYTE> b;
  ASSERT_TRUE(EncodeSeriesList(kFuncTicks, l, recs, &b));
  EXPECT_EQ(18u + 32u, b.size());
  SeriesList d;
  ASSERT_EQ(Fault::None, DecodeSeriesList(kFuncTicks, b.data(), b.size(), &d));
  EXPECT_EQ(20240105, d.value1);
  EXPECT_EQ(-7, d.value2);
  EXPECT_EQ(0, std::memcmp(d.recs, recs, sizeof recs));
  // The same body read as another function's records does not fit.
  EXPECT_EQ(Fault::BadBody, DecodeSeriesList(kFuncTick2Back, b.data(), b.size(), &d));
  std::vector<BYTE> more = b;
  more[16] = 3;
  EXPECT_EQ(Fault::BadBody, DecodeSeriesList(kFuncTicks, more.data(), more.size(), &d));
  std::vector<BYTE> market = b;
  market[0] = 2;   // no such market on the quote host
  EXPECT_EQ(Fault::BadBody, DecodeSeriesList(kFuncTicks, market.data(), market.size(), &d));

  // A count over the function's cap, even with the records present.
  l.count = 2;
  std::vector<BYTE> two;
  L2FlowStat stats[2] = {};
  EXPECT_FALSE(EncodeSeriesList(kFuncTickStat, l, stats, &two));
  l.count = 1;
  ASSERT_TRUE(EncodeSeriesList(kFuncTickStat, l, stats, &two));
  two[16] = 2;
  two.insert(two.end(), 110, 0);
  EXPECT_EQ(Fault::BadBody, DecodeSeriesList(kFuncTickStat, two.data(), two.size(), &d));
  // An empty list is an answer ("no more").
  l.count = 0;
  std::vector<BYTE> none;
  ASSERT_TRUE(EncodeSeriesList(kFuncTicks, l, nullptr, &none));
  ASSERT_EQ(Fault::None, DecodeSeriesList(kFuncTicks, none.data(), none.size(), &d));
  EXPECT_EQ(0, d.count);
}

TEST(QueueBodies, ElevenByteEntriesAndLimits) {
  QueueKey keys[2];
  keys[0].key = Key(0, "000001");
  keys[0].stamp = 17;
  keys[1].key = Key(1, "600000");
  keys[1].stamp = 0;
  std::vector<BYTE> b;
  ASSERT_TRUE(EncodeQueueRequest(keys, 2, &b));
  EXPECT_EQ(4u + 22u, b.size());
  EXPECT_EQ(17, b[4 + 7]);
  std::vector<QueueKey> d;
  ASSERT_EQ(Fault::None, DecodeQueueRequest(b.data(), b.size(), &d));
  ASSERT_EQ(2u, d.size());
  EXPECT_EQ(17, d[0].stamp);
  EXPECT_STREQ("600000", d[1].key.code);
  b[2] = 3;   // three entries announced, two present
  EXPECT_EQ(Fault::BadBody, DecodeQueueRequest(b.data(), b.size(), &d));
  std::vector<QueueKey> many(kMaxQueueKeys + 1, keys[0]);
  b.clear();
  EXPECT_FALSE(EncodeQueueRequest(many.data(), many.size(), &b));

  std::vector<QueueEntry> e(1);
  e[0].key = keys[0].key;
  e[0].stamp = 9;
  e[0].queue[0] = 0xAB;
  std::vector<BYTE> a;
  ASSERT_TRUE(EncodeQueueAnswer(e, &a));
  std::vector<QueueEntry> de;
  ASSERT_EQ(Fault::None, DecodeQueueAnswer(a.data(), a.size(), &de));
  EXPECT_EQ(0xAB, de[0].queue[0]);
  a.pop_back();
  EXPECT_EQ(Fault::BadBody, DecodeQueueAnswer(a.data(), a.size(), &de));
}

TEST(DownloadBodies, FixedLayoutsAndBadFields) {
  DownloadDataRequest q;
  q.key = Key(1, "600000");
  q.start = 20240101;
  q.end = 20240131;
  q.period = 4;
  std::vector<BYTE> b;
  ASSERT_TRUE(EncodeDownloadDataRequest(q, &b));
  ASSERT_EQ(20u, b.size());
  EXPECT_EQ(1, b[2]);                               // market @2
  EXPECT_EQ(0, std::memcmp(&b[4], "600000", 6));    // code @4
  LONG start, end;
  std::memcpy(&start, &b[10], 4);
  std::memcpy(&end, &b[14], 4);
  EXPECT_EQ(20240101, start);
  EXPECT_EQ(20240131, end);
  EXPECT_EQ(4, b[18]);                              // period @18
  DownloadDataRequest dq;
  ASSERT_EQ(Fault::None, DecodeDownloadDataRequest(b.data(), b.size(), &dq));
  EXPECT_STREQ("600000", dq.key.code);
  b[4] = 0;   // no code
  EXPECT_EQ(Fault::BadBody, DecodeDownloadDataRequest(b.data(), b.size(), &dq));

  BarRecord bars[2] = {};
  bars[1].lDate = 20240102;
  DownloadDataAnswer da;
  da.period = 4;
  da.length = sizeof bars;
  da.data = reinterpret_cast<const BYTE*>(bars);
  std::vector<BYTE> db;
  ASSERT_TRUE(EncodeDownloadDataAnswer(da, &db));
  EXPECT_EQ(6u + 64u, db.size());   // u16 period, u32 length, the records
  DownloadDataAnswer dd;
  ASSERT_EQ(Fault::None, DecodeDownloadDataAnswer(db.data(), db.size(), &dd));
  EXPECT_EQ(64u, dd.length);
  EXPECT_EQ(0, std::memcmp(dd.data, bars, 64));
  db[2] = 65;   // one byte more than the body holds
  EXPECT_EQ(Fault::BadBody, DecodeDownloadDataAnswer(db.data(), db.size(), &dd));

  DownloadInfoRequest iq;
  iq.kind = 11;
  iq.date = 20240105;
  iq.offset = 30000;
  std::vector<BYTE> ib;
  EncodeDownloadInfoRequest(iq, &ib);
  ASSERT_EQ(16u, ib.size());
  DownloadInfoRequest di;
  ASSERT_EQ(Fault::None, DecodeDownloadInfoRequest(ib.data(), ib.size(), &di));
  EXPECT_EQ(30000, di.offset);
  ib[2] = 12;   // neither Shenzhen (10) nor Shanghai (11)
  EXPECT_EQ(Fault::BadBody, DecodeDownloadInfoRequest(ib.data(), ib.size(), &di));

  BYTE chunk[5] = {1, 2, 3, 4, 5};
  DownloadInfoAnswer ia;
  ia.kind = 10;
  ia.total = 5;
  ia.length = 5;
  ia.chunk = chunk;
  std::vector<BYTE> ab;
  ASSERT_TRUE(EncodeDownloadInfoAnswer(ia, &ab));
  DownloadInfoAnswer ia2;
  ASSERT_EQ(Fault::None, DecodeDownloadInfoAnswer(ab.data(), ab.size(), &ia2));
  EXPECT_EQ(0, std::memcmp(ia2.chunk, chunk, 5));
  ab[14] = 6;   // the chunk length runs past the body
  EXPECT_EQ(Fault::BadBody, DecodeDownloadInfoAnswer(ab.data(), ab.size(), &ia2));

  std::vector<SecKey> keys(kMaxDayDownloadKeys + 1, Key(0, "000001"));
  std::vector<BYTE> kb;
  EXPECT_FALSE(EncodeDayDownloadRequest(keys.data(), keys.size(), &kb));
  ASSERT_TRUE(EncodeDayDownloadRequest(keys.data(), 2, &kb));
  EXPECT_EQ(4u + 14u, kb.size());
  std::vector<SecKey> dk;
  ASSERT_EQ(Fault::None, DecodeDayDownloadRequest(kb.data(), kb.size(), &dk));
  EXPECT_EQ(2u, dk.size());
}

// The K-line request and answer as bytes written out by hand from the layout (little-endian;
// floats as their IEEE bits), so that encoder and decoder cannot agree on a wrong one.
TEST(SeriesBytes, KLineRequestAndAnswerAsWritten) {
  // Function 1350, market 0, "000001", period 7, multiple 3, offset 840, count 420, key1 3,
  // key2 20240105.
  const std::vector<BYTE> request = {0x46, 0x05, 0x00, 0x00, '0', '0', '0', '0', '0', '1',
                                     0x07, 0x00, 0x03, 0x00, 0x48, 0x03, 0x00, 0x00, 0xA4, 0x01,
                                     0x03, 0x00, 0x00, 0x00, 0xE9, 0xD6, 0x34, 0x01};
  SeriesRequest q;
  q.function = kFuncKLine;
  q.key = Key(0, "000001");
  q.period = 7;
  q.multiple = 3;
  q.start = 840;
  q.count = 420;
  q.key1 = 3;
  q.key2 = 20240105;
  std::vector<BYTE> b;
  ASSERT_TRUE(EncodeSeriesRequest(q, &b));
  EXPECT_EQ(request, b);

  // Market 1, "600000", period 4, multiple 1, offset 420, asked 420, key1 0, key2 20240105,
  // one bar: 20240105, open 10.5, high 11.25, low 10, close 11, amount 1.5e6, volume 1234.
  const std::vector<BYTE> answer = {
      0x01, 0x00, '6', '0', '0', '0', '0', '0', 0x04, 0x00, 0x01, 0x00, 0xA4, 0x01, 0x00, 0x00,
      0xA4, 0x01, 0x00, 0x00, 0x00, 0x00, 0xE9, 0xD6, 0x34, 0x01, 0x01, 0x00,
      0xE9, 0xD6, 0x34, 0x01, 0x00, 0x00, 0x28, 0x41, 0x00, 0x00, 0x34, 0x41, 0x00, 0x00, 0x20, 0x41,
      0x00, 0x00, 0x30, 0x41, 0x00, 0x1B, 0xB7, 0x49, 0xD2, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  KLineAnswer d;
  ASSERT_EQ(Fault::None, DecodeKLineAnswer(answer.data(), answer.size(), &d));
  EXPECT_EQ(1, d.key.market);
  EXPECT_STREQ("600000", d.key.code);
  EXPECT_EQ(4, d.period);
  EXPECT_EQ(420, d.offset);
  EXPECT_EQ(420, d.asked);
  EXPECT_EQ(20240105u, d.key2);
  ASSERT_EQ(1, d.count);
  BarRecord bar;
  std::memcpy(&bar, d.bars, sizeof bar);
  EXPECT_EQ(20240105, bar.lDate);
  EXPECT_EQ(10.5f, bar.fOpen);
  EXPECT_EQ(11.25f, bar.fHigh);
  EXPECT_EQ(10.0f, bar.fLow);
  EXPECT_EQ(11.0f, bar.fClose);
  EXPECT_EQ(1.5e6f, bar.fAmount);
  EXPECT_EQ(1234u, bar.dwVolume);
  b.clear();
  ASSERT_TRUE(EncodeKLineAnswer(d, &bar, &b));
  EXPECT_EQ(answer, b);
}
