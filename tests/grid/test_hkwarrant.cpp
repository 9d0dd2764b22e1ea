// The Hong Kong lists without windows: the warrant filters at their edges, the issuer keys, the
// row orders with rows lacking a figure last both ways, the side ratio of the panel,
// HkqzAnalysis.dat with its bad inputs, the side lists of a tracked seat and the broker and seat
// lists of the seat files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "grid/hk/hkqzhistory.h"
#include "grid/hk/hkseatrows.h"
#include "grid/hk/hkwarrantrules.h"
#include "tests/common/testfolders.h"

namespace {

// The moneyness rows show that filters 1 to 3 do not cover the whole range: -15 passes filter 0
// alone, while -10 and 10 both pass filter 1. So a warrant can be shown unfiltered and yet belong
// to no band. The street and day bands leave no gap at the edges tried here.
TEST(HkWarrantFilters, ThresholdsAtTheirEdges) {
  struct Case {
    const char* what;
    // Moneyness and street share this signature, filter number then value, so one table can drive
    // both.
    bool (*passes)(int, float);
    float value;
    bool expected[4];   // filters 0..3
  };
  // HkDaysPasses is given an int; the day counts below are whole numbers, so the trip through
  // float and back loses nothing.
  auto days = [](int f, float d) { return HkDaysPasses(f, static_cast<int>(d)); };
  const Case cases[] = {
      {"moneyness -15", &HkMoneynessPasses, -15.0f, {true, false, false, false}},
      {"moneyness -10", &HkMoneynessPasses, -10.0f, {true, true, false, false}},
      {"moneyness 10", &HkMoneynessPasses, 10.0f, {true, true, false, false}},
      {"moneyness 20", &HkMoneynessPasses, 20.0f, {true, false, true, false}},
      {"moneyness 20.5", &HkMoneynessPasses, 20.5f, {true, false, false, true}},
      {"street 29.99", &HkStreetPasses, 29.99f, {true, true, false, false}},
      {"street 30", &HkStreetPasses, 30.0f, {true, false, true, false}},
      {"street 70", &HkStreetPasses, 70.0f, {true, false, true, false}},
      {"street 70.01", &HkStreetPasses, 70.01f, {true, false, false, true}},
  };
  for (const Case& c : cases)
    for (int f = 0; f < 4; ++f) EXPECT_EQ(c.expected[f], c.passes(f, c.value)) << c.what << " filter " << f;
  // Days have a fifth filter, which is why they need their own table: 90 and 180 both belong to
  // filter 2, 181 and 365 to filter 3, and 366 is the first day of filter 4.
  const struct {
    int d;
    bool expected[5];
  } dayCases[] = {{89, {true, true, false, false, false}},  {90, {true, false, true, false, false}},
                  {180, {true, false, true, false, false}}, {181, {true, false, false, true, false}},
                  {365, {true, false, false, true, false}}, {366, {true, false, false, false, true}}};
  for (const auto& c : dayCases)
    for (int f = 0; f < 5; ++f) EXPECT_EQ(c.expected[f], days(f, static_cast<float>(c.d))) << c.d << " days, filter " << f;
}

TEST(HkWarrantFilters, KindSideAndIssuerTogether) {
  EXPECT_TRUE(HkKindAdmits(0, 'C') && HkKindAdmits(0, 'P'));
  // Joined with ||, so a single wrongly admitted letter fails the line. Letters C and P belong to
  // group 0, digits 1 and 2 to group 1.
  EXPECT_FALSE(HkKindAdmits(0, '1') || HkKindAdmits(1, 'C') || HkKindAdmits(0, 'X'));
  EXPECT_TRUE(HkKindAdmits(1, '1') && HkKindAdmits(1, '2'));
  const std::vector<std::string> issuers = {"\xB7\xA8\xB0\xA3", "\xB7\xE1\xC1\xD6"};
  HkWarrantFacts put;
  put.letter = '2';
  put.issuer = issuers[1];
  HkWarrantFilters f;
  // Default filters let the warrant through; from here one filter at a time is changed, so that a
  // failure points at that filter.
  EXPECT_TRUE(HkWarrantPasses(f, issuers, put));
  f.type = 2;   // puts and bears
  EXPECT_TRUE(HkWarrantPasses(f, issuers, put));
  f.type = 1;
  EXPECT_FALSE(HkWarrantPasses(f, issuers, put));
  // The type goes back to 0 so that the issuer alone decides the checks that follow.
  f.type = 0;
  // The issuer filter counts from 1: value 1 means issuers[0], which is not this warrant's issuer,
  // and value 2 means issuers[1], which is.
  f.issuer = 1;
  EXPECT_FALSE(HkWarrantPasses(f, issuers, put));
  f.issuer = 2;
  EXPECT_TRUE(HkWarrantPasses(f, issuers, put));
  f.issuer = 3;   // past the list: nothing passes
  EXPECT_FALSE(HkWarrantPasses(f, issuers, put));
}

TEST(HkWarrantKeys, IssuerKeyStreetRatioAndDistinctIssuers) {
  // "腾讯" then the issuer "法巴" at bytes 4..7, then more text.
  const char name[] = "\xCC\xDA\xD1\xB6\xB7\xA8\xB0\xA3\xB0\xCB\xC1\xF9\xB9\xBA\x41";
  EXPECT_EQ(std::string("\xB7\xA8\xB0\xA3"), HkIssuerKey(name));
  // Five bytes cannot hold a key that ends at byte 7, so the key is empty.
  EXPECT_EQ("", HkIssuerKey("SHORT"));
  std::vector<std::string> issuers;
  HkAddIssuer(&issuers, HkIssuerKey(name));
  HkAddIssuer(&issuers, HkIssuerKey(name));
  // An empty key is not added, nor was the repeat above it, which leaves one issuer after three
  // calls.
  HkAddIssuer(&issuers, "");
  EXPECT_EQ(1u, issuers.size());
  EXPECT_FLOAT_EQ(50.0f, HkStreetRatio(500, 1000));
  // Plain division would give 500 * 100 / 0.01, five million percent; a quantity this small counts
  // as none.
  EXPECT_FLOAT_EQ(0.0f, HkStreetRatio(500, 0.01f)) << "no issued quantity: no ratio";
}

// The values and keys are parallel to the rows: entry i belongs to rows[i], and the output holds
// row numbers, not positions.
TEST(HkWarrantOrder, RowsWithoutAFigureStayLastBothWaysAndTiesKeepTheirOrder) {
  const int rows[] = {10, 11, 12, 13, 14, 15};
  const double values[] = {0.3, kHkNoValue, 0.1, 0.3, kHkNoValue, 0.2};
  int out[6];
  HkSortByValue(rows, values, 6, false, out);
  EXPECT_EQ((std::vector<int>{12, 15, 10, 13, 11, 14}), std::vector<int>(out, out + 6));
  HkSortByValue(rows, values, 6, true, out);
  // Descending is not the ascending list reversed: rows 10 and 13 share 0.3 and stay in that
  // order, and rows 11 and 14 stay behind.
  EXPECT_EQ((std::vector<int>{10, 13, 15, 12, 11, 14}), std::vector<int>(out, out + 6));
  const std::vector<std::string> keys = {"b", "a", "b", "c", "a", ""};
  HkSortByText(rows, keys, 6, false, out);
  // An empty text is an ordinary key, unlike a missing number: row 15 comes first ascending and
  // last descending.
  EXPECT_EQ((std::vector<int>{15, 11, 14, 10, 12, 13}), std::vector<int>(out, out + 6));
  HkSortByText(rows, keys, 6, true, out);
  EXPECT_EQ((std::vector<int>{13, 10, 12, 11, 14, 15}), std::vector<int>(out, out + 6));
}

TEST(HkWarrantPanelRatio, ThreeCallsAndOnePut) {
  HkSideRatio r;
  ASSERT_TRUE(HkSideRatioOf(3, 1, &r));
  EXPECT_STREQ("75%(3)", r.firstText);
  EXPECT_STREQ("25%(1)", r.secondText);
  // The widths are whole pixels, so they keep the three to one ratio only roughly: 3 * 22 is 66,
  // not 67.
  EXPECT_EQ(67, r.firstPixels);
  EXPECT_EQ(22, r.secondPixels);
  EXPECT_FALSE(HkSideRatioOf(0, 0, &r)) << "no warrants: the strip shows no ratio";
}

class HkqzHistoryTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running. The path is only composed, not created,
  // and the missing-file check depends on that.
  void SetUp() override {
    root = MakeTestRoot("hkqz");
    ASSERT_FALSE(root.empty());
    path = root + "/HkqzAnalysis.dat";
  }
  // Opening truncates, so a second call replaces the first content. The temporary stream closes at
  // the end of the statement, so the bytes are on disk before a load. Binary mode keeps them
  // unchanged.
  void WriteBytes(const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // Builds one 25-byte record: the market in two bytes, low byte first, then 23 bytes of code. At
  // most 22 code bytes are copied, so the last byte stays zero. With terminated false the code
  // argument is ignored and the 23 bytes are filled without a zero.
  static std::string Record(int market, const char* code, bool terminated = true) {
    std::string r(25, '\0');
    r[0] = static_cast<char>(market & 0xFF);
    r[1] = static_cast<char>(market >> 8);
    if (terminated)
      std::memcpy(&r[2], code, std::min<size_t>(std::strlen(code), 22));
    else
      for (int i = 2; i < 25; ++i) r[static_cast<size_t>(i)] = 'X';
    return r;
  }
  std::string root, path;
};

TEST_F(HkqzHistoryTest, SavesAtMostTwentyMostRecentFirstAndMovesARepeatToTheFront) {
  std::vector<UnderlyingHistoryEntry> h;
  for (int i = 0; i < 21; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "%05d", i);
    HkqzHistoryPutFront(&h, MakeHistoryEntry(31, code));
  }
  ASSERT_EQ(20u, h.size());
  EXPECT_STREQ("00020", h[0].code);
  EXPECT_STREQ("00001", h[19].code) << "the oldest fell out";
  HkqzHistoryPutFront(&h, MakeHistoryEntry(31, "00007"));
  EXPECT_STREQ("00007", h[0].code);
  EXPECT_EQ(20u, h.size()) << "no duplicate";
  // The index counts from 0. After 00007 moved up the list reads 00007, 00020, 00019, 00018,
  // 00017, 00016, so 00016 goes to the front and 00007 drops to second place, as the reload
  // confirms.
  HkqzHistoryMoveFront(&h, 5);
  const std::string fifth = h[0].code;

  ASSERT_TRUE(SaveHkqzHistory(path.c_str(), h));
  // Opened at the end, so the read position is the file size: 20 records of 25 bytes make 500.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  EXPECT_EQ(20 * 25, static_cast<int>(in.tellg()));
  std::vector<UnderlyingHistoryEntry> back;
  ASSERT_EQ(20, LoadHkqzHistory(path.c_str(), &back));
  EXPECT_EQ(fifth, back[0].code);
  EXPECT_EQ(31, back[0].market);
  EXPECT_STREQ("00007", back[1].code);
}

TEST_F(HkqzHistoryTest, BadFilesLoadWhatIsSoundAndReadNothingPastARecord) {
  std::vector<UnderlyingHistoryEntry> h;
  EXPECT_EQ(0, LoadHkqzHistory(path.c_str(), &h)) << "missing file";
  // An unterminated code is cut at the forced zero byte; a market above 125 is skipped; the
  // trailing partial record is ignored.
  WriteBytes(Record(31, "00700") + Record(31, "", false) + Record(126, "00005") + Record(1, "600000") +
             std::string(13, 'Z'));
  ASSERT_EQ(3, LoadHkqzHistory(path.c_str(), &h));
  EXPECT_STREQ("00700", h[0].code);
  // The 23 filler bytes lose their last one to the terminator, which leaves 22.
  EXPECT_EQ(22u, std::strlen(h[1].code));
  EXPECT_STREQ("600000", h[2].code);
  EXPECT_EQ(1, h[2].market);
  // 1,000 records: the first 20.
  std::string many;
  // The records after the twentieth carry another code, so a loader that kept the last ones would
  // be caught.
  for (int i = 0; i < 1000; ++i) many += Record(31, i < 20 ? "00700" : "99999");
  WriteBytes(many);
  // The vector still holds the three entries of the previous load; the checks pass only if loading
  // replaces them.
  ASSERT_EQ(20, LoadHkqzHistory(path.c_str(), &h));
  for (const auto& e : h) EXPECT_STREQ("00700", e.code);
}

wire::DsSeatStock Seat(const char* code, short level, float price) {
  wire::DsSeatStock e;
  e.market = 31;
  std::snprintf(e.code, sizeof e.code, "%s", code);
  e.level = level;
  e.price = price;
  return e;
}

// Positive levels go to the sell list and negative ones to the buy list, ordered outward from
// level 1 or -1 whatever the input order. The heading is one step nearer zero than the level. The
// code that is not held is dropped, and its level 2 leaves no heading behind.
TEST(HkSeatRows, LevelsHeadingsUnknownCodesAndLongAnswers) {
  // Index = the code as a number; "99999" is not held.
  auto indexOf = [](int, const char* code) { return std::strcmp(code, "99999") == 0 ? -1 : std::atoi(code); };
  // The name is built from the index, so "N700" below proves that the index found for the code was
  // used to ask for the name.
  auto nameOf = [](int security) { return "N" + std::to_string(security); };
  const std::vector<wire::DsSeatStock> entries = {Seat("00700", 3, 380.2f), Seat("00005", 1, 62.5f),
                                                  Seat("00003", 3, 0),      Seat("99999", 2, 1),
                                                  Seat("00011", -2, 61.0f), Seat("00001", -1, 50)};
  std::vector<SeatSideRow> sell, buy;
  BuildSeatSideRows(entries.data(), static_cast<int>(entries.size()), indexOf, nameOf, &sell, &buy);
  auto codes = [](const std::vector<SeatSideRow>& rows) {
    std::string s;
    // Heading rows have a negative security and are marked "(h)", so one string shows both the
    // order and the kind of the rows.
    for (const auto& r : rows) s += r.code + (r.security < 0 ? "(h) " : " ");
    return s;
  };
  EXPECT_EQ("00005 2S(h) 00003 00700 ", codes(sell)) << "level 1 has no heading, level 3 reads 2S";
  EXPECT_EQ("00001 -1S(h) 00011 ", codes(buy)) << "level -2 reads -1S";
  EXPECT_EQ("--", sell[2].price);
  EXPECT_EQ("380.200", sell[3].price);
  EXPECT_EQ("N700", sell[3].name);
  // More than 200 entries: the first 200.
  std::vector<wire::DsSeatStock> many(300, Seat("00700", 1, 1));
  // Both lists still hold the earlier rows, so the counts also show that they are cleared first.
  // Repeats of one code are not merged: 200 equal entries give 200 rows.
  BuildSeatSideRows(many.data(), 300, indexOf, nameOf, &sell, &buy);
  EXPECT_EQ(200u, sell.size());
  EXPECT_TRUE(buy.empty());
}

TEST(HkSeatFiles, BrokersOnceSeatsBySubstringAndByBrokerLongLinesSkippedWhole) {
  const std::string root = MakeTestRoot("hkseat");
  ASSERT_FALSE(root.empty());
  const std::string comp = root + "/brkcomp.dat", seat = root + "/brkseat.dat";
  {
    // Both streams live in this inner block and close at its end, so the files are complete before
    // they are read.
    std::ofstream c(comp, std::ios::binary);
    // A second broker with the first one's short name, a line over 255 bytes whose tail must not
    // read as a broker of its own, an empty line, a short name over 20 bytes.
    c << "1,高盛亚洲,高盛(亚洲)证券\r\n2|瑞银|瑞银证券\r\n3,高盛亚洲,另一家\r\n"
      << "4,长行," << std::string(300, 'x') << ",9,尾巴\r\n\r\n"
      << "5,一二三四五六七八九十甲,全称\r\n";
    std::ofstream s(seat, std::ios::binary);
    // The fields are broker id, capital origin and seat number. The fourth line has a negative
    // number and the fifth has none.
    s << "1,1,1234\r\n2,2,0412\r\n1,9,1001\r\n2,0,-5\r\n1,3,\r\n2,6,2000\r\n";
  }
  std::vector<BrokerRow> brokers;
  ASSERT_TRUE(ReadBrokerRows(comp, &brokers));
  // Brokers 1, 2, 4 and 5 remain: id 3 repeats a short name, and the overlong line still gives
  // broker 4 from its beginning. The second line also shows "|" accepted as a separator.
  ASSERT_EQ(4u, brokers.size());
  EXPECT_EQ(1, brokers[0].id);
  EXPECT_EQ("高盛(亚洲)证券", brokers[0].fullName);
  EXPECT_EQ(2, brokers[1].id);
  EXPECT_EQ(4, brokers[2].id);
  EXPECT_EQ(5, brokers[3].id);
  EXPECT_EQ(std::string("一二三四五六七八九十"), brokers[3].shortName) << "20 bytes, no half character";

  struct Case {
    bool byBroker;
    const char* input;
    int broker;
    std::vector<int> seats;
  };
  const Case cases[] = {
      {false, "12", 0, {1234, 412}},          // a substring of the number's text
      {false, "", 0, {1234, 412, 1001, 2000}},  // every seat; negative and missing numbers left out
      {false, "0412", 0, {412}},
      {true, "", 1, {1234, 1001}},
      {true, "", 7, {}},
  };
  for (const Case& c : cases) {
    std::vector<SeatRow> rows;
    // Finding no seat is still success: broker 7 gives true with an empty list. False is kept for
    // a file that cannot be read.
    ASSERT_TRUE(ReadSeatRows(seat, c.byBroker, c.input, c.broker, &rows));
    std::vector<int> got;
    for (const SeatRow& r : rows) got.push_back(r.seat);
    EXPECT_EQ(c.seats, got) << c.input << " " << c.broker;
  }
  std::vector<SeatRow> rows;
  ASSERT_TRUE(ReadSeatRows(seat, false, "", 0, &rows));
  EXPECT_STREQ("其他", CapitalOriginName(rows[3].origin));
  EXPECT_STREQ("未知", CapitalOriginName(rows[2].origin)) << "origin 9";
  // The number is stored as 412 and padded to four digits for display. The search needs the padded
  // form too, since "041" does not occur in "412".
  EXPECT_EQ("0412", SeatText(rows[1].seat));
  // Typing moves to the first seat whose four-digit text holds the input.
  EXPECT_EQ(1, FindSeatRow(rows, "041"));
  EXPECT_EQ(-1, FindSeatRow(rows, "77"));
  // An empty input finds no row here, whereas for ReadSeatRows it selects the whole list.
  EXPECT_EQ(-1, FindSeatRow(rows, ""));

  // Missing files: false, the lists as they were.
  EXPECT_FALSE(ReadBrokerRows(root + "/none.dat", &brokers));
  EXPECT_EQ(4u, brokers.size());
  EXPECT_FALSE(ReadSeatRows(root + "/none.dat", false, "", 0, &rows));
  std::filesystem::remove_all(root);
}

TEST(HkSeatFiles, BrokerLookupByInitialsOrByWholeCharacters) {
  std::vector<BrokerRow> rows(3);
  rows[0].shortName = "高盛亚洲";
  rows[1].shortName = "瑞银";
  rows[2].shortName = "摩根士丹利";
  // The initials of row 2, mgsdl, contain "gs" as well, yet the answer is row 0. The next check
  // shows that case does not matter and that a match may begin inside the name.
  EXPECT_EQ(0, FindBrokerRow(rows, "gs"));
  EXPECT_EQ(2, FindBrokerRow(rows, "SDL"));
  EXPECT_EQ(1, FindBrokerRow(rows, "瑞"));
  EXPECT_EQ(2, FindBrokerRow(rows, "丹利"));
  EXPECT_EQ(-1, FindBrokerRow(rows, "zz"));
  EXPECT_EQ(-1, FindBrokerRow(rows, ""));
  // A match across two characters' bytes is no match.
  const char text[] = {'\xB0', '\xA1', '\xB0', '\xA2', 0};   // two characters
  // A plain byte search would find this pair at offset 1 of the text, so the search has to advance
  // by whole characters.
  const char across[] = {'\xA1', '\xB0', 0};                  // trail byte + lead byte
  EXPECT_FALSE(GbContains(text, across));
  EXPECT_TRUE(GbContains(text, text + 2));
}

}  // namespace
