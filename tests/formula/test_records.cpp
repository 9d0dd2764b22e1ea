// The engine's records built from the store's: bar times of every period kind, rounded domestic
// prices, volumes of long periods, index counts, and the quote and security records' fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "formula/calcrecords.h"
#include "formula/datetool.h"
#include "records/barrecord.h"
#include "records/stockrecs.h"

namespace {

StockInfo Stock(const char* code, int market) {
  StockInfo s{};
  std::strcpy(s.Code, code);
  std::strcpy(s.Name, "测试证券名称");
  s.nMarket = static_cast<BYTE>(market);
  s.fVolUnit = 100;
  return s;
}

BarRecord DayBar(LONG date, float o, float h, float l, float c, DWORD vol = 1000) {
  BarRecord b{};
  b.lDate = date;
  b.fOpen = o;
  b.fHigh = h;
  b.fLow = l;
  b.fClose = c;
  b.fAmount = 12345.5f;
  b.dwVolume = vol;
  return b;
}

TEST(CalcRecords, BarTimes) {
  tag_NTime t;
  BarRecord day = DayBar(20150619, 1, 1, 1, 1);
  BarTimeToNTime(4, day, &t);
  EXPECT_EQ(2015, +t.year);
  EXPECT_EQ(6, t.month);
  EXPECT_EQ(19, t.day);
  EXPECT_EQ(0, t.hour + t.minute + t.second);

  BarRecord five{};
  five.t.wDate = 20 * 2048 + 115;
  five.t.wMinutes = 570;
  BarTimeToNTime(0, five, &t);
  EXPECT_EQ(2024, +t.year);
  EXPECT_EQ(1, t.month);
  EXPECT_EQ(15, t.day);
  EXPECT_EQ(9, t.hour);
  EXPECT_EQ(30, t.minute);
  EXPECT_EQ(0, t.second);

  BarRecord second{};
  second.lDate = static_cast<LONG>(CDateTool::DateToLongTime(20240115, 9 * 3600 + 30 * 60 + 5));
  BarTimeToNTime(12, second, &t);
  EXPECT_EQ(2024, +t.year);
  EXPECT_EQ(15, t.day);
  EXPECT_EQ(9, t.hour);
  EXPECT_EQ(30, t.minute);
  EXPECT_EQ(5, t.second);
}

TEST(CalcRecords, BarsOfDomesticSecurities) {
  StockInfo fund = Stock("150001", 0);  // three price decimals
  StockInfo share = Stock("000002", 0);
  BarRecord in[2] = {DayBar(20150619, 1.23456f, 1.3f, 1.2f, 1.2345f, 500),
                     DayBar(20150622, 10.005f, 10.4f, 9.996f, 10.126f, 700)};
  CalcBarRecord out[2];
  FillCalcBars(&fund, 4, in, 2, out);
  EXPECT_FLOAT_EQ(1.235f, +out[0].fOpen);
  EXPECT_FLOAT_EQ(1.235f, +out[0].fClose);  // half away from zero
  EXPECT_FLOAT_EQ(500, +out[0].fVolume);
  EXPECT_FLOAT_EQ(12345.5f, +out[0].fAmount);
  FillCalcBars(&share, 4, in, 2, out);
  EXPECT_FLOAT_EQ(1.23f, +out[0].fOpen);
  EXPECT_FLOAT_EQ(10.13f, +out[1].fClose);
  EXPECT_EQ(22, out[1].time.day);
  // Long periods take the volume times 100; the day period does not.
  FillCalcBars(&share, 5, in, 2, out);
  EXPECT_FLOAT_EQ(70000, +out[1].fVolume);
  // An extended security keeps its prices as they are.
  StockInfo ext = Stock("IF2409", 47);
  FillCalcBars(&ext, 4, in, 2, out);
  EXPECT_FLOAT_EQ(1.23456f, +out[0].fOpen);
}

TEST(CalcRecords, ExtraWordByKind) {
  StockInfo index = Stock("399001", 0);
  BarRecord in[2] = {DayBar(19961231, 1, 1, 1, 1), DayBar(19970102, 1, 1, 1, 1)};
  in[0].wCount[0] = in[1].wCount[0] = 300;
  in[0].wCount[1] = in[1].wCount[1] = 200;
  CalcBarRecord out[2];
  FillCalcBars(&index, 4, in, 2, out);
  EXPECT_EQ(0u, +out[0].dwExtra);  // no counts before 1997
  EXPECT_EQ(300u | (200u << 16), +out[1].dwExtra);
  StockInfo share = Stock("000002", 0);
  FillCalcBars(&share, 4, in, 2, out);
  EXPECT_EQ(0u, +out[1].dwExtra);
  StockInfo futures = Stock("IF2409", 47);
  futures.nType = 3;
  in[1].lOpenInterest = 123456;
  FillCalcBars(&futures, 4, in, 2, out);
  EXPECT_EQ(123456u, +out[1].dwExtra);
}

TEST(CalcRecords, QuoteRecords) {
  CurrQuote q{};
  q.dwStamp = 0x12345678;
  q.fPrevClose = 10;
  q.fOpen = 10.1f;
  q.fHigh = 10.5f;
  q.fLow = 9.9f;
  q.fNow = 10.2f;
  q.dwVolume = 1000;
  q.fAmount = 1e6f;
  q.fUnmatched = 77;
  q.fAvgPrice = 10.15f;
  for (int k = 0; k < 5; ++k) {
    q.fBuyPrice[k] = 10.19f - 0.01f * k;
    q.dwBuyVol[k] = 100 + k;
    q.fSellPrice[k] = 10.21f + 0.01f * k;
    q.dwSellVol[k] = 200 + k;
  }
  q.wFlags = 0x00F1;
  StockInfo share = Stock("000002", 0);
  share.fQuoteValue = 10;  // percent

  CalcHqRecord r;
  FillCalcHqRecord(&share, q, nullptr, &r);
  EXPECT_EQ(+q.dwStamp, +r.dwStamp);
  EXPECT_EQ(10.2f, +r.fNow);
  EXPECT_EQ(1000u, +r.dwVolume);
  EXPECT_EQ(1e6f, +r.fAmount);
  EXPECT_EQ(77.0f, +r.fUnmatched);
  EXPECT_EQ(1, +r.cFlags);
  EXPECT_EQ(10.19f, +r.afBuyPrice[0]);
  EXPECT_EQ(204u, +r.adwSellVol[4]);
  EXPECT_FLOAT_EQ(0.1f, +r.fPercent);
  EXPECT_FLOAT_EQ(10.2f / 1.1f, +r.fBasePrice);
  EXPECT_EQ(2, +r.nDecimals);
  // The previous close from the change: a fall of 100 % or more has none to divide back to, and
  // the stored previous close stands (no infinity for the engine).
  struct { float pct, base; } changes[] = {{-50, 20.4f}, {-100, 10}, {-120, 10}, {-99.995f, 10}};
  for (auto& c : changes) {
    share.fQuoteValue = c.pct;
    FillCalcHqRecord(&share, q, nullptr, &r);
    EXPECT_TRUE(std::isfinite(+r.fBasePrice)) << c.pct;
    EXPECT_FLOAT_EQ(c.base, +r.fBasePrice) << c.pct;
  }
  share.fQuoteValue = 10;
  EXPECT_EQ(0, +r.wZero);

  // Without the security only the snapshot's own fields, and no unmatched volume.
  FillCalcHqRecord(nullptr, q, nullptr, &r);
  EXPECT_EQ(0.0f, +r.fUnmatched);
  EXPECT_EQ(0.0f, +r.fPercent);
  EXPECT_EQ(0, +r.nDecimals);

  // An index carries other fields in the book's place.
  StockInfo index = Stock("399001", 0);
  FillCalcHqRecord(&index, q, nullptr, &r);
  EXPECT_EQ(+q.fAvgPrice, [&] {
    float v;
    std::memcpy(&v, reinterpret_cast<BYTE*>(&r) + 65, 4);
    return v;
  }());

  CalcHqLiteRecord l;
  FillCalcHqLiteRecord(&share, q, &l);
  EXPECT_EQ(static_cast<int16_t>(0x5678), +l.nHead);
  EXPECT_EQ(10.0f, +l.fPrevClose);
  EXPECT_EQ(10.19f, +l.fBuyPrice1);
  EXPECT_EQ(10.21f, +l.fSellPrice1);
  EXPECT_FLOAT_EQ(10.17f, +l.afBuyPrice[2]);
  EXPECT_EQ(202u, +l.adwSellVol[2]);
}

TEST(CalcRecords, SecurityRecord) {
  StockInfo s = Stock("000002", 0);
  s.fLTAG = 1000;            // ten-thousands
  s.fFinance[0] = 2000;      // total shares
  s.fFinance[7] = 50000;     // total assets
  s.fFinance[15] = 20000;    // net assets
  s.fFinance[26] = 3000;     // net profit
  s.fReportMonths = 6;
  s.lListDate = 19910129;
  s.nRegion = 18;
  s.nIndustry = 7;
  CalcStockRecord r;
  FillCalcStockRecord(s, &r);
  EXPECT_EQ(0, std::memcmp(r.acName, s.Name, 8));
  EXPECT_EQ(100, +r.nLotSize);
  EXPECT_FLOAT_EQ(1e7f, +r.fCirculating);
  EXPECT_FLOAT_EQ(2e7f, +r.fTotal);
  EXPECT_FLOAT_EQ(5e8f, +r.afAssets[0]);
  EXPECT_FLOAT_EQ(2e8f, +r.afFinance[3]);
  EXPECT_EQ(19910129, +r.lListDate);
  EXPECT_EQ(18, +r.nRegion);
  EXPECT_FLOAT_EQ(15, +r.fRatio177);                 // profit / net assets in percent
  EXPECT_FLOAT_EQ(3000.0f * 12 / 6 / 2000, +r.afClass[1]);
  EXPECT_FLOAT_EQ(10, +r.fNetPerShare);              // net assets / total shares
  EXPECT_FLOAT_EQ(0.4f, +r.fEquityRatio);
  EXPECT_FLOAT_EQ(0.01f, +r.fPriceTick);
  // Domestic sessions: the defaults, the unused ones at the last close.
  const int16_t sessions[8] = {570, 690, 780, 900, 900, 900, 900, 900};
  EXPECT_EQ(0, std::memcmp(sessions, r.anSession, sizeof sessions));
}

TEST(CalcRecords, FillCalcHqInfoRefusals) {
  CurrQuote q{};
  CalcHqRecord r;
  BarRecord bar = DayBar(20150619, 1, 1, 1, 1);
  CalcBarRecord cb;
  EXPECT_EQ(0, FillCalcHqInfo("000002", 0, 102, &q, &r, 0, 0, 0, nullptr));
  EXPECT_EQ(0, FillCalcHqInfo("000002", 0, 102, nullptr, &r, 1, 0, 0, nullptr));
  EXPECT_EQ(0, FillCalcHqInfo("000002", 0, 102, &q, nullptr, 1, 0, 0, nullptr));
  EXPECT_EQ(1, FillCalcHqInfo("000002", 0, 103, &q, &r, 1, 0, 0, nullptr));
  EXPECT_EQ(1, FillCalcHqInfo("000002", 0, 4, &bar, &cb, 1, 0, 0, nullptr));
  EXPECT_EQ(19, cb.time.day);
}

}  // namespace
