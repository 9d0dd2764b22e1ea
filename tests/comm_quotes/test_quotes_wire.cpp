// The snapshot, supplementary, detail, main-force, sorted-page and ranking bodies: the compact
// scaling and stamp rule, round trips of both layouts, and bodies that lie about their lengths.
#include <gtest/gtest.h>

#include <cstring>

#include "comm/wire/wirebuf.h"
#include "comm/wire/wirequotes.h"
#include "records/quoterecs.h"
#include "tests/comm/wiretest.h"

using namespace wire;

namespace {

// Prices sit around 10.5 with values that differ between neighbouring fields, so a codec that
// mixes up two fields or two book levels gives a visibly wrong number.
CurrQuote SampleQuote() {
  CurrQuote q = {};
  // Both halves of the stamp are non-zero: the compact layout carries 0x1234, and the 0x0007 above
  // it must be lost on that path.
  q.dwStamp = 0x00071234;
  q.fPrevClose = 10.25f;
  q.fOpen = 10.3f;
  q.fHigh = 10.88f;
  q.fLow = 10.01f;
  q.fNow = 10.5f;
  q.fPrice2 = 10.75f;
  q.dwVolume = 123456;
  q.lNowVol = 17;
  q.fAmount = 1.25e8f;
  q.lInside = 60000;
  q.lOutside = 63456;
  q.fUnmatched = 320;
  q.fAvgPrice = 10.47f;
  // Buy levels fall from 10.49 to 10.45 and sell levels rise from 10.50 to 10.54. Volumes grow by
  // one per level, so an index slip shows up.
  for (int i = 0; i < 5; ++i) {
    q.fBuyPrice[i] = 10.49f - 0.01f * i;
    q.fSellPrice[i] = 10.5f + 0.01f * i;
    q.dwBuyVol[i] = 100 + i;
    q.dwSellVol[i] = 200 + i;
  }
  q.wFlags = 0x0102;
  return q;
}

// Taking int lets hex numbers, decimals and character literals stand in one brace list without
// narrowing errors. Each value is cut to its low byte.
std::vector<BYTE> Body(std::initializer_list<int> bytes) {
  std::vector<BYTE> b;
  for (int v : bytes) b.push_back((BYTE)v);
  return b;
}

}  // namespace

TEST(QuotesWire, CompactScaleIsTenToTheMaxOfTwoAndTheDecimals) {
  // The scale never falls below 100, so zero or one decimal still travels as hundredths; from
  // three decimals on it grows tenfold per decimal.
  const struct { int decimals; LONG scale; } kCases[] = {{0, 100}, {1, 100}, {2, 100}, {3, 1000},
                                                          {4, 10000}};
  for (const auto& c : kCases) EXPECT_EQ(c.scale, CompactPriceScale(c.decimals)) << c.decimals;
}

TEST(QuotesWire, CompactRoundTripKeepsPricesAtTheScaleAndOnlyTheLowStampBits) {
  for (int decimals : {2, 3}) {
    CurrQuote src = SampleQuote();
    // 1.234 needs the third decimal: sent as hundredths it would come back as 1.23, far outside
    // the 0.00051 tolerance used below.
    if (decimals == 3) src.fNow = 1.234f;
    QuoteWire e;
    e.key = Key(1, "600010");
    // The false argument encodes an ordinary security; the index test further down passes true.
    CompactFromQuote(src, decimals, false, &e.compact);
    e.volBase = 4321;
    e.value = 1.5f;
    std::vector<BYTE> body;
    ASSERT_TRUE(EncodeQuotesAnswer(kLayoutCompact, {e}, &body));
    // The three bytes before the entries are the layout byte and a two-byte entry count, low byte
    // first.
    EXPECT_EQ(3 + kCompactEntrySize, body.size());
    std::vector<QuoteWire> got;
    ASSERT_EQ(Fault::None, DecodeQuotesAnswer(body.data(), body.size(), &got));
    ASSERT_EQ(1u, got.size());
    EXPECT_STREQ("600010", got[0].key.code);
    EXPECT_EQ(4321, got[0].volBase);

    // This stands for the quote a receiver already holds. Decoding writes into it, so fields the
    // compact layout does not carry must survive, and the stamp is merged: the high half 0xABCD
    // stays and the low half becomes 0x1234.
    CurrQuote held = {};
    held.dwStamp = 0xABCD0000u;
    held.lOpenPosVol = 77;      // not the compact layout's: stays
    held.dwExtra1 = 5;
    QuoteFromCompact(got[0].compact, decimals, &held);
    EXPECT_EQ(0xABCD1234u, held.dwStamp);
    EXPECT_EQ(77, held.lOpenPosVol);
    // The test macros bind their arguments by reference; the unary plus hands over a temporary
    // value instead of the member itself.
    EXPECT_EQ(5u, +held.dwExtra1);
    // Rounding to the scale can be off by half a unit, 0.005 at scale 100 and 0.0005 at 1000; the
    // little on top allows for float error.
    const float tol = decimals == 2 ? 0.0051f : 0.00051f;
    EXPECT_NEAR(src.fNow, held.fNow, tol);
    EXPECT_NEAR(src.fHigh, held.fHigh, tol);
    EXPECT_NEAR(src.fBuyPrice[4], held.fBuyPrice[4], tol);
    // The second price is rebuilt from the last price and a difference, so two rounding errors can
    // add up.
    EXPECT_NEAR(src.fPrice2, held.fPrice2, 2 * tol);
    EXPECT_NEAR(src.fUnmatched, held.fUnmatched, tol);
    EXPECT_EQ(src.dwVolume, held.dwVolume);
    EXPECT_EQ(src.dwSellVol[3], held.dwSellVol[3]);
    EXPECT_EQ(src.wFlags, held.wFlags);
  }
  // The wire carries integers: 10.5 at two decimals is 1050 whatever the float's rounding.
  CompactQuote c;
  CompactFromQuote(SampleQuote(), 2, false, &c);
  EXPECT_EQ(1050, c.now);
  EXPECT_EQ(1025, c.prevClose);
  EXPECT_EQ(1075 - 1050, c.price2);    // relative to the last price
  EXPECT_EQ(32000, c.unmatched);       // times the scale
}

// The decoder multiplies by the scale's reciprocal: each price is the float of the quotient,
// over the values prices take at every scale and values spread over the whole 32-bit range.
TEST(QuotesWire, CompactPricesAreTheFloatsOfTheQuotients) {
  // Two to six decimals give scales from 100 to 1000000.
  for (int decimals = 2; decimals <= 6; ++decimals) {
    const double scale = (double)CompactPriceScale(decimals);
    // A fixed seed makes the sequence the same in each run, so a failing value can be reproduced.
    // The unsigned arithmetic wraps at 32 bits by definition.
    uint32_t r = 12345;
    for (int i = 0; i < 400000; ++i) {
      r = r * 1664525u + 1013904223u;
      // The first 200000 values go from -1000000 to 18399903 in steps of 97, which at two decimals
      // is -10000.00 to 183999.03. The rest take the generator's full 32 bits, with large values
      // turning negative in the cast.
      const LONG v = i < 200000 ? (LONG)(i * 97 - 1000000) : (LONG)r;
      CompactQuote c;
      c.now = c.open = c.buyPrice[4] = v;
      CurrQuote q = {};
      QuoteFromCompact(c, decimals, &q);
      // The comparison is exact. A reciprocal such as 0.01 has no exact binary form, so the
      // product may differ from the quotient in the last bits of a double; after narrowing to
      // float the two must still agree.
      ASSERT_EQ((float)(v / scale), +q.fNow) << v << " at " << decimals;
      ASSERT_EQ((float)(v / scale), +q.fBuyPrice[4]) << v << " at " << decimals;
    }
  }
}

TEST(QuotesWire, CompactSecondPriceOfAnIndexIsTheDecodedValueTimesAHundredth) {
  CurrQuote src = SampleQuote();
  src.fNow = 3050.12f;
  src.fPrice2 = 12.5f;
  CompactQuote c;
  // The index flag goes to the encoder alone. QuoteFromCompact is called just as for a share, so
  // the encoded number must already be such that ordinary decoding yields 12.5.
  CompactFromQuote(src, 2, true, &c);
  CurrQuote q = {};
  QuoteFromCompact(c, 2, &q);
  EXPECT_NEAR(12.5f, q.fPrice2, 0.001f);
  // Half a hundredth of rounding, with some room for the coarser spacing of floats near 3050.
  EXPECT_NEAR(3050.12f, q.fNow, 0.006f);
}

TEST(QuotesWire, Level2LayoutCarriesQuoteBookAndLevel2ValuesAsTheyAre) {
  QuoteWire e;
  e.key = Key(0, "000001");
  e.layout = kLayoutLevel2;
  e.quote = SampleQuote();
  // In this layout the stamp keeps its full 32 bits, unlike the compact one.
  e.quote.dwStamp = 0x12345678;
  e.quote.dwExtra2 = 99;
  e.book.fBuyPrice[4] = 9.9f;
  e.book.dwStat[3] = 42;
  e.l2[1][4] = 7;
  std::vector<BYTE> body;
  // The entry is sent twice and the second copy is checked below, so a wrong entry size or stride
  // cannot pass unnoticed.
  ASSERT_TRUE(EncodeQuotesAnswer(kLayoutLevel2, {e, e}, &body));
  EXPECT_EQ(3 + 2 * kLevel2EntrySize, body.size());
  std::vector<QuoteWire> got;
  ASSERT_EQ(Fault::None, DecodeQuotesAnswer(body.data(), body.size(), &got));
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ(0, std::memcmp(&e.quote, &got[1].quote, sizeof e.quote));
  EXPECT_EQ(0, std::memcmp(&e.book, &got[1].book, sizeof e.book));
  EXPECT_EQ(7u, got[1].l2[1][4]);
}

TEST(QuotesWire, QuotesRequestTakesOneToEightyValidKeys) {
  // One key more than a request may hold, so the same array serves the 80 that pass and the 81
  // that are refused.
  std::vector<SecKey> keys(81, Key(0, "000001"));
  std::vector<BYTE> body;
  EncodeQuotesRequest(kFuncQuotes, keys.data(), 80, &body);
  // Two bytes of function code and two of count come first, then seven per key: a market byte and
  // six code characters. Eighty keys make 564 bytes.
  ASSERT_EQ(4 + 80 * kKeySize7, body.size());
  WORD f = 0;
  std::vector<SecKey> got;
  ASSERT_EQ(Fault::None, DecodeQuotesRequest(body.data(), body.size(), &f, &got));
  EXPECT_EQ(kFuncQuotes, f);
  EXPECT_EQ(80u, got.size());

  // The body still holds the 80-key request here, so finding it empty shows that a refusal also
  // clears what was there before.
  EncodeQuotesRequest(kFuncQuotes, keys.data(), 81, &body);
  EXPECT_TRUE(body.empty());
  EncodeQuotesRequest(kFuncQuotes, keys.data(), 0, &body);
  EXPECT_TRUE(body.empty());
  // One bad key, here market 2, refuses the whole request even though the key before it is valid.
  SecKey bad[] = {Key(0, "000001"), Key(2, "000002")};
  EncodeQuotesRequest(kFuncQuotes, bad, 2, &body);
  EXPECT_TRUE(body.empty());
  SecKey empty[] = {Key(1, "")};
  EncodeQuotesRequest(kFuncQuotes, empty, 1, &body);
  EXPECT_TRUE(body.empty());
}

TEST(QuotesWire, BodiesThatLieAboutTheirLengthAreRefused) {
  std::vector<SecKey> got;
  std::vector<QuoteWire> quotes;
  std::vector<KeyStamp> stamps;
  // Requests: counts beyond the body, above 80, zero, trailing bytes, a market above 1.
  const std::vector<BYTE> kBadRequests[] = {
      Body({0x3E, 0x05}),
      Body({0x3E, 0x05, 2, 0, 0, '0', '0', '0', '0', '0', '1'}),
      Body({0x3E, 0x05, 81, 0}),
      Body({0x3E, 0x05, 0, 0}),
      Body({0x3E, 0x05, 1, 0, 0, '0', '0', '0', '0', '0', '1', 9}),
      Body({0x3E, 0x05, 1, 0, 2, '0', '0', '0', '0', '0', '1'}),
  };
  // Both request decoders get the same bytes; a plain key list must not pass as a list of keys
  // with stamps either.
  for (const auto& b : kBadRequests) {
    EXPECT_NE(Fault::None, DecodeQuotesRequest(b.data(), b.size(), nullptr, &got));
    EXPECT_NE(Fault::None, DecodeKeyStampRequest(b.data(), b.size(), nullptr, &stamps));
  }
  // Answers: short head, unknown layout, a count beyond the entries, a cut entry, trailing bytes.
  QuoteWire e;
  e.key = Key(0, "000001");
  std::vector<BYTE> good;
  // The last four bad answers are this body with one change each. It is decoded successfully after
  // them, which shows that the change is what gets them refused.
  ASSERT_TRUE(EncodeQuotesAnswer(kLayoutCompact, {e}, &good));
  std::vector<BYTE> moreCount = good;
  // Byte 1 is the low byte of the count, so the head now promises two entries while one follows.
  moreCount[1] = 2;
  std::vector<BYTE> cut(good.begin(), good.end() - 1);
  std::vector<BYTE> trailing = good;
  trailing.push_back(0);
  std::vector<BYTE> layout2 = good;
  layout2[0] = 2;
  const std::vector<BYTE> kBadAnswers[] = {Body({0}), Body({0, 1}), moreCount, cut, trailing,
                                           layout2};
  for (const auto& b : kBadAnswers)
    EXPECT_NE(Fault::None, DecodeQuotesAnswer(b.data(), b.size(), &quotes));
  EXPECT_EQ(Fault::None, DecodeQuotesAnswer(good.data(), good.size(), &quotes));
  // An empty answer is one.
  std::vector<BYTE> none;
  // The vector still holds the result of the decode before, so its being empty afterwards shows
  // that decoding replaces earlier results.
  ASSERT_TRUE(EncodeQuotesAnswer(kLayoutLevel2, {}, &none));
  ASSERT_EQ(Fault::None, DecodeQuotesAnswer(none.data(), none.size(), &quotes));
  EXPECT_TRUE(quotes.empty());
}

TEST(QuotesWire, SupplementRecordsHaveTheirFunctionsSizes) {
  // Size 0 is the reply for a function that has no supplementary record; the loop then skips the
  // round trip.
  const struct { WORD f; size_t size; } kCases[] = {
      {kFuncL2Stat, 20}, {kFuncL2Flow, 110}, {kFuncStatBlock, 132}, {kFuncQuotes, 0}};
  for (const auto& c : kCases) {
    EXPECT_EQ(c.size, SupplementRecordSize(c.f));
    if (!c.size) continue;
    SupplementEntry e;
    e.key = Key(1, "600000");
    // Bytes run from 1 up to at most 132, so they are distinct and non-zero, and a shifted or
    // unfilled record fails the comparison.
    for (size_t i = 0; i < c.size; ++i) e.rec[i] = (BYTE)(i + 1);
    std::vector<BYTE> body;
    ASSERT_TRUE(EncodeSupplementAnswer(c.f, {e}, &body));
    EXPECT_EQ(2 + 7 + c.size, body.size());
    std::vector<SupplementEntry> got;
    ASSERT_EQ(Fault::None, DecodeSupplementAnswer(body.data(), body.size(), c.f, &got));
    EXPECT_EQ(0, std::memcmp(e.rec, got[0].rec, c.size));
    // Read with another function's size the body does not fit.
    WORD other = c.f == kFuncL2Stat ? kFuncL2Flow : kFuncL2Stat;
    EXPECT_NE(Fault::None, DecodeSupplementAnswer(body.data(), body.size(), other, &got));
  }
}

TEST(QuotesWire, DetailRequestIsTenBytesWithASixteenBitMarket) {
  std::vector<BYTE> body;
  ASSERT_TRUE(EncodeDetailRequest(Key(1, "600010"), &body));
  ASSERT_EQ(kDetailRequestSize, body.size());
  EXPECT_EQ(Body({0x2A, 0x05, 1, 0, '6', '0', '0', '0', '1', '0'}), body);
  SecKey k;
  ASSERT_EQ(Fault::None, DecodeDetailRequest(body.data(), body.size(), &k));
  EXPECT_STREQ("600010", k.code);
  // The high byte of the market word makes it 1 + 256. A decoder that looked at the low byte alone
  // would take this for market 1.
  body[3] = 1;   // market 257
  EXPECT_NE(Fault::None, DecodeDetailRequest(body.data(), body.size(), &k));

  DetailAnswer a;
  a.key = Key(0, "000002");
  a.pivot[4] = 3.5f;
  a.longShort = 1;
  a.target = 9.25f;
  std::vector<BYTE> ans;
  EncodeDetailAnswer(a, &ans);
  ASSERT_EQ(kDetailAnswerSize, ans.size());
  DetailAnswer b;
  ASSERT_EQ(Fault::None, DecodeDetailAnswer(ans.data(), ans.size(), &b));
  EXPECT_EQ(3.5f, b.pivot[4]);
  EXPECT_EQ(9.25f, b.target);
  // The flag follows the seven-byte key and five four-byte pivot values, hence offset 27.
  ans[7 + 20] = 2;   // a long/short byte that is neither
  EXPECT_NE(Fault::None, DecodeDetailAnswer(ans.data(), ans.size(), &b));
}

TEST(QuotesWire, PushAnswerHoldsAtMostAHundredEventsWithRisingSerials) {
  // The encoder takes the events as raw bytes, so the struct in memory must have exactly the wire
  // size.
  EXPECT_EQ(48u, sizeof(DeepWarnEvent));
  std::vector<DeepWarnEvent> ev(101);
  for (size_t i = 0; i < ev.size(); ++i) {
    std::memset(&ev[i], 0, sizeof ev[i]);
    ev[i].lSerial = (LONG)(10 + i);
  }
  const BYTE* raw = reinterpret_cast<const BYTE*>(ev.data());
  std::vector<BYTE> body;
  EXPECT_FALSE(EncodePushAnswer(0, raw, 101, &body));
  body.clear();
  ASSERT_TRUE(EncodePushAnswer(1, raw, 3, &body));
  PushAnswer a;
  ASSERT_EQ(Fault::None, DecodePushAnswer(body.data(), body.size(), &a));
  EXPECT_EQ(3, a.count);
  EXPECT_EQ(1, a.market);
  // The serial is read straight from the third event's bytes; serials start at 10, so it is 12.
  Reader serial(a.events + 2 * kPushEventSize + kPushSerialOffset, 4);
  EXPECT_EQ(12u, serial.U32());

  // Serials now run 10, 10, 12. The encoder lets this through and the decoder refuses it: serials
  // must strictly rise.
  ev[1].lSerial = 10;   // repeats the first
  body.clear();
  ASSERT_TRUE(EncodePushAnswer(0, raw, 3, &body));
  EXPECT_NE(Fault::None, DecodePushAnswer(body.data(), body.size(), &a));
  std::vector<BYTE> over = Body({0, 101, 0});
  // The body has the full length for 101 events, 4851 bytes, so it is not refused for being cut
  // short.
  over.resize(3 + 101 * 48);
  EXPECT_NE(Fault::None, DecodePushAnswer(over.data(), over.size(), &a));

  PushRequest q;
  q.most = 101;
  EXPECT_FALSE(EncodePushRequest(q, &body));
  q.most = 100;
  q.from = 77;
  ASSERT_TRUE(EncodePushRequest(q, &body));
  PushRequest r;
  ASSERT_EQ(Fault::None, DecodePushRequest(body.data(), body.size(), &r));
  EXPECT_EQ(77u, r.from);
}

TEST(QuotesWire, SortedPageRequestAndAnswerKeepTheirLimits) {
  SortRequest q;
  q.function = kFuncSortListL2;
  q.listType = 6;
  q.column = 14;
  q.first = 40;
  q.rows = 80;
  q.direction = kSortDesc;
  std::vector<BYTE> body;
  ASSERT_TRUE(EncodeSortRequest(q, &body));
  ASSERT_EQ(kSortRequestSize, body.size());
  SortRequest r;
  ASSERT_EQ(Fault::None, DecodeSortRequest(body.data(), body.size(), &r));
  EXPECT_EQ(14, r.column);
  EXPECT_EQ(40u, r.first);
  // In turn: too many rows, no rows, an unknown direction and a list type out of range. The other
  // fields come from the request accepted above.
  const struct { BYTE rows, dir, type; } kBad[] = {{81, 1, 6}, {0, 1, 6}, {10, 3, 6}, {10, 1, 15}};
  for (const auto& b : kBad) {
    SortRequest x = q;
    x.rows = b.rows;
    x.direction = b.dir;
    x.listType = b.type;
    EXPECT_FALSE(EncodeSortRequest(x, &body));
  }

  QuoteWire e;
  e.key = Key(0, "000001");
  std::vector<BYTE> ans;
  // Two entries from position 118 end exactly at the total of 120, the last page that is still
  // valid.
  ASSERT_TRUE(EncodeSortAnswer(120, 118, kLayoutCompact, {e, e}, &ans));
  DWORD total = 0, first = 0;
  std::vector<QuoteWire> page;
  ASSERT_EQ(Fault::None, DecodeSortAnswer(ans.data(), ans.size(), &total, &first, &page));
  EXPECT_EQ(120u, total);
  EXPECT_EQ(2u, page.size());
  // A page that runs past the list's end, or a total shorter than the page, is no page.
  ans.clear();
  // 119 + 2 is 121, one past the total. The encoder does not check this, so the decoder has to.
  ASSERT_TRUE(EncodeSortAnswer(120, 119, kLayoutCompact, {e, e}, &ans));
  EXPECT_NE(Fault::None, DecodeSortAnswer(ans.data(), ans.size(), &total, &first, &page));
  ans.clear();
  ASSERT_TRUE(EncodeSortAnswer(1, 0, kLayoutCompact, {e, e}, &ans));
  EXPECT_NE(Fault::None, DecodeSortAnswer(ans.data(), ans.size(), &total, &first, &page));
  EXPECT_NE(Fault::None, DecodeSortAnswer(ans.data(), 7, &total, &first, &page));
}

TEST(QuotesWire, RankingRequestsPutTheCountWhereTheLayoutSays) {
  ZhSortRequest q;
  q.category = 6;
  q.period = 5;
  q.count = 20;
  std::vector<BYTE> body;
  ASSERT_TRUE(EncodeZhSortRequest(q, &body));
  ASSERT_EQ(kZhSortRequestSize, body.size());
  EXPECT_EQ(20, body[11]);
  EXPECT_EQ(6, body[2]);

  // The function code selects the layout: the same struct now gives the longer request, with nine
  // item bytes from offset 7 and the count moved from byte 11 to byte 27.
  q.function = kFuncZhSortL2;
  const BYTE items[9] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
  std::memcpy(q.items, items, 9);
  ASSERT_TRUE(EncodeZhSortRequest(q, &body));
  ASSERT_EQ(kZhSortL2RequestSize, body.size());
  EXPECT_EQ(20, body[27]);
  EXPECT_EQ(2, body[5]);
  EXPECT_EQ(0, std::memcmp(items, &body[7], 9));
  ZhSortRequest r;
  ASSERT_EQ(Fault::None, DecodeZhSortRequest(body.data(), body.size(), &r));
  EXPECT_EQ(0, std::memcmp(items, r.items, 9));
  // Item codes run 1 to 20 (12 to 20 the fund-flow items); any byte travels, the host answers
  // an empty block for an item it does not rank.
  body[7] = 20;
  body[8] = 12;
  ASSERT_EQ(Fault::None, DecodeZhSortRequest(body.data(), body.size(), &r));
  EXPECT_EQ(20, r.items[0]);
  EXPECT_EQ(12, r.items[1]);
  const BYTE fund[9] = {12, 13, 14, 15, 16, 17, 18, 19, 20};
  std::memcpy(q.items, fund, 9);
  ASSERT_TRUE(EncodeZhSortRequest(q, &body));
  EXPECT_EQ(0, std::memcmp(fund, &body[7], 9));
  // Twenty entries per block is the most a request may ask for.
  q.count = 21;
  EXPECT_FALSE(EncodeZhSortRequest(q, &body));
}

TEST(QuotesWire, RankingAnswerIsNineBlocksOfNEntriesWithShortBlocksFilled) {
  std::vector<ZhSortWire> blocks[kRankBlocks];
  for (size_t b = 0; b < kRankBlocks; ++b) {
    // Blocks get 0, 1, 2 or 3 entries in turn, so empty, short and full blocks all occur with
    // three entries per block.
    for (size_t i = 0; i < b % 4; ++i) {
      ZhSortWire e;
      e.market = (BYTE)(i & 1);
      // Block and position make the code unique: entry 2 of block 7 is 000072.
      std::snprintf(e.code, sizeof e.code, "%06zu", b * 10 + i);
      e.value = (float)b;
      blocks[b].push_back(e);
    }
  }
  std::vector<BYTE> body;
  ASSERT_TRUE(EncodeZhSortAnswer(3, blocks, &body));
  // One byte holds the entries per block, then each block takes three entries whether it has them
  // or not.
  ASSERT_EQ(1 + 9 * 3 * kRankEntrySize, body.size());
  BYTE per = 0;
  std::vector<ZhSortWire> got[kRankBlocks];
  ASSERT_EQ(Fault::None, DecodeZhSortAnswer(body.data(), body.size(), &per, got));
  EXPECT_EQ(3, per);
  for (size_t b = 0; b < kRankBlocks; ++b) {
    // Decoding drops the filler again: block 4 travels as three entries and comes back empty.
    ASSERT_EQ(b % 4, got[b].size()) << b;
    if (!got[b].empty()) {
      EXPECT_STREQ(blocks[b].back().code, got[b].back().code);
    }
  }
  EXPECT_NE(Fault::None, DecodeZhSortAnswer(body.data(), body.size() - 1, &per, got));
  // More than twenty per block; the body length no longer matches the count either.
  body[0] = 21;
  EXPECT_NE(Fault::None, DecodeZhSortAnswer(body.data(), body.size(), &per, got));
}
