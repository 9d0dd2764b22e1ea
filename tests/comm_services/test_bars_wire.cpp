// The bar bodies beside the series functions: the extended K-line page (9231) with its byte
// layout and bounds, the day-statistics cache (1351) with its record packing, and the 38-byte
// records of the download information (4043).
#include <gtest/gtest.h>

#include <cstring>

#include "comm/wire/wirebars.h"
#include "records/barrecord.h"

using namespace wire;

namespace {

DsKey Key(BYTE market, const char* code) {
  DsKey k;
  k.market = market;
  std::snprintf(k.code, sizeof k.code, "%s", code);
  return k;
}

}  // namespace

TEST(DsKLineBodies, RequestLayoutAndRefusedFields) {
  DsKLineRequest q;
  q.key = Key(47, "IF2601");
  q.period = 5;
  q.multiple = 1;
  q.offset = 840;
  q.count = 420;
  q.key1 = 0;
  q.key2 = 20240105;
  q.adjust = kDsAdjustBackward;
  std::vector<BYTE> b;
  ASSERT_TRUE(EncodeDsKLineRequest(q, &b));
  ASSERT_EQ(kDsKLineRequestSize, b.size());
  // Offsets by hand: code @0, key @2 (market, 9 code bytes), period @12, multiple @14,
  // offset @16, count @20, key1 @22, key2 @26, adjustment @30.
  EXPECT_EQ(9231, b[0] | b[1] << 8);
  EXPECT_EQ(47, b[2]);
  EXPECT_EQ(0, std::memcmp(&b[3], "IF2601\0\0\0", 9));
  EXPECT_EQ(5, b[12]);
  EXPECT_EQ(840, b[16] | b[17] << 8);
  EXPECT_EQ(420, b[20] | b[21] << 8);
  LONG key2;
  std::memcpy(&key2, &b[26], 4);
  EXPECT_EQ(20240105, key2);
  EXPECT_EQ(2, b[30]);
  DsKLineRequest back;
  ASSERT_EQ(Fault::None, DecodeDsKLineRequest(b.data(), b.size(), &back));
  EXPECT_EQ(840, back.offset);
  EXPECT_STREQ("IF2601", back.key.code);

  struct Bad {
    size_t at;
    BYTE value;
  };
  const Bad bad[] = {{30, 3},     // no such adjustment
                     {20, 0},     // count 0 (low byte; high byte is 1 for 420: set below)
                     {19, 0x80},  // negative offset
                     {3, 0}};     // empty code
  for (const Bad& x : bad) {
    std::vector<BYTE> v = b;
    v[x.at] = x.value;
    if (x.at == 20) v[21] = 0;
    EXPECT_EQ(Fault::BadBody, DecodeDsKLineRequest(v.data(), v.size(), nullptr)) << x.at;
  }
  std::vector<BYTE> longer = b;
  longer.push_back(0);
  EXPECT_EQ(Fault::BadBody, DecodeDsKLineRequest(longer.data(), longer.size(), nullptr));
  q.count = 2001;
  EXPECT_FALSE(EncodeDsKLineRequest(q, &b));
}

TEST(DsKLineBodies, AnswerNeverHoldsMoreBarsThanAsked) {
  BarRecord bars[3];
  std::memset(bars, 0, sizeof bars);
  for (int i = 0; i < 3; ++i) {
    bars[i].lDate = 20240103 + i;
    bars[i].fClose = 3500.0f + (float)i;
  }
  DsKLineAnswer a;
  a.key = Key(47, "IF2601");
  a.period = 4;
  a.offset = 0;
  a.asked = 3;
  a.count = 3;
  std::vector<BYTE> b;
  ASSERT_TRUE(EncodeDsKLineAnswer(a, bars, &b));
  ASSERT_EQ(31u + 3 * 32, b.size());
  DsKLineAnswer back;
  ASSERT_EQ(Fault::None, DecodeDsKLineAnswer(b.data(), b.size(), &back));
  ASSERT_EQ(3, back.count);
  BarRecord last;
  std::memcpy(&last, back.bars + 2 * 32, sizeof last);
  EXPECT_EQ(20240105, last.lDate);

  // The count at byte 29 raised above the bars asked (byte 18): refused even with the bytes there.
  std::vector<BYTE> more = b;
  more[18] = 2;
  EXPECT_EQ(Fault::BadBody, DecodeDsKLineAnswer(more.data(), more.size(), nullptr));
  std::vector<BYTE> cut(b.begin(), b.end() - 1);
  EXPECT_EQ(Fault::BadBody, DecodeDsKLineAnswer(cut.data(), cut.size(), nullptr));
  a.count = 4;
  EXPECT_FALSE(EncodeDsKLineAnswer(a, bars, &b));
}

TEST(EdayBodies, GroupPackingKeepsTheValuesWithinOneStep) {
  // 65535 counts cover the largest value; each value is back within one count's step.
  const double v[4] = {123456.0, 0.0, 7.5, 65535.0 * 3};
  float scale = 0;
  WORD counts[4];
  PackEdayGroup(v, 4, &scale, counts);
  EXPECT_EQ(65535, counts[3]);
  EXPECT_EQ(0, counts[1]);
  double step = (double)scale * 0.00002;
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], counts[i] * step, step) << i;
  const double zeros[2] = {0, 0};
  PackEdayGroup(zeros, 2, &scale, counts);
  EXPECT_FLOAT_EQ(1.0f, scale);
  EXPECT_EQ(0, counts[0] + counts[1]);
}

TEST(EdayBodies, AnswerRecordsMustRiseInDateAndFitTheCap) {
  EdayPackRec recs[2];
  std::memset(recs, 0, sizeof recs);
  recs[0].lDate = 20240103;
  recs[1].lDate = 20240104;
  SecKey k;
  k.market = 1;
  std::snprintf(k.code, sizeof k.code, "%s", "600000");
  std::vector<BYTE> b;
  BYTE file[2 * kEdayRecSize];
  std::memcpy(file, &recs[0], kEdayRecSize);
  std::memcpy(file + kEdayRecSize, &recs[1], kEdayRecSize);
  ASSERT_TRUE(EncodeEdayAnswer(k, file, 2, &b));
  ASSERT_EQ(10u + 2 * 88, b.size());
  EdayAnswer a;
  ASSERT_EQ(Fault::None, DecodeEdayAnswer(b.data(), b.size(), &a));
  EXPECT_EQ(2, a.count);
  EXPECT_STREQ("600000", a.key.code);

  std::vector<BYTE> same = b;
  std::memcpy(&same[10 + 88], &recs[0].lDate, 4);   // second record dated as the first
  EXPECT_EQ(Fault::BadBody, DecodeEdayAnswer(same.data(), same.size(), nullptr));
  std::vector<BYTE> over = b;
  over[8] = 0x49;   // 3401 records claimed
  over[9] = 0x0D;
  EXPECT_EQ(Fault::BadBody, DecodeEdayAnswer(over.data(), over.size(), nullptr));

  std::vector<BYTE> q;
  ASSERT_TRUE(EncodeEdayRequest(k, &q));
  ASSERT_EQ(10u, q.size());
  SecKey back;
  ASSERT_EQ(Fault::None, DecodeEdayRequest(q.data(), q.size(), &back));
  EXPECT_EQ(1, back.market);
  q[2] = 2;   // market 2 is not a home market
  EXPECT_EQ(Fault::BadBody, DecodeEdayRequest(q.data(), q.size(), nullptr));
}

TEST(DayStatRecords, PackageRecordsWithTheirCodeAndWholeContentsOnly) {
  EdayPackRec rec;
  std::memset(&rec, 0, sizeof rec);
  rec.lDate = 20240104;
  rec.fScaleA = 2.5f;
  rec.Reserved[4] = 1;   // a taken mark of a package is not sent
  std::vector<BYTE> content;
  ASSERT_TRUE(AppendDayStatRec(rec, 1, &content));
  ASSERT_TRUE(AppendDayStatRec(rec, 600000, &content));
  EXPECT_FALSE(AppendDayStatRec(rec, 0, &content));
  ASSERT_EQ(236u, content.size());
  std::vector<EdayPackRec> recs;
  ASSERT_EQ(Fault::None, DecodeDayStatRecs(content.data(), content.size(), &recs));
  ASSERT_EQ(2u, recs.size());
  EXPECT_EQ(600000, DayStatRecCode(recs[1]));
  EXPECT_EQ(20240104, recs[0].lDate);
  EXPECT_FLOAT_EQ(2.5f, recs[0].fScaleA);
  EXPECT_EQ(0, recs[0].Reserved[4]);
  // A chunk cut inside a record is not a whole content; a record without a date is refused.
  EXPECT_EQ(Fault::BadBody, DecodeDayStatRecs(content.data(), 150, &recs));
  std::memset(content.data(), 0, 4);
  EXPECT_EQ(Fault::BadBody, DecodeDayStatRecs(content.data(), content.size(), &recs));
}
