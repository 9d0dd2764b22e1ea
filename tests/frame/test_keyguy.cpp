// The keyboard wizard's matcher over a small table source: the pattern test, the prefixes, the
// orders of the security passes, sectors and functions, the empty result, the row texts and
// labels, the recent results and the 200-row list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/util/tradstr.h"
#include "formula/keyfunctable.h"
#include "frame/keyguylist.h"
#include "frame/keyguymatch.h"
#include "trade/modulehost.h"

namespace {

StockInfo Sec(const char* code, const char* name, const char* py, int market, int type = 0) {
  StockInfo s{};
  std::strncpy(s.Code, code, sizeof s.Code - 1);
  std::strncpy(s.Name, ToTradStr(name), sizeof s.Name - 1);   // names are held for display
  std::strncpy(s.PyCode, py, sizeof s.PyCode - 1);
  s.nMarket = static_cast<BYTE>(market);
  s.nType = static_cast<BYTE>(type);
  return s;
}

class TableSource : public KeyGuySource {
 public:
  KeyGuyFlags flags;
  std::vector<StockInfo> home, ext;
  std::vector<std::string> customs, concepts;
  std::vector<std::pair<std::string, std::string>> indicators;

  const KeyGuyFlags& Flags() const override { return flags; }
  int DomesticCount() const override { return static_cast<int>(home.size()); }
  const StockInfo* Domestic(int i) const override {
    return i >= 0 && i < DomesticCount() ? &home[static_cast<size_t>(i)] : nullptr;
  }
  bool HasSectorData(int) const override { return false; }
  int ExtCount() const override { return static_cast<int>(ext.size()); }
  const StockInfo* Ext(int j) const override {
    return j >= 0 && j < ExtCount() ? &ext[static_cast<size_t>(j)] : nullptr;
  }
  int FormerCount() const override { return 0; }
  const RenameRecord* Former(int) const override { return nullptr; }
  int ResolveSecurity(int, const char*) const override { return -1; }
  bool FindShortcut(const char*, int*, std::string*) const override { return false; }
  int IndicatorCount(int kind) const override {
    return kind == 0 ? static_cast<int>(indicators.size()) : 0;
  }
  bool IndicatorInfo(int kind, int i, std::string* n, std::string* d) const override {
    if (kind != 0 || i < 0 || i >= IndicatorCount(0)) return false;
    *n = indicators[static_cast<size_t>(i)].first;
    *d = indicators[static_cast<size_t>(i)].second;
    return true;
  }
  int CustomSectorCount() const override { return static_cast<int>(customs.size()); }
  std::string CustomSectorName(int k) const override { return customs[static_cast<size_t>(k)]; }
  std::string CustomSectorStem(int k) const override { return customs[static_cast<size_t>(k)]; }
  int SectorCount(int list) const override {
    return list == kConcepts ? static_cast<int>(concepts.size()) : 0;
  }
  std::string SectorName(int list, int i) const override {
    return list == kConcepts ? concepts[static_cast<size_t>(i)] : std::string();
  }
  int CategoryCount() const override { return 0; }
  int CategoryNumber(int) const override { return 0; }
  std::string CategoryName(int) const override { return {}; }
  int LayoutCount() const override { return 0; }
  std::string LayoutKey(int) const override { return {}; }
  std::string LayoutStem(int) const override { return {}; }
  std::string LayoutName(int) const override { return {}; }
  int LayoutRole(int) const override { return 0; }
  int AreaCount() const override { return 0; }
  bool AreaEntry(int, std::string*, std::string*, std::string*) const override { return false; }
  int ProductCount() const override { return 0; }
  bool ProductEntry(int, std::string*, bool*) const override { return false; }
};

std::vector<int> Match(const TableSource& src, const char* typed, int full = 1, int kind = 1,
                       int max = kKeyGuyMaxCodes) {
  char text[64];
  std::snprintf(text, sizeof text, "%s", typed);
  std::vector<int> codes(kKeyGuyMaxCodes);
  const int n = MatchKeyGuyText(src, text, full, kind, max, codes.data(), 0);
  codes.resize(static_cast<size_t>(n));
  return codes;
}

bool Has(const std::vector<int>& v, int code) {
  for (int c : v)
    if (c == code) return true;
  return false;
}

TEST(KeyGuyMatch, PatternTest) {
  struct Case {
    const char* pattern;
    const char* text;
    int n, fuzzy, expected;
  };
  const Case cases[] = {
      {"LLBK", "LNBK", 4, 1, 0},  // N and L alike
      {"LLBK", "LNBK", 4, 0, 1},  // only with the fuzzy flag
      {"CS", "ZS", 2, 1, 0},      // Z matches a stored C
      {"A?C", "ABC", 3, 0, 0},    // "?" on the stored side
      {"ABC", "A?C", 3, 0, 0},    // and on the typed side
      {"AB", "ABC", 3, 0, 1},     // past the end of the stored text is NUL
      {"AB", "AB?", 3, 0, 0},     // which only a typed "?" matches
      {"ABD", "ABC", 2, 0, 0},    // only the first n count
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, MatchPattern(c.pattern, c.text, c.n, c.fuzzy)) << c.pattern << "/" << c.text;
}

TEST(KeyGuyMatch, RegionsByFuzzyPinyinAndSectorsByNumberAndStem) {
  TableSource src;
  src.customs = {"5G", "MYSECTOR"};
  std::vector<int> r = Match(src, "LNBK");
  EXPECT_TRUE(Has(r, kKgRegion + 4));   // LLBK, the fifth region
  EXPECT_FALSE(Has(r, kKgRegion + 13));  // LXBK: X is not N
  // "5": the first nine custom sectors through 51.., then the stems beginning with 5.
  r = Match(src, "5");
  std::vector<int> sectors;
  for (int c : r)
    if (c >= kKgSector && c < kKgRegion) sectors.push_back(c);
  EXPECT_EQ((std::vector<int>{kKgSector, kKgSector + 1, kKgSector}), sectors);
}

TEST(KeyGuyMatch, PrefixesCutTheTextAndNarrowTheMarkets) {
  TableSource src;
  src.flags.hasDS = 1;
  src.ext = {Sec("00700", "HK0700", "TX", 31, 2), Sec("10001", "HK1", "HK", 31, 2),
             Sec("00005", "HK5", "HF", 31, 2), Sec("IF2601", "IF", "IF", 47, 3),
             Sec("AAPL", "APPLE", "APPLE", 74, 0), Sec("123", "FU123", "FU", 8, 8)};
  // "HK." alone: Hong Kong codes beginning with "0"; no functions or sectors.
  EXPECT_EQ((std::vector<int>{kKgExtStock + 0, kKgExtStock + 2}), Match(src, "HK."));
  // "QH." alone: futures (class 3) beginning with "I"; "US." alone: market 74 beginning with "A".
  EXPECT_EQ((std::vector<int>{kKgExtStock + 3}), Match(src, "QH."));
  EXPECT_EQ((std::vector<int>{kKgExtStock + 4}), Match(src, "US."));
  // "FU.123": only classes 8 and 9 (deferred, so through the last passes).
  EXPECT_EQ((std::vector<int>{kKgExtStock + 5}), Match(src, "FU.123"));
  // A prefix only counts with market kind 1.
  EXPECT_FALSE(Has(Match(src, "HK.", 1, 0), kKgExtStock));
  // A hidden security is never offered.
  src.ext[0].cDetail = -1;
  EXPECT_EQ((std::vector<int>{kKgExtStock + 2}), Match(src, "HK."));
}

TEST(KeyGuyMatch, DigitTextsListTheSecurityPassesInOrder) {
  TableSource src;
  src.home = {Sec("000123", "A1", "A", 0), Sec("123001", "BOND", "B", 0),
              Sec("600123", "SH", "S", 1), Sec("601230", "SH2", "S", 1),
              Sec("000001", "PA", "P", 0), Sec("399001", "IDX", "I", 0)};
  // 123: the Shanghai 600123 first, then A-shares containing 123, then others beginning with it.
  EXPECT_EQ((std::vector<int>{2, 0, 3, 1}), Match(src, "123", 0));
  // One digit: A-shares beginning with it, then others beginning with it.
  EXPECT_EQ((std::vector<int>{0, 4}), Match(src, "0", 0));
  EXPECT_EQ((std::vector<int>{1}), Match(src, "1", 0));
  // Four digits are searched first with "00" in front.
  EXPECT_EQ(0, Match(src, "0123", 0).front());
  // The list never holds more than the maximum.
  EXPECT_EQ((std::vector<int>{2, 0}), Match(src, "123", 0, 1, 2));
}

TEST(KeyGuyMatch, LettersFindPinyinStarAndNewListings) {
  TableSource src;
  src.home = {Sec("000002", "*ST甲", "*STJ", 0), Sec("600001", "N乙公司", "NYGS", 1),
              Sec("600002", "乙公司", "YGS", 1)};
  // "ST" also finds the pinyin "*ST..." of an A-share.
  EXPECT_EQ((std::vector<int>{0}), Match(src, "ST", 0));
  // Two letters do not look past the "N" of a new listing; three do.
  EXPECT_EQ((std::vector<int>{2}), Match(src, "YG", 0));
  EXPECT_EQ((std::vector<int>{1, 2}), Match(src, "YGS", 0));
  // The name is matched from its start.
  EXPECT_EQ((std::vector<int>{2}), Match(src, "乙公", 0));
}

TEST(KeyGuyMatch, FunctionsChartTypesIndicatorsAndTheEmptyResult) {
  ResetKeyFuncTable();
  TableSource src;
  src.indicators = {{"MACD", "平滑异同平均"}};
  std::vector<int> r = Match(src, ".501");
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(kKgFuncRow + FindKeyFuncRow(".501"), r.front());
  EXPECT_TRUE(Has(Match(src, "DAY"), kKgFuncRow + FindKeyFuncRow("DAY")));
  EXPECT_TRUE(Has(Match(src, "ZXG"), kKgMyStocks));
  EXPECT_TRUE(Has(Match(src, "MACD"), kKgIndicator));
  EXPECT_TRUE(Has(Match(src, "KR"), kKgChartType + 1));
  EXPECT_TRUE(Has(Match(src, "EQ"), kKgSpecial + 0));
  // Securities only: no functions.
  EXPECT_FALSE(Has(Match(src, ".501", 0), kKgFuncRow + FindKeyFuncRow(".501")));
  // The grid-trading rows need their feature; the often-used indicator rows their count.
  EXPECT_FALSE(Has(Match(src, "261"), kKgFuncRow + FindKeyFuncRow("261")));
  src.flags.oneKeyGrid = 1;
  EXPECT_TRUE(Has(Match(src, "261"), kKgFuncRow + FindKeyFuncRow("261")));
  EXPECT_FALSE(Has(Match(src, ".323"), kKgFuncRow + FindKeyFuncRow(".323")));
  // Nothing found, extended markets enabled but not connected: the single code 25000.
  src.flags.hasDS = 1;
  EXPECT_EQ((std::vector<int>{kKgFuncRow}), Match(src, "QQQQQ"));
  src.flags.dsConnected = 1;
  EXPECT_TRUE(Match(src, "QQQQQ").empty());
  EXPECT_TRUE(Match(src, "").empty());
}

TEST(KeyGuyRows, TextsLabelsAndTypeColumn) {
  TableSource src;
  src.concepts = {"新能源"};
  src.home = {Sec("600000", "浦发银行", "PFYH", 1)};
  char text[kKeyGuyRowText];
  KeyGuyRow row{};
  FormatKeyGuyRow(src, text, &row, kKgConcept, 0, 0);
  EXPECT_STREQ(ToTradStr("新能源[板块]"), text);
  EXPECT_EQ(3, row.nKind);
  EXPECT_STREQ("700", row.acCode);
  FormatKeyGuyRow(src, text, &row, kKgConcept, 0, 1);
  EXPECT_STREQ(ToTradStr("新能源[概念]"), text);
  // Security rows: code and name, or pinyin first when letters were typed.
  FormatKeyGuyRow(src, text, &row, 0, 0, 0);
  EXPECT_EQ(std::string("600000  ") + ToTradStr("浦发银行"), text);
  EXPECT_EQ(2, row.nKind);
  FormatKeyGuyRow(src, text, &row, 0, 1, 1);
  EXPECT_EQ(std::string("PFYH    ") + ToTradStr("浦发银行") + "(600000)", text);
  // A code that names nothing any more gives no text.
  FormatKeyGuyRow(src, text, &row, 5, 0, 0);
  EXPECT_STREQ("", text);
  struct Label {
    int kind;
    const char* code;
    const char* label;
  };
  const Label labels[] = {{1, "399001", "深圳指数"}, {1, "300001", "创业板"},
                          {1, "002001", "中小板"},   {1, "000001", "深圳A股"},
                          {2, "000001", "上海指数"}, {2, "880301", "板块指数"},
                          {2, "600000", "上海A股"},  {2, "510050", "上海基金"},
                          {3, "700", "板块"},        {51, "00700", "香港主板"},
                          {41, "X", ""}};
  for (const Label& l : labels) EXPECT_EQ(l.label, GetKeyGuyTypeLabel(l.kind, l.code)) << l.code;
}

TEST(KeyGuyList, RecentResultsAndTheShownRows) {
  ClearKeyGuyRecent();
  for (int i = 0; i < 60; ++i) PushKeyGuyRecent(i);
  PushKeyGuyRecent(kKgFuncRow);   // never enters
  PushKeyGuyRecent(30);           // moves to the front
  ASSERT_EQ(50u, KeyGuyRecent().size());
  EXPECT_EQ(30, KeyGuyRecent()[0]);
  EXPECT_EQ(59, KeyGuyRecent()[1]);
  EXPECT_EQ(10, KeyGuyRecent().back());

  TableSource src;
  for (int i = 0; i < 300; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "6%05d", i);
    src.home.push_back(Sec(code, "X", "X", 1));
  }
  std::vector<KeyGuyShownRow> rows = BuildKeyGuyRows(src, "6", 0, 1, 0, 0);
  EXPECT_EQ(200u, rows.size());
  EXPECT_EQ(300, KeyGuyResultArrays().count);
  // In full mode "." shows the recent results (codes past the table give no row).
  ClearKeyGuyRecent();
  PushKeyGuyRecent(1);
  rows = BuildKeyGuyRows(src, ".", 1, 1, 0, 1);
  ASSERT_EQ(1u, rows.size());
  // The big wizard joins the text and the type label in 26 + 10 columns.
  const std::string label = ToTradStr("上海A股");
  EXPECT_EQ(std::string("600001  X") + std::string(17, ' ') + std::string(10 - label.size(), ' ') +
                label,
            rows[0].text);

  EXPECT_EQ(".", NormalizeKeyGuyText("  \xA1\xA3 "));
  EXPECT_EQ("ABCDEFGHIJKLMNOPQRS", NormalizeKeyGuyText("ABCDEFGHIJKLMNOPQRSTUV"));
  EXPECT_EQ("", NormalizeKeyGuyText("   "));
}

}  // namespace

// The program's flags take the one-key cancel from the trading host: on once the host is built
// in and cancels all orders of a security, off without it.
TEST(KeyGuySource, TheOneKeyCancelFlagFollowsTheTradingHost) {
  const ModuleEntryPointers saved = g_ModuleEntry;
  g_ModuleEntry = ModuleEntryPointers{};
  EXPECT_EQ(0, ProgramKeyGuySource().Flags().oneKeyGrid);
  g_ModuleEntry.tcInitialised = TRUE;
  g_ModuleEntry.pJelk_GetJyStatus = [](char*, int*, int) { return 0; };
  EXPECT_EQ(0, ProgramKeyGuySource().Flags().oneKeyGrid) << "no cancel-all entry";
  g_ModuleEntry.pJelk_CancelAllOf = [](int, const char*) { return 0; };
  EXPECT_EQ(1, ProgramKeyGuySource().Flags().oneKeyGrid);
  EXPECT_EQ(0, ProgramKeyGuySource().Flags().marginFlag);
  g_ModuleEntry = saved;
}
