// The trade tables with their host replaced: the price-volume table's rows from an answer and from
// pushed quotes (new prices inserted in order, the 801st dropped, an index by amount), its
// paging; the per-minute table's labels, gap filling and growth at each new minute.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/util/tradstr.h"
#include "comm/requester.h"
#include "datastore/classify/quotemath.h"
#include "intraday/hiskunit.h"
#include "intraday/tradetables.h"
#include "tests/common/unitinfo.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"

namespace {

class TestFjb : public FJB_UNIT {
 public:
  TestFjb() : FJB_UNIT(TestUnitInfo(0, 1)) {}
  std::vector<PriceVolEntry> answer;
  CurrQuote quote{};
  int sentSub = -1;

 protected:
  LRESULT SendToView(UINT, WPARAM, LPARAM) override { return 0; }
  void ReadSnapshot(CurrQuote* q, ExtQuoteInfo*) override { *q = quote; }
  BOOL Online() const override { return TRUE; }
  BOOL SendTableRequest(int sub) override {
    FJB_UNIT::SendTableRequest(sub);
    sentSub = sub;
    return TRUE;
  }
  int ReadTable(bool, PriceVolEntry* out, int max, float*) override {
    const int n = std::min<int>((int)answer.size(), max);
    std::copy(answer.begin(), answer.begin() + n, out);
    return n;
  }
};

class TestFsb : public FSB_UNIT {
 public:
  TestFsb() : FSB_UNIT(TestUnitInfo(0, 2)) {}
  std::vector<ZstMinuteRec> line;
  CurrQuote quote{};
  int minuteIndex = 0;
  int sends = 0;

 protected:
  LRESULT SendToView(UINT, WPARAM, LPARAM) override { return 0; }
  void ReadSnapshot(CurrQuote* q, ExtQuoteInfo*) override { *q = quote; }
  BOOL Online() const override { return TRUE; }
  BOOL SendLineRequest(int, int* count) override {
    ++sends;
    if (count) *count = -1;
    return TRUE;
  }
  int ReadLine(bool, float* prevClose) override {
    if (prevClose) *prevClose = 10.0f;
    ZstMinuteRec* m = const_cast<ZstMinuteRec*>(Minutes());
    std::copy(line.begin(), line.end(), m);
    return (int)line.size();
  }
  int CurMinuteIndex() override { return minuteIndex; }
  BOOL ReadCache() override { return FALSE; }
};

class TradeTables : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestScheme();
    g_DrawToolkit.CreateSchemeObjects();
    stock_ = StockInfo{};
    std::snprintf(stock_.Code, sizeof stock_.Code, "600000");
    stock_.nMarket = 1;
    stock_.nDecimals = 2;
    stock_.fVolUnit = 100;
  }
  template <class U>
  void Attach(U& u) {
    u.m_pStock = &stock_;
    u.m_nGpIndex = 5;
    u.m_rcLocal = CRect(0, 0, 258, 400);
    u.m_nDecimals = 2;
    static const WORD kHome[4][2] = {{570, 690}, {780, 900}, {900, 900}, {900, 900}};
    std::memcpy(u.m_Sessions, kHome, sizeof kHome);
    u.m_nSessionMinutes = 240;
  }
  StockInfo stock_{};
};

PriceVolEntry Entry(LONG price, DWORD volume, DWORD buy) { return PriceVolEntry{price, volume, buy, volume - buy}; }

TEST_F(TradeTables, PriceTableRowsFromTheAnswerAndFromPushes) {
  TestFjb u;
  Attach(u);
  u.quote.fPrevClose = 10.0f;
  u.quote.fNow = 10.02f;
  u.quote.dwVolume = 1000;
  u.UnitProc(kUmRequestData, 0, 0);
  EXPECT_EQ(0, u.sentSub);
  EXPECT_EQ((1 + 1) * 256, g_CurRequest.answerKind);
  u.answer = {Entry(PriceToInt(&stock_, 10.0f), 400, 100), Entry(PriceToInt(&stock_, 10.02f), 600, 900)};
  u.UnitProc(kUmAnswer, 0, 0);
  ASSERT_EQ(2, u.m_nRowCount);
  EXPECT_EQ(PriceToInt(&stock_, 10.02f), u.Rows()[0].price);   // highest first
  EXPECT_FLOAT_EQ(100.0f, u.Rows()[0].buyRatio);               // clamped
  EXPECT_FLOAT_EQ(25.0f, u.Rows()[1].buyRatio);
  EXPECT_EQ(600, u.m_nMaxVolume);
  EXPECT_EQ(1, u.m_nLastRow);
  // A trade at a new price in between: a row inserted in order, the volume to the buy side.
  u.quote.fNow = 10.01f;
  u.quote.dwVolume = 1300;
  u.quote.wFlags = 0;
  u.UnitProc(kUmQuoteChanged, 5, 0);
  ASSERT_EQ(3, u.m_nRowCount);
  EXPECT_EQ(PriceToInt(&stock_, 10.01f), u.Rows()[1].price);
  EXPECT_EQ(300, u.Rows()[1].volume);
  EXPECT_EQ(300u, u.Rows()[1].buyVolume);
  // No new volume, or another security: nothing changes.
  u.UnitProc(kUmQuoteChanged, 5, 0);
  u.quote.dwVolume = 1500;
  u.UnitProc(kUmQuoteChanged, 6, 0);
  EXPECT_EQ(300, u.Rows()[1].volume);
  // The same price again, sold: added to its row.
  u.quote.wFlags = 1;
  u.UnitProc(kUmQuoteChanged, 5, 0);
  EXPECT_EQ(3, u.m_nRowCount);
  EXPECT_EQ(500, u.Rows()[1].volume);
  EXPECT_EQ(200u, u.Rows()[1].sellVolume);
  EXPECT_FLOAT_EQ(60.0f, u.Rows()[1].buyRatio);
}

TEST_F(TradeTables, PriceTableKeepsAtMost800Prices) {
  TestFjb u;
  Attach(u);
  u.quote.fPrevClose = 10.0f;
  u.quote.dwVolume = 800;
  u.UnitProc(kUmRequestData, 0, 0);
  for (int i = 0; i < 800; ++i) u.answer.push_back(Entry(1000 + i, 1, 0));
  u.UnitProc(kUmAnswer, 0, 0);
  ASSERT_EQ(800, u.m_nRowCount);
  u.quote.fNow = 20.0f;   // the 801st price
  u.quote.dwVolume = 900;
  u.UnitProc(kUmQuoteChanged, 5, 0);
  EXPECT_EQ(800, u.m_nRowCount);
  EXPECT_EQ(1799, u.Rows()[0].price);
}

TEST_F(TradeTables, PriceTableOfAnIndexShowsAmounts) {
  TestFjb u;
  Attach(u);
  u.m_bIndex = 1;
  u.quote.fPrevClose = 3000.0f;
  u.quote.fNow = 3001.0f;
  u.quote.fAmount = 1e8f;
  u.UnitProc(kUmRequestData, 0, 0);
  u.UnitProc(kUmAnswer, 0, 0);
  // Only the price moved: an index still gets its row.
  u.quote.fNow = 3002.0f;
  u.UnitProc(kUmQuoteChanged, 5, 0);
  ASSERT_EQ(1, u.m_nRowCount);
  EXPECT_EQ(0, u.Rows()[0].volume);
  u.quote.fAmount = 1.0001e8f;
  u.UnitProc(kUmQuoteChanged, 5, 0);
  EXPECT_EQ(1, u.m_nRowCount);
  EXPECT_GT(u.Rows()[0].volume, 0);
  Canvas c(258, 400);
  u.Draw(&c.dc);   // "成交额" and amounts, no ratio column
  EXPECT_EQ((400 - 52) / 18, u.m_nPageRows);
}

TEST_F(TradeTables, PriceTablePagingKeys) {
  TestFjb u;
  Attach(u);
  u.UnitProc(kUmRequestData, 0, 0);
  for (int i = 0; i < 50; ++i) u.answer.push_back(Entry(1000 + i, 10, 5));
  u.UnitProc(kUmAnswer, 0, 0);
  Canvas c(258, 400);
  u.Draw(&c.dc);
  const int page = u.m_nPageRows;
  EXPECT_EQ(49, u.m_nLastRow);
  EXPECT_EQ(50 - page, u.m_nFirstRow);
  u.UnitProc(kUmKeyDown, 38, 0);   // Up: the last row of the first page
  EXPECT_EQ(std::max(50 - page, page) - 1, u.m_nLastRow);
  u.UnitProc(kUmKeyDown, 40, 0);   // Down never past the last row
  u.UnitProc(kUmKeyDown, 40, 0);
  EXPECT_EQ(49, u.m_nLastRow);
  u.m_nLayoutFamily = 1;
  EXPECT_EQ(0, u.UnitProc(kUmKeyDown, 27, 0));   // Esc falls through in a custom layout
}

ZstMinuteRec Minute(float price, DWORD volume) {
  ZstMinuteRec r{};
  r.fPrice = price;
  r.fAvgPrice = price;
  r.dwVolume = volume;
  return r;
}

TEST_F(TradeTables, MinuteTableGapsLabelsAndNewMinutes) {
  TestFsb u;
  Attach(u);
  u.quote.fPrevClose = 10.0f;
  u.quote.fNow = 10.3f;
  u.quote.dwVolume = 600;
  u.minuteIndex = 3;
  u.UnitProc(kUmRequestData, 0, 0);
  EXPECT_EQ(1, u.sends);
  u.line = {Minute(0, 0), Minute(10.2f, 200), Minute(0, 0)};
  u.UnitProc(kUmAnswer, 0, 0);
  ASSERT_EQ(3, u.m_nRowCount);
  const ZstMinuteRec* m = u.Minutes();
  EXPECT_EQ(571, +m[0].nMinute);          // stamped 09:31, labelled 09:30
  EXPECT_FLOAT_EQ(10.0f, +m[0].fPrice);   // no trade yet: the previous close
  EXPECT_FLOAT_EQ(10.3f, +m[2].fPrice);   // the current minute from the snapshot
  EXPECT_EQ(400u, +m[2].dwVolume);        // the day's volume less the minutes before
  EXPECT_EQ(2, u.m_nLastRow);
  // A tick within the minute does nothing; the first of a new minute adds a row.
  u.UnitProc(kUmTimer, 4369, 0);
  EXPECT_EQ(3, u.m_nRowCount);
  u.minuteIndex = 4;
  u.UnitProc(kUmTimer, 4369, 0);
  EXPECT_EQ(4, u.m_nRowCount);
  EXPECT_EQ(3, u.m_nLastRow);
  // A minute index beyond the buffer is held to it.
  u.minuteIndex = 5000;
  u.UnitProc(kUmTimer, 4369, 0);
  EXPECT_EQ(kZstMinutes, u.m_nRowCount);
  u.m_rcLocal = CRect(0, 0, 760, 400);
  Canvas c(760, 400);
  u.Draw(&c.dc);
  EXPECT_EQ(2 * ((400 - 51) / 18), u.m_nPageRows);   // two groups
}

TEST_F(TradeTables, MinuteTableOfAPastDayNeverUpdates) {
  TestFsb u;
  Attach(u);
  u.m_lShownDay = 20240305;
  u.UnitProc(kUmRequestData, 0, 0);
  u.line = {Minute(10.1f, 5)};
  u.UnitProc(kUmAnswer, 0, 0);
  EXPECT_EQ(240, u.m_nRowCount);
  EXPECT_FLOAT_EQ(10.0f, u.m_Quote.fPrevClose);
  u.minuteIndex = 300;
  u.UnitProc(kUmTimer, 4369, 0);
  u.UnitProc(kUmDataArrived, 0, 0);
  EXPECT_EQ(240, u.m_nRowCount);
}

}  // namespace

namespace {

class TestHisK : public HISK_UNIT {
 public:
  TestHisK() : HISK_UNIT(TestUnitInfo(0, 3)) {}

 protected:
  LONG TodayDate() const override { return 20240105; }
};

// The panel's rows by kind of security: no change figures without a previous close, the index
// rows, the note of adjusted prices; the share capital of the record without changes.
TEST_F(TradeTables, OneDayPanelRows) {
  stock_.fLTAG = 20000;
  stock_.fFinance[0] = 50000;
  TestHisK u;
  Attach(u);
  u.m_rcLocal = CRect(0, 0, 200, 320);
  u.UnitProc(kUmRequestData, 0, 0);
  EXPECT_FLOAT_EQ(20000.0f, u.m_fFloatShares);
  EXPECT_FLOAT_EQ(50000.0f, u.m_fTotalShares);
  g_HisDayBar = BarRecord{};
  g_HisDayBar.lDate = 20240105;
  g_HisDayBar.fOpen = 10;
  g_HisDayBar.fHigh = 10.5f;
  g_HisDayBar.fLow = 9.8f;
  g_HisDayBar.fClose = 10.2f;
  g_HisDayBar.dwVolume = 120000;
  // Text rows as ink: the band of the change figures is empty without a previous close.
  auto inkIn = [&](int top, int bottom) {
    Canvas c(200, 320);
    c.dc.SetBkMode(TRANSPARENT);
    u.Draw(&c.dc);
    for (int y = top; y < bottom; ++y)
      for (int x = 100; x < 190; ++x)
        if (c.At(x, y) != kTestBack) return true;
    return false;
  };
  g_fHisDayPrevClose = 0;
  EXPECT_FALSE(inkIn(5 + 123, 5 + 180));
  g_fHisDayPrevClose = 10.0f;
  EXPECT_TRUE(inkIn(5 + 123, 5 + 180));
  // An index: the advancing and declining counts below the share capital rows.
  u.m_bIndex = 1;
  g_HisDayBar.dwExtra = 300 | (200u << 16);
  EXPECT_TRUE(inkIn(5 + 251, 5 + 290));
  g_HisDayBar = BarRecord{};
  g_fHisDayPrevClose = 0;
}

}  // namespace
