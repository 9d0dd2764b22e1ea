// The code and name matcher: codes and names found once each, blanks and digit runs as the
// matcher reads them, indices and long keys not entered, double-byte text stepped by characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datastore/codematcher.h"
#include "datastore_fixture.h"

namespace {

class CodeMatcherTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    LoadStore({Stock("000001", "平安银行", 0), Stock("000002", "万 科Ａ", 0),
               Stock("399001", "深证成指", 0), Stock("000004", "国农", 0)},
              {Stock("600000", "浦发银行", 1), Stock("600036", "招商银行", 1)});
    for (int i = 0; i < 6; ++i) m.AddStock(i, TRUE);
  }
  // Runs the matcher over the text (GB, converted to the display form the names have) as the
  // callers loop; the codes found.
  std::vector<std::string> Scan(const std::string& gb, bool convert = true, int flags = 3) {
    std::string text = convert ? Trad(gb.c_str()) : gb;
    m.Clear();
    const char* p = text.c_str();
    const char* last = p + text.size() - 1;
    while (p <= last) p = m.MatchText(flags, p, last);
    std::vector<std::string> codes;
    for (int i = 0; i < m.GetResultCount(); ++i)
      codes.push_back(g_pHqDataMgr->GetStockByIndex(m.GetResult(i))->Code);
    return codes;
  }
  void Reload(const std::vector<StockInfo>& sz, const std::vector<StockInfo>& sh) {
    g_pHqDataMgr->SaveAndFree();
    delete g_pHqDataMgr;
    g_pHqDataMgr = nullptr;
    LoadStore(sz, sh);
  }
  CCodeMatcher m;
};

using V = std::vector<std::string>;

TEST_F(CodeMatcherTest, CodesAndNamesOfAText) {
  struct Case {
    const char* text;
    V codes;
  } cases[] = {
      {"000001平安银行", {"000001"}},              // code and its own name: once
      {"买 600036, 浦发银行和 000001", {"600036", "600000", "000001"}},
      {"399001深证成指", {}},                       // an index is not entered
      {"0000011", {}},                              // seven digits are no code
      {"万科Ａ", {"000002"}},                        // the name is entered without its blank
      {"万 科Ａ", {}},                               // taken at the stored length, it is cut short
      {"国农国农", {"000004"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.codes, Scan(c.text)) << c.text;
}

TEST_F(CodeMatcherTest, DigitRunsAndWhereTheScanGoesOn) {
  // A run of 42 digits is cut after 41 and matches nothing: the code at its end is not read
  // from inside the run.
  EXPECT_EQ(V{}, Scan(std::string(36, '1') + "000001", false));
  EXPECT_EQ((V{"000001"}), Scan(std::string(40, '7') + " 000001", false));
  // After the digits the names are tried at the next character, which the next call skips.
  std::string text = "600000" + Trad("国农");
  const char* p = text.c_str();
  const char* last = p + text.size() - 1;
  m.Clear();
  const char* next = m.MatchText(3, p, last);
  EXPECT_EQ(p + 8, next);   // past the digits and the whole first character
  EXPECT_EQ(2, m.GetResultCount());
  // Codes only: past the digits.
  m.Clear();
  EXPECT_EQ(p + 6, m.MatchText(1, p, last));
  EXPECT_EQ(1, m.GetResultCount());
}

TEST_F(CodeMatcherTest, NamesAreNeverMatchedFromTheMiddleOfACharacter) {
  // "丁" is A4 42 in the display code page: its trail byte is the letter B. A name "Bx" must not
  // be found in "丁x", where it only appears from the middle of the character.
  Reload({Stock("000009", "Bx", 0)}, {Stock("600000", "浦发银行", 1)});
  CCodeMatcher fresh;
  fresh.AddStock(0, TRUE);
  std::string text = Trad("丁") + "x";
  ASSERT_EQ('B', text[1]);
  const char* p = text.c_str();
  const char* last = p + text.size() - 1;
  while (p <= last) p = fresh.MatchText(3, p, last);
  EXPECT_EQ(0, fresh.GetResultCount());
  text = Trad("丁") + "Bx";
  p = text.c_str();
  last = p + text.size() - 1;
  while (p <= last) p = fresh.MatchText(3, p, last);
  EXPECT_EQ(1, fresh.GetResultCount());
}

TEST_F(CodeMatcherTest, SecuritiesThatCannotBeEntered) {
  CCodeMatcher fresh;
  fresh.AddStock(-1, TRUE);
  fresh.AddStock(99999, TRUE);
  fresh.AddStock(2, TRUE);   // 399001, an index
  const char* text = "399001";
  const char* p = text;
  while (p <= text + 5) p = fresh.MatchText(3, p, text + 5);
  EXPECT_EQ(0, fresh.GetResultCount());
  // A name entered twice keeps its first security.
  Reload({Stock("000001", "同名", 0), Stock("000002", "同名", 0)}, {Stock("600000", "浦发银行", 1)});
  CCodeMatcher twice;
  twice.AddStock(0, TRUE);
  twice.AddStock(1, TRUE);
  std::string t = Trad("同名");
  p = t.c_str();
  while (p <= t.c_str() + t.size() - 1) p = twice.MatchText(2, p, t.c_str() + t.size() - 1);
  ASSERT_EQ(1, twice.GetResultCount());
  EXPECT_EQ(0, twice.GetResult(0));
}

}  // namespace
